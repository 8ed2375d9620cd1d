/*
 * Reads JSON text in one forward pass, by recursive descent, straight into an nlohmann json value.
 * TryParse hands a Parser the text; Document reads one Value, which picks Object, Array, String,
 * Word or Number from the next character, and the first two call Value again for what they hold.
 * All of them share the cursor p_, which moves towards end_ and is not set back. The first step to
 * return false ends the whole attempt, so a half-filled result needs no repair: TryParse drops it
 * and returns nullopt.
 */
#include "platform/scene/QuickJsonParser.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

namespace engine {
namespace {

using nlohmann::json;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Each step reads one piece of the grammar in place, or returns false to give up.
class Parser {
public:
    Parser(std::string_view text, int maxDepth)
        : p_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

    // Trailing space is allowed but anything else after the value is refused, so "1 2" fails
    // although 1 was read.
    bool Document(json& out) {
        if (!Value(out, 0)) return false;
        SkipSpace();
        return p_ == end_;
    }

private:
    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool At(char c) const { return p_ != end_ && *p_ == c; }

    // depth: how many arrays and objects hold this value.
    bool Value(json& out, int depth) {
        SkipSpace();
        if (p_ == end_) return false;
        switch (*p_) {
            // The depth passed on counts the container itself: with maxDepth 2, [[1]] reaches
            // depth 2 and passes, while a third bracket arrives with 3 and fails.
            case '{': return Object(out, depth + 1);
            case '[': return Array(out, depth + 1);
            case '"': out = json::string_t(); return String(out.get_ref<json::string_t&>());
            case 't': out = true; return Word("true");
            case 'f': out = false; return Word("false");
            case 'n': return Word("null");  // out is null already
            default: return Number(out);
        }
    }

    bool Object(json& out, int depth) {
        if (depth > maxDepth_) return false;
        ++p_;
        out = json::object();
        auto& members = out.get_ref<json::object_t&>();
        SkipSpace();
        if (At('}')) {
            ++p_;
            return true;
        }
        for (;;) {
            SkipSpace();
            if (!At('"')) return false;
            std::string key;
            if (!String(key)) return false;
            SkipSpace();
            if (!At(':')) return false;
            ++p_;
            auto [at, added] = members.try_emplace(std::move(key));
            if (!added) return false;  // a key given twice: the full parser names it
            if (!Value(at->second, depth)) return false;
            SkipSpace();
            // After a comma the loop wants another quoted key, so {"a":1,} is refused at the
            // brace.
            if (At(',')) {
                ++p_;
                continue;
            }
            if (At('}')) {
                ++p_;
                return true;
            }
            return false;
        }
    }

    bool Array(json& out, int depth) {
        if (depth > maxDepth_) return false;
        ++p_;
        out = json::array();
        auto& items = out.get_ref<json::array_t&>();
        SkipSpace();
        if (At(']')) {
            ++p_;
            return true;
        }
        for (;;) {
            // The reference from emplace_back stays valid while Value runs, since a nested array
            // grows its own vector and not this one. A closing bracket after a comma reaches
            // Number and fails there, so [1,] is refused.
            if (!Value(items.emplace_back(), depth)) return false;
            SkipSpace();
            if (At(',')) {
                ++p_;
                continue;
            }
            if (At(']')) {
                ++p_;
                return true;
            }
            return false;
        }
    }

    // Plain runs are appended whole; a \u escape is left to the full parser.
    bool String(std::string& out) {
        ++p_;  // the opening quote
        const char* run = p_;
        while (p_ != end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.append(run, p_);
                ++p_;
                return true;
            }
            if (c == '\\') {
                // The plain run before the backslash is kept first; run then restarts after the
                // escape. For a\nb that appends a, then a line feed, then b.
                out.append(run, p_);
                if (++p_ == end_) return false;
                const char escaped = Unescaped(*p_);
                // Zero can mean failure here because no accepted escape stands for a NUL
                // character.
                if (!escaped) return false;
                out += escaped;
                run = ++p_;
            } else if (c < 0x80) {
                if (c < 0x20) return false;  // control characters must be escaped
                ++p_;
            } else {
                const int length = Utf8Length();
                if (!length) return false;
                p_ += length;
            }
        }
        return false;
    }

    static char Unescaped(char c) {
        switch (c) {
            case '"': return '"';
            case '\\': return '\\';
            case '/': return '/';
            case 'b': return '\b';
            case 'f': return '\f';
            case 'n': return '\n';
            case 'r': return '\r';
            case 't': return '\t';
            default: return 0;
        }
    }

    // The length of the well-formed UTF-8 sequence of two to four bytes at p_, else 0.
    int Utf8Length() const {
        const auto in = [&](std::ptrdiff_t i, unsigned lo, unsigned hi) {
            // A sequence cut off by the end of the text is refused before p_[i] is read.
            if (end_ - p_ <= i) return false;
            const auto c = static_cast<unsigned char>(p_[i]);
            return c >= lo && c <= hi;
        };
        const auto lead = static_cast<unsigned char>(*p_);
        if (lead >= 0xC2 && lead <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
        if (lead >= 0xE0 && lead <= 0xEF)  // no overlong forms, no surrogates
            return in(1, lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
        if (lead >= 0xF0 && lead <= 0xF4)  // no overlong forms, nothing past U+10FFFF
            return in(1, lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF) && in(2, 0x80, 0xBF) &&
                           in(3, 0x80, 0xBF)
                       ? 4
                       : 0;
        // Stray continuation bytes 0x80 to 0xBF, and leads 0xC0, 0xC1 and from 0xF5 up, land here.
        return 0;
    }

    // Letters after the word are left for the caller: truex reads true, then fails on x as neither
    // a comma, a closing bracket nor the end.
    bool Word(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    void Digits() {
        while (p_ != end_ && IsDigit(*p_)) ++p_;
    }

    // Typed as nlohmann-json types numbers: whole ones unsigned, or signed when negative,
    // and a float when they have a fraction or exponent or fit neither.
    bool Number(json& out) {
        const char* begin = p_;
        const bool negative = At('-');
        if (negative) ++p_;
        if (p_ == end_ || !IsDigit(*p_)) return false;
        // A leading zero stands alone: 01 reads as 0 and the 1 left over is refused by the caller.
        if (*p_++ != '0') Digits();
        bool whole = true;
        if (At('.')) {
            whole = false;
            if (++p_ == end_ || !IsDigit(*p_)) return false;
            Digits();
        }
        if (At('e') || At('E')) {
            whole = false;
            ++p_;
            if (At('+') || At('-')) ++p_;
            if (p_ == end_ || !IsDigit(*p_)) return false;
            Digits();
        }
        if (whole && negative) {
            std::int64_t value = 0;
            // from_chars reports a range error instead of wrapping, and the code goes on to the
            // double below. So -9223372036854775808 stays an integer, while one less becomes a
            // float.
            if (std::from_chars(begin, p_, value).ec == std::errc()) {
                out = value;
                return true;
            }
        } else if (whole) {
            std::uint64_t value = 0;
            if (std::from_chars(begin, p_, value).ec == std::errc()) {
                out = value;
                return true;
            }
        }
        double value = 0;
        const auto [end, error] = std::from_chars(begin, p_, value);
        // 1e400 is out of range for a double and is given up, not turned into infinity.
        if (error != std::errc() || end != p_ || !std::isfinite(value)) return false;
        out = value;
        return true;
    }

    const char* p_;
    const char* end_;
    int maxDepth_;
};

}  // namespace

std::optional<json> QuickJsonParser::TryParse(std::string_view text, int maxDepth) {
    json document;
    if (!Parser(text, maxDepth).Document(document)) return std::nullopt;
    return document;
}

}  // namespace engine
