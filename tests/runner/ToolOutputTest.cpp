#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "fixtures/EngineFixture.h"
#include "platform/binding/TypeBuilder.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/ObjectWriter.h"
#include "progress/LevelSystem.h"
#include "progress/SaveSystem.h"
#include "runner/SaveFileText.h"
#include "runner/TypeList.h"

namespace {

using testing_support::EngineFixture;

class PrintSave : public EngineFixture {};

TEST_F(PrintSave, ShowsEveryFieldOfASaveAndWhetherTheGameLoadsIt) {
    LevelSystem::levels = {4, 7};
    LevelSystem::gems = {};
    LevelSystem::deaths = 3;
    LevelSystem::setLanguageID = 2;
    LevelSystem::isLoginSkipped = true;
    SaveSystem::SaveGame();
    const std::string path = DataDir() + "/save.qvwm";
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE(PrintSaveFile(path, out, error)) << error;
    EXPECT_EQ(out.str(), path + ": a LevelData\n"
                                "  levelData (list of int32): [4, 7]\n"
                                "  gemData (list of int32): []\n"
                                "  deathData (int32): 3\n"
                                "  bestTime (float32): 0\n"
                                "  setLanguageID (int32): 2\n"
                                "  timeWorld1 (float32): 0\n"
                                "  timeWorld2 (float32): 0\n"
                                "  timeWorld3 (float32): 0\n"
                                "  isLoginSkipped (bool): true\n"
                                "a save record the game loads\n");
    LevelSystem::levels.clear();
    LevelSystem::deaths = 0;
    LevelSystem::setLanguageID = -1;
    LevelSystem::isLoginSkipped = false;
}

TEST_F(PrintSave, SaysWhyAFileCannotBeShownOrLoaded) {
    std::string error;
    engine::SerialisedObject other{"SettingsData", {{"musicVolume", 0.5f}, {"name", std::string("a")}}};
    Put(DataDir() + "/other", *engine::ObjectWriter::Write(other, error));
    std::ostringstream out;
    ASSERT_TRUE(PrintSaveFile(DataDir() + "/other", out, error)) << error;
    EXPECT_EQ(out.str(), DataDir() + "/other: a SettingsData\n  musicVolume (float32): 0.5\n  name (string): \"a\"\n"
                                     "not a save record the game loads: it holds a SettingsData\n");

    Put(DataDir() + "/junk", Bytes{'P', 'O', 'B', 'J', 1, 9});
    EXPECT_FALSE(PrintSaveFile(DataDir() + "/junk", out, error));
    EXPECT_EQ(error.rfind(DataDir() + "/junk cannot be read: ", 0), 0u) << error;
    EXPECT_FALSE(PrintSaveFile(DataDir(), out, error));
    EXPECT_EQ(error, DataDir() + " is not a regular file");
}

struct Lamp : engine::Behaviour {
    float brightness = 1;
    int colour = 0;
    void Switch(bool) {}
    void Flash() {}
    static void Describe(engine::TypeBuilder<Lamp>& t) {
        t.Field("brightness", &Lamp::brightness);
        t.Field("colour", &Lamp::colour);
        t.Entry("Switch", &Lamp::Switch);
        t.Entry("Flash", &Lamp::Flash);
        t.Needs<engine::Rigidbody>();
    }
};
struct Plain : engine::Behaviour {};

class TypeListTest : public EngineFixture {};

TEST_F(TypeListTest, ListsEachTypeWithItsFieldsEntryPointsAndNeedsInOrder) {
    auto& registry = engine().System<engine::TypeRegistry>();
    registry.Register<engine::Rigidbody>("Rigidbody");
    registry.Register<Lamp>("Lamp");
    registry.Register<Plain>("Plain");
    std::ostringstream out;
    PrintTypeList(registry, out);
    const std::string text = out.str();
    EXPECT_NE(text.find("\n## Lamp\n\n- fields: `brightness`, `colour`\n- entry points: `Switch` (a bool), `Flash`\n"
                        "- needs: a Rigidbody on its object\n\n## Plain\n\n- no fields or entry points\n"),
              std::string::npos)
        << text;
    EXPECT_LT(text.find("## Rigidbody"), text.find("## Lamp"));
}

}  // namespace
