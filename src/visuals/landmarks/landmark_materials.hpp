#pragma once
// The surfaces the keep and the spawn gates are dressed in, and what each model builder is
// handed. Six come from the tower library; the rest are made for the landmarks of each level.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "eng/assets/asset_id.hpp"
#include "eng/assets/assets.hpp"
#include "eng/assets/image.hpp"
#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"

namespace ew::visuals::landmarks {

using LandmarkMaterial = eng::Handle<eng::StandardMaterial>;

// Shared by the keep and the gates of a level, in this order.
struct LandmarkMaterials {
    LandmarkMaterial stone_pale; // from the tower library
    LandmarkMaterial roof;
    LandmarkMaterial wood;   // from the tower library
    LandmarkMaterial planks; // from the tower library
    LandmarkMaterial iron;   // from the tower library
    LandmarkMaterial gold;   // from the tower library
    LandmarkMaterial glow;
    LandmarkMaterial banner;
    LandmarkMaterial dark_stone;
    LandmarkMaterial vein_stone;
};

// Slate-blue shingles over the roof texture set.
eng::StandardMaterial roof_material(eng::Handle<eng::Image> diffuse, eng::Handle<eng::Image> normal);
// Lit windows: warm and glowing well past white.
eng::StandardMaterial window_glow_material();
// The keep's cloth, seen from both sides.
eng::StandardMaterial banner_material(eng::Handle<eng::Image> banner);
// Polished near-black stone of the gate's platform, horns and shards.
eng::StandardMaterial dark_stone_material();
// Stone with violet light in its veins.
eng::StandardMaterial vein_stone_material(eng::Handle<eng::Image> vein);
// The portal's dark, see-through face.
eng::StandardMaterial portal_void_material();
// The rune band around a gate, glowing violet.
eng::StandardMaterial portal_runes_material(eng::Handle<eng::Image> runes);
// The bright ring framing a portal.
eng::StandardMaterial portal_ring_material();
// One of a portal's three spinning swirl layers: the swirl added on top of the scene in `srgb`
// raised to `intensity`.
eng::StandardMaterial swirl_layer_material(glm::vec3 srgb, float intensity, eng::Handle<eng::Image> swirl);

// What `build_keep` works with; it fills the two point lists in keep-local space.
struct KeepContext {
    eng::Assets<eng::Mesh>& meshes;
    const LandmarkMaterials& materials;
    float half_width = 0.95f;  // S: from the keep's centre to its curtain walls
    float wall_height = 0.62f; // W
    std::vector<glm::vec3>& spire_points;
    std::vector<glm::vec3>& brazier_points;
};

// What `build_spawn_gate` works with: the gate's own portal surfaces and images, and its index,
// which seeds all of its jitter.
struct GateContext {
    LandmarkMaterial portal_void;
    std::uint32_t index = 0;
    eng::Assets<eng::Mesh>& meshes;
    const LandmarkMaterials& materials;
    LandmarkMaterial portal_runes;
    float portal_height = 1.05f;
    eng::Handle<eng::Mesh> disc; // radius 0.82 in the local XY plane, facing +Z
    eng::Assets<eng::StandardMaterial>& material_store;
    eng::Handle<eng::Image> swirl;
};

} // namespace ew::visuals::landmarks
