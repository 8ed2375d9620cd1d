/*
 * Reads floats, layer masks, arguments and callbacks from scene file values, and words the type
 * names that errors and the type list show. Readers check a value before storing it and report
 * trouble through FieldContext::Fail, which throws; the Scope objects alive at that moment give
 * the path in the message. The Callback reader resolves its target object first, then searches
 * that object's components for an entry point that Fit accepts, which may turn an int argument
 * into a float.
 */
#include "platform/binding/FieldCodec.h"

#include <charconv>
#include <initializer_list>
#include <string_view>
#include <system_error>

#include "platform/binding/TypeRegistry.h"

namespace engine {
namespace {

using nlohmann::json;

void RefuseUnknownKeys(const json& v, FieldContext& ctx, std::initializer_list<std::string_view> known) {
    for (const auto& item : v.items()) {
        bool ok = false;
        for (std::string_view k : known) ok = ok || item.key() == k;
        if (ok) continue;
        // Entered before Fail, so the error path ends in the offending key and not in the object
        // around it.
        FieldContext::Scope step(ctx, "." + item.key());
        ctx.Fail("no such key");
    }
}

std::string ReadName(const json& v, FieldContext& ctx, const char* key) {
    FieldContext::Scope step(ctx, std::string(".") + key);
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) ctx.Fail("expected a non-empty string");
    return v.get<std::string>();
}

// Null when the authored argument suits the entry point (an int becomes a float
// for an entry that takes a float), else why it does not.
const char* Fit(const EntryInfo& e, Argument& arg) {
    const bool none = std::holds_alternative<std::monostate>(arg);
    switch (e.takes) {
        case EntryInfo::Takes::Input: return "handles input actions and cannot be bound";
        case EntryInfo::Takes::Nothing: return none ? nullptr : "takes no argument";
        // A toggle or a held button passes its own state.
        case EntryInfo::Takes::Bool: return none || std::holds_alternative<bool>(arg) ? nullptr : "takes a bool";
        // No conversion in this direction: 3.0 in the file is read as a float and is refused here,
        // while 3 suits both an int and a float entry.
        case EntryInfo::Takes::Int: return std::holds_alternative<int>(arg) ? nullptr : "takes an int";
        case EntryInfo::Takes::Float:
            if (const int* i = std::get_if<int>(&arg)) arg = static_cast<float>(*i);
            return std::holds_alternative<float>(arg) ? nullptr : "takes a float";
        case EntryInfo::Takes::String: return std::holds_alternative<std::string>(arg) ? nullptr : "takes a string";
    }
    return "cannot be bound";
}

// Prefers the id written in the scene file, which its author can search for; the object's name
// serves when the reference has another form.
std::string ObjectLabel(const json& target, const GameObject& go) {
    if (target.is_object() && target.contains("object") && target["object"].is_string())
        return "\"" + target["object"].get<std::string>() + "\"";
    return "\"" + go.name + "\"";
}

}  // namespace

// Defined here because the header only forward-declares TypeRegistry.
const AssetKinds::Kind* FieldContext::AssetKindOf(int assetType) const {
    return Types().AssetKinds().ByType(assetType);
}

namespace detail {

float ReadFloat(const json& v, FieldContext& ctx) {
    if (!v.is_number()) ctx.Fail("expected a number");
    const double d = v.get<double>();
    // 1e39 is a valid double but exceeds the float maximum of about 3.4e38, so it is refused
    // before the cast.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) ctx.Fail("number out of range");
    return static_cast<float>(d);
}

json WriteFloat(float f) {
    // Whole values within the exact range of a float's integers print without a fraction.
    if (std::trunc(f) == f && std::fabs(f) <= 16777216.0f) return static_cast<std::int64_t>(f);
    char text[32];
    // to_chars gives the shortest text that reads back as the same float. 0.1f becomes "0.1" and
    // then the double 0.1; widening the float directly would print 0.10000000149011612.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, f);
    if (ec != std::errc()) return f;
    return std::stod(std::string(text, end));
}

std::string ComponentTypeName(const FieldContext& ctx, int typeIndex) {
    const TypeInfo* info = ctx.Types().OfType(typeIndex);
    return info ? info->name : "component of the type this field takes";
}

std::string ComponentWord(const TypeRegistry& types, int typeIndex, const std::type_info& type) {
    const TypeInfo* info = types.OfType(typeIndex);
    return info ? info->name : ShortTypeName(type);
}

std::string AssetWord(const TypeRegistry& types, int assetType) {
    const AssetKinds::Kind* kind = types.AssetKinds().ByType(assetType);
    return kind ? kind->word + " asset" : "asset";
}

std::string EnumWord(const std::type_info& type, const char* const* names, std::size_t count) {
    std::string word = QualifiedTypeName(type);
    // Returns before names is touched, since it may be null when count is 0.
    if (count == 0) return word + " (a whole number)";
    word += " {";
    for (std::size_t i = 0; i < count; ++i) word += (i ? ", " : "") + std::to_string(i) + " " + names[i];
    return word + "}";
}

}  // namespace detail

void FieldCodec<LayerMask>::Read(const json& v, FieldContext& ctx, LayerMask& out) {
    if (v.is_number_integer()) {
        // The unsigned reader refuses negative masks, so all 32 layers are written as 4294967295,
        // not -1.
        FieldCodec<std::uint32_t>::Read(v, ctx, out.value);
        return;
    }
    if (!v.is_array()) ctx.Fail("expected a mask number or a list of layers 0 to 31");
    // Collected aside, so a bad layer midway leaves out unchanged. [0, 8, 9] gives 1 + 256 + 512 =
    // 769, and a repeated layer changes nothing.
    LayerMask mask;
    for (std::size_t i = 0; i < v.size(); ++i) {
        FieldContext::Scope step(ctx, i);
        int layer = 0;
        FieldCodec<int>::Read(v[i], ctx, layer);
        // Must precede the shift, which is undefined for a negative count or one as large as the
        // type's width.
        if (layer < 0 || layer >= GameObject::kLayerCount) ctx.Fail("a layer is a number from 0 to 31");
        mask.value |= 1u << layer;
    }
    out = mask;
}

void FieldCodec<Argument>::Read(const json& v, FieldContext& ctx, Argument& out) {
    if (v.is_null()) {
        out = std::monostate{};
    } else if (v.is_boolean()) {
        out = v.get<bool>();
    } else if (v.is_string()) {
        out = v.get<std::string>();
    } else if (v.is_number_integer()) {
        // Integers are tested before is_number, which is true for them as well: 3 becomes an int,
        // 3.5 a float. An integer beyond the int range fails and does not fall back to float.
        int n = 0;
        FieldCodec<int>::Read(v, ctx, n);
        out = n;
    } else if (v.is_number()) {
        out = detail::ReadFloat(v, ctx);
    } else {
        ctx.Fail("expected null, true, false, a number or a string");
    }
}

// A float of 2 is written as 2 and reads back as an int; Fit makes it a float again for an entry
// that takes one.
void FieldCodec<Argument>::Write(const Argument& value, json& out) {
    std::visit(
        [&out](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                out = nullptr;
            else if constexpr (std::is_same_v<V, float>)
                out = detail::WriteFloat(v);
            else
                out = v;
        },
        value);
}

void FieldCodec<Callback>::Write(const Callback& value, json& out) {
    out = {{"target", nullptr}, {"entry", value.entry}};
    if (!value.component.empty()) out["component"] = value.component;
    if (!std::holds_alternative<std::monostate>(value.argument))
        FieldCodec<Argument>::Write(value.argument, out["argument"]);
}

void FieldCodec<Callback>::Read(const json& v, FieldContext& ctx, Callback& out) {
    if (!v.is_object()) ctx.Fail("expected {\"target\": {\"object\": id}, \"entry\": name}");
    RefuseUnknownKeys(v, ctx, {"target", "component", "entry", "argument"});

    Callback cb;
    const auto target = v.find("target");
    {
        // Opened before the check, so a missing target is also reported at ".target".
        FieldContext::Scope step(ctx, ".target");
        if (target == v.end() || target->is_null()) ctx.Fail("a callback needs a target object");
        cb.target = ctx.ObjectFor(*target);
    }
    const auto entry = v.find("entry");
    // Handled apart from ReadName, which needs a value to look at and enters the ".entry" step
    // itself.
    if (entry == v.end()) {
        FieldContext::Scope step(ctx, ".entry");
        ctx.Fail("a callback needs an entry point name");
    }
    cb.entry = ReadName(*entry, ctx, "entry");
    if (auto c = v.find("component"); c != v.end()) cb.component = ReadName(*c, ctx, "component");
    if (auto a = v.find("argument"); a != v.end()) {
        FieldContext::Scope step(ctx, ".argument");
        FieldCodec<Argument>::Read(*a, ctx, cb.argument);
    }

    // A template built after its scene's target went keeps the empty reference.
    GameObject* go = cb.target.get();
    if (!go) {
        // Without the object there are no components to check against, so entry, component and
        // argument stay as authored.
        out = std::move(cb);
        return;
    }
    const TypeRegistry& types = ctx.Types();
    // The entry points it may call, in component order: the first that takes the argument wins.
    bool any = false;
    // The first refusal is kept for the error. With argument true, an entry that takes a string
    // followed by one that takes an int reports "takes a string".
    const char* why = nullptr;
    const auto fits = [&](const EntryInfo* e) {
        if (!e) return false;
        any = true;
        // Fit may convert its argument, so it gets a copy, and cb changes only once an entry
        // accepts it.
        Argument arg = cb.argument;
        const char* reason = Fit(*e, arg);
        if (reason) {
            if (!why) why = reason;
            return false;
        }
        cb.argument = std::move(arg);
        return true;
    };
    bool found = false;
    if (!cb.component.empty()) {
        FieldContext::Scope step(ctx, ".component");
        const TypeInfo* info = types.Find(cb.component);
        if (!info) ctx.Fail("no component type is named \"" + cb.component + "\"");
        bool present = false;
        for (const auto& c : go->Components()) present = present || types.Of(*c) == info;
        if (!present) ctx.Fail("object " + ObjectLabel(*target, *go) + " has no " + cb.component);
        // One lookup is enough: the entry belongs to the type, so several components of that type
        // would give the same answer.
        found = fits(info->FindEntry(cb.entry));
    } else {
        for (const auto& c : go->Components()) {
            const TypeInfo* info = types.Of(*c);
            // A component whose type is not registered passes null, which counts as having no such
            // entry, and the search goes on.
            if ((found = fits(info ? info->FindEntry(cb.entry) : nullptr))) break;
        }
    }
    if (found) {
        // A component found by searching is not recorded: cb.component stays empty, as authored.
        out = std::move(cb);
        return;
    }
    // No entry of that name was seen at all, so the name is at fault and not the argument.
    if (!any) {
        FieldContext::Scope step(ctx, ".entry");
        ctx.Fail(cb.component.empty()
                     ? "no component of object " + ObjectLabel(*target, *go) + " has entry point \"" + cb.entry + "\""
                     : cb.component + " has no entry point \"" + cb.entry + "\"");
    }
    FieldContext::Scope step(ctx, ".argument");
    // Here at least one entry was tried and refused, so why is set, and cb.argument still holds
    // the authored value.
    ctx.Fail("entry point \"" + cb.entry + "\" " + why + ", the callback gives " + KindName(cb.argument));
}

}  // namespace engine
