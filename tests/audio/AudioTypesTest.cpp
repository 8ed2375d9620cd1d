/*
 * Checks that the audio types can be driven through the type registry: fields read from scene JSON
 * and entry points called by name. The fixture registers the types with the engine's own registry.
 * ClipsOnly plays the part of the scene being read, offering clips and the type table, and turns a
 * read failure into an exception. One test builds a service from JSON, the other calls into a
 * service built in code.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "audio/AudioManager.h"
#include "audio/AudioTypes.h"
#include "audio/SoundServiceScene.h"
#include "fixtures/EngineFixture.h"
#include "platform/binding/FieldContext.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/scene/SceneAssets.h"

namespace {

// A scene being read that holds only named clips.
class ClipsOnly : public engine::FieldContext {
public:
    explicit ClipsOnly(const engine::TypeRegistry& types) : types_(types) {
        // These are the names the JSON below may use for a clip; each clip lasts 30 s.
        for (const char* name : {"Theme", "Click"}) clips_.Add(name, engine::AudioClip{name, 30});
    }
    engine::GameObject* ObjectFor(const nlohmann::json&) override { return nullptr; }
    engine::Component* ComponentFor(const nlohmann::json&) override { return nullptr; }
    engine::TemplateRef TemplateFor(const nlohmann::json&) override { return nullptr; }
    const engine::SceneAssets* SharedAssets() const override { return &clips_; }
    const engine::TypeRegistry& Types() const override { return types_; }
    // Must not return, so it throws, with the field's path in front of the message. EXPECT_THROW
    // relies on this.
    [[noreturn]] void Fail(const std::string& message) override {
        throw std::runtime_error(FieldPath() + ": " + message);
    }

private:
    const engine::TypeRegistry& types_;
    engine::SceneAssets clips_;
};

class AudioTypes : public testing_support::EngineFixture {
protected:
    // The registry member is initialised before this body runs, although it is declared below, so
    // it can already be used here.
    AudioTypes() { RegisterAudioTypes(registry); }
    engine::TypeRegistry& registry = engine().System<engine::TypeRegistry>();
};

TEST_F(AudioTypes, ASceneAuthorsTheEntryListByFieldName) {
    const engine::TypeInfo* info = registry.Find("AudioManager");
    ASSERT_NE(info, nullptr);
    const engine::FieldInfo* field = info->FindField("sounds");
    ASSERT_NE(field, nullptr);

    // The open group holds back the creation handler until the entries are read. The service makes
    // its sources from that list, so without the group it would find the list empty.
    engine().BeginCreationGroup();
    // add returns a more general type; the cast is valid because info was looked up as
    // AudioManager.
    auto& service = static_cast<AudioManager&>(info->add(Object("Audio")));
    ClipsOnly scene(registry);
    const auto authored = nlohmann::json::parse(R"([
        {"isMusic": true, "name": "MainTheme", "clip": "Theme", "volume": 0.5, "pitch": 0.9,
         "playOnAwake": true, "loop": true},
        {"name": "Menu", "clip": "Click", "volume": 0.3}
    ])");
    field->read(service, authored, scene);
    engine().EndCreationGroup();

    ASSERT_EQ(service.sounds.size(), 2u);
    const Sound& theme = service.sounds[0];
    EXPECT_TRUE(theme.isMusic);
    EXPECT_EQ(theme.name, "MainTheme");
    ASSERT_NE(theme.clip, nullptr);
    EXPECT_EQ(theme.clip->name, "Theme");
    EXPECT_FLOAT_EQ(theme.volume, 0.5f);
    EXPECT_FLOAT_EQ(theme.pitch, 0.9f);
    EXPECT_TRUE(theme.playOnAwake);
    EXPECT_TRUE(theme.loop);
    EXPECT_FALSE(service.sounds[1].isMusic);
    // The source carries the authored volume, which shows that creation ran after the list was
    // read.
    EXPECT_FLOAT_EQ(service.sounds[1].source->Volume(), 0.3f);
    EXPECT_EQ(AudioManager::instance.get(), &service);

    // The source is made by the service, never authored.
    EXPECT_THROW(field->read(service, nlohmann::json::parse(R"([{"name": "X", "source": null}])"), scene),
                 std::runtime_error);
}

TEST_F(AudioTypes, OneArgumentRequestsAreReachableByName) {
    AudioManager& service = sound_test::PlaceSoundService(engine(), sound_test::LevelSounds());
    Frames(1);
    EXPECT_TRUE(registry.Invoke(service, "StopClipWithoutFade", std::string("MainTheme")));
    EXPECT_FALSE(service.IsMusicPlaying("MainTheme"));
    EXPECT_TRUE(registry.Invoke(service, "SetSound", false));
    // Entry 2 is an effect, so switching the sound off silences it.
    EXPECT_FLOAT_EQ(service.sounds[2].source->Volume(), 0.0f);
    EXPECT_TRUE(registry.Invoke(service, "StopClip", std::string("BossTheme")));
    // An entry point that takes nothing is called with an empty Argument.
    EXPECT_TRUE(registry.Invoke(service, "StopAllClips", engine::Argument{}));
    // Either fade ends by destroying the service, so the check below holds as soon as one of them
    // finishes.
    Frames(60);
    EXPECT_EQ(AudioManager::instance.get(), nullptr);
}

}  // namespace
