/*
 * Fills the two registries that loading works from: one of asset kinds, with the function that
 * reads each, and one of component types, with the values and methods that scenes can reach by
 * name. Within TypeBuilder, Property goes through a getter and a setter, Field points at a data
 * member, and Entry names a method. Rigidbody's bodyType has hand-written read, decode, write and
 * describe functions instead.
 */
#include "platform/scene/RegisterEngineTypes.h"

#include <iterator>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorControllerReader.h"
#include "platform/audio/AudioSource.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/camera/Camera.h"
#include "platform/input/PlayerInput.h"
#include "platform/localization/LocalizationTable.h"
#include "platform/localization/LocalizedText.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ColorCodec.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Tilemap.h"
#include "platform/render/TilemapRenderer.h"
#include "platform/shake/CameraShakeSource.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace engine {
namespace {

// Body types by name: a number would say nothing to whoever edits the scene.
constexpr const char* kBodyTypeNames[] = {"Dynamic", "Kinematic", "Static"};

// The index of the matching name is cast to the enum, so kBodyTypeNames must keep the order of
// Rigidbody::BodyType: "Kinematic" matches at 1 and becomes the value 1. The match is exact, case
// included; any other string falls out of the loop and is refused.
void ReadBodyType(Component& c, const nlohmann::json& v, FieldContext& ctx) {
    std::string name;
    FieldCodec<std::string>::Read(v, ctx, name);
    for (std::size_t i = 0; i < std::size(kBodyTypeNames); ++i) {
        if (name != kBodyTypeNames[i]) continue;
        static_cast<Rigidbody&>(c).SetBodyType(static_cast<Rigidbody::BodyType>(i));
        return;
    }
    ctx.Fail("expected \"Dynamic\", \"Kinematic\" or \"Static\"");
}

// Parses once for a template whose values go to many copies. It sets the type on c through
// ReadBodyType, reads it back and captures it by value, so the setter needs neither the JSON nor c
// later. The CopyTargets go unused, as an enum refers to no other object.
FieldSetter DecodeBodyType(Component& c, const nlohmann::json& v, FieldContext& ctx) {
    ReadBodyType(c, v, ctx);
    return [type = static_cast<Rigidbody&>(c).GetBodyType()](Component& copy, const CopyTargets&) {
        static_cast<Rigidbody&>(copy).SetBodyType(type);
    };
}

// The inverse of ReadBodyType, by the same order of names. The enum value is used directly as the
// index, so a new body type needs its name in the array too.
void WriteBodyType(const Component& c, nlohmann::json& out) {
    out = kBodyTypeNames[static_cast<std::size_t>(static_cast<const Rigidbody&>(c).GetBodyType())];
}

// The names are spelled out here and in ReadBodyType's message, so both must follow a change to
// kBodyTypeNames.
std::string BodyTypeWord(const TypeRegistry&) { return "Rigidbody::BodyType {\"Dynamic\", \"Kinematic\", \"Static\"}"; }

// AllowOnly runs first, so a misspelt key is refused instead of leaving the default in place
// unnoticed. The default itself comes from a fresh AudioClip, which keeps that number in one
// place.
AudioClip ReadClip(const AssetEntry& entry) {
    entry.AllowOnly({"length"});
    return {entry.Name(), entry.Amount("length", AudioClip{}.length)};
}

PhysicsMaterial ReadMaterial(const AssetEntry& entry) {
    entry.AllowOnly({"friction", "bounciness"});
    const PhysicsMaterial defaults;
    return {entry.Name(), entry.Amount("friction", defaults.friction), entry.Amount("bounciness", defaults.bounciness)};
}

// The reader is handed the JSON alone and reports faults as invalid_argument; entry.Fail raises
// them again as faults of this entry. Fail must not return, since no value follows the catch.
AnimatorController ReadController(const AssetEntry& entry) {
    try {
        return AnimatorControllerReader::Read(entry.Value(), true);
    } catch (const std::invalid_argument& e) {
        entry.Fail("", e.what());
    }
}

LocalizationTable ReadLocalization(const AssetEntry& entry) {
    try {
        return LocalizationTable::FromJson(entry.Value());
    } catch (const std::invalid_argument& e) {
        entry.Fail("", e.what());
    }
}

}  // namespace

// The first string is the list's key in assets.json, the second the word used in messages, such as
// clip "MainTheme".
void RegisterEngineAssetKinds(AssetKinds& kinds) {
    kinds.Add<AudioClip>("clips", "clip", &ReadClip);
    kinds.Add<PhysicsMaterial>("materials", "material", &ReadMaterial);
    kinds.Add<AnimatorController>("controllers", "controller", &ReadController);
    kinds.Add<Timeline>("timelines", "timeline", &Timeline::Read);
    kinds.Add<LocalizationTable>("localizations", "localization", &ReadLocalization);
}

// The order of fields within a type matters: SceneBuilder sets the given values in that order,
// whatever the order in the scene file.
void RegisterEngineTypes(TypeRegistry& registry) {
    {
        TypeInfo& info = registry.Register<Rigidbody>("Rigidbody");
        // Pushed by hand before the builder adds the rest, so a given bodyType is set ahead of
        // velocity, gravityScale and mass.
        info.fields.push_back({"bodyType", &ReadBodyType, &BodyTypeWord, &WriteBodyType, &DecodeBodyType});
        TypeBuilder<Rigidbody>(info)
            .Property("velocity", &Rigidbody::Velocity, &Rigidbody::SetVelocity)
            .Property("gravityScale", &Rigidbody::GravityScale, &Rigidbody::SetGravityScale)
            .Property("mass", &Rigidbody::Mass, &Rigidbody::SetMass);
    }
    TypeBuilder<BoxCollider>(registry.Register<BoxCollider>("BoxCollider"))
        .Property("isTrigger", &BoxCollider::IsTrigger, &BoxCollider::SetTrigger)
        .Property("offset", &BoxCollider::Offset, &BoxCollider::SetOffset)
        .Property("size", &BoxCollider::Size, &BoxCollider::SetSize)
        .Property("sharedMaterial", &BoxCollider::SharedMaterial, &BoxCollider::SetSharedMaterial);
    TypeBuilder<Animator>(registry.Register<Animator>("Animator"))
        .Property("controller", &Animator::Controller, &Animator::SetController)
        .Field("unscaledTime", &Animator::unscaledTime);
    TypeBuilder<AudioSource>(registry.Register<AudioSource>("AudioSource"))
        .Field("clip", &AudioSource::clip)
        .Property("volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake);
    // Panels are shown and hidden by buttons bound in the scenes.
    TypeBuilder<Canvas>(registry.Register<Canvas>("Canvas"))
        .Property("rect", &Canvas::RectSize, &Canvas::SetRectSize)
        .Entry("SetShown", &Canvas::SetShown);
    TypeBuilder<Image>(registry.Register<Image>("Image"))
        .Field("sprite", &Image::sprite)
        .Field("raycastTarget", &Image::raycastTarget);
    TypeBuilder<Text>(registry.Register<Text>("Text")).Field("text", &Text::text);
    TypeBuilder<Button>(registry.Register<Button>("Button"))
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("onPress", &Button::onPress)
        .Field("onRelease", &Button::onRelease);
    // Loading sets isOn through SetIsOnWithoutNotify, while SetIsOn and Click are offered as
    // entries. Swapping the setter could run callbacks on a scene that is still being built.
    TypeBuilder<Toggle>(registry.Register<Toggle>("Toggle"))
        .Field("interactable", &Toggle::interactable)
        .Property("isOn", &Toggle::IsOn, &Toggle::SetIsOnWithoutNotify)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Entry("SetIsOn", &Toggle::SetIsOn)
        .Entry("Click", &Toggle::Click);
    TypeBuilder<LocalizedText>(registry.Register<LocalizedText>("LocalizedText"))
        .Field("key", &LocalizedText::key)
        .Field("label", &LocalizedText::label);
    // With no fields registered, any value given beside "enabled" is refused as an unknown field.
    registry.Register<PlayerInput>("PlayerInput");
    TypeBuilder<TimelinePlayer>(registry.Register<TimelinePlayer>("TimelinePlayer"))
        .Field("timeline", &TimelinePlayer::timeline)
        .Field("bindings", &TimelinePlayer::bindings)
        .Field("playOnAwake", &TimelinePlayer::playOnAwake)
        .Entry("Play", &TimelinePlayer::Play)
        .Entry("Pause", &TimelinePlayer::Pause)
        .Entry("Stop", &TimelinePlayer::Stop);
    TypeBuilder<CameraShakeSource>(registry.Register<CameraShakeSource>("CameraShakeSource"))
        .Field("defaultVelocity", &CameraShakeSource::defaultVelocity);
    TypeBuilder<ParticleEffect>(registry.Register<ParticleEffect>("ParticleEffect"))
        .Field("playOnAwake", &ParticleEffect::playOnAwake)
        .Entry("Play", &ParticleEffect::Play)
        .Entry("Stop", &ParticleEffect::Stop);
    // shown and material are inherited from Renderer, so these pointers have Renderer as their
    // class and TypeBuilder has to accept members of a base.
    TypeBuilder<SpriteRenderer>(registry.Register<SpriteRenderer>("SpriteRenderer"))
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("size", &SpriteRenderer::size)
        .Field("color", &SpriteRenderer::color)
        .Property("shown", &SpriteRenderer::IsShown, &SpriteRenderer::SetShown)
        .Property("material", &SpriteRenderer::SharedMaterialName, &SpriteRenderer::SetSharedMaterialName);
    TypeBuilder<SpriteMask>(registry.Register<SpriteMask>("SpriteMask")).Field("sprite", &SpriteMask::sprite);
    TypeBuilder<Tilemap>(registry.Register<Tilemap>("Tilemap")).Field("color", &Tilemap::color);
    TypeBuilder<TilemapRenderer>(registry.Register<TilemapRenderer>("TilemapRenderer"))
        .Property("shown", &TilemapRenderer::IsShown, &TilemapRenderer::SetShown)
        .Property("material", &TilemapRenderer::SharedMaterialName, &TilemapRenderer::SetSharedMaterialName);
    registry.Register<Camera>("Camera");
    TypeBuilder<CameraFollow>(registry.Register<CameraFollow>("CameraFollow"))
        .Field("target", &CameraFollow::target)
        .Field("offset", &CameraFollow::offset);
}

}  // namespace engine
