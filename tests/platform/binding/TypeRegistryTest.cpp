/*
 * Checks that component types can be registered under a name, and that their fields can be listed
 * and their methods called by name with a loosely typed argument. Probe and Echo name their
 * members in a static Describe, and their methods append their own call as text to one shared
 * list, which the tests compare with the calls they expect. The fixture empties that list and
 * registers the types before a test body starts; a test with several dispatches clears it again
 * between steps. Refused calls show in a false return and an untouched list, and for Invoke and
 * SendMessage in a logged warning too.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "platform/binding/TypeRegistry.h"

using namespace engine;

namespace {

std::vector<std::string> calls;

struct Base : Behaviour {
    int inherited = 0;
    void Reset() { calls.push_back("Reset()"); }
};

struct Probe : Base {
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;

    void Ping() { calls.push_back("Ping()"); }
    void Flag(bool v) { calls.push_back(std::string("Flag(") + (v ? "true" : "false") + ")"); }
    void Count(int v) { calls.push_back("Count(" + std::to_string(v) + ")"); }
    // std::to_string prints a float with six decimals, so 2.5f is recorded as "Speed(2.500000)".
    void Speed(float v) { calls.push_back("Speed(" + std::to_string(v) + ")"); }
    void Name(std::string v) { calls.push_back("Name(" + v + ")"); }
    void Label(const std::string& v) { calls.push_back("Label(" + v + ")"); }
    int Answer() {
        calls.push_back("Answer()");
        return 42;
    }
    void OnMove(const InputContext& ctx) { calls.push_back("OnMove(" + std::to_string(ctx.value.x) + ")"); }

    // The order of the Field calls matters: the first test expects the names back in exactly this
    // order.
    static void Describe(TypeBuilder<Probe>& t) {
        t.Field("flag", &Probe::flag);
        t.Field("count", &Probe::count);
        // This expression has the type int Base::*, not int Probe::*, so the builder has to accept
        // members of a base class. Reset below is the same case for a method.
        t.Field("inherited", &Probe::inherited);
        t.Field("speed", &Probe::speed);
        t.Field("label", &Probe::label);
        t.Entry("Ping", &Probe::Ping);
        t.Entry("Flag", &Probe::Flag);
        t.Entry("Count", &Probe::Count);
        t.Entry("Speed", &Probe::Speed);
        t.Entry("Name", &Probe::Name);
        t.Entry("Label", &Probe::Label);
        t.Entry("Answer", &Probe::Answer);
        t.Entry("Reset", &Probe::Reset);
        t.Entry("OnMove", &Probe::OnMove);
    }
};

// A second type with an entry of the same name, and one that takes another kind.
struct Echo : Behaviour {
    void Ping() { calls.push_back("Echo.Ping()"); }
    void Count(float v) { calls.push_back("Echo.Count(" + std::to_string(v) + ")"); }
    void OnMove(const InputContext&) { calls.push_back("Echo.OnMove"); }
    static void Describe(TypeBuilder<Echo>& t) {
        t.Entry("Ping", &Echo::Ping);
        t.Entry("Count", &Echo::Count);
        t.Entry("OnMove", &Echo::OnMove);
    }
};

// Has no Describe, so it shows that such a type can still be registered and then has zero fields.
// In the message test it is a component without entries that must not stop the dispatch.
struct Plain : Behaviour {};

class TypeRegistryTest : public testing_support::EngineFixture {
protected:
    TypeRegistryTest() {
        calls.clear();
        registry.Register<Probe>("Probe");
        registry.Register<Echo>("Echo");
        registry.Register<Plain>("Plain");
    }
    bool Warned(const std::string& text) { return engine().GetLog().Contains(Log::Level::Warning, text); }

    // Initialised after the base fixture and before the constructor body, which is why the
    // constructor can already register types through it.
    TypeRegistry& registry = engine().System<TypeRegistry>();
};

TEST_F(TypeRegistryTest, ListsFieldsInDeclarationOrderAndFindsTypesByNameAndInstance) {
    const TypeInfo* info = registry.Find("Probe");
    ASSERT_NE(info, nullptr);
    std::vector<std::string> names;
    for (const auto& f : info->fields) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"flag", "count", "inherited", "speed", "label"}));
    EXPECT_EQ(info->FindEntry("Reset")->takes, EntryInfo::Takes::Nothing);
    EXPECT_EQ(info->FindEntry("OnMove")->takes, EntryInfo::Takes::Input);
    EXPECT_EQ(registry.Find("Missing"), nullptr);

    Probe& probe = Object().AddComponent<Probe>();
    // Lookup by instance, by type id and by name must all give the same address, so pointers are
    // compared and not contents.
    EXPECT_EQ(registry.Of(probe), info);
    EXPECT_EQ(registry.OfType(TypeIdOf<Probe>()), info);
    EXPECT_EQ(registry.Find("Plain")->fields.size(), 0u);
}

TEST_F(TypeRegistryTest, ANameTakenByAnotherTypeIsRefused) {
    EXPECT_THROW(registry.Register<Plain>("Probe"), std::logic_error);
    // The refused registration must leave the first owner of the name in place. Repeating the same
    // pair of type and name is accepted.
    EXPECT_EQ(registry.Find("Probe")->typeIndex, TypeIdOf<Probe>());
    EXPECT_NO_THROW(registry.Register<Probe>("Probe"));
}

// An argument written as {} stands for passing nothing.
struct EntryCase {
    const char* entry;
    Argument argument;
    const char* call;
};

TEST_F(TypeRegistryTest, InvokeCallsEachKindOfEntryPointWithItsArgument) {
    const EntryCase cases[] = {
        {"Ping", {}, "Ping()"},
        {"Ping", true, "Ping()"},  // an entry without a parameter drops what it is given
        {"Flag", true, "Flag(true)"},
        {"Flag", false, "Flag(false)"},
        {"Count", 7, "Count(7)"},
        {"Speed", 2.5f, "Speed(2.500000)"},
        {"Name", std::string("Boing"), "Name(Boing)"},
        {"Label", std::string("Menu"), "Label(Menu)"},
        {"Answer", {}, "Answer()"},
        {"Reset", {}, "Reset()"},
    };
    Probe& probe = Object("probe").AddComponent<Probe>();
    for (const auto& c : cases) {
        // Cleared for each case, so the comparison proves exactly one call and not just that the
        // call is somewhere in the list.
        calls.clear();
        EXPECT_TRUE(registry.Invoke(probe, c.entry, c.argument)) << c.entry;
        EXPECT_EQ(calls, std::vector<std::string>{c.call}) << c.entry;
    }
    // Covers all the cases at once: even the argument dropped for Ping leaves no line in the log.
    EXPECT_TRUE(engine().GetLog().Lines().empty());
}

struct RefusedCase {
    const char* entry;
    Argument argument;
    const char* warning;
};

TEST_F(TypeRegistryTest, InvokeRefusesAnArgumentOfAnotherKindOrAnUnknownEntryWithAWarning) {
    // Kinds must match exactly, with no conversion: 1 is not taken as a bool, 1.0f not as an int
    // although it is whole, and 1 not as a float. Names are case-sensitive, so "ping" does not
    // find Ping.
    const RefusedCase cases[] = {
        {"Flag", 1, "Entry point Flag on 'probe' takes a bool, not an int"},
        {"Flag", {}, "Entry point Flag on 'probe' takes a bool, not nothing"},
        {"Count", 1.0f, "Entry point Count on 'probe' takes an int, not a float"},
        {"Speed", 1, "Entry point Speed on 'probe' takes a float, not an int"},
        {"Name", false, "Entry point Name on 'probe' takes a string, not a bool"},
        {"OnMove", {}, "Entry point OnMove on 'probe' takes an input action, not nothing"},
        {"Jump", {}, "No entry point Jump on 'probe'"},
        {"ping", {}, "No entry point ping on 'probe'"},
    };
    Probe& probe = Object("probe").AddComponent<Probe>();
    for (const auto& c : cases) {
        // Without this, a warning left by an earlier case could satisfy a later one.
        engine().GetLog().Clear();
        EXPECT_FALSE(registry.Invoke(probe, c.entry, c.argument)) << c.entry;
        EXPECT_TRUE(Warned(c.warning)) << c.warning;
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(TypeRegistryTest, SendMessageCallsEveryEnabledComponentThatTakesTheArgument) {
    GameObject& go = Object("pair");
    go.AddComponent<Probe>();
    go.AddComponent<Plain>();
    go.AddComponent<Echo>();
    // If disabled components were not skipped, "Echo.Ping()" would appear twice below.
    go.AddComponent<Echo>().SetEnabled(false);

    EXPECT_TRUE(registry.SendMessage(go, "Ping", {}));
    EXPECT_EQ(calls, (std::vector<std::string>{"Ping()", "Echo.Ping()"}));

    // Only the component whose entry takes a float is called with one.
    calls.clear();
    // One taker is enough for true: Probe's Count wants an int and is passed over.
    EXPECT_TRUE(registry.SendMessage(go, "Count", 1.5f));
    EXPECT_EQ(calls, (std::vector<std::string>{"Echo.Count(1.500000)"}));

    calls.clear();
    EXPECT_FALSE(registry.SendMessage(go, "Count", std::string("x")));
    // Neither component takes a string; the warning speaks of an int, which is the parameter of
    // Probe, the first component with this entry.
    EXPECT_TRUE(Warned("Entry point Count on 'pair' takes an int, not a string"));
    EXPECT_FALSE(registry.SendMessage(go, "Jump", {}));
    EXPECT_TRUE(Warned("No entry point Jump on 'pair'"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(TypeRegistryTest, SendInputReachesOnlyInputHandlers) {
    GameObject& go = Object("player");
    go.AddComponent<Probe>();
    go.AddComponent<Echo>();
    InputContext ctx;
    ctx.value = {1, 0};
    EXPECT_TRUE(registry.SendInput(go, "OnMove", ctx));
    EXPECT_EQ(calls, (std::vector<std::string>{"OnMove(1.000000)", "Echo.OnMove"}));
    calls.clear();
    // Ping exists on both components but takes nothing. Invoke would drop the surplus argument,
    // whereas SendInput calls neither and returns false.
    EXPECT_FALSE(registry.SendInput(go, "Ping", ctx));
    EXPECT_TRUE(calls.empty());
}

}  // namespace
