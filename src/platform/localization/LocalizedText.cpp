/*
 * Registers with the localization system on waking, then refreshes at once, so a locale selected
 * earlier shows without waiting for the next change.
 */
#include "platform/localization/LocalizedText.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/localization/Localization.h"
#include "platform/ui/Text.h"

namespace engine {

void LocalizedText::Awake() {
    if (label.IsUnset()) label = gameObject().GetComponent<Text>();
    engine().System<Localization>().Follow(*this);
    Refresh();
}

void LocalizedText::Refresh() {
    const Localization& localization = engine().System<Localization>();
    Text* target = label.get();
    // A negative index means no locale is selected.
    if (!target || key.empty() || localization.SelectedLocaleIndex() < 0) return;
    target->text = localization.Text(key);
}

}  // namespace engine
