/*
 * Builds the shared record from an asset entry, starting from the defaults of SettingsData, so a
 * switch left out keeps its default. A wrong type is reported through Fail.
 */
#include "menus/SettingsDataAsset.h"

SettingsDataAsset SettingsDataAsset::Read(const engine::AssetEntry& entry) {
    entry.AllowOnly({"isMusicEnabled", "isSoundEnabled", "musicVolume"});
    const nlohmann::json& v = entry.Value();
    SettingsData record;
    const auto readSwitch = [&](const char* key, bool& out) {
        const auto it = v.find(key);
        if (it == v.end()) return;
        if (!it->is_boolean()) entry.Fail(key, "expected true or false");
        out = it->get<bool>();
    };
    readSwitch("isMusicEnabled", record.isMusicEnabled);
    readSwitch("isSoundEnabled", record.isSoundEnabled);
    record.musicVolume = entry.Amount("musicVolume", record.musicVolume);
    if (record.musicVolume > 1) entry.Fail("musicVolume", "expected a number from 0 to 1");
    // The field codec hands out this same pointer, so fields naming the asset share one record.
    return {std::make_shared<SettingsData>(record)};
}
