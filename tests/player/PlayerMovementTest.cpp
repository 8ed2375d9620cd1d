/*
 * Checks the player's per-frame step: choosing the horizontal speed, turning, limiting rise and
 * fall, picking the state, and setting friction and animation from it. Input calls only store
 * flags or values, which the next frame applies, so most tests set an input, advance a frame and
 * read the body. The order inside the step matters, since the ground tests see the scale left by
 * the turn. The last tests cover the cutscene canvases and the names by which fields and methods
 * are looked up.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "LevelFixture.h"
#include "platform/binding/TypeRegistry.h"
#include "player/PlayerTypes.h"

using namespace engine;
using player_testing::LevelFixture;

namespace {

class PlayerMovement : public LevelFixture {};

// Loads the level without making the character alive. Jumps and dashes asked for in this phase are
// dropped, while a held direction is remembered and takes effect in the first frame after Alive.
TEST_F(PlayerMovement, StaysInertUntilTheAppearingEventButTheBackActionStillQuits) {
    LoadLevel();
    player().MoveRight(true);
    player().Jump(true);
    player().OnJump(InputContext{});
    player().Dash(true);
    player().OnDash(InputContext{});
    Frames(20);

    EXPECT_FALSE(player().IsAlive());
    EXPECT_FLOAT_EQ(body().Velocity().x, 0);
    EXPECT_NEAR(position().x, 0, 1e-4);
    EXPECT_LT(position().y, 1.1f) << "no jump";
    EXPECT_FALSE(player().isDashing);
    EXPECT_TRUE(player().CanDash());
    EXPECT_EQ(DustCount(jumpDust), 0);
    EXPECT_EQ(DustCount(landingDust), 0) << "settling on the ground while inert";
    EXPECT_FALSE(Playing("JumpSound"));
    EXPECT_FALSE(Playing("Dash"));
    EXPECT_TRUE(player().IsMovingRight()) << "held flags are stored while inert";

    // Quitting does not depend on the character being alive.
    player().OnBack(InputContext{});
    EXPECT_TRUE(engine().IsQuitRequested());

    player().Alive();
    Frames(1);
    EXPECT_FLOAT_EQ(body().Velocity().x, config.moveSpeed * kFrame) << "the stored flag is used once alive";
}

// The expected velocity is factor x moveSpeed x frame time. The left button is tried first, then
// the right, then the move input if keyboard use is on. For example, left held with a keyboard
// input of 1 gives -1, and an input of 0.5 alone gives 0.5.
struct MoveCase {
    const char* name;
    bool left, right, keyboard;
    float inputX;
    float factor;  // of moveSpeed x frame time
};

class PlayerMoveTable : public LevelFixture, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PlayerMoveTable, HorizontalVelocityFollowsTheFirstMatchingControl) {
    const MoveCase& c = GetParam();
    config.usingKeyboard = c.keyboard;
    LoadLevelStanding();
    const float vyBefore = body().Velocity().y;
    player().MoveLeft(c.left);
    player().MoveRight(c.right);
    // The vertical input of 0.7 is there to show that it has no effect on the vertical velocity.
    player().OnMove(InputContext{{c.inputX, 0.7f}});
    Frames(1);
    EXPECT_FLOAT_EQ(body().Velocity().x, c.factor * config.moveSpeed * kFrame);
    EXPECT_NEAR(body().Velocity().y, vyBefore, 0.2f) << "the vertical velocity is left alone";
}

INSTANTIATE_TEST_SUITE_P(Controls, PlayerMoveTable,
                         ::testing::Values(MoveCase{"BothButtonsMoveLeft", true, true, false, 0, -1},
                                           MoveCase{"RightButton", false, true, false, 0, 1},
                                           MoveCase{"LeftButtonBeatsKeyboard", true, false, true, 1, -1},
                                           MoveCase{"KeyboardScalesByInput", false, false, true, 0.5f, 0.5f},
                                           MoveCase{"KeyboardLeft", false, false, true, -1, -1},
                                           MoveCase{"MoveActionIgnoredWithoutKeyboard", false, false, false, 1, 0},
                                           MoveCase{"NothingHeld", false, false, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerMovement, TurningSetsUnitHorizontalScaleKeepsVerticalAndZeroesDepth) {
    // Three different values make it visible which axis a turn overwrites: 2 becomes -1 or 1, 3
    // stays, and 5 becomes 0.
    config.scale = {2, 3, 5};
    // A character scaled to 3 in height needs a higher start to stand clear of the ground.
    config.start = {0, 2.0f, 0};
    LoadLevelStanding();
    EXPECT_EQ(player().gameObject().LocalScale(), (Vec3{2, 3, 5})) << "standing still keeps the facing";

    player().MoveLeft(true);
    Frames(1);
    EXPECT_EQ(player().gameObject().LocalScale(), (Vec3{-1, 3, 0}));
    player().MoveLeft(false);
    Frames(3);
    EXPECT_EQ(player().gameObject().LocalScale(), (Vec3{-1, 3, 0})) << "zero velocity leaves it facing left";
    player().MoveRight(true);
    Frames(1);
    EXPECT_EQ(player().gameObject().LocalScale(), (Vec3{1, 3, 0}));
}

// At x 1.2 and three wide, the character reaches from -0.3 to 2.7, and the ledge, centred on -2
// and four wide, ends at 0. The turn sets the width to 1, which leaves 0.7 to 1.7 with nothing
// below. A ground test made before the turn would still find the ledge and report Running.
TEST_F(PlayerMovement, GroundTestOfAFrameSeesTheWidthItsTurnLeaves) {
    // Three wide, only the back end rests on the ledge: turned to width 1, nothing is below.
    config.withGround = false;
    config.scale = {3, 1, 1};
    config.start = {1.2f, 1.02f, 0};
    config.extras = [](Engine& e) { Block(e, "Ledge", "Ground", {-2, 0}, {4, 1}, false, kGroundLayer); };
    // Standing still does not turn the character, so it keeps the width of 3 up to the first move.
    LoadLevelStanding();
    ASSERT_EQ(player().MyState(), Player::State::Idle);
    ASSERT_EQ(bodyCollider().SharedMaterial(), highFriction) << "standing on the ledge";

    player().MoveRight(true);
    Frames(1);
    EXPECT_EQ(player().gameObject().LocalScale().x, 1);
    EXPECT_NE(player().MyState(), Player::State::Running) << "the state's ground test comes after the turn";
    EXPECT_GT(player().CoyoteTimer(), 0) << "and so does the coyote step's";
    EXPECT_EQ(bodyCollider().SharedMaterial(), nullptr);
}

// The limit belongs to the per-frame step, not to the jump, so 150 is visible until a frame has
// run.
TEST_F(PlayerMovement, RiseIsCutTo100InTheNextFrame) {
    config.jumpSpeed = 150;
    LoadLevelStanding();
    player().Jump(true);
    EXPECT_FLOAT_EQ(body().Velocity().y, 150) << "the jump itself is not capped";
    Frames(1);
    EXPECT_FLOAT_EQ(body().Velocity().y, 100);
    EXPECT_FLOAT_EQ(body().Velocity().x, 0) << "the horizontal velocity is left alone";
}

TEST_F(PlayerMovement, FallIsHeldAt15UnitsPerSecondAfterEveryFrame) {
    config.start = {0, 60, 0};
    config.gravityScale = 4;
    LoadLevelAlive();
    bool reachedCap = false;
    // Stops above y 3 to keep the landing out of the check, and after 600 frames at the latest.
    for (int i = 0; i < 600 && position().y > 3; ++i) {
        Frames(1);
        ASSERT_GE(body().Velocity().y, -15.0f) << "frame " << i;
        reachedCap = reachedCap || body().Velocity().y == -15.0f;
    }
    // Without this, a fall too slow to meet the limit would pass as well.
    EXPECT_TRUE(reachedCap);
}

// The material must come off as soon as the character runs or leaves the ground, and return when
// it is idle there again. Each phase below checks one of these changes.
TEST_F(PlayerMovement, HighFrictionMaterialOnlyWhileIdleOnTheGround) {
    LoadLevelStanding();
    EXPECT_EQ(player().MyState(), Player::State::Idle);
    EXPECT_EQ(bodyCollider().SharedMaterial(), highFriction);

    player().MoveRight(true);
    Frames(2);
    EXPECT_EQ(player().MyState(), Player::State::Running);
    EXPECT_EQ(bodyCollider().SharedMaterial(), nullptr);

    player().MoveRight(false);
    Frames(2);
    EXPECT_EQ(bodyCollider().SharedMaterial(), highFriction);

    player().Jump(true);
    Frames(10);
    EXPECT_EQ(player().MyState(), Player::State::Jumping);
    EXPECT_EQ(bodyCollider().SharedMaterial(), nullptr);
    ASSERT_TRUE(FramesUntil([&] { return player().MyState() == Player::State::Idle; }));
    EXPECT_EQ(bodyCollider().SharedMaterial(), highFriction) << "back on the ground";
}

TEST_F(PlayerMovement, AnimationShowsExactlyTheCurrentStateOrNothingWhenIdle) {
    LoadLevelStanding();
    // Idle has no entry, so in that state all five booleans must be false.
    static constexpr std::array<std::pair<Player::State, const char*>, 5> kBooleans{{
        {Player::State::Running, "isRunning"},
        {Player::State::Jumping, "isJumping"},
        {Player::State::Falling, "isFalling"},
        {Player::State::Dashing, "isDashing"},
        {Player::State::Pushing, "isPushing"},
    }};
    std::set<Player::State> seen;
    // Checks after every single frame, so a boolean left on for one frame during a state change is
    // caught too.
    auto check = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            const Player::State state = player().MyState();
            seen.insert(state);
            for (const auto& [s, name] : kBooleans)
                ASSERT_EQ(animation().GetBool(name), s == state) << name << " in state " << static_cast<int>(state);
        }
    };
    check(3);
    player().MoveRight(true);
    check(5);
    player().Jump(true);
    check(50);
    player().MoveRight(false);
    check(90);
    player().Dash(true);
    check(10);
    // Guards against a run that skips a state and so never tests its boolean. Pushing is missing
    // because nothing here is pushed.
    EXPECT_EQ(seen, (std::set<Player::State>{Player::State::Idle, Player::State::Running, Player::State::Jumping,
                                             Player::State::Falling, Player::State::Dashing}));
}

// The step sets the horizontal velocity outright instead of adding to it, so an outside push lasts
// only until the next frame.
TEST_F(PlayerMovement, AVelocityChangedFromOutsideIsWrittenOverByTheNextMove) {
    LoadLevelStanding();
    ASSERT_FLOAT_EQ(body().Velocity().x, 0);
    // At rest the move writes what the body already has; anything else that set it is undone.
    for (const float pushed : {3.0f, -0.5f, 0.0f}) {
        body().SetVelocity({pushed, body().Velocity().y});
        Frames(1);
        EXPECT_FLOAT_EQ(body().Velocity().x, 0) << "pushed to " << pushed;
    }
    player().MoveRight(true);
    Frames(1);
    // Pushes against the running direction, to show that the overwrite also holds while a button
    // is held.
    body().SetVelocity({-4, body().Velocity().y});
    Frames(1);
    EXPECT_FLOAT_EQ(body().Velocity().x, config.moveSpeed * kFrame) << "running";
}

TEST_F(PlayerMovement, APartDestroyedDuringPlayStopsTheStep) {
    LoadLevelStanding();
    player().MoveRight(true);
    // Only the animation component is destroyed, and the character itself stays in the scene.
    engine().Destroy(animation());
    Frames(1);  // the step still runs in this frame: destruction comes at its end
    ASSERT_EQ(player().MyState(), Player::State::Running);
    player().MoveRight(false);
    player().MoveLeft(true);
    Frames(3);
    // The velocity still points right from the last full step, because the left flag is stored but
    // no longer applied.
    EXPECT_GT(body().Velocity().x, 0) << "no move to the left without the animation";
    EXPECT_EQ(player().MyState(), Player::State::Running) << "nor a new state";
    EXPECT_EQ(player().gameObject().LocalScale().x, 1) << "nor a turn";
}

// The mode changes only which canvas is shown and does not block input.
TEST_F(PlayerMovement, CutsceneModeSwapsTheCanvasesAndKeepsControlsWorking) {
    LoadLevelStanding();
    Canvas& controls = *player().controlCanvas.get();
    Canvas& cutScene = *player().cutSceneModeCanvas.get();

    player().CutsceneMode(true);
    EXPECT_FALSE(controls.IsShown());
    EXPECT_TRUE(cutScene.IsShown());
    player().MoveRight(true);
    Frames(1);
    EXPECT_GT(body().Velocity().x, 0) << "held buttons still move the character";
    player().MoveRight(false);
    player().Jump(true);
    EXPECT_FLOAT_EQ(body().Velocity().y, config.jumpSpeed) << "jumps still work";

    player().CutsceneMode(false);
    // Repeated switching must leave the canvases as the last call asks, with nothing carried over
    // from earlier calls.
    player().CutsceneMode(true);
    player().CutsceneMode(false);
    EXPECT_TRUE(controls.IsShown());
    EXPECT_FALSE(cutScene.IsShown());
}

// A missing control canvas makes the whole call do nothing, so the cutscene canvas stays hidden
// too.
TEST_F(PlayerMovement, CutsceneModeWithoutControlCanvasChangesNothing) {
    LoadLevelStanding();
    Canvas& cutScene = *player().cutSceneModeCanvas.get();
    player().controlCanvas = nullptr;
    player().CutsceneMode(true);
    EXPECT_FALSE(cutScene.IsShown());
}

TEST_F(PlayerMovement, ScenesReachFieldsAndEntryPointsByName) {
    auto& registry = engine().System<TypeRegistry>();
    RegisterPlayerTypes(registry);
    const TypeInfo* info = registry.Find("Player");
    ASSERT_NE(info, nullptr);
    std::vector<std::string> fields;
    for (const FieldInfo& f : info->fields) fields.push_back(f.name);
    // The comparison covers names and order, so adding, renaming or moving a registered field
    // means changing this list as well.
    EXPECT_EQ(fields,
              (std::vector<std::string>{"groundLayerMask", "moveSpeed", "jumpSpeed", "highFrictMat", "coyoteSeconds",
                                        "dashSpeed", "dustTrail", "dustTrailLanding", "controlCanvas", "dashButton",
                                        "canDashJump", "cutSceneModeCanvas", "usingKeyboard", "dashingTime"}));

    LoadLevelAlive();
    GameObject& go = player().gameObject();
    // Sent with the Canceled phase, to show that the handler stores the value without filtering by
    // phase.
    EXPECT_TRUE(registry.SendInput(go, "OnMove", InputContext{{-1, 0}, InputContext::Phase::Canceled}));
    EXPECT_EQ(player().MoveInput(), (Vec2{-1, 0})) << "every phase is handled";
    // The registry passes the argument on to the method, so the effect is read back from the
    // player itself.
    EXPECT_TRUE(registry.SendMessage(go, "MoveLeft", Argument{true}));
    EXPECT_TRUE(player().IsMovingLeft());
    EXPECT_TRUE(registry.SendMessage(go, "PickedUpGem", Argument{}));
    EXPECT_TRUE(player().HasGem());
    // These entries are only looked up, not called.
    for (const char* entry : {"OnJump", "OnDash", "OnBack", "MoveRight", "Jump", "Dash", "Alive", "DestroyGameobject",
                              "EnterPortal", "CutsceneMode"})
        EXPECT_NE(info->FindEntry(entry), nullptr) << entry;
    const TypeInfo* dust = registry.Find("DustTrail");
    ASSERT_NE(dust, nullptr);
    EXPECT_NE(dust->FindEntry("DestroyMe"), nullptr);
}

}  // namespace
