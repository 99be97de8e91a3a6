#pragma once
// Everything one frame draws, as plain data.

#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>

#include "eng/render/handles.hpp"
#include "eng/render/lights.hpp"
#include "eng/render/mesh_detail.hpp"

namespace eng {

struct MeshInstance {
    MeshId mesh;
    MaterialId material;
    glm::mat4 world_from_local{1.0f};
    bool casts_shadows = true;
    bool receives_shadows = true;
    // Skinned meshes: joint matrices (joint world transform × inverse bind), at most
    // kMaxJoints; the vertices are then placed by their joints and world_from_local is unused.
    // The pointer must stay valid during the render call.
    const std::vector<glm::mat4>* joints = nullptr;
    // Lighter meshes: `seen_levels` entries of the scene's detail_levels from `detail_first`
    // for the main pass, then `shadow_levels` for the cascades.
    std::uint32_t detail_first = 0;
    std::uint16_t seen_levels = 0;
    std::uint16_t shadow_levels = 0;
    // What the instance stands for across frames (an entity; 0 when nothing is known), so a
    // caster that moves now and then is known as one when its shadow is kept.
    std::uint64_t source = 0;
    bool seen = true; // false: drawn into the shadow maps only
};

inline constexpr std::size_t kMaxJoints = 128;

struct PlacedDirectionalLight {
    DirectionalLight light;
    glm::mat4 world_from_local{1.0f}; // only the rotation matters
};

struct PlacedPointLight {
    PointLight light;
    glm::vec3 position{0.0f};
};

struct RenderScene {
    std::vector<MeshInstance> meshes;
    std::vector<SceneMeshDetail> detail_levels;
    std::optional<PlacedDirectionalLight> sun; // the one directional light
    std::vector<PlacedPointLight> point_lights;
    AmbientLight ambient;
    Color clear_color = Color::srgb(0.17f, 0.17f, 0.17f);
    // Seconds of the virtual clock, wrapped every hour to keep float precision; animated
    // shaders read it as u_globals.x, so they stand still while the clock is paused.
    float time = 0.0f;
};

} // namespace eng
