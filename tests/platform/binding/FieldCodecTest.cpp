/*
 * Reads JSON text into the fields of a Holder through the type registry, writes them back, and
 * checks the values or the exact refusal. Holder, Step and Receiver list their fields and entry
 * points in Describe; a test looks a field up by name and calls its read or write function.
 * FakeScene resolves references and asset names for the reader, and its Fail throws a CodecError
 * with the path of the value at fault. The fixture turns that into a value to compare, so each
 * test is a table of cases. The cases of a table share one Holder, so a field keeps what an
 * earlier case put there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures/EngineFixture.h"
#include "platform/binding/RecordBuilder.h"
#include "platform/binding/TypeRegistry.h"

using namespace engine;
using nlohmann::json;

namespace {

// What a refused value leaves behind: where it stands, such as "steps[0].beats[1]", and what is
// wrong with it.
struct CodecError {
    std::string path;
    std::string message;
};

// A scene being read: objects and components by id, and a few named assets.
class FakeScene final : public FieldContext {
public:
    // One asset of each kind, under different names. This lets a case ask for an existing name of
    // the wrong kind: "Ice" is a material, and reading it as a clip is refused. The registry is
    // held by reference and has to outlive the scene.
    explicit FakeScene(const TypeRegistry& types) : types_(types) {
        assets.Add("Jump", AudioClip{"Jump", 0.5f});
        assets.Add("Ice", PhysicsMaterial{"Ice", 0, 0});
        assets.Add("Door", AnimatorController{});
    }
    GameObject* ObjectFor(const json& ref) override {
        // Null is a valid reference that means unset, so it gives a null pointer. An unknown id is
        // an error and goes to Fail, which does not return; that is why the iterator can be used
        // below without an else.
        if (ref.is_null()) return nullptr;
        auto it = objects.find(ref.at("object").get<std::string>());
        if (it == objects.end()) Fail("no such object");
        return it->second;
    }
    Component* ComponentFor(const json& ref) override {
        if (ref.is_null()) return nullptr;
        auto it = components.find(ref.at("component").get<std::string>());
        if (it == components.end()) Fail("no such component");
        return it->second;
    }
    TemplateRef TemplateFor(const json&) override { return nullptr; }
    const SceneAssets* SharedAssets() const override { return &assets; }
    const TypeRegistry& Types() const override { return types_; }
    // The path is copied into the error here, while the reader is still inside the value.
    // Unwinding the stack then leaves the scopes that make up the path, so it could not be asked
    // for later.
    [[noreturn]] void Fail(const std::string& message) override { throw CodecError{FieldPath(), message}; }

    // Keyed by the ids used in the JSON, which differ from the objects' own names: id "door"
    // stands for the object "Door". Refusals quote the id.
    std::map<std::string, GameObject*> objects;
    std::map<std::string, Component*> components;
    SceneAssets assets;

private:
    const TypeRegistry& types_;
};

// Read and written as its number: 1 gives Angry, while the text "Angry" is refused.
enum class Mood : std::uint8_t { Calm, Angry };

// A record, not a component: it lives by value in Holder's list. The default volume of 1 differs
// from a zeroed float, so a test can see that a field left out of the JSON keeps its default. The
// order of the Field calls is the order in which a refusal lists the fields.
struct Step {
    std::string name;
    float volume = 1;
    std::vector<int> beats;
    static void Describe(RecordBuilder<Step>& r) {
        r.Field("name", &Step::name);
        r.Field("volume", &Step::volume);
        r.Field("beats", &Step::beats);
    }
};

// Has no entry points and sits only on the lamp. It is the component that references look for, and
// the one the door lacks.
struct Other : Behaviour {};

// One entry point for each kind of argument: none, bool, float, int, string and input action. The
// bodies are empty because callbacks are only read and checked here, not called.
struct Receiver : Behaviour {
    void Go() {}
    void Set(bool) {}
    void Amount(float) {}
    void Count(int) {}
    void Say(const std::string&) {}
    void OnMove(const InputContext&) {}
    static void Describe(TypeBuilder<Receiver>& t) {
        t.Entry("Go", &Receiver::Go);
        t.Entry("Set", &Receiver::Set);
        t.Entry("Amount", &Receiver::Amount);
        t.Entry("Count", &Receiver::Count);
        t.Entry("Say", &Receiver::Say);
        t.Entry("OnMove", &Receiver::OnMove);
    }
};

// One field for each kind of value the tables use. The std::uint8_t is there for range checks
// narrower than int, and the vector of records for paths that go several levels deep.
struct Holder : Behaviour {
    bool b = false;
    int i = 0;
    std::uint8_t small = 0;
    float f = 0;
    double d = 0;
    Mood mood = Mood::Calm;
    std::string s;
    Vec2 v2;
    Vec3 v3;
    Ref<GameObject> go;
    Ref<Other> other;
    LayerMask mask;
    AudioClipRef clip;
    PhysicsMaterialRef material;
    AnimatorControllerRef controller;
    Argument arg;
    Callback cb;
    std::vector<Step> steps;
    std::optional<int> maybe;

    static void Describe(TypeBuilder<Holder>& t) {
        t.Field("b", &Holder::b).Field("i", &Holder::i).Field("small", &Holder::small).Field("f", &Holder::f);
        t.Field("d", &Holder::d).Field("mood", &Holder::mood).Field("s", &Holder::s).Field("v2", &Holder::v2);
        t.Field("v3", &Holder::v3).Field("go", &Holder::go).Field("other", &Holder::other);
        t.Field("mask", &Holder::mask).Field("clip", &Holder::clip).Field("material", &Holder::material);
        t.Field("controller", &Holder::controller).Field("arg", &Holder::arg).Field("cb", &Holder::cb);
        t.Field("steps", &Holder::steps).Field("maybe", &Holder::maybe);
    }
};

class FieldCodecTest : public testing_support::EngineFixture {
protected:
    // The types are registered first, then the objects are made. The door carries only a Receiver
    // and the lamp only an Other, and the refusals depend on that: a callback to "Go" fails on the
    // lamp, a reference to an Other fails on the door.
    FieldCodecTest() {
        registry.Register<Holder>("Holder");
        registry.Register<Receiver>("Receiver");
        registry.Register<Other>("Other");
        GameObject& door = Object("Door");
        receiver = &door.AddComponent<Receiver>();
        scene.objects["door"] = &door;
        GameObject& lamp = Object("Lamp");
        scene.objects["lamp"] = &lamp;
        scene.components["lampOther"] = &lamp.AddComponent<Other>();
        scene.components["doorReceiver"] = receiver;
        holder = &Object("Holder").AddComponent<Holder>();
    }

    // Reads text into one field the way a scene would, with the field's name as the first part of
    // the path.
    void Read(const std::string& field, const std::string& text) {
        const FieldInfo* info = registry.Find("Holder")->FindField(field);
        // ASSERT_NE returns from this helper before the pointer is used; the calling test runs on.
        // The macro needs a function that returns void, so Read has no result to hand back.
        ASSERT_NE(info, nullptr) << field;
        // Puts the name on the path for as long as step lives. It comes off again when a refusal
        // is thrown, so the next case starts with a fresh path.
        FieldContext::Scope step(scene, field);
        info->read(*holder, json::parse(text), scene);
    }

    // The compact JSON text of what the field holds now. The name must be a field of Holder, as
    // the lookup is used unchecked.
    std::string Written(const std::string& field) {
        json out;
        registry.Find("Holder")->FindField(field)->write(*holder, out);
        return out.dump();
    }

    // The path and message of the refusal, or ("", "") when the value was taken.
    CodecError Refusal(const std::string& field, const std::string& text) {
        try {
            // Only a CodecError counts as a refusal. Other exceptions, such as one from badly
            // formed JSON in a case, pass through and fail the test.
            Read(field, text);
        } catch (const CodecError& e) {
            return e;
        }
        return {};
    }

    // The order matters: members are set up as declared, and the scene takes the registry. Both
    // are ready before the constructor's body registers the types.
    TypeRegistry& registry = engine().System<TypeRegistry>();
    FakeScene scene{registry};
    Receiver* receiver = nullptr;
    Holder* holder = nullptr;
};

struct Accepted {
    const char* field;
    const char* value;
    std::function<bool(const Holder&)> holds;
};

TEST_F(FieldCodecTest, ReadsEachKindOfValue) {
    // Order counts in this table: null for "go" and "clip" comes after a case that set them, which
    // shows that null clears. A mask may be a number or a list of layers, one bit each: 768 is 256
    // + 512, layers 8 and 9, and [0, 8, 9, 31] gives 0x80000301. An Other may be named by its own
    // id or by its object, which is then searched for one. The lowest int is spelt -2147483647 - 1
    // because C++ has no negative literals and 2147483648 does not fit an int.
    const Accepted cases[] = {
        {"b", "true", [](const Holder& h) { return h.b; }},
        {"i", "-2147483648", [](const Holder& h) { return h.i == -2147483647 - 1; }},
        {"small", "255", [](const Holder& h) { return h.small == 255; }},
        {"f", "2", [](const Holder& h) { return h.f == 2.0f; }},
        {"f", "-0.25", [](const Holder& h) { return h.f == -0.25f; }},
        {"d", "1e300", [](const Holder& h) { return h.d == 1e300; }},
        {"mood", "1", [](const Holder& h) { return h.mood == Mood::Angry; }},
        {"s", "\"Menu\"", [](const Holder& h) { return h.s == "Menu"; }},
        {"v2", "[1, -2.5]", [](const Holder& h) { return h.v2 == Vec2(1, -2.5f); }},
        {"v3", "[1, 2]", [](const Holder& h) { return h.v3 == Vec3(1, 2, 0); }},
        {"v3", "[1, 2, 3]", [](const Holder& h) { return h.v3 == Vec3(1, 2, 3); }},
        {"go", R"({"object": "lamp"})", [](const Holder& h) { return h.go && h.go->name == "Lamp"; }},
        {"go", "null", [](const Holder& h) { return !h.go; }},
        {"other", R"({"component": "lampOther"})",
         [](const Holder& h) { return h.other && h.other->gameObject().name == "Lamp"; }},
        {"other", R"({"object": "lamp"})",
         [](const Holder& h) { return h.other && h.other->gameObject().name == "Lamp"; }},
        {"mask", "768", [](const Holder& h) { return h.mask.value == 768u; }},
        {"mask", "[0, 8, 9, 31]", [](const Holder& h) { return h.mask.value == 0x80000301u; }},
        {"mask", "4294967295", [](const Holder& h) { return h.mask.value == 0xFFFFFFFFu; }},
        {"clip", "\"Jump\"", [](const Holder& h) { return h.clip && h.clip->length == 0.5f; }},
        {"clip", "null", [](const Holder& h) { return !h.clip; }},
        {"material", "\"Ice\"", [](const Holder& h) { return h.material && h.material->name == "Ice"; }},
        {"controller", "\"Door\"", [](const Holder& h) { return h.controller != nullptr; }},
        {"arg", "null", [](const Holder& h) { return std::holds_alternative<std::monostate>(h.arg); }},
        {"arg", "3", [](const Holder& h) { return h.arg == Argument(3); }},
        {"arg", "3.5", [](const Holder& h) { return h.arg == Argument(3.5f); }},
        {"arg", "\"x\"", [](const Holder& h) { return h.arg == Argument(std::string("x")); }},
        {"maybe", "null", [](const Holder& h) { return !h.maybe; }},
        {"maybe", "4", [](const Holder& h) { return h.maybe == 4; }},
    };
    for (const auto& c : cases) {
        // Checked before the value, so that a case refused by mistake shows its message.
        const CodecError refusal = Refusal(c.field, c.value);
        EXPECT_EQ(refusal.message, "") << c.field << " = " << c.value;
        EXPECT_TRUE(c.holds(*holder)) << c.field << " = " << c.value;
    }
}

struct Rewritten {
    const char* field;
    const char* value;
    const char* written;
};

// What a field holds is written as the shortest scene value that reads back the same.
TEST_F(FieldCodecTest, WritesEachKindOfValueAsItReadsBack) {
    // A float is written with the fewest digits that give the same float: 0.1 stays "0.1", without
    // the longer tail it has as a double. 16777217 is 2^24 + 1, which a float can not hold, so
    // 16777216 comes back. The layer list turns into its number, 2147483648 + 512 + 256 + 1 =
    // 2147484417. A record writes all its fields, also those the input left out, and its keys come
    // in alphabetical order because the JSON library sorts them.
    const Rewritten cases[] = {
        {"b", "true", "true"},
        {"i", "-2147483648", "-2147483648"},
        {"small", "255", "255"},
        {"f", "0.1", "0.1"},
        {"f", "2.0", "2"},
        {"f", "-0.25", "-0.25"},
        {"f", "16777217", "16777216"},
        {"f", "3e38", "3e+38"},
        {"f", "1e-7", "1e-07"},
        {"d", "1e300", "1e+300"},
        {"mood", "1", "1"},
        {"s", "\"say \\\"hi\\\"\"", "\"say \\\"hi\\\"\""},
        {"v2", "[1, -2.5]", "[1,-2.5]"},
        {"v3", "[1, 2]", "[1,2,0]"},
        {"mask", "[0, 8, 9, 31]", "2147484417"},
        {"arg", "null", "null"},
        {"arg", "3", "3"},
        {"arg", "3.5", "3.5"},
        {"arg", "\"x\"", "\"x\""},
        {"maybe", "null", "null"},
        {"maybe", "4", "4"},
        {"steps", R"([{"name": "a", "volume": 0.3}])", R"([{"beats":[],"name":"a","volume":0.3}])"},
        // A live target has no scene id: references write as unset.
        {"go", R"({"object": "lamp"})", "null"},
        {"other", R"({"component": "lampOther"})", "null"},
        {"clip", "\"Jump\"", "null"},
    };
    for (const auto& c : cases) {
        Read(c.field, c.value);
        const std::string written = Written(c.field);
        EXPECT_EQ(written, c.written) << c.field << " = " << c.value;
        // The second round starts from the written text and must give that text again. It compares
        // text with text, so it also holds where the first reading rounded the value or a
        // reference was written as null.
        Read(c.field, written);
        EXPECT_EQ(Written(c.field), written) << c.field << " = " << c.value << " does not read back";
    }
}

struct Refused {
    const char* field;
    const char* value;
    const char* path;
    const char* message;
};

TEST_F(FieldCodecTest, RefusesValuesOfTheWrongKindOrOutOfRange) {
    // Range cases stand just past a limit: 2147483648 for int, 256 and -1 for std::uint8_t, 1e39
    // for float. 18446744073709551615 is 2^64 - 1; taken as a signed number it would turn into -1
    // and slip through. In a list -1 is a bad layer, alone it is a mask out of range. The long
    // lists test the path: indexes of two digits, and in "steps[11].beats[0]" that nothing is left
    // over from the longer path "steps[10].beats[12]" read just before.
    const Refused cases[] = {
        {"b", "1", "b", "expected true or false"},
        {"i", "1.5", "i", "expected a whole number"},
        {"i", "2147483648", "i", "whole number out of range"},
        {"i", "18446744073709551615", "i", "whole number out of range"},
        {"small", "256", "small", "whole number out of range"},
        {"small", "-1", "small", "whole number out of range"},
        {"f", "\"2\"", "f", "expected a number"},
        {"f", "1e39", "f", "number out of range"},
        {"mood", "\"Angry\"", "mood", "expected a whole number"},
        {"s", "null", "s", "expected a string"},
        {"v2", "[1]", "v2", "expected [x, y]"},
        {"v2", "[1, \"2\"]", "v2", "expected a number"},
        {"v3", "[1, 2, 3, 4]", "v3", "expected [x, y] or [x, y, z]"},
        {"other", R"({"object": "door"})", "other", "object \"door\" has no Other"},
        {"other", R"({"component": "doorReceiver"})", "other", "the referenced component is not a Other"},
        {"mask", "[32]", "mask[0]", "a layer is a number from 0 to 31"},
        {"mask", "[1, -1]", "mask[1]", "a layer is a number from 0 to 31"},
        {"mask", "-1", "mask", "whole number out of range"},
        {"mask", "\"Ground\"", "mask", "expected a mask number or a list of layers 0 to 31"},
        {"clip", "\"Jumps\"", "clip", "no clip is named \"Jumps\" among the shared assets"},
        {"clip", "\"Ice\"", "clip", "no clip is named \"Ice\" among the shared assets"},
        {"clip", "3", "clip", "expected the name of a clip or null"},
        {"arg", "[1]", "arg", "expected null, true, false, a number or a string"},
        {"steps", R"({"name": "a"})", "steps", "expected a list"},
        {"steps", R"([{"name": "a"}, {"nmae": "b"}])", "steps[1].nmae",
         "no such field; its fields: name, volume, beats"},
        {"steps", R"([{"name": "a", "beats": [1, 2.5]}])", "steps[0].beats[1]", "expected a whole number"},
        {"steps", R"([7])", "steps[0]", "expected an object of field values"},
        {"steps", R"([{"beats": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, "12"]}, {}])", "steps[0].beats[12]",
         "expected a whole number"},
        {"steps", R"([{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {"beats": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]},
                      {"beats": [true]}])",
         "steps[11].beats[0]", "expected a whole number"},
        {"maybe", "true", "maybe", "expected a whole number"},
    };
    for (const auto& c : cases) {
        const CodecError refusal = Refusal(c.field, c.value);
        // The path is compared as well as the message, since several cases share a message and
        // differ only in the place they name.
        EXPECT_EQ(refusal.path, c.path) << c.field << " = " << c.value;
        EXPECT_EQ(refusal.message, c.message) << c.field << " = " << c.value;
    }
}

TEST_F(FieldCodecTest, RecordsSetTheirListedFieldsAndKeepDefaultsForTheRest) {
    Read("steps", R"([{"name": "Intro", "beats": [1, 2]}, {"volume": 0.5}])");
    // The next lines index the list, so a wrong size has to end the test here.
    ASSERT_EQ(holder->steps.size(), 2u);
    EXPECT_EQ(holder->steps[0].name, "Intro");
    EXPECT_EQ(holder->steps[0].volume, 1.0f);
    EXPECT_EQ(holder->steps[0].beats, (std::vector<int>{1, 2}));
    EXPECT_EQ(holder->steps[1].name, "");
    EXPECT_EQ(holder->steps[1].volume, 0.5f);
    // A list read again replaces the old one.
    Read("steps", "[]");
    EXPECT_TRUE(holder->steps.empty());
}

// What a callback should hold after reading. An empty component means that the JSON named none,
// and an empty argument that it gave none.
struct CallbackCase {
    const char* value;
    const char* component;
    const char* entry;
    Argument argument;
};

TEST_F(FieldCodecTest, CallbacksNameATargetAnEntryPointAndAnArgumentThatFits) {
    // A component left out stays empty and is not filled in with the one that was found. Count and
    // Amount show how a number takes the type of its entry point: 3 stays an int for Count, while
    // 2 becomes 2.0f for Amount.
    const CallbackCase cases[] = {
        {R"({"target": {"object": "door"}, "entry": "Go"})", "", "Go", {}},
        {R"({"target": {"object": "door"}, "component": "Receiver", "entry": "Go"})", "Receiver", "Go", {}},
        // A bool entry without an argument takes the widget's own state.
        {R"({"target": {"object": "door"}, "entry": "Set"})", "", "Set", {}},
        {R"({"target": {"object": "door"}, "entry": "Set", "argument": false})", "", "Set", false},
        {R"({"target": {"object": "door"}, "entry": "Count", "argument": 3})", "", "Count", 3},
        {R"({"target": {"object": "door"}, "entry": "Amount", "argument": 2})", "", "Amount", 2.0f},
        {R"({"target": {"object": "door"}, "entry": "Amount", "argument": 0.5})", "", "Amount", 0.5f},
        {R"({"target": {"object": "door"}, "entry": "Say", "argument": "Menu"})", "", "Say", std::string("Menu")},
    };
    for (const auto& c : cases) {
        const CodecError refusal = Refusal("cb", c.value);
        EXPECT_EQ(refusal.message, "") << c.value;
        EXPECT_EQ(holder->cb.target.get(), &receiver->gameObject()) << c.value;
        EXPECT_EQ(holder->cb.component, c.component) << c.value;
        EXPECT_EQ(holder->cb.entry, c.entry) << c.value;
        // Arguments are equal only if they hold the same type, so an int 2 left unconverted for
        // Amount would fail here.
        EXPECT_EQ(holder->cb.argument, c.argument) << c.value;
    }
}

TEST_F(FieldCodecTest, CallbacksThatCouldNeverBeCalledAreRefused) {
    // The path names the key at fault, even one that is absent, such as "cb.target". "Doors" is no
    // registered type, while "Other" is one that the door lacks, hence two messages. Numbers
    // convert one way only: Amount takes a whole number, but Count refuses 1.5. A missing argument
    // is refused for Count, though Set may go without. OnMove takes an input context, which no
    // callback argument can supply, so it is refused outright.
    const Refused cases[] = {
        {"cb", R"({"entry": "Go"})", "cb.target", "a callback needs a target object"},
        {"cb", R"({"target": null, "entry": "Go"})", "cb.target", "a callback needs a target object"},
        {"cb", R"({"target": {"object": "door"}})", "cb.entry", "a callback needs an entry point name"},
        {"cb", R"({"target": {"object": "door"}, "entry": ""})", "cb.entry", "expected a non-empty string"},
        {"cb", R"({"target": {"object": "door"}, "entry": "Go", "arg": 1})", "cb.arg", "no such key"},
        {"cb", R"({"target": {"object": "door"}, "entry": "Open"})", "cb.entry",
         "no component of object \"door\" has entry point \"Open\""},
        {"cb", R"({"target": {"object": "lamp"}, "entry": "Go"})", "cb.entry",
         "no component of object \"lamp\" has entry point \"Go\""},
        {"cb", R"({"target": {"object": "door"}, "component": "Doors", "entry": "Go"})", "cb.component",
         "no component type is named \"Doors\""},
        {"cb", R"({"target": {"object": "door"}, "component": "Other", "entry": "Go"})", "cb.component",
         "object \"door\" has no Other"},
        {"cb", R"({"target": {"object": "door"}, "entry": "Go", "argument": 1})", "cb.argument",
         "entry point \"Go\" takes no argument, the callback gives an int"},
        {"cb", R"({"target": {"object": "door"}, "entry": "Count"})", "cb.argument",
         "entry point \"Count\" takes an int, the callback gives nothing"},
        {"cb", R"({"target": {"object": "door"}, "entry": "Count", "argument": 1.5})", "cb.argument",
         "entry point \"Count\" takes an int, the callback gives a float"},
        {"cb", R"({"target": {"object": "door"}, "entry": "Say", "argument": 1})", "cb.argument",
         "entry point \"Say\" takes a string, the callback gives an int"},
        {"cb", R"({"target": {"object": "door"}, "entry": "OnMove"})", "cb.argument",
         "entry point \"OnMove\" handles input actions and cannot be bound, the callback gives nothing"},
    };
    for (const auto& c : cases) {
        const CodecError refusal = Refusal(c.field, c.value);
        EXPECT_EQ(refusal.path, c.path) << c.value;
        EXPECT_EQ(refusal.message, c.message) << c.value;
    }
}

}  // namespace
