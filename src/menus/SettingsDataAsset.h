#pragma once
// The settings record as a shared asset of the scene set (kind "settings" in
// assets.json: {"name": "GameSettings", "isMusicEnabled": true, "isSoundEnabled": true,
// "musicVolume": 0.8}). Shared assets are read-only, so the asset holds the run's one
// record; a field of type std::shared_ptr<SettingsData> names the asset and gets it.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "menus/SettingsData.h"
#include "platform/binding/AssetKinds.h"
#include "platform/binding/FieldCodec.h"

struct SettingsDataAsset {
    std::shared_ptr<SettingsData> record;

    static SettingsDataAsset Read(const engine::AssetEntry& entry);
};

template <>
struct engine::FieldCodec<std::shared_ptr<SettingsData>> {
    static void Read(const nlohmann::json& v, FieldContext& ctx, std::shared_ptr<SettingsData>& out) {
        AssetRef<SettingsDataAsset> asset;
        FieldCodec<AssetRef<SettingsDataAsset>>::Read(v, ctx, asset);
        out = asset ? asset->record : nullptr;
    }
    static void Write(const std::shared_ptr<SettingsData>&, nlohmann::json& out) { out = nullptr; }
    static std::string Word(const TypeRegistry& types) { return FieldCodec<AssetRef<SettingsDataAsset>>::Word(types); }
};
