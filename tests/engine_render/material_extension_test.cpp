// Material extensions: a custom fragment shader file with its own uniform block and a layered
// texture.

#include <cstring>

#include <gtest/gtest.h>

#include "eng/render/material_extension.hpp"
#include "ew/core/text_file.hpp"
#include "gl_fixture.hpp"
#include "scene_helpers.hpp"

using namespace eng;

namespace {

// Packs the bytes handed over as uniform_data: the layer fills the first of eight floats, three
// zeros pad it to 16 bytes, and the tint takes the next 16. block(2, white) is 2, 0, 0, 0, 1, 1,
// 1, 1, 32 bytes in all. Keep the padding, or the tint moves off its 16-byte boundary.
std::vector<std::uint8_t> block(float layer, glm::vec4 tint) {
    const float values[8] = {layer, 0, 0, 0, tint.x, tint.y, tint.z, tint.w};
    std::vector<std::uint8_t> bytes(sizeof(values));
    std::memcpy(bytes.data(), values, sizeof(values));
    return bytes;
}

// Three 2 × 2 layers: red, green, blue.
TextureData three_layers() {
    TextureData img;
    img.width = img.height = 2;
    img.layers = 3;
    // Has to agree with the dimension named in the texture entries of the extension.
    img.dimension = TextureDimension::D2Array;
    img.format = ImageFormat::Rgba8Unorm;
    const std::uint8_t c[3][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    // Layers go in whole, one after another: four equal texels of 4 bytes each, so 16 bytes a
    // layer and 48 in total.
    for (const auto& layer : c)
        for (int i = 0; i < 4; ++i)
            img.data.insert(img.data.end(), layer, layer + 4);
    return img;
}

// Uses the file name as shader_name too, which the broken shader's test looks for in the error. A
// failed read is recorded with EXPECT, since ASSERT can't be used in a function that returns a
// value; the source is then left empty.
MaterialExtension load_extension(const char* file) {
    MaterialExtension ext;
    ext.shader_name = file;
    auto text = ew::read_text_file(std::string(EW_TEST_SHADER_DIR) + "/" + file);
    EXPECT_TRUE(text.ok());
    ext.fragment_source = text.ok() ? text.value() : std::string();
    return ext;
}

// One quad facing the camera, drawn with the material.
RenderScene quad_scene(Renderer& renderer, MaterialId material) {
    RenderScene scene;
    const MeshId quad = renderer.add_mesh(plane_mesh(glm::vec2(1.0f))).value();
    scene.meshes.push_back({quad, material, facing_camera({0, 0, 0}, 1.5f)});
    return scene;
}

} // namespace

// Builds the material once and then only swaps its data through set_extension_data, so the later
// cases pass only if new data reaches a material already in use by the scene.
TEST_F(GlTest, ExtensionShaderShowsTheChosenArrayLayer) {
    const TextureId array = renderer()->add_texture(three_layers()).value();
    RenderExtendedMaterial mat;
    mat.base = unlit(Color::white());
    mat.extension = load_extension("layer_pick.frag");
    mat.extension.uniform_data = block(2.0f, glm::vec4(1.0f));
    mat.extension.textures = {{101, TextureDimension::D2Array, array}};
    auto id = renderer()->add_extended_material(mat);
    ASSERT_TRUE(id.ok()) << id.error();

    RenderScene scene = quad_scene(*renderer(), id.value());
    CameraView view = look_at({0, 0, 2}, {0, 0, 0});
    make_exact(view);

    struct Case {
        float layer;
        glm::vec4 tint;
        std::array<int, 3> expected;
        const char* name;
    };
    // The last case tells the tint from the layer: red (255, 0, 0) under a green tint keeps 255 ×
    // 0, 0 × 1 and 0 × 0, hence black.
    const Case cases[] = {
        {2.0f, glm::vec4(1.0f), {0, 0, 255}, "extension_layer_2"},
        {1.0f, glm::vec4(1.0f), {0, 255, 0}, "extension_layer_1"},
        {0.0f, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f), {255, 0, 0}, "extension_layer_0"},
        {0.0f, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f), {0, 0, 0}, "extension_layer_0_tint_green"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(
            renderer()->set_extension_data(id.value(), block(c.layer, c.tint), mat.extension.textures).ok());
        const PixelImage img = render_to_image(scene, view, c.name);
        const auto p = img.at(img.width / 2, img.height / 2);
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_EQ(p[ch], c.expected[ch]) << c.name << " channel " << ch;
    }

    // An absent texture binds the white fallback array.
    ASSERT_TRUE(renderer()
                    ->set_extension_data(id.value(), block(0.0f, glm::vec4(1.0f)),
                                         {{101, TextureDimension::D2Array, std::nullopt}})
                    .ok());
    // Layer 0 of the array bound before is pure red, so full white can't be left over from the
    // earlier draws.
    const PixelImage img = render_to_image(scene, view, "extension_fallback");
    EXPECT_EQ(brightness(img.at(img.width / 2, img.height / 2)), 3 * 255);
}

// Animated shaders read the scene's time (the virtual clock), so a paused clock stops them.
TEST_F(GlTest, ExtensionShaderReadsTheSceneTime) {
    RenderExtendedMaterial mat;
    mat.base = unlit(Color::white());
    mat.extension = load_extension("scene_time.frag");
    mat.extension.uniform_data = block(0.0f, glm::vec4(0.0f));
    auto id = renderer()->add_extended_material(mat);
    ASSERT_TRUE(id.ok()) << id.error();
    RenderScene scene = quad_scene(*renderer(), id.value());
    CameraView view = look_at({0, 0, 2}, {0, 0, 0});
    make_exact(view);
    int last = -1;
    // Only scene.time changes between draws. 12.5 comes before 7.75, so red that merely grew with
    // time would fail; the fractional parts 0, 0.25, 0.5 and 0.75 do rise in this order.
    for (float t : {0.0f, 0.25f, 12.5f, 7.75f}) {
        scene.time = t;
        const PixelImage img = render_to_image(scene, view, "extension_scene_time");
        const int red = img.at(img.width / 2, img.height / 2)[0];
        if (t == 0.0f)
            EXPECT_EQ(red, 0);
        else
            EXPECT_GT(red, last) << t;
        last = red;
    }
}

// The file itself must be readable, as load_extension checks, so the failure comes from adding the
// material and arrives as an error value.
TEST_F(GlTest, BrokenExtensionShaderIsReportedWithItsName) {
    RenderExtendedMaterial mat;
    mat.extension = load_extension("broken.frag");
    auto id = renderer()->add_extended_material(mat);
    ASSERT_FALSE(id.ok());
    EXPECT_NE(id.error().find("broken.frag"), std::string::npos) << id.error();
}

// Even empty data and no textures are refused for a material made by add_material.
TEST_F(GlTest, StandardMaterialHasNoExtensionData) {
    const MaterialId plain = renderer()->add_material(RenderMaterial{});
    EXPECT_FALSE(renderer()->set_extension_data(plain, {}, {}).ok());
}
