/*
 * Runs the frame and the lives of objects, components, systems and scenes. Attaching a component
 * indexes it by type and wakes it at once, or when the outermost creation group ends, if its
 * object is active; AwakeComponent queues behaviours for Start, and RunStarts puts them in the run
 * lists. Destroy only queues a handle, and FlushDestroyed carries out the removal later. Removal
 * leaves null slots so that positions held elsewhere stay right, and CompactLists closes the gaps
 * at the end of the frame. Queues hold handles, resolved on use, because what they name may be
 * gone by then.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/services/RecordingAchievements.h"

namespace engine {
namespace {

// Accumulated float frame times drift; a wait counts as over within this margin.
constexpr double kTimeTolerance = 1e-6;

// Closes the gaps in place, keeps the order and rewrites each item's stored position: [a, null, b]
// becomes [a, b], and b's slot goes from 2 to 1.
template <class T, class Slot>
void CompactSlots(std::vector<T*>& list, Slot T::*slot) {
    std::size_t out = 0;
    for (T* item : list) {
        if (!item) continue;
        item->*slot = static_cast<Slot>(out);
        list[out++] = item;
    }
    list.resize(out);
}

}  // namespace

Engine::Engine() : Engine(Settings{}) {}

Engine::Engine(Settings settings)
    : settings_(std::move(settings)),
      achievements_(std::make_unique<RecordingAchievements>()),
      sequences_([this](Handle owner, const char* what) {
          // An error whose owner no longer resolves is dropped, as there is no object left to name
          // in the log line.
          if (auto* c = static_cast<Component*>(Object::Resolve(owner))) ReportHandlerError(*c, "sequence", what);
      }) {
    // Engines nest: the newest is current until its destructor puts the previous one back, so they
    // must be destroyed in reverse order of creation.
    previousCurrent_ = current_;
    current_ = this;
}

Engine::~Engine() {
    sequences_.Clear();
    // Objects go before systems: components may unregister from their system.
    objects_.clear();
    // This table holds bare pointers to what systems_ owns, so it is emptied first.
    systemsByType_.clear();
    systems_.clear();
    current_ = previousCurrent_;
}

void Engine::NoEngineRunning() { throw std::logic_error("no engine is running"); }

// ---------------------------------------------------------------- frame

void Engine::Step(float realDeltaTime) {
    // Handlers reach the engine through Current(), so this one is current for the length of the
    // step, even if another was before.
    Engine* outer = current_;
    current_ = this;
    ++frame_;
    unscaledDeltaTime_ = realDeltaTime;
    const float scaled = realDeltaTime * timeScale_;
    realTime_ += realDeltaTime;
    scaledTime_ += scaled;
    deltaTime_ = scaled;

    RunStarts();            // 1
    DeliverInput();         // 2
    RunFixedSteps(scaled);  // 3
    // The fixed steps leave the step length here; Update, sequences and systems need the frame's
    // own scaled time.
    deltaTime_ = scaled;
    RunUpdates();       // 4
    ResumeSequences();  // 5
    AdvanceSystems();   // 6
    FlushDestroyed();   // 7
    // Comes before the compaction, which then also closes the gaps left by the old scene.
    if (pendingLoad_) CarryOutSceneLoad();
    CompactLists();
    current_ = outer;
}

void Engine::RunFrames(int count, float realDeltaTime) {
    for (int i = 0; i < count; ++i) Step(realDeltaTime);
}

void Engine::RunStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Handle>& batch = startBatch_;  // kept: behaviours that wait for their switch come back each frame
    batch.clear();
    // Taken out before any handler runs, so a behaviour awoken by a Start handler waits for the
    // next frame.
    batch.swap(pendingStart_);
    for (Handle h : batch) {
        auto* b = static_cast<Behaviour*>(Object::Resolve(h));
        if (!b || b->started_) continue;
        if (!b->IsActiveAndEnabled()) {
            pendingStart_.push_back(h);  // starts once it is switched on
            continue;
        }
        // Set before the call because UpdateRunLists lists only started behaviours. One whose
        // Start throws therefore still gets its updates.
        b->started_ = true;
        UpdateRunLists(*b);
        Guarded(*b, "Start", [&] { b->Start(); });
    }
}

void Engine::QueueInput(std::function<void()> deliver) { input_.push_back(std::move(deliver)); }

void Engine::DeliverInput() {
    if (input_.empty()) return;
    // Both lists keep their capacity from frame to frame.
    inputBeingDelivered_.swap(input_);
    for (auto& deliver : inputBeingDelivered_) {
        // Caught for each delivery, so one that throws does not hold back the rest.
        try {
            deliver();
        } catch (const std::exception& e) {
            log_.Write(Log::Level::Error, std::string("Exception in input: ") + e.what());
        }
    }
    inputBeingDelivered_.clear();
}

void Engine::RunFixedSteps(float scaledDelta) {
    const float step = settings_.fixedDeltaTime;
    fixedAccumulator_ += scaledDelta;
    int steps = 0;
    // With a step of 0.02, a scaled frame of 0.05 runs two steps and carries 0.01 over. The
    // tolerance accepts a remainder a hair short of a whole step, which can leave the accumulator
    // just below zero; it is then reset after the loop.
    while (fixedAccumulator_ + kTimeTolerance >= step && steps < settings_.maxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        deltaTime_ = step;
        fixedUpdaters_.ForEach(nextRunOrder_,
                               [this](Behaviour& b) { Guarded(b, "FixedUpdate", [&] { b.FixedUpdate(); }); });
        ForEachSystem([step](EngineSystem& s) { s.FixedStep(step); });
    }
    // A long frame drops the steps beyond the cap instead of spiralling.
    if (steps == settings_.maxFixedStepsPerFrame || fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void Engine::RunUpdates() {
    updaters_.ForEach(nextRunOrder_, [this](Behaviour& b) { Guarded(b, "Update", [&] { b.Update(); }); });
}

// To be called after a change to anything tested here: started, leaving, enabled, or active in the
// hierarchy.
void Engine::UpdateRunLists(Behaviour& b) {
    const bool runs = b.started_ && !b.leftRunLists_ && b.IsActiveAndEnabled();
    if (b.wantsUpdate_) runs ? updaters_.Add(b, b.runOrder_) : updaters_.Remove(b.runOrder_);
    if (b.wantsFixedUpdate_) runs ? fixedUpdaters_.Add(b, b.runOrder_) : fixedUpdaters_.Remove(b.runOrder_);
}

SequenceHandle Engine::StartSequence(Behaviour& owner, Sequence sequence) {
    return SequenceHandle(sequences_.Start(owner.GetHandle(), std::move(sequence)));
}

void Engine::ResumeSequences() { sequences_.ResumeAll({frame_, scaledTime_, realTime_}); }

void Engine::AdvanceSystems() {
    ForEachSystem([this](EngineSystem& s) { s.Advance(deltaTime_, unscaledDeltaTime_); });
}

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this));
    GameObject& go = *owned;
    go.name = std::move(name);
    // Must equal the object's index in objects_, as DestroyNow frees the object through it.
    go.objectSlot_ = objects_.size();
    objects_.push_back(std::move(owned));
    ++liveObjects_;
    if (parent) go.SetParent(parent);
    return go;
}

GameObject& Engine::Instantiate(const Template& t, Vec3 position, float rotation) {
    BeginCreationGroup();
    GameObject& go = CreateObject(t.name);
    if (t.build) t.build(go);
    // Placed after build, so the arguments win over a position set there, and before the group
    // ends, so Awake handlers already see the final place.
    go.SetPosition(position);
    go.SetRotation(rotation);
    EndCreationGroup();
    return go;
}

void Engine::Destroy(GameObject& object) {
    // The flag keeps a second request from queueing the same object again.
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyQueue_.push_back(object.GetHandle());
}

void Engine::Destroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    destroyQueue_.push_back(component.GetHandle());
}

GameObject* Engine::FindObjectByName(std::string_view name) const {
    for (const auto& o : objects_)
        if (o && o->ActiveInHierarchy() && o->name == name) return o.get();
    return nullptr;
}

void Engine::TakeMovedObjects(std::vector<GameObject*>& into) {
    into.clear();
    into.swap(moved_);
    std::erase(into, nullptr);
    // -1 means not listed.
    for (GameObject* o : into) o->movedSlot_ = -1;
}

void Engine::ListMoved(GameObject& object) {
    object.movedSlot_ = static_cast<int>(moved_.size());
    moved_.push_back(&object);
}

void Engine::UnlistMoved(GameObject& object) {
    // Nulled, not erased, so that the slots of the other listed objects still point at them.
    moved_[static_cast<std::size_t>(object.movedSlot_)] = nullptr;
    object.movedSlot_ = -1;
}

// The mark goes on the root because a scene load tests only objects without a parent; children
// share their root's fate.
void Engine::DontDestroyOnLoad(GameObject& object) { object.Root().survivesLoads_ = true; }

void Engine::EndCreationGroup() {
    // Only the end of the outermost group goes on: a depth of 2 drops to 1 and returns. A surplus
    // call is set back to zero.
    if (--creationDepth_ > 0) return;
    creationDepth_ = 0;
    std::vector<Handle> batch;
    // Swapped out first, because an Awake handler may open a group of its own, which fills and
    // empties pendingAwake_.
    batch.swap(pendingAwake_);
    for (Handle h : batch) {
        auto* c = static_cast<Component*>(Object::Resolve(h));
        // Components on inactive objects are passed over here; OnActivated wakes them later.
        if (c && !c->awoken_ && c->gameObject().ActiveInHierarchy()) AwakeComponent(*c);
    }
}

void Engine::OnComponentAttached(Component& c, bool wantsUpdate, bool wantsFixedUpdate, ContactHandlerSet contacts) {
    const auto type = static_cast<std::size_t>(c.typeIndex_);
    if (byType_.size() <= type) byType_.resize(type + 1);
    c.typeSlot_ = static_cast<std::uint32_t>(byType_[type].size());
    byType_[type].push_back(&c);
    if (c.isBehaviour_) {
        auto& b = static_cast<Behaviour&>(c);
        b.wantsUpdate_ = wantsUpdate;
        b.wantsFixedUpdate_ = wantsFixedUpdate;
        // One counter numbers all behaviours, so both run lists can follow creation order.
        b.runOrder_ = nextRunOrder_++;
        b.contactHandlers_ = contacts;
        if (contacts) {
            c.owner_->ListContactBehaviour(b);
            ++contactListenersVersion_;
        }
    }
    if (creationDepth_ > 0)
        pendingAwake_.push_back(c.GetHandle());
    else if (c.gameObject().ActiveInHierarchy())
        AwakeComponent(c);
}

void Engine::AwakeComponent(Component& c) {
    // Set before the handler, so that an activation during Awake does not wake the component a
    // second time.
    c.awoken_ = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
    // A switched-off component still gets Awake, and a behaviour its place in the start queue;
    // OnEnable and Start wait for the switch.
    if (c.IsActiveAndEnabled()) Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    if (c.isBehaviour_) pendingStart_.push_back(c.GetHandle());
}

void Engine::OnActivated(GameObject& object) {
    // Goes by index because a handler may attach components and so move the vector's storage.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (!c.awoken_) {
            if (creationDepth_ == 0) AwakeComponent(c);
        } else if (c.enabled_) {
            if (c.isBehaviour_) UpdateRunLists(static_cast<Behaviour&>(c));
            Guarded(c, "OnEnable", [&] { c.OnEnable(); });
        }
    }
}

void Engine::OnDeactivated(GameObject& object) {
    for (auto& c : object.components_) {
        // The object must already read as inactive, or this would leave its behaviours in the run
        // lists.
        if (c->isBehaviour_) UpdateRunLists(static_cast<Behaviour&>(*c));
        if (c->awoken_ && c->enabled_) Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
    }
}

void Engine::NotifyEnabledChanged(Component& c, bool nowActive) {
    if (c.isBehaviour_) UpdateRunLists(static_cast<Behaviour&>(c));
    if (nowActive)
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    else
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::FlushDestroyed() {
    // OnDestroy handlers may ask for more destructions; they go in the same frame.
    while (!destroyQueue_.empty()) {
        std::vector<Handle> batch;
        batch.swap(destroyQueue_);
        for (Handle h : batch) {
            Object* o = Object::Resolve(h);
            // A handle can go stale within the batch, for example a child's when its parent was
            // destroyed just before.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(*c);
        }
    }
}

void Engine::DestroyComponentNow(Component& c) {
    // A component that never awoke gets neither OnDisable nor OnDestroy.
    if (c.awoken_) {
        if (c.IsActiveAndEnabled()) Guarded(c, "OnDisable", [&] { c.OnDisable(); });
        Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    sequences_.KillOwnedBy(c.GetHandle());
    const auto type = static_cast<std::size_t>(c.typeIndex_);
    // Nulled so that the other slots of this type stay right and a loop over the list by index is
    // not upset; the type is noted for compaction.
    byType_[type][c.typeSlot_] = nullptr;
    dirtyTypes_.push_back(static_cast<int>(type));
    if (c.isBehaviour_) {
        auto& b = static_cast<Behaviour&>(c);
        // The component may still be enabled on an active object, so this flag is what makes
        // UpdateRunLists take it out.
        b.leftRunLists_ = true;
        UpdateRunLists(b);
        if (b.contactHandlers_) {
            c.owner_->UnlistContactBehaviour(b);
            ++contactListenersVersion_;
        }
    }
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    // Comes last, since the steps above still need the component and its owner.
    if (it != list.end()) list.erase(it);
}

// Children go first, and each drops itself from its parent's list, which is what ends the loop.
// Components follow, newest first, while their object still exists.
void Engine::DestroyNow(GameObject& object) {
    while (!object.children_.empty()) DestroyNow(*object.children_.back());
    while (!object.components_.empty()) DestroyComponentNow(*object.components_.back());
    if (object.parent_) object.parent_->DropChild(object);
    // Copied out because the reset frees the object that holds it.
    const std::size_t slot = object.objectSlot_;
    objects_[slot].reset();
    --liveObjects_;
    ++deadObjectSlots_;
}

void Engine::CompactLists() {
    // Moving objects up costs a pass over all slots, so it waits for more than 64 dead ones that
    // also exceed a quarter: 200 slots need 65, 400 need 101.
    if (deadObjectSlots_ > 64 && deadObjectSlots_ * 4 > objects_.size()) {
        std::size_t out = 0;
        for (auto& o : objects_) {
            if (!o) continue;
            o->objectSlot_ = out;
            // Before the first gap this assigns a pointer to itself, which unique_ptr allows.
            objects_[out++] = std::move(o);
        }
        objects_.resize(out);
        deadObjectSlots_ = 0;
    }
    updaters_.Compact();
    fixedUpdaters_.Compact();
    if (!dirtyTypes_.empty()) {
        // A type is noted once per removal; sorting and dropping repeats turns 3, 1, 3 into 1, 3,
        // so each list is compacted once.
        std::sort(dirtyTypes_.begin(), dirtyTypes_.end());
        dirtyTypes_.erase(std::unique(dirtyTypes_.begin(), dirtyTypes_.end()), dirtyTypes_.end());
        for (int type : dirtyTypes_)
            CompactSlots<Component>(byType_[static_cast<std::size_t>(type)], &Component::typeSlot_);
        dirtyTypes_.clear();
    }
    sequences_.Compact();
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(int buildIndex, SceneFactory factory) { scenes_[buildIndex] = std::move(factory); }

void Engine::LoadScene(int buildIndex) { pendingLoad_ = buildIndex; }

void Engine::LoadSceneNow(int buildIndex) {
    // Runs outside Step, so it has to make this engine current for the handlers itself.
    Engine* outer = current_;
    current_ = this;
    pendingLoad_ = buildIndex;
    CarryOutSceneLoad();
    current_ = outer;
}

void Engine::CarryOutSceneLoad() {
    const int index = *pendingLoad_;
    // Cleared first, so that a load requested by a handler or the factory below is kept for later.
    pendingLoad_.reset();
    auto it = scenes_.find(index);
    // An unknown index leaves the present scene standing.
    if (it == scenes_.end()) {
        log_.Write(Log::Level::Error, "Scene " + std::to_string(index) + " is not in the build");
        return;
    }
    // Size and slot are read anew each round, because OnDestroy handlers may create objects and
    // grow the vector.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (o && !o->hasParent_ && !o->survivesLoads_) DestroyNow(*o);
    }
    // Carries out what those OnDestroy handlers queued before the new scene is built.
    FlushDestroyed();
    // Set before the factory runs, so that it reads the new index.
    activeScene_ = index;
    ++sceneLoads_;
    BeginCreationGroup();
    it->second(*this);
    EndCreationGroup();
}

// Yields lines such as: Exception in Start on 'Door': bad index. It reads the owner's name, so the
// component must still be attached.
void Engine::ReportHandlerError(const Component& where, const char* handler, const char* what) {
    log_.Write(Log::Level::Error,
               std::string("Exception in ") + handler + " on '" + where.gameObject().name + "': " + what);
}

}  // namespace engine
