/*
 * Puts the sound service into the type registry under its scene name.
 */
#include "audio/AudioTypes.h"

#include "audio/AudioManager.h"
#include "platform/binding/TypeRegistry.h"

void RegisterAudioTypes(engine::TypeRegistry& registry) { registry.Register<AudioManager>("AudioManager"); }
