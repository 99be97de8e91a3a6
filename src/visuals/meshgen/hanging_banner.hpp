#pragma once
// A cloth banner hanging from a thin crossbar, as landmarks carry them.

#include <glm/vec3.hpp>

#include "eng/assets/assets.hpp"
#include "eng/ecs/commands.hpp"
#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"
#include "eng/transform/transform.hpp"

namespace ew {

struct HangingBannerMeshes {
    eng::Mesh bar;           // in the parent's space
    eng::Mesh cloth;         // in its own space: top edge on y = 0, facing +Z
    eng::Transform cloth_at; // where the cloth hangs, just below the bar's centre line
};

// The bar (0.03 wider than the cloth on each side) and a cloth `width` wide and `length` long
// with a pointed tip 0.45 × width further down; `anchor` is the middle of the cloth's top edge.
HangingBannerMeshes hanging_banner_meshes(glm::vec3 anchor, float width, float length);

struct BannerMaterials {
    eng::Handle<eng::StandardMaterial> bar;
    eng::Handle<eng::StandardMaterial> cloth;
};

// Spawns the bar and the cloth as two children of the spawner's parent.
void spawn_hanging_banner(eng::ChildSpawner& children, eng::Assets<eng::Mesh>& meshes,
                          const BannerMaterials& materials, glm::vec3 anchor, float width, float length);

} // namespace ew
