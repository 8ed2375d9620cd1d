/*
 * Checks that a scene is refused when an object lacks something its behaviour declares it needs.
 * Both behaviours used in scenes are registered by the fixture's constructor, so the type registry
 * knows them before a test builds anything. Scene texts are pasted together from component
 * fragments, parsed and handed to the builder, and the tests compare the text of the resulting
 * SceneError in full. The last tests need no scene: they read the declared needs back from the
 * registry and register a faulty type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures/EngineFixture.h"
#include "platform/animation/Animator.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/RegisterEngineTypes.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneError.h"

using namespace engine;
using nlohmann::json;

namespace {

// Needs each kind of part once.
struct Walker : Behaviour {
    // Listed as a field but not declared as a need, so the accepted scenes can leave it out.
    TemplateRef puff;
    Ref<GameObject> target;
    static void Describe(TypeBuilder<Walker>& t) {
        t.Field("puff", &Walker::puff);
        t.Field("target", &Walker::target);
        t.Needs<Rigidbody>();
        t.NeedsInParents<Collider>();  // a base type: any collider will do
        t.NeedsInChildren<Animator>();
        // Names a field already listed above; a need on an unlisted field makes registration
        // throw, as Misnamed shows.
        t.NeedsSet("target", &Walker::target);
    }
};

// Has a field but no needs, so it may hold a null target where a Walker may not.
struct Loner : Behaviour {
    Ref<GameObject> target;
    static void Describe(TypeBuilder<Loner>& t) { t.Field("target", &Loner::target); }
};

class SceneNeedsTest : public testing_support::EngineFixture {
protected:
    SceneNeedsTest() {
        auto& types = engine().System<TypeRegistry>();
        RegisterEngineTypes(types);
        types.Register<Walker>("Walker");
        types.Register<Loner>("Loner");
    }
    // The name passed last is only what errors begin with; the scene itself comes from text. A
    // malformed fragment throws the JSON library's own exception, which the SceneError handlers
    // below do not catch.
    void Build(const std::string& text) { SceneBuilder::BuildNow(engine(), json::parse(text), "level.scene.json"); }
};

// A walker on "w" with a child "c" under a parent "p"; each case says what the objects hold.
std::string Scene(const std::string& parent, const std::string& walker, const std::string& child,
                  const std::string& walkerFields = R"({"target": {"object": "p"}})", bool childActive = true) {
    // The walker fragment is pasted right before the Walker entry, so unless empty it must end in
    // a comma; parent and child fill their arrays alone and must not. The walker's object has a
    // name but no id, so errors label it with its place as well: "W" (objects[0].children[0]).
    return R"({"objects": [{"id": "p", "components": [)" + parent + R"(], "children": [
        {"name": "W", "components": [)" +
           walker + R"({"type": "Walker", "fields": )" + walkerFields + R"(}],
         "children": [{"id": "c", "active": )" +
           (childActive ? "true" : "false") + R"(, "components": [)" + child + R"(]}]}]}]})";
}

const char* const kBody = R"({"type": "Rigidbody"},)";
const char* const kBox = R"({"type": "BoxCollider"})";
const char* const kAnimator = R"({"type": "Animator"})";

TEST_F(SceneNeedsTest, AnObjectThatLacksADeclaredNeedIsRefusedWithOneErrorNamingItAndNothingIsMade) {
    struct Case {
        const char* what;
        std::string scene;
        std::string message;  // empty: accepted
    };
    // Each refused case changes one thing in the first case, so only that need can be the cause.
    // The second case shows that the object itself counts in the searches through parents and
    // children.
    const std::vector<Case> cases = {
        {"everything in place", Scene(kBox, kBody, kAnimator), ""},
        {"the parts on the object itself", Scene("", std::string(kBody) + kBox + "," + kAnimator + ",", ""), ""},
        {"no rigid body", Scene(kBox, "", kAnimator), "Walker needs a Rigidbody on its object"},
        {"no collider above", Scene("", kBody, kAnimator), "Walker needs a Collider on its object or a parent"},
        {"no animator below", Scene(kBox, kBody, ""), "Walker needs an Animator on its object or a child"},
        {"the animator's child is switched off", Scene(kBox, kBody, kAnimator, R"({"target": {"object": "p"}})", false),
         "Walker needs an Animator on its object or a child"},
        {"target left out", Scene(kBox, kBody, kAnimator, "{}"), "Walker needs target set"},
        {"target null", Scene(kBox, kBody, kAnimator, R"({"target": null})"), "Walker needs target set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted afresh for each case, since accepted cases build their objects in the same
        // engine.
        const std::size_t before = engine().ObjectCount();
        try {
            Build(c.scene);
            EXPECT_TRUE(c.message.empty()) << "accepted";
        } catch (const SceneError& e) {
            // An accepted case that throws also lands here and fails, because its expected text
            // stops right after the label.
            EXPECT_EQ(e.what(), "level.scene.json: object \"W\" (objects[0].children[0]): " + c.message);
            EXPECT_EQ(engine().ObjectCount(), before);
        }
    }
}

TEST_F(SceneNeedsTest, TemplatesAreCheckedAsTheirCopiesWillBe) {
    try {
        // The spawner's null target is allowed, so the fault can only lie in the template, which
        // is checked although nothing copies it.
        Build(R"({"objects": [{"id": "spawner", "components": [{"type": "Loner", "fields": {"target": null}}]}],
                  "templates": [{"id": "bat", "name": "Bat", "components": [{"type": "Walker"}]}]})");
        ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
        // This Walker lacks all four needs, yet only the first declared one is reported.
        EXPECT_EQ(e.what(), std::string("level.scene.json: object \"bat\": Walker needs a Rigidbody on its object"));
    }
}

TEST_F(SceneNeedsTest, ATypeListsItsNeedsInDeclarationOrder) {
    const auto& types = engine().System<TypeRegistry>();
    const TypeInfo* walker = types.Find("Walker");
    ASSERT_NE(walker, nullptr);
    std::vector<std::string> texts;
    // NeedText gives the part that follows "Walker needs " in the errors above.
    for (const NeedInfo& need : walker->needs) texts.push_back(types.NeedText(need));
    EXPECT_EQ(texts, (std::vector<std::string>{"a Rigidbody on its object", "a Collider on its object or a parent",
                                               "an Animator on its object or a child", "target set"}));
    EXPECT_TRUE(types.Find("Loner")->needs.empty());
}

// Leaves out the Field call for target on purpose, so that registering it throws std::logic_error
// rather than a SceneError.
struct Misnamed : Behaviour {
    Ref<GameObject> target;
    static void Describe(TypeBuilder<Misnamed>& t) { t.NeedsSet("target", &Misnamed::target); }
};

TEST_F(SceneNeedsTest, ANeedOnAFieldThatIsNotListedIsAProgrammingError) {
    EXPECT_THROW(engine().System<TypeRegistry>().Register<Misnamed>("Misnamed"), std::logic_error);
}

}  // namespace
