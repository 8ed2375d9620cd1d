#pragma once
// Registers the engine's own components under the names scene files use, with
// the values a scene may set on them:
//
//   Rigidbody    bodyType ("Dynamic", "Kinematic", "Static"), velocity, gravityScale, mass
//   BoxCollider  isTrigger, offset, size, sharedMaterial (a material's name)
//   Animator     controller (a controller's name)
//   AudioSource  clip (a clip's name), volume, pitch, loop, playOnAwake
//   Canvas       rect ([width, height])          PlayerInput   nothing beyond "enabled"
//   Image        sprite, raycastTarget (receives touches)          Text    text
//   Button       interactable, onClick, onPress, onRelease (lists of callbacks)
//   Toggle       interactable, isOn (set without running its callbacks), onValueChanged
//   LocalizedText  key, label (the Text to fill; default the one on its object)
//   TimelinePlayer     timeline (a timeline's name), bindings ([{"track", "object"}]), playOnAwake
//   CameraShakeSource  defaultVelocity          ParticleEffect   playOnAwake
//
// Every component also takes "enabled" beside its "type" in the scene file.

namespace engine {

class AssetKinds;
class TypeRegistry;

void RegisterEngineTypes(TypeRegistry& registry);
// The engine's asset kinds (clips, materials, controllers, ...); every type registry
// starts with them.
void RegisterEngineAssetKinds(AssetKinds& kinds);

}  // namespace engine
