/*
 * Writes the component types as Markdown: a fixed heading, then one section for each type in the
 * order the registry gives them. PrintType builds a section from PrintFields and PrintLine, which
 * both write nothing for an empty list, so a section shows just the kinds of thing its type has.
 * Default values are read from a component made for the purpose.
 */
#include "runner/TypeList.h"

#include <memory>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/binding/TypeInfo.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/core/Component.h"

namespace {

// JSON as a person writes it in a scene file: [0, 1], {"name": "", "volume": 1}.
std::string SceneText(const nlohmann::json& v) {
    // Scalars end the recursion; dump also quotes and escapes strings.
    if (!v.is_array() && !v.is_object()) return v.dump();
    std::string text = v.is_array() ? "[" : "{";
    bool first = true;
    for (const auto& item : v.items()) {
        text += first ? "" : ", ";
        // For an array, items() gives the index as the key, so keys are written for objects alone.
        // Wrapping the key in a JSON value gives it quotes and escapes.
        if (v.is_object()) text += nlohmann::json(item.key()).dump() + ": ";
        text += SceneText(item.value());
        first = false;
    }
    return text + (v.is_array() ? "]" : "}");
}

// One line per field, its default read from a fresh instance of the type.
void PrintFields(const engine::TypeRegistry& registry, const engine::TypeInfo& type, std::ostream& out) {
    // Returning here also means that a type without fields is not instantiated just to be listed.
    if (type.fields.empty()) return;
    const std::unique_ptr<engine::Component> defaults = type.make();
    out << "- fields:\n";
    for (const engine::FieldInfo& f : type.fields) {
        nlohmann::json value;
        // Fills value from the component, the reverse of reading a scene, so the text shows what a
        // field holds when nothing sets it.
        f.write(*defaults, value);
        out << "  - `" << f.name << "` (" << f.type(registry) << ", default " << SceneText(value) << ")\n";
    }
}

// The caller's text function turns one item into a string, which lets entry points and needs share
// the same label and comma handling.
template <class List, class Text>
void PrintLine(std::ostream& out, const char* label, const List& items, Text text) {
    if (items.empty()) return;
    out << "- " << label << ": ";
    bool first = true;
    for (const auto& item : items) {
        out << (first ? "" : ", ") << text(item);
        first = false;
    }
    out << '\n';
}

std::string EntryText(const engine::EntryInfo& e) {
    if (e.takes == engine::EntryInfo::Takes::Nothing) return "`" + e.name + "`";
    return "`" + e.name + "` (" + engine::KindName(e.takes) + ")";
}

// One type: each line lists one kind of thing; a type without any says so.
void PrintType(const engine::TypeRegistry& registry, const engine::TypeInfo& type, std::ostream& out) {
    out << "\n## " << type.name << "\n\n";
    PrintFields(registry, type, out);
    PrintLine(out, "entry points", type.entries, EntryText);
    // What the scene must give it: components on its object, references set.
    PrintLine(out, "needs", type.needs, [&](const engine::NeedInfo& n) { return registry.NeedText(n); });
    // Tests the same three lists that are printed above, so this line appears exactly when none of
    // them wrote anything.
    if (type.fields.empty() && type.entries.empty() && type.needs.empty()) out << "- no fields or entry points\n";
}

}  // namespace

void PrintTypeList(const engine::TypeRegistry& registry, std::ostream& out) {
    out << "# Component types\n\n"
           "Every type a scene file may name in a component's `type`, with the fields it sets by name (each\n"
           "with what it holds and its value when the scene leaves it out) and the entry points that\n"
           "callbacks and input scripts may call. Made by `platformer-runner --list-types` from the table\n"
           "the scene reader uses; `tools/check-types-doc` checks it is current.\n";
    for (const engine::TypeInfo* type : registry.Types()) PrintType(registry, *type, out);
}
