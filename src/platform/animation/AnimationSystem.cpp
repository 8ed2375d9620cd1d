#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/animation/ControllerPlan.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"

namespace engine {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
    // Events call through the registry; making it now keeps it from being made mid-frame.
    engine_.System<TypeRegistry>();
}

AnimationSystem::~AnimationSystem() = default;

void AnimationSystem::Advance(float scaledSeconds, float realSeconds) {
    if (!(scaledSeconds > 0) && !(realSeconds > 0)) return;
    if (holes_ > 0) CloseHoles();
    walking_ = true;
    endSerial_ = Animator::nextSerial_;
    // At a time scale of 1 which time an animator runs by makes no difference: the walk
    // then asks nothing else of a clock that only moves.
    if (scaledSeconds == realSeconds)
        Walk<true>(scaledSeconds, realSeconds);
    else
        Walk<false>(scaledSeconds, realSeconds);
    walking_ = false;
}

template <bool kOneTime>
void AnimationSystem::Walk(float scaledSeconds, float realSeconds) {
    // Held in locals while only clocks move; handed over while an animator takes its full step.
    std::size_t at = 0, end = clocks_.size();
    for (; at < end; ++at) {
        Clock& c = clocks_[at];
        float seconds = scaledSeconds;
        if constexpr (!kOneTime) {
            if (!flags_[at].playing) continue;  // a hole, too
            if (animators_[at]->unscaledTime) seconds = realSeconds;
            if (!(seconds > 0)) continue;
        }
        // The same float addition as the full step's, so state times stay bit-identical.
        if (const float t = c.time + seconds; t < c.quietUntil) {
            c.time = t;
            continue;
        }
        const Flags f = flags_[at];
        if (!f.playing || (f.settled && f.still)) continue;
        // Its events may make or wake animators: the list may grow and move.
        at_ = at;
        end_ = end;
        animators_[at]->Advance(seconds);
        at = at_;
        end = end_;
    }
}

std::shared_ptr<ControllerPlan> AnimationSystem::PlanFor(const AnimatorControllerRef& controller) {
    if (!controller) {
        if (!loosePlan_) loosePlan_ = std::make_shared<ControllerPlan>();
        return loosePlan_;
    }
    for (const PlanEntry& e : plans_)
        if (e.controller == controller.get() && !e.alive.expired()) return e.plan;
    std::erase_if(plans_, [](const PlanEntry& e) { return e.alive.expired(); });
    plans_.push_back({controller.get(), controller, std::make_shared<ControllerPlan>(*controller)});
    return plans_.back().plan;
}

void AnimationSystem::Add(Animator& animator) {
    if (holes_ > 0 && !walking_) CloseHoles();
    const auto place = static_cast<std::size_t>(std::upper_bound(serials_.begin(), serials_.end(), animator.serial_) -
                                                serials_.begin());
    const auto offset = static_cast<std::ptrdiff_t>(place);
    clocks_.insert(clocks_.begin() + offset, animator.own_);
    flags_.insert(flags_.begin() + offset, animator.ownFlags_);
    animators_.insert(animators_.begin() + offset, &animator);
    serials_.insert(serials_.begin() + offset, animator.serial_);
    animator.system_ = this;
    for (std::size_t i = place; i < animators_.size(); ++i)
        if (Animator* a = animators_[i]) a->slot_ = i;
    if (walking_) {
        // One made before this frame, woken by an event: played this frame if it comes
        // after the one playing now, as it would by its place.
        if (place <= at_) ++at_;
        if (animator.serial_ < endSerial_) ++end_;
    }
}

void AnimationSystem::Remove(std::size_t slot) {
    animators_[slot] = nullptr;
    clocks_[slot].Stir();
    flags_[slot].playing = false;
    ++holes_;
}

void AnimationSystem::CloseHoles() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        if (out != i) {
            clocks_[out] = clocks_[i];
            flags_[out] = flags_[i];
            animators_[out] = a;
            serials_[out] = serials_[i];
            a->slot_ = out;
        }
        ++out;
    }
    clocks_.resize(out);
    flags_.resize(out);
    animators_.resize(out);
    serials_.resize(out);
    holes_ = 0;
}

}  // namespace engine
