#pragma once
// The engine's table of component types by name, and calls of entry points by
// name (animation events, timeline signals, widget callbacks, input actions).
//
//   engine.System<TypeRegistry>().Register<Player>("Player");   // calls Player::Describe
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/binding/Argument.h"
#include "platform/binding/AssetKinds.h"
#include "platform/binding/InputContext.h"
#include "platform/binding/TypeBuilder.h"
#include "platform/binding/TypeInfo.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeId.h"

namespace engine {

class Engine;

class TypeRegistry final : public EngineSystem {
public:
    // Starts with the engine's own asset kinds.
    explicit TypeRegistry(Engine& engine);

    // Registers T under its name; T provides static void Describe(TypeBuilder<T>&).
    // Types without fields or entry points may leave Describe out. Registering T
    // again replaces its entry; a name taken by another type throws std::logic_error.
    template <class T>
    TypeInfo& Register(std::string name);

    const TypeInfo* Find(std::string_view name) const;
    // Every registered type, in the order of registration.
    std::vector<const TypeInfo*> Types() const;
    // The kinds of shared asset that scene sets may hold and fields may name.
    engine::AssetKinds& AssetKinds() { return assetKinds_; }
    const engine::AssetKinds& AssetKinds() const { return assetKinds_; }
    const TypeInfo* Of(const Component& c) const;
    // The type registered for a type index (TypeIdOf<T>()), if any.
    const TypeInfo* OfType(int typeIndex) const;

    // The first need of the component's type that its object does not meet, or null.
    const NeedInfo* UnmetNeed(const Component& c) const;
    // "a Rigidbody on its object", "an Animator on its object or a child", "target set".
    std::string NeedText(const NeedInfo& need) const;

    // Calls the named entry point on the component. Returns false (and writes a
    // warning line) when it has none by that name or the argument is of another kind.
    bool Invoke(Component& target, std::string_view entry, const Argument& arg);
    // Calls the named entry point on every enabled component of the object that has
    // it and takes the argument; false with a warning line when none did.
    bool SendMessage(GameObject& target, std::string_view entry, const Argument& arg);
    // Delivers an input action to every component of the object with that entry point.
    bool SendInput(GameObject& target, std::string_view entry, const InputContext& ctx);

private:
    TypeInfo& Insert(std::unique_ptr<TypeInfo> info);

    Engine& engine_;
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::vector<TypeInfo*> byTypeIndex_;
    engine::AssetKinds assetKinds_;
};

namespace detail {
template <class T>
concept Describable = requires(TypeBuilder<T>& b) {
    T::Describe(b);
};
// A Describe inherited from a base (taking the base's builder) would list nothing.
template <class T>
concept HasSomeDescribe = requires {
    &T::Describe;
};
}  // namespace detail

template <class T>
TypeInfo& TypeRegistry::Register(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->typeIndex = TypeIdOf<T>();
    info->add = [](GameObject& go) -> Component& { return go.AddComponent<T>(); };
    info->make = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    if constexpr (detail::Describable<T>) {
        TypeBuilder<T> builder(*info);
        T::Describe(builder);
    } else {
        static_assert(!detail::HasSomeDescribe<T>, "T::Describe must take TypeBuilder<T>&");
    }
    return Insert(std::move(info));
}

}  // namespace engine
