/*
 * Plays the game from a script and turns what happens into printed lines and an exit status.
 * Callbacks set in the constructor print log, audio, timeline, shake and particle events under the
 * current frame number. Prepare must succeed before Run, since it loads the scenes Run boots from.
 * For each frame Run judges the expect lines, queues the other script events, steps the engine,
 * then reports scene loads, game events and traces. Failed checks and error lines are counted
 * apart, and Finish weighs the two into the status.
 */
#include "runner/Runner.h"

#include <ostream>
#include <sstream>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/input/PlayerInput.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/particles/ParticleEffects.h"
#include "platform/physics/Rigidbody.h"
#include "platform/shake/CameraShakeSource.h"
#include "platform/shake/CameraShakeSystem.h"
#include "platform/storage/FileSystem.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/timeline/TimelineSystem.h"
#include "platform/ui/Button.h"
#include "progress/LevelSystem.h"
#include "runner/Expectation.h"
#include "runner/GameEvents.h"
#include "runner/GameTypes.h"

namespace {

engine::Engine::Settings SettingsFor(const RunnerOptions& o) {
    engine::Engine::Settings s;
    s.persistentDataPath = o.dataDir;
    // Seed 0 is a value like any other; only an absent seed leaves the engine's own setting in
    // place.
    if (o.seed) s.randomSeed = *o.seed;
    s.systemLanguage = o.language;
    return s;
}

}  // namespace

Runner::Runner(const RunnerOptions& options, std::ostream& out)
    : options_(options), out_(out), engine_(SettingsFor(options)) {
    // Set before any content is loaded, so faults found by LoadContent are printed too, under
    // frame 0. The callbacks capture this, so the Runner must stay at its address while the engine
    // can still call them.
    engine_.GetLog().SetSink([this](const engine::Log::Line& line) {
        logSoFar_.push_back(line.text);
        NoteLogLine(line);
        out_ << '[' << frame_ << "] " << engine::Log::LevelName(line.level) << ": " << line.text << '\n';
    });
    engine_.System<engine::AudioSystem>().SetListener([this](const engine::AudioSource& source, auto event) {
        const std::string clip = source.clip ? source.clip->name : "(no clip)";
        out_ << '[' << frame_ << "] audio: " << engine::AudioSystem::EventName(event) << ' ' << clip << " on '"
             << source.gameObject().name << "'\n";
    });
    engine_.System<engine::TimelineSystem>().SetListener([this](const engine::TimelinePlayer& player, auto event) {
        const std::string name = player.timeline ? player.timeline->name : "(no timeline)";
        out_ << '[' << frame_ << "] timeline: " << engine::TimelineSystem::EventName(event) << ' ' << name << " on '"
             << player.gameObject().name << "'\n";
    });
    engine_.System<engine::CameraShakeSystem>().SetListener(
        [this](const engine::CameraShakeSource& source, const engine::CameraShakeSystem::Impulse& impulse) {
            out_ << '[' << frame_ << "] shake: at " << impulse.position.x << ", " << impulse.position.y << " from '"
                 << source.gameObject().name << "'\n";
        });
    engine_.System<engine::ParticleEffects>().SetListener([this](const engine::ParticleEffect& effect, auto event) {
        out_ << '[' << frame_
             << "] particles: " << (event == engine::ParticleEffects::Event::Played ? "played" : "stopped") << " on '"
             << effect.gameObject().name << "'\n";
    });
}

void Runner::Say(const std::string& text) { out_ << '[' << frame_ << "] runner: " << text << '\n'; }

bool Runner::Prepare(std::string& error) {
    if (!engine::FileSystem::CreateFolders(options_.dataDir, error)) {
        error = "no data folder: " + error;
        return false;
    }
    if (!options_.script.empty()) {
        auto script = InputScript::Load(options_.script, error);
        if (!script) return false;
        script_ = std::move(*script);
    }
    if (LoadContent(engine_, options_.content, error, &sceneNames_)) return true;
    error.clear();  // the scene set's fault is a log line, printed already
    return false;
}

void Runner::Apply(const InputEvent& e) {
    // A load event has an empty object name, so it has to leave before the lookup below.
    if (e.verb == InputEvent::Verb::Load) return engine_.LoadScene(static_cast<int>(e.number));
    engine::GameObject* target = engine_.FindObjectByName(e.object);
    if (!target) return ScriptError(e, "no active object '" + e.object + "'");
    auto& registry = engine_.System<engine::TypeRegistry>();
    switch (e.verb) {
        case InputEvent::Verb::Click:
        case InputEvent::Verb::Press:
        case InputEvent::Verb::Release: {
            auto* button = target->GetComponent<engine::Button>();
            bool done = button && (e.verb == InputEvent::Verb::Click   ? button->Click()
                                   : e.verb == InputEvent::Verb::Press ? button->Press()
                                                                       : button->Release());
            if (!done) ScriptError(e, "button '" + e.object + "' cannot be used");
            break;
        }
        case InputEvent::Verb::Call: registry.SendMessage(*target, e.name, e.argument); break;
        case InputEvent::Verb::Load:
        case InputEvent::Verb::Expect: break;
        case InputEvent::Verb::Action: {
            // Checked up front because the result of either delivery below is not looked at; this
            // is what makes a misspelt action a script error. For Move the check looks for OnMove.
            // PlayerInput is given the bare name, SendInput the full entry name.
            if (!TakesAction(*target, e.name))
                return ScriptError(e, "no behaviour on '" + e.object + "' takes the input action '" + e.name +
                                          "' (an entry point On" + e.name + ")");
            engine::InputContext ctx;
            ctx.value = e.value;
            if (auto* input = target->GetComponent<engine::PlayerInput>())
                input->Deliver(e.name, ctx);
            else
                registry.SendInput(*target, "On" + e.name, ctx);
            break;
        }
    }
}

void Runner::Check(const InputEvent& expect) {
    const std::string found = FailedExpectation(expect, engine_, logSoFar_);
    if (found.empty()) return;
    // Kept apart from the error lines, so --keep-going does not excuse a failed check.
    ++failedChecks_;
    Say("check failed: script line " + std::to_string(expect.line) + " (" + expect.source + "): " + found);
}

// Expect lines whose frame never came fail too: the run ended before it could check them.
void Runner::FailUncheckedExpectations() {
    for (const InputEvent& e : script_.Events()) {
        // Expectations up to frame_ were judged by Run before that frame's step. After --frames
        // 100 an expect at 101 fails here, so checking what frame 100 left takes a limit of at
        // least 101.
        if (e.verb != InputEvent::Verb::Expect || e.frame <= frame_) continue;
        ++failedChecks_;
        Say("check failed: script line " + std::to_string(e.line) + " (" + e.source + "): the run ended at frame " +
            std::to_string(frame_) + " before it");
    }
}

void Runner::ScriptError(const InputEvent& e, const std::string& what) {
    // Written through the log rather than Say, so the sink counts it in errorLines_ and a later
    // expect log can match it.
    engine_.GetLog().Write(engine::Log::Level::Error,
                           "script line " + std::to_string(e.line) + " (" + e.source + "): " + what);
}

bool Runner::TakesAction(engine::GameObject& target, const std::string& action) {
    const auto& registry = engine_.System<engine::TypeRegistry>();
    const std::string entry = "On" + action;
    for (const auto& c : target.Components()) {
        const engine::TypeInfo* info = registry.Of(*c);
        const engine::EntryInfo* found = info ? info->FindEntry(entry) : nullptr;
        // An entry with the right name that takes something other than input does not count.
        if (found && found->takes == engine::EntryInfo::Takes::Input) return true;
    }
    return false;
}

void Runner::NoteLogLine(const engine::Log::Line& line) {
    // running_ limits the count to the time from the start of Run, the boot of scene 0 included,
    // until Finish.
    if (line.level == engine::Log::Level::Error && running_) ++errorLines_;
    // The save result is read from the wording of log lines: success must match exactly, a failure
    // only by how it begins. The latest such line wins. If the wording changes where it is logged,
    // lastSave_ silently keeps its old value.
    if (line.text == "Save file saved to the drive")
        lastSave_ = "succeeded";
    else if (line.text.rfind("Save file could not be written", 0) == 0 ||
             line.text.rfind("Save file not written", 0) == 0)
        lastSave_ = "FAILED";
}

std::string Runner::SceneLoaded(int buildIndex) const {
    auto it = sceneNames_.find(buildIndex);
    return "scene " + std::to_string(buildIndex) + " loaded" + (it != sceneNames_.end() ? ": " + it->second : "");
}

void Runner::TraceObjects() {
    for (std::size_t i = 0; i < options_.traces.size(); ++i) {
        const RunnerOptions::Trace& t = options_.traces[i];
        // RunnerOptions::Parse lets no interval below 1 through, so the remainder is defined. With
        // an interval of 10 the object is sampled at frames 10, 20 and so on; an absence that
        // starts and ends between two samples goes unnoticed.
        if (frame_ % t.every != 0) continue;
        const engine::GameObject* object = engine_.FindObjectByName(t.object);
        // Absence is told once, until the object is back.
        if (!object) {
            if (!traceMissing_[i]) Say("trace: no active object '" + t.object + "'");
            traceMissing_[i] = true;
            continue;
        }
        traceMissing_[i] = false;
        const engine::Vec3 p = object->Position();
        std::ostringstream line;
        line << "trace: '" << t.object << "' at (" << p.x << ", " << p.y << ")";
        if (const auto* body = object->GetComponent<engine::Rigidbody>()) {
            const engine::Vec2 v = body->Velocity();
            line << " velocity (" << v.x << ", " << v.y << ")";
        }
        Say(line.str());
    }
}

int Runner::Finish(const std::string& why) {
    // The order matters: counting of error lines stops first, and unreached expectations are added
    // before the summary and the status read failedChecks_.
    running_ = false;
    Say(why);
    FailUncheckedExpectations();
    const int scene = engine_.ActiveSceneBuildIndex();
    const auto name = sceneNames_.find(scene);
    Say("summary: " + std::to_string(frame_) + " frames, ended in scene " + std::to_string(scene) +
        (name != sceneNames_.end() ? " (" + name->second + ")" : "") + "; " +
        std::to_string(LevelSystem::levels.size()) + " levels completed, " + std::to_string(LevelSystem::gems.size()) +
        " gems, " + std::to_string(LevelSystem::deaths) + " deaths; last save " + lastSave_ + "; " +
        std::to_string(failedChecks_) + " failed checks, " + std::to_string(errorLines_) + " error lines" +
        (options_.keepGoing && errorLines_ ? " (kept going)" : ""));
    // One error line and no failed check gives 1, or 0 under --keep-going; a failed check gives 1
    // either way.
    const bool failed = failedChecks_ > 0 || (errorLines_ > 0 && !options_.keepGoing);
    return failed ? 1 : 0;
}

int Runner::Run() {
    running_ = true;
    traceMissing_.assign(options_.traces.size(), false);
    engine_.LoadSceneNow(0);
    // Taken after the boot load, so the loop does not announce scene 0 a second time.
    unsigned long loads = engine_.SceneLoadCount();
    Say(SceneLoaded(engine_.ActiveSceneBuildIndex()));
    GameEvents events(engine_);
    const auto say = [this](const std::string& text) { Say(text); };
    events.Look(true, say);
    while (frame_ < options_.frames) {
        ++frame_;
        // An expect does not see input of its own frame, even input written above it, since that
        // is only queued until Step: to check a click at frame 5, expect at frame 6. Here e refers
        // to the element inside script_, which stays unchanged during the run, so the queued
        // lambda can hold on to it.
        for (const InputEvent& e : script_.EventsAt(frame_)) {
            // Checks judge the state the previous frames left; the rest is input.
            if (e.verb == InputEvent::Verb::Expect)
                Check(e);
            else  // delivered inside the frame, after its start handlers
                engine_.QueueInput([this, &e] { Apply(e); });
        }
        engine_.Step(options_.frameTime);
        // Comparing load counts rather than build indexes also catches a reload of the same scene.
        // Several loads within one step are announced once, with the scene that is active
        // afterwards.
        const bool loaded = engine_.SceneLoadCount() != loads;
        if (loaded) {
            loads = engine_.SceneLoadCount();
            Say(SceneLoaded(engine_.ActiveSceneBuildIndex()));
        }
        events.Look(loaded, say);
        if (!options_.traces.empty()) TraceObjects();
        // Tested last, so the events and traces of the quitting frame are still printed.
        if (engine_.IsQuitRequested()) return Finish("the game quit after " + std::to_string(frame_) + " frames");
    }
    return Finish("frame limit of " + std::to_string(options_.frames) + " reached");
}
