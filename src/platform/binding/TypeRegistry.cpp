/*
 * Keeps the component types registered by name and by type index, and calls their entry points by
 * name on live objects. Insert fills both lookups. A call goes from the component's type index to
 * its TypeInfo, then to the entry of that name, and runs inside the engine's Guarded. Invoke and
 * SendMessage first match the argument's kind against the entry, while SendInput takes only input
 * entries.
 */
#include "platform/binding/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/scene/RegisterEngineTypes.h"

namespace engine {

TypeRegistry::TypeRegistry(Engine& engine) : engine_(engine) { RegisterEngineAssetKinds(assetKinds_); }

const char* KindName(EntryInfo::Takes takes) {
    switch (takes) {
        case EntryInfo::Takes::Nothing: return "nothing";
        case EntryInfo::Takes::Bool: return "a bool";
        case EntryInfo::Takes::Int: return "an int";
        case EntryInfo::Takes::Float: return "a float";
        case EntryInfo::Takes::String: return "a string";
        case EntryInfo::Takes::Input: return "an input action";
    }
    return "?";
}

const char* KindName(const Argument& arg) {
    // Indexed by the variant's alternative, so the order must follow Argument's own list of types.
    // A type added there needs a name here, or the lookup runs past the end.
    static constexpr const char* kNames[] = {"nothing", "a bool", "an int", "a float", "a string"};
    return kNames[arg.index()];
}

std::string QualifiedTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Each prefix is cut once, in this order, so "engine::(anonymous namespace)::Door" ends as
    // "Door".
    for (std::string_view prefix : {"engine::", "(anonymous namespace)::"})
        if (name.starts_with(prefix)) name.erase(0, prefix.size());
    return name;
}

std::string ShortTypeName(const std::type_info& type) {
    std::string name = QualifiedTypeName(type);
    // Cuts after the last "::", so a nested type loses its outer class too: "Box::Direction"
    // becomes "Direction".
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

// Kinds must match exactly, with no conversion: an int is refused by a Float entry. The std::get
// calls in TypeBuilder's wrappers rely on this check.
bool EntryInfo::Accepts(const Argument& arg) const {
    switch (takes) {
        case Takes::Nothing: return true;
        case Takes::Bool: return std::holds_alternative<bool>(arg);
        case Takes::Int: return std::holds_alternative<int>(arg);
        case Takes::Float: return std::holds_alternative<float>(arg);
        case Takes::String: return std::holds_alternative<std::string>(arg);
        // Input entries have no call function, only callInput, so an Argument can't reach them.
        case Takes::Input: return false;
    }
    return false;
}

// The pointer leads into the fields vector and lasts only until that vector grows.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

// The first entry of a name wins; a second one listed under the same name is not reached.
const EntryInfo* TypeInfo::FindEntry(std::string_view n) const {
    for (const auto& e : entries)
        if (e.name == n) return &e;
    return nullptr;
}

TypeInfo& TypeRegistry::Insert(std::unique_ptr<TypeInfo> info) {
    TypeInfo& ref = *info;
    // The same type may register again under its name and replaces its entry. The test comes
    // before the lookups change, so a refused type leaves them as they were.
    if (const TypeInfo* taken = Find(ref.name); taken && taken->typeIndex != ref.typeIndex)
        throw std::logic_error("two component types registered as '" + ref.name + "'");
    const auto index = static_cast<std::size_t>(ref.typeIndex);
    // Needs a type index of 0 or more. Gaps are filled with null, which OfType returns for types
    // not registered.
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

std::vector<const TypeInfo*> TypeRegistry::Types() const {
    std::vector<const TypeInfo*> out;
    // A type registered again keeps only its latest entry.
    for (const auto& info : types_)
        if (Find(info->name) == info.get()) out.push_back(info.get());
    return out;
}

const TypeInfo* TypeRegistry::Of(const Component& c) const { return OfType(c.TypeIndex()); }

const TypeInfo* TypeRegistry::OfType(int typeIndex) const {
    if (typeIndex < 0) return nullptr;
    const auto index = static_cast<std::size_t>(typeIndex);
    return index < byTypeIndex_.size() ? byTypeIndex_[index] : nullptr;
}

// Gives the first unmet need in the order declared. Null means that all are met or that the type
// is not registered.
const NeedInfo* TypeRegistry::UnmetNeed(const Component& c) const {
    const TypeInfo* info = Of(c);
    if (!info) return nullptr;
    for (const NeedInfo& need : info->needs)
        if (!need.isMet(c)) return &need;
    return nullptr;
}

std::string TypeRegistry::NeedText(const NeedInfo& need) const {
    if (need.where == NeedInfo::Where::FieldSet) return need.field + " set";
    const TypeInfo* type = OfType(need.typeIndex);
    const std::string& name = type ? type->name : need.typeName;
    // Tests the first letter only, capitals alone: "an Animator", but "a Collider".
    const bool vowel = name.find_first_of("AEIOU") == 0;
    std::string text = (vowel ? "an " : "a ") + name + " on its object";
    if (need.where == NeedInfo::Where::InParents) text += " or a parent";
    if (need.where == NeedInfo::Where::InChildren) text += " or a child";
    return text;
}

// True means the entry was found and took the argument, not that it ran without error. Unlike
// SendMessage, this also calls a disabled component.
bool TypeRegistry::Invoke(Component& target, std::string_view entry, const Argument& arg) {
    const TypeInfo* info = Of(target);
    const EntryInfo* e = info ? info->FindEntry(entry) : nullptr;
    if (!e) {
        engine_.GetLog().Write(Log::Level::Warning,
                               "No entry point " + std::string(entry) + " on '" + target.gameObject().name + "'");
        return false;
    }
    if (!e->Accepts(arg)) {
        engine_.GetLog().Write(Log::Level::Warning, "Entry point " + e->name + " on '" + target.gameObject().name +
                                                        "' takes " + KindName(e->takes) + ", not " + KindName(arg));
        return false;
    }
    engine_.Guarded(target, e->name.c_str(), [&] { e->call(target, arg); });
    return true;
}

bool TypeRegistry::SendMessage(GameObject& target, std::string_view entry, const Argument& arg) {
    bool any = false;
    // The first entry that refused the argument, reported only if no component took the message.
    const EntryInfo* refused = nullptr;
    // Index-based: an entry point may add components.
    for (std::size_t i = 0; i < target.Components().size(); ++i) {
        Component& c = *target.Components()[i];
        const TypeInfo* info = Of(c);
        const EntryInfo* e = info ? info->FindEntry(entry) : nullptr;
        // A disabled component counts as lacking the entry, so if no other has it the warning says
        // there is no such entry point.
        if (!e || !c.IsEnabled()) continue;
        if (!e->Accepts(arg)) {
            if (!refused) refused = e;
            continue;
        }
        engine_.Guarded(c, e->name.c_str(), [&] { e->call(c, arg); });
        any = true;
    }
    if (any) return true;
    if (refused)
        engine_.GetLog().Write(Log::Level::Warning, "Entry point " + refused->name + " on '" + target.name +
                                                        "' takes " + KindName(refused->takes) + ", not " +
                                                        KindName(arg));
    else
        engine_.GetLog().Write(Log::Level::Warning,
                               "No entry point " + std::string(entry) + " on '" + target.name + "'");
    return false;
}

bool TypeRegistry::SendInput(GameObject& target, std::string_view entry, const InputContext& ctx) {
    bool any = false;
    for (std::size_t i = 0; i < target.Components().size(); ++i) {
        Component& c = *target.Components()[i];
        const TypeInfo* info = Of(c);
        const EntryInfo* e = info ? info->FindEntry(entry) : nullptr;
        // Entries of other kinds have an empty callInput, and calling that would throw.
        if (!e || e->takes != EntryInfo::Takes::Input || !c.IsEnabled()) continue;
        engine_.Guarded(c, e->name.c_str(), [&] { e->callInput(c, ctx); });
        any = true;
    }
    // Writes no warning when nothing took the input; the caller learns it from the result alone.
    return any;
}

}  // namespace engine
