/*
 * Maps a tag to a fixed label for messages; a number outside the enum, as a cast raw byte can
 * give, yields "unknown".
 */
#include "platform/storage/SerialisedObject.h"

namespace engine {

const char* SerialisedObject::TagName(Tag tag) {
    switch (tag) {
        case Tag::Int32: return "int32";
        case Tag::Float32: return "float32";
        case Tag::Bool: return "bool";
        case Tag::Int32List: return "list of int32";
        case Tag::String: return "string";
    }
    return "unknown";
}

}  // namespace engine
