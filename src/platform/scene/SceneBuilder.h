#pragma once
// Makes a scene's objects from a SceneModel: every object and component first,
// then every field (so references may point forward), then the active flags.
// Run inside a creation group (scene loads open one) and no creation handler
// sees a field unset. Check decodes each template once (TemplatePlan); the
// templates handed to TemplateRef fields make their copies from those plans.
//
//   engine::SceneBuilder::BuildNow(engine, R"({"objects": [...]})"_json);   // in-code scenes
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/binding/FieldContext.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneModel.h"
#include "platform/scene/SceneTemplates.h"
#include "platform/scene/TemplatePlan.h"

namespace engine {

class Engine;
class GameObject;
class TypeRegistry;
struct TypeInfo;

class SceneBuilder final : private FieldContext {
public:
    // plans: what Check returned for the model.
    SceneBuilder(const TypeRegistry& types, std::shared_ptr<const SceneModel> model,
                 std::shared_ptr<const SceneAssets> assets, std::shared_ptr<const TemplatePlans> plans);
    ~SceneBuilder() override;
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    // Makes the scene's objects in engine. Throws SceneError naming the file, object
    // and field; whatever it made by then is switched off and destroyed.
    void Build(Engine& engine);

    // Builds the scene and one copy of each template into a scratch engine, where no
    // handler runs, and discards them. Throws SceneError at the first fault; else
    // returns each template decoded from its copy.
    static std::shared_ptr<const TemplatePlans> Check(const TypeRegistry& types,
                                                      const std::shared_ptr<const SceneModel>& model,
                                                      const std::shared_ptr<const SceneAssets>& assets);
    // The same into scratch, an engine whose creation group the caller opened and never
    // closes: a set's scenes are checked in one, and their objects stay until it goes.
    static std::shared_ptr<const TemplatePlans> Check(const TypeRegistry& types,
                                                      const std::shared_ptr<const SceneModel>& model,
                                                      const std::shared_ptr<const SceneAssets>& assets,
                                                      Engine& scratch);

    // Reads and checks a scene document (templates too), then builds it in a creation
    // group of its own with the engine's registered types. Throws SceneError, having
    // made nothing.
    static void BuildNow(Engine& engine, const nlohmann::json& scene, const std::string& file = "scene",
                         std::shared_ptr<const SceneAssets> assets = nullptr);

private:
    using Handles = SceneTemplates::SceneParts;
    struct MadeObject {
        const SceneModel::Object* desc;
        GameObject* object;
    };
    struct MadeComponent {
        const SceneModel::Component* desc;
        const SceneModel::Object* owner;
        Component* component;
        const TypeInfo* type;
    };

    // After Build: one copy of every template, which checks their fields.
    void BuildEveryTemplate(Engine& engine, TemplatePlans& plans);
    // Builds template index's copy on root, decoding it into plan.
    void BuildTemplate(GameObject& root, int index, std::shared_ptr<const Handles> scene, TemplatePlan& plan);
    // planParent: the parent's index in the plan being recorded.
    GameObject& Make(Engine& engine, const SceneModel::Object& desc, GameObject* parent, GameObject* given,
                     int planParent);
    void Finish();
    // Refuses the first component whose object lacks what its type needs.
    void CheckNeeds();
    template <class F>
    void Guarded(F&& build);
    void ApplyTransforms();
    void ReadFields();
    void ApplyActiveFlags();
    void Discard();
    TemplateRef MakeTemplate(int index);

    const SceneModel::Id& Lookup(const nlohmann::json& ref, const char* key);
    // The object of the file with that id (see ObjectFor).
    GameObject* ObjectById(const std::string& id);
    Handle HandleOf(const SceneModel::Id& id, bool component);

    // FieldContext
    GameObject* ObjectFor(const nlohmann::json& ref) override;
    Component* ComponentFor(const nlohmann::json& ref) override;
    TemplateRef TemplateFor(const nlohmann::json& ref) override;
    RefTarget TargetOf(const Object* target) override;
    int TemplateIndexOf(const Template& t) override;
    const SceneAssets* SharedAssets() const override { return assets_.get(); }
    const TypeRegistry& Types() const override { return types_; }
    [[noreturn]] void Fail(const std::string& message) override;

    const TypeRegistry& types_;
    std::shared_ptr<const SceneModel> model_;
    std::shared_ptr<const SceneAssets> assets_;
    std::shared_ptr<const TemplatePlans> plans_;
    std::shared_ptr<SceneTemplates> table_;  // made on the first template reference
    TemplatePlan* recording_ = nullptr;      // the plan of the template copy being built
    int building_ = -1;                      // template index, or -1 for the scene
    std::shared_ptr<Handles> sceneOwn_;      // filled while building the scene
    std::shared_ptr<const Handles> scene_;   // the scene's objects, as templates refer to them
    Handles templateHandles_;                // a template copy's objects, by slot within its range
    std::vector<MadeObject> madeObjects_;
    std::vector<MadeComponent> madeComponents_;
    std::vector<std::pair<int, TemplateRef>> templates_;  // made so far, by template index
    std::string currentObject_;
    std::vector<std::pair<const FieldInfo*, const nlohmann::json*>> given_;  // one component's, while read
};

}  // namespace engine
