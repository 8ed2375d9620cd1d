#pragma once
// The types scene files can use, printed from the table the scene reader uses
// (`--list-types`; content/TYPES.md is this text).
#include <iosfwd>

namespace engine {
class TypeRegistry;
}

void PrintTypeList(const engine::TypeRegistry& registry, std::ostream& out);
