/*
 * Puts the parts of a scene fault into one line of text, leaving out an empty object or field, and
 * keeps them apart for the accessors.
 */
#include "platform/scene/SceneError.h"

namespace engine {
namespace {

std::string Compose(const std::string& file, const std::string& object, const std::string& field,
                    const std::string& message) {
    std::string text = file;
    if (!object.empty()) text += ": object " + object;
    if (!field.empty()) text += ": field " + field;
    return text + ": " + message;
}

}  // namespace

// The base is initialised before the members, so Compose reads the strings before they are moved
// from.
SceneError::SceneError(std::string file, std::string object, std::string field, std::string message)
    : std::runtime_error(Compose(file, object, field, message)),
      file_(std::move(file)),
      object_(std::move(object)),
      field_(std::move(field)),
      message_(std::move(message)) {}

}  // namespace engine
