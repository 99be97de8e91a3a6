// Points meshes: each vertex a camera-facing textured square, the same picture as a quad of
// that square, also where it is turned, crosses the picture's edge or sits on a surface.

#include <cmath>

#include <gtest/gtest.h>

#include "eng/render/mesh_ops.hpp"

#include "gl_fixture.hpp"
#include "scene_helpers.hpp"

using namespace eng;

namespace {

struct Sprite {
    glm::vec3 centre;
    float side = 1.0f;
    float turn = 0.0f;
    float reach = 1.5f;
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
};

Mesh point_mesh(const Sprite& s) {
    Mesh m;
    m.topology = MeshTopology::Points;
    m.positions = {s.centre};
    m.normals = {glm::vec3(s.side, s.turn, s.reach)};
    m.tangents = {s.rect};
    m.colors = {glm::vec4(1.0f)};
    return m;
}

// The quad the sprite stands for, seen by a camera looking down -Z with +Y up.
Mesh quad_mesh(const Sprite& s) {
    const glm::vec3 a = glm::vec3(std::cos(s.turn), std::sin(s.turn), 0.0f) * (s.side / 2.0f);
    const glm::vec3 b = glm::vec3(-std::sin(s.turn), std::cos(s.turn), 0.0f) * (s.side / 2.0f);
    Mesh m;
    m.positions = {s.centre - a - b, s.centre + a - b, s.centre + a + b, s.centre - a + b};
    m.uv0 = {{s.rect.x, s.rect.y}, {s.rect.z, s.rect.y}, {s.rect.z, s.rect.w}, {s.rect.x, s.rect.w}};
    m.normals.assign(4, glm::vec3(0.0f, 0.0f, 1.0f));
    m.colors.assign(4, glm::vec4(1.0f));
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

// Four texels of four colours: red bottom left, green bottom right, blue top left, white top
// right (GL's first row is the bottom one). Nearest filtering, so each pixel shows one.
TextureData quadrants() {
    TextureData t;
    t.width = t.height = 2;
    t.format = ImageFormat::Rgba8Unorm;
    t.data = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    t.sampler.mag_filter = FilterMode::Nearest;
    t.sampler.min_filter = FilterMode::Nearest;
    t.sampler.address_u = t.sampler.address_v = AddressMode::ClampToEdge;
    return t;
}

} // namespace

TEST_F(GlTest, PointSpritesDrawWhatTheirQuadsDraw) {
    const TextureId texture = renderer()->add_texture(quadrants()).value();
    RenderMaterial sprite_material = unlit(Color::white(), AlphaMode::Blend);
    sprite_material.base_color_texture = texture;
    sprite_material.depth_bias = 2000.0f;
    const MaterialId material = renderer()->add_material(sprite_material);
    const MaterialId wall = renderer()->add_material(unlit(Color::linear(0.2f, 0.2f, 0.2f)));
    const MeshId wall_quad = renderer()->add_mesh(plane_mesh(glm::vec2(1.0f))).value();
    // At 5 in front of the camera the 128 x 96 picture spans about x in [-2.76, 2.76].
    struct Case {
        const char* what;
        Sprite sprite;
        // How far in front of the sprite an opaque wall stands (none when negative). The bias
        // pulls the sprite 4000 steps of the 24-bit depth buffer forward, as software GL counts
        // polygon offset: at 5 from the camera (near 0.1) about 0.06 in depth.
        float wall_ahead;
    };
    const Case cases[] = {
        {"unturned in the middle", {{0.3f, -0.2f, -5.0f}, 2.0f}, -1.0f},
        {"turned", {{0.0f, 0.0f, -5.0f}, 2.0f, 0.5f}, -1.0f},
        {"turned half a right angle, a sub-rectangle",
         {{0.0f, 0.0f, -4.0f}, 1.5f, 0.785f, 1.5f, {0.25f, 0.25f, 0.75f, 0.75f}},
         -1.0f},
        {"centre beyond the right edge", {{3.1f, 0.0f, -5.0f}, 1.6f}, -1.0f},
        {"centre beyond the bottom edge, turned", {{0.0f, -2.2f, -5.0f}, 1.2f, -0.3f}, -1.0f},
        {"lying on a wall", {{0.0f, 0.0f, -5.0f}, 2.0f, 0.2f}, 0.0f},
        {"just behind a wall, within its bias", {{0.0f, 0.0f, -5.0f}, 2.0f, 0.2f}, 0.045f},
    };
    CameraView view;
    make_exact(view);
    const glm::uvec2 size{128, 96};
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        std::array<PixelImage, 2> images;
        for (int as_points = 0; as_points < 2; ++as_points) {
            RenderScene scene;
            scene.clear_color = Color::black();
            if (c.wall_ahead >= 0.0f)
                scene.meshes.push_back(
                    {wall_quad, wall, facing_camera(c.sprite.centre + glm::vec3(0, 0, c.wall_ahead), 10.0f)});
            const Mesh mesh = as_points ? point_mesh(c.sprite) : quad_mesh(c.sprite);
            const MeshId id = renderer()->add_mesh(mesh).value();
            scene.meshes.push_back({id, material, glm::mat4(1.0f)});
            images[as_points] = render_to_image(
                scene, view, "point_sprite_" + std::to_string(k) + (as_points ? "_point" : "_quad"), size);
            renderer()->remove_mesh(id);
        }
        // The same pixels, but for a few along the square's edges and the texels' borders,
        // where a point's coverage and coordinates round differently from two triangles'.
        std::size_t covered = 0, differing = 0;
        std::array<bool, 4> colours_seen{};
        for (std::uint32_t y = 0; y < size.y; ++y) {
            for (std::uint32_t x = 0; x < size.x; ++x) {
                const auto q = images[0].at(x, y);
                const auto p = images[1].at(x, y);
                const bool background = q[0] == q[1] && q[1] == q[2] && q[0] < 128;
                covered += background ? 0u : 1u;
                if (q != p)
                    ++differing;
                if (!background)
                    colours_seen[q[0] > 128 && q[1] > 128 ? 3 : q[0] > 128 ? 0 : q[1] > 128 ? 1 : 2] = true;
            }
        }
        EXPECT_GT(covered, 150u) << c.what;
        EXPECT_LE(differing, covered / 12) << c.what << ": " << differing << " of " << covered;
        // Whole in the picture, all four texels show (the sub-rectangle's corners too).
        if (std::fabs(c.sprite.centre.x) < 2.0f && std::fabs(c.sprite.centre.y) < 1.5f) {
            EXPECT_EQ(colours_seen, (std::array<bool, 4>{true, true, true, true})) << c.what;
        }
    }
    renderer()->remove_texture(texture);
}

// The bounds of a points mesh hold every sprite at any turn, so culling and the half-size
// layers' scissor never cut one off.
TEST(PointsMesh, BoundsHoldTheSpritesAndValidationWantsTheirAttributes) {
    Mesh m = point_mesh({{1.0f, 2.0f, 3.0f}, 2.0f});
    m.positions.push_back({-1.0f, 2.0f, 3.0f});
    m.normals.push_back({0.5f, 0.0f, 1.0f});
    m.tangents.push_back(glm::vec4(0.0f));
    m.colors.push_back(glm::vec4(1.0f));
    const Aabb box = compute_aabb(m);
    EXPECT_NEAR(box.max.x, 1.0f + std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(box.min.x, -1.0f - std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(box.min.y, 2.0f - std::sqrt(2.0f), 1e-5f);
    EXPECT_TRUE(validate_mesh(m).ok()); // two points: no multiple of three needed
    Mesh indexed = m;
    indexed.indices = {0, 1, 0};
    EXPECT_FALSE(validate_mesh(indexed).ok());
    Mesh bare = m;
    bare.tangents.clear();
    EXPECT_FALSE(validate_mesh(bare).ok());
}
