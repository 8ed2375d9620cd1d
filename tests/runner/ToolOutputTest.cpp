/*
 * Compares the text of two tools with what it should be, mostly character for character.
 * PrintSaveFile gets files made by the game's own save code, by ObjectWriter or by hand, and must
 * tell a readable file from one the game would load. PrintTypeList gets a registry filled with
 * small types defined here, whose Describe functions supply the fields, entry points and needs it
 * lists. Both print in a fixed order, so changing a field's place or default means changing the
 * expected text.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/binding/RecordBuilder.h"
#include "platform/binding/TypeBuilder.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/RegisterEngineTypes.h"
#include "platform/storage/ObjectWriter.h"
#include "progress/LevelSystem.h"
#include "progress/SaveSystem.h"
#include "runner/SaveFileText.h"
#include "runner/TypeList.h"

namespace {

using testing_support::EngineFixture;

class PrintSave : public EngineFixture {};

// Goes through the real SaveGame, so a field added to the save record makes this fail until it is
// listed here. Lists are tried both filled and empty, and the values not set here are expected as
// 0.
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
    EXPECT_EQ(out.str(), path +
                             ": a LevelData\n"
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
    // LevelSystem is static and outlives the fixture, so the changed values are put back by hand
    // for later tests; gems is already empty.
    LevelSystem::levels.clear();
    LevelSystem::deaths = 0;
    LevelSystem::setLanguageID = -1;
    LevelSystem::isLoginSkipped = false;
}

// Being readable and being loadable are separate results: a well-formed record of another type is
// printed and returns true, with the last line saying why the game won't load it. Only a file that
// cannot be read returns false and fills error.
TEST_F(PrintSave, SaysWhyAFileCannotBeShownOrLoaded) {
    std::string error;
    // A float and a string, to show that the type is printed beside the value and that text is
    // quoted.
    engine::SerialisedObject other{"SettingsData", {{"musicVolume", 0.5f}, {"name", std::string("a")}}};
    Put(DataDir() + "/other", *engine::ObjectWriter::Write(other, error));
    std::ostringstream out;
    ASSERT_TRUE(PrintSaveFile(DataDir() + "/other", out, error)) << error;
    EXPECT_EQ(out.str(), DataDir() +
                             "/other: a SettingsData\n  musicVolume (float32): 0.5\n  name (string): \"a\"\n"
                             "not a save record the game loads: it holds a SettingsData\n");

    Put(DataDir() + "/junk", Bytes{'P', 'O', 'B', 'J', 1, 9});
    EXPECT_FALSE(PrintSaveFile(DataDir() + "/junk", out, error));
    // rfind with position 0 matches only at the start, so the path and the fixed words are checked
    // and the detailed reason after them is left open.
    EXPECT_EQ(error.rfind(DataDir() + "/junk cannot be read: ", 0), 0u) << error;
    EXPECT_FALSE(PrintSaveFile(DataDir(), out, error));
    EXPECT_EQ(error, DataDir() + " is not a regular file");
}

// Has one of each thing the list can show: fields with defaults, an entry point with an argument
// and one without, and a component it needs.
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
// Has no Describe at all; it must still register and be listed as having no fields or entry
// points.
struct Plain : engine::Behaviour {};

class TypeListTest : public EngineFixture {};

// Types appear in the order they were registered: Rigidbody comes before Lamp although the
// alphabet would put it last. Lamp's section and Plain's are matched as one string, so nothing may
// stand between them.
TEST_F(TypeListTest, ListsEachTypeWithItsFieldsEntryPointsAndNeedsInOrder) {
    auto& registry = engine().System<engine::TypeRegistry>();
    registry.Register<engine::Rigidbody>("Rigidbody");
    registry.Register<Lamp>("Lamp");
    registry.Register<Plain>("Plain");
    std::ostringstream out;
    PrintTypeList(registry, out);
    const std::string text = out.str();
    EXPECT_NE(text.find("\n## Lamp\n\n- fields:\n  - `brightness` (float, default 1)\n  - `colour` (int, default 0)\n"
                        "- entry points: `Switch` (a bool), `Flash`\n"
                        "- needs: a Rigidbody on its object\n\n## Plain\n\n- no fields or entry points\n"),
              std::string::npos)
        << text;
    EXPECT_LT(text.find("## Rigidbody"), text.find("## Lamp"));
}

enum class Shade : std::int32_t { Dim, Bright };
// The argument's value is unused; its type alone picks the overload. Names stand in the order of
// the enum's values, so Dim is 0 and Bright is 1, and a new value needs its name added at the same
// place.
constexpr std::array<const char*, 2> EnumNames(Shade) { return {"Dim", "Bright"}; }
// Has no EnumNames overload, so the list can only call it a whole number.
enum class Unnamed : std::uint8_t { A };

// A record nested in a field. The quotes in label must come out escaped, and 0.1f must print as
// 0.1 and not as the longer decimal it is stored as.
struct Bulb {
    std::string label = "a \"b\"";
    float watts = 0.1f;
    static void Describe(engine::RecordBuilder<Bulb>& r) {
        r.Field("label", &Bulb::label);
        r.Field("watts", &Bulb::watts);
    }
};

// One of each kind of field, with defaults a scene would not guess.
struct Fitting : engine::Behaviour {
    float speed = -2.5f;
    double exact = 0.25;
    int count = 7;
    bool on = true;
    std::string name = "hall";
    engine::Vec2 size{1, 0.5f};
    engine::Vec3 offset{0, 0, -3};
    Shade shade = Shade::Bright;
    Unnamed raw = Unnamed::A;
    // Layer 8 sets bit 8, so the printed default is 1 << 8 = 256, not 8.
    engine::LayerMask mask = engine::LayerMask::Of(8);
    engine::Ref<engine::GameObject> target;
    engine::Ref<Lamp> lamp;
    std::vector<engine::Ref<Lamp>> lamps;
    engine::AudioClipRef clip;
    engine::TemplateRef spawn;
    std::optional<int> limit;
    std::vector<int> steps{1, 2};
    Bulb bulb;
    std::vector<Bulb> spares;
    // The order of these calls is the order in the printed list, and the cases in the test below
    // follow it.
    static void Describe(engine::TypeBuilder<Fitting>& t) {
        t.Field("speed", &Fitting::speed);
        t.Field("exact", &Fitting::exact);
        t.Field("count", &Fitting::count);
        t.Field("on", &Fitting::on);
        t.Field("name", &Fitting::name);
        t.Field("size", &Fitting::size);
        t.Field("offset", &Fitting::offset);
        t.Field("shade", &Fitting::shade);
        t.Field("raw", &Fitting::raw);
        t.Field("mask", &Fitting::mask);
        t.Field("target", &Fitting::target);
        t.Field("lamp", &Fitting::lamp);
        t.Field("lamps", &Fitting::lamps);
        t.Field("clip", &Fitting::clip);
        t.Field("spawn", &Fitting::spawn);
        t.Field("limit", &Fitting::limit);
        t.Field("steps", &Fitting::steps);
        t.Field("bulb", &Fitting::bulb);
        t.Field("spares", &Fitting::spares);
    }
};

TEST_F(TypeListTest, GivesEachFieldItsTypeAndItsDefaultAsASceneWritesIt) {
    auto& registry = engine().System<engine::TypeRegistry>();
    engine::RegisterEngineTypes(registry);
    registry.Register<Lamp>("Light");  // references name the registered type, not the C++ one
    // Registered last so that its section ends the text, which the ends_with check below depends
    // on.
    registry.Register<Fitting>("Fitting");
    std::ostringstream out;
    PrintTypeList(registry, out);
    const std::string text = out.str();

    struct Case {
        const char* field;
        const char* type;
        const char* value;
    };
    // Each row is the field's name, its type in words and its default as a scene file would write
    // it: an enum as its number, an unset reference, asset or optional as null, and an empty list
    // as [].
    const Case cases[] = {
        {"speed", "float", "-2.5"},
        {"exact", "double", "0.25"},
        {"count", "int", "7"},
        {"on", "bool", "true"},
        {"name", "string", "\"hall\""},
        {"size", "Vec2", "[1, 0.5]"},
        {"offset", "Vec3", "[0, 0, -3]"},
        {"shade", "Shade {0 Dim, 1 Bright}", "1"},
        {"raw", "Unnamed (a whole number)", "0"},
        {"mask", "LayerMask", "256"},
        {"target", "ref GameObject", "null"},
        {"lamp", "ref Light", "null"},
        {"lamps", "list of ref Light", "[]"},
        {"clip", "clip asset", "null"},
        {"spawn", "template", "null"},
        {"limit", "int or null", "null"},
        {"steps", "list of int", "[1, 2]"},
        {"bulb", "Bulb {label: string, watts: float}", "{\"label\": \"a \\\"b\\\"\", \"watts\": 0.1}"},
        {"spares", "list of Bulb {label: string, watts: float}", "[]"},
    };
    // The section is built from the rows and compared whole, so a missing, extra or reordered
    // field fails as surely as a wrong default.
    std::string expected = "\n## Fitting\n\n- fields:\n";
    for (const Case& c : cases)
        expected += std::string("  - `") + c.field + "` (" + c.type + ", default " + c.value + ")\n";
    EXPECT_TRUE(text.ends_with(expected)) << text;

    // Engine components set through setters show the getter's value; body types go by name.
    EXPECT_NE(
        text.find("\n## Rigidbody\n\n- fields:\n"
                  "  - `bodyType` (Rigidbody::BodyType {\"Dynamic\", \"Kinematic\", \"Static\"}, default \"Dynamic\")\n"
                  "  - `velocity` (Vec2, default [0, 0])\n"
                  "  - `gravityScale` (float, default 1)\n"
                  "  - `mass` (float, default 1)\n"),
        std::string::npos)
        << text;
}

}  // namespace
