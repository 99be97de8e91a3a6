/*
 * Turns colours and seeds into stored materials and grass meshes, returning the handles in input
 * order.
 */
#include "visuals/environment/colour_materials.hpp"

#include "visuals/flora/grass_tuft.hpp"

namespace ew {

eng::StandardMaterial colour_material(eng::Color colour) {
    eng::StandardMaterial m;
    m.base_color = colour;
    m.emissive = eng::Color::linear(colour.r * 0.15f, colour.g * 0.15f, colour.b * 0.15f, colour.a * 0.15f);
    m.perceptual_roughness = 0.9f;
    m.metallic = 0.0f;
    m.reflectance = 0.5f;
    // Both settings serve thin shapes: no face is culled, and the back is treated as a side of its
    // own.
    m.double_sided = true;
    m.cull_mode = eng::FaceCull::None;
    return m;
}

// Handle i belongs to colour i; a repeated colour gets a material of its own.
std::vector<eng::Handle<eng::StandardMaterial>>
add_colour_materials(const std::vector<eng::Color>& colours, eng::Assets<eng::StandardMaterial>& materials) {
    std::vector<eng::Handle<eng::StandardMaterial>> out;
    out.reserve(colours.size());
    for (const eng::Color& c : colours)
        out.push_back(materials.add(colour_material(c)));
    return out;
}

// The tuft for a seed sits at index seed - first; the result is empty when first is not below end.
std::vector<eng::Handle<eng::Mesh>> add_grass_tuft_meshes(std::uint32_t first, std::uint32_t end,
                                                          eng::Color base, eng::Color tip,
                                                          eng::Assets<eng::Mesh>& meshes) {
    std::vector<eng::Handle<eng::Mesh>> out;
    for (std::uint32_t seed = first; seed < end; ++seed)
        out.push_back(meshes.add(flora::grass_tuft_mesh(base, tip, seed)));
    return out;
}

} // namespace ew
