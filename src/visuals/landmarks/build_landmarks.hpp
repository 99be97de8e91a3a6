#pragma once
// A level's landmarks: a spawn gate at every distinct path start and a keep at every distinct
// path end, each a root entity of the level (MapTile) with its model as children.

#include <filesystem>
#include <optional>

#include "battle/map_layout.hpp"
#include "eng/assets/assets.hpp"
#include "eng/assets/image.hpp"
#include "eng/diagnostics/log.hpp"
#include "eng/ecs/commands.hpp"
#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"
#include "visuals/tower_models/tower_mesh_library.hpp"

namespace eng {
class World;
}

namespace ew::visuals::landmarks {

// Landmarks stand on this ground height.
inline constexpr float landmark_ground_y = 0.18f;

struct LandmarkStores {
    eng::Assets<eng::Mesh>& meshes;
    eng::Assets<eng::StandardMaterial>& materials;
    eng::Assets<eng::Image>& images;
};

// Where the optional roof texture set is read from ("textures/tower/roof_tiles_14_*.jpg");
// without it the shingles are generated.
struct LandmarkTextureSource {
    std::optional<std::filesystem::path> assets;
    eng::Log log;
};

// Queues the level's landmarks: the shared landmark materials, then every gate (turned along
// its path's first segment) and every keep (its gate side toward the arriving enemies) standing
// on `ground_y`. A level without paths gets none.
void build_landmarks(eng::Commands& commands, LandmarkStores stores, const TowerMeshLibrary& library,
                     const MapGrid& grid, float ground_y, const LandmarkTextureSource& source);

// Builds the current board's landmarks from the world's resources, once the level's ground is
// there; nothing without the tower library or the asset stores. The assets of an earlier
// level's landmarks that are all gone are released first.
void build_level_landmarks(eng::World& world);

} // namespace ew::visuals::landmarks
