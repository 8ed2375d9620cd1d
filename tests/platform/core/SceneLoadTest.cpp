/*
 * Checks when a requested scene load happens and what lives through it. LoadSceneNow switches at
 * once and sets the stage, while LoadScene only notes a request that takes effect at the end of
 * the frame. Destructions from that frame come first, then the new scene's builder runs, and
 * objects marked to survive are carried over. The last test covers building an object from a
 * template.
 */
#include <gtest/gtest.h>

#include "fixtures/EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"

using namespace engine;

namespace {

struct Marker : Behaviour {
    // Stays at -1 if Awake never ran, which no scene registered here uses as its index.
    int scene = -1;
    // Reads the index during creation, which shows that the new scene is already the active one
    // while its objects are being made.
    void Awake() override { scene = SceneManager::ActiveSceneBuildIndex(); }
};

struct Loader : Behaviour {
    int target = 0;
    bool afterRequest = false;
    void Update() override {
        if (afterRequest) return;
        SceneManager::LoadScene(target);
        // Whatever runs after the request still runs in the old scene.
        afterRequest = SceneManager::ActiveSceneBuildIndex() != target;
    }
};

class SceneLoads : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        engine().RegisterScene(0, [](Engine& e) { e.CreateObject("zero").AddComponent<Loader>().target = 1; });
        engine().RegisterScene(1, [](Engine& e) { e.CreateObject("one").AddComponent<Marker>(); });
    }
};

TEST_F(SceneLoads, ALoadTakesEffectAfterTheFrameThatAskedForIt) {
    engine().LoadSceneNow(0);
    EXPECT_EQ(engine().ActiveSceneBuildIndex(), 0);
    // A Ref and not a pointer, because the loader is destroyed with its scene during the next
    // frame and is still asked about afterwards.
    Ref<Loader> loader(engine().FindObjectOfType<Loader>());
    Frames(1);
    EXPECT_FALSE(loader);
    EXPECT_EQ(engine().ActiveSceneBuildIndex(), 1);
    auto* marker = engine().FindObjectOfType<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->scene, 1) << "creation handlers of the new scene ran during the load";
}

TEST_F(SceneLoads, DestructionsOfTheFrameComeBeforeTheNextScenesCreation) {
    engine().LoadSceneNow(1);
    GameObject& survivor = Object("survivor");
    engine().DontDestroyOnLoad(survivor);
    survivor.AddComponent<Marker>();
    // The mark alone would carry the survivor into scene 2, so a count of 0 there shows that the
    // pending destruction was carried out before the builder ran.
    engine().Destroy(survivor);
    // The -1 tells a builder that never ran from one that counted no markers.
    int countAtCreation = -1;
    engine().RegisterScene(2, [&](Engine& e) { countAtCreation = e.CountObjectsOfType<Marker>(); });
    engine().LoadScene(2);
    Frames(1);
    EXPECT_EQ(countAtCreation, 0);
}

TEST_F(SceneLoads, MarkedObjectsSurviveAndAreCountedWithTheNewScene) {
    engine().LoadSceneNow(1);
    GameObject& keeper = Object("keeper");
    GameObject& child = engine().CreateObject("child", &keeper);
    child.AddComponent<Marker>();
    engine().DontDestroyOnLoad(child);  // marks the root
    Ref<GameObject> keeperRef(keeper), childRef(child);
    engine().LoadScene(1);
    Frames(1);
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(childRef);
    // One marker is the child's, which survived with its root, and the other comes from the newly
    // built scene 1. The marker of the first scene 1 is gone, or the count would be 3.
    EXPECT_EQ(engine().CountObjectsOfType<Marker>(), 2);
}

TEST_F(SceneLoads, AnUnknownBuildIndexIsAnErrorLineAndKeepsTheScene) {
    engine().LoadSceneNow(1);
    engine().LoadScene(42);
    // The old marker is still found afterwards, so a refused load must not tear the running scene
    // down first.
    Frames(1);
    EXPECT_EQ(engine().ActiveSceneBuildIndex(), 1);
    EXPECT_NE(engine().FindObjectOfType<Marker>(), nullptr);
    EXPECT_TRUE(engine().GetLog().Contains(Log::Level::Error, "Scene 42 is not in the build"));
}

TEST_F(SceneLoads, InstantiateBuildsATemplateAtAPosition) {
    Template t{"Puff", [](GameObject& go) {
                   go.tag = "Dust";
                   go.SetPosition({100, 100});
                   go.AddComponent<Marker>();
               }};
    // The template's own function puts the object at (100, 100), yet it must end up at (1, 2, 0):
    // the position passed here wins.
    GameObject& a = engine().Instantiate(t, {1, 2, 0});
    EXPECT_EQ(a.Position(), Vec3(1, 2, 0));
    EXPECT_EQ(a.tag, "Dust");
    EXPECT_EQ(a.name, "Puff");
    EXPECT_NE(a.GetComponent<Marker>(), nullptr);
}

}  // namespace
