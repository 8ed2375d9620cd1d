// A frame of the bundled level, and of copies of it with 10x and 100x its enemies and
// bodies, beside the same bodies stepped by bare Box2D in the same run; and reading
// the bundled scene set beside reading its files and parsing them as bare JSON.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "enemies/Frog.h"
#include "physics/SideBySide.h"
#include "platform/animation/Animator.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneSet.h"
#include "player/DustTrail.h"
#include "player/Player.h"
#include "runner/GameTypes.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr float kStep = 0.02f;  // one physics step per frame, so both sides step alike
constexpr float kSegmentWidth = 40;
constexpr float kLevelLeft = -15, kLevelRight = 15;  // beyond the first and last segment
constexpr int kLevelBuildIndex = 4;
constexpr int kRounds = 300, kFramesPerRound = 10;

fs::path ContentScenes() { return fs::path(PLATFORMER_CONTENT_DIR) / "scenes"; }

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

json Copy(json o, int segment) {
    const std::string suffix = "_" + std::to_string(segment);
    o["id"] = o["id"].get<std::string>() + suffix;
    o["position"][0] = o["position"][0].get<float>() + kSegmentWidth * static_cast<float>(segment);
    for (json& c : o["components"])
        if (c.contains("id")) c["id"] = c["id"].get<std::string>() + suffix;
    return o;
}

json Floor(const json& floor, float left, float right, int piece) {
    json o = floor;
    o["id"] = "floor_" + std::to_string(piece);
    o["position"][0] = (left + right) / 2;
    o["components"][0]["fields"]["size"][0] = right - left;
    return o;
}

// The bundled level as it is (1), or with its furniture (enemies, hazards, springs,
// posts) copied `segments` times along a floor made of one piece per segment, as a
// real level is built, with a player beside every frog so that the frogs see one and
// hop: contacts begin and end every frame.
json ScaledLevel(int segments) {
    json level = json::parse(ReadText(ContentScenes() / "04-level-1.scene.json"));
    if (segments == 1) return level;
    static const std::string kept[] = {"fader",  "sound",    "floor",    "wallLeft", "wallRight",
                                       "player", "controls", "cutscene", "portal",   "gem"};
    json objects = json::array(), furniture = json::array(), floor, player, frog;
    for (const json& o : level["objects"]) {
        const std::string id = o.value("id", "");
        bool keep = !o.contains("position");  // services and canvases: once per level
        for (const auto& k : kept) keep = keep || k == id;
        if (id == "floor") floor = o;
        if (id == "player") player = o;
        if (id == "frog") frog = o;
        if (id != "floor") (keep ? objects : furniture).push_back(o);
    }
    const float right = kSegmentWidth * static_cast<float>(segments) + kLevelRight;
    for (int s = 0; s < segments; ++s) {
        for (const json& o : furniture) objects.push_back(Copy(o, s));
        const float left = kLevelLeft + kSegmentWidth * static_cast<float>(s);
        objects.push_back(Floor(floor, left, s + 1 == segments ? right : left + kSegmentWidth, s));
        // Within the frog's look-out, on its left, where it hops into the player and stays.
        json watched = Copy(player, s);
        watched["position"][0] = frog["position"][0].get<float>() - 2.5f + kSegmentWidth * static_cast<float>(s);
        objects.push_back(watched);
    }
    for (json& o : objects)
        if (o["id"] == "wallRight") o["position"][0] = right;
    level["objects"] = objects;
    return level;
}

fs::path WriteSet(int segments) {
    // Of this process: two runs at once must not write over each other's files.
    auto dir = fs::temp_directory_path() /
               ("platformer-level-bench-" + std::to_string(getpid()) + "-" + std::to_string(segments));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(ContentScenes() / "assets.json", dir / "assets.json");
    // A scene set names its start-up scene; the level is loaded directly.
    fs::copy_file(ContentScenes() / "00-startup.scene.json", dir / "00-startup.scene.json");
    std::ofstream(dir / "level.scene.json") << ScaledLevel(segments).dump();
    return dir;
}

int ColliderCount(const json& level) {
    int n = 0;
    for (const json& o : level["objects"])
        for (const json& c : o["components"]) n += c["type"] == "BoxCollider";
    return n;
}

// The level loaded and settled.
struct LevelScene {
    explicit LevelScene(int segments) : dir{WriteSet(segments)}, engine(SettingsFor(dir.path)) {
        ok = LoadContent(engine, dir.path.string(), error);
        if (!ok) return;
        engine.LoadSceneNow(kLevelBuildIndex);
        for (int i = 0; i < 60; ++i) engine.Step(kStep);
    }
    static engine::Engine::Settings SettingsFor(const fs::path& dir) {
        engine::Engine::Settings s;
        s.persistentDataPath = dir.string();
        return s;
    }
    // Frogs off the ground now: shows that they do hop.
    int FrogsInTheAir() const {
        int n = 0;
        engine.ForEachObjectOfType<Frog>([&](Frog& f) { n += f.gameObject().Position().y > 0.6f; });
        return n;
    }

    // Gone with the scene, after the engine that may still write its save there.
    struct TempDir {
        fs::path path;
        ~TempDir() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } dir;
    engine::Engine engine;
    std::string error;
    bool ok = false;
};

// The level's colliders as bare Box2D bodies, moved as the game moves them: walkers
// patrol, frogs hop towards the player beside them, everything else stands.
struct BareLevel : b2ContactListener {
    static constexpr float kWalkSpeed = 1.5f;
    static constexpr int kStepsPerLeg = 100;
    static constexpr int kStepsPerHop = 35;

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
            b2BodyDef def;
            def.type = body ? b2_dynamicBody : b2_staticBody;
            def.fixedRotation = true;
            def.position.Set(o["position"][0].get<float>(), o["position"][1].get<float>());
            if (body) def.gravityScale = body->value("fields", json::object()).value("gravityScale", 1.0f);
            b2Body* b = world.CreateBody(&def);
            const json& fields = (*box)["fields"];
            b2PolygonShape shape;
            shape.SetAsBox(fields["size"][0].get<float>() / 2, fields["size"][1].get<float>() / 2);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = 1;
            fd.isSensor = fields.value("isTrigger", false);
            b->CreateFixture(&fd);
            if (!body) continue;
            if (o["tag"] == "Enemy" && def.gravityScale == 0) walkers.push_back(b);
            if (o["tag"] == "Enemy" && def.gravityScale != 0) frogs.push_back(b);
        }
        for (int i = 0; i < 60; ++i) Step();
    }
    void Step() {
        const float vx = (steps / kStepsPerLeg) % 2 ? -kWalkSpeed : kWalkSpeed;
        for (b2Body* b : walkers) b->SetLinearVelocity({vx, 0});
        if (steps % kStepsPerHop == 0)
            for (b2Body* b : frogs) b->SetLinearVelocity({-3, 6});
        ++steps;
        world.Step(kStep, 8, 3);
    }
    void BeginContact(b2Contact*) override { ++events; }
    void EndContact(b2Contact*) override { ++events; }

    b2World world;
    std::vector<b2Body*> walkers, frogs;
    int steps = 0;
    long events = 0;
};

void BM_LevelFrame(benchmark::State& state) {
    LevelScene level(static_cast<int>(state.range(0)));
    if (!level.ok) return state.SkipWithError(level.error.c_str());
    for (auto _ : state) level.engine.Step(kStep);
    state.counters["colliders"] = ColliderCount(ScaledLevel(static_cast<int>(state.range(0))));
    state.counters["frogs_in_air"] = level.FrogsInTheAir();
}
BENCHMARK(BM_LevelFrame)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_BareBox2D(benchmark::State& state) {
    BareLevel bare(ScaledLevel(static_cast<int>(state.range(0))));
    for (auto _ : state) bare.Step();
    benchmark::DoNotOptimize(bare.events);
}
BENCHMARK(BM_BareBox2D)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The two above interleaved: a_us is the engine's frame, b_us bare Box2D's step. A fixed
// number of rounds, so every run times the same stretch of play (frames 60 to 3,060),
// however fast the machine: run for longer, one of the copies' players dies and the level reloads.
void BM_LevelFrameVsBareBox2D(benchmark::State& state) {
    const int segments = static_cast<int>(state.range(0));
    LevelScene level(segments);
    if (!level.ok) return state.SkipWithError(level.error.c_str());
    BareLevel bare(ScaledLevel(segments));
    bench::SideBySide(
        state, kFramesPerRound, [&] { level.engine.Step(kStep); }, [&] { bare.Step(); });
    if (level.engine.SceneLoadCount() != 1) state.SkipWithError("the level was reloaded: a player died");
}
BENCHMARK(BM_LevelFrameVsBareBox2D)->Arg(1)->Arg(10)->Arg(100)->Iterations(kRounds)->Unit(benchmark::kMicrosecond);

// The player's landing puff, copied from the level's template (an animator with its
// controller and the puff behaviour), beside the same object built by hand in code.
// Destructions take effect at the end of a frame: each side steps one after every 64
// copies of its own, so neither pays the other's frames.
void BM_InstantiateLandingDustVsByHand(benchmark::State& state) {
    LevelScene level(1);
    if (!level.ok) return state.SkipWithError(level.error.c_str());
    engine::Engine& e = level.engine;
    const Player* player = e.FindObjectOfType<Player>();
    if (!player || !player->dustTrailLanding) return state.SkipWithError("no player with a landing puff");
    const engine::Template& dust = *player->dustTrailLanding;
    engine::GameObject& sample = e.Instantiate(dust, {0, 0, 0});
    const engine::AnimatorControllerRef controller = sample.GetComponent<engine::Animator>()->Controller();
    e.Destroy(sample);
    int madeA = 0, madeB = 0;
    const auto tidy = [&](int& made) {
        if (++made % 64 == 0) e.Step(kStep);
    };
    bench::SideBySide(
        state, 16,
        [&] {
            e.Destroy(e.Instantiate(dust, {3, 1, 0}));
            tidy(madeA);
        },
        [&] {
            e.BeginCreationGroup();
            engine::GameObject& go = e.CreateObject(dust.name);
            go.AddComponent<engine::Animator>().SetController(controller);
            go.AddComponent<DustTrail>();
            go.SetPosition({3, 1, 0});
            e.EndCreationGroup();
            e.Destroy(go);
            tidy(madeB);
        });
    if (e.SceneLoadCount() != 1) state.SkipWithError("the level was reloaded: the player died");
}
BENCHMARK(BM_InstantiateLandingDustVsByHand)->Unit(benchmark::kMicrosecond);

// Reading the bundled scene set (every check included) beside reading the same files
// and parsing each as bare JSON: a_us is the scene set, b_us the bare parse.
void BM_ReadSceneSetVsBareParse(benchmark::State& state) {
    engine::Engine e;
    std::string error;
    if (!LoadContent(e, ContentScenes().string(), error)) return state.SkipWithError(error.c_str());
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(ContentScenes()))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    const engine::TypeRegistry& types = e.System<engine::TypeRegistry>();
    bench::SideBySide(
        state, 1, [&] { benchmark::DoNotOptimize(engine::SceneSet::Read(ContentScenes(), types)); },
        [&] {
            for (const fs::path& f : files) benchmark::DoNotOptimize(json::parse(ReadText(f)));
        });
}
BENCHMARK(BM_ReadSceneSetVsBareParse)->Unit(benchmark::kMicrosecond);

}  // namespace
