/*
 * Feeds small hand-written catalogues to the skin catalogue check and compares the fault lines it
 * returns, then runs the same check on the shipped assets. The fixture writes three templates into
 * its own asset folder; Check adds the catalogue text, points the resource root at the folder and
 * collects the faults. An empty list means a sound catalogue. The resource root is shared by the
 * whole process, so it is set before a check and cleared when the test is done.
 */
#include "game/skin_catalogue_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/resources.h"
#include "support/asset_folder.h"

namespace
{

// Hoodie is the one material below Body, and Head has no components: it is there to be an anchor.
constexpr const char* FIGURE = R"({"name": "Figure", "children": [
  {"name": "Body", "children": [
    {"name": "Torso", "components": [{"type": "MeshRenderer", "fields": {"material": {"name": "Hoodie"}}}]},
    {"name": "Head"}]}]})";
// Shares no material and no object name with the figure, so a fault shows which of the two
// templates an item was checked against.
constexpr const char* BICYCLE = R"({"name": "Bike", "children": [
  {"name": "Frame", "components": [{"type": "MeshRenderer", "fields": {"material": {"name": "Paint"}}}]}]})";
constexpr const char* CAP = R"({"name": "Cap"})";

std::string Catalogue(const std::string& models, const std::string& items)
{
    // The models text is spliced in bare among the fields, so it must hold at least one pair and
    // no trailing comma; the items have brackets of their own and may be empty.
    return R"({"type": "SkinCatalogue", "fields": {)" + models + R"(, "Items": [)" + items +
           "]}}";
}

const std::string MODELS = R"("FigureTemplate": "templates/Figure.template", "FigureModel": "Body",
  "BicycleTemplate": "templates/Bike.template", "BicycleModel": "Frame")";

class SkinCatalogueCheckTest : public ::testing::Test
{
protected:
    SkinCatalogueCheckTest()
    {
        assets.Write("templates/Figure.template", FIGURE);
        assets.Write("templates/Bike.template", BICYCLE);
        assets.Write("templates/Cap.template", CAP);
    }
    // The body runs before the members are destroyed, so the root is cleared while the folder
    // still exists.
    ~SkinCatalogueCheckTest() override { ks::Resources::SetRoot({}); }

    std::vector<std::string> Check(const std::string& catalogue)
    {
        assets.Write("resources/Skins.asset", catalogue);
        ks::Resources::SetRoot(assets.Path());
        // The check takes no path: the root alone leads it to the file just written. Its fault
        // lines call that file assets/resources/Skins.asset, wherever the folder really lies.
        return CheckSkinCatalogues();
    }

    ks::testing::AssetFolder assets;
};

TEST_F(SkinCatalogueCheckTest, ASoundCatalogueHasNoFaults)
{
    // One item of each kind: Hoodie and Head are found in the figure, Paint in the bicycle.
    EXPECT_EQ(Check(Catalogue(MODELS, R"(
      {"Name": "Red", "Kind": "Outfit", "Price": 10,
       "Colors": [{"Material": "Hoodie", "Color": [1, 0, 0]}],
       "Parts": [{"Template": "templates/Cap.template", "Anchor": "Head"}]},
      {"Name": "Blue", "Kind": "Paint", "Price": 1, "Colors": [{"Material": "Paint", "Color": [0, 0, 1]}]})")),
              std::vector<std::string>{});
}

TEST_F(SkinCatalogueCheckTest, EveryFaultOfABrokenCatalogueIsNamed)
{
    const std::string file = "assets/resources/Skins.asset";
    // The comparison fixes the order as well as the words: items as they stand in the file, and
    // Name before Price within an item. Of two equal names the second is at fault. An item without
    // a name is called by its place counted from 1, so the third is #3, while Colors and Parts
    // count from 0. Hat is an outfit, so Paint and Frame, which only the bicycle has, are missing
    // for it.
    EXPECT_EQ(Check(Catalogue(MODELS, R"(
      {"Name": "Red", "Kind": "Outfit", "Price": 0},
      {"Name": "Red", "Kind": "Outfit", "Price": 5},
      {"Name": "", "Kind": "Paint", "Price": -3},
      {"Name": "A,B", "Kind": "Paint", "Price": 5},
      {"Name": "Hat", "Kind": "Outfit", "Price": 5,
       "Colors": [{"Material": "Hoodie"}, {"Material": "Paint"}],
       "Parts": [{"Anchor": "Head"}, {"Template": "templates/Cap.template", "Anchor": "Frame"}]},
      {"Name": "Rust", "Kind": "Paint", "Price": 5, "Colors": [{"Material": "Hoodie"}]})")),
              (std::vector<std::string>{
                  file + ": item \"Red\": field \"Price\": must be above 0, got 0",
                  file + ": item \"Red\": field \"Name\": another item has this name too",
                  file + ": item #3: field \"Name\": must not be empty",
                  file + ": item #3: field \"Price\": must be above 0, got -3",
                  file + ": item \"A,B\": field \"Name\": must not hold \",\", which joins the "
                         "stored names",
                  file + ": item \"Hat\": field \"Colors[1].Material\": no material \"Paint\" "
                         "in templates/Figure.template",
                  file + ": item \"Hat\": field \"Parts[0].Template\": must name a template",
                  file + ": item \"Hat\": field \"Parts[1].Anchor\": no object \"Frame\" in "
                         "templates/Figure.template",
                  file + ": item \"Rust\": field \"Colors[0].Material\": no material \"Hoodie\" "
                         "in templates/Bike.template",
              }));
}

TEST_F(SkinCatalogueCheckTest, MissingModelsAreFaultsOnce)
{
    const std::string file = "assets/resources/Skins.asset";
    // Legs is not in the figure and None.template was never written. The item's material Nope
    // exists nowhere either, yet only the two models are reported: an item is not blamed when its
    // model could not be found.
    const std::vector<std::string> faults = Check(Catalogue(
        R"("FigureTemplate": "templates/Figure.template", "FigureModel": "Legs",
           "BicycleTemplate": "templates/None.template", "BicycleModel": "Frame")",
        R"({"Name": "Red", "Kind": "Outfit", "Price": 5, "Colors": [{"Material": "Nope"}]})"));
    // Stops the test on a wrong count, since both entries are indexed below.
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], file + ": field \"FigureTemplate\": no object \"Legs\" in "
                                "templates/Figure.template");
    // Only the start is compared; the load error that follows is free to change its wording.
    EXPECT_TRUE(faults[1].starts_with(
        file + ": field \"BicycleTemplate\": the model's template does not load: "))
        << faults[1];
}

TEST(ShippedSkinCatalogue, HasNoFaults)
{
    ks::Resources::SetRoot(KICKSTAND_ASSETS_DIR);
    EXPECT_EQ(CheckSkinCatalogues(), std::vector<std::string>{});
    ks::Resources::SetRoot({});
}

// The paints are checked against one bicycle, but a player may ride any the
// levels place: every bicycle template has the model object and every
// material a paint recolours.
TEST(ShippedSkinCatalogue, EveryBicycleTemplateWearsEveryPaint)
{
    ks::Resources::SetRoot(KICKSTAND_ASSETS_DIR);
    std::string error;
    const SkinCatalogue* shipped =
        ks::Resources::Load<SkinCatalogue>("SkinCatalogue.asset", &error);
    ASSERT_NE(shipped, nullptr) << error;
    int bicycles = 0;
    const std::filesystem::path folder =
        std::filesystem::path(KICKSTAND_ASSETS_DIR) / "templates" / "thief";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        const std::string file = entry.path().filename().string();
        if (!file.ends_with("Bicycle.template"))
        {
            continue;
        }
        ++bicycles;
        // Works on a copy: the loaded catalogue is const, and each bicycle needs its own template
        // path and a shortened item list.
        SkinCatalogue paints = *shipped;
        paints.BicycleTemplate = "templates/thief/" + file;
        // Outfits are checked against the figure, which is the same for every bicycle, and the
        // test above has covered them.
        std::erase_if(paints.Items,
                      [](const SkinItem& item) { return item.Kind != SkinKind::Paint; });
        EXPECT_EQ(CheckSkinCatalogue(paints, file), std::vector<std::string>{});
    }
    // Without a lower bound, a moved folder content or a changed file ending would let the loop
    // check nothing and still pass.
    EXPECT_GE(bicycles, 7);
    ks::Resources::SetRoot({});
}

}  // namespace
