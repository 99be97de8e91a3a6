#pragma once
// Prepares a level's special spots once, the frame its scenery is built: the ground patches of
// its terrain modifiers as textured quads over their cells, a grave beside the path wherever a
// wave's group rises mid-path, the flood water's mesh and material, and the record LevelFx the
// level ambience animates.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "battle/map_layout.hpp"
#include "eng/assets/image.hpp"
#include "eng/render/color.hpp"
#include "eng/render/mesh.hpp"
#include "eng/transform/transform.hpp"
#include "ew/sim/config/level_config.hpp"
#include "ew/terrain/theme_palette.hpp"
#include "visuals/environment/level_fx.hpp"

namespace eng {
class World;
}

namespace ew {

// Cell centres at board height, in the order given.
struct CellPoint {
    std::uint64_t x = 0;
    std::uint64_t z = 0;
    glm::vec3 point{0.0f};
};
std::vector<CellPoint> cell_world_points(const std::vector<sim::Cell>& cells, const MapGrid& grid);

// Where a group of a wave rises mid-path: its path and path fraction.
struct GraveSpot {
    std::uint64_t path = 0;
    float spawn_at = 0.0f;
    friend bool operator==(const GraveSpot&, const GraveSpot&) = default;
};

// Every group with a `spawn_at`, in wave and group order: a named path held to the last path,
// no path meaning every path in turn; a spot within 0.01 of one already listed on the same path
// is left out. A map without paths has no graves at all.
std::vector<GraveSpot> grave_spots(const sim::LevelConfig& level, std::size_t path_count);

struct PathPoint {
    glm::vec3 point{0.0f};
    glm::vec3 direction{1.0f, 0.0f, 0.0f};
};

float path_length(const std::vector<glm::vec3>& path);
// The point `distance` along the path and the direction of the segment it lies on.
PathPoint point_along_path(const std::vector<glm::vec3>& path, float distance);

// The grave stands a little beside the path, its long side along it.
eng::Transform grave_transform(const PathPoint& at, float cell_size);

// The colour with its perceptual lightness (Oklab L) moved by `amount`, held to 0..1.
eng::Color shift_lightness(eng::Color colour, float amount);

// A box of the given full size, turned and moved, every vertex in `colour`.
eng::Mesh colored_box_part(glm::vec3 size, glm::vec3 translation, glm::quat rotation, eng::Color colour);
// The open grave: a dark pit, four stone rims and the slab pushed aside.
eng::Mesh grave_mesh();

// One quad of a ground patch over a cell: it runs along the path through the cell.
struct PatchQuad {
    std::array<glm::vec3, 4> corners{};
    std::array<glm::vec2, 4> uv{};
    bool along_x = false; // the path runs along x: the corners wind the other way to face up
    float half_along = 0.0f;
    float half_across = 0.0f;
};
PatchQuad patch_quad(const MapGrid& grid, sim::Cell cell);

// One texel of a patch texture (sRGB bytes); u runs across the path, v along it and wraps.
std::array<std::uint8_t, 4> patch_texel(float u, float v, bool slow);
inline constexpr std::uint32_t patch_texture_size = 128;
eng::Image patch_texture(bool slow);

// The flood water's colour: the theme's liquid, or a murky teal for themes without one.
eng::Color flood_colour(const terrain::ThemePalette& palette);

// Spawns the patch and grave entities of the level and returns its record.
LevelFx build_level_fx(eng::World& world, const sim::LevelConfig& level, const MapGrid& grid,
                       const terrain::ThemePalette& palette, std::string_view theme);

} // namespace ew
