#pragma once
// The textured look of the level's props: the standard material extended by the prop shader,
// which lays photographic rock, bark and leaf textures (two layered textures, one layer each)
// under the props' vertex colours. Loaded once at start-up; without all six files nothing is
// published and props keep their plain vertex-coloured materials.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "eng/assets/asset_id.hpp"
#include "eng/render/material.hpp"
#include "eng/render/render_components.hpp"
#include "visuals/props/prop_surface.hpp"
#include "visuals/terrain/texture_arrays.hpp"

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

inline constexpr const char* prop_shader_path = "shaders/prop.frag";

// Layer 0 rock, 1 bark, 2 leaves; the rock and leaves share their files with the terrain sets.
inline constexpr std::array<std::string_view, 3> prop_layer_names = {
    "terrain/rock_face_03", "props/bark_brown_02", "terrain/forest_leaves_02"};

inline constexpr const char* prop_textures_missing = "Prop textures not found; props keep their plain look";

// The prop shader's block: x the texture's share of the colour, y the bump strength, z the
// leaf-layer threshold on the vertex colour's greenness, w unused.
struct PropUniforms {
    std::array<float, 4> params{0.85f, 1.6f, 0.6f, 0.0f};
};

inline constexpr std::size_t prop_uniform_bytes = 16;

std::vector<std::uint8_t> pack_prop_uniforms(const PropUniforms& u);

// "{name}_{kind}.jpg" for each name, in order.
std::vector<std::string> collect_prop_texture_paths(std::span<const std::string_view> names,
                                                    std::string_view kind);

// The two prop materials, made once per run.
struct PropMaterials {
    eng::Handle<eng::ExtendedMaterial> solid;
    eng::Handle<eng::ExtendedMaterial> two_sided;
};

// The standard part: white (the vertex colours carry the look), matte, not metallic; a
// two-sided material lights both faces and culls none.
eng::StandardMaterial prop_base_material(bool two_sided);

// The material a prop of that surface takes.
eng::Handle<eng::ExtendedMaterial> prop_material_for(const PropMaterials& materials, PropSurface surface);

// Reads the six files through `read`; with all of them adds the two arrays and the two
// materials and inserts PropMaterials, otherwise logs prop_textures_missing once.
void load_prop_textures_from(eng::World& world, const PixelReader& read);
// Start-up system: the same from the world's texture source.
void load_prop_textures(eng::World& world);

void add_prop_texture_loading(eng::App& app);

// The fragment programs of the two custom materials, asked for at assembly (props first, then
// the ground) so they are read before the first level needs them.
struct CustomMaterialShaders {
    eng::Handle<eng::ShaderSource> prop;
    eng::Handle<eng::ShaderSource> terrain;
};
void add_custom_material_shaders(eng::App& app);

} // namespace ew
