#pragma once
// Marks a scene object for the speed-run mode; it holds nothing and does nothing.
#include "platform/core/Behaviour.h"

class SpeedrunMode : public engine::Behaviour {};
