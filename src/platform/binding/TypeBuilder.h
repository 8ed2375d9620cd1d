#pragma once
// Fills in a TypeInfo for T. Each type lists itself once, in its own .cpp:
//
//   void Player::Describe(TypeBuilder<Player>& t) {
//       t.Field("moveSpeed", &Player::moveSpeed);
//       t.Entry("Jump", &Player::Jump);
//   }
//
// Members and methods may come from a base class of T; an entry point's result
// is dropped.
#include <string>
#include <type_traits>
#include <utility>

#include "platform/binding/FieldCodec.h"
#include "platform/binding/RecordBuilder.h"
#include "platform/binding/TypeInfo.h"

namespace engine {

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M, class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Field(std::string name, M C::*member) {
        info_.fields.push_back({std::move(name), [member](Component& c, const nlohmann::json& v, FieldContext& ctx) {
                                    FieldCodec<M>::Read(v, ctx, static_cast<T&>(c).*member);
                                }});
        return *this;
    }

    // A value a scene sets through a setter (engine components keep their state private).
    template <class C, class R, class V>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Property(std::string name, R (C::*setter)(V)) {
        using Value = std::remove_cvref_t<V>;
        info_.fields.push_back({std::move(name), [setter](Component& c, const nlohmann::json& v, FieldContext& ctx) {
                                    Value value{};
                                    FieldCodec<Value>::Read(v, ctx, value);
                                    (static_cast<T&>(c).*setter)(std::move(value));
                                }});
        return *this;
    }

    template <class C, class R>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Entry(std::string name, R (C::*fn)()) {
        return Add(std::move(name), EntryInfo::Takes::Nothing,
                   [fn](Component& c, const Argument&) { (static_cast<T&>(c).*fn)(); });
    }
    // Queries too: a scene binding may call them, the result is dropped.
    template <class C, class R>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Entry(std::string name, R (C::*fn)() const) {
        return Add(std::move(name), EntryInfo::Takes::Nothing,
                   [fn](Component& c, const Argument&) { (static_cast<const T&>(c).*fn)(); });
    }
    template <class C, class R>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Entry(std::string name, R (C::*fn)(bool)) {
        return Add(std::move(name), EntryInfo::Takes::Bool,
                   [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(std::get<bool>(a)); });
    }
    template <class C, class R>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Entry(std::string name, R (C::*fn)(int)) {
        return Add(std::move(name), EntryInfo::Takes::Int,
                   [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(std::get<int>(a)); });
    }
    template <class C, class R>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Entry(std::string name, R (C::*fn)(float)) {
        return Add(std::move(name), EntryInfo::Takes::Float,
                   [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(std::get<float>(a)); });
    }
    template <class C, class R>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Entry(std::string name, R (C::*fn)(std::string)) {
        return Add(std::move(name), EntryInfo::Takes::String,
                   [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); });
    }
    template <class C, class R>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Entry(std::string name, R (C::*fn)(const std::string&)) {
        return Add(std::move(name), EntryInfo::Takes::String,
                   [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); });
    }
    template <class C, class R>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Entry(std::string name, R (C::*fn)(const InputContext&)) {
        EntryInfo e{std::move(name), EntryInfo::Takes::Input, {}, {}};
        e.callInput = [fn](Component& c, const InputContext& ctx) { (static_cast<T&>(c).*fn)(ctx); };
        info_.entries.push_back(std::move(e));
        return *this;
    }

private:
    template <class F>
    TypeBuilder& Add(std::string name, EntryInfo::Takes takes, F&& call) {
        info_.entries.push_back({std::move(name), takes, std::forward<F>(call), {}});
        return *this;
    }
    TypeInfo& info_;
};

}  // namespace engine
