#pragma once
// Turns a SerialisedObject into its byte form (see SerialisedObject.h).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/SerialisedObject.h"

namespace engine {

class ObjectWriter {
public:
    // None, with error set, when the object breaks a limit that ObjectReader enforces:
    // nothing is ever written that could not be read back.
    static std::optional<std::vector<std::uint8_t>> Write(const SerialisedObject& object, std::string& error);
};

}  // namespace engine
