#pragma once
// What the engine knows of one component type by name: how to add it to an
// object, its fields as a scene sets them, and its entry points.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/binding/Argument.h"
#include "platform/binding/CopyTargets.h"
#include "platform/binding/FieldContext.h"
#include "platform/binding/InputContext.h"

namespace engine {

class Component;
class GameObject;
class TypeRegistry;

// Sets one field of a template's copy to the value decoded when its file was read.
using FieldSetter = std::function<void(Component&, const CopyTargets&)>;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, FieldContext&)> read;
    // What a scene writes there, named with the registered types: "float", "list of ref Door".
    std::function<std::string(const TypeRegistry&)> type;
    // The field's value as a scene writes it (read from a default instance: its default).
    std::function<void(const Component&, nlohmann::json&)> write;
    // Reads the value into the component as read does, and keeps it decoded: the
    // setter gives every later copy of a template the same value (FieldCopy.h).
    std::function<FieldSetter(Component&, const nlohmann::json&, FieldContext&)> decode;
};

struct EntryInfo {
    enum class Takes { Nothing, Bool, Int, Float, String, Input };
    std::string name;
    Takes takes = Takes::Nothing;
    std::function<void(Component&, const Argument&)> call;           // for Nothing..String
    std::function<void(Component&, const InputContext&)> callInput;  // for Input

    // Whether a call may pass this argument ("Nothing" drops one it is given).
    bool Accepts(const Argument& arg) const;
};

// Something a component of a type cannot work without: another component on its
// object (or, where its lookup goes there, on a parent or a child), or a field
// that the scene must set. The scene-set check refuses an object that lacks one.
struct NeedInfo {
    enum class Where { OnObject, InParents, InChildren, FieldSet };
    Where where = Where::OnObject;
    int typeIndex = -1;    // the component type needed (all but FieldSet)
    std::string typeName;  // its C++ name, for types not registered by name (a base class)
    std::string field;     // FieldSet: the field's name
    std::function<bool(const Component&)> isMet;
};

// "Collider" for engine::Collider.
std::string ShortTypeName(const std::type_info& type);
// "Box::Direction", "Rigidbody::BodyType": the C++ name without the engine's or a file's namespace.
std::string QualifiedTypeName(const std::type_info& type);

// "nothing", "a bool", "an int", "a float", "a string", "an input action".
const char* KindName(EntryInfo::Takes takes);
const char* KindName(const Argument& arg);

struct TypeInfo {
    std::string name;
    int typeIndex = -1;
    Component& (*add)(GameObject&) = nullptr;
    // A default instance on no object, whose fields hold their defaults.
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;  // in declaration order
    std::vector<EntryInfo> entries;
    std::vector<NeedInfo> needs;

    const FieldInfo* FindField(std::string_view n) const;
    const EntryInfo* FindEntry(std::string_view n) const;
};

}  // namespace engine
