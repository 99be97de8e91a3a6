/*
 * Creates the meshes and materials that health bars share and later recolours the fills in place.
 * Setup stores their handles in GlowMaterials; the recolouring edits the materials behind those
 * handles, so whatever holds a handle needs no update.
 */
#include "visuals/environment/bar_assets.hpp"

#include "eng/assets/assets.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/primitives.hpp"
#include "save/save_data.hpp"
#include "visuals/meshgen/glow_materials.hpp"

namespace ew {

// The position in the array is the contract: setup and recolouring both pair entry i with
// fill_materials[i].
std::array<eng::Color, 3> bar_fill_colours(bool color_blind) {
    if (color_blind)
        return {eng::Color::srgb(0.3f, 0.62f, 1.0f), eng::Color::srgb(0.95f, 0.9f, 0.25f),
                eng::Color::srgb(0.95f, 0.45f, 0.0f)};
    return {eng::Color::srgb(0.35f, 0.9f, 0.3f), eng::Color::srgb(0.98f, 0.78f, 0.2f),
            eng::Color::srgb(0.95f, 0.25f, 0.2f)};
}

eng::Mesh bar_quad_mesh(float width, float height) {
    const float x = width * 0.5f;
    const float y = height * 0.5f;
    eng::Mesh mesh;
    mesh.positions = {{-x, -y, 0.0f}, {x, -y, 0.0f}, {x, y, 0.0f}, {-x, y, 0.0f}};
    mesh.normals.assign(4, glm::vec3(0.0f, 0.0f, 1.0f));
    mesh.uv0 = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    // Both triangles run anticlockwise seen from +z, in agreement with the normals.
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

namespace {

// Emissive = the colour (already linear) times 1.5 on all four channels.
eng::Color fill_glow(eng::Color c) {
    return eng::Color::linear(c.r * 1.5f, c.g * 1.5f, c.b * 1.5f, c.a * 1.5f);
}

} // namespace

eng::StandardMaterial bar_fill_material(eng::Color colour) {
    eng::StandardMaterial m;
    m.base_color = colour;
    m.emissive = fill_glow(colour);
    m.unlit = true;
    m.alpha_mode = eng::AlphaMode::Opaque;
    return m;
}

eng::StandardMaterial bar_back_material() {
    eng::StandardMaterial m;
    // The alpha of 0.85 shows only because the material blends.
    m.base_color = eng::Color::srgb(0.05f, 0.04f, 0.04f, 0.85f);
    m.alpha_mode = eng::AlphaMode::Blend;
    m.unlit = true;
    return m;
}

void setup_bar_assets(eng::World& world) {
    auto& meshes = world.resource<eng::Assets<eng::Mesh>>();
    auto& materials = world.resource<eng::Assets<eng::StandardMaterial>>();
    GlowMaterials glows;
    auto sphere = eng::icosphere_mesh(1.0f, 5);
    // If the icosphere can't be made, a UV sphere of the same radius takes its place.
    glows.particle_mesh = meshes.add(sphere.ok() ? std::move(sphere).value() : eng::uv_sphere_mesh(1.0f));
    glows.bar_back_mesh = meshes.add(bar_quad_mesh(1.1f, 0.17f));
    glows.bar_back_material = materials.add(bar_back_material());
    // At full size the fill leaves a rim of the back showing, 0.04 at each end and 0.035 above and
    // below.
    glows.bar_fill_mesh = meshes.add(bar_quad_mesh(1.02f, 0.1f));
    const auto fills = bar_fill_colours(false);
    for (std::size_t i = 0; i < fills.size(); ++i)
        glows.fill_materials[i] = materials.add(bar_fill_material(fills[i]));
    world.insert_resource(std::move(glows));
}

void recolor_bar_fills(eng::World& world) {
    if (!world.has_resource<GlowMaterials>())
        return;
    // Watching GlowMaterials as well catches newly made assets, which start with the normal
    // colours even when the colour-blind setting is already on.
    if (!world.resource_changed<GameSettings>() && !world.resource_changed<GlowMaterials>())
        return;
    const auto* settings = world.get_resource<const GameSettings>();
    const auto wanted = bar_fill_colours(settings != nullptr && settings->color_blind);
    const GlowMaterials& glows = world.resource<const GlowMaterials>();
    auto& materials = world.resource<eng::Assets<eng::StandardMaterial>>();
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const eng::StandardMaterial* m = materials.get(glows.fill_materials[i]);
        // Looks through read-only access first, so a material is opened for writing only when its
        // colour differs. The emissive isn't compared, so it must always be written along with the
        // base colour.
        if (m == nullptr || m->base_color == wanted[i])
            continue;
        eng::StandardMaterial* changed = materials.get_mut(glows.fill_materials[i]);
        changed->base_color = wanted[i];
        changed->emissive = fill_glow(wanted[i]);
    }
}

} // namespace ew
