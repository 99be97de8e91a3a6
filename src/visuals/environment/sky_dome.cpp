/*
 * Paints and spawns the sky. The sphere's vertex colours are computed once, from its positions and
 * the sun direction, and the unlit material shows them without shading. Spawning adds mesh and
 * material through the level's scenery lists, then creates one entity holding both handles.
 */
#include "visuals/environment/sky_dome.hpp"
#include "visuals/environment/level_scenery.hpp"

#include <algorithm>
#include <cmath>

#include "battle/map_layout.hpp"
#include "eng/assets/assets.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/primitives.hpp"
#include "eng/render/render_components.hpp"
#include "eng/transform/transform.hpp"

namespace ew {

std::vector<glm::vec4> sky_dome_vertex_colours(const std::vector<glm::vec3>& positions, glm::vec2 sun) {
    std::vector<glm::vec4> colours;
    colours.reserve(positions.size());
    for (const glm::vec3& p : positions) {
        // Anything below the centre counts as horizon, and the cubic eases both ends of the ramp:
        // y = 82.5 is 0.275 of the radius, so h = 0.5 and c = 0.5.
        const float h = std::clamp(std::max(p.y / sky_dome_radius, 0.0f) / 0.55f, 0.0f, 1.0f);
        const float c = h * h * (3.0f - 2.0f * h);
        const float d = 1.0f - c;
        glm::vec2 flat(p.x / sky_dome_radius, p.z / sky_dome_radius);
        const float len = std::sqrt(flat.x * flat.x + flat.y * flat.y);
        // Straight overhead there is no horizontal direction, so a zero length means no glow
        // instead of a division by zero.
        flat = (len > 0.0f && std::isfinite(len)) ? flat / len : glm::vec2(0.0f);
        const float facing = std::max(0.0f, flat.x * sun.x + flat.y * sun.y);
        // The fourth power narrows the glow: 60 degrees off the sun, facing 0.5 leaves only 0.0625
        // of it.
        const float e = facing * facing * facing * facing;
        colours.emplace_back(0.52f * c + d + 0.22f * e * d, 0.66f * c + d + 0.14f * e * d,
                             0.92f * c + d + 0.04f * e * d, 1.0f);
    }
    return colours;
}

eng::Mesh sky_dome_mesh() {
    eng::Mesh mesh = eng::uv_sphere_mesh(sky_dome_radius, 48, 24);
    mesh.colors = sky_dome_vertex_colours(mesh.positions, sky_sun_direction);
    return mesh;
}

eng::StandardMaterial sky_dome_material() {
    eng::StandardMaterial m;
    m.base_color = eng::Color::white();
    m.emissive = eng::Color::black();
    m.perceptual_roughness = 0.5f;
    m.reflectance = 0.5f;
    m.unlit = true;
    m.cull_mode = eng::FaceCull::None;
    m.fog_enabled = false;
    m.alpha_mode = eng::AlphaMode::Opaque;
    return m;
}

void spawn_sky_dome(eng::World& world) {
    AssetList& listed = scenery_assets(world);
    const auto mesh = add_listed(world.resource<eng::Assets<eng::Mesh>>(), listed.meshes, sky_dome_mesh());
    const auto material = add_listed(world.resource<eng::Assets<eng::StandardMaterial>>(), listed.materials,
                                     sky_dome_material());
    // The dome surrounds the whole level, so as a shadow caster it could darken everything inside.
    world.spawn(eng::Mesh3d{mesh}, eng::MeshMaterial3d{material}, eng::Transform::identity(),
                eng::NotShadowCaster{}, eng::NotShadowReceiver{}, SkyDome{}, MapTile{});
}

} // namespace ew
