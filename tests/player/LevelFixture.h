/*
 * Gives player tests a level that they describe through config and then drive frame by frame. A
 * test changes config first and calls one of the LoadLevel methods, which registers BuildLevel as
 * the scene's builder; config is read there, so later changes show only after a reload. The
 * accessors and counters look objects up anew on each call, because a reload replaces them.
 * Progress lives in static members of LevelSystem, which SetUp and TearDown reset.
 */
#pragma once
// A small level built in code: ground, a sound service, a scene changer and a
// player with rigid body, box collider and animation, stepped at fixed frames.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "fixtures/EngineFixture.h"
#include "flow/SceneChanger.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "player/DustTrail.h"
#include "player/Player.h"
#include "progress/LevelSystem.h"

namespace player_testing {

class LevelFixture : public testing_support::EngineFixture {
public:
    static constexpr int kGroundLayer = 8;
    static constexpr int kPlayerLayer = 9;
    static constexpr int kLevel = 5;
    // Tests multiply configured speeds by this to get velocities: a bounce force of 1000 gives
    // 1000 * 0.02 = 20 units per second.
    static constexpr float kStep = 0.02f;  // the engine's physics step
    // Frames of 1/64 s keep timer sums exact.
    static constexpr float kExactFrame = 1.0f / 64.0f;

protected:
    struct Config {
        // The ground's top is at 0.5 and the player's box is 1 high, so it rests at y = 1.
        // Starting at 1.02 leaves a small gap instead of an overlap.
        engine::Vec3 start{0, 1.02f, 0};
        engine::Vec3 scale{1, 1, 1};
        float gravityScale = 1;
        float moveSpeed = 300;  // 5 units per second at 60 frames per second
        float jumpSpeed = 8;
        float dashSpeed = 12;
        float coyoteSeconds = 0.2f;
        float dashingTime = 0.3f;
        bool canDashJump = false;
        bool usingKeyboard = false;
        bool withGround = true;
        // False leaves the player's landing template unset.
        bool withLandingDust = true;
        // False leaves the player's control canvas, dash button and cutscene canvas null.
        bool withControls = true;
        // More objects of the level, made with the level (and again at every reload).
        std::function<void(engine::Engine&)> extras;
    };
    Config config;

    engine::PhysicsMaterialRef highFriction =
        std::make_shared<engine::PhysicsMaterial>(engine::PhysicsMaterial{"HighFriction", 5.0f, 0.0f});
    engine::TemplateRef jumpDust = DustTemplate("JumpDust");
    engine::TemplateRef landingDust = DustTemplate("LandingDust");

    // The static members may hold values from an earlier test in the same process. A derived
    // fixture that overrides this has to call it as well.
    void SetUp() override {
        LevelSystem::levels.clear();
        LevelSystem::gems.clear();
        LevelSystem::deaths = 0;
        engine::Physics::SetGravity({0, -9.81f});
    }
    void TearDown() override {
        LevelSystem::levels.clear();
        LevelSystem::gems.clear();
        LevelSystem::deaths = 0;
    }

    // The template's name matters: DustCount and FindDust compare it with the names of the objects
    // to tell jump dust from landing dust.
    static engine::TemplateRef DustTemplate(const std::string& name) {
        auto t = std::make_shared<engine::Template>();
        t->name = name;
        t->build = [](engine::GameObject& go) { go.AddComponent<DustTrail>(); };
        return t;
    }

    // A box collider object; static unless given a body.
    static engine::GameObject& Block(engine::Engine& e, const std::string& name, const std::string& tag,
                                     engine::Vec2 position, engine::Vec2 size, bool trigger = false, int layer = 0,
                                     bool withBody = false) {
        engine::GameObject& go = e.CreateObject(name);
        go.tag = tag;
        go.SetLayer(layer);
        go.SetPosition(position);
        if (withBody) go.AddComponent<engine::Rigidbody>();
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return go;
    }

    static engine::AudioClipRef Clip(const std::string& name) {
        return std::make_shared<engine::AudioClip>(engine::AudioClip{name, 5.0f});
    }

    // Runs for the first load and again whenever the scene is reloaded, so it must create
    // everything from scratch and keep no pointers to objects of an earlier run.
    void BuildLevel(engine::Engine& e) {
        // Spans x from -40 to 40, wide enough for the walks and dashes in the tests.
        if (config.withGround) Block(e, "Ground", "Ground", {0, 0}, {80, 1}, false, kGroundLayer);

        auto& audio = e.CreateObject("AudioManager").AddComponent<AudioManager>();
        // Playing searches by these names, so a sound missing here reads as not playing.
        for (const char* name : {"JumpSound", "Dash", "Dying", "Boing", "EnemyDead"}) {
            Sound s;
            s.name = name;
            s.clip = Clip(name);
            audio.sounds.push_back(s);
        }
        e.CreateObject("SceneChanger").AddComponent<SceneChanger>();

        // Made before the player because the player is handed pointers to them; they stay null
        // when the level has no controls.
        engine::Canvas* controls = nullptr;
        engine::Canvas* cutScene = nullptr;
        engine::Button* dashButton = nullptr;
        if (config.withControls) {
            engine::GameObject& canvasObject = e.CreateObject("Controls");
            controls = &canvasObject.AddComponent<engine::Canvas>();
            dashButton = &e.CreateObject("DashButton", &canvasObject).AddComponent<engine::Button>();
            cutScene = &e.CreateObject("CutsceneCanvas").AddComponent<engine::Canvas>();
            cutScene->SetShown(false);
        }

        engine::GameObject& go = e.CreateObject("Player");
        go.tag = "Player";
        go.SetLayer(kPlayerLayer);
        go.SetPosition(config.start);
        go.SetLocalScale(config.scale);
        go.AddComponent<engine::Rigidbody>().SetGravityScale(config.gravityScale);
        go.AddComponent<engine::BoxCollider>().SetSize({1, 1});
        go.AddComponent<engine::Animator>();
        auto& p = go.AddComponent<Player>();
        // Holds just the ground's layer. Blocks made with the default layer 0, such as crates and
        // springs, are therefore outside this mask.
        p.groundLayerMask = engine::LayerMask::Of(kGroundLayer);
        p.moveSpeed = config.moveSpeed;
        p.jumpSpeed = config.jumpSpeed;
        p.highFrictMat = highFriction;
        p.coyoteSeconds = config.coyoteSeconds;
        p.dashSpeed = config.dashSpeed;
        p.dustTrail = jumpDust;
        if (config.withLandingDust) p.dustTrailLanding = landingDust;
        p.controlCanvas = controls;
        p.dashButton = dashButton;
        p.canDashJump = config.canDashJump;
        p.cutSceneModeCanvas = cutScene;
        p.usingKeyboard = config.usingKeyboard;
        p.dashingTime = config.dashingTime;

        // Comes last, so that extras can rely on the ground, the services and the player being
        // there.
        if (config.extras) config.extras(e);
    }

    // Loads the level; the player starts in the first frame and stays inert.
    void LoadLevel() {
        // Stays registered after this load, which is what lets the game load the same level again
        // after a death. The lambda uses the fixture's config each time.
        engine().RegisterScene(kLevel, [this](engine::Engine& e) { BuildLevel(e); });
        engine().LoadSceneNow(kLevel);
        Frames(1);
    }
    // Loads the level and plays the appearing animation's event.
    void LoadLevelAlive() {
        LoadLevel();
        player().Alive();
    }
    // Lets the player settle on the ground first.
    void LoadLevelStanding() {
        LoadLevelAlive();
        // The gap of 0.02 takes about 0.06 s to fall at 9.81, under 4 frames of 1/60 s, so 10
        // frames leave some margin.
        Frames(10);
    }

    // Throws between a player's destruction and the reload, when there is none. To wait for the
    // new player, poll FindObjectOfType instead.
    Player& player() {
        Player* p = engine().FindObjectOfType<Player>();
        if (!p) throw std::runtime_error("no player in the scene");
        return *p;
    }
    // This and the next two rely on BuildLevel having added the component; there is no null check.
    engine::Rigidbody& body() { return *player().gameObject().GetComponent<engine::Rigidbody>(); }
    engine::Animator& animation() { return *player().gameObject().GetComponent<engine::Animator>(); }
    engine::BoxCollider& bodyCollider() { return *player().gameObject().GetComponent<engine::BoxCollider>(); }
    engine::Vec3 position() { return player().gameObject().Position(); }

    // The first sound with the name decides. No audio manager, no such sound or a sound without a
    // source all count as not playing.
    bool Playing(const std::string& name) {
        AudioManager* audio = AudioManager::instance.get();
        if (!audio) return false;
        for (const Sound& s : audio->sounds)
            if (s.name == name) return s.source && s.source->IsPlaying();
        return false;
    }
    void StopSounds() {
        if (AudioManager* audio = AudioManager::instance.get())
            for (const Sound& s : audio->sounds)
                if (s.source) s.source->Stop();
    }
    // Searches the recorded history, so a trigger is found even if it was set many frames ago.
    bool Triggered(const engine::Animator& a, const std::string& trigger) {
        for (const std::string& t : a.TriggerHistory())
            if (t == trigger) return true;
        return false;
    }
    // Puffs made from the given template (both templates carry a DustTrail).
    int DustCount(const engine::TemplateRef& from) {
        int count = 0;
        engine().ForEachObjectOfType<DustTrail>([&](DustTrail& d) { count += d.gameObject().name == from->name; });
        return count;
    }
    // Gives the first match, or null if there is none, so check DustCount before using the result.
    DustTrail* FindDust(const engine::TemplateRef& from) {
        DustTrail* found = nullptr;
        engine().ForEachObjectOfType<DustTrail>([&](DustTrail& d) {
            if (!found && d.gameObject().name == from->name) found = &d;
        });
        return found;
    }
    // Counts saves by their log message; a change to that wording would make this return 0.
    std::size_t Saves() { return engine().GetLog().Count("Save file saved to the drive"); }

    // Steps frames until the predicate holds; false if it never did within the limit.
    bool FramesUntil(const std::function<bool()>& done, int limit = 600, float dt = kFrame) {
        // The check comes before the step, so a condition that already holds costs no frame. With
        // a limit of 10 there are at most 10 frames and 11 checks, the last one after the final
        // frame.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1, dt);
        }
        return done();
    }
};

}  // namespace player_testing
