#pragma once
// One scene file as read and checked by SceneReader: its objects (with nested
// children and components whose field values stay JSON until a builder reads
// them into the components), its templates and every id in the file.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace engine {

struct SceneModel {
    struct Component {
        std::string type;
        std::string id;  // empty: nothing refers to it
        bool enabled = true;
        nlohmann::json fields = nlohmann::json::object();
        int slot = 0;  // index among every component of the file
    };

    struct Object {
        std::string id;  // empty: nothing refers to it
        std::string name;
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        Vec3 position{};     // local, relative to the parent
        float rotation = 0;  // local, degrees about z
        Vec3 scale{1, 1, 1};
        std::string parent;  // id of another scene object (top-level objects only)
        std::vector<Component> components;
        std::vector<Object> children;
        std::string label;  // how messages name it
        int slot = 0;       // index among every object of the file
    };

    struct Id {
        enum class Kind { Object, Component, Template };
        Kind kind = Kind::Object;
        int slot = 0;    // object or component slot; template index for templates
        int owner = -1;  // the template it lies in, -1 for the scene itself
        std::string label;
    };

    // Slots of the objects and components that belong to one template.
    struct Range {
        int objectBegin = 0, objectEnd = 0;
        int componentBegin = 0, componentEnd = 0;
    };

    std::string file;
    int buildIndex = -1;  // -1 when the file names none
    std::vector<Object> objects;
    std::vector<Object> templates;
    std::vector<Range> templateRanges;  // parallel to templates
    std::map<std::string, Id, std::less<>> ids;
    int sceneObjects = 0, sceneComponents = 0;  // scene slots come first: [0, sceneObjects)
    int objectSlots = 0, componentSlots = 0;
};

}  // namespace engine
