#pragma once
// Turns a finished ground bake into the level's scenery in one frame: the terrain's shape as a
// resource, the liquid surface in the pools or chasms of themes that have one, the sky dome,
// the backdrop mountains and the level's effect spots. While the bake runs it drives the
// loading bar.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "eng/assets/assets.hpp"
#include "eng/render/image.hpp"
#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"
#include "ew/terrain/terrain_shape.hpp"
#include "ew/terrain/theme_palette.hpp"

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

// The bake whose scenery is still to be built: what the scenery needs of it, kept from the
// moment the bake starts because the bake's own record goes the frame it ends.
struct SceneryRequest {
    terrain::TerrainShape shape;
    std::uint64_t level = 0;
    std::string theme;
    std::shared_ptr<std::atomic<std::uint32_t>> progress;
};

// The loading bar for a bake's per-mille counter: 0.02 at the start, 0.90 when it is done.
float loading_progress(std::uint32_t counter);
// Shown once the scenery stands.
inline constexpr float scenery_built_progress = 0.92f;

// The liquid of a theme: texture drift per second, plane height and texture repeat.
struct LiquidPlacement {
    glm::vec2 drift{0.0f};
    float height = 0.0f;
    float tile = 0.0f;
};
LiquidPlacement liquid_placement(std::uint8_t look);

// The flat plane reaching 39 units past the board, its texture repeated every `tile` units.
eng::Mesh liquid_plane(float hx, float hz);
// The generated images of a liquid look: water a ripple normal map, lava a colour image with its
// normal map, cloud a colour image.
struct LiquidImages {
    std::optional<eng::Handle<eng::TextureData>> color;
    std::optional<eng::Handle<eng::TextureData>> normal;
};

// Without images (no image store) lava glows at a quarter strength in place of its crust.
eng::StandardMaterial liquid_material(const terrain::LiquidLook& liquid, float hx, float hz,
                                      const LiquidImages& images = {});

// Before the bake is polled: notes a new bake and shows its progress.
void track_environment_build(eng::World& world);
// After the bake is polled: in the frame the ground arrives, builds the rest of the scenery.
void finish_environment_build(eng::World& world);

// Both, around the ground's own bake systems.
void add_environment_build(eng::App& app);

} // namespace ew
