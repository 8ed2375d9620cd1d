#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures/EngineFixture.h"
#include "platform/binding/TypeRegistry.h"
#include "robustness/BareSceneSet.h"

using nlohmann::json;

namespace {

std::vector<std::string> EveryTypeName() {
    engine::Engine scratch;
    auto& registry = scratch.System<engine::TypeRegistry>();
    RegisterGameTypes(registry);
    std::vector<std::string> names;
    for (const engine::TypeInfo* info : registry.Types()) names.push_back(info->name);
    return names;
}

// Each type that scene files may name, alone with its defaults on a bare object, is
// either refused when the set loads, with an error that names the file, the object
// and the need, or plays 600 frames without a crash or an error line.
class EveryType : public testing_support::EngineFixture, public testing::WithParamInterface<std::string> {
protected:
    void Play(bool withPlayer) {
        const std::string& type = GetParam();
        json objects = json::array({{{"name", "Bare"}, {"components", json::array({{{"type", type}}})}}});
        if (withPlayer)
            for (const json& o : robustness::PlayerObjects()) objects.push_back(o);
        const auto folder = std::filesystem::path(DataDir()) / "set";
        const std::string error = robustness::LoadOneScene(engine(), folder, objects);
        if (!error.empty()) {
            EXPECT_EQ(
                error.rfind(
                    (folder / "scene.scene.json").string() + ": object \"Bare\" (objects[0]): " + type + " needs ", 0),
                0u)
                << error;
            return;
        }
        engine().LoadSceneNow(0);
        if (withPlayer) {
            // Alive as the appearing animation would make it, then running and jumping into the bare object.
            engine().QueueInput([this] { Call("Alive", {}); });
            Frames(1);
            engine().QueueInput([this] { Call("MoveRight", true); });
            Frames(30);
            engine().QueueInput([this] { Call("Jump", true); });
            engine().QueueInput([this] { Call("Dash", true); });
        }
        Frames(300);
        // Scenes bind entry points to animation events and buttons: each may come at any time.
        engine().QueueInput([this] { CallEveryEntry(); });
        Frames(300);
        for (const auto& line : engine().GetLog().Lines())
            EXPECT_EQ(line.text.rfind("Exception in", 0), std::string::npos) << line.text;
    }

    void CallEveryEntry() {
        engine::GameObject* bare = engine().FindObjectByName("Bare");
        if (!bare) return;
        auto& registry = engine().System<engine::TypeRegistry>();
        const engine::TypeInfo* info = registry.Find(GetParam());
        for (const engine::EntryInfo& entry : info->entries) {
            engine::Component* target = bare->Components().empty() ? nullptr : bare->Components()[0].get();
            if (!target) return;
            switch (entry.takes) {
                case engine::EntryInfo::Takes::Nothing: registry.Invoke(*target, entry.name, {}); break;
                case engine::EntryInfo::Takes::Bool: registry.Invoke(*target, entry.name, true); break;
                case engine::EntryInfo::Takes::Int: registry.Invoke(*target, entry.name, 0); break;
                case engine::EntryInfo::Takes::Float: registry.Invoke(*target, entry.name, 1.0f); break;
                case engine::EntryInfo::Takes::String: registry.Invoke(*target, entry.name, std::string("Menu")); break;
                case engine::EntryInfo::Takes::Input: registry.SendInput(*bare, entry.name, {}); break;
            }
        }
    }

    void Call(const char* entry, const engine::Argument& argument) {
        if (engine::GameObject* player = engine().FindObjectByName("Player"))
            engine().System<engine::TypeRegistry>().SendMessage(*player, entry, argument);
    }
};

TEST_P(EveryType, AloneOnABareObjectIsRefusedAtLoadOrPlays) { Play(false); }

TEST_P(EveryType, BesideAPlayerIsRefusedAtLoadOrPlays) { Play(true); }

INSTANTIATE_TEST_SUITE_P(Registered, EveryType, testing::ValuesIn(EveryTypeName()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace

namespace {

// A level whose player lacks one of the parts it uses without a test is refused, naming
// the file, the object and the part; one that has them all loads.
TEST(PlayerNeeds, APlayerWithoutAPartItNeedsIsRefusedWhenTheSetLoads) {
    const struct {
        const char* removed;
        const char* message;
    } cases[] = {
        {nullptr, ""},
        {"Rigidbody", "Player needs a Rigidbody on its object"},
        {"BoxCollider", "Player needs a BoxCollider on its object"},
        {"Animator", "Player needs an Animator on its object"},
    };
    const auto folder = testing_support::ScratchRoot() / "PlayerNeeds";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed ? c.removed : "nothing");
        json objects = robustness::PlayerObjects();
        json& parts = objects[1]["components"];
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (c.removed && parts[i]["type"] == c.removed) parts.erase(i);
        engine::Engine engine;
        const std::string error = robustness::LoadOneScene(engine, folder, objects, 4);
        if (!c.removed) {
            EXPECT_EQ(error, "");
            continue;
        }
        EXPECT_EQ(error, (folder / "scene.scene.json").string() + ": object \"Player\" (objects[1]): " + c.message);
        EXPECT_FALSE(engine.HasScene(4));
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace
