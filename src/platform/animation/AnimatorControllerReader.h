#pragma once
// Builds an AnimatorController from its JSON form in a scene file:
//
//   {
//     "defaultState": "Appear",                  optional, default: the first state
//     "states": [                                at least one
//       {"name": "Appear", "length": 0.5,        length in seconds, >= 0
//        "loop": false,                          optional, default false
//        "events": [                             optional, in order of time
//          {"time": 0.5, "function": "Alive"},   time within 0..length
//          {"time": 0.5, "function": "PlayClip", "argument": "Boing"}
//        ]},                                     argument: true/false, 3 (int), 3.0 (float), "text"
//       {"name": "Idle", "length": 1, "loop": true,
//        "sprite": "PlayerIdle"},                optional: the sprite renderer shows it on entry
//       {"name": "Run", "length": 0.6, "loop": true},
//       {"name": "Dead", "length": 0}
//     ],
//     "transitions": [                           optional; checked in this order
//       {"from": "Appear", "to": "Idle", "exitTime": true},
//       {"from": "Idle", "to": "Run", "bools": {"isRunning": true}},
//       {"from": "Run", "to": "Idle", "bools": {"isRunning": false}},
//       {"from": "*", "to": "Dead", "trigger": "Die"}
//     ]                                          from "*": any state; trigger, bools and
//   }                                            exitTime may be combined, at least one
//
// Unknown keys and values of the wrong kind are refused: Read throws
// std::invalid_argument with a message naming the bad key.
#include <nlohmann/json_fwd.hpp>

#include "platform/animation/AnimatorController.h"

namespace engine {

class AnimatorControllerReader {
public:
    // The "from" value that stands for any state.
    static constexpr const char* kAnyState = "*";

    // named: value also holds the asset's "name", which is left to the caller.
    static AnimatorController Read(const nlohmann::json& value, bool named = false);
};

}  // namespace engine
