#include "menus/UpdateText.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/localization/Localization.h"
#include "progress/LevelSystem.h"
#include "progress/SaveSystem.h"

void UpdateText::Describe(engine::TypeBuilder<UpdateText>& t) {
    t.Field("localeId", &UpdateText::localeId);
    t.Entry("ChangeLanguage", &UpdateText::ChangeLanguage);
}

void UpdateText::Start() { StartSequence(InitializeLanguage()); }

void UpdateText::ChangeLanguage(int localeid) {
    // The selection comes first: an id it refuses must not reach the save file.
    if (!engine().System<engine::Localization>().SelectLocale(localeid)) return;
    LevelSystem::setLanguageID = localeid;
    SaveSystem::SaveGame();
}

engine::Sequence UpdateText::InitializeLanguage() {
    auto& localization = engine().System<engine::Localization>();
    co_await engine::WaitUntilDone(localization.InitializationOperation());
    // The device's language is followed, not stored, so a later change of it counts.
    const int id = LevelSystem::setLanguageID == -1 ? DeviceLanguageId() : LevelSystem::setLanguageID;
    localeId = id;
    localization.SelectLocale(localeId);
}

int UpdateText::DeviceLanguageId() {
    const std::string& name = engine::Application::SystemLanguage();
    if (name == "English") return 0;
    if (name == "Hungarian") return 1;
    return 0;
}
