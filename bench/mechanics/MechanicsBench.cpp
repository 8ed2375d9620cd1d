// A frame of the second demo level (switches, doors, a carrying platform, a lift,
// scenery, spawners, bats, a bird, a water spout) beside bare Box2D stepping the same bodies moved the same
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

#include "mechanics/Box.h"
#include "mechanics/Door.h"
#include "mechanics/ObjectSpawner.h"
#include "physics/SideBySide.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneBuilder.h"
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
// the lift by velocity between its ends, the water jet shoots up and parks again on
// its pool's cycle, the spawners drop droplets that fall and splash on the floor and
// shoot arrows that fly to their catch, and are removed a splash later; the player
// stands, the rest stands still.
struct BareLevel : b2ContactListener {
    explicit BareLevel(const json& level) : world({0, -9.81f}) {
        world.SetAllowSleeping(false);
        world.SetContactListener(this);
        for (const json& o : level["objects"]) {
            const b2Vec2 at = Position(o, {0, 0});
            b2Body* b = AddBody(o, at);
            const std::string id = o.value("id", "");
            if (id == "platform") platform = b;
            if (id == "lift") lift = b;
            if (id == "arrowStop") arrowStop = at.x + 0.5f * Size(*Collider(o))[0].get<float>();
            if (const json* pool = Component(o, "AccidSpawner")) {
                jetInterval = pool->at("fields").value("shootingInterval", 0.0f);
                jetTimer = jetInterval;
                poolTop = at.y + 0.5f * Size(*Collider(o))[1].get<float>();
            }
            for (const json& child : o.value("children", json::array())) {
                b2Body* c = AddBody(child, Position(child, at));
                if (const json* accid = Component(child, "Accid")) {
                    jet = c;
                    jetStartY = c->GetPosition().y;
                    jetSpeed = accid->at("fields").value("speed", 0.0f);
                }
            }
            if (const json* spawner = Component(o, "ObjectSpawner")) {
                const json& fields = spawner->at("fields");
                const std::string prefab = fields["objectToSpawn"]["template"];
                for (const json& t : level["templates"]) {
                    if (t["id"] != prefab || !Collider(t)) continue;
                    const json* arrow = Component(t, "Arrow");
                    const float interval = fields.value("interval", 0.0f);
                    spawners.push_back(
                        {ShapeOf(t), at, arrow ? arrow->at("fields").value("speed", 0.0f) : 0.0f, interval, interval});
                }
            }
        }
        for (int i = 0; i < 60; ++i) Step();
    }

    static const json* Component(const json& o, const char* type) {
        const auto components = o.find("components");
        if (components == o.end()) return nullptr;
        for (const json& c : *components)
            if (c["type"] == type) return &c;
        return nullptr;
    }
    static const json* Collider(const json& o) { return Component(o, "BoxCollider"); }
    static const json& Size(const json& box) { return box["fields"]["size"]; }
    static b2Vec2 Position(const json& o, b2Vec2 parent) {
        if (!o.contains("position")) return parent;
        return parent + b2Vec2(o["position"][0].get<float>(), o["position"][1].get<float>());
    }

    // A body as the scene file describes it: kind, gravity and box size.
    struct BodyShape {
        b2BodyType type = b2_staticBody;
        float gravityScale = 1;
        b2Vec2 half{0, 0};
        bool sensor = false;
    };
    static BodyShape ShapeOf(const json& o) {
        const json& box = *Collider(o);
        const json* body = Component(o, "Rigidbody");
        const json fields = body ? body->value("fields", json::object()) : json::object();
        BodyShape shape;
        shape.type = !body                                                ? b2_staticBody
                     : fields.value("bodyType", "Dynamic") == "Kinematic" ? b2_kinematicBody
                                                                          : b2_dynamicBody;
        shape.gravityScale = fields.value("gravityScale", 1.0f);
        shape.half = {Size(box)[0].get<float>() / 2, Size(box)[1].get<float>() / 2};
        shape.sensor = box["fields"].value("isTrigger", false);
        return shape;
    }
    b2Body* AddBody(const json& o, b2Vec2 at) { return Collider(o) ? AddBody(ShapeOf(o), at) : nullptr; }
    b2Body* AddBody(const BodyShape& s, b2Vec2 at) {
        b2BodyDef def;
        def.type = s.type;
        def.fixedRotation = true;
        def.position = at;
        def.gravityScale = s.gravityScale;
        b2Body* b = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(s.half.x, s.half.y);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 1;
        fd.isSensor = s.sensor;
        b->CreateFixture(&fd);
        return b;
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
        StepJet();
        StepSpawned();
        world.Step(kStep, 8, 3);
    }

    // The pool counts down, prepares for half a second, shoots its jet; the jet parks
    // below its start height and reopens the countdown when it falls back in.
    void StepJet() {
        if (!jet) return;
        const b2Vec2 at = jet->GetPosition();
        if (at.y < jetStartY) {
            jet->SetTransform({at.x, jetStartY}, 0);
            jet->SetGravityScale(0);
        }
        if (jetPrepare > 0 && (jetPrepare -= kStep) <= 0) {
            jet->SetGravityScale(1);
            jet->SetLinearVelocity({0, jetSpeed});
        }
        const bool inPool = at.y - 0.5f < poolTop;
        if (inPool && !jetInPool && jet->GetLinearVelocity().y < 0) jetHeld = false;
        jetInPool = inPool;
        if (jetTimer - 1 < 0) {
            jetHeld = true;
            jetTimer = jetInterval;
            jetPrepare = 0.5f;
        } else if (!jetHeld) {
            jetTimer -= kStep;
        }
    }

    // Droplets fall until they reach the floor, arrows fly until their catch; either
    // is removed when its splash or hit would end.
    void StepSpawned() {
        for (Spawner& s : spawners) {
            if ((s.timer -= kStep) >= 0) continue;
            s.timer = s.interval;
            spawned.push_back({AddBody(s.shape, s.at), s.speed, s.shape.half.x, -1});
        }
        for (std::size_t i = 0; i < spawned.size();) {
            Spawned& s = spawned[i];
            const b2Vec2 at = s.body->GetPosition();
            if (s.left < 0) {
                if (s.speed != 0) s.body->SetTransform({at.x + s.speed * kStep, at.y}, 0);
                const bool arrived = s.speed != 0 ? at.x - s.halfWidth <= arrowStop : at.y - s.halfWidth <= 0;
                if (arrived) {
                    s.left = 0.3f;
                    s.body->SetLinearVelocity({0, 0});
                    s.body->SetGravityScale(0);
                }
            } else if ((s.left -= kStep) <= 0) {
                world.DestroyBody(s.body);
                s = spawned.back();
                spawned.pop_back();
                continue;
            }
            ++i;
        }
    }

    void BeginContact(b2Contact*) override { ++events; }
    void EndContact(b2Contact*) override { ++events; }

    struct Spawner {
        BodyShape shape;
        b2Vec2 at;
        float speed, interval, timer;  // speed: an arrow's, along x; 0 for what falls
    };
    struct Spawned {
        b2Body* body;
        float speed, halfWidth, left;  // left: seconds to removal once stopped, -1 while moving
    };

    b2World world;
    b2Body* platform = nullptr;
    b2Body* lift = nullptr;
    b2Body* jet = nullptr;
    float platformSpeed = 2, liftSpeed = 1;
    float arrowStop = 0, poolTop = 0;
    float jetStartY = 0, jetSpeed = 0, jetInterval = 0, jetTimer = 0, jetPrepare = 0;
    bool jetHeld = false, jetInPool = true;
    std::vector<Spawner> spawners;
    std::vector<Spawned> spawned;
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
// Steps a frame after every 64 calls, so that destroyed copies go.
class Tidy {
public:
    explicit Tidy(engine::Engine& e) : engine_(e) {}
    void operator()() {
        if (++made_ % 64 == 0) engine_.Step(kStep);
    }

private:
    engine::Engine& engine_;
    int made_ = 0;
};

void BM_InstantiateSpawnedTemplateVsByHand(benchmark::State& state) {
    LevelScene level;
    if (!level.ok) return state.SkipWithError(level.error.c_str());
    engine::Engine& e = level.engine;
    const ObjectSpawner* spawner = e.FindObjectOfType<ObjectSpawner>();
    if (!spawner || !spawner->objectToSpawn) return state.SkipWithError("no spawner with a template");
    const engine::Template& leaf = *spawner->objectToSpawn;
    engine::GameObject& sample = e.Instantiate(leaf, {0, 0, 0});
    const engine::AnimatorControllerRef controller = sample.GetComponent<engine::Animator>()->Controller();
    // Destructions take effect at the end of a frame: each side steps one after as
    // many copies of its own, so neither pays the other's frames.
    Tidy tidyA(e), tidyB(e);
    bench::SideBySide(
        state, 16,
        [&] {
            e.Destroy(e.Instantiate(leaf, {44, 7, 0}));
            tidyA();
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
            tidyB();
        });
}
BENCHMARK(BM_InstantiateSpawnedTemplateVsByHand)->Unit(benchmark::kMicrosecond);

// A moving platform whose fields refer to its own two end points (children) and
// to an object of the scene: a template with children and references, copied
// beside the same platform built by hand.
void BM_InstantiatePlatformWithChildrenVsByHand(benchmark::State& state) {
    LevelScene level;
    if (!level.ok) return state.SkipWithError(level.error.c_str());
    engine::Engine& e = level.engine;
    engine::SceneBuilder::BuildNow(e, json::parse(R"({
        "objects": [{"id": "source", "name": "PlatformSource",
                     "components": [{"type": "ObjectSpawner", "enabled": false,
                                     "fields": {"objectToSpawn": {"template": "platform"}}}]},
                    {"id": "anchor", "name": "Anchor"}],
        "templates": [{"id": "platform", "name": "Platform", "tag": "Platform", "layer": 9,
                       "components": [
                           {"type": "Rigidbody", "fields": {"bodyType": "Kinematic", "gravityScale": 0}},
                           {"type": "BoxCollider", "fields": {"size": [3, 0.5]}},
                           {"type": "SpriteRenderer", "fields": {"sprite": "Platform", "size": [3, 0.5]}},
                           {"type": "Box", "fields": {"isPlatform": true, "moveSpeed": 2,
                                                      "pointALeftLowest": {"object": "a"},
                                                      "pointBRightHighest": {"object": "b"},
                                                      "waitingTimeInLowerPosition": 1}},
                           {"type": "Door", "fields": {"openPos": {"object": "anchor"}}}],
                       "children": [{"id": "a", "name": "PointA", "position": [-4, 0]},
                                    {"id": "b", "name": "PointB", "position": [4, 0]}]}]
    })"),
                                   "bench.scene.json");
    const engine::GameObject* source = e.FindObjectByName("PlatformSource");
    engine::GameObject* anchor = e.FindObjectByName("Anchor");
    if (!source || !anchor) return state.SkipWithError("the template's scene was not built");
    const engine::Template& platform = *source->GetComponent<ObjectSpawner>()->objectToSpawn;
    Tidy tidyA(e), tidyB(e);
    bench::SideBySide(
        state, 16,
        [&] {
            e.Destroy(e.Instantiate(platform, {10, 4, 0}));
            tidyA();
        },
        [&] {
            e.BeginCreationGroup();
            engine::GameObject& go = e.CreateObject("Platform");
            go.tag = "Platform";
            go.SetLayer(9);
            auto& body = go.AddComponent<engine::Rigidbody>();
            auto& collider = go.AddComponent<engine::BoxCollider>();
            auto& sprite = go.AddComponent<engine::SpriteRenderer>();
            auto& box = go.AddComponent<Box>();
            auto& door = go.AddComponent<Door>();
            engine::GameObject& a = e.CreateObject("PointA", &go);
            engine::GameObject& b = e.CreateObject("PointB", &go);
            a.SetLocalPosition({-4, 0, 0});
            b.SetLocalPosition({4, 0, 0});
            body.SetBodyType(engine::Rigidbody::BodyType::Kinematic);
            body.SetGravityScale(0);
            collider.SetSize({3, 0.5f});
            sprite.sprite = "Platform";
            sprite.size = {3, 0.5f};
            box.isPlatform = true;
            box.moveSpeed = 2;
            box.pointALeftLowest = &a;
            box.pointBRightHighest = &b;
            box.waitingTimeInLowerPosition = 1;
            door.openPos = anchor;
            go.SetPosition({10, 4, 0});
            e.EndCreationGroup();
            e.Destroy(go);
            tidyB();
        });
}
BENCHMARK(BM_InstantiatePlatformWithChildrenVsByHand)->Unit(benchmark::kMicrosecond);

}  // namespace
