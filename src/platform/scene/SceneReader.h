#pragma once
// Reads scene files (JSON) into SceneModel, refusing anything it does not know.
// Field values stay JSON; SceneBuilder checks them against the registered types.
//
// A scene file:
//
//   {
//     "buildIndex": 4,                         required in a scene set; unique in the set
//     "objects": [                             placed in the scene, created in this order
//       {
//         "id": "player",                      optional; unique among every id of the file
//         "name": "Player",                    optional; default: the id, else "GameObject"
//         "tag": "Player", "layer": 8,         optional; "Untagged" and 0 to 31 (default 0)
//         "active": true,                      optional, default true
//         "position": [0, 1], "rotation": 0, "scale": [1, 1],
//                                              optional, local to the parent ([x, y] or
//                                              [x, y, z]; degrees about z)
//         "parent": "world",                   optional, top-level objects only: another
//                                              scene object's id (or nest it in "children")
//         "components": [
//           {"type": "Rigidbody",              a registered type name
//            "id": "playerBody",               optional
//            "enabled": false,                 optional, default true
//            "fields": {"gravityScale": 3}}    optional; names as the type lists them
//         ],
//         "children": [ { ...an object... } ]  optional, nested at most 32 deep
//       }
//     ],
//     "templates": [                           optional; not placed, Instantiate makes copies
//       {"id": "bullet", "name": "Bullet",     an id is required; no position, rotation or
//        "components": [...], "children": [...]}   parent (Instantiate gives them)
//     ]
//   }
//
// Field values name other things of the same file by id: {"object": "id"},
// {"component": "id"}, {"object": "id", "type": "TypeName"}, {"template": "id"};
// shared assets by name ("clip": "Jump"). See FieldCodec.h for every value form.
// Objects inside a template are only referred to from that same template.
// Keys are matched exactly; an unknown key, a key given twice in one object,
// values nested more than 100 deep, objects more than 32 deep and more than
// kMaxObjects objects or components in one file are refused.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/SceneModel.h"

namespace engine {

class SceneReader {
public:
    static constexpr int kMaxJsonDepth = 100;
    static constexpr int kMaxHierarchyDepth = 32;
    // Objects (templates' included) and components per file.
    static constexpr int kMaxObjects = 100000;

    // Parses JSON text; throws SceneError naming the file for malformed text, a key
    // given twice in one object or values nested too deep.
    static nlohmann::json Parse(std::string_view text, const std::string& file);
    // Parse then Read, in one pass over the text for a good file; a file with a fault
    // is refused with the same SceneError as from Parse and Read.
    static SceneModel ReadText(std::string_view text, const std::string& file);
    // Checks a scene document's structure, ids and hierarchy; throws SceneError.
    static SceneModel Read(const nlohmann::json& document, const std::string& file);
    // The same, taking the document's field values instead of copying them.
    static SceneModel Read(nlohmann::json&& document, const std::string& file);
};

}  // namespace engine
