// Cover on the board's open ground: never on roads, paths or blocked cells, grass, pebbles and
// glowing extras by theme and by the draw, and the same cover for the same level.

#include <cmath>

#include <gtest/gtest.h>

#include "visuals/decor/ground_cover.hpp"

using namespace ew;
using namespace ew::decor;

namespace {

// 10 × 8 cells of 1.5 with a road along row 3 and a blocked 2 × 2 patch.
terrain::TerrainShape board() {
    terrain::TerrainGrid g;
    g.width = 10;
    g.depth = 8;
    g.cell_size = 1.5f;
    // Cells are indexed [x][z], so the outer list holds the 10 columns and each column has 8 rows.
    // At 1.5 a cell the board spans 15 by 12, centred on the origin.
    g.kinds.assign(10, std::vector<std::uint8_t>(8, 0));
    for (std::uint64_t x = 0; x < 10; ++x)
        g.kinds[x][3] = 1;
    for (std::uint64_t x : {6u, 7u})
        for (std::uint64_t z : {5u, 6u})
            g.kinds[x][z] = 4;
    // This is the middle of row 3 in world units: 3.5 * 1.5 - 6 = -0.75. The path runs between the
    // centres of the first and last columns, x = -6.75 to 6.75, so it agrees with the cells marked
    // above.
    const float z = 3.5f * 1.5f - 6.0f;
    g.paths = {{{-7.5f + 0.75f, 0.3f, z}, {7.5f - 0.75f, 0.3f, z}}};
    return terrain::TerrainShape::from_grid(g, 0).value();
}

// These two stand for the ground's own grass colours. The look test shows sky taking the base as
// it is, while storm replaces the tip with its own.
const Srgba kBase = parse_hex_color("#33522A");
const Srgba kTip = parse_hex_color("#86804A");

} // namespace

TEST(GroundCoverLook, ThemesHaveTheirPebblesGrassAndExtras) {
    // The empty name gets the same look as "verdant", so a level without a theme still has pebbles
    // and grass. Void and crystal have no grass, which the look says by leaving the optional
    // empty.
    const struct {
        const char* theme;
        const char* pebble;
        bool grass;
        bool glow;
        bool mushrooms;
    } cases[] = {{"sky", "#C8C4BA", true, false, false},     {"storm", "#4A4E54", true, false, false},
                 {"frost", "#9AAEC4", true, true, false},    {"swamp", "#3E382E", true, true, true},
                 {"void", "#1C1928", false, true, false},    {"crystal", "#50507A", false, true, false},
                 {"verdant", "#77736A", true, false, false}, {"", "#77736A", true, false, false}};
    for (const auto& c : cases) {
        const GroundCoverLook look = ground_cover_look(c.theme, kBase, kTip);
        EXPECT_EQ(look.pebble, parse_hex_color(c.pebble)) << c.theme;
        EXPECT_EQ(look.grass.has_value(), c.grass) << c.theme;
        EXPECT_EQ(look.glow_extras, c.glow) << c.theme;
        EXPECT_EQ(look.mushrooms, c.mushrooms) << c.theme;
    }
    EXPECT_EQ(ground_cover_look("sky", kBase, kTip).grass->first, kBase);
    EXPECT_EQ(ground_cover_look("storm", kBase, kTip).grass->second, parse_hex_color("#5E6460"));
}

TEST(GroundCoverPlacement, NothingStandsOnRoadsPathsOrBlockedCells) {
    const terrain::TerrainShape shape = board();
    // Frost has both grass and glowing extras, so its cover can reach each case of the switch
    // below.
    const auto cover = place_ground_cover(shape, ground_cover_look("frost", kBase, kTip), 2, true);
    ASSERT_GT(cover.size(), 20u);
    for (const CoverPlacement& p : cover) {
        // World positions become cell coordinates: x = -7.5 gives 0 and x = 7.5 gives 10, with
        // whole numbers on the cell borders.
        const float gx = (p.translation.x + shape.half_width) / shape.cell_size;
        const float gz = (p.translation.z + shape.half_depth) / shape.cell_size;
        EXPECT_EQ(shape.road_depth(gx, gz), 0.0f);
        // Floor is needed rather than a plain cast: a cast turns -0.4 into 0 and would count a
        // piece just off the board as standing in the first column.
        const int i = static_cast<int>(std::floor(gx));
        const int j = static_cast<int>(std::floor(gz));
        // A piece beyond the grid has no cell to look up, so only the road depth and height checks
        // apply to it.
        if (i >= 0 && j >= 0 && i < 10 && j < 8) {
            EXPECT_NE(j, 3) << "path row";
            EXPECT_FALSE((i == 6 || i == 7) && (j == 5 || j == 6)) << "blocked patch";
        }
        // Cover rests exactly on the ground, unlike the decor props, which are sunk a little.
        EXPECT_FLOAT_EQ(p.translation.y, shape.height(p.translation.x, p.translation.z));
        switch (p.piece) {
        case CoverPiece::grass:
            EXPECT_GE(p.scale, 0.8f);
            EXPECT_LE(p.scale, 1.4f);
            EXPECT_LT(p.grass_variant, 3u);
            break;
        case CoverPiece::glow_extra:
            EXPECT_GE(p.scale, 0.25f);
            EXPECT_LE(p.scale, 0.4f);
            break;
        case CoverPiece::pebble:
            EXPECT_GE(p.scale, 0.8f);
            EXPECT_LE(p.scale, 1.5f);
            break;
        }
    }
}

TEST(GroundCoverPlacement, ThemesWithoutGrassLayPebblesAndExtrasOnly) {
    const terrain::TerrainShape shape = board();
    // Whatever is not a pebble is counted as an extra. That holds because the loop also rejects
    // grass.
    int pebbles = 0, extras = 0;
    for (const CoverPlacement& p :
         place_ground_cover(shape, ground_cover_look("hell", kBase, kTip), 4, true)) {
        EXPECT_NE(p.piece, CoverPiece::grass);
        (p.piece == CoverPiece::pebble ? pebbles : extras)++;
    }
    EXPECT_GT(extras, 0);
    // Extras must stay rare next to pebbles: 3 extras need at least 13 pebbles.
    EXPECT_GT(pebbles, 4 * extras) << "extras only above 0.93";
    // Desert is the counterpart to hell: its look has no glowing extras, so none may be placed.
    int none = 0;
    for (const CoverPlacement& p :
         place_ground_cover(shape, ground_cover_look("desert", kBase, kTip), 4, true))
        none += p.piece == CoverPiece::glow_extra;
    EXPECT_EQ(none, 0);
}

TEST(GroundCoverPlacement, TheSameLevelGivesTheSameCoverAndLowGraphicsThinsIt) {
    const terrain::TerrainShape shape = board();
    const GroundCoverLook look = ground_cover_look("sunken", kBase, kTip);
    const auto a = place_ground_cover(shape, look, 7, true);
    const auto b = place_ground_cover(shape, look, 7, true);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].translation, b[i].translation);
        EXPECT_EQ(a[i].piece, b[i].piece);
        // The wind phase is compared too, so grass must sway in the same pattern when a level is
        // loaded again.
        EXPECT_EQ(a[i].wind_phase, b[i].wind_phase);
    }
    const auto low = place_ground_cover(shape, look, 7, false);
    // Of 100 pieces at full graphics, at most 64 may remain.
    EXPECT_LT(low.size(), a.size() * 0.65);
}
