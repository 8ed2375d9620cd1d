#pragma once
// Lists the fields of a plain record (a struct held by value in a field, such as
// the entries of a list) as a scene sets them, in the record's own .cpp:
//
//   void Sound::Describe(engine::RecordBuilder<Sound>& r) {
//       r.Field("isMusic", &Sound::isMusic);
//       r.Field("name", &Sound::name);
//   }
//
// A record reads from an object of field names: unknown names are refused,
// missing ones keep the record's defaults, present ones are set in listed order.
#include <array>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/binding/CopyTargets.h"
#include "platform/binding/FieldCodec.h"
#include "platform/binding/FieldContext.h"
#include "platform/binding/FieldCopy.h"
#include "platform/binding/TypeInfo.h"

namespace engine {

template <class T>
class RecordBuilder {
public:
    // Sets a field that holds references on a copy of a template's record.
    using Fixup = std::function<void(T&, const CopyTargets&)>;
    struct FieldEntry {
        std::string name;
        std::function<void(T&, const nlohmann::json&, FieldContext&)> read;
        std::function<std::string(const TypeRegistry&)> type;
        std::function<void(const T&, nlohmann::json&)> write;
        // Only for fields that hold references (FieldCopy.h): keeps the value read.
        std::function<Fixup(const T&, FieldContext&)> keep;
    };

    template <class M, class C>
    requires std::is_base_of_v<C, T> RecordBuilder& Field(std::string name, M C::*member) {
        fields_.push_back(
            {std::move(name),
             [member](T& record, const nlohmann::json& v, FieldContext& ctx) {
                 FieldCodec<M>::Read(v, ctx, record.*member);
             },
             &FieldCodec<M>::Word,
             [member](const T& record, nlohmann::json& out) { FieldCodec<M>::Write(record.*member, out); },
             {}});
        if constexpr (!FieldCopy<M>::kPlain) {
            fields_.back().keep = [member](const T& record, FieldContext& ctx) -> Fixup {
                return [member, kept = FieldCopy<M>::From(record.*member, ctx)](T& out, const CopyTargets& to) {
                    FieldCopy<M>::Into(kept, to, out.*member);
                };
            };
        }
        return *this;
    }

    const std::vector<FieldEntry>& Fields() const { return fields_; }

private:
    std::vector<FieldEntry> fields_;
};

namespace detail {

template <class T>
concept Record = requires(RecordBuilder<T>& b) {
    T::Describe(b);
};

// Each record type's field list, built once on first use.
template <class T>
const std::vector<typename RecordBuilder<T>::FieldEntry>& RecordFields() {
    static const RecordBuilder<T> fields = [] {
        RecordBuilder<T> b;
        T::Describe(b);
        return b;
    }();
    return fields.Fields();
}

}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<detail::Record<T>>> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, T& out) {
        if (!v.is_object()) ctx.Fail("expected an object of field values");
        const auto& fields = detail::RecordFields<T>();
        // The values given, in the record's field order; an unknown name is refused first.
        std::array<const nlohmann::json*, 32> inOrder{};
        std::vector<const nlohmann::json*> more;  // records of more fields than that
        if (fields.size() > inOrder.size()) more.assign(fields.size(), nullptr);
        const nlohmann::json** given = more.empty() ? inOrder.data() : more.data();
        for (const auto& [key, value] : v.items()) {
            std::size_t i = 0;
            while (i < fields.size() && fields[i].name != key) ++i;
            if (i < fields.size()) {
                given[i] = &value;
                continue;
            }
            FieldContext::Scope step(ctx, "", key);
            std::string names;
            for (const auto& f : fields) names += (names.empty() ? "" : ", ") + f.name;
            ctx.Fail("no such field; its fields: " + names);
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!given[i]) continue;
            FieldContext::Scope step(ctx, "", fields[i].name);
            fields[i].read(out, *given[i], ctx);
        }
    }
    static void Write(const T& value, nlohmann::json& out) {
        out = nlohmann::json::object();
        for (const auto& f : detail::RecordFields<T>()) f.write(value, out[f.name]);
    }
    // "Sound {name: string, volume: float}"
    static std::string Word(const TypeRegistry& types) {
        std::string word = ShortTypeName(typeid(T)) + " {";
        bool first = true;
        for (const auto& f : detail::RecordFields<T>()) {
            word += (first ? "" : ", ") + f.name + ": " + f.type(types);
            first = false;
        }
        return word + "}";
    }
};

// A record is kept whole, with its references kept apart and set again in each copy.
template <class T>
struct FieldCopy<T, std::enable_if_t<detail::Record<T>>> {
    static constexpr bool kPlain = false;
    struct Stored {
        T value;
        std::vector<typename RecordBuilder<T>::Fixup> fixups;
    };
    static Stored From(const T& value, FieldContext& ctx) {
        Stored kept{value, {}};
        for (const auto& f : detail::RecordFields<T>())
            if (f.keep) kept.fixups.push_back(f.keep(value, ctx));
        return kept;
    }
    static void Into(const Stored& kept, const CopyTargets& to, T& out) {
        out = kept.value;
        for (const auto& fix : kept.fixups) fix(out, to);
    }
};

}  // namespace engine
