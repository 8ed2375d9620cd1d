#pragma once
// What a field reader needs from the scene being read: references to its
// objects, components, templates and assets, the type table, and a way to
// report a bad value that names where it sits (e.g. "sounds[2].clip").
#include <array>
#include <charconv>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/binding/AssetKinds.h"
#include "platform/binding/CopyTargets.h"
#include "platform/core/Template.h"

namespace engine {

class Component;
class GameObject;
class Object;
class SceneAssets;
class TypeRegistry;

class FieldContext {
public:
    // Marks a step into a value (a field name, ".member" or "[index]") while it is read.
    class Scope {
    public:
        Scope(FieldContext& ctx, std::string_view step) : ctx_(ctx) { ctx_.Enter().assign(step); }
        // "Type.field", or ".field" for a member of the value: joined without a string of its own.
        Scope(FieldContext& ctx, std::string_view owner, std::string_view field) : ctx_(ctx) {
            std::string& s = ctx_.Enter();
            s.assign(owner);
            s += '.';
            s += field;
        }
        // "[index]", written into the step's kept string.
        Scope(FieldContext& ctx, std::size_t index) : ctx_(ctx) {
            std::array<char, 24> digits;
            char* end = std::to_chars(digits.data(), digits.data() + digits.size(), index).ptr;
            std::string& s = ctx_.Enter();
            s.assign(1, '[');
            s.append(digits.data(), end);
            s += ']';
        }
        ~Scope() { --ctx_.depth_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FieldContext& ctx_;
    };

    virtual ~FieldContext() = default;
    // The object a reference value names; nullptr for a null reference or a
    // referenced object that no longer exists.
    virtual GameObject* ObjectFor(const nlohmann::json& ref) = 0;
    // The component a reference value names; nullptr as for ObjectFor.
    virtual Component* ComponentFor(const nlohmann::json& ref) = 0;
    virtual TemplateRef TemplateFor(const nlohmann::json& ref) = 0;
    // While a template is decoded: the slot of an object or component that a value
    // read in it refers to, and the index of a template it names (-1: none).
    virtual RefTarget TargetOf(const Object*) { return {}; }
    virtual int TemplateIndexOf(const Template&) { return -1; }
    // The scene set's shared assets; nullptr when it has none.
    virtual const SceneAssets* SharedAssets() const { return nullptr; }
    // The registered kind of shared asset of that type (TypeIdOf), or nullptr.
    const AssetKinds::Kind* AssetKindOf(int assetType) const;
    virtual const TypeRegistry& Types() const = 0;
    // Throws the loader's error, naming the current file, object and field.
    [[noreturn]] virtual void Fail(const std::string& message) = 0;

    // The steps entered so far, joined: "sounds[2].clip".
    std::string FieldPath() const {
        std::string out;
        for (std::size_t i = 0; i < depth_; ++i) out += path_[i];
        return out;
    }

private:
    // Steps keep their strings once made: reading many values allocates none.
    std::string& Enter() {
        if (depth_ == path_.size()) path_.emplace_back();
        return path_[depth_++];
    }

    std::vector<std::string> path_;
    std::size_t depth_ = 0;
};

}  // namespace engine
