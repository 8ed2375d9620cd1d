/*
 * Turns the settings record into JSON text and reads such text back onto it. Reading goes field by
 * field, so one bad value does not keep the others from being taken.
 */
#include "menus/SettingsData.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

std::string SettingsData::ToJson() const {
    // The shortest form of a float fits well within 32 characters, and to_chars ignores the
    // locale: 0.8f always gives 0.8 with a point.
    char volume[32];
    const auto end = std::to_chars(volume, volume + sizeof volume, musicVolume).ptr;
    return std::string("{\"isMusicEnabled\":") + (isMusicEnabled ? "true" : "false") +
           ",\"isSoundEnabled\":" + (isSoundEnabled ? "true" : "false") +
           ",\"musicVolume\":" + std::string(volume, end) + "}";
}

std::string SettingsData::Overwrite(std::string_view json) {
    // The final false turns exceptions off; malformed text comes back as a discarded value.
    const nlohmann::json document = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) return "it is not a JSON object";
    std::string problems;
    const auto note = [&](const std::string& problem) { problems += (problems.empty() ? "" : "; ") + problem; };
    const auto readSwitch = [&](const char* key, bool& out) {
        const auto it = document.find(key);
        if (it == document.end()) return;
        if (it->is_boolean())
            out = it->get<bool>();
        else
            note(std::string(key) + " is not true or false");
    };
    readSwitch("isMusicEnabled", isMusicEnabled);
    readSwitch("isSoundEnabled", isSoundEnabled);
    if (const auto it = document.find("musicVolume"); it != document.end()) {
        // NAN fails the isfinite test, so a wrong type and a value such as 1.5 share one message
        // and leave the old volume.
        const double volume = it->is_number() ? it->get<double>() : NAN;
        if (std::isfinite(volume) && volume >= 0 && volume <= 1)
            musicVolume = static_cast<float>(volume);
        else
            note("musicVolume is not a number from 0 to 1");
    }
    return problems;
}
