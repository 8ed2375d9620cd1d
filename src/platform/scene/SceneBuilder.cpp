/*
 * Builds a scene's objects in an engine from a SceneModel. BuildNow first runs Check, which builds
 * the scene and every template in a scratch engine, so that faults surface before the real engine
 * is filled, and records each template as a plan of decoded values. A build makes all objects and
 * components and stores their handles by slot; then Finish sets transforms, fields and active
 * flags. Field readers get the builder as their context, through which ids become objects,
 * components or templates. Scene and template builds share this path, told apart by building_.
 */
#include "platform/scene/SceneBuilder.h"

#include <algorithm>
#include <exception>

#include <nlohmann/json.hpp>

#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneReader.h"

namespace engine {
namespace {

using nlohmann::json;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// {"<key>": "id"} and nothing else.
bool IsIdRef(const json& ref, const char* key) {
    return ref.is_object() && ref.size() == 1 && ref.contains(key) && ref[key].is_string();
}

int DepthOf(const GameObject& o) {
    int depth = 0;
    for (const GameObject* p = o.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

template <class T>
T* Resolve(Handle h) {
    return static_cast<T*>(Object::Resolve(h));
}

}  // namespace

SceneBuilder::SceneBuilder(const TypeRegistry& types, std::shared_ptr<const SceneModel> model,
                           std::shared_ptr<const SceneAssets> assets, std::shared_ptr<const TemplatePlans> plans)
    : types_(types), model_(std::move(model)), assets_(std::move(assets)), plans_(std::move(plans)) {}

SceneBuilder::~SceneBuilder() = default;

// Builds nothing in the engine until the scene has been read and checked. The creation group spans
// the whole build, so handlers wait until every field is set, and it is closed on both paths,
// after Build has discarded a failed scene.
void SceneBuilder::BuildNow(Engine& engine, const json& scene, const std::string& file,
                            std::shared_ptr<const SceneAssets> assets) {
    auto model = std::make_shared<const SceneModel>(SceneReader::Read(scene, file));
    const TypeRegistry& types = engine.System<TypeRegistry>();
    auto plans = Check(types, model, assets);
    SceneBuilder builder(types, std::move(model), std::move(assets), std::move(plans));
    engine.BeginCreationGroup();
    try {
        builder.Build(engine);
    } catch (...) {
        engine.EndCreationGroup();
        throw;
    }
    engine.EndCreationGroup();
}

std::shared_ptr<const TemplatePlans> SceneBuilder::Check(const TypeRegistry& types,
                                                         const std::shared_ptr<const SceneModel>& model,
                                                         const std::shared_ptr<const SceneAssets>& assets) {
    // A creation group that never closes: no handler of the scratch objects ever runs.
    Engine scratch;
    scratch.BeginCreationGroup();
    return Check(types, model, assets, scratch);
}

// The order matters. Build fills the scene's handles, which BuildEveryTemplate passes on so that
// templates can refer to scene objects. CheckNeeds waits until every component exists, as the one
// that meets a need may be added later than the one that has it.
std::shared_ptr<const TemplatePlans> SceneBuilder::Check(const TypeRegistry& types,
                                                         const std::shared_ptr<const SceneModel>& model,
                                                         const std::shared_ptr<const SceneAssets>& assets,
                                                         Engine& scratch) {
    // Filled in below; the scratch templates that refer to them are never copied.
    auto plans = std::make_shared<TemplatePlans>(model->templates.size());
    for (std::size_t i = 0; i < plans->size(); ++i) (*plans)[i].name = model->templates[i].name;
    SceneBuilder builder(types, model, assets, plans);
    builder.Build(scratch);
    builder.CheckNeeds();
    builder.BuildEveryTemplate(scratch, *plans);
    return plans;
}

// Runs after Make has stored every handle, so a field can refer to a part that comes later in the
// file. Transforms come before fields, so setters run on objects already in place, and active
// flags come last.
void SceneBuilder::Finish() {
    ApplyTransforms();
    ReadFields();
    ApplyActiveFlags();
}

void SceneBuilder::CheckNeeds() {
    for (const auto& m : madeComponents_) {
        const NeedInfo* need = types_.UnmetNeed(*m.component);
        if (!need) continue;
        currentObject_ = m.owner->label;
        Fail(m.type->name + " needs " + types_.NeedText(*need));
    }
}

// A SceneError already names its place and passes unchanged; another exception gets the file and
// currentObject_ added, which is why Make and ReadFields set currentObject_ before they do their
// work.
template <class F>
void SceneBuilder::Guarded(F&& build) {
    // A failed build leaves nothing behind, whatever threw.
    try {
        build();
    } catch (const SceneError&) {
        Discard();
        throw;
    } catch (const std::exception& e) {
        Discard();
        throw SceneError(model_->file, currentObject_, "", e.what());
    }
}

void SceneBuilder::Build(Engine& engine) {
    // -1 stands for the scene itself; a template build holds the template's index.
    building_ = -1;
    sceneOwn_ = std::make_shared<Handles>();
    sceneOwn_->objects.resize(static_cast<std::size_t>(model_->sceneObjects));
    sceneOwn_->components.resize(static_cast<std::size_t>(model_->sceneComponents));
    scene_ = sceneOwn_;
    madeObjects_.reserve(static_cast<std::size_t>(model_->sceneObjects));
    madeComponents_.reserve(static_cast<std::size_t>(model_->sceneComponents));
    Guarded([&] {
        for (const auto& o : model_->objects) Make(engine, o, nullptr, nullptr, -1);
        // A second pass, since an object can name a parent that stands later in the file and has
        // no handle yet in the first. Nested children got their parent in Make.
        for (const auto& o : model_->objects) {
            if (o.parent.empty()) continue;
            const SceneModel::Id& parent = model_->ids.at(o.parent);  // the reader checked it
            Resolve<GameObject>(sceneOwn_->objects[static_cast<std::size_t>(o.slot)])
                ->SetParent(Resolve<GameObject>(sceneOwn_->objects[static_cast<std::size_t>(parent.slot)]));
        }
        Finish();
    });
}

void SceneBuilder::BuildEveryTemplate(Engine& engine, TemplatePlans& plans) {
    for (std::size_t i = 0; i < model_->templates.size(); ++i) {
        GameObject& root = engine.CreateObject(model_->templates[i].name);
        // A fresh builder for each template keeps its handles and made parts apart from the
        // scene's.
        SceneBuilder copy(types_, model_, assets_, plans_);
        copy.BuildTemplate(root, static_cast<int>(i), scene_, plans[i]);
        copy.CheckNeeds();
    }
}

// Builds one copy of a template onto a root the caller made, and records it in plan. The plan must
// arrive without components, because ReadFields matches recorded components to made ones by
// position. scene serves references that leave the template.
void SceneBuilder::BuildTemplate(GameObject& root, int index, std::shared_ptr<const Handles> scene,
                                 TemplatePlan& plan) {
    building_ = index;
    recording_ = &plan;
    scene_ = std::move(scene);
    const SceneModel::Range& range = model_->templateRanges[static_cast<std::size_t>(index)];
    templateHandles_.objects.assign(static_cast<std::size_t>(range.objectEnd - range.objectBegin), Handle{});
    templateHandles_.components.assign(static_cast<std::size_t>(range.componentEnd - range.componentBegin), Handle{});
    Guarded([&] {
        Make(root.engine(), model_->templates[static_cast<std::size_t>(index)], nullptr, &root, -1);
        Finish();
    });
}

// Makes one object with its components, then its children; field values wait for ReadFields. given
// is a template's root, already created, and planParent is the parent's index in the plan, -1 at
// the top.
GameObject& SceneBuilder::Make(Engine& engine, const SceneModel::Object& desc, GameObject* parent, GameObject* given,
                               int planParent) {
    currentObject_ = desc.label;
    GameObject& go = given ? *given : engine.CreateObject(desc.name, parent);
    madeObjects_.push_back({&desc, &go});
    const int planned = recording_ ? static_cast<int>(recording_->objects.size()) : -1;
    if (recording_) {
        const bool tagged = desc.tag != "Untagged";  // what a new object has
        const bool placed = desc.position != Vec3{} || desc.rotation != 0 || desc.scale != Vec3{1, 1, 1};
        recording_->objects.push_back({desc.name, desc.tag, desc.layer, desc.active, desc.position, desc.rotation,
                                       desc.scale, planParent, 0, desc.label, tagged, placed});
    }
    go.tag = desc.tag;
    go.SetLayer(desc.layer);
    const SceneModel::Range* range =
        building_ < 0 ? nullptr : &model_->templateRanges[static_cast<std::size_t>(building_)];
    Handles& local = building_ < 0 ? *sceneOwn_ : templateHandles_;
    // A template's slots run within its range while its handles start at 0: with objectBegin 5,
    // slot 7 goes to index 2. The scene's slots are used as they are.
    local.objects[static_cast<std::size_t>(desc.slot - (range ? range->objectBegin : 0))] = go.GetHandle();
    go.ReserveComponents(desc.components.size());
    for (std::size_t i = 0; i < desc.components.size(); ++i) {
        const SceneModel::Component& c = desc.components[i];
        const TypeInfo* info = types_.Find(c.type);
        if (!info) {
            FieldContext::Scope step(*this, "components[" + std::to_string(i) + "].type");
            Fail("no component type is named " + Quoted(c.type));
        }
        Component& made = info->add(go);
        local.components[static_cast<std::size_t>(c.slot - (range ? range->componentBegin : 0))] = made.GetHandle();
        madeComponents_.push_back({&c, &desc, &made, info});
        // Added in step with madeComponents_, so the index k in ReadFields fits both lists.
        if (recording_) recording_->components.push_back({info->add, c.enabled, {}});
    }
    // Stored before the children add theirs, so an object's components run from the previous
    // object's componentEnd to its own: a root with two and a child with three get 2 and 5.
    if (recording_)
        recording_->objects[static_cast<std::size_t>(planned)].componentEnd =
            static_cast<int>(recording_->components.size());
    for (const auto& child : desc.children) Make(engine, child, &go, nullptr, planned);
    return go;
}

void SceneBuilder::ApplyTransforms() {
    // Parents first: a local rotation is set as the parent's world rotation plus its own.
    std::vector<std::pair<int, const MadeObject*>> order;
    order.reserve(madeObjects_.size());
    for (const auto& m : madeObjects_) order.emplace_back(DepthOf(*m.object), &m);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, m] : order) {
        GameObject& go = *m->object;
        go.SetLocalPosition(m->desc->position);
        go.SetLocalScale(m->desc->scale);
        // With a parent at 30 and an own rotation of 15 the object is set to 45, so the parent
        // must hold its final rotation by now. A root adds 0.
        go.SetRotation((go.Parent() ? go.Parent()->Rotation() : 0.0f) + m->desc->rotation);
    }
}

void SceneBuilder::ReadFields() {
    for (std::size_t k = 0; k < madeComponents_.size(); ++k) {
        const MadeComponent& m = madeComponents_[k];
        currentObject_ = m.owner->label;
        m.component->SetEnabled(m.desc->enabled);
        // The values the file gives, in the type's field order; an unknown name is refused first.
        given_.clear();
        for (const auto& [key, value] : m.desc->fields.items()) {
            if (const FieldInfo* f = m.type->FindField(key)) {
                given_.emplace_back(f, &value);
                continue;
            }
            FieldContext::Scope step(*this, m.desc->type, key);
            std::string known;
            for (const FieldInfo& f : m.type->fields) known += (known.empty() ? "" : ", ") + f.name;
            Fail(m.desc->type + " has no such field; " + (known.empty() ? "it has no fields" : "its fields: " + known));
        }
        // Both pointers lie in the type's field list, so comparing addresses gives its order. A
        // Rigidbody's velocity is set before its mass, though nlohmann's sorted keys yield mass
        // first.
        std::sort(given_.begin(), given_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [field, value] : given_) {
            const FieldInfo& f = *field;
            FieldContext::Scope step(*this, m.desc->type, f.name);
            try {
                // As DecodeBodyType shows, decode sets the value on this copy too and returns a
                // setter that later copies run without the JSON.
                if (recording_)  // a template's copy: its values are kept for every later copy
                    recording_->components[k].fields.push_back(f.decode(*m.component, *value, *this));
                else
                    f.read(*m.component, *value, *this);
            } catch (const SceneError&) {
                throw;
            } catch (const std::exception& e) {
                Fail(e.what());
            }
        }
    }
}

void SceneBuilder::ApplyActiveFlags() {
    for (const auto& m : madeObjects_)
        if (!m.desc->active) m.object->SetActive(false);
}

void SceneBuilder::Discard() {
    // Switched off first, so that closing the creation group wakes none of them.
    for (const auto& m : madeObjects_) m.object->SetActive(false);
    for (const auto& m : madeObjects_) m.object->engine().Destroy(*m.object);
    madeObjects_.clear();
    madeComponents_.clear();
}

// Gives one TemplateRef for an index however often the file refers to it. The table is made at the
// first need, from scene_ as it stands, so Build or BuildTemplate must have set that. templates_
// also lets TemplateIndexOf find the way back.
TemplateRef SceneBuilder::MakeTemplate(int index) {
    for (const auto& [i, t] : templates_)
        if (i == index) return t;
    if (!table_) table_ = std::make_shared<SceneTemplates>(model_->file, plans_, scene_);
    TemplateRef t = table_->Get(index);
    templates_.emplace_back(index, t);
    return t;
}

// The reverse of HandleOf: from an object to its place in the handle lists, which stays meaningful
// for another copy. The template's own parts are searched before the scene's; null, or a target in
// neither, gives an empty RefTarget.
RefTarget SceneBuilder::TargetOf(const Object* target) {
    if (!target) return {};
    const Handle h = target->GetHandle();
    // Load-time only, and a file's references are few: plain scans.
    const auto find = [h](const std::vector<Handle>& list) {
        return static_cast<int>(std::find(list.begin(), list.end(), h) - list.begin());
    };
    const auto in = [&](const Handles& parts, RefTarget::In where) -> RefTarget {
        if (int i = find(parts.objects); i < static_cast<int>(parts.objects.size())) return {where, false, i};
        if (int i = find(parts.components); i < static_cast<int>(parts.components.size())) return {where, true, i};
        return {};
    };
    if (building_ >= 0)
        if (RefTarget local = in(templateHandles_, RefTarget::In::Template); local.in != RefTarget::In::Nothing)
            return local;
    return in(*scene_, RefTarget::In::Scene);
}

// Compares by identity, so a template this builder did not make gives -1, even if it looks the
// same.
int SceneBuilder::TemplateIndexOf(const Template& t) {
    for (const auto& [i, made] : templates_)
        if (made.get() == &t) return i;
    return -1;
}

const SceneModel::Id& SceneBuilder::Lookup(const json& ref, const char* key) {
    const std::string& id = ref[key].get_ref<const std::string&>();
    auto it = model_->ids.find(id);
    if (it == model_->ids.end()) Fail("nothing in this file has the id " + Quoted(id));
    return it->second;
}

// A part of the template being built comes from its own handles, with componentBegin 4 and slot 6
// giving index 2; a scene part, whose owner is negative, comes from scene_; a part of another
// template is refused. component picks the list, so it has to match the kind of id.
Handle SceneBuilder::HandleOf(const SceneModel::Id& id, bool component) {
    const auto slot = static_cast<std::size_t>(id.slot);
    if (id.owner == building_ && building_ >= 0) {
        const SceneModel::Range& r = model_->templateRanges[static_cast<std::size_t>(building_)];
        return component ? templateHandles_.components[slot - static_cast<std::size_t>(r.componentBegin)]
                         : templateHandles_.objects[slot - static_cast<std::size_t>(r.objectBegin)];
    }
    if (id.owner < 0) return component ? scene_->components[slot] : scene_->objects[slot];
    Fail(id.label + " lies in template " + Quoted(model_->templates[static_cast<std::size_t>(id.owner)].id) +
         "; only that template's own objects can refer to it");
}

GameObject* SceneBuilder::ObjectFor(const json& ref) {
    if (ref.is_null()) return nullptr;
    if (!IsIdRef(ref, "object")) Fail("expected {\"object\": id} or null");
    return ObjectById(ref["object"].get_ref<const std::string&>());
}

// A template's id passes here while that same template is built, and then means the root of the
// copy; elsewhere it is refused with a hint at the right form.
GameObject* SceneBuilder::ObjectById(const std::string& name) {
    auto it = model_->ids.find(name);
    if (it == model_->ids.end()) Fail("nothing in this file has the id " + Quoted(name));
    const SceneModel::Id& id = it->second;
    if (id.kind == SceneModel::Id::Kind::Component)
        Fail(Quoted(name) + " is a component (" + id.label + "), not an object");
    if (id.kind == SceneModel::Id::Kind::Template && id.owner != building_)
        Fail(Quoted(name) + " is a template; refer to it as {\"template\": id}");
    return Resolve<GameObject>(HandleOf(id, false));
}

// With object and type, the first component whose registered type is exactly that one wins; an
// object with two of a type needs the component's id to reach the second. All components exist by
// now, as Finish runs after Make.
Component* SceneBuilder::ComponentFor(const json& ref) {
    if (ref.is_null()) return nullptr;
    if (IsIdRef(ref, "component")) {
        const SceneModel::Id& id = Lookup(ref, "component");
        if (id.kind != SceneModel::Id::Kind::Component)
            Fail(Quoted(ref["component"].get<std::string>()) + " is not a component (it is " + id.label + ")");
        return Resolve<Component>(HandleOf(id, true));
    }
    if (ref.is_object() && ref.size() == 2 && ref.contains("object") && ref["object"].is_string() &&
        ref.contains("type") && ref["type"].is_string()) {
        GameObject* go = ObjectById(ref["object"].get_ref<const std::string&>());
        const std::string& type = ref["type"].get_ref<const std::string&>();
        const TypeInfo* info = types_.Find(type);
        if (!info) Fail("no component type is named " + Quoted(type));
        if (!go) return nullptr;
        for (const auto& c : go->Components())
            if (types_.Of(*c) == info) return c.get();
        Fail("object " + Quoted(ref["object"].get<std::string>()) + " has no " + type);
    }
    Fail("expected {\"component\": id}, {\"object\": id}, {\"object\": id, \"type\": name} or null");
}

TemplateRef SceneBuilder::TemplateFor(const json& ref) {
    if (ref.is_null()) return nullptr;
    if (!IsIdRef(ref, "template")) Fail("expected {\"template\": id} or null");
    const SceneModel::Id& id = Lookup(ref, "template");
    if (id.kind != SceneModel::Id::Kind::Template)
        Fail(Quoted(ref["template"].get<std::string>()) + " is not a template (it is " + id.label + ")");
    // For a template's id, owner is the index of that template.
    return MakeTemplate(id.owner);
}

// Ends in a throw, which HandleOf relies on, having no return after it. The path comes from the
// FieldContext scopes open at that moment.
void SceneBuilder::Fail(const std::string& message) {
    throw SceneError(model_->file, currentObject_, FieldPath(), message);
}

}  // namespace engine
