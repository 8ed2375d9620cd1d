#pragma once
// A field value of a template, kept once it is read and checked, to be set on
// every later copy without the scene file: plain values (numbers, strings, assets,
// masks, ...) are kept as they are; references are kept as the slot they lead to
// and resolved in each copy (CopyTargets.h).
//
//   FieldCopy<T>::Stored   what is kept
//   FieldCopy<T>::From     keeps a value just read into the template's checked copy
//   FieldCopy<T>::Into     sets a later copy's value
//
// Specialise it beside a new field type that holds references; records list theirs
// through RecordBuilder.
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/binding/CopyTargets.h"
#include "platform/binding/FieldCodec.h"
#include "platform/binding/FieldContext.h"

namespace engine {

template <class T, class Enable = void>
struct FieldCopy {
    static constexpr bool kPlain = true;
    using Stored = T;
    static Stored From(const T& value, FieldContext&) { return value; }
    static void Into(const Stored& kept, const CopyTargets&, T& out) { out = kept; }
};

template <>
struct FieldCopy<Ref<GameObject>> {
    static constexpr bool kPlain = false;
    using Stored = RefTarget;
    static Stored From(const Ref<GameObject>& value, FieldContext& ctx) { return ctx.TargetOf(value.get()); }
    static void Into(const Stored& kept, const CopyTargets& to, Ref<GameObject>& out) {
        out = static_cast<GameObject*>(to.Resolve(kept));
    }
};

template <class T>
struct FieldCopy<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr bool kPlain = false;
    using Stored = RefTarget;
    static Stored From(const Ref<T>& value, FieldContext& ctx) {
        return ctx.TargetOf(static_cast<const Component*>(value.get()));
    }
    // The slot held a T when the template was checked, and every copy has the same parts.
    static void Into(const Stored& kept, const CopyTargets& to, Ref<T>& out) {
        out = static_cast<T*>(static_cast<Component*>(to.Resolve(kept)));
    }
};

template <>
struct FieldCopy<TemplateRef> {
    static constexpr bool kPlain = false;
    using Stored = int;  // the template's index in its file, -1 for none
    static Stored From(const TemplateRef& value, FieldContext& ctx) { return value ? ctx.TemplateIndexOf(*value) : -1; }
    static void Into(const Stored& kept, const CopyTargets& to, TemplateRef& out) {
        out = kept < 0 ? nullptr : to.TemplateAt(kept);
    }
};

template <>
struct FieldCopy<Callback> {
    static constexpr bool kPlain = false;
    struct Stored {
        Callback rest;  // checked against the target when the template was read
        RefTarget target;
    };
    static Stored From(const Callback& value, FieldContext& ctx) {
        Stored kept{value, ctx.TargetOf(value.target.get())};
        kept.rest.target.reset();
        return kept;
    }
    static void Into(const Stored& kept, const CopyTargets& to, Callback& out) {
        out = kept.rest;
        out.target = static_cast<GameObject*>(to.Resolve(kept.target));
    }
};

template <class T>
struct FieldCopy<std::vector<T>, std::enable_if_t<!FieldCopy<T>::kPlain>> {
    static constexpr bool kPlain = false;
    using Stored = std::vector<typename FieldCopy<T>::Stored>;
    static Stored From(const std::vector<T>& value, FieldContext& ctx) {
        Stored kept;
        kept.reserve(value.size());
        for (const T& item : value) kept.push_back(FieldCopy<T>::From(item, ctx));
        return kept;
    }
    static void Into(const Stored& kept, const CopyTargets& to, std::vector<T>& out) {
        out.clear();
        out.reserve(kept.size());
        for (const auto& item : kept) FieldCopy<T>::Into(item, to, out.emplace_back());
    }
};

template <class T>
struct FieldCopy<std::optional<T>, std::enable_if_t<!FieldCopy<T>::kPlain>> {
    static constexpr bool kPlain = false;
    using Stored = std::optional<typename FieldCopy<T>::Stored>;
    static Stored From(const std::optional<T>& value, FieldContext& ctx) {
        if (!value) return std::nullopt;
        return FieldCopy<T>::From(*value, ctx);
    }
    static void Into(const Stored& kept, const CopyTargets& to, std::optional<T>& out) {
        if (!kept) {
            out.reset();
            return;
        }
        FieldCopy<T>::Into(*kept, to, out.emplace());
    }
};

}  // namespace engine
