/*
 * Checks that tags compare by their full text, whether through CompareTag, through == or read back
 * as a string. A parameterised suite compares pairs of texts with plain string equality as the
 * yardstick. The remaining tests cover the default tag, equal tags on separate objects and
 * retagging.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "fixtures/EngineFixture.h"
#include "platform/core/Engine.h"

using namespace engine;

namespace {

class ObjectTags : public testing_support::EngineFixture {};

TEST_F(ObjectTags, ANewObjectIsUntagged) {
    GameObject& go = Object();
    EXPECT_TRUE(go.CompareTag("Untagged"));
    // The default is a real text, so the empty tag does not match an untagged object.
    EXPECT_FALSE(go.CompareTag(""));
    EXPECT_EQ(go.tag.str(), "Untagged");
}

struct TagCase {
    std::string given;
    std::string asked;
};

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test;
// TestWithParam would bring in a second Test base.
class TagComparison : public ObjectTags, public testing::WithParamInterface<TagCase> {};

// A tag matches exactly its own text: not a prefix, not a longer text, not another
// case, not a text that differs only after a zero byte.
TEST_P(TagComparison, MatchesOnlyItsOwnText) {
    const TagCase& c = GetParam();
    GameObject& go = Object();
    go.tag = c.given;
    // std::string equality compares length and every byte, zero bytes included, so it gives the
    // expected answer for each pair.
    EXPECT_EQ(go.CompareTag(c.asked), c.given == c.asked);
    EXPECT_EQ(go.tag == c.asked, c.given == c.asked);
    EXPECT_EQ(go.tag.str(), c.given);
}

// The explicit length 7 keeps the zero byte and the letter after it; built from the bare literal,
// the string would stop at "Enemy". The two long texts differ only in their 29th and last byte.
INSTANTIATE_TEST_SUITE_P(Texts, TagComparison,
                         testing::Values(TagCase{"Hazard", "Hazard"}, TagCase{"Hazard", "hazard"},
                                         TagCase{"Hazard", "Hazar"}, TagCase{"Hazard", "Hazards"}, TagCase{"", ""},
                                         TagCase{"", "Untagged"}, TagCase{"Untagged", "Untagged"},
                                         TagCase{"A tag well past sixteen bytes", "A tag well past sixteen bytes"},
                                         TagCase{"A tag well past sixteen bytes", "A tag well past sixteen bytez"},
                                         TagCase{std::string("Enemy\0x", 7), "Enemy"},
                                         TagCase{std::string("Enemy\0x", 7), std::string("Enemy\0y", 7)},
                                         TagCase{std::string("Enemy\0x", 7), std::string("Enemy\0x", 7)}));

TEST_F(ObjectTags, ObjectsWithTheSameTagAndARetaggedObjectEachAnswerForTheirOwn) {
    GameObject& a = Object();
    GameObject& b = Object();
    a.tag = "Ground";
    // Joined at run time, so the equal text comes from a different buffer than the literal and
    // comparing addresses would not be enough.
    b.tag = std::string("Gro") + "und";
    EXPECT_TRUE(a.CompareTag("Ground"));
    EXPECT_TRUE(b.CompareTag("Ground"));
    EXPECT_TRUE(a.CompareTag(b.tag));

    b.tag = "Pushable";
    EXPECT_FALSE(a.CompareTag(b.tag));
    EXPECT_TRUE(a.CompareTag("Ground"));
    EXPECT_FALSE(b.CompareTag("Ground"));
    EXPECT_TRUE(b.CompareTag("Pushable"));

    const std::string& text = a.tag;  // read as a string, it stays valid as tags are added
    // A hundred distinct texts would show up storage that moves its strings as it grows, since the
    // reference taken above must still read "Ground".
    for (int i = 0; i < 100; ++i) Object().tag = "Tag " + std::to_string(i);
    EXPECT_EQ(text, "Ground");
    EXPECT_TRUE(Object().CompareTag("Untagged"));
}

}  // namespace
