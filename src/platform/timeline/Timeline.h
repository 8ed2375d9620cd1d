#pragma once
// An authored cut-scene timeline (a shared asset): a length, and signals at times
// that call entry points by name with at most one argument, like animation events.
// A signal names its track; a timeline player binds each track to an object, and
// signals of an unbound track go to the player's own object.
#include <string>
#include <vector>

#include "platform/binding/Argument.h"
#include "platform/binding/AssetKinds.h"

namespace engine {

struct Timeline {
    struct Signal {
        float time = 0;     // seconds from the start, 0..length
        std::string track;  // "" : the player's own object
        std::string function;
        Argument argument;
    };
    std::string name;
    float length = 0;             // seconds
    std::vector<Signal> signals;  // in order of time

    // Its reader for the scene set's assets.json:
    //   {"name": "Intro", "length": 6, "signals": [
    //      {"time": 0.5, "function": "PlaySound", "argument": "BossRoar"},
    //      {"time": 6, "track": "Boss", "function": "Activate"}]}
    static Timeline Read(const AssetEntry& entry);
};

using TimelineRef = AssetRef<Timeline>;

}  // namespace engine
