#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "fixtures/EngineFixture.h"
#include "platform/binding/TypeRegistry.h"
#include "player/Player.h"
#include "progress/LevelSystem.h"
#include "robustness/BareSceneSet.h"

using nlohmann::json;

namespace {

class LedgeGap : public testing_support::EngineFixture {
protected:
    void SetUp() override { LevelSystem::deaths = 0; }
    void TearDown() override { LevelSystem::deaths = 0; }
};

// A player running off a ledge into a 3-unit gap, holding the move button, meets the
// face of the far ledge on its way down. A moving player has no friction material, so
// a face of the default material holds it up by friction; a face of no friction lets
// it fall to the hazard below.
TEST_F(LedgeGap, APlayerRunningIntoAGapFallsPastTheFarFaceOnlyWhenTheFaceHasNoFriction) {
    const struct {
        const char* what;
        json faceMaterial;
        bool reachesTheHazard;
    } cases[] = {
        {"far face of the default material", nullptr, false},
        {"far face of no friction", "Wall", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json objects = robustness::PlayerObjects();
        objects[0]["components"][0]["fields"]["size"] = {10, 1};  // the near ledge: x from -5 to 5, top at 0
        objects[0]["position"] = {0, -0.5};
        objects.push_back(
            {{"name", "FarLedge"},
             {"tag", "Ground"},
             {"layer", 6},
             {"position", {13, -0.5}},
             {"components", json::array({{{"type", "BoxCollider"},
                                          {"fields", {{"size", {10, 1}}, {"sharedMaterial", c.faceMaterial}}}}})}});
        objects.push_back({{"name", "Pit"},
                           {"tag", "Hazard"},
                           {"position", {6.5, -3.25}},
                           {"components", json::array({{{"type", "BoxCollider"},
                                                        {"fields", {{"size", {3, 0.5}}, {"isTrigger", true}}}}})}});
        const json assets = {{"materials", {{{"name", "Wall"}, {"friction", 0}, {"bounciness", 0}}}}};
        const std::string error =
            robustness::LoadOneScene(engine(), std::filesystem::path(DataDir()) / "set", objects, 4, assets);
        ASSERT_EQ(error, "");
        engine().LoadSceneNow(4);
        Frames(2);
        Player* player = engine().FindObjectOfType<Player>();
        ASSERT_NE(player, nullptr);
        auto& types = engine().System<engine::TypeRegistry>();
        types.Invoke(*player, "Alive", {});
        types.Invoke(*player, "MoveRight", true);
        float lowest = 1;
        for (int frame = 0; frame < 180 && player->IsAlive(); ++frame) {
            Frames(1);
            lowest = std::min(lowest, player->gameObject().Position().y);
        }
        EXPECT_EQ(LevelSystem::deaths, c.reachesTheHazard ? 1 : 0);
        if (!c.reachesTheHazard) {
            EXPECT_GT(lowest, -2.0f) << "it should hang on the far face, above the pit";
        }
    }
}

}  // namespace
