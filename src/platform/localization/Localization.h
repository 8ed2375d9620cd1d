#pragma once
// The localisation of one engine: the locale list and texts of the scene set
// (a LocalizationTable), the selected locale, and the labels that follow it.
//
// Initialisation is asynchronous: the first InitializationOperation() starts it,
// and it completes in a later frame (after the frame that asked), so a sequence
// waits on it. Selection does not wait for it. The selected locale is kept
// across scene loads; until one is selected, labels keep their authored text.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/localization/LocalizationTable.h"

namespace engine {

class Engine;
class LocalizedText;

class Localization final : public EngineSystem {
public:
    explicit Localization(Engine& engine);

    // Replaces the table (a scene set's, or one built in code).
    void SetTable(std::shared_ptr<const LocalizationTable> table);
    const std::vector<Locale>& AvailableLocales() const;

    AsyncOperation InitializationOperation();
    bool IsInitialized() const { return initialization_.IsDone(); }

    // -1 while none is selected.
    int SelectedLocaleIndex() const { return selected_; }
    const Locale* SelectedLocale() const;
    // Selects the locale at that index of the list and updates every label. An index
    // outside the list changes nothing, writes a warning and gives false.
    bool SelectLocale(int index);

    // The key's text in the selected locale (the first locale's while none is).
    std::string Text(std::string_view key) const;

    // A label follows the selection from now on, for as long as it exists.
    void Follow(LocalizedText& label);
    // Labels held, some perhaps gone since (for tests and tools).
    std::size_t FollowedLabels() const { return labels_.size(); }

    void Advance(float scaledSeconds, float realSeconds) override;

private:
    void ForgetDestroyedLabels();

    Engine& engine_;
    std::shared_ptr<const LocalizationTable> table_;
    std::vector<Ref<LocalizedText>> labels_;
    AsyncOperation initialization_;
    bool initializationAsked_ = false;
    unsigned long askedInFrame_ = 0;
    int selected_ = -1;
};

}  // namespace engine
