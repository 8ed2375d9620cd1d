#include "runner/TypeList.h"

#include <ostream>
#include <string>

#include "platform/binding/TypeInfo.h"
#include "platform/binding/TypeRegistry.h"

namespace {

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
    PrintLine(out, "fields", type.fields, [](const engine::FieldInfo& f) { return "`" + f.name + "`"; });
    PrintLine(out, "entry points", type.entries, EntryText);
    // What the scene must give it: components on its object, references set.
    PrintLine(out, "needs", type.needs, [&](const engine::NeedInfo& n) { return registry.NeedText(n); });
    if (type.fields.empty() && type.entries.empty() && type.needs.empty()) out << "- no fields or entry points\n";
}

}  // namespace

void PrintTypeList(const engine::TypeRegistry& registry, std::ostream& out) {
    out << "# Component types\n\n"
           "Every type a scene file may name in a component's `type`, with the fields it sets by name and\n"
           "the entry points that callbacks and input scripts may call. Made by `platformer-runner\n"
           "--list-types` from the table the scene reader uses; `tools/check-types-doc` checks it is current.\n";
    for (const engine::TypeInfo* type : registry.Types()) PrintType(registry, *type, out);
}
