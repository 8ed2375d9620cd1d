/*
 * Holds the quick JSON reader to nlohmann-json as its reference. TryParse either yields a tree
 * equal in values and types, or yields nothing, and then SceneReader::Parse must still read the
 * text or refuse it with the right words. SameTree compares the trees and MalformedMessage works
 * out the expected refusal from the library's own exception. Fixed texts cover the edges of
 * numbers, strings and nesting; the last test then damages real scene files at random and checks
 * the same agreement.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/QuickJsonParser.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneReader.h"

using namespace engine;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The expected messages further down spell this limit out as 100, so changing it means changing
// them too.
constexpr int kDepth = SceneReader::kMaxJsonDepth;

// Equal values of equal types all the way down (json's == takes 1 and 1.0 as equal).
::testing::AssertionResult SameTree(const json& a, const json& b) {
    // The type also tells signed from unsigned: nlohmann-json reads 7 as unsigned and -7 as
    // signed, and a quick reader that made both signed would fail here.
    if (a.type() != b.type())
        return ::testing::AssertionFailure()
               << a.dump() << " is a " << a.type_name() << ", " << b.dump() << " a " << b.type_name();
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << a.dump() << " vs " << b.dump();
        // The sizes are equal by now, so j cannot run past its end. json keeps its keys sorted, so
        // the two walks stay in step whatever order the text gave the keys in.
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            if (i.key() != j.key()) return ::testing::AssertionFailure() << i.key() << " vs " << j.key();
            if (auto same = SameTree(*i, *j); !same) return same;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << a.dump() << " vs " << b.dump();
        for (std::size_t i = 0; i < a.size(); ++i)
            if (auto same = SameTree(a[i], b[i]); !same) return same;
        return ::testing::AssertionSuccess();
    }
    if (a.is_number_float() && a.get<double>() != b.get<double>())  // bit for bit, as printed
        return ::testing::AssertionFailure() << a.dump() << " vs " << b.dump();
    if (a != b) return ::testing::AssertionFailure() << a.dump() << " vs " << b.dump();
    return ::testing::AssertionSuccess();
}

// What the scene reader says of text nlohmann-json refuses.
std::string MalformedMessage(const std::string& text) {
    // The library's text starts with a tag such as "[json.exception.parse_error.101] "; the cut
    // falls just after "] ", and the scene reader's own prefix takes its place. The base exception
    // is caught because a number like 1e999 throws out_of_range, not parse_error. Text that does
    // parse gives "read as ...", which matches no refusal and so fails the comparison readably.
    try {
        const json parsed = json::parse(text);
        return "read as " + parsed.dump();
    } catch (const json::exception& e) {
        std::string what = e.what();
        return "malformed JSON: " + what.substr(what.find("] ") + 2);
    }
    return "";
}

// Binary mode keeps the bytes as they are on disk, with no translation of line ends.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(QuickJsonParserTest, ReadsWhatNlohmannJsonReadsWithTheSameTypes) {
    const char* const texts[] = {
        R"({"buildIndex": 4, "objects": [{"id": "a", "position": [0, -1.5, 2e3]}], "templates": []})",
        " \t\r\n[ ]\n ",
        "{}",
        "[[[[]]], {}, [{}]]",
        "0",
        "-0",
        "-0.0",
        "7",
        "-7",
        "1.0",
        "0.1",
        "1E+2",
        "1e-2",
        "-2.5E2",
        "123456789012345678",
        "18446744073709551615",  // the largest unsigned
        "18446744073709551616",  // one past it: a float
        "-9223372036854775808",  // the smallest signed
        "-9223372036854775809",  // one past it: a float
        "1.7976931348623157e308",
        "4.9e-324",
        "[true, false, null]",
        R"("")",
        R"("plain text with spaces")",
        R"("\" \\ \/ \b \f \n \r \t")",
        R"("run\nrun\\")",
        "\"\x7f\"",
        "\"Lumière – ファイル 😀\"",
        "\"\xc2\x80 \xdf\xbf \xe0\xa0\x80 \xed\x9f\xbf \xee\x80\x80 \xf0\x90\x80\x80 \xf4\x8f\xbf\xbf\"",
        R"({"a": {"b": {"c": [1, {"d": "e"}]}}, "": 0, "b": 1, "A": 2})",
        R"({"a longer key than fits in a short string": "a longer value than fits in a short string"})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::optional<json> quick = QuickJsonParser::TryParse(text, kDepth);
        // Giving up is not enough here: the quick reader must take each of these texts itself. The
        // reader built on it is checked as well, two lines on.
        ASSERT_TRUE(quick.has_value());
        EXPECT_TRUE(SameTree(*quick, json::parse(text)));
        EXPECT_TRUE(SameTree(SceneReader::Parse(text, "f.json"), json::parse(text)));
    }
}

TEST(QuickJsonParserTest, GivesUpOnEveryFaultSoTheSceneReaderNamesIt) {
    // Strings rather than char pointers, because one text contains a zero byte: its length of 6 is
    // passed explicitly, or it would end after "[1, ".
    const std::string texts[] = {
        "",
        "   ",
        "{",
        "[1, 2",
        "[1, 2,]",
        R"({"a": 1,})",
        R"({"a" 1})",
        R"({a: 1})",
        R"({"a": 1 "b": 2})",
        "[1] [2]",
        "[1]x",
        "01",
        "-",
        "-a",
        "+1",
        ".5",
        "1.",
        "1.e5",
        "1e",
        "1e+",
        "0x10",
        "1e999",
        "-1e999",
        "NaN",
        "tru",
        "nul",
        "True",
        "'a'",
        "\"open",
        "\"tab\there\"",
        "\"line\nbreak\"",
        "\"bad escape \\x\"",
        "\"escape at the end \\",
        "\"\xff\"",
        "\"\x80\"",
        "\"\xc0\xaf\"",          // overlong
        "\"\xc2\"",              // cut short
        "\"\xe0\x80\x80\"",      // overlong
        "\"\xed\xa0\x80\"",      // a surrogate
        "\"\xf0\x80\x80\x80\"",  // overlong
        "\"\xf4\x90\x80\x80\"",  // past U+10FFFF
        "\"\xf5\x80\x80\x80\"",
        std::string("[1, \0]", 6),
        "\xef\xbb\xbf{\"bom\": 1}x",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // Guards the table itself: a text nlohmann-json accepts would have no refusal to compare
        // with.
        ASSERT_FALSE(json::accept(text)) << "not a fault";
        // TryParse reports a fault by an empty result alone. The wording comes from the scene
        // reader, which is asked next.
        EXPECT_FALSE(QuickJsonParser::TryParse(text, kDepth).has_value());
        try {
            const json parsed = SceneReader::Parse(text, "f.json");
            (void)parsed;
            ADD_FAILURE() << "read";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.Message(), MalformedMessage(text));
        }
    }
}

TEST(QuickJsonParserTest, WellFormedTextItLeavesToTheFullReaderReadsTheSame) {
    // Escapes of code points, numbers too small for a double, a byte order mark.
    const char* const texts[] = {R"("\u00e9 \uD83D\uDE00 \u0000")", "1e-400", "-1e-400", "\xef\xbb\xbf{\"bom\": 1}"};
    // TryParse is not called directly here: these texts only have to come out right in the end, so
    // the quick reader may learn to take them without breaking this test.
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(SameTree(SceneReader::Parse(text, "f.json"), json::parse(text)));
    }
}

TEST(QuickJsonParserTest, KeysGivenTwiceAndDeepNestingAreLeftToTheFullReader) {
    struct Case {
        std::string text;
        const char* message;
    };
    // nlohmann-json accepts a repeated key and keeps the last value, so it cannot serve as
    // reference here; the words are the scene reader's own, with the path b.c. Objects count as
    // levels too: in the third case one object around 100 arrays makes 101.
    const Case cases[] = {
        {R"({"a": 1, "b": {"c": 1, "c": 2}})", "f.json: field b.c: the key \"c\" appears twice in one object"},
        {std::string(kDepth + 1, '[') + std::string(kDepth + 1, ']'), "f.json: values are nested deeper than 100"},
        {"{\"a\": " + std::string(kDepth, '[') + std::string(kDepth, ']') + "}",
         "f.json: values are nested deeper than 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(QuickJsonParser::TryParse(c.text, kDepth).has_value());
        try {
            const json parsed = SceneReader::Parse(c.text, "f.json");
            (void)parsed;
            ADD_FAILURE() << "read";
        } catch (const SceneError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Exactly as deep as allowed is read.
    const std::string deepest = std::string(kDepth, '[') + std::string(kDepth, ']');
    ASSERT_TRUE(QuickJsonParser::TryParse(deepest, kDepth).has_value());
    EXPECT_TRUE(SameTree(*QuickJsonParser::TryParse(deepest, kDepth), json::parse(deepest)));
}

// The bundled files, cut and spliced at random (the same way every run): whatever the
// quick reader takes nlohmann-json reads alike, and what it refuses the scene reader
// refuses with nlohmann-json's own words.
TEST(QuickJsonParserTest, AgreesWithNlohmannJsonOnDamagedSceneFiles) {
    // At least one scene must be found, since the rounds below take a remainder by the number of
    // files.
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(fs::path(PLATFORMER_CONTENT_DIR) / "scenes"))
        if (entry.path().extension() == ".json") files.push_back(ReadText(entry.path()));
    ASSERT_FALSE(files.empty());
    // The fixed seed and plain remainders are used because mt19937 is specified number for number,
    // while the standard distributions may differ between libraries.
    std::mt19937 random(11);
    // Picked one byte at a time: JSON punctuation, parts of numbers, letters of true, false and
    // null, and bytes that spoil UTF-8 when they land alone.
    const std::string pieces = "{}[],:\"\\ 0123456789.eE+-tfnul\xc3\xa9\x80\xff";
    int quick = 0, refused = 0;
    for (int round = 0; round < 250; ++round) {
        std::string text = files[random() % files.size()];
        for (int cut = 0, cuts = 1 + static_cast<int>(random() % 3); cut < cuts; ++cut) {
            // Needs text that is not empty. A cut erases at most 4 bytes and there are at most 3
            // cuts, so a file of 9 bytes or more still has one left when the last cut is placed.
            const std::size_t at = random() % text.size();
            switch (random() % 3) {
                case 0: text.erase(at, 1 + random() % 4); break;
                case 1: text.insert(at, 1, pieces[random() % pieces.size()]); break;
                default: text[at] = pieces[random() % pieces.size()];
            }
        }
        SCOPED_TRACE(text);
        // Stays empty when nlohmann-json refuses the damaged text.
        std::optional<json> reference;
        try {
            reference = json::parse(text);
        } catch (const json::exception&) {}
        const std::optional<json> read = QuickJsonParser::TryParse(text, kDepth);
        // The check runs one way: a quick result needs a matching reference, but an empty one
        // beside a good reference is allowed, because the quick reader may leave sound text to the
        // full one.
        if (read) {
            ++quick;
            ASSERT_TRUE(reference.has_value());
            ASSERT_TRUE(SameTree(*read, *reference));
        }
        if (!reference) {
            ++refused;
            try {
                const json parsed = SceneReader::Parse(text, "f.json");
                (void)parsed;
                ADD_FAILURE() << "read";
            } catch (const SceneError& e) {
                EXPECT_EQ(e.Message(), MalformedMessage(text));
            }
        }
    }
    // Both sides of the comparison were met often.
    EXPECT_GT(quick, 40);
    EXPECT_GT(refused, 40);
}

}  // namespace
