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
    // Steps up to that frame of the level (its first frame is 1).
    void To(unsigned long frame) { Frames(static_cast<int>(frame - engine().FrameCount())); }
};

// The bundled script's moves, by frame of the level. Once every enemy has been
// through its states, frames with the spout preparing and shooting, a dash waking
// a bat that then chases, the bird flying and the arrow in flight allocate
// nothing. The windows leave out each new droplet's making, first splash and
// removal, and the arrow's hit (a first trigger on an animation grows its
// trigger history).
TEST_F(EnemiesFrames, PlayingTheLevelAllocatesNothingPerFrame) {
    ASSERT_NO_FATAL_FAILURE(LoadLevel());
    To(28);
    Press("RightButton");
    To(123);
    Press("JumpButton");
    To(195);
    Press("JumpButton");
    To(260);
    Release("RightButton");
    To(324);
    Press("RightButton");
    To(400);
    ASSERT_TRUE(engine().FindObjectOfType<Bird>()->IsFlying());
    const AccidSpawner& pool = *engine().FindObjectOfType<AccidSpawner>();
    ASSERT_FALSE(pool.hasShot);

    const long first = testing_support::AllocationCounter::During([&] {
        To(444);
        Press("DashButton");
        To(454);
    });
    EXPECT_TRUE(pool.hasShot) << "the spout prepared and shot";
    EXPECT_GT(engine().FindObjectOfType<Accid>()->gameObject().Position().y, 0) << "its jet is up";
    EXPECT_TRUE(engine().FindObjectOfType<Bat>()->IsAttacking());
    EXPECT_FALSE(engine().FindObjectOfType<Arrow>()->IsDestroyed());
    EXPECT_EQ(first, 0);

    To(490);
    const long second = testing_support::AllocationCounter::During([&] {
        To(519);
        Press("DashButton");
        To(535);
    });
    int chasing = 0;
    engine().ForEachObjectOfType<Bat>([&](Bat& bat) { chasing += bat.IsAttacking(); });
    EXPECT_EQ(chasing, 2);
    EXPECT_EQ(second, 0);
}

}  // namespace
