#pragma once
// How a field of each C++ type is read from a scene file value.
// Specialise FieldCodec<T> for new field types.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/binding/FieldContext.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {

template <class T, class Enable = void>
struct FieldCodec;  // no reader for this field type: add a specialisation

template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, bool& out) {
        if (!v.is_boolean()) ctx.Fail("expected true or false");
        out = v.get<bool>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, T& out) {
        if (!v.is_number_integer()) ctx.Fail("expected a whole number");
        out = v.get<T>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, T& out) {
        if (!v.is_number()) ctx.Fail("expected a number");
        out = v.get<T>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, T& out) {
        if (!v.is_number_integer()) ctx.Fail("expected a whole number");
        out = static_cast<T>(v.get<std::underlying_type_t<T>>());
    }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, std::string& out) {
        if (!v.is_string()) ctx.Fail("expected a string");
        out = v.get<std::string>();
    }
};

template <>
struct FieldCodec<Vec2> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, Vec2& out) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            ctx.Fail("expected [x, y]");
        out = {v[0].get<float>(), v[1].get<float>()};
    }
};

template <>
struct FieldCodec<Vec3> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, Vec3& out) {
        if (!v.is_array() || v.size() < 2 || v.size() > 3) ctx.Fail("expected [x, y] or [x, y, z]");
        for (const auto& e : v)
            if (!e.is_number()) ctx.Fail("expected [x, y] or [x, y, z]");
        out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f};
    }
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, Ref<GameObject>& out) { out = ctx.ObjectFor(v); }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, Ref<T>& out) {
        Component* c = ctx.ComponentFor(v);
        T* typed = dynamic_cast<T*>(c);
        if (c && !typed) ctx.Fail("the referenced component has another type");
        out = typed;
    }
};

template <>
struct FieldCodec<TemplateRef> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, TemplateRef& out) { out = ctx.TemplateFor(v); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, std::vector<T>& out) {
        if (!v.is_array()) ctx.Fail("expected a list");
        out.clear();
        out.reserve(v.size());
        for (const auto& e : v) FieldCodec<T>::Read(e, ctx, out.emplace_back());
    }
};

}  // namespace engine
