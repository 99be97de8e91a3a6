// Draws the skinned fixture posed by its "Bend" clip and checks the pose in the picture.

#include "../engine_render/gl_fixture.hpp"
#include "../engine_render/scene_helpers.hpp"
#include "posed_fixture.hpp"
#include "test_files.hpp"

namespace {

using SkinnedFixtureScreenshot = GlTest;

TEST_F(SkinnedFixtureScreenshot, BendClipPosesTheColumnIntoAnL) {
    // Bend at its end: the hips have moved to x = 1 and the spine has turned 90 degrees about
    // +z, so the column rises at x = 1 to y = 1 and then runs left to x = -1.
    auto parts = eng::test::posed_fixture(eng::test::fresh_folder() / "assets", 0, 1.0f);
    ASSERT_EQ(parts.size(), 2u);
    eng::RenderScene scene;
    scene.clear_color = eng::Color::linear(0, 0, 0, 1);
    scene.sun = sun_along(glm::vec3(-0.3f, -0.5f, -1.0f));
    scene.ambient.brightness = 300.0f;
    std::vector<eng::MeshId> meshes;
    for (auto& part : parts) {
        auto mesh = renderer()->add_mesh(part.mesh);
        ASSERT_TRUE(mesh.ok()) << mesh.error();
        meshes.push_back(mesh.value());
        part.material.cull_mode = eng::FaceCull::None;
        scene.meshes.push_back(
            {mesh.value(),
             renderer()->add_material(eng::map_textures<eng::TextureId>(
                 part.material, [](const eng::ImageRef&) { return std::optional<eng::TextureId>(); })),
             part.world, false, false});
    }
    eng::CameraView view = look_at({0.0f, 1.0f, 7.0f}, {0.0f, 1.0f, 0.0f});
    make_exact(view);
    const glm::uvec2 size{320, 240};
    auto image = render_to_image(scene, view, "skinned_fixture_bend", size);
    auto pixel_at = [&](glm::vec3 world) {
        auto p = eng::world_to_viewport(view, glm::vec2(size), world);
        EXPECT_TRUE(p.has_value());
        return image.at(static_cast<std::uint32_t>(p->x), static_cast<std::uint32_t>(p->y));
    };
    EXPECT_GT(brightness(pixel_at({1.0f, 0.4f, 0.25f})), 60) << "the lower column at x = 1";
    EXPECT_GT(brightness(pixel_at({-0.6f, 1.0f, 0.25f})), 60) << "the head bent over to the left";
    EXPECT_EQ(brightness(pixel_at({0.0f, 2.5f, 0.0f})), 0) << "nothing where the unposed column would stand";
    EXPECT_EQ(brightness(pixel_at({1.0f, 2.0f, 0.0f})), 0) << "nothing above the bend";
    for (auto id : meshes)
        renderer()->remove_mesh(id);
}

} // namespace
