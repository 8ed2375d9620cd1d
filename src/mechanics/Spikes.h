#pragma once
// Marks a spike object. Spikes harm through their "Hazard" tag, and buttons stop
// their animation; the behaviour itself does nothing.
#include "platform/core/Behaviour.h"

class Spikes : public engine::Behaviour {};
