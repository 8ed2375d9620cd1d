#pragma once
// Base of whatever draws an object: shown or hidden, a material, world bounds.
// Renderers that name the same material share it until one asks for its own
// instance (GetMaterial), which later changes then touch alone.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/physics/Bounds.h"
#include "platform/render/Material.h"

namespace engine {

class Renderer : public Component {
public:
    bool IsShown() const { return shown_; }
    void SetShown(bool shown) { shown_ = shown; }

    // The authored material, shared with every renderer of the same material name.
    const Material& SharedMaterial() const { return *Shared(); }
    void SetSharedMaterialName(const std::string& name);
    // "Default" until a material is set.
    std::string SharedMaterialName() const;
    // This renderer's own copy, made from the shared one on first use.
    Material& GetMaterial();
    bool HasOwnMaterial() const { return ownsMaterial_; }

    virtual Bounds GetBounds() const;

protected:
    Renderer() = default;

private:
    const std::shared_ptr<Material>& Shared() const;

    mutable std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
    bool shown_ = true;
};

}  // namespace engine
