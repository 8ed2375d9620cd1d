// A frame of the second demo level (switches, doors, a carrying platform, a lift,
// scenery, a spawner) beside bare Box2D stepping the same bodies moved the same
// way; and the cost of instantiating the template its spawner drops, beside
// building the same object by hand in code.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "mechanics/ObjectSpawner.h"
#include "physics/SideBySide.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "player/DustTrail.h"
#include "runner/GameTypes.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr float kStep = 0.02f;  // one physics step per frame, so both sides step alike
constexpr int kLevelBuildIndex = 6;

fs::path ContentScenes() { return fs::path(PLATFORMER_CONTENT_DIR) / "scenes"; }

json Level() {
    std::ifstream in(ContentScenes() / "06-level-3.scene.json", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return json::parse(s.str());
}

struct LevelScene {
    LevelScene() : engine(Settings()) {
        ok = LoadContent(engine, ContentScenes().string(), error);
        if (!ok) return;
        engine.LoadSceneNow(kLevelBuildIndex);
        for (int i = 0; i < 60; ++i) engine.Step(kStep);
    }
    static engine::Engine::Settings Settings() {
        engine::Engine::Settings s;
        s.persistentDataPath = (fs::temp_directory_path() / "platformer-mechanics-bench").string();
        return s;
    }
    engine::Engine engine;
    std::string error;
    bool ok = false;
};

// The level's colliders as bare Box2D bodies: the platform shuttles by velocity,
// the lift by velocity between its ends, the player stands, the rest stands still.
struct BareLevel : b2ContactListener {
    explicit BareLevel(const json& level) : world({0, -9.81f}) {
        world.SetAllowSleeping(false);
        world.SetContactListener(this);
        for (const json& o : level["objects"]) {
            const json* box = nullptr;
            const json* body = nullptr;
            for (const json& c : o["components"]) {
                if (c["type"] == "BoxCollider") box = &c;
                if (c["type"] == "Rigidbody") body = &c;
            }
            if (!box) continue;
            const json fields = body ? body->value("fields", json::object()) : json::object();
            b2BodyDef def;
            def.type = !body                                                ? b2_staticBody
                       : fields.value("bodyType", "Dynamic") == "Kinematic" ? b2_kinematicBody
                                                                            : b2_dynamicBody;
            def.fixedRotation = true;
            def.position.Set(o["position"][0].get<float>(), o["position"][1].get<float>());
            def.gravityScale = fields.value("gravityScale", 1.0f);
            b2Body* b = world.CreateBody(&def);
            const json& size = (*box)["fields"]["size"];
            b2PolygonShape shape;
            shape.SetAsBox(size[0].get<float>() / 2, size[1].get<float>() / 2);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = 1;
            fd.isSensor = (*box)["fields"].value("isTrigger", false);
            b->CreateFixture(&fd);
            if (o["id"] == "platform") platform = b;
            if (o["id"] == "lift") lift = b;
        }
        for (int i = 0; i < 60; ++i) Step();
    }
    void Step() {
        const float x = platform->GetPosition().x;
        if (x <= 24) platformSpeed = 2;
        if (x >= 28) platformSpeed = -2;
        platform->SetLinearVelocity({platformSpeed, 0});
        const float y = lift->GetPosition().y;
        if (y <= 2) liftSpeed = 1;
        if (y >= 4) liftSpeed = -1;
        lift->SetLinearVelocity({0, liftSpeed});
        world.Step(kStep, 8, 3);
    }
    void BeginContact(b2Contact*) override { ++events; }
    void EndContact(b2Contact*) override { ++events; }

    b2World world;
    b2Body* platform = nullptr;
    b2Body* lift = nullptr;
    float platformSpeed = 2, liftSpeed = 1;
    long events = 0;
};

// a_us is the engine's frame, b_us bare Box2D's step.
void BM_LevelFrameVsBareBox2D(benchmark::State& state) {
    LevelScene level;
    if (!level.ok) return state.SkipWithError(level.error.c_str());
    BareLevel bare(Level());
    bench::SideBySide(
        state, 10, [&] { level.engine.Step(kStep); }, [&] { bare.Step(); });
    if (level.engine.SceneLoadCount() != 1) state.SkipWithError("the level was reloaded: the player died");
    state.counters["objects"] = static_cast<double>(level.engine.ObjectCount());
}
BENCHMARK(BM_LevelFrameVsBareBox2D)->Unit(benchmark::kMicrosecond);

// a_us instantiates the spawner's template from the scene file; b_us builds the
// same object (sprite renderer, animator with its controller, puff behaviour) by hand.
void BM_InstantiateSpawnedTemplateVsByHand(benchmark::State& state) {
    LevelScene level;
    if (!level.ok) return state.SkipWithError(level.error.c_str());
    engine::Engine& e = level.engine;
    const ObjectSpawner* spawner = e.FindObjectOfType<ObjectSpawner>();
    if (!spawner || !spawner->objectToSpawn) return state.SkipWithError("no spawner with a template");
    const engine::Template& leaf = *spawner->objectToSpawn;
    engine::GameObject& sample = e.Instantiate(leaf, {0, 0, 0});
    const engine::AnimatorControllerRef controller = sample.GetComponent<engine::Animator>()->Controller();
    int made = 0;
    const auto tidy = [&] {
        if (++made % 64 == 0) e.Step(kStep);  // destructions take effect at the end of a frame
    };
    bench::SideBySide(
        state, 16,
        [&] {
            e.Destroy(e.Instantiate(leaf, {44, 7, 0}));
            tidy();
        },
        [&] {
            e.BeginCreationGroup();
            engine::GameObject& go = e.CreateObject("Leaf");
            auto& sprite = go.AddComponent<engine::SpriteRenderer>();
            sprite.sprite = "Leaf";
            go.AddComponent<engine::Animator>().SetController(controller);
            go.AddComponent<DustTrail>();
            go.SetPosition({44, 7, 0});
            e.EndCreationGroup();
            e.Destroy(go);
            tidy();
        });
}
BENCHMARK(BM_InstantiateSpawnedTemplateVsByHand)->Unit(benchmark::kMicrosecond);

}  // namespace
