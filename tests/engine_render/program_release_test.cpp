// Shader programs nothing drew with since the last release are deleted, and built again when a
// look comes back: the counts go down and up, and every look draws as it did before.

#include <gtest/gtest.h>

#include "eng/render/primitives.hpp"
#include "gl_fixture.hpp"
#include "scene_helpers.hpp"

using namespace eng;

namespace {

class ProgramRelease : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped())
            return;
        // A renderer of its own, so no other test's programs are counted.
        auto r = Renderer::create(RenderQuality::High);
        ASSERT_TRUE(r.ok()) << r.error();
        own_ = std::move(r).value();
        view_ = look_at({0, 0, 3}, {0, 0, 0});
        view_.camera.target.texture = own_->create_render_target(size_);
        quad_ = own_->add_mesh(plane_mesh(glm::vec2(2.0f))).value();
    }

    // One quad facing the camera in a look that needs a program of its own.
    RenderScene look(const RenderMaterial& m) {
        RenderScene s;
        s.clear_color = Color::black();
        s.ambient.brightness = 400.0f;
        s.meshes.push_back({quad_, own_->add_material(m), glm::rotate(glm::mat4(1.0f), 1.5708f, {1, 0, 0})});
        return s;
    }
    PixelImage draw(const RenderScene& s) {
        EXPECT_TRUE(own_->render(s, view_, window()->physical_size()).ok());
        auto p = own_->read_pixels(view_.camera.target, window()->physical_size());
        EXPECT_TRUE(p.ok());
        return p.ok() ? p.value() : PixelImage{};
    }

    std::unique_ptr<Renderer> own_;
    glm::uvec2 size_{32, 24};
    CameraView view_;
    MeshId quad_;
};

TEST_F(ProgramRelease, DropsWhatWasNotDrawnSinceTheLastReleaseAndRebuildsItOnReturn) {
    RenderMaterial lit;
    lit.base_color = Color::srgb(0.8f, 0.3f, 0.2f);
    const RenderScene scenes[] = {look(lit), look(unlit(Color::srgb(0.1f, 0.7f, 0.3f))),
                                  look(unlit(Color::srgb(0.2f, 0.3f, 0.9f, 0.5f), AlphaMode::Blend))};
    (void)own_->release_unused_programs(); // whatever was made with the renderer itself
    PixelImage first[3];
    for (int k = 0; k < 3; ++k)
        first[k] = draw(scenes[k]);
    const std::size_t drawn = own_->program_count();
    ASSERT_GE(drawn, 3u) << "each look has a program of its own";
    EXPECT_EQ(own_->release_unused_programs(), 0u) << "all were drawn with";
    EXPECT_EQ(own_->program_count(), drawn);

    // Only the first two looks are drawn: the third's program goes at the next release.
    (void)draw(scenes[0]);
    (void)draw(scenes[1]);
    const std::size_t third = own_->release_unused_programs();
    EXPECT_GE(third, 1u);
    EXPECT_EQ(own_->program_count(), drawn - third);
    // Nothing drawn since: the rest go, and a release with nothing left drops nothing.
    EXPECT_EQ(own_->release_unused_programs(), drawn - third);
    EXPECT_EQ(own_->release_unused_programs(), 0u);
    EXPECT_EQ(own_->program_count(), 0u);

    // Built again, in released slots reused in another order, each look draws as it first did.
    for (int k : {2, 0, 1})
        EXPECT_TRUE(draw(scenes[k]).rgba == first[k].rgba) << "look " << k;
    EXPECT_EQ(own_->program_count(), drawn);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(draw(scenes[k]).rgba == first[k].rgba) << "look " << k << " drawn again";
}

} // namespace
