#include "runner/Runner.h"

#include <ostream>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/input/PlayerInput.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/particles/ParticleEffects.h"
#include "platform/shake/CameraShakeSource.h"
#include "platform/shake/CameraShakeSystem.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/timeline/TimelineSystem.h"
#include "platform/services/RecordingAchievements.h"
#include "platform/storage/FileSystem.h"
#include "platform/ui/Button.h"
#include "runner/Expectation.h"
#include "runner/GameTypes.h"

namespace {

engine::Engine::Settings SettingsFor(const RunnerOptions& o) {
    engine::Engine::Settings s;
    s.persistentDataPath = o.dataDir;
    if (o.seed) s.randomSeed = *o.seed;
    s.systemLanguage = o.language;
    return s;
}

}  // namespace

Runner::Runner(const RunnerOptions& options, std::ostream& out)
    : options_(options), out_(out), engine_(SettingsFor(options)) {
    engine_.GetLog().SetSink([this](const engine::Log::Line& line) {
        logSoFar_.push_back(line.text);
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
        out_ << '[' << frame_ << "] particles: "
             << (event == engine::ParticleEffects::Event::Played ? "played" : "stopped") << " on '"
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
    if (LoadContent(engine_, options_.content, error)) return true;
    error.clear();  // the scene set's fault is a log line, printed already
    return false;
}

void Runner::Apply(const InputEvent& e) {
    if (e.verb == InputEvent::Verb::Load) return engine_.LoadScene(static_cast<int>(e.number));
    if (e.verb == InputEvent::Verb::Expect) return Check(e);
    engine::GameObject* target = engine_.FindObjectByName(e.object);
    if (!target) {
        Say("script line " + std::to_string(e.line) + ": no active object '" + e.object + "'");
        return;
    }
    auto& registry = engine_.System<engine::TypeRegistry>();
    switch (e.verb) {
        case InputEvent::Verb::Click:
        case InputEvent::Verb::Press:
        case InputEvent::Verb::Release: {
            auto* button = target->GetComponent<engine::Button>();
            bool done = button && (e.verb == InputEvent::Verb::Click   ? button->Click()
                                   : e.verb == InputEvent::Verb::Press ? button->Press()
                                                                       : button->Release());
            if (!done) Say("script line " + std::to_string(e.line) + ": button '" + e.object + "' cannot be used");
            break;
        }
        case InputEvent::Verb::Call: registry.SendMessage(*target, e.name, e.argument); break;
        case InputEvent::Verb::Load:
        case InputEvent::Verb::Expect: break;
        case InputEvent::Verb::Action: {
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
    ++failedChecks_;
    Say("check failed: script line " + std::to_string(expect.line) + " (" + expect.source + "): " + found);
}

// Expect lines whose frame never came fail too: the run ended before it could check them.
void Runner::FailUncheckedExpectations() {
    for (const InputEvent& e : script_.Events()) {
        if (e.verb != InputEvent::Verb::Expect || e.frame <= frame_) continue;
        ++failedChecks_;
        Say("check failed: script line " + std::to_string(e.line) + " (" + e.source +
            "): the run ended at frame " + std::to_string(frame_) + " before it");
    }
}

int Runner::Finish() {
    ReportAchievements();
    FailUncheckedExpectations();
    return failedChecks_ == 0 ? 0 : 1;
}

void Runner::ReportAchievements() {
    auto* recorded = dynamic_cast<engine::RecordingAchievements*>(&engine_.GetAchievements());
    if (!recorded) return;
    for (const auto& r : recorded->reports)
        Say("achievement reported: " + r.id + " at " + std::to_string(static_cast<int>(r.progress)) + "%");
}

int Runner::Run() {
    engine_.LoadSceneNow(0);
    unsigned long loads = engine_.SceneLoadCount();
    Say("scene " + std::to_string(engine_.ActiveSceneBuildIndex()) + " loaded");
    while (frame_ < options_.frames) {
        ++frame_;
        // Delivered inside the frame, after its start handlers.
        for (const InputEvent& e : script_.EventsAt(frame_)) engine_.QueueInput([this, &e] { Apply(e); });
        engine_.Step(options_.frameTime);
        if (engine_.SceneLoadCount() != loads) {
            loads = engine_.SceneLoadCount();
            Say("scene " + std::to_string(engine_.ActiveSceneBuildIndex()) + " loaded");
        }
        if (engine_.IsQuitRequested()) {
            Say("the game quit after " + std::to_string(frame_) + " frames");
            return Finish();
        }
    }
    Say("frame limit of " + std::to_string(options_.frames) + " reached");
    return Finish();
}
