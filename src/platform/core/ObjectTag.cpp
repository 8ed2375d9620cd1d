#include "platform/core/ObjectTag.h"

#include <deque>
#include <map>
#include <ostream>

namespace engine {
namespace {

struct Texts {
    std::deque<std::string> byId;                                // a deque keeps its texts in place as it grows
    std::map<std::string_view, std::uint32_t, std::less<>> ids;  // views of byId's texts
};

}  // namespace

// Made on first use, with "Untagged" as 0, while the first tag is made.
static Texts& TheTexts(std::vector<std::uint64_t>& keys) {
    static Texts texts = [&] {
        Texts t;
        t.byId.emplace_back("Untagged");
        t.ids.emplace(t.byId.back(), 0);
        keys.assign(1, ObjectTag::KeyOf("Untagged"));
        return t;
    }();
    return texts;
}

ObjectTag::ObjectTag() { TheTexts(keys_); }

const std::string& ObjectTag::TextOf(std::uint32_t id) { return TheTexts(keys_).byId[id]; }

bool ObjectTag::HasText(std::string_view text) const { return TextOf(id_) == text; }

ObjectTag& ObjectTag::operator=(std::string_view text) {
    Texts& t = TheTexts(keys_);
    auto it = t.ids.find(text);
    if (it == t.ids.end()) {
        const auto id = static_cast<std::uint32_t>(t.byId.size());
        t.byId.emplace_back(text);
        keys_.push_back(KeyOf(text));
        it = t.ids.emplace(t.byId.back(), id).first;
    }
    id_ = it->second;
    return *this;
}

std::ostream& operator<<(std::ostream& out, const ObjectTag& tag) { return out << tag.str(); }

}  // namespace engine
