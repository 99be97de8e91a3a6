/*
 * Picks the texture set names and tints for a theme by scanning a constant table. The rows hold
 * views onto string literals, and the lookup copies the chosen row into a TerrainLayers that owns
 * its strings. The fallback row has to stay last, since the lookup finds it by position.
 */
#include "visuals/terrain/terrain_layers.hpp"

namespace ew {

namespace {

// Table rows fill these fields by position, and the three tints share one type, so swapping two of
// them in a row still compiles.
struct LayerRow {
    std::string_view theme;
    std::string_view ground;
    std::string_view road;
    std::array<float, 3> tint_ground, tint_road, tint_rock;
};

// Every theme shares the rock face and the tiling scales; the last row is the default.
constexpr LayerRow layer_rows[] = {
    {"sky",
     "sparse_grass",
     "monastery_stone_floor",
     {1.05f, 1.08f, 0.95f},
     {1.3f, 1.25f, 1.2f},
     {0.95f, 0.92f, 0.88f}},
    {"void",
     "moon_01",
     "castle_wall_slates",
     {0.62f, 0.58f, 0.78f},
     {0.55f, 0.52f, 0.7f},
     {0.45f, 0.42f, 0.58f}},
    {"hell",
     "burned_ground_01",
     "rocks_ground_02",
     {0.6f, 0.46f, 0.42f},
     {0.38f, 0.32f, 0.3f},
     {0.38f, 0.28f, 0.26f}},
    {"volcano",
     "burned_ground_01",
     "rocks_ground_02",
     {0.7f, 0.62f, 0.58f},
     {0.45f, 0.4f, 0.38f},
     {0.42f, 0.36f, 0.34f}},
    {"swamp",
     "brown_mud_leaves_01",
     "brown_mud_rocks_01",
     {0.85f, 0.9f, 0.75f},
     {0.8f, 0.8f, 0.75f},
     {0.7f, 0.75f, 0.65f}},
    {"frost", "snow_02", "snow_03", {0.95f, 0.98f, 1.05f}, {0.92f, 0.95f, 1.02f}, {0.62f, 0.68f, 0.78f}},
    {"storm",
     "rocks_ground_01",
     "brown_mud_rocks_01",
     {0.62f, 0.66f, 0.72f},
     {0.55f, 0.55f, 0.58f},
     {0.5f, 0.52f, 0.58f}},
    {"ruins",
     "rocky_terrain",
     "cobblestone_floor_08",
     {0.78f, 0.9f, 0.76f},
     {0.95f, 0.95f, 0.92f},
     {0.9f, 0.86f, 0.8f}},
    {"desert",
     "aerial_sand",
     "dry_ground_rocks",
     {1.05f, 0.93f, 0.78f},
     {1.0f, 1.0f, 1.0f},
     {1.05f, 0.9f, 0.75f}},
    {"sunken",
     "monastery_stone_floor",
     "stone_tiles_02",
     {0.75f, 0.88f, 0.82f},
     {0.8f, 0.92f, 0.9f},
     {0.6f, 0.72f, 0.7f}},
    {"canyon",
     "red_laterite_soil_stones",
     "dry_riverbed_rock",
     {0.95f, 0.84f, 0.76f},
     {0.95f, 0.9f, 0.85f},
     {1.0f, 0.8f, 0.68f}},
    {"crystal",
     "rock_ground",
     "stone_tiles_02",
     {0.72f, 0.72f, 0.88f},
     {0.85f, 0.85f, 1.0f},
     {0.62f, 0.62f, 0.78f}},
    {"graveyard",
     "forest_leaves_02",
     "cobblestone_floor_04",
     {0.62f, 0.66f, 0.6f},
     {0.75f, 0.78f, 0.8f},
     {0.6f, 0.62f, 0.65f}},
    {"", "rocky_terrain_02", "rocky_trail", {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {0.9f, 0.88f, 0.82f}},
};

} // namespace

TerrainLayers terrain_layers_for_theme(std::string_view theme) {
    // Starting from the last row means a name without a match simply keeps it: "verdant" ends with
    // "rocky_terrain_02" and "rocky_trail".
    const LayerRow* row = &layer_rows[std::size(layer_rows) - 1];
    // The fallback's empty theme is never matched by name. Case counts, so "Frost" misses the
    // "frost" row and gets the fallback.
    for (const LayerRow& r : layer_rows)
        if (!r.theme.empty() && r.theme == theme) {
            row = &r;
            break;
        }
    // The tiling scales are left at the struct's defaults, 5, 3 and 4; a theme changes only set
    // names and tints.
    TerrainLayers layers;
    layers.ground_set = std::string(row->ground);
    layers.road_set = std::string(row->road);
    layers.rock_set = "rock_face_03";
    layers.tint_ground = row->tint_ground;
    layers.tint_road = row->tint_road;
    layers.tint_rock = row->tint_rock;
    return layers;
}

} // namespace ew
