// The inline list against a plain vector doing the same: pushes and removals on both
// sides of the items kept in place keep the same items in the same order.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/InlineList.h"

namespace {

using List = engine::InlineList<int, 2>;

std::vector<int*> Items(const List& list) {
    std::vector<int*> items;
    for (std::size_t i = 0; i < list.size(); ++i) items.push_back(list[i]);
    return items;
}

TEST(InlineList, KeepsItsItemsInOrderAcrossThoseKeptInPlace) {
    int v[6] = {};
    struct Step {
        bool push;
        int item;
    };
    // Fills past the two in place, removes from in place, from the rest and at the seam,
    // removes what is not there, then empties and fills again.
    const Step steps[] = {{true, 0},  {true, 1},  {true, 2},  {true, 3}, {false, 0}, {false, 3},
                          {true, 4},  {false, 2}, {false, 5}, {true, 5}, {false, 1}, {false, 4},
                          {false, 5}, {true, 3},  {true, 2},  {true, 1}, {false, 3}};
    List list;
    std::vector<int*> expected;
    for (const Step& s : steps) {
        int* p = &v[s.item];
        if (s.push) {
            list.push_back(p);
            expected.push_back(p);
        } else {
            list.erase(p);
            if (auto it = std::find(expected.begin(), expected.end(), p); it != expected.end()) expected.erase(it);
        }
        ASSERT_EQ(Items(list), expected) << (s.push ? "after pushing " : "after removing ") << s.item;
        ASSERT_EQ(list.empty(), expected.empty());
    }
}

}  // namespace
