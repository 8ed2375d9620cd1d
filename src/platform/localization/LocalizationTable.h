#pragma once
// The translated texts of a scene set: the available locales, in their authored
// order (a locale's index is its place in the list), and each text key's
// translation per locale. A shared asset of kind "localizations":
//
//   {"name": "Localization",
//    "locales": [{"name": "English", "code": "en"}, {"name": "Hungarian", "code": "hu"}],
//    "texts": {"Play": {"en": "Play", "hu": "Játék"}}}
//
// A key without a translation for the selected locale falls back to the first
// locale's text, then to the key itself.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct Locale {
    std::string name;  // "English"
    std::string code;  // "en"
};

class LocalizationTable {
public:
    // The name under which a scene set's table is looked up.
    static constexpr const char* kAssetName = "Localization";

    // The body of the asset entry (its "name" aside); throws std::invalid_argument
    // naming what is wrong: unknown keys, a locale twice, a text for no locale.
    static LocalizationTable FromJson(const nlohmann::json& body);

    void AddLocale(Locale locale);
    // Text of key in the locale at index; replaces an earlier one.
    void AddText(std::string_view key, int localeIndex, std::string text);

    const std::vector<Locale>& Locales() const { return locales_; }
    // The locale at index, or nullptr outside the list.
    const Locale* LocaleAt(int index) const;
    std::string Text(std::string_view key, int localeIndex) const;

private:
    std::vector<Locale> locales_;
    // Per key, one text per locale (empty: not translated).
    std::map<std::string, std::vector<std::string>, std::less<>> texts_;
};

}  // namespace engine
