/*
 * Builds a crossbar and a five-point cloth, then spawns them as two children. The bar's vertices
 * already contain the anchor, while the cloth stays around its own origin and is put in place by a
 * separate transform. The two therefore need different transforms when spawned.
 */
#include "visuals/meshgen/hanging_banner.hpp"

#include "eng/render/render_components.hpp"
#include "visuals/meshgen/mesh_builder.hpp"

namespace ew {

HangingBannerMeshes hanging_banner_meshes(glm::vec3 anchor, float width, float length) {
    MeshBuilder bar(0.2f);
    MeshBuilder rod = bar.scratch();
    rod.rounded_box(glm::vec3(width + 0.06f, 0.018f, 0.018f), 0.005f);
    bar.append(rod, eng::Transform::from_translation(anchor));

    // The uv runs over the whole cloth, tip included: u across, v down to the tip.
    const float tip = 0.45f * width + length;
    eng::Mesh cloth;
    // Order: top left, top right, right shoulder, left shoulder, tip. The indices below rely on it
    // to wind counter-clockwise seen from +Z. With width 1 and length 2 the tip is at 2.45, so the
    // shoulders get v = 2 / 2.45, about 0.82.
    cloth.positions = {{-width / 2.0f, 0.0f, 0.0f},
                       {width / 2.0f, 0.0f, 0.0f},
                       {width / 2.0f, -length, 0.0f},
                       {-width / 2.0f, -length, 0.0f},
                       {0.0f, -tip, 0.0f}};
    cloth.normals.assign(5, glm::vec3(0.0f, 0.0f, 1.0f));
    cloth.uv0 = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, length / tip}, {0.0f, length / tip}, {0.5f, 1.0f}};
    cloth.indices = {0, 3, 2, 0, 2, 1, 3, 4, 2};

    // The bar is 0.018 thick, so its underside is 0.009 below the anchor; the cloth starts 0.003
    // lower still.
    return HangingBannerMeshes{std::move(bar).into_mesh(), std::move(cloth),
                               eng::Transform::from_xyz(anchor.x, anchor.y - 0.012f, anchor.z)};
}

void spawn_hanging_banner(eng::ChildSpawner& children, eng::Assets<eng::Mesh>& meshes,
                          const BannerMaterials& materials, glm::vec3 anchor, float width, float length) {
    HangingBannerMeshes banner = hanging_banner_meshes(anchor, width, length);
    children.spawn(eng::Mesh3d{meshes.add(std::move(banner.bar))}, eng::MeshMaterial3d{materials.bar},
                   eng::Transform::identity());
    children.spawn(eng::Mesh3d{meshes.add(std::move(banner.cloth))}, eng::MeshMaterial3d{materials.cloth},
                   banner.cloth_at);
}

} // namespace ew
