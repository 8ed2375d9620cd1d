#pragma once
// A quick reader for the common case: well-formed JSON text with no key given twice
// and no deeper nesting than allowed. It takes only what it can read plainly and
// gives up on anything else (a fault, a key given twice, a \u escape, a number it
// cannot convert exactly), so that the caller reads the text again with the full
// parser, which names the fault. Whatever it returns, nlohmann-json's own parser
// makes of the same text, value for value.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class QuickJsonParser {
public:
    // maxDepth: how many arrays and objects may nest, the outermost included.
    static std::optional<nlohmann::json> TryParse(std::string_view text, int maxDepth);
};

}  // namespace engine
