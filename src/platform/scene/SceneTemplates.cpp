/*
 * Hands out the templates of one scene load and builds a copy of one when asked. Get returns a
 * shared template whose build function calls back into Build; Build follows the decoded plan in
 * passes: make objects and components, place them, set fields, then switch inactive objects off.
 * During a build, Copy records the parts made so far and is what field setters ask to turn a
 * stored reference into an object of this copy, an object of the scene, or another template.
 */
#include "platform/scene/SceneTemplates.h"

#include <array>
#include <exception>

#include "platform/binding/CopyTargets.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneError.h"

namespace engine {

// The parts of the copy being made, by their slot in the plan: objects first, then
// components. Small templates keep them on the stack.
class SceneTemplates::Copy final : public CopyTargets {
public:
    // Objects and components share one array, so 20 objects with 15 components make 35 slots, more
    // than the 32 inline ones, and go to the heap. parts_ may point into this very object, which
    // therefore must stay where it was built.
    Copy(SceneTemplates& table, const TemplatePlan& plan)
        : table_(table), objects_(plan.objects.size()), parts_(inline_.data()) {
        const std::size_t count = plan.objects.size() + plan.components.size();
        if (count > inline_.size()) {
            heap_.resize(count);
            parts_ = heap_.data();
        }
    }

    void SetObject(std::size_t i, GameObject& go) { parts_[i] = &go; }
    void SetComponent(std::size_t i, Component& c) { parts_[objects_ + i] = &c; }
    GameObject& ObjectAt(std::size_t i) const { return *static_cast<GameObject*>(parts_[i]); }
    Component& ComponentAt(std::size_t i) const { return *static_cast<Component*>(parts_[objects_ + i]); }

    // Component slots start after the objects: with 3 objects, component 2 is parts_[5]. Inline
    // slots hold nothing readable until set, so setters may run only once the whole copy exists.
    Object* Resolve(RefTarget target) const override {
        const auto slot = static_cast<std::size_t>(target.slot);
        switch (target.in) {
            case RefTarget::In::Nothing: return nullptr;
            case RefTarget::In::Template: return parts_[target.component ? objects_ + slot : slot];
            case RefTarget::In::Scene:
                // Scene parts are kept as handles and looked up anew for each reference, not held
                // as pointers.
                return Object::Resolve(target.component ? table_.scene_->components[slot]
                                                        : table_.scene_->objects[slot]);
        }
        return nullptr;
    }
    // Gives the template itself, not a copy of it, so a template that refers to itself does not
    // build without end.
    TemplateRef TemplateAt(int index) const override { return table_.Get(index); }

private:
    SceneTemplates& table_;
    std::size_t objects_;
    std::array<Object*, 32> inline_;  // set before read
    std::vector<Object*> heap_;
    Object** parts_;
};

// made_ takes its size from the member plans_, so plans_ must stay declared before it; plans must
// not be null.
SceneTemplates::SceneTemplates(std::string file, std::shared_ptr<const TemplatePlans> plans,
                               std::shared_ptr<const SceneParts> scene)
    : file_(std::move(file)), plans_(std::move(plans)), scene_(std::move(scene)), made_(plans_->size()) {}

TemplateRef SceneTemplates::Get(int index) {
    std::weak_ptr<const Template>& slot = made_[static_cast<std::size_t>(index)];
    if (TemplateRef held = slot.lock()) return held;
    auto t = std::make_shared<Template>();
    t->name = (*plans_)[static_cast<std::size_t>(index)].name;
    // The function owns the table while made_ holds only weak references. shared_from_this needs
    // the table to be owned by a shared_ptr already.
    t->build = [table = shared_from_this(), index](GameObject& root) { table->Build(index, root); };
    slot = t;
    return t;
}

void SceneTemplates::Build(int index, GameObject& root) {
    const TemplatePlan& plan = (*plans_)[static_cast<std::size_t>(index)];
    Copy copy(*this, plan);
    std::size_t made = 0;
    std::size_t current = 0;  // the object whose part is being set, for the message
    try {
        // Made as the file lists them: an object, its components, then its children.
        std::size_t c = 0;
        // c runs on across objects: if the previous object's components end at 2 and this one's at
        // 5, components 2 to 4 are its own.
        for (std::size_t i = 0; i < plan.objects.size(); ++i) {
            const TemplatePlan::Object& o = plan.objects[i];
            current = i;
            GameObject& go =
                i == 0 ? root : root.engine().CreateObject(o.name, &copy.ObjectAt(static_cast<std::size_t>(o.parent)));
            copy.SetObject(i, go);
            // Counted before components are added, so a failure in one of them still cleans up
            // this object.
            made = i + 1;
            go.ReserveComponents(static_cast<std::size_t>(o.componentEnd) - c);
            if (o.tagged) go.tag = o.tag;
            go.SetLayer(o.layer);
            for (; c < static_cast<std::size_t>(o.componentEnd); ++c) copy.SetComponent(c, plan.components[c].add(go));
        }
        // Parents first: a local rotation is set as the parent's world rotation plus its own.
        // A new object already stands at the origin unturned at scale 1.
        for (std::size_t i = 0; i < plan.objects.size(); ++i) {
            const TemplatePlan::Object& o = plan.objects[i];
            if (!o.placed) continue;
            GameObject& go = copy.ObjectAt(i);
            go.SetLocalPosition(o.position);
            go.SetLocalScale(o.scale);
            // A parent turned by 30 with an own rotation of 15 gives 45.
            go.SetRotation((go.Parent() ? go.Parent()->Rotation() : 0.0f) + o.rotation);
        }
        // Starts only when every part exists, so a field may refer to an object or component
        // listed later.
        c = 0;
        for (std::size_t i = 0; i < plan.objects.size(); ++i) {
            current = i;
            for (; c < static_cast<std::size_t>(plan.objects[i].componentEnd); ++c) {
                Component& part = copy.ComponentAt(c);
                if (!plan.components[c].enabled) part.SetEnabled(false);
                for (const FieldSetter& set : plan.components[c].fields) set(part, copy);
            }
        }
        // Done last, after every field of the whole copy is set.
        for (std::size_t i = 0; i < plan.objects.size(); ++i)
            if (!plan.objects[i].active) copy.ObjectAt(i).SetActive(false);
    } catch (const std::exception& e) {
        // Its file was checked with these very values, so only a setter's own fault lands here.
        Engine& engine = root.engine();
        // The root is among these, so the caller's object is destroyed too. The exception ends
        // here, and the log line names the object that current points at.
        for (std::size_t i = 0; i < made; ++i) copy.ObjectAt(i).SetActive(false);
        for (std::size_t i = 0; i < made; ++i) engine.Destroy(copy.ObjectAt(i));
        engine.GetLog().Write(Log::Level::Error, SceneError(file_, plan.objects[current].label, "", e.what()).what());
    }
}

}  // namespace engine
