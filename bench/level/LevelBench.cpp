// A frame of the bundled level, and of copies of it with 10x and 100x its enemies and
// bodies, beside the same bodies stepped by bare Box2D in the same run.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "runner/GameTypes.h"

namespace {

using nlohmann::json;

constexpr float kStep = 0.02f;  // one physics step per frame, so both sides step alike
constexpr float kSegmentWidth = 40;

json ReadJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

// The level with its furniture (everything but the floor, walls, player, portal and
// services) copied `segments` times along a floor long enough to hold them.
json ScaledLevel(int segments) {
    json level = ReadJson(std::filesystem::path(PLATFORMER_CONTENT_DIR) / "scenes/04-level-1.scene.json");
    static const std::string kept[] = {"fader", "sound", "floor", "wallLeft", "wallRight", "player", "controls",
                                       "cutscene", "portal", "gem"};
    json objects = json::array(), furniture = json::array();
    for (const json& o : level["objects"]) {
        const std::string id = o.value("id", "");
        bool keep = false;
        for (const auto& k : kept) keep = keep || k == id;
        (keep ? objects : furniture).push_back(o);
    }
    for (int s = 0; s < segments; ++s) {
        for (json o : furniture) {
            o["id"] = o["id"].get<std::string>() + "_" + std::to_string(s);
            o["position"][0] = o["position"][0].get<float>() + kSegmentWidth * static_cast<float>(s);
            objects.push_back(o);
        }
    }
    for (json& o : objects) {
        if (o["id"] == "floor") {
            const float width = kSegmentWidth * static_cast<float>(segments) + 30;
            o["position"][0] = width / 2 - 15;
            o["components"][0]["fields"]["size"][0] = width;
        }
        if (o["id"] == "wallRight") o["position"][0] = kSegmentWidth * static_cast<float>(segments) + 15;
    }
    level["objects"] = objects;
    return level;
}

std::filesystem::path WriteSet(int segments) {
    auto dir = std::filesystem::temp_directory_path() / ("platformer-level-bench-" + std::to_string(segments));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(std::filesystem::path(PLATFORMER_CONTENT_DIR) / "scenes/assets.json", dir / "assets.json");
    std::ofstream(dir / "level.scene.json") << ScaledLevel(segments).dump();
    return dir;
}

int BodyCount(const json& level) {
    int n = 0;
    for (const json& o : level["objects"])
        for (const json& c : o["components"]) n += c["type"] == "BoxCollider";
    return n;
}

void BM_LevelFrame(benchmark::State& state) {
    const int segments = static_cast<int>(state.range(0));
    const auto dir = WriteSet(segments);
    engine::Engine::Settings settings;
    settings.persistentDataPath = dir.string();
    engine::Engine e(settings);
    std::string error;
    if (!LoadContent(e, dir.string(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    e.LoadSceneNow(4);
    for (int i = 0; i < 60; ++i) e.Step(kStep);  // settle
    for (auto _ : state) e.Step(kStep);
    state.counters["colliders"] = BodyCount(ScaledLevel(segments));
}
BENCHMARK(BM_LevelFrame)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same colliders as bare Box2D bodies: one Step per iteration.
void BM_BareBox2D(benchmark::State& state) {
    const json level = ScaledLevel(static_cast<int>(state.range(0)));
    b2World world({0, -9.81f});
    world.SetAllowSleeping(false);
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
    }
    for (int i = 0; i < 60; ++i) world.Step(kStep, 8, 3);
    for (auto _ : state) world.Step(kStep, 8, 3);
    state.counters["colliders"] = BodyCount(level);
}
BENCHMARK(BM_BareBox2D)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
