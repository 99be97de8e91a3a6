// The named prop looks: every entry builds for any variant, white boulders are shifted seeds,
// moss goes where it is bound and nowhere else.

#include <gtest/gtest.h>

#include "visuals/decor/decor_catalogue.hpp"
#include "visuals/decor/decor_colour.hpp"
#include "visuals/flora/boulder.hpp"
#include "visuals/flora/decor_meshes.hpp"

using namespace ew::decor;

namespace {

// Compares positions, colours and indices exactly, so a builder has to give the same mesh each
// time for the same seed and colours.
bool same_mesh(const eng::Mesh& a, const eng::Mesh& b) {
    return a.positions == b.positions && a.colors == b.colors && a.indices == b.indices;
}

const eng::Color kMoss = hex(moss_hex);

} // namespace

TEST(DecorCatalogue, HoldsFortyFiveEntriesThatBuildForVariantZero) {
    // Adding or removing an entry means changing this number too.
    ASSERT_EQ(catalogue_entry_names().size(), 45u);
    for (std::string_view name : catalogue_entry_names()) {
        const auto mesh = catalogue_mesh(name, 0, kMoss);
        ASSERT_TRUE(mesh.has_value()) << name;
        EXPECT_FALSE(mesh->positions.empty()) << name;
        // Colours are stored per vertex, so the two lists must be equally long.
        EXPECT_EQ(mesh->colors.size(), mesh->positions.size()) << name;
    }
    // An unknown name gives an empty optional, not a default mesh.
    EXPECT_FALSE(catalogue_mesh("boulder_FFFFFF", 1, kMoss).has_value());
}

TEST(DecorCatalogue, EntriesBindTheirBuildersColoursAndSeeds) {
    const eng::Color white = eng::Color::white();
    // Expected meshes come straight from the builders. White boulders use the variant plus 20 as
    // their seed, so variant 3 gives 23; the other entries use the variant itself. One boulder has
    // a fixed second colour in place of moss.
    const struct {
        const char* entry;
        std::uint32_t variant;
        eng::Mesh expected;
    } cases[] = {
        {"boulder_white", 1, ew::flora::boulder_mesh(white, std::nullopt, 21)},
        {"boulder_white", 3, ew::flora::boulder_mesh(white, std::nullopt, 23)},
        {"boulder_white", 0, ew::flora::boulder_mesh(white, std::nullopt, 20)},
        {"boulder_B4B0A6", 2, ew::flora::boulder_mesh(hex("#B4B0A6"), kMoss, 2)},
        {"boulder_AFC0D4", 1, ew::flora::boulder_mesh(hex("#AFC0D4"), hex("#F4F8FC"), 1)},
        {"boulder_2C2624", 3, ew::flora::boulder_mesh(hex("#2C2624"), std::nullopt, 3)},
        {"ruined_column_D2CCBE", 1, ew::flora::ruined_column_mesh(hex("#D2CCBE"), std::nullopt, 1)},
        {"ruined_column_9C9C92", 2, ew::flora::ruined_column_mesh(hex("#9C9C92"), kMoss, 2)},
        {"cloud_puff", 2, ew::flora::cloud_puff_mesh(2)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(same_mesh(*catalogue_mesh(c.entry, c.variant, kMoss), c.expected))
            << c.entry << " " << c.variant;
    // The bound moss colour reaches only the mossy entries.
    const eng::Color red = hex("#FF0000");
    // These indices depend on the order of the table: 6 is a column without moss, which must
    // ignore the red, and 3 is a mossy boulder, which must change with it.
    EXPECT_TRUE(same_mesh(*catalogue_mesh("ruined_column_D2CCBE", 1, red), cases[6].expected));
    EXPECT_FALSE(same_mesh(*catalogue_mesh("boulder_B4B0A6", 2, red), cases[3].expected));
}
