#pragma once
// Where the references of a template's decoded field values lead in one copy of
// it: a reference is kept as the slot it names (one of the template's own objects
// or components, or one of its scene's), and each copy resolves it to its own.
#include <cstdint>

#include "platform/core/Template.h"

namespace engine {

class Object;

struct RefTarget {
    enum class In : std::uint8_t { Nothing, Template, Scene };
    In in = In::Nothing;
    bool component = false;
    int slot = 0;  // within the template (in creation order) or the scene
};

class CopyTargets {
public:
    // The copy's object or component at the target; nullptr for Nothing or a scene
    // object destroyed since.
    virtual Object* Resolve(RefTarget target) const = 0;
    // The file's template by index, as this copy's scene refers to it.
    virtual TemplateRef TemplateAt(int index) const = 0;

protected:
    ~CopyTargets() = default;
};

}  // namespace engine
