/*
 * Builds a table of locales and translated texts from JSON and answers lookups by key and locale
 * index. FromJson checks the body as it reads it, locales before texts, because each text's locale
 * code is resolved to an index in the list already built. It fills the table through AddLocale and
 * AddText, which keep every key's row as long as the locale list. Text relies on that when it
 * indexes a row.
 */
#include "platform/localization/LocalizationTable.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

const std::string& TextOf(const json& v, const std::string& what) {
    if (!v.is_string()) throw std::invalid_argument(what + ": expected a text");
    // The reference points into v, so it lasts only as long as the JSON value does.
    return v.get_ref<const std::string&>();
}

}  // namespace

LocalizationTable LocalizationTable::FromJson(const json& body) {
    if (!body.is_object()) throw std::invalid_argument("expected an object");
    // A misspelt key is refused here rather than silently ignored; "name" is accepted but not
    // read.
    for (const auto& item : body.items())
        if (item.key() != "locales" && item.key() != "texts" && item.key() != "name")
            throw std::invalid_argument(item.key() + ": no such key");
    LocalizationTable table;
    const auto locales = body.find("locales");
    if (locales == body.end() || !locales->is_array() || locales->empty())
        throw std::invalid_argument("locales: expected a list of at least one locale");
    for (std::size_t i = 0; i < locales->size(); ++i) {
        const json& l = (*locales)[i];
        const std::string where = "locales[" + std::to_string(i) + "]";
        if (!l.is_object()) throw std::invalid_argument(where + ": expected an object");
        for (const auto& item : l.items())
            if (item.key() != "name" && item.key() != "code")
                throw std::invalid_argument(where + "." + item.key() + ": no such key");
        if (!l.contains("name") || !l.contains("code"))
            throw std::invalid_argument(where + ": a locale has a name and a code");
        Locale locale{TextOf(l["name"], where + ".name"), TextOf(l["code"], where + ".code")};
        // Compared before the new locale is added, so it never meets itself. Unique codes let the
        // texts below resolve to one index.
        for (const Locale& earlier : table.locales_)
            if (earlier.name == locale.name || earlier.code == locale.code)
                throw std::invalid_argument(where + ": another locale has this name or code");
        table.AddLocale(std::move(locale));
    }
    const auto texts = body.find("texts");
    // Texts are optional: the table then has locales only, and Text returns each key itself.
    if (texts == body.end()) return table;
    if (!texts->is_object()) throw std::invalid_argument("texts: expected an object of keys");
    for (const auto& [key, byCode] : texts->items()) {
        const std::string where = "texts." + key;
        if (!byCode.is_object()) throw std::invalid_argument(where + ": expected an object of texts by locale code");
        for (const auto& [code, text] : byCode.items()) {
            // With locales en and hu, "hu" gives 1; a code that matches none leaves -1.
            int index = -1;
            for (std::size_t i = 0; i < table.locales_.size(); ++i)
                if (table.locales_[i].code == code) index = static_cast<int>(i);
            if (index < 0) throw std::invalid_argument(where + "." + code + ": no locale has this code");
            table.AddText(key, index, TextOf(text, where + "." + code));
        }
    }
    return table;
}

void LocalizationTable::AddLocale(Locale locale) {
    locales_.push_back(std::move(locale));
    // Rows already there get an empty slot for the new locale: {"Play"} becomes {"Play", ""}.
    for (auto& [key, texts] : texts_) texts.resize(locales_.size());
}

void LocalizationTable::AddText(std::string_view key, int localeIndex, std::string text) {
    // An index outside the list is ignored before any row is made, and the write below stays in
    // range.
    if (!LocaleAt(localeIndex)) return;
    auto it = texts_.find(key);
    if (it == texts_.end()) it = texts_.emplace(std::string(key), std::vector<std::string>(locales_.size())).first;
    it->second[static_cast<std::size_t>(localeIndex)] = std::move(text);
}

const Locale* LocalizationTable::LocaleAt(int index) const {
    if (index < 0 || index >= static_cast<int>(locales_.size())) return nullptr;
    return &locales_[static_cast<std::size_t>(index)];
}

std::string LocalizationTable::Text(std::string_view key, int localeIndex) const {
    auto it = texts_.find(key);
    if (it == texts_.end()) return std::string(key);
    const std::vector<std::string>& texts = it->second;
    // LocaleAt comes first, so a bad index never reaches the row. For {"Play", ""}, index 1 finds
    // an empty text and falls back to "Play"; so does index -1.
    if (LocaleAt(localeIndex) && !texts[static_cast<std::size_t>(localeIndex)].empty())
        return texts[static_cast<std::size_t>(localeIndex)];
    return texts.empty() || texts[0].empty() ? std::string(key) : texts[0];
}

}  // namespace engine
