/*
 * Ties the menu behaviours to the names they are registered under and adds the asset kind that
 * holds the settings record. The strings are separate from the class names, so renaming a class
 * does not rename its entry.
 */
#include "menus/MenusTypes.h"

#include "menus/EscapeMenu.h"
#include "menus/HighScore.h"
#include "menus/LevelButton.h"
#include "menus/LevelSelect.h"
#include "menus/NewAbility.h"
#include "menus/Settings.h"
#include "menus/SettingsDataAsset.h"
#include "menus/SpeedrunMode.h"
#include "menus/StopWatch.h"
#include "menus/TitleScreen.h"
#include "menus/UpdateText.h"
#include "menus/WorldButton.h"
#include "platform/binding/TypeRegistry.h"

void RegisterMenusTypes(engine::TypeRegistry& registry) {
    registry.Register<SpeedrunMode>("SpeedrunMode");
    registry.Register<StopWatch>("StopWatch");
    registry.Register<LevelButton>("LevelButton");
    registry.Register<WorldButton>("WorldButton");
    registry.Register<LevelSelect>("LevelSelect");
    registry.Register<HighScore>("HighScore");
    registry.Register<EscapeMenu>("EscapeMenu");
    registry.Register<TitleScreen>("TitleScreen");
    registry.Register<NewAbility>("NewAbility");
    registry.Register<Settings>("Settings");
    registry.Register<UpdateText>("UpdateText");
    // The kind "settings" is the one used in assets.json. The settingsData field of Settings is
    // read through an asset of this type.
    registry.AssetKinds().Add<SettingsDataAsset>("settings", "settings record", &SettingsDataAsset::Read);
}
