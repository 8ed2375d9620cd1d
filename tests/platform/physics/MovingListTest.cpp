// The moving list against a plain scan of the same boxes: after every kind of change
// (added, moved a little, moved far, removed, holes closed), each query finds exactly
// the boxes that overlap, and each item's place as told is where the list keeps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "platform/physics/MovingList.h"

namespace {

using engine::MovingList;

b2AABB BoxAt(float x, float y, float w, float h) { return {{x, y}, {x + w, y + h}}; }

bool Overlaps(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x && a.lowerBound.y <= b.upperBound.y &&
           b.lowerBound.y <= a.upperBound.y;
}

class MovingListTest : public ::testing::Test {
protected:
    std::vector<int> Found(const b2AABB& box) const {
        std::vector<int> found;
        list.Query(box, [&](int slot) {
            found.push_back(slot);
            return true;
        });
        std::sort(found.begin(), found.end());
        return found;
    }
    std::vector<int> Expected(const b2AABB& box) const {
        std::vector<int> expected;
        for (const auto& [slot, b] : boxes)
            if (Overlaps(b, box)) expected.push_back(slot);
        return expected;
    }
    void Add(int slot, const b2AABB& b) {
        boxes[slot] = b;
        list.Add(b, slot, where);
    }
    void Move(int slot, const b2AABB& b) {
        boxes[slot] = b;
        list.Move(at.at(slot), b, where);
    }
    void Remove(int slot) {
        list.Remove(at.at(slot), where);
        boxes.erase(slot);
        at.erase(slot);
    }

    MovingList list;
    std::map<int, b2AABB> boxes;
    std::map<int, int> at;
    std::function<void(int, int)> where = [this](int slot, int i) { at[slot] = i; };
};

TEST_F(MovingListTest, QueriesFindExactlyTheOverlappingBoxesThroughEveryKindOfChange) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-200, 200), y(-20, 20), size(0.1f, 6), step(-1.5f, 1.5f);
    int next = 0;
    for (int i = 0; i < 150; ++i) Add(next++, BoxAt(x(random), y(random), size(random), size(random)));
    // One very wide box reaches far to the left of where it starts: it must still be met.
    Add(next++, BoxAt(-100, 0, 90, 1));
    for (int round = 0; round < 60; ++round) {
        for (auto& [slot, b] : std::map<int, b2AABB>(boxes)) {
            const float dx = round % 10 == 9 && slot % 7 == 0 ? x(random) - b.lowerBound.x : step(random);
            Move(slot, {{b.lowerBound.x + dx, b.lowerBound.y}, {b.upperBound.x + dx, b.upperBound.y}});
        }
        for (int k = 0; k < 8; ++k) {  // enough removals that the holes get closed
            if (boxes.size() > 40) Remove(std::next(boxes.begin(), static_cast<long>(random() % boxes.size()))->first);
        }
        for (int k = 0; k < 5; ++k) Add(next++, BoxAt(x(random), y(random), size(random), size(random)));
        for (int q = 0; q < 20; ++q) {
            const b2AABB box = BoxAt(x(random), y(random), size(random) * 2, size(random));
            ASSERT_EQ(Found(box), Expected(box)) << "round " << round << " query " << q;
        }
        const b2AABB everything = BoxAt(-1e4f, -1e4f, 2e4f, 2e4f);
        ASSERT_EQ(Found(everything), Expected(everything)) << "round " << round;
    }
}

// Casts made in turn along a level start their search where the last one ended: swept
// along the list and back by small and large steps, past both ends, each query still
// finds exactly the overlapping boxes.
TEST_F(MovingListTest, QueriesSweptAlongTheListAndBackFindExactlyTheOverlappingBoxes) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> y(-5, 5), size(0.2f, 4);
    for (int i = 0; i < 300; ++i) Add(i, BoxAt(static_cast<float>(i) * 0.7f, y(random), size(random), size(random)));
    Remove(5);
    Remove(150);
    for (const float step : {0.3f, 2.5f, 40.0f, 170.0f}) {
        for (float x = -30; x < 260; x += step) {
            const b2AABB box = BoxAt(x, -3, 6, 6);
            ASSERT_EQ(Found(box), Expected(box)) << "right by " << step << " at " << x;
        }
        for (float x = 260; x > -30; x -= step) {
            const b2AABB box = BoxAt(x, -3, 0.5f, 6);
            ASSERT_EQ(Found(box), Expected(box)) << "left by " << step << " at " << x;
        }
    }
}

TEST_F(MovingListTest, AQueryStopsWhenAskedAndReportsIt) {
    for (int i = 0; i < 5; ++i) Add(i, BoxAt(static_cast<float>(i), 0, 0.5f, 0.5f));
    int met = 0;
    EXPECT_FALSE(list.Query(BoxAt(-1, -1, 10, 2), [&](int) { return ++met < 2; }));
    EXPECT_EQ(met, 2);
    EXPECT_TRUE(list.Query(BoxAt(20, 0, 1, 1), [](int) { return false; }));
}

// A ray along x through a row of boxes: with the nearest hit clipping it, the last box
// the ray is handed is the nearest one it crosses, whichever side it comes from.
TEST_F(MovingListTest, ARayClippedByEachHitEndsAtTheNearestBox) {
    for (int i = 0; i < 10; ++i) Add(i, BoxAt(static_cast<float>(i * 3), -0.5f, 1, 1));
    Add(10, BoxAt(4, 5, 1, 1));  // off the ray: never handed to it
    for (const float from : {-5.0f, 40.0f}) {
        b2RayCastInput input{{from, 0}, {from < 0 ? 40.0f : -5.0f, 0}, 1};
        std::vector<int> handed;
        EXPECT_TRUE(list.RayCast(input, [&](const b2RayCastInput& in, int slot) {
            handed.push_back(slot);
            const float edge = from < 0 ? boxes[slot].lowerBound.x : boxes[slot].upperBound.x;
            const float fraction = (edge - in.p1.x) / (in.p2.x - in.p1.x);
            return fraction <= in.maxFraction ? fraction : -1.0f;
        }));
        EXPECT_EQ(std::count(handed.begin(), handed.end(), 10), 0);
        const int nearest = from < 0 ? 0 : 9;
        EXPECT_NE(std::find(handed.begin(), handed.end(), nearest), handed.end()) << from;
        const float edge = from < 0 ? 0.0f : 28.0f;
        EXPECT_FLOAT_EQ(input.p1.x + input.maxFraction * (input.p2.x - input.p1.x), edge) << from;
    }
    b2RayCastInput input{{-5, 0}, {40, 0}, 1};
    EXPECT_FALSE(list.RayCast(input, [](const b2RayCastInput&, int) { return 0.0f; }));
}

}  // namespace
