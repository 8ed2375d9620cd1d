/*
 * Keeps the selected locale of a replaceable table, looks texts up in it, and refreshes the labels
 * that follow it. Labels are held as references that read as absent once destroyed, and are swept
 * out before they are refreshed or when their list is full. Initialisation is only a flag, set by
 * the per-frame Advance after someone has asked for it.
 */
#include "platform/localization/Localization.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/localization/LocalizedText.h"

namespace engine {
namespace {

// Static, so that AvailableLocales can return a reference into it while no table is set.
const LocalizationTable& Empty() {
    static const LocalizationTable table;
    return table;
}

}  // namespace

Localization::Localization(Engine& engine) : engine_(engine) {}

void Localization::SetTable(std::shared_ptr<const LocalizationTable> table) {
    table_ = std::move(table);
    // The selection survives a new table only if that table has a locale at the same index.
    if (!table_ || !table_->LocaleAt(selected_)) selected_ = -1;
}

const std::vector<Locale>& Localization::AvailableLocales() const { return (table_ ? *table_ : Empty()).Locales(); }

AsyncOperation Localization::InitializationOperation() {
    if (!initializationAsked_) {
        initializationAsked_ = true;
        askedInFrame_ = engine_.FrameCount();
    }
    return initialization_;
}

const Locale* Localization::SelectedLocale() const { return table_ ? table_->LocaleAt(selected_) : nullptr; }

bool Localization::SelectLocale(int index) {
    if (!table_ || !table_->LocaleAt(index)) {
        const Locale* current = SelectedLocale();
        engine_.GetLog().Write(Log::Level::Warning, "No locale at index " + std::to_string(index) +
                                                        " of the available locales; the selected locale stays " +
                                                        (current ? current->name : std::string("unset")));
        return false;
    }
    selected_ = index;
    // Must come before the loop, which calls through each reference without checking it.
    ForgetDestroyedLabels();
    for (const Ref<LocalizedText>& label : labels_) label->Refresh();
    return true;
}

std::string Localization::Text(std::string_view key) const {
    return (table_ ? *table_ : Empty()).Text(key, selected_ < 0 ? 0 : selected_);
}

void Localization::Follow(LocalizedText& label) {
    // Scenes come and go without a selection in between; make room from the gone labels first.
    if (labels_.size() == labels_.capacity()) ForgetDestroyedLabels();
    labels_.emplace_back(label);
}

void Localization::ForgetDestroyedLabels() {
    labels_.erase(std::remove_if(labels_.begin(), labels_.end(), [](const Ref<LocalizedText>& l) { return !l; }),
                  labels_.end());
}

void Localization::Advance(float, float) {
    // Strictly later: asked for in frame 10, it completes at the first Advance that sees frame 11
    // or above, so the asker can still wait on it.
    if (initializationAsked_ && !initialization_.IsDone() && engine_.FrameCount() > askedInFrame_)
        initialization_.Complete();
}

}  // namespace engine
