#pragma once
// Fills in a TypeInfo for T. Each type lists itself once, in its own .cpp:
//
//   void Player::Describe(TypeBuilder<Player>& t) {
//       t.Field("moveSpeed", &Player::moveSpeed);
//       t.Property("mass", &Rigidbody::Mass, &Rigidbody::SetMass);   // getter, setter
//       t.Entry("Jump", &Player::Jump);
//       t.Needs<Rigidbody>();                          // looked up and used without a test
//       t.NeedsSet("target", &Bat::target);            // a reference the scene must set
//   }
//
// Members and methods may come from a base class of T; an entry point's result
// is dropped. Declare a need only where its absence would break the behaviour;
// a part that the behaviour tests before use is no need.
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/binding/FieldCodec.h"
#include "platform/binding/FieldCopy.h"
#include "platform/binding/RecordBuilder.h"
#include "platform/binding/TypeInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeId.h"

namespace engine {

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, M C::*member) {
        info_.fields.push_back({std::move(name),
                                [member](Component& c, const nlohmann::json& v, FieldContext& ctx) {
                                    FieldCodec<M>::Read(v, ctx, static_cast<T&>(c).*member);
                                },
                                &FieldCodec<M>::Word,
                                [member](const Component& c, nlohmann::json& out) {
                                    FieldCodec<M>::Write(static_cast<const T&>(c).*member, out);
                                },
                                [member](Component& c, const nlohmann::json& v, FieldContext& ctx) -> FieldSetter {
                                    M& field = static_cast<T&>(c).*member;
                                    FieldCodec<M>::Read(v, ctx, field);
                                    return [member, kept = FieldCopy<M>::From(field, ctx)](Component& copy,
                                                                                           const CopyTargets& to) {
                                        FieldCopy<M>::Into(kept, to, static_cast<T&>(copy).*member);
                                    };
                                }});
        return *this;
    }

    // A value a scene sets through a setter (engine components keep their state
    // private); the getter gives its default.
    template <class G, class C, class R, class V>
    requires std::is_base_of_v<C, T> && std::is_invocable_v<const G&, const T&> TypeBuilder& Property(
        std::string name, G getter, R (C::*setter)(V)) {
        using Value = std::remove_cvref_t<V>;
        info_.fields.push_back({std::move(name),
                                [setter](Component& c, const nlohmann::json& v, FieldContext& ctx) {
                                    Value value{};
                                    FieldCodec<Value>::Read(v, ctx, value);
                                    (static_cast<T&>(c).*setter)(std::move(value));
                                },
                                &FieldCodec<Value>::Word,
                                [getter](const Component& c, nlohmann::json& out) {
                                    FieldCodec<Value>::Write(std::invoke(getter, static_cast<const T&>(c)), out);
                                },
                                [setter](Component& c, const nlohmann::json& v, FieldContext& ctx) -> FieldSetter {
                                    Value value{};
                                    FieldCodec<Value>::Read(v, ctx, value);
                                    auto kept = FieldCopy<Value>::From(value, ctx);
                                    (static_cast<T&>(c).*setter)(std::move(value));
                                    return [setter, kept = std::move(kept)](Component& copy, const CopyTargets& to) {
                                        Value value{};
                                        FieldCopy<Value>::Into(kept, to, value);
                                        (static_cast<T&>(copy).*setter)(std::move(value));
                                    };
                                }});
        return *this;
    }

    template <class C, class R>
    requires std::is_base_of_v<C, T> TypeBuilder& Entry(std::string name, R (C::*fn)()) {
        return Add(std::move(name), EntryInfo::Takes::Nothing,
                   [fn](Component& c, const Argument&) { (static_cast<T&>(c).*fn)(); });
    }
    // Queries too: a scene binding may call them, the result is dropped.
    template <class C, class R>
    requires std::is_base_of_v<C, T> TypeBuilder& Entry(std::string name, R (C::*fn)() const) {
        return Add(std::move(name), EntryInfo::Takes::Nothing,
                   [fn](Component& c, const Argument&) { (static_cast<const T&>(c).*fn)(); });
    }
    template <class C, class R>
    requires std::is_base_of_v<C, T> TypeBuilder& Entry(std::string name, R (C::*fn)(bool)) {
        return Add(std::move(name), EntryInfo::Takes::Bool,
                   [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(std::get<bool>(a)); });
    }
    template <class C, class R>
    requires std::is_base_of_v<C, T> TypeBuilder& Entry(std::string name, R (C::*fn)(int)) {
        return Add(std::move(name), EntryInfo::Takes::Int,
                   [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(std::get<int>(a)); });
    }
    template <class C, class R>
    requires std::is_base_of_v<C, T> TypeBuilder& Entry(std::string name, R (C::*fn)(float)) {
        return Add(std::move(name), EntryInfo::Takes::Float,
                   [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(std::get<float>(a)); });
    }
    template <class C, class R>
    requires std::is_base_of_v<C, T> TypeBuilder& Entry(std::string name, R (C::*fn)(std::string)) {
        return Add(std::move(name), EntryInfo::Takes::String,
                   [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); });
    }
    template <class C, class R>
    requires std::is_base_of_v<C, T> TypeBuilder& Entry(std::string name, R (C::*fn)(const std::string&)) {
        return Add(std::move(name), EntryInfo::Takes::String,
                   [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); });
    }
    template <class C, class R>
    requires std::is_base_of_v<C, T> TypeBuilder& Entry(std::string name, R (C::*fn)(const InputContext&)) {
        EntryInfo e{std::move(name), EntryInfo::Takes::Input, {}, {}};
        e.callInput = [fn](Component& c, const InputContext& ctx) { (static_cast<T&>(c).*fn)(ctx); };
        info_.entries.push_back(std::move(e));
        return *this;
    }

    // A component of type C on T's own object.
    template <class C>
    TypeBuilder& Needs() {
        return Need<C>(NeedInfo::Where::OnObject,
                       [](const Component& c) { return c.gameObject().GetComponent<C>() != nullptr; });
    }
    // On T's object or one of its parents (a GetComponentInParent lookup).
    template <class C>
    TypeBuilder& NeedsInParents() {
        return Need<C>(NeedInfo::Where::InParents,
                       [](const Component& c) { return c.gameObject().GetComponentInParent<C>() != nullptr; });
    }
    // On T's object or one of its children (a GetComponentInChildren lookup).
    template <class C>
    TypeBuilder& NeedsInChildren() {
        return Need<C>(NeedInfo::Where::InChildren,
                       [](const Component& c) { return InSwitchedOnTree<C>(c.gameObject()); });
    }
    // A field already listed (a reference, template or asset) that the scene must set.
    template <class M, class C>
    requires std::is_base_of_v<C, T> && requires(const M& m) { static_cast<bool>(m); }
    TypeBuilder& NeedsSet(std::string name, M C::*member) {
        if (!info_.FindField(name)) throw std::logic_error(info_.name + " needs " + name + ", which is no field of it");
        NeedInfo n;
        n.where = NeedInfo::Where::FieldSet;
        n.field = std::move(name);
        n.isMet = [member](const Component& c) { return static_cast<bool>(static_cast<const T&>(c).*member); };
        info_.needs.push_back(std::move(n));
        return *this;
    }

private:
    template <class C, class F>
    TypeBuilder& Need(NeedInfo::Where where, F&& isMet) {
        static_assert(std::is_base_of_v<Component, C>, "a need names a component type");
        NeedInfo n;
        n.where = where;
        n.typeIndex = TypeIdOf<C>();
        n.typeName = ShortTypeName(typeid(C));
        n.isMet = std::forward<F>(isMet);
        info_.needs.push_back(std::move(n));
        return *this;
    }
    // Children switched off in the scene are not found by the lookup once the object runs.
    template <class C>
    static bool InSwitchedOnTree(const GameObject& go) {
        if (go.GetComponent<C>()) return true;
        for (const GameObject* child : go.Children())
            if (child->ActiveSelf() && InSwitchedOnTree<C>(*child)) return true;
        return false;
    }

    template <class F>
    TypeBuilder& Add(std::string name, EntryInfo::Takes takes, F&& call) {
        info_.entries.push_back({std::move(name), takes, std::forward<F>(call), {}});
        return *this;
    }
    TypeInfo& info_;
};

}  // namespace engine
