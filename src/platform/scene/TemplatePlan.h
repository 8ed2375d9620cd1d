#pragma once
// One template of a scene file, decoded once when the file is checked: the
// objects and components each copy is made of, in creation order, and their
// field values ready to set, so a copy needs neither the file nor a name lookup.
#include <functional>
#include <string>
#include <vector>

#include "platform/binding/TypeInfo.h"
#include "platform/core/Math.h"

namespace engine {

class Component;
class GameObject;

struct TemplatePlan {
    struct Object {
        std::string name;
        std::string tag;
        int layer = 0;
        bool active = true;
        Vec3 position{};
        float rotation = 0;
        Vec3 scale{1, 1, 1};
        int parent = -1;       // index in objects (before this one); -1 for the root
        int componentEnd = 0;  // its components end here in components, after the previous object's
        std::string label;     // how messages name it
        bool tagged = false;   // tag is not a new object's
        bool placed = false;   // position, rotation or scale is not a new object's
    };
    struct Component {
        engine::Component& (*add)(GameObject&) = nullptr;  // the type's
        bool enabled = true;
        std::vector<FieldSetter> fields;  // in the type's field order, only those the file sets
    };

    std::string name;             // the root's, known before the rest is decoded
    std::vector<Object> objects;  // [0] is the root; parents come before their children
    std::vector<Component> components;
};

// A file's templates, by index.
using TemplatePlans = std::vector<TemplatePlan>;

}  // namespace engine
