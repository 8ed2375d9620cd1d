#include "platform/binding/TypeRegistry.h"

#include "platform/core/Engine.h"

namespace engine {
namespace {

bool Fits(EntryInfo::Takes takes, const Argument& arg) {
    switch (takes) {
        case EntryInfo::Takes::Nothing: return true;  // an extra argument is dropped
        case EntryInfo::Takes::Bool: return std::holds_alternative<bool>(arg);
        case EntryInfo::Takes::Int: return std::holds_alternative<int>(arg);
        case EntryInfo::Takes::Float: return std::holds_alternative<float>(arg);
        case EntryInfo::Takes::String: return std::holds_alternative<std::string>(arg);
        case EntryInfo::Takes::Input: return false;
    }
    return false;
}

}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const EntryInfo* TypeInfo::FindEntry(std::string_view n) const {
    for (const auto& e : entries)
        if (e.name == n) return &e;
    return nullptr;
}

TypeInfo& TypeRegistry::Insert(std::unique_ptr<TypeInfo> info) {
    TypeInfo& ref = *info;
    const auto index = static_cast<std::size_t>(ref.typeIndex);
    if (byTypeIndex_.size() <= index) byTypeIndex_.resize(index + 1, nullptr);
    byTypeIndex_[index] = &ref;
    byName_[ref.name] = &ref;
    types_.push_back(std::move(info));
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Of(const Component& c) const {
    const auto index = static_cast<std::size_t>(c.TypeIndex());
    return index < byTypeIndex_.size() ? byTypeIndex_[index] : nullptr;
}

bool TypeRegistry::Invoke(Component& target, std::string_view entry, const Argument& arg) {
    const TypeInfo* info = Of(target);
    const EntryInfo* e = info ? info->FindEntry(entry) : nullptr;
    if (!e || !Fits(e->takes, arg)) {
        engine_.GetLog().Write(Log::Level::Warning, std::string("No entry point ") + std::string(entry) +
                                                        " on '" + target.gameObject().name + "'");
        return false;
    }
    engine_.Guarded(target, e->name.c_str(), [&] { e->call(target, arg); });
    return true;
}

bool TypeRegistry::SendMessage(GameObject& target, std::string_view entry, const Argument& arg) {
    bool any = false;
    // Index-based: an entry point may add components.
    for (std::size_t i = 0; i < target.Components().size(); ++i) {
        Component& c = *target.Components()[i];
        const TypeInfo* info = Of(c);
        const EntryInfo* e = info ? info->FindEntry(entry) : nullptr;
        if (!e || !Fits(e->takes, arg) || !c.IsEnabled()) continue;
        engine_.Guarded(c, e->name.c_str(), [&] { e->call(c, arg); });
        any = true;
    }
    if (!any)
        engine_.GetLog().Write(Log::Level::Warning,
                               std::string("No entry point ") + std::string(entry) + " on '" + target.name + "'");
    return any;
}

bool TypeRegistry::SendInput(GameObject& target, std::string_view entry, const InputContext& ctx) {
    bool any = false;
    for (std::size_t i = 0; i < target.Components().size(); ++i) {
        Component& c = *target.Components()[i];
        const TypeInfo* info = Of(c);
        const EntryInfo* e = info ? info->FindEntry(entry) : nullptr;
        if (!e || e->takes != EntryInfo::Takes::Input || !c.IsEnabled()) continue;
        engine_.Guarded(c, e->name.c_str(), [&] { e->callInput(c, ctx); });
        any = true;
    }
    return any;
}

}  // namespace engine
