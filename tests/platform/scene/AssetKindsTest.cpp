/*
 * Shows that a game can add its own kind of asset without the engine knowing it. The fixture
 * registers a list name, a noun for messages and a reader function for Recipe, then a component
 * whose fields refer to a recipe and a clip. Tests read an assets text into SceneAssets, build a
 * one-object scene against it and look at the references the component received, or at the
 * SceneError that refused the text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "fixtures/EngineFixture.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneError.h"

using namespace engine;
using nlohmann::json;

namespace {

// A kind of asset the engine does not know: registered by the test alone.
struct Recipe {
    std::string name;
    float bakeTime = 10;
};

// AllowOnly names just the keys this kind adds: an entry's name passes without being listed. The
// fallback 10 repeats the member's default, so an entry without bakeTime equals a plain Recipe,
// and a negative amount is refused.
Recipe ReadRecipe(const AssetEntry& entry) {
    entry.AllowOnly({"bakeTime"});
    return {entry.Name(), entry.Amount("bakeTime", 10)};
}

struct Oven : Behaviour {
    AssetRef<Recipe> recipe;
    AudioClipRef bell;
    static void Describe(TypeBuilder<Oven>& t) { t.Field("recipe", &Oven::recipe).Field("bell", &Oven::bell); }
};

class AssetKindsTest : public testing_support::EngineFixture {
protected:
    // Both registrations must come before ReadAssets and BuildOven: the first looks up list names
    // among the kinds, the second looks up "Oven" among the types.
    AssetKindsTest() {
        types().AssetKinds().Add<Recipe>("recipes", "recipe", &ReadRecipe);
        types().Register<Oven>("Oven");
    }
    TypeRegistry& types() { return engine().System<TypeRegistry>(); }
    // The name "assets.json" opens no file here; it is what a SceneError gives back from File().
    std::shared_ptr<const SceneAssets> ReadAssets(const char* text) {
        return std::make_shared<const SceneAssets>(
            SceneAssets::Read(json::parse(text), "assets.json", types().AssetKinds()));
    }
    // The values are spliced between the braces of "fields", so they must be the inside of a JSON
    // object, such as "recipe": "Bread". The oven is then found by name, which suits one
    // successful build per test.
    Oven& BuildOven(const std::shared_ptr<const SceneAssets>& assets, const std::string& values) {
        SceneBuilder::BuildNow(
            engine(),
            json::parse(R"({"objects": [{"name": "oven", "components": [{"type": "Oven", "fields": {)" + values +
                        "}}]}]}"),
            "kitchen.scene.json", assets);
        return *engine().FindObjectByName("oven")->GetComponent<Oven>();
    }
    // Gives back the error so that the caller can compare its parts. If the build succeeds, the
    // failure is recorded and a blank error returned, which lets the remaining cases run.
    SceneError Refusal(const std::shared_ptr<const SceneAssets>& assets, const std::string& values) {
        try {
            BuildOven(assets, values);
        } catch (const SceneError& e) {
            return e;
        }
        ADD_FAILURE() << "accepted " << values;
        return SceneError("", "", "", "");
    }
};

TEST_F(AssetKindsTest, ARegisteredKindIsReadFromItsListAndFieldsGetItsAssetsByType) {
    auto assets = ReadAssets(R"({"recipes": [{"name": "Bread", "bakeTime": 35}],
                                 "clips": [{"name": "Bread", "length": 2}]})");
    Oven& oven = BuildOven(assets, R"("recipe": "Bread", "bell": "Bread")");
    ASSERT_NE(oven.recipe, nullptr);
    EXPECT_EQ(oven.recipe->bakeTime, 35.0f);
    ASSERT_NE(oven.bell, nullptr);  // the same name in another kind is another asset
    EXPECT_EQ(oven.bell->length, 2.0f);
    // Pointers are compared: the field shares the asset held by SceneAssets and has no copy of its
    // own.
    EXPECT_EQ(oven.recipe, assets->Get<Recipe>("Bread"));
    EXPECT_EQ(assets->Get<Recipe>("Cake"), nullptr);
}

TEST_F(AssetKindsTest, FieldsNamingAnAssetOfAnotherKindOrNoneAreRefusedWithTheirKind) {
    // Each name exists, but in the other kind, so a lookup that ignored the kind would wrongly
    // succeed.
    auto assets = ReadAssets(R"({"recipes": [{"name": "Bread"}], "clips": [{"name": "Ding"}]})");
    struct Case {
        const char* values;
        const char* message;
    } cases[] = {
        {R"("recipe": "Ding")", "no recipe is named \"Ding\" among the shared assets"},
        {R"("bell": "Bread")", "no clip is named \"Bread\" among the shared assets"},
        {R"("recipe": 4)", "expected the name of a recipe or null"},
    };
    for (const Case& c : cases) {
        const SceneError e = Refusal(assets, c.values);
        EXPECT_EQ(e.Message(), c.message) << c.values;
        EXPECT_EQ(e.ObjectLabel(), "\"oven\" (objects[0])") << c.values;
    }
    // A null reference needs no lookup, so it is accepted even where no assets are given at all.
    EXPECT_EQ(BuildOven(nullptr, R"("recipe": null)").recipe, nullptr);
}

TEST_F(AssetKindsTest, TheAssetsFileRefusesUnknownListsAndBadEntriesNamingThem) {
    struct Case {
        const char* text;
        const char* object;
        const char* field;
        const char* message;
    } cases[] = {
        {R"({"pies": []})", "", "pies", "no such key"},
        {R"({"recipes": {}})", "", "recipes", "expected a list"},
        {R"({"recipes": [{"bakeTime": 1}]})", "recipes[0]", "name", "expected a non-empty string"},
        {R"({"recipes": [{"name": "Bun", "bakeTime": -1}]})", "recipe \"Bun\"", "bakeTime", "expected a number from 0"},
        {R"({"recipes": [{"name": "Bun", "colour": 1}]})", "recipe \"Bun\"", "colour", "no such key"},
        {R"({"recipes": [{"name": "Bun"}, {"name": "Bun"}]})", "recipe \"Bun\"", "name",
         "another recipe has this name"},
    };
    for (const Case& c : cases) {
        try {
            ReadAssets(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const SceneError& e) {
            EXPECT_EQ(e.File(), "assets.json");
            EXPECT_EQ(e.ObjectLabel(), c.object) << c.text;
            EXPECT_EQ(e.Field(), c.field) << c.text;
            EXPECT_EQ(e.Message(), c.message) << c.text;
        }
    }
}

}  // namespace
