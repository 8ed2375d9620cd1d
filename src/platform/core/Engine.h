#pragma once
// The engine: owns every scene object, runs the frame, loads scenes by build index.
//
// One frame (Step), in this order:
//  1. Start handlers of behaviours that have not started yet.
//  2. Input queued since the last frame (touches on widgets, input actions, scripted
//     calls), in the order it came: no input handler sees a behaviour that has not
//     started, even on the first frame of a freshly loaded scene.
//  3. Fixed steps: scaled time accumulates; for each whole physics step (at most
//     maxFixedStepsPerFrame): fixed-step handlers, then each system's FixedStep
//     (the physics step and its contact handlers). Delta time reads as the step length.
//  4. Per-frame handlers, in creation order.
//  5. Timed sequences resume (next frame, scaled seconds, real seconds, operation done).
//  6. Systems advance (animations fire their events, audio clips play on).
//  7. End of frame: requested destructions take effect, then a requested scene
//     load replaces every object that does not survive loads.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/RunList.h"
#include "platform/core/Sequence.h"
#include "platform/core/SequenceScheduler.h"
#include "platform/core/Template.h"
#include "platform/core/TypeId.h"
#include "platform/services/Achievements.h"

namespace engine {

class Engine {
public:
    struct Settings {
        float fixedDeltaTime = 0.02f;
        int maxFixedStepsPerFrame = 8;
        std::string persistentDataPath = ".";
        std::string systemLanguage = "English";
        // Seed of the engine's random numbers; fixed, so runs repeat unless told otherwise.
        std::uint32_t randomSeed = 1;
    };
    using SceneFactory = std::function<void(Engine&)>;

    Engine();
    explicit Engine(Settings settings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that game code talks to through the static facades (asked for many
    // times a frame: inline).
    static Engine& Current() {
        if (!current_) [[unlikely]]
            NoEngineRunning();
        return *current_;
    }
    static Engine* CurrentOrNull() { return current_; }

    // ---- frame ----
    void Step(float realDeltaTime);
    void RunFrames(int count, float realDeltaTime);
    // Delivers input at step 2 of the next frame; input queued while it is being
    // delivered waits for the frame after.
    void QueueInput(std::function<void()> deliver);
    unsigned long FrameCount() const { return frame_; }

    // ---- time ----
    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float FixedDeltaTime() const { return settings_.fixedDeltaTime; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    double ScaledTime() const { return scaledTime_; }
    double RealTime() const { return realTime_; }

    // ---- objects ----
    GameObject& CreateObject(std::string name = "GameObject", GameObject* parent = nullptr);
    GameObject& Instantiate(const Template& t, Vec3 position, float rotation = 0);
    // Takes effect at the end of the frame; an object goes with its children.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);
    std::size_t ObjectCount() const { return liveObjects_; }

    // First component of exactly type T on an active object, in creation order.
    template <class T>
    T* FindObjectOfType() const;
    // Calls f for each such component on an active object.
    template <class T, class F>
    void ForEachObjectOfType(F&& f) const;
    // Calls f for each component of exactly type T, on active objects or not, in
    // creation order: for systems whose components keep their own on/off flag, so
    // that a frame reads no object.
    template <class T, class F>
    void ForEachComponentOfType(F&& f) const;
    // Number of components of type T on active objects, surviving objects included.
    template <class T>
    int CountObjectsOfType() const;
    // First active object of that name. Scans the scene: for tools and scripts, not per frame.
    GameObject* FindObjectByName(std::string_view name) const;

    // The watched objects (GameObject::SetTransformWatch) whose transform or layer was written
    // since the last call, each once, in the order first written. into is emptied and swapped
    // with the list, so that once both have grown neither allocates.
    void TakeMovedObjects(std::vector<GameObject*>& into);
    bool AnyObjectMoved() const { return !moved_.empty(); }

    // ---- scenes ----
    void RegisterScene(int buildIndex, SceneFactory factory);
    bool HasScene(int buildIndex) const { return scenes_.count(buildIndex) != 0; }
    // Takes effect after the current frame; the last request of a frame wins.
    void LoadScene(int buildIndex);
    // Loads at once (start-up); creation handlers run, start handlers on the next frame.
    void LoadSceneNow(int buildIndex);
    int ActiveSceneBuildIndex() const { return activeScene_; }
    // Scene loads carried out so far; tells a reload of the same scene from no load.
    unsigned long SceneLoadCount() const { return sceneLoads_; }
    bool IsLoadPending() const { return pendingLoad_.has_value(); }

    // Groups object creation so that every creation handler of the group runs
    // after all of its objects and fields exist (scene loads, instantiation).
    void BeginCreationGroup() { ++creationDepth_; }
    void EndCreationGroup();

    // ---- services ----
    Log& GetLog() { return log_; }
    const std::string& PersistentDataPath() const { return settings_.persistentDataPath; }
    void SetPersistentDataPath(std::string path) { settings_.persistentDataPath = std::move(path); }
    const std::string& SystemLanguage() const { return settings_.systemLanguage; }
    std::uint32_t RandomSeed() const { return settings_.randomSeed; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int rate) { targetFrameRate_ = rate; }
    void RequestQuit() { quitRequested_ = true; }
    bool IsQuitRequested() const { return quitRequested_; }
    bool BackKeyLeavesApp() const { return backKeyLeavesApp_; }
    void SetBackKeyLeavesApp(bool value) { backKeyLeavesApp_ = value; }
    Achievements& GetAchievements() { return *achievements_; }
    void SetAchievements(std::unique_ptr<Achievements> service) { achievements_ = std::move(service); }

    // An engine facility, created on first use.
    template <class S>
    S& System();

    // ---- used by components and behaviours ----
    SequenceHandle StartSequence(Behaviour& owner, Sequence sequence);
    bool IsSequenceRunning(std::uint64_t id) const { return sequences_.IsRunning(id); }
    void StopSequence(std::uint64_t id) { sequences_.Stop(id); }
    std::size_t RunningSequenceCount() const { return sequences_.RunningCount(); }
    // Bumped whenever a behaviour that takes contacts comes or goes on any object, so that
    // physics may keep who hears a contact until it changes.
    std::uint32_t ContactListenersVersion() const { return contactListenersVersion_; }
    // Runs a handler, turning an escaping exception into an error line.
    template <class F>
    void Guarded(const Component& where, const char* handler, F&& f);

private:
    [[noreturn]] static void NoEngineRunning();
    static inline Engine* current_ = nullptr;
    friend class GameObject;
    friend class Component;

    void OnComponentAttached(Component& c, bool wantsUpdate, bool wantsFixedUpdate, ContactHandlerSet contacts);
    void AwakeComponent(Component& c);
    void OnActivated(GameObject& object);
    void OnDeactivated(GameObject& object);
    void NotifyEnabledChanged(Component& c, bool nowActive);
    void RunStarts();
    void DeliverInput();
    void RunFixedSteps(float scaledDelta);
    void RunUpdates();
    // Puts the behaviour in or out of the per-frame and fixed-step lists, as it now stands.
    void UpdateRunLists(Behaviour& b);
    void ResumeSequences();
    void AdvanceSystems();
    template <class F>
    void ForEachSystem(F&& f);
    void FlushDestroyed();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void CarryOutSceneLoad();
    void CompactLists();
    void ReportHandlerError(const Component& where, const char* handler, const char* what);
    template <class S>
    S& MakeSystem(std::size_t id);
    void ListMoved(GameObject& object);
    void UnlistMoved(GameObject& object);

    Settings settings_;
    Log log_;
    std::unique_ptr<Achievements> achievements_;

    // Objects in creation order; destroyed slots are null until compaction.
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::size_t liveObjects_ = 0;
    std::size_t deadObjectSlots_ = 0;
    // Index by exact component type, in creation order (null = removed).
    std::vector<std::vector<Component*>> byType_;
    std::vector<int> dirtyTypes_;
    RunList updaters_;
    RunList fixedUpdaters_;
    std::uint64_t nextRunOrder_ = 0;  // creation number of the next behaviour
    std::uint32_t contactListenersVersion_ = 0;
    std::vector<Handle> startBatch_;
    std::vector<Handle> pendingStart_;
    std::vector<Handle> pendingAwake_;
    std::vector<Handle> destroyQueue_;
    std::vector<std::function<void()>> input_;
    std::vector<std::function<void()>> inputBeingDelivered_;
    std::vector<GameObject*> moved_;  // null: destroyed or no longer watched since it moved
    SequenceScheduler sequences_;
    int creationDepth_ = 0;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    // By TypeIdOf the system's class: a frame asks for systems often.
    std::vector<EngineSystem*> systemsByType_;

    std::map<int, SceneFactory> scenes_;
    std::optional<int> pendingLoad_;
    int activeScene_ = -1;
    unsigned long sceneLoads_ = 0;

    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    double fixedAccumulator_ = 0;
    double scaledTime_ = 0;
    double realTime_ = 0;
    unsigned long frame_ = 0;
    int targetFrameRate_ = -1;
    bool quitRequested_ = false;
    bool backKeyLeavesApp_ = false;
    Engine* previousCurrent_ = nullptr;
};

template <class T>
T* Engine::FindObjectOfType() const {
    const int id = TypeIdOf<T>();
    if (id >= static_cast<int>(byType_.size())) return nullptr;
    for (Component* c : byType_[id])
        if (c && c->gameObject().ActiveInHierarchy()) return static_cast<T*>(c);
    return nullptr;
}

template <class T, class F>
void Engine::ForEachObjectOfType(F&& f) const {
    ForEachComponentOfType<T>([&](T& c) {
        if (c.gameObject().ActiveInHierarchy()) f(c);
    });
}

template <class T, class F>
void Engine::ForEachComponentOfType(F&& f) const {
    const int id = TypeIdOf<T>();
    if (id >= static_cast<int>(byType_.size())) return;
    const auto& list = byType_[id];
    // Index-based: f may create objects of the same type.
    for (std::size_t i = 0, n = list.size(); i < n; ++i)
        if (Component* c = list[i]) f(*static_cast<T*>(c));
}

template <class T>
int Engine::CountObjectsOfType() const {
    int count = 0;
    ForEachObjectOfType<T>([&](T&) { ++count; });
    return count;
}

template <class S>
inline S& Engine::System() {
    // Asked for on every cast and sound: the lookup stays inline, the first use does not.
    const auto id = static_cast<std::size_t>(TypeIdOf<S>());
    if (id < systemsByType_.size() && systemsByType_[id]) [[likely]]
        return static_cast<S&>(*systemsByType_[id]);
    return MakeSystem<S>(id);
}

template <class S>
S& Engine::MakeSystem(std::size_t id) {
    auto owned = std::make_unique<S>(*this);
    S& ref = *owned;
    if (systemsByType_.size() <= id) systemsByType_.resize(id + 1, nullptr);
    systemsByType_[id] = &ref;
    auto pos = systems_.begin();
    while (pos != systems_.end() && (*pos)->Order() <= ref.Order()) ++pos;
    systems_.insert(pos, std::move(owned));
    return ref;
}

template <class F>
void Engine::ForEachSystem(F&& f) {
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        EngineSystem* system = systems_[i].get();
        f(*system);
        // A system made during the call (a component's first use of it) may stand before this one now.
        while (systems_[i].get() != system) ++i;
    }
}

template <class F>
void Engine::Guarded(const Component& where, const char* handler, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportHandlerError(where, handler, e.what());
    }
}

}  // namespace engine
