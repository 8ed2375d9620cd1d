#pragma once
// Fills in a TypeInfo for T. Each type lists itself once, in its own .cpp:
//
//   void Player::Describe(TypeBuilder<Player>& t) {
//       t.Field("moveSpeed", &Player::moveSpeed);
//       t.Entry("Jump", &Player::Jump);
//   }
#include <string>
#include <type_traits>

#include "platform/binding/FieldCodec.h"
#include "platform/binding/TypeInfo.h"

namespace engine {

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& Field(std::string name, M T::*member) {
        info_.fields.push_back({std::move(name), [member](Component& c, const nlohmann::json& v, FieldContext& ctx) {
                                    FieldCodec<M>::Read(v, ctx, static_cast<T&>(c).*member);
                                }});
        return *this;
    }

    // A value a scene sets through a setter (engine components keep their state private).
    template <class V>
    TypeBuilder& Property(std::string name, void (T::*setter)(V)) {
        using Value = std::remove_cvref_t<V>;
        info_.fields.push_back({std::move(name), [setter](Component& c, const nlohmann::json& v, FieldContext& ctx) {
                                    Value value{};
                                    FieldCodec<Value>::Read(v, ctx, value);
                                    (static_cast<T&>(c).*setter)(std::move(value));
                                }});
        return *this;
    }

    TypeBuilder& Entry(std::string name, void (T::*fn)()) {
        return Add(std::move(name), EntryInfo::Takes::Nothing,
                   [fn](Component& c, const Argument&) { (static_cast<T&>(c).*fn)(); });
    }
    TypeBuilder& Entry(std::string name, void (T::*fn)(bool)) {
        return Add(std::move(name), EntryInfo::Takes::Bool,
                   [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(std::get<bool>(a)); });
    }
    TypeBuilder& Entry(std::string name, void (T::*fn)(int)) {
        return Add(std::move(name), EntryInfo::Takes::Int,
                   [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(std::get<int>(a)); });
    }
    TypeBuilder& Entry(std::string name, void (T::*fn)(float)) {
        return Add(std::move(name), EntryInfo::Takes::Float,
                   [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(std::get<float>(a)); });
    }
    TypeBuilder& Entry(std::string name, void (T::*fn)(std::string)) {
        return Add(std::move(name), EntryInfo::Takes::String,
                   [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); });
    }
    TypeBuilder& Entry(std::string name, void (T::*fn)(const std::string&)) {
        return Add(std::move(name), EntryInfo::Takes::String,
                   [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); });
    }
    TypeBuilder& Entry(std::string name, void (T::*fn)(const InputContext&)) {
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
