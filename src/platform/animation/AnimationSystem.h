#pragma once
// Plays every animator that is switched on and on an active object, once a frame
// by scaled time: a time scale of 0 freezes animations, events and transitions.
//
// Each awake animator's clock lies in one dense list, in the order the animators
// were made: most frames an animator has nothing due and only its clock moves, so
// the frame walks that list (8 bytes an animator) and reads more only when its clock
// may not simply move: then its flags, and the animator itself when something is due.
// The system also keeps, per controller, the plan its animators share.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/EngineSystem.h"

namespace engine {

class Animator;
class Engine;
struct ControllerPlan;

class AnimationSystem final : public EngineSystem {
public:
    // What a frame with nothing due reads and writes of an animator.
    struct Clock {
        float time = 0;  // seconds into the current state
        // The clock may run on alone while it stays below this (the next event's time or
        // the state's end). Only while playing and settled; -infinity otherwise, so that
        // this one compare is all a frame needs to tell.
        float quietUntil = -std::numeric_limits<float>::infinity();
        void Stir() { quietUntil = -std::numeric_limits<float>::infinity(); }
    };
    // Read when the clock may not simply run on.
    struct Flags {
        bool playing = false;  // awake, switched on and on an active object
        // No transition can be taken, and nothing a transition reads (state, time at
        // the end of the state, parameters) has changed since that was found.
        bool settled = false;
        // While settled: the clock stands (a state of no length, or one that has
        // played to its end and does not loop).
        bool still = false;
    };

    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem() override;

    // Before audio, so sounds that animation events start play on in the same frame.
    int Order() const override { return 10; }
    void Advance(float scaledSeconds, float realSeconds) override;

    // The plan shared by the animators of this controller; for none, the one shared
    // by animators without a controller.
    std::shared_ptr<ControllerPlan> PlanFor(const AnimatorControllerRef& controller);

private:
    friend class Animator;

    // Takes the animator's clock into the list, in its place by order of making.
    void Add(Animator& animator);
    void Remove(std::size_t slot);
    void CloseHoles();
    // One frame's walk of the list; kOneTime: scaled and real time are the same.
    template <bool kOneTime>
    void Walk(float scaledSeconds, float realSeconds);

    struct PlanEntry {
        const AnimatorController* controller;
        std::weak_ptr<const AnimatorController> alive;  // tells a controller gone from one at its address
        std::shared_ptr<ControllerPlan> plan;
    };

    Engine& engine_;
    // Side by side, by slot: clocks_ is what the frame walks.
    std::vector<Clock> clocks_;
    std::vector<Flags> flags_;
    std::vector<Animator*> animators_;  // nullptr: a hole left by a destroyed animator
    std::vector<std::uint64_t> serials_;
    std::size_t holes_ = 0;
    // While a frame walks the list: the slot it is at, and the end of the animators
    // that were made before the frame (those made during it start in the next).
    bool walking_ = false;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    std::uint64_t endSerial_ = 0;
    std::vector<PlanEntry> plans_;
    std::shared_ptr<ControllerPlan> loosePlan_;
};

}  // namespace engine
