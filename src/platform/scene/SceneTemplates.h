#pragma once
// The templates of one scene file as one load of its scene refers to them: each
// copy's references to scene objects lead to that load's objects. Templates are
// made on first use and shared while anything holds them; they hold this table,
// never the other way round, so no cycle keeps either alive.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/scene/TemplatePlan.h"

namespace engine {

class GameObject;

class SceneTemplates final : public std::enable_shared_from_this<SceneTemplates> {
public:
    struct SceneParts {
        std::vector<Handle> objects, components;  // by slot
    };

    SceneTemplates(std::string file, std::shared_ptr<const TemplatePlans> plans,
                   std::shared_ptr<const SceneParts> scene);

    // The template at index, made now if nothing holds it.
    TemplateRef Get(int index);

private:
    class Copy;
    // Adds template index's components, children and field values to root.
    void Build(int index, GameObject& root);

    std::string file_;
    std::shared_ptr<const TemplatePlans> plans_;
    std::shared_ptr<const SceneParts> scene_;
    std::vector<std::weak_ptr<const Template>> made_;  // by template index
};

}  // namespace engine
