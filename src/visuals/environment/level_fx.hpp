#pragma once
// The current level's special spots as the level ambience animates them: shrines, ground
// patches that slow or speed enemies, graves enemies rise from, and the flood water's mesh and
// material. Built once per level and replaced as a whole by the next level's.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "eng/assets/asset_id.hpp"
#include "eng/ecs/entity.hpp"
#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"

namespace ew {

struct ShrineFx {
    std::uint64_t x = 0;
    std::uint64_t z = 0;
    glm::vec3 position{0.0f}; // the cell centre at board height
};

struct PatchFx {
    glm::vec3 position{0.0f};
    bool slow = false; // a bog (slows) rather than ice (speeds up)
};

struct GraveFx {
    std::uint64_t path = 0;
    float distance = 0.0f; // along its path
    glm::vec3 position{0.0f};
};

using FloodCell = std::pair<std::uint64_t, std::uint64_t>;

struct LevelFx {
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f}; // the theme's accent, linear, alpha 1
    std::map<FloodCell, eng::Entity> tiles;  // the flood tile standing on each cell
    std::optional<eng::Handle<eng::Mesh>> flood_mesh;
    std::optional<eng::Handle<eng::StandardMaterial>> flood_material;
    std::string theme;
    std::vector<ShrineFx> shrine_fx;
    std::vector<PatchFx> patch_fx;
    std::vector<GraveFx> grave_fx;
    float cell_size = 0.0f;
};

// On a flood tile: how far it has risen (0 to 1) and whether it is draining away.
struct FloodTile {
    float rise = 0.0f;
    bool draining = false;
};

} // namespace ew
