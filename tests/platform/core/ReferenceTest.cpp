/*
 * Checks that references and handles find their target while it lives and read as absent once it
 * is destroyed. Destruction is followed by one frame before absence is checked. The tests reach
 * targets through derived and base types, through copies, and through slots that have been used
 * again.
 */
#include <gtest/gtest.h>

#include "fixtures/EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

using namespace engine;

namespace {

// A behaviour whose Behaviour part does not start at its own address.
struct Padding {
    double before[3] = {1, 2, 3};
};
struct Offset : Padding, Behaviour {
    int value = 7;
};
struct Other : Behaviour {};

class References : public testing_support::EngineFixture {};

TEST_F(References, AReferenceThroughABaseFindsTheSameTargetAndGoesAbsentWithIt) {
    auto& target = Object().AddComponent<Offset>();
    // Three ways to the same component: from the object itself, by converting another reference,
    // and from a base pointer. All must resolve alike and go absent together.
    const Ref<Offset> exact(target);
    const Ref<Behaviour> base(exact);
    const Ref<Component> viaPointer(static_cast<Component*>(&target));
    ASSERT_EQ(exact.get(), &target);
    EXPECT_EQ(exact->value, 7);
    EXPECT_EQ(base.get(), static_cast<Behaviour*>(&target));
    EXPECT_EQ(viaPointer.get(), static_cast<Component*>(&target));
    EXPECT_TRUE(base == Ref<Behaviour>(&target));

    engine().Destroy(target);
    Frames(1);
    EXPECT_EQ(exact.get(), nullptr);
    EXPECT_EQ(base.get(), nullptr);
    EXPECT_EQ(viaPointer.get(), nullptr);
    // get() is null both for a reference never set and for one whose target is gone; IsUnset tells
    // the two apart.
    EXPECT_FALSE(exact.IsUnset()) << "set, then destroyed";
}

TEST_F(References, ASlotTakenByAnotherTypeAfterADestructionDoesNotReviveCopiesOrConversions) {
    GameObject& host = Object();
    const Ref<Offset> original(host.AddComponent<Offset>());
    const Ref<Offset> copy = original;
    const Ref<Behaviour> converted(original);
    engine().Destroy(*original.get());
    Frames(1);
    // New components and objects reuse the freed slots.
    Other& newcomer = host.AddComponent<Other>();
    GameObject& fresh = Object();
    // One conversion is made here, after the target's death, and the other was made before it.
    // Neither may pick up the newcomer that has taken the slot.
    for (const Ref<Behaviour>& r : {Ref<Behaviour>(copy), converted}) EXPECT_EQ(r.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_EQ(Ref<Other>(newcomer).get(), &newcomer);
    EXPECT_EQ(Ref<GameObject>(fresh).get(), &fresh);
}

TEST_F(References, EmptyAndResetReferencesReadAsAbsent) {
    Ref<Offset> none;
    EXPECT_TRUE(none.IsUnset());
    EXPECT_EQ(none.get(), nullptr);
    // A bare nullptr and a typed null pointer are both accepted and give an absent reference.
    EXPECT_EQ(Ref<Offset>(nullptr).get(), nullptr);
    EXPECT_EQ(Ref<Offset>(static_cast<Offset*>(nullptr)).get(), nullptr);

    Ref<Offset> set(Object().AddComponent<Offset>());
    ASSERT_TRUE(set);
    set.reset();
    EXPECT_TRUE(set.IsUnset());
    EXPECT_FALSE(set);
    EXPECT_TRUE(set == none);
}

TEST_F(References, AHandleResolvesToItsTargetUntilDestroyed) {
    GameObject& go = Object();
    Offset& c = go.AddComponent<Offset>();
    const Handle objectHandle = go.GetHandle(), componentHandle = c.GetHandle();
    // The type is written engine::Object because inside a test the fixture's Object() function
    // hides the plain name.
    EXPECT_EQ(engine::Object::Resolve(objectHandle), static_cast<engine::Object*>(&go));
    EXPECT_EQ(engine::Object::Resolve(componentHandle), static_cast<engine::Object*>(&c));
    EXPECT_EQ(engine::Object::Resolve(Handle{}), nullptr);
    EXPECT_EQ(engine::Object::Resolve(Handle{componentHandle.slot + 1000000, 1}), nullptr) << "a slot never issued";
    // Only the object is destroyed, but its component goes with it, so both handles must stop
    // resolving.
    engine().Destroy(go);
    Frames(1);
    EXPECT_EQ(engine::Object::Resolve(objectHandle), nullptr);
    EXPECT_EQ(engine::Object::Resolve(componentHandle), nullptr);
}

}  // namespace
