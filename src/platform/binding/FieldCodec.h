#pragma once
// How a field of each C++ type is read from a scene file value, written as one
// (a default for the type list), and named in the type list ("list of ref Door").
// Specialise FieldCodec<T> for new field types with Read, Write and Word; plain
// records list their fields with RecordBuilder (RecordBuilder.h). Values of the
// wrong kind or out of the type's range are refused through FieldContext::Fail,
// never narrowed. References are written as null: a default instance holds none,
// and a live target has no scene id to write.
//
//   bool                  true / false
//   integers, enums       whole numbers within the type's range; an enum names its
//                         values by a function found beside it, in value order from 0:
//                           constexpr std::array<const char*, 2> EnumNames(Box::Direction)
//   float, double         numbers within the type's range
//   std::string           "text"
//   Vec2, Vec3            [x, y] / [x, y] or [x, y, z]
//   Ref<GameObject>       {"object": "id"} or null
//   Ref<SomeComponent>    {"component": "id"}, {"object": "id", "type": "Name"},
//                         {"object": "id"} (its first component of the field's type) or null
//   TemplateRef           {"template": "id"} or null
//   LayerMask             a mask number, or a list of layers [0, 8, 9]
//   AssetRef<A>           the name of a shared asset of A's registered kind, or null
//                         (AudioClipRef, PhysicsMaterialRef, AnimatorControllerRef, ...)
//   Argument              null, true / false, 3 (int), 3.5 (float), "text"
//   Callback              {"target": {"object": "id"}, "component": "Name" (optional),
//                          "entry": "Name", "argument": value (optional)}
//   std::vector<T>        [ ... ]
//   std::optional<T>      null or a T
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/binding/Argument.h"
#include "platform/binding/FieldContext.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/scene/SceneAssets.h"
#include "platform/ui/Callback.h"

namespace engine {

class TypeRegistry;

template <class T, class Enable = void>
struct FieldCodec;  // no reader for this field type: add a specialisation

namespace detail {

// A float that a 32-bit float field can hold.
float ReadFloat(const nlohmann::json& v, FieldContext& ctx);
// As short as reads back the same float: 0.1, and 2 rather than 2.0.
nlohmann::json WriteFloat(float f);
// The name of the registered type T was registered under, or a generic phrase.
std::string ComponentTypeName(const FieldContext& ctx, int typeIndex);
// The registered name of a component type, else its C++ name.
std::string ComponentWord(const TypeRegistry& types, int typeIndex, const std::type_info& type);
// "clip asset": the registered kind's word.
std::string AssetWord(const TypeRegistry& types, int assetType);
// "Box::Direction {0 Vertical, 1 Horizontal}"; names may be empty.
std::string EnumWord(const std::type_info& type, const char* const* names, std::size_t count);

template <class E>
concept NamedEnum = requires(E e) {
    EnumNames(e);
};

}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, bool& out) {
        if (!v.is_boolean()) ctx.Fail("expected true or false");
        out = v.get<bool>();
    }
    static void Write(bool value, nlohmann::json& out) { out = value; }
    static std::string Word(const TypeRegistry&) { return "bool"; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, T& out) {
        if (!v.is_number_integer()) ctx.Fail("expected a whole number");
        constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        if (v.is_number_unsigned()) {
            const auto n = v.get<std::uint64_t>();
            if (n > kMax) ctx.Fail("whole number out of range");
            out = static_cast<T>(n);
            return;
        }
        const auto n = v.get<std::int64_t>();
        if (n < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            (n > 0 && static_cast<std::uint64_t>(n) > kMax))
            ctx.Fail("whole number out of range");
        out = static_cast<T>(n);
    }
    static void Write(T value, nlohmann::json& out) { out = value; }
    static std::string Word(const TypeRegistry&) { return "int"; }
};

template <>
struct FieldCodec<float> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, float& out) { out = detail::ReadFloat(v, ctx); }
    static void Write(float value, nlohmann::json& out) { out = detail::WriteFloat(value); }
    static std::string Word(const TypeRegistry&) { return "float"; }
};

template <>
struct FieldCodec<double> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, double& out) {
        if (!v.is_number()) ctx.Fail("expected a number");
        out = v.get<double>();
        if (!std::isfinite(out)) ctx.Fail("number out of range");
    }
    static void Write(double value, nlohmann::json& out) { out = value; }
    static std::string Word(const TypeRegistry&) { return "double"; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, T& out) {
        std::underlying_type_t<T> raw{};
        FieldCodec<std::underlying_type_t<T>>::Read(v, ctx, raw);
        out = static_cast<T>(raw);
    }
    static void Write(T value, nlohmann::json& out) { out = static_cast<std::underlying_type_t<T>>(value); }
    static std::string Word(const TypeRegistry&) {
        if constexpr (detail::NamedEnum<T>) {
            const auto names = EnumNames(T{});
            return detail::EnumWord(typeid(T), names.data(), names.size());
        } else {
            return detail::EnumWord(typeid(T), nullptr, 0);
        }
    }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, std::string& out) {
        if (!v.is_string()) ctx.Fail("expected a string");
        out = v.get<std::string>();
    }
    static void Write(const std::string& value, nlohmann::json& out) { out = value; }
    static std::string Word(const TypeRegistry&) { return "string"; }
};

template <>
struct FieldCodec<Vec2> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, Vec2& out) {
        if (!v.is_array() || v.size() != 2) ctx.Fail("expected [x, y]");
        out = {detail::ReadFloat(v[0], ctx), detail::ReadFloat(v[1], ctx)};
    }
    static void Write(Vec2 value, nlohmann::json& out) {
        out = {detail::WriteFloat(value.x), detail::WriteFloat(value.y)};
    }
    static std::string Word(const TypeRegistry&) { return "Vec2"; }
};

template <>
struct FieldCodec<Vec3> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, Vec3& out) {
        if (!v.is_array() || v.size() < 2 || v.size() > 3) ctx.Fail("expected [x, y] or [x, y, z]");
        out = {detail::ReadFloat(v[0], ctx), detail::ReadFloat(v[1], ctx),
               v.size() == 3 ? detail::ReadFloat(v[2], ctx) : 0.0f};
    }
    static void Write(Vec3 value, nlohmann::json& out) {
        out = {detail::WriteFloat(value.x), detail::WriteFloat(value.y), detail::WriteFloat(value.z)};
    }
    static std::string Word(const TypeRegistry&) { return "Vec3"; }
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, Ref<GameObject>& out) { out = ctx.ObjectFor(v); }
    static void Write(const Ref<GameObject>&, nlohmann::json& out) { out = nullptr; }
    static std::string Word(const TypeRegistry&) { return "ref GameObject"; }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, Ref<T>& out) {
        if (v.is_object() && v.size() == 1 && v.contains("object")) {
            GameObject* go = ctx.ObjectFor(v);
            T* found = go ? go->GetComponent<T>() : nullptr;
            if (go && !found)
                ctx.Fail("object \"" + v["object"].get<std::string>() + "\" has no " +
                         detail::ComponentTypeName(ctx, TypeIdOf<T>()));
            out = found;
            return;
        }
        Component* c = ctx.ComponentFor(v);
        T* typed = dynamic_cast<T*>(c);
        if (c && !typed) ctx.Fail("the referenced component is not a " + detail::ComponentTypeName(ctx, TypeIdOf<T>()));
        out = typed;
    }
    static void Write(const Ref<T>&, nlohmann::json& out) { out = nullptr; }
    static std::string Word(const TypeRegistry& types) {
        return "ref " + detail::ComponentWord(types, TypeIdOf<T>(), typeid(T));
    }
};

template <>
struct FieldCodec<TemplateRef> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, TemplateRef& out) { out = ctx.TemplateFor(v); }
    static void Write(const TemplateRef&, nlohmann::json& out) { out = nullptr; }
    static std::string Word(const TypeRegistry&) { return "template"; }
};

template <>
struct FieldCodec<LayerMask> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, LayerMask& out);
    static void Write(LayerMask value, nlohmann::json& out) { out = value.value; }
    static std::string Word(const TypeRegistry&) { return "LayerMask"; }
};

// A shared asset of a registered kind, by name (AssetKinds.h).
template <class A>
struct FieldCodec<std::shared_ptr<const A>> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, std::shared_ptr<const A>& out) {
        const AssetKinds::Kind* kind = ctx.AssetKindOf(TypeIdOf<A>());
        if (!kind) ctx.Fail("no kind of shared asset is registered for this field");
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!v.is_string()) ctx.Fail("expected the name of a " + kind->word + " or null");
        const std::string& name = v.get_ref<const std::string&>();
        const SceneAssets* assets = ctx.SharedAssets();
        out = assets ? assets->Get<A>(name) : nullptr;
        if (!out) ctx.Fail("no " + kind->word + " is named \"" + name + "\" among the shared assets");
    }
    static void Write(const std::shared_ptr<const A>&, nlohmann::json& out) { out = nullptr; }
    static std::string Word(const TypeRegistry& types) { return detail::AssetWord(types, TypeIdOf<A>()); }
};

template <>
struct FieldCodec<Argument> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, Argument& out);
    static void Write(const Argument& value, nlohmann::json& out);
    static std::string Word(const TypeRegistry&) { return "argument"; }
};

// Checks the target, the entry point and the argument against the registered types.
template <>
struct FieldCodec<Callback> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, Callback& out);
    static void Write(const Callback& value, nlohmann::json& out);
    static std::string Word(const TypeRegistry&) { return "callback"; }
};

// null reads as absent.
template <class T>
struct FieldCodec<std::optional<T>> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, std::optional<T>& out) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        FieldCodec<T>::Read(v, ctx, out.emplace());
    }
    static void Write(const std::optional<T>& value, nlohmann::json& out) {
        if (value)
            FieldCodec<T>::Write(*value, out);
        else
            out = nullptr;
    }
    static std::string Word(const TypeRegistry& types) { return FieldCodec<T>::Word(types) + " or null"; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, std::vector<T>& out) {
        if (!v.is_array()) ctx.Fail("expected a list");
        out.clear();
        out.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            FieldContext::Scope step(ctx, i);
            T value{};
            FieldCodec<T>::Read(v[i], ctx, value);
            out.push_back(std::move(value));
        }
    }
    static void Write(const std::vector<T>& value, nlohmann::json& out) {
        out = nlohmann::json::array();
        for (const T& item : value) FieldCodec<T>::Write(item, out.emplace_back());
    }
    static std::string Word(const TypeRegistry& types) { return "list of " + FieldCodec<T>::Word(types); }
};

}  // namespace engine
