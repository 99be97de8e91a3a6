/*
 * Counts the triangle corners of the meshes in the world and prints which game objects they belong
 * to. For each visible mesh entity it works out the detail level the battle camera would get, for
 * the picture and for the shadows, and finds an owner by climbing the entity's parents. The counts
 * go into tallies by kind, owner and mesh plus a grand total, which are then printed heaviest
 * first. It only reads the world as the last update left it, and needs the mesh data to be still
 * in the store.
 */
#include "corner_census.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "battle/enemy_entities.hpp"
#include "battle/scene_view.hpp"
#include "battle/tower_entity.hpp"
#include "eng/assets/assets.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/frustum.hpp"
#include "eng/render/mesh_detail.hpp"
#include "eng/render/render_components.hpp"
#include "eng/render/render_quality.hpp"
#include "eng/transform/global_transform.hpp"
#include "eng/transform/visibility.hpp"
#include "state/nature_prop.hpp"
#include "visuals/environment/backdrop_ring.hpp"
#include "visuals/landmarks/landmark_components.hpp"
#include "visuals/props/prop_surface.hpp"
#include "visuals/terrain/terrain_material.hpp"
#include "visuals/vfx/vfx_assets.hpp"

namespace bench {

// Climbs from the entity to the root and stops at the first ancestor it recognises, so the nearest
// owner wins and a tower's sub-meshes all count for that tower. An empty result means unknown, and
// the caller then makes up an "other" label.
std::string owner_of(eng::World& world, eng::Entity e, const eng::Mesh3d& m) {
    for (eng::Entity at = e; at != eng::Entity{}; at = eng::parent_of(world, at)) {
        if (const auto* tower = world.get<const ew::Tower>(at))
            return "tower " + tower->id + " stage " + std::to_string(tower->stage);
        if (const auto* enemy = world.get<const ew::EnemyVisual>(at))
            return "enemy " + enemy->id;
        if (world.get<const ew::FloatingHealthBar>(at) || world.get<const ew::FloatingHealthBarFill>(at))
            return "health bars";
        if (world.get<const ew::NatureProp>(at))
            return "nature props";
        if (world.get<const ew::TerrainGround>(at) || world.get<const ew::TerrainPiece>(at))
            return "ground";
        if (world.get<const ew::PropSurface>(at))
            return "flora and cover";
        if (world.get<const ew::visuals::landmarks::GateFx>(at))
            return "landmark gate";
        if (world.get<const ew::visuals::landmarks::KeepFx>(at))
            return "landmark keep";
        if (world.get<const ew::BackdropRing>(at))
            return "backdrop ring";
    }
    // Reached only when no ancestor matched: the effect layers are told apart by their mesh handle
    // instead.
    if (const auto* fx = world.get_resource<const ew::VfxAssets>())
        return m.mesh == fx->glow_mesh    ? "effects glow layer"
               : m.mesh == fx->smoke_mesh ? "effects smoke layer"
                                          : "";
    return {};
}

namespace {

struct Tally {
    std::size_t corners = 0;
    // Not a subset of corners: a mesh that only casts adds here and nothing there.
    std::size_t shadow_corners = 0; // of the meshes that cast
    std::size_t in_view = 0;        // of the meshes inside the camera's frustum
    std::size_t meshes = 0;
};

void print_sorted(const char* title, const std::map<std::string, Tally>& tallies, std::size_t rows) {
    // The map is ordered by name, so its entries are copied into a vector to sort them by corners.
    // Rows with equal counts may come out in either order.
    std::vector<std::pair<std::string, Tally>> sorted(tallies.begin(), tallies.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.second.corners > b.second.corners; });
    std::printf("%s (corners, of them casting, of them in view, meshes):\n", title);
    for (std::size_t i = 0; i < std::min(rows, sorted.size()); ++i)
        std::printf("  %9zu %9zu %9zu %5zu  %s\n", sorted[i].second.corners, sorted[i].second.shadow_corners,
                    sorted[i].second.in_view, sorted[i].second.meshes, sorted[i].first.c_str());
}

// The corners of the level the renderer picks for an entity seen from the camera.
std::size_t chosen_corners(const eng::Assets<eng::Mesh>& meshes, const eng::Mesh& full,
                           const std::vector<eng::MeshDetail>& levels, const glm::mat4& world_from_local,
                           const eng::CameraView& view, float render_scale) {
    // Without lighter levels there is nothing to choose, so the bounds are not computed.
    if (levels.empty())
        return full.corner_count();
    eng::Sphere sphere = eng::world_bounding_sphere(eng::compute_aabb(full), world_from_local);
    if (!full.joints.empty())
        sphere.radius *= eng::kSkinnedBoundsScale; // as the renderer bounds a figure
    // Column 3 of the camera's matrix is its position and column 2 its +Z axis; the camera looks
    // along -Z, hence the minus sign.
    const glm::vec3 eye(view.world_from_view[3]);
    const glm::vec3 forward = -glm::normalize(glm::vec3(view.world_from_view[2]));
    // Uses the depth along the view direction, not the straight distance. The share shrinks with
    // the render scale: at scale 0.5, a mesh filling 0.2 of the height is judged as 0.1.
    const float share =
        render_scale * eng::projected_height_share(sphere.radius, glm::dot(sphere.center - eye, forward),
                                                   view.camera.projection.fov_y);
    // The picker works on ids, so the levels get local ones: 0 is the full mesh and i + 1 is
    // levels[i]. A picked 2 therefore leads back to levels[1].
    std::vector<eng::SceneMeshDetail> ids;
    for (std::size_t i = 0; i < levels.size(); ++i)
        ids.push_back({eng::MeshId{static_cast<std::uint32_t>(i + 1)}, levels[i].below});
    const eng::MeshId picked = eng::pick_mesh_detail(eng::MeshId{0}, ids.data(), ids.size(), share);
    if (picked.value == 0)
        return full.corner_count();
    // A level whose mesh is not in the store counts as the full mesh.
    const eng::Mesh* light = meshes.get(levels[picked.value - 1].mesh);
    return light ? light->corner_count() : full.corner_count();
}

} // namespace

void print_corner_census(eng::World& world) {
    const auto& meshes = world.resource<const eng::Assets<eng::Mesh>>();
    eng::CameraView view;
    // The battle's own camera: the one drawing the scene view's image (others draw previews).
    eng::Handle<eng::Image> scene_image;
    world.query<const ew::SceneView>().each([&](const ew::SceneView& v) { scene_image = v.image; });
    world.query<const eng::Camera3d, const eng::GlobalTransform, const eng::RenderToImage>().each(
        [&](const eng::Camera3d& cam, const eng::GlobalTransform& at, const eng::RenderToImage& target) {
            // Matching on the target image leaves the cameras that draw previews out.
            if (target.image == scene_image)
                view = {cam.camera, at.matrix};
        });
    // The main pass draws only what its frustum holds; 1280 × 720 is the bench's image.
    const eng::Frustum frustum =
        eng::frustum_from_matrix(eng::projection_matrix(view.camera.projection, 1280.0f / 720.0f) *
                                 glm::inverse(view.world_from_view));
    // An HDR camera draws at the quality's render scale, which the levels are judged by.
    const auto* settings = world.get_resource<const eng::RenderSettings>();
    const float render_scale = settings ? eng::quality_settings(settings->quality).scene_scale : 1.0f;
    std::map<std::string, Tally> by_kind;
    std::map<std::string, Tally> by_owner;
    std::map<std::string, Tally> by_mesh;
    Tally all;
    world
        .query<eng::Entity, const eng::Mesh3d, const eng::GlobalTransform,
               eng::Opt<const eng::InheritedVisibility>, eng::Opt<const eng::NotShadowCaster>,
               eng::Opt<const eng::MeshDetailLevels>>()
        .each([&](eng::Entity e, const eng::Mesh3d& m, const eng::GlobalTransform& at,
                  const eng::InheritedVisibility* visible, const eng::NotShadowCaster* no_cast,
                  const eng::MeshDetailLevels* details) {
            // An entity without the visibility component counts as visible.
            if (visible && !visible->visible)
                return;
            const eng::Mesh* mesh = meshes.get(m.mesh);
            if (!mesh)
                return;
            // A lasting empty list lets the choice below bind by reference, without copying a
            // level list for every entity.
            static const std::vector<eng::MeshDetail> none;
            const std::size_t corners =
                chosen_corners(meshes, *mesh, details ? details->seen : none, at.matrix, view, render_scale);
            // Three cases: a mesh marked as no caster adds 0, one with its own shadow levels is
            // judged by those, and any other casts with the level it is seen at.
            const std::size_t casting =
                no_cast ? 0
                : details && !details->shadow.empty()
                    ? chosen_corners(meshes, *mesh, details->shadow, at.matrix, view, render_scale)
                    : corners;
            // The whole sphere is tested, so a mesh partly in the frustum counts with all its
            // corners.
            const bool in_view = eng::sphere_in_frustum(
                frustum, eng::world_bounding_sphere(eng::compute_aabb(*mesh), at.matrix));
            std::string owner = owner_of(world, e, m);
            // Named after the chosen level's count, so one mesh seen at two levels of detail gives
            // two rows.
            const std::string mesh_name =
                "mesh of " + std::to_string(corners) + " corners" + (mesh->joints.empty() ? "" : ", skinned");
            if (owner.empty())
                owner = "other " + mesh_name + (mesh->usage == eng::MeshUsage::Dynamic ? ", dynamic" : "");
            // The kind is the first word of the owner: "landmark gate" and "landmark keep" both
            // become "landmark". Labels starting with "other" stay whole, because cutting them
            // would merge all unknown meshes into one row.
            const std::string kind = owner.rfind("other", 0) == 0 ? owner : owner.substr(0, owner.find(' '));
            // A still twin that only casts is not seen.
            const std::size_t seen = world.get<const eng::ShadowCasterOnly>(e) ? 0 : corners;
            // The pointers stay good while further keys are inserted, because a std::map never
            // moves its elements.
            for (Tally* t : {&by_kind[kind], &by_owner[owner], &by_mesh[owner + " / " + mesh_name], &all}) {
                t->corners += seen;
                t->shadow_corners += casting;
                t->in_view += in_view ? seen : 0;
                // Counts shadow-only meshes too, even though they add no seen corners.
                ++t->meshes;
            }
        });
    std::printf("triangle corners shown: %zu (%zu casting, %zu in view) in %zu meshes\n", all.corners,
                all.shadow_corners, all.in_view, all.meshes);
    // The row limits cut only these lists; the total printed above covers every counted mesh.
    print_sorted("by kind of owner", by_kind, 16);
    print_sorted("by owner", by_owner, 40);
    print_sorted("heaviest meshes by owner", by_mesh, 25);
}

} // namespace bench
