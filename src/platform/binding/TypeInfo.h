#pragma once
// What the engine knows of one component type by name: how to add it to an
// object, its fields as a scene sets them, and its entry points.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/binding/Argument.h"
#include "platform/binding/FieldContext.h"
#include "platform/binding/InputContext.h"

namespace engine {

class Component;
class GameObject;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, FieldContext&)> read;
};

struct EntryInfo {
    enum class Takes { Nothing, Bool, Int, Float, String, Input };
    std::string name;
    Takes takes = Takes::Nothing;
    std::function<void(Component&, const Argument&)> call;          // for Nothing..String
    std::function<void(Component&, const InputContext&)> callInput;  // for Input

    // Whether a call may pass this argument ("Nothing" drops one it is given).
    bool Accepts(const Argument& arg) const;
};

// "nothing", "a bool", "an int", "a float", "a string", "an input action".
const char* KindName(EntryInfo::Takes takes);
const char* KindName(const Argument& arg);

struct TypeInfo {
    std::string name;
    int typeIndex = -1;
    std::function<Component&(GameObject&)> add;
    std::vector<FieldInfo> fields;  // in declaration order
    std::vector<EntryInfo> entries;

    const FieldInfo* FindField(std::string_view n) const;
    const EntryInfo* FindEntry(std::string_view n) const;
};

}  // namespace engine
