/*
 * Turns filled mesh builders into child entities: the mesh goes into the store, and its handle is
 * spawned with a material, a transform and inherited visibility. Masonry takes a longer path,
 * being built twice so that a cheaper copy can stand in at a distance and in shadows. Lights are
 * spawned here too, with the data their animation needs.
 */
#include "visuals/landmarks/landmark_parts.hpp"

#include <limits>

#include "eng/render/mesh_detail.hpp"
#include "eng/render/render_components.hpp"
#include "eng/transform/visibility.hpp"
#include "visuals/landmarks/landmark_components.hpp"
#include "visuals/tower_models/tower_mesh_library.hpp"

namespace ew::visuals::landmarks {

namespace {

eng::EntityCommands spawn_mesh(eng::ChildSpawner& children, eng::Handle<eng::Mesh> mesh,
                               LandmarkMaterial material, const eng::Transform& at, Shadow shadow) {
    eng::EntityCommands part =
        children.spawn(eng::Mesh3d{mesh}, eng::MeshMaterial3d{material}, at, eng::Visibility::Inherited);
    if (shadow == Shadow::none)
        part.insert(eng::NotShadowCaster{});
    return part;
}

} // namespace

eng::EntityCommands spawn_mesh_part(eng::ChildSpawner& children, eng::Assets<eng::Mesh>& meshes,
                                    MeshBuilder&& builder, LandmarkMaterial material,
                                    const eng::Transform& at, Shadow shadow) {
    return spawn_mesh(children, meshes.add(std::move(builder).into_mesh()), material, at, shadow);
}

eng::EntityCommands spawn_masonry_part(eng::ChildSpawner& children, eng::Assets<eng::Mesh>& meshes,
                                       float uv_scale, const std::function<void(MeshBuilder&)>& build,
                                       LandmarkMaterial material, const eng::Transform& at) {
    MeshBuilder full(uv_scale);
    // The callback runs twice, so it must give the same layout each time and keep no state between
    // runs; otherwise the stones would shift when the detail level changes.
    build(full);
    MeshBuilder sharp(uv_scale);
    sharp.plain_stones = true;
    build(sharp);
    eng::Mesh mesh = std::move(full).into_mesh();
    eng::Mesh plain = std::move(sharp).into_mesh();
    // Measured on the full mesh, and before the move into the store below leaves that mesh empty.
    const float below = sharp_stone_share(mesh);
    // The copy is kept only if it has at most 80% of the full mesh's corners: of 1000 corners, 800
    // passes and 801 does not. Whole-number arithmetic avoids rounding.
    const bool worth = plain.corner_count() * 5 <= mesh.corner_count() * 4;
    eng::EntityCommands part = spawn_mesh(children, meshes.add(std::move(mesh)), material, at, Shadow::cast);
    if (worth) {
        const eng::Handle<eng::Mesh> copy = meshes.add(std::move(plain));
        // The first list is for the visible mesh, with the copy used below the measured share; the
        // second is for shadows, where the infinite limit selects the copy at every size.
        part.insert(eng::MeshDetailLevels{{eng::MeshDetail{copy, below}},
                                          {eng::MeshDetail{copy, std::numeric_limits<float>::infinity()}}});
    }
    return part;
}

void spawn_flickering_light(eng::ChildSpawner& children, glm::vec3 at, eng::Color colour, float intensity,
                            float range, float phase) {
    eng::PointLight light;
    light.color = colour;
    light.intensity = intensity;
    light.range = range;
    light.radius = 0.0f;
    light.shadows_enabled = false;
    // Flicker keeps its own copy of the nominal intensity, so the animation has a fixed base to
    // vary around.
    children.spawn(light, eng::Transform::from_translation(at), Flicker{intensity, phase});
}

} // namespace ew::visuals::landmarks
