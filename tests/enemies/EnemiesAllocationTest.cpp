#include <gtest/gtest.h>

#include <string>

#include "enemies/Accid.h"
#include "enemies/AccidSpawner.h"
#include "enemies/Arrow.h"
#include "enemies/Bat.h"
#include "enemies/Bird.h"
#include "fixtures/AllocationCounter.h"
#include "fixtures/EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "runner/GameTypes.h"

namespace {

class EnemiesFrames : public testing_support::EngineFixture {
protected:
    void LoadLevel() {
        std::string error;
        ASSERT_TRUE(LoadContent(engine(), PLATFORMER_CONTENT_DIR "/scenes", error)) << error;
        engine().LoadSceneNow(7);
    }
    void Press(const char* button) { engine().FindObjectByName(button)->GetComponent<engine::Button>()->Press(); }
    void Release(const char* button) { engine().FindObjectByName(button)->GetComponent<engine::Button>()->Release(); }
};

// The bundled script's moves, in frames of the level. Once every enemy has been
// through its states, a frame with a bat chasing, the bird flying, the spout
// preparing and shooting and the arrow in flight allocates nothing.
TEST_F(EnemiesFrames, PlayingTheLevelAllocatesNothingPerFrame) {
    LoadLevel();
    Frames(30);
    Press("RightButton");
    Frames(95);  // 125
    Press("JumpButton");
    Frames(72);  // 197
    Press("JumpButton");
    Frames(65);  // 262
    Release("RightButton");
    Frames(23);  // 285
    Press("RightButton");
    Frames(120);  // 405
    Press("DashButton");
    Frames(5);

    ASSERT_TRUE(engine().FindObjectOfType<Bird>()->IsFlying());
    ASSERT_FALSE(engine().FindObjectOfType<Arrow>()->IsDestroyed());
    ASSERT_TRUE(engine().FindObjectOfType<Bat>()->IsAttacking());
    const AccidSpawner& pool = *engine().FindObjectOfType<AccidSpawner>();
    ASSERT_FALSE(pool.hasShot);
    const long allocations = testing_support::AllocationCounter::During([&] { Frames(60); });
    EXPECT_TRUE(pool.hasShot) << "the spout prepared and shot in the window";
    EXPECT_GT(engine().FindObjectOfType<Accid>()->gameObject().Position().y, 0) << "its jet is up";
    EXPECT_EQ(allocations, 0);
}

}  // namespace
