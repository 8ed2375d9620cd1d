#pragma once
// A fault in a scene set's files: names the file, the object (or asset entry)
// and the field where it sits, when there is one.
//
//   level.scene.json: object "player": field Player.moveSpeed: expected a number
#include <stdexcept>
#include <string>

namespace engine {

class SceneError : public std::runtime_error {
public:
    SceneError(std::string file, std::string object, std::string field, std::string message);

    const std::string& File() const { return file_; }
    // How the object is named in the message ("\"player\"", or its name and place without an id).
    const std::string& ObjectLabel() const { return object_; }
    const std::string& Field() const { return field_; }
    const std::string& Message() const { return message_; }

private:
    std::string file_;
    std::string object_;
    std::string field_;
    std::string message_;
};

}  // namespace engine
