/*
 * Loads and reloads small scenes to see which boss trigger is left: the first of a type outlives
 * its scene, a later one of the same type takes its whole object away, and once the survivor is
 * gone the next load starts afresh. Typed tests run the same checks for three trigger types
 * through a shared fixture that registers the scenes. A test loads the boss level at once, runs a
 * frame, holds what it found in an engine::Ref and then queues further loads. The last test puts
 * all three types into one scene to show that they do not displace one another.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "bosses/BossTrigger.h"
#include "bosses/BossTriggerSecondWorld.h"
#include "bosses/BossTriggerWorldThree.h"
#include "bosses/BossesTypes.h"
#include "fixtures/EngineFixture.h"
#include "platform/binding/FieldContext.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace {

constexpr int kMenu = 1;
constexpr int kBossLevel = 13;
constexpr int kOtherLevel = 14;

// The flag is a public field in one type and sits behind an accessor in the other two; these
// overloads let the typed tests ask for it in one way.
bool Played(const BossTrigger& t) { return t.hasCutscenePlayed; }
bool Played(const BossTriggerSecondWorld& t) { return t.HasCutscenePlayed(); }
bool Played(const BossTriggerWorldThree& t) { return t.HasCutscenePlayed(); }

// Field values as a scene file gives them; these fields hold no references.
class PlainValues final : public engine::FieldContext {
public:
    explicit PlainValues(const engine::TypeRegistry& types) : types_(types) {}
    engine::GameObject* ObjectFor(const nlohmann::json&) override { return nullptr; }
    engine::Component* ComponentFor(const nlohmann::json&) override { return nullptr; }
    engine::TemplateRef TemplateFor(const nlohmann::json&) override { return nullptr; }
    const engine::TypeRegistry& Types() const override { return types_; }
    // The function may not return, so a value that cannot be read leaves by exception and fails
    // the test.
    [[noreturn]] void Fail(const std::string& message) override { throw std::runtime_error(message); }

private:
    // Held by reference, so the registry must outlive this object; MarkPlayed keeps it as a local
    // for one read.
    const engine::TypeRegistry& types_;
};

class TriggerLevels : public testing_support::EngineFixture {
protected:
    TriggerLevels() {
        // MarkPlayed looks the triggers up in this registry, so their types have to be registered
        // before a test body runs.
        RegisterBossesTypes(Registry());
        // The menu creates nothing, so whatever can be found after loading it has survived from an
        // earlier scene.
        engine().RegisterScene(kMenu, [](engine::Engine&) {});
        engine().RegisterScene(kOtherLevel, [](engine::Engine& e) { e.CreateObject("Level"); });
    }

    engine::TypeRegistry& Registry() { return engine().System<engine::TypeRegistry>(); }

    void Load(int scene) {
        engine().LoadScene(scene);
        // The queued load takes place in the first frame, and a duplicate trigger it creates is
        // gone after the second. With one frame, Count() would still give 2.
        Frames(2);
    }

    // What the first entry of the trigger does to its flag.
    void MarkPlayed(engine::Component& trigger) {
        // Writing through the registered field works alike for all three types, whether or not the
        // flag has public access. A failed ASSERT leaves this helper but not the calling test,
        // which goes on with the failure recorded.
        const engine::TypeInfo* info = Registry().Of(trigger);
        ASSERT_NE(info, nullptr);
        const engine::FieldInfo* field = info->FindField("hasCutscenePlayed");
        ASSERT_NE(field, nullptr);
        PlainValues values(Registry());
        field->read(trigger, nlohmann::json(true), values);
    }
};

template <class T>
class BossTriggerPersistence : public TriggerLevels {
protected:
    BossTriggerPersistence() {
        // Each load creates two objects, the level's own and the trigger's. When a survivor
        // exists, the second one is the duplicate that has to go.
        World().RegisterScene(kBossLevel, [](engine::Engine& e) {
            e.CreateObject("Level");
            e.CreateObject("BossTrigger").AddComponent<T>();
        });
    }

    engine::Engine& World() { return engine(); }
    T* Trigger() {
        engine::Engine& e = World();
        return e.FindObjectOfType<T>();
    }
    int Count() {
        engine::Engine& e = World();
        return e.CountObjectsOfType<T>();
    }
};

using TriggerTypes = testing::Types<BossTrigger, BossTriggerSecondWorld, BossTriggerWorldThree>;
TYPED_TEST_SUITE(BossTriggerPersistence, TriggerTypes);

TYPED_TEST(BossTriggerPersistence, TheFirstTriggerSurvivesRestartsAndKeepsItsFlag) {
    this->engine().LoadSceneNow(kBossLevel);
    this->Frames(1);
    // A Ref turns false once its target is destroyed, so the loop below can safely ask whether
    // this very instance is still there.
    engine::Ref<TypeParam> survivor(this->Trigger());
    ASSERT_TRUE(survivor);
    EXPECT_FALSE(Played(*survivor.get()));
    EXPECT_TRUE(survivor->gameObject().SurvivesSceneLoads());
    // A new trigger starts with the flag unset, so setting it here makes a survivor that lost its
    // state show up after a restart.
    this->MarkPlayed(*survivor.get());

    for (int restart = 0; restart < 3; ++restart) {
        this->Load(kBossLevel);
        ASSERT_TRUE(survivor) << "restart " << restart;
        EXPECT_EQ(this->Count(), 1);
        // A count of 1 would also hold if the newcomer had won; comparing the pointers proves that
        // the old instance is the one left.
        EXPECT_EQ(this->Trigger(), survivor.get());
        EXPECT_TRUE(Played(*survivor.get()));
    }
    // It also outlives other scenes.
    this->Load(kOtherLevel);
    this->Load(kMenu);
    ASSERT_TRUE(survivor);
    EXPECT_TRUE(Played(*survivor.get()));
}

TYPED_TEST(BossTriggerPersistence, ALaterTriggerRemovesItsWholeObjectAtCreation) {
    this->engine().LoadSceneNow(kBossLevel);
    this->Frames(1);
    engine::Ref<TypeParam> survivor(this->Trigger());
    // This is 2, the level's object and the survivor. After the next load and the newcomer's
    // removal 1 is left, hence objects - 1 at the end.
    const std::size_t objects = this->engine().ObjectCount();

    // The value -1 would show that the scene's builder did not run at all.
    int countAtCreation = -1;
    engine::Ref<engine::GameObject> newcomer;
    // This takes the place of the fixture's scene under the same number, so no "Level" object is
    // made to upset the final count. The builder captures locals by reference and therefore has to
    // run before the test returns.
    this->engine().RegisterScene(kOtherLevel, [&](engine::Engine& e) {
        engine::GameObject& go = e.CreateObject("BossTrigger");
        go.AddComponent<TypeParam>();
        newcomer = go;
        // Counting inside the builder catches the moment just after AddComponent, when both
        // triggers exist.
        countAtCreation = e.CountObjectsOfType<TypeParam>();
    });
    this->engine().LoadScene(kOtherLevel);
    this->Frames(1);
    EXPECT_EQ(countAtCreation, 2) << "the survivor counts, and so does the newcomer";
    ASSERT_TRUE(newcomer) << "its destruction waits for the end of the frame";
    EXPECT_TRUE(newcomer->IsDestroyRequested());
    this->Frames(1);
    EXPECT_FALSE(newcomer);
    EXPECT_TRUE(survivor);
    EXPECT_EQ(this->engine().ObjectCount(), objects - 1) << "the boss level's own object went with its scene";
}

TYPED_TEST(BossTriggerPersistence, ARemovedBehaviourLeavesItsObjectAndMakesWayForANewSurvivor) {
    this->engine().LoadSceneNow(kBossLevel);
    this->Frames(1);
    TypeParam* first = this->Trigger();
    this->MarkPlayed(*first);
    // Taken before the Destroy below, because first must not be used once its component is gone.
    engine::Ref<engine::GameObject> leftover(first->gameObject());
    this->engine().Destroy(*first);  // as a boss's death does
    this->Frames(1);
    ASSERT_TRUE(leftover);
    EXPECT_EQ(this->Count(), 0);

    this->Load(kBossLevel);
    EXPECT_TRUE(leftover) << "an object without its behaviour still survives loads";
    engine::Ref<TypeParam> second(this->Trigger());
    ASSERT_TRUE(second);
    // The new trigger comes with the object the level created for it; the leftover object is not
    // used again.
    EXPECT_NE(&second->gameObject(), leftover.get());
    EXPECT_FALSE(Played(*second.get()));
    EXPECT_TRUE(second->gameObject().SurvivesSceneLoads());
    // One more load creates another duplicate, and a count of 1 shows that the second trigger has
    // taken over as the survivor.
    this->Load(kBossLevel);
    EXPECT_TRUE(second);
    EXPECT_EQ(this->Count(), 1);
}

TYPED_TEST(BossTriggerPersistence, AfterTheSurvivorsObjectIsDestroyedTheNextVisitStartsAfresh) {
    this->engine().LoadSceneNow(kBossLevel);
    this->Frames(1);
    TypeParam* first = this->Trigger();
    this->MarkPlayed(*first);
    engine::Ref<engine::GameObject> firstObject(first->gameObject());
    // This time the whole object goes, not just the behaviour, so nothing is left over to survive
    // the load of the menu.
    this->engine().Destroy(first->gameObject());  // as the exit and the main menu do
    this->Load(kMenu);
    EXPECT_FALSE(firstObject);
    EXPECT_EQ(this->Trigger(), nullptr);

    this->Load(kBossLevel);
    TypeParam* fresh = this->Trigger();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(Played(*fresh));
    EXPECT_TRUE(fresh->gameObject().SurvivesSceneLoads());
}

class BossTriggerTypes : public testing_support::EngineFixture {};

TEST_F(BossTriggerTypes, EachWorldKeepsItsOwnSurvivor) {
    // No "Level" object is created here, so the final count covers triggers alone: 3 survivors
    // plus 3 newcomers during the reload, and 3 once the newcomers are gone.
    engine().RegisterScene(kBossLevel, [](engine::Engine& e) {
        e.CreateObject("World1").AddComponent<BossTrigger>();
        e.CreateObject("World2").AddComponent<BossTriggerSecondWorld>();
        e.CreateObject("World3").AddComponent<BossTriggerWorldThree>();
    });
    engine().LoadSceneNow(kBossLevel);
    Frames(1);
    engine::Ref<BossTrigger> one(engine().FindObjectOfType<BossTrigger>());
    engine::Ref<BossTriggerSecondWorld> two(engine().FindObjectOfType<BossTriggerSecondWorld>());
    engine::Ref<BossTriggerWorldThree> three(engine().FindObjectOfType<BossTriggerWorldThree>());
    engine().LoadScene(kBossLevel);
    Frames(2);
    EXPECT_TRUE(one);
    EXPECT_TRUE(two);
    EXPECT_TRUE(three);
    EXPECT_EQ(engine().CountObjectsOfType<BossTrigger>(), 1);
    EXPECT_EQ(engine().CountObjectsOfType<BossTriggerSecondWorld>(), 1);
    EXPECT_EQ(engine().CountObjectsOfType<BossTriggerWorldThree>(), 1);
    EXPECT_EQ(engine().ObjectCount(), 3u);
}

}  // namespace
