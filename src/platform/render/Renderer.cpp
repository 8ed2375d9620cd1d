/*
 * Gives renderers their material: a shared one from a per-engine library, or a private copy once
 * GetMaterial is called. ownsMaterial_ tells which of the two material_ points to.
 */
#include "platform/render/Renderer.h"

#include <map>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace engine {
namespace {

// Materials by name, one shared instance each per engine.
class MaterialLibrary final : public EngineSystem {
public:
    explicit MaterialLibrary(Engine&) {}
    const std::shared_ptr<Material>& Get(const std::string& name) {
        // A new name gets an empty slot here, filled just below; references to map entries stay
        // valid as others are added.
        auto& slot = byName_[name];
        if (!slot) slot = std::make_shared<Material>(Material{name, {}});
        return slot;
    }

private:
    std::map<std::string, std::shared_ptr<Material>, std::less<>> byName_;
};

}  // namespace

void Renderer::SetSharedMaterialName(const std::string& name) {
    material_ = engine().System<MaterialLibrary>().Get(name);
    // Naming a material drops any private copy, so the next GetMaterial copies afresh.
    ownsMaterial_ = false;
}

namespace {
constexpr const char* kDefaultMaterial = "Default";
}

std::string Renderer::SharedMaterialName() const { return material_ ? material_->name : kDefaultMaterial; }

const std::shared_ptr<Material>& Renderer::Shared() const {
    // Fetched on first need, which is why material_ is mutable.
    if (!material_) material_ = engine().System<MaterialLibrary>().Get(kDefaultMaterial);
    return material_;
}

Material& Renderer::GetMaterial() {
    if (!ownsMaterial_) {
        material_ = std::make_shared<Material>(*Shared());
        ownsMaterial_ = true;
    }
    return *material_;
}

// A box of no size at the object's position, for renderers that do not override it.
Bounds Renderer::GetBounds() const {
    const Vec3 p = gameObject().Position();
    return {p.xy(), {}};
}

}  // namespace engine
