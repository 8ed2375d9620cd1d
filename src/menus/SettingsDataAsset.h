#pragma once
// The settings record as a shared asset of the scene set: a field of type
// std::shared_ptr<SettingsData> names the asset and gets the run's one record.
#include <memory>

#include <nlohmann/json.hpp>

#include "menus/SettingsData.h"
#include "platform/binding/FieldCodec.h"

struct SettingsDataAsset {
    std::shared_ptr<SettingsData> record;
};

template <>
struct engine::FieldCodec<std::shared_ptr<SettingsData>> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, std::shared_ptr<SettingsData>& out) {
        auto asset = std::static_pointer_cast<const SettingsDataAsset>(ctx.AssetFor("settings", v));
        out = asset ? asset->record : nullptr;
    }
};
