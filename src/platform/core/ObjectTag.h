#pragma once
// An object's tag: the number of its text in a table of every tag text given, so
// that it takes four bytes among an object's hot fields. Comparing with a name
// written in the code compares that name's key, worked out when compiling, with the
// key of the tag's text, and reads the text only when they match.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class ObjectTag {
public:
    static constexpr std::uint64_t KeyOf(std::string_view text) {
        std::uint64_t key = 14695981039346656037ull;  // FNV-1a
        for (const char c : text) key = (key ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return key;
    }

    // A tag name written in the code, with its key.
    struct Name {
        template <std::size_t N>
        consteval Name(const char (&literal)[N]) : text(literal), key(KeyOf(text)) {}
        explicit Name(std::string_view t) : text(t), key(KeyOf(t)) {}
        std::string_view text;
        std::uint64_t key;
    };

    ObjectTag();  // "Untagged"
    ObjectTag& operator=(std::string_view text);

    // Always inline, so that a name written in the code is a constant key here: a tag that
    // is not it costs a compare, and only a match reads the texts.
    [[gnu::always_inline]] bool Is(Name name) const { return keys_[id_] == name.key && HasText(name.text); }
    bool operator==(std::string_view text) const { return Is(Name(text)); }
    bool operator==(const ObjectTag&) const = default;  // equal texts share a number
    const std::string& str() const { return TextOf(id_); }
    operator const std::string&() const { return str(); }

private:
    // Single-threaded, like the handle table. Key 0 is "Untagged"'s, there once any
    // tag has been made.
    static constinit inline std::vector<std::uint64_t> keys_;
    static const std::string& TextOf(std::uint32_t id);
    bool HasText(std::string_view text) const;

    std::uint32_t id_ = 0;
};

std::ostream& operator<<(std::ostream& out, const ObjectTag& tag);

}  // namespace engine
