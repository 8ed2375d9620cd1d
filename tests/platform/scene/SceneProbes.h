#pragma once
// Behaviours that scene tests place through scene documents.
#include <string>
#include <vector>

#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/ui/Callback.h"

namespace scene_probes {

// What ran, in order, across every probe.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Notes at creation what its fields and its friend's fields hold.
struct Watcher : engine::Behaviour {
    int number = 0;
    float speed = 0;
    std::string words;
    engine::Ref<engine::GameObject> friendObject;
    engine::Ref<Watcher> friendWatcher;
    engine::TemplateRef shot;
    engine::AudioClipRef clip;
    std::vector<engine::Callback> onDone;

    bool awoke = false;
    int numberAtAwake = -1;
    int friendNumberAtAwake = -1;

    void Awake() override {
        awoke = true;
        numberAtAwake = number;
        if (Watcher* f = friendWatcher.get()) friendNumberAtAwake = f->number;
        Journal().push_back(gameObject().name + ".Awake");
    }
    void Start() override { Journal().push_back(gameObject().name + ".Start"); }
    void Done() { Journal().push_back(gameObject().name + ".Done"); }

    static void Describe(engine::TypeBuilder<Watcher>& t) {
        t.Field("number", &Watcher::number);
        t.Field("speed", &Watcher::speed);
        t.Field("words", &Watcher::words);
        t.Field("friendObject", &Watcher::friendObject);
        t.Field("friendWatcher", &Watcher::friendWatcher);
        t.Field("shot", &Watcher::shot);
        t.Field("clip", &Watcher::clip);
        t.Field("onDone", &Watcher::onDone);
        t.Entry("Done", &Watcher::Done);
    }
};

// Lives in templates: refers to a scene object, to a child of its own copy and to a template.
struct Shot : engine::Behaviour {
    float speed = 0;
    engine::Ref<engine::GameObject> owner;
    engine::Ref<engine::GameObject> tip;
    engine::TemplateRef next;
    float speedAtAwake = -1;

    void Awake() override {
        speedAtAwake = speed;
        Journal().push_back(gameObject().name + ".Shot.Awake");
    }

    static void Describe(engine::TypeBuilder<Shot>& t) {
        t.Field("speed", &Shot::speed);
        t.Field("owner", &Shot::owner);
        t.Field("tip", &Shot::tip);
        t.Field("next", &Shot::next);
    }
};

inline void RegisterProbes(engine::Engine& engine) {
    auto& registry = engine.System<engine::TypeRegistry>();
    registry.Register<Watcher>("Watcher");
    registry.Register<Shot>("Shot");
}

}  // namespace scene_probes
