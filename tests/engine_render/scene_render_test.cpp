// Small scenes drawn off-screen and checked pixel by pixel; every test writes its picture into
// the test output folder.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "eng/render/color.hpp"
#include "eng/render/mesh_ops.hpp"
#include "gl_fixture.hpp"
#include "scene_helpers.hpp"

using namespace eng;

namespace {

// Draws small scenes through the renderer of the GlTest fixture and compares chosen pixels with
// each other or with values worked out by hand. A test adds meshes and materials to the renderer,
// lists them in a RenderScene, aims a CameraView and draws; pixel_at then projects a world point
// through that view to find its pixel. The view must be the one the picture was drawn with, and
// the point must lie on the surface meant, since whatever is nearest along that line is what gets
// read. A point that does not project fails the test and reads as transparent black.
std::array<std::uint8_t, 4> pixel_at(const PixelImage& img, const CameraView& view, glm::vec3 world) {
    const auto p = world_to_viewport(view, glm::vec2(img.width, img.height), world);
    EXPECT_TRUE(p.has_value());
    if (!p)
        return {0, 0, 0, 0};
    return img.at(static_cast<std::uint32_t>(p->x), static_cast<std::uint32_t>(p->y));
}

// A unit cube on a grey ground under ambient light alone, for the occlusion tests: without
// occlusion the ground is one flat shade.
RenderScene cube_on_grey_ground(Renderer& renderer, float ambient) {
    RenderScene scene;
    scene.clear_color = Color::black();
    scene.ambient.brightness = ambient;
    RenderMaterial grey;
    grey.base_color = Color::srgb(0.6f, 0.6f, 0.6f);
    const MaterialId mat = renderer.add_material(grey);
    scene.meshes.push_back({renderer.add_mesh(plane_mesh(glm::vec2(8.0f))).value(), mat, glm::mat4(1.0f)});
    // Raised by half its height, the cube stands on the ground at y = 0 with its front face at z =
    // 0.5. The occlusion tests place their points by that face.
    scene.meshes.push_back({renderer.add_mesh(cuboid_mesh(glm::vec3(1.0f))).value(), mat, at({0, 0.5f, 0})});
    return scene;
}

} // namespace

TEST_F(GlTest, LitCubeFacesFollowTheSun) {
    RenderScene scene;
    scene.clear_color = Color::black();
    scene.ambient.brightness = 40.0f;
    // The direction is about 1.16 long, so the cosines between light and face normal are about
    // 0.86 for the top, 0.43 for the front (+Z) and 0.26 for the side (+X). That gives the order
    // checked below, with the side still lit.
    scene.sun = sun_along({-0.3f, -1.0f, -0.5f});
    RenderMaterial m;
    m.base_color = Color::srgb(0.8f, 0.5f, 0.3f);
    m.perceptual_roughness = 0.8f;
    const MeshId cube = renderer()->add_mesh(cuboid_mesh(glm::vec3(1.0f))).value();
    scene.meshes.push_back({cube, renderer()->add_material(m), glm::mat4(1.0f)});
    CameraView view = look_at({2.2f, 1.8f, 2.6f}, {0, 0, 0});

    const PixelImage img = render_to_image(scene, view, "lit_cube");
    const int top = brightness(pixel_at(img, view, {0, 0.5f, 0}));
    const int front = brightness(pixel_at(img, view, {0, 0, 0.5f}));
    const int side = brightness(pixel_at(img, view, {0.5f, 0, 0}));
    EXPECT_GT(top, front);
    EXPECT_GT(front, side);
    EXPECT_GT(side, 0);
    EXPECT_EQ(brightness(img.at(1, 1)), 0) << "background keeps the clear colour";
    // Compares the channels with each other and not with fixed bytes, because tonemapping changes
    // the values but should keep red above green above blue.
    const auto c = pixel_at(img, view, {0, 0.5f, 0});
    EXPECT_GT(c[0], c[1]);
    EXPECT_GT(c[1], c[2]) << "the base colour's hue survives lighting and tonemapping";
}

TEST_F(GlTest, PointLightsLightTheGroundBelowThemInTheirColour) {
    // A red light left of and behind the look-at point, a blue one right of and before it:
    // each lights the ground under itself in its own colour and not where the other sits
    // mirrored, nor beyond its range. Far from the world's origin too, where positions are
    // large numbers.
    struct Case {
        const char* name;
        glm::vec3 origin;
    };
    // The second case shifts the ground, lights, camera and sample points by the same origin, so
    // the same checks must hold there.
    const Case cases[] = {{"point_lights", {0, 0, 0}}, {"point_lights_far_from_origin", {5000, 0, -3000}}};
    RenderMaterial grey;
    grey.base_color = Color::srgb(0.7f, 0.7f, 0.7f);
    grey.perceptual_roughness = 1.0f;
    const MaterialId mat = renderer()->add_material(grey);
    const MeshId plane = renderer()->add_mesh(plane_mesh(glm::vec2(16.0f))).value();
    for (const Case& c : cases) {
        RenderScene scene;
        scene.clear_color = Color::black();
        scene.ambient.brightness = 20.0f;
        scene.meshes.push_back({plane, mat, at(c.origin)});
        // Ground points under the lights, not the lights themselves, which hang 0.6 above them.
        const glm::vec3 red_at = c.origin + glm::vec3(-2.5f, 0.0f, -1.5f);
        const glm::vec3 blue_at = c.origin + glm::vec3(2.0f, 0.0f, 1.8f);
        for (auto [where, colour] :
             {std::pair{red_at, Color::srgb(1, 0, 0)}, {blue_at, Color::srgb(0, 0, 1)}}) {
            PlacedPointLight l;
            l.position = where + glm::vec3(0.0f, 0.6f, 0.0f);
            l.light.color = colour;
            l.light.intensity = 30000.0f;
            // With a range of 2 the two pools of light stay apart: the ground points are about 5.6
            // units from each other.
            l.light.range = 2.0f;
            scene.point_lights.push_back(l);
        }
        CameraView view = look_at(c.origin + glm::vec3(0, 7, 6), c.origin);
        const PixelImage img = render_to_image(scene, view, c.name);
        const auto red = pixel_at(img, view, red_at), blue = pixel_at(img, view, blue_at);
        // A margin of 60 asks for a clear lead of the light's own colour, which the white ambient
        // share alone could not give on grey ground.
        EXPECT_GT(red[0], red[2] + 60) << c.name;
        EXPECT_GT(blue[2], blue[0] + 60) << c.name;
        // This point is about 4.3 units from the red spot and farther from the blue one, so it
        // serves as the reference for ground without a lamp.
        const int dark = brightness(pixel_at(img, view, c.origin + glm::vec3(0.0f, 0.0f, -5.0f)));
        // The same spots with the sign of x or z flipped. The closest of them to a lit spot is
        // still 3 units away, beyond the range of 2, so light here would mean that a coordinate
        // was mirrored on its way to the shader.
        for (glm::vec3 mirrored : {glm::vec3(2.5f, 0.0f, -1.5f), glm::vec3(-2.0f, 0.0f, 1.8f),
                                   glm::vec3(-2.5f, 0.0f, 1.5f), glm::vec3(2.0f, 0.0f, -1.8f)})
            EXPECT_NEAR(brightness(pixel_at(img, view, c.origin + mirrored)), dark, 3)
                << c.name << ": no light falls at " << mirrored.x << ", " << mirrored.z;
        EXPECT_LT(dark, 40) << c.name << ": beyond both ranges only the faint ambient light is left";
    }
}

TEST_F(GlTest, EmissiveSphereBloomsPastItsEdge) {
    RenderScene scene;
    scene.clear_color = Color::black();
    scene.ambient.brightness = 0.0f;
    RenderMaterial m;
    // Black base colour and no ambient light leave the emission as the only source, so what
    // appears outside the sphere must come from bloom.
    m.base_color = Color::black();
    m.emissive = Color::linear(6.0f, 5.0f, 3.0f);
    const MeshId sphere = renderer()->add_mesh(uv_sphere_mesh(0.3f)).value();
    scene.meshes.push_back({sphere, renderer()->add_material(m), glm::mat4(1.0f)});
    CameraView view = look_at({0, 0, 3}, {0, 0, 0});
    // The sphere has a radius of 0.3 and its outline seen from z = 3 falls at about 0.3 as well,
    // so 0.45 is clearly outside it.
    const glm::vec3 outside(0.45f, 0.0f, 0.0f);

    const PixelImage plain = render_to_image(scene, view, "emissive_sphere_no_bloom");
    // Bloom is switched on after the plain picture, on the same view and scene, so it is the one
    // difference between the two.
    view.camera.bloom = Bloom{};
    view.camera.bloom->intensity = 0.3f;
    const PixelImage bloomed = render_to_image(scene, view, "emissive_sphere_bloom");

    EXPECT_EQ(brightness(pixel_at(plain, view, outside)), 0);
    EXPECT_GT(brightness(pixel_at(bloomed, view, outside)), 30) << "the glow spreads beyond the silhouette";
    EXPECT_GT(brightness(pixel_at(bloomed, view, {0, 0, 0.3f})), 600) << "the core stays near white";
}

TEST_F(GlTest, AdditiveQuadAddsOntoOpaqueQuad) {
    RenderScene scene;
    scene.clear_color = Color::black();
    const MeshId quad = renderer()->add_mesh(plane_mesh(glm::vec2(1.0f))).value();
    const MaterialId red = renderer()->add_material(unlit(Color::linear(0.5f, 0.0f, 0.0f)));
    const MaterialId green = renderer()->add_material(unlit(Color::linear(0.0f, 0.5f, 0.0f), AlphaMode::Add));
    // The additive quad is listed first but lies in front: it must still land on top.
    scene.meshes.push_back({quad, green, facing_camera({-0.5f, 0.0f, 0.5f}, 1.2f)});
    // Red spans x from -0.3 to 0.9 at z = 0, so the two overlap in the middle. Drawing in list
    // order could let this opaque quad replace the green behind it in the list, which is why the
    // additive one has to be drawn after it.
    scene.meshes.push_back({quad, red, facing_camera({0.3f, 0.0f, 0.0f}, 1.2f)});
    CameraView view = look_at({0, 0, 3}, {0, 0, 0});
    make_exact(view);

    const PixelImage img = render_to_image(scene, view, "additive_over_opaque");
    // The line from the camera through this point meets the red quad at about x = -0.12, so it
    // crosses both. The next two points cross one quad each.
    const auto both = pixel_at(img, view, {-0.1f, 0.0f, 0.5f});
    const auto red_only = pixel_at(img, view, {0.75f, 0.0f, 0.0f});
    const auto green_only = pixel_at(img, view, {-0.95f, 0.0f, 0.5f});
    // Linear 0.5 becomes byte 188. Red gives 0.5 + 0 and green 0 + 0.5 in the overlap, so both
    // channels must keep the value they have alone.
    const int half = srgb_byte(0.5f);
    EXPECT_NEAR(both[0], half, 2);
    EXPECT_NEAR(both[1], half, 2);
    EXPECT_NEAR(red_only[0], half, 2);
    EXPECT_EQ(red_only[1], 0);
    EXPECT_EQ(green_only[0], 0);
    EXPECT_NEAR(green_only[1], half, 2);
}

TEST_F(GlTest, CubeShadowsThePlane) {
    RenderScene scene;
    scene.clear_color = Color::black();
    scene.ambient.brightness = 30.0f;
    const MeshId plane = renderer()->add_mesh(plane_mesh(glm::vec2(10.0f))).value();
    const MeshId cube = renderer()->add_mesh(cuboid_mesh(glm::vec3(1.0f))).value();
    RenderMaterial ground;
    ground.base_color = Color::srgb(0.7f, 0.7f, 0.7f);
    ground.perceptual_roughness = 1.0f;
    const MaterialId ground_mat = renderer()->add_material(ground);
    scene.meshes.push_back({plane, ground_mat, glm::mat4(1.0f)});
    scene.meshes.push_back({cube, ground_mat, at({0, 1, 0})});
    CameraView view = look_at({0, 6, 6}, {0, 0, 0.8f});
    // The cube spans y from 0.5 to 1.5, and the light moves 0.6 in z for each unit it falls. The
    // bottom edge at z = -0.5 lands at -0.2 and the top edge at z = 0.5 lands at 1.4, so z = 1.1
    // lies in the shadow, while x = 2.5 lies well beside it.
    const glm::vec3 in_shadow(0.0f, 0.0f, 1.1f), in_light(2.5f, 0.0f, 1.1f);

    scene.sun = sun_along({0.0f, -1.0f, 0.6f}, 10000.0f, true);
    const PixelImage shadowed = render_to_image(scene, view, "shadowed_plane");
    // The pictures come from one scene that is changed step by step, so each block relies on the
    // state the one before left. The cube must stay at index 1 until it is removed.
    scene.sun->light.shadows_enabled = false;
    const PixelImage unshadowed = render_to_image(scene, view, "shadowed_plane_shadows_off");
    // The sun's shadows come back on while the cube stops casting, which tells the switch on the
    // mesh from the one on the light.
    scene.meshes[1].casts_shadows = false;
    scene.sun->light.shadows_enabled = true;
    const PixelImage no_caster = render_to_image(scene, view, "shadowed_plane_no_caster");
    // A still stand-in that only casts: its shadow falls, but the cube itself is not drawn.
    scene.meshes[1].casts_shadows = true;
    scene.meshes[1].seen = false;
    const PixelImage only_casting = render_to_image(scene, view, "shadowed_plane_only_casting");
    // Removes the cube, the last mesh added, and leaves the bare plane as a reference for what
    // lies behind it.
    scene.meshes.pop_back();
    const PixelImage plane_alone = render_to_image(scene, view, "shadowed_plane_alone");
    // With the cube gone, the line of sight through this point meets the ground at about z = -0.6.
    // The shadow starts at z = -0.2, so that ground is lit with or without a caster and the two
    // pictures can be compared there.
    const glm::vec3 cube_front(0.0f, 1.0f, 0.5f);

    const int dark = brightness(pixel_at(shadowed, view, in_shadow));
    const int lit = brightness(pixel_at(shadowed, view, in_light));
    // Half the brightness or less is asked, not black, because ambient light still reaches the
    // shadow.
    EXPECT_LT(dark * 2, lit) << "the spot under the cube is in shadow";
    EXPECT_NEAR(brightness(pixel_at(unshadowed, view, in_shadow)), lit, 12) << "shadows off lights it again";
    EXPECT_NEAR(brightness(pixel_at(no_caster, view, in_shadow)), lit, 12)
        << "a no-shadow mesh casts nothing";
    // Compares ground far from the cube with shadows on and off, which would differ if the plane's
    // own depth in the shadow map darkened it.
    EXPECT_NEAR(brightness(pixel_at(shadowed, view, in_light)),
                brightness(pixel_at(unshadowed, view, in_light)), 12)
        << "lit ground does not shadow itself";
    EXPECT_NEAR(brightness(pixel_at(only_casting, view, in_shadow)), dark, 12) << "a mesh that only casts";
    EXPECT_NEAR(brightness(pixel_at(only_casting, view, cube_front)),
                brightness(pixel_at(plane_alone, view, cube_front)), 12)
        << "is not seen itself";
    // Guards the comparison above: if the cube looked like the ground behind it at this point, a
    // cube that is wrongly drawn would go unnoticed.
    EXPECT_GT(std::abs(brightness(pixel_at(shadowed, view, cube_front)) -
                       brightness(pixel_at(plane_alone, view, cube_front))),
              12)
        << "where the seen cube shows";
}

TEST_F(GlTest, EveryCascadeCountShadowsWhatLiesInItsLastCascade) {
    // The first cascades end close to the camera, so the shadowed spot (about 8 units away)
    // is looked up in the last one, whatever their number.
    RenderScene scene;
    scene.clear_color = Color::black();
    scene.ambient.brightness = 30.0f;
    RenderMaterial ground;
    ground.base_color = Color::srgb(0.7f, 0.7f, 0.7f);
    ground.perceptual_roughness = 1.0f;
    const MaterialId ground_mat = renderer()->add_material(ground);
    scene.meshes.push_back(
        {renderer()->add_mesh(plane_mesh(glm::vec2(10.0f))).value(), ground_mat, glm::mat4(1.0f)});
    scene.meshes.push_back(
        {renderer()->add_mesh(cuboid_mesh(glm::vec3(1.0f))).value(), ground_mat, at({0, 1, 0})});
    const CameraView view = look_at({0, 6, 6}, {0, 0, 0.8f});
    const glm::vec3 in_shadow(0.0f, 0.0f, 1.1f), in_light(2.5f, 0.0f, 1.1f);
    scene.sun = sun_along({0.0f, -1.0f, 0.6f}, 10000.0f, true);
    // The shadowed spot is about 7.7 units from the camera, past this bound and well inside the
    // maximum distance of 20.
    scene.sun->light.cascades.first_cascade_far_bound = 1.5f;
    scene.sun->light.cascades.maximum_distance = 20.0f;
    for (std::uint32_t n = 1; n <= 4; ++n) {
        // Only the number of cascades changes between the pictures, so a failure points to how
        // that count is handled.
        scene.sun->light.cascades.num_cascades = n;
        const PixelImage img = render_to_image(scene, view, "cascades_" + std::to_string(n));
        EXPECT_LT(brightness(pixel_at(img, view, in_shadow)) * 2, brightness(pixel_at(img, view, in_light)))
            << n << " cascades: the spot under the cube is in shadow";
    }
}

TEST_F(GlTest, FogFadesWithDistance) {
    RenderScene scene;
    scene.clear_color = Color::black();
    const MeshId cube = renderer()->add_mesh(cuboid_mesh(glm::vec3(1.0f))).value();
    const float grey = 0.8f;
    RenderMaterial fogged = unlit(Color::linear(grey, grey, grey));
    // A copy that differs in the fog switch alone, so a difference between the far cubes comes
    // from the fog.
    RenderMaterial clear = fogged;
    clear.fog_enabled = false;
    const MaterialId fog_mat = renderer()->add_material(fogged);
    const MaterialId clear_mat = renderer()->add_material(clear);
    // Faces towards the camera (at the origin, looking down -Z) at 3, 12.5 and 30 units.
    scene.meshes.push_back({cube, fog_mat, at({-1.2f, 0.0f, -3.5f})});
    scene.meshes.push_back({cube, fog_mat, at({0.0f, 0.0f, -13.0f})});
    // Scaled by 6, the cube's front face lies at z = -28 and spans x from 3 to 9. It has to be
    // larger than the near ones to cover a sample point that far off.
    scene.meshes.push_back({cube, fog_mat, at({6.0f, 0.0f, -31.0f}, glm::vec3(6.0f))});
    scene.meshes.push_back({cube, clear_mat, at({0.0f, 6.0f, -31.0f}, glm::vec3(6.0f))});
    CameraView view = look_at({0, 0, 0}, {0, 0, -1});
    make_exact(view);
    view.camera.fog = DistanceFog{};
    view.camera.fog->color = Color::linear(0.2f, 0.3f, 0.6f);
    // Linear fog starts at 5 units and is complete at 20, which is where the 20 and the 15 in the
    // check below come from.
    view.camera.fog->falloff = FogLinear{5.0f, 20.0f};

    const PixelImage img = render_to_image(scene, view, "fog_at_distance");
    auto expect_fog = [&](glm::vec3 p, const char* what) {
        // The camera stands at the origin, so the length of the point is its distance from the
        // eye. Moving the camera would break this shortcut.
        const float d = glm::length(p);
        // The share of the surface colour that is left. At 12.5 units it is 7.5 / 15 = 0.5, so red
        // becomes 0.2 + 0.6 * 0.5 = 0.5, byte 188. At 3.2 units it is clamped to 1 and at 28.5 to
        // 0.
        const float vis = std::clamp((20.0f - d) / 15.0f, 0.0f, 1.0f);
        const auto c = pixel_at(img, view, p);
        EXPECT_NEAR(c[0], srgb_byte(0.2f + (grey - 0.2f) * vis), 3) << what;
        EXPECT_NEAR(c[1], srgb_byte(0.3f + (grey - 0.3f) * vis), 3) << what;
        EXPECT_NEAR(c[2], srgb_byte(0.6f + (grey - 0.6f) * vis), 3) << what;
    };
    expect_fog({-1.2f, 0.0f, -3.0f}, "before the fog starts");
    expect_fog({0.0f, 0.0f, -12.5f}, "half way");
    expect_fog({5.0f, -1.0f, -28.0f}, "beyond the end");
    // This point is as deep as the wholly fogged one, so the plain grey here can only come from
    // the material's switch.
    const auto unfogged = pixel_at(img, view, {0.0f, 5.0f, -28.0f});
    EXPECT_NEAR(unfogged[0], srgb_byte(grey), 2) << "fog switched off on the material";
}

TEST_F(GlTest, FogTowardsTheSunTakesTheSunsColour) {
    RenderScene scene;
    scene.clear_color = Color::black();
    // The sun sits straight ahead of the camera (its light travels towards +Z).
    scene.sun = sun_along({0.0f, 0.0f, 1.0f});
    const MeshId cube = renderer()->add_mesh(cuboid_mesh(glm::vec3(1.0f))).value();
    const MaterialId grey = renderer()->add_material(unlit(Color::linear(0.8f, 0.8f, 0.8f)));
    // Both wholly fogged: one on the line to the sun, one well off to the side.
    scene.meshes.push_back({cube, grey, at({0.0f, 0.0f, -31.0f}, glm::vec3(2.0f))});
    scene.meshes.push_back({cube, grey, at({-15.0f, 0.0f, -26.0f}, glm::vec3(2.0f))});
    // The view is turned a little to the left so that both the cube straight ahead and the one at
    // x = -15 fit in the picture.
    CameraView view = look_at({0, 0, 0}, {-0.25f, 0, -1});
    make_exact(view);
    view.camera.fog = DistanceFog{};
    view.camera.fog->color = Color::linear(0.2f, 0.3f, 0.6f);
    // The alpha of 0.5 caps the sun's share: even straight towards the sun, half of the fog keeps
    // its own colour.
    view.camera.fog->directional_light_color = Color::linear(1.0f, 0.8f, 0.2f, 0.5f);
    view.camera.fog->directional_light_exponent = 8.0f;
    // The fog is complete at 10 units and both faces are more than 25 away, so the grey of the
    // cubes drops out and the pixels show the fog colour alone.
    view.camera.fog->falloff = FogLinear{2.0f, 10.0f};

    const PixelImage img = render_to_image(scene, view, "fog_sun_glare");
    struct Case {
        glm::vec3 point;
        float lean; // share of the sun's colour in the fog there
        const char* what;
    };
    const glm::vec3 off_side(-15.0f, 0.0f, -25.0f);
    // The cosine of the angle to the sun, raised to the exponent and scaled by the alpha. Here it
    // is about 0.857, which to the 8th power is 0.29, and half of that gives a share of about
    // 0.15.
    const float side = std::pow(glm::normalize(off_side).z * -1.0f, 8.0f) * 0.5f;
    const Case cases[] = {{{0.0f, 0.0f, -30.0f}, 0.5f, "towards the sun: half the sun's colour"},
                          {off_side, side, "a third of a right angle off: a fainter lean"}};
    for (const Case& c : cases) {
        const auto px = pixel_at(img, view, c.point);
        // A blend from the fog colour to the sun's: red goes from 0.2 towards 1.0, green from 0.3
        // towards 0.8 and blue from 0.6 towards 0.2. At a share of 0.5 that is 0.6, 0.55 and 0.4.
        EXPECT_NEAR(px[0], srgb_byte(0.2f + 0.8f * c.lean), 3) << c.what;
        EXPECT_NEAR(px[1], srgb_byte(0.3f + 0.5f * c.lean), 3) << c.what;
        EXPECT_NEAR(px[2], srgb_byte(0.6f - 0.4f * c.lean), 3) << c.what;
    }
}

TEST_F(GlTest, VertexColoursTintOnlyTheMeshesThatHaveThem) {
    RenderScene scene;
    scene.clear_color = Color::black();
    Mesh painted = cuboid_mesh(glm::vec3(1.0f));
    // Colours run parallel to the positions, one for each vertex, and are the same all over, so
    // the sample point on the face does not matter.
    painted.colors.assign(painted.positions.size(), glm::vec4(1.0f, 0.25f, 0.0f, 1.0f));
    const MeshId plain_mesh = renderer()->add_mesh(cuboid_mesh(glm::vec3(1.0f))).value();
    const MeshId painted_mesh = renderer()->add_mesh(painted).value();
    // One material for both, so only the meshes tell them apart.
    const MaterialId white = renderer()->add_material(unlit(Color::linear(0.8f, 0.8f, 0.8f)));
    scene.meshes.push_back({plain_mesh, white, at({-0.8f, 0.0f, -4.0f})});
    scene.meshes.push_back({painted_mesh, white, at({0.8f, 0.0f, -4.0f})});
    CameraView view = look_at({0, 0, 0}, {0, 0, -1});
    make_exact(view);

    const PixelImage img = render_to_image(scene, view, "vertex_colours");
    const auto plain = pixel_at(img, view, {-0.8f, 0.0f, -3.5f});
    const auto tinted = pixel_at(img, view, {0.8f, 0.0f, -3.5f});
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(plain[k], srgb_byte(0.8f), 2) << "channel " << k << " of the mesh without colours";
    EXPECT_NEAR(tinted[0], srgb_byte(0.8f), 2);
    // The vertex colour multiplies the material's: 0.8 * 0.25 = 0.2 in linear terms, while the
    // zero in blue removes that channel.
    EXPECT_NEAR(tinted[1], srgb_byte(0.2f), 2);
    EXPECT_NEAR(tinted[2], 0, 2);
}

TEST_F(GlTest, RenderScaleHalfIsStretchedOverTheWindow) {
    RenderScene scene;
    // A background that is not black, so that the corner sample can tell the stretched image from
    // the window's own clear colour.
    scene.clear_color = Color::linear(0.0f, 0.0f, 0.2f);
    const MeshId cube = renderer()->add_mesh(cuboid_mesh(glm::vec3(1.0f))).value();
    scene.meshes.push_back(
        {cube, renderer()->add_material(unlit(Color::linear(1.0f, 0.5f, 0.0f))), glm::mat4(1.0f)});
    CameraView view = look_at({0, 0, 4}, {0, 0, 0});
    make_exact(view);

    const glm::uvec2 window_size = window()->physical_size();
    const glm::uvec2 scaled = window_size / 2u;
    const TextureId image = renderer()->create_render_target(scaled);
    EXPECT_EQ(renderer()->texture_size(image), scaled);
    view.camera.target.texture = image;
    ASSERT_TRUE(renderer()->render(scene, view, window_size).ok());
    // The window is cleared to black before the image is drawn over it. Any part the image failed
    // to cover would stay black and differ from the blue background.
    renderer()->clear_window(Color::black(), window_size);
    renderer()->draw_texture_to_window(image, window_size);
    // The view's target names the image, while a default RenderTarget means the window. Both must
    // be read before the image is removed at the end.
    const PixelImage small = renderer()->read_pixels(view.camera.target, window_size).value();
    const PixelImage full = renderer()->read_pixels(RenderTarget{}, window_size).value();
    save(small, "render_scale_half_image");
    save(full, "render_scale_half_window");

    ASSERT_EQ(small.width, scaled.x);
    ASSERT_EQ(full.width, window_size.x);
    for (const auto& [x, y] : {std::pair{scaled.x / 2, scaled.y / 2}, std::pair{2u, 2u},
                               std::pair{scaled.x / 2 + 8, scaled.y / 2}}) {
        const auto a = small.at(x, y);
        // At twice the size, image pixel x covers window pixels 2x and 2x + 1. The three samples
        // are the centre, a background corner and a spot 8 pixels right of the centre.
        const auto b = full.at(2 * x + 1, 2 * y + 1);
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(a[ch], b[ch], 3) << "pixel " << x << "," << y;
    }
    EXPECT_NEAR(full.at(full.width / 2, full.height / 2)[1], srgb_byte(0.5f), 3);
    renderer()->remove_texture(image);
}

TEST_F(GlTest, CallerMipChainIsUsed) {
    // Three levels of a 4 × 4 texture in three colours; the sampler's lowest level picks one.
    TextureData tex;
    tex.width = tex.height = 4;
    tex.mip_levels = 3;
    tex.format = ImageFormat::Rgba8Unorm;
    // Nearest filtering everywhere keeps levels and texels from mixing, so the colours can be
    // compared exactly.
    tex.sampler.min_filter = tex.sampler.mag_filter = FilterMode::Nearest;
    tex.sampler.mipmap_filter = FilterMode::Nearest;
    const std::uint8_t colours[3][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (std::uint32_t level = 0; level < 3; ++level) {
        // The levels are stored one after another from largest to smallest: 16, 4 and 1 texels, 84
        // bytes in all.
        const std::uint32_t texels = (4u >> level) * (4u >> level);
        for (std::uint32_t i = 0; i < texels; ++i)
            tex.data.insert(tex.data.end(), colours[level], colours[level] + 4);
    }
    RenderScene scene;
    const MeshId quad = renderer()->add_mesh(plane_mesh(glm::vec2(1.0f))).value();
    CameraView view = look_at({0, 0, 2}, {0, 0, 0});
    make_exact(view);
    for (std::uint32_t level = 0; level < 3; ++level) {
        // The quad shows each of its few texels enlarged, so the sampler would choose level 0 by
        // itself. The lower limit forces the level under test.
        tex.sampler.lod_min = static_cast<float>(level);
        const TextureId t = renderer()->add_texture(tex).value();
        RenderMaterial m = unlit(Color::white());
        m.base_color_texture = t;
        // Replaces the whole list, so the quad with the level before is gone and does not share
        // the place with the new one.
        scene.meshes = {{quad, renderer()->add_material(m), facing_camera({0, 0, 0}, 1.5f)}};
        const PixelImage img = render_to_image(scene, view, "mip_level_" + std::to_string(level));
        const auto c = img.at(img.width / 2, img.height / 2);
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_EQ(c[ch], colours[level][ch]) << "level " << level;
    }
}

// A normal map of two channels (x and y, z rebuilt by the shader) lights a surface as the
// four-channel map of the same unit normals does.
TEST_F(GlTest, TwoChannelNormalMapLightsAsItsFourChannelTwin) {
    // Columns of normals tilted 35 degrees one way, then the other, along the texture's u.
    const float tilt = 0.5736f, up = 0.8192f;
    // Maps -1 to 1 onto 0 to 255: the tilt becomes 201, its negative 54, zero 128 and the upward
    // part 232.
    const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround((v * 0.5f + 0.5f) * 255.0f));
    };
    TextureData four, two;
    for (TextureData* t : {&four, &two}) {
        t->width = t->height = 4;
        t->sampler.min_filter = t->sampler.mag_filter = FilterMode::Nearest;
    }
    four.format = ImageFormat::Rgba8Unorm;
    two.format = ImageFormat::Rg8Unorm;
    for (std::uint32_t i = 0; i < 16; ++i) {
        // The left two columns lean towards +x and the right two towards -x, which gives the plane
        // two halves that the sun lights differently.
        const float x = (i % 4) < 2 ? tilt : -tilt;
        four.data.insert(four.data.end(), {byte(x), byte(0.0f), byte(up), 255});
        two.data.insert(two.data.end(), {byte(x), byte(0.0f)});
    }
    RenderScene scene;
    scene.clear_color = Color::black();
    scene.ambient.brightness = 20.0f;
    scene.sun = sun_along({-1.0f, -0.6f, 0.0f});
    const MeshId plane = renderer()->add_mesh(plane_mesh(glm::vec2(2.0f))).value();
    // The small offset in z keeps the view from being exactly vertical. Straight down, a vertical
    // up vector would leave the sideways direction undefined.
    CameraView view = look_at({0, 2.5f, 0.01f}, {0, 0, 0});
    make_exact(view);
    // Draws the plane with the given normals and nothing else changed, so the two pictures differ
    // by the map's format alone.
    const auto draw = [&](const TextureData& normals, const char* name) {
        RenderMaterial m;
        m.base_color = Color::srgb(0.7f, 0.7f, 0.7f);
        m.perceptual_roughness = 0.9f;
        m.normal_map_texture = renderer()->add_texture(normals).value();
        scene.meshes = {{plane, renderer()->add_material(m), glm::mat4(1.0f)}};
        return render_to_image(scene, view, name);
    };
    const PixelImage a = draw(four, "normal_map_four_channels");
    const PixelImage b = draw(two, "normal_map_two_channels");
    ASSERT_EQ(a.width, b.width);
    // Keeps the largest difference over all pixels and colour channels, so one bad spot cannot
    // hide in an average.
    int most = 0;
    for (std::uint32_t y = 0; y < a.height; ++y)
        for (std::uint32_t x = 0; x < a.width; ++x)
            for (int ch = 0; ch < 3; ++ch)
                most = std::max(most, std::abs(int(a.at(x, y)[ch]) - int(b.at(x, y)[ch])));
    EXPECT_LE(most, 2) << "the largest difference of a channel";
    // The map is seen: the halves tilted towards the sun and away from it differ.
    const int towards = brightness(pixel_at(b, view, {-0.5f, 0.0f, 0.0f}));
    const int away = brightness(pixel_at(b, view, {0.5f, 0.0f, 0.0f}));
    // The absolute difference is used, so the check holds whichever half turns out brighter.
    // Without it, a renderer that ignored both maps would pass the comparison above.
    EXPECT_GT(std::abs(towards - away), 20) << towards << " and " << away;
}

TEST_F(GlTest, AmbientOcclusionDarkensCreases) {
    const RenderScene scene = cube_on_grey_ground(*renderer(), 1500.0f);
    CameraView view = look_at({0, 3, 4}, {0, 0.3f, 0});
    // The crease point is 0.06 in front of the cube's face and just above the ground; the other is
    // well clear of the cube.
    const glm::vec3 crease(0.0f, 0.02f, 0.56f), open_ground(1.6f, 0.0f, 1.2f);

    const PixelImage plain = render_to_image(scene, view, "ambient_occlusion_off", {192, 144});
    view.camera.ssao = ScreenSpaceAmbientOcclusion{SsaoQuality::High, 0.25f};
    const PixelImage occluded = render_to_image(scene, view, "ambient_occlusion_on", {192, 144});

    // Shows that without occlusion the two spots have nearly the same shade, so the gap found
    // below comes from the occlusion and not from the lighting.
    EXPECT_NEAR(brightness(pixel_at(plain, view, crease)), brightness(pixel_at(plain, view, open_ground)), 6);
    EXPECT_LT(brightness(pixel_at(occluded, view, crease)) + 20,
              brightness(pixel_at(occluded, view, open_ground)))
        << "the ground where it meets the cube is occluded";
    // The wider tolerance allows a little darkening in the open but catches an effect that dims
    // the whole picture.
    EXPECT_NEAR(brightness(pixel_at(occluded, view, open_ground)),
                brightness(pixel_at(plain, view, open_ground)), 25)
        << "open ground keeps its light";
}

TEST_F(GlTest, AmbientOcclusionOfEveryQualityDarkensTheFootOfAWall) {
    // Each quality's sample count runs a program of its own; fewer samples reach less far, so
    // the spot is right at the foot of the cube.
    const RenderScene scene = cube_on_grey_ground(*renderer(), 1500.0f);
    CameraView view = look_at({0, 3, 4}, {0, 0.3f, 0});
    // Only 0.02 in front of the cube's face at z = 0.5.
    const glm::vec3 foot(0.0f, 0.0f, 0.52f);
    // One picture without occlusion serves as the baseline for all three qualities, which is why
    // the view's occlusion is set after it.
    const int plain =
        brightness(pixel_at(render_to_image(scene, view, "ambient_occlusion_none", {192, 144}), view, foot));
    const std::pair<SsaoQuality, const char*> qualities[] = {
        {SsaoQuality::Low, "low"}, {SsaoQuality::Medium, "medium"}, {SsaoQuality::High, "high"}};
    for (const auto& [quality, name] : qualities) {
        view.camera.ssao = ScreenSpaceAmbientOcclusion{quality, 0.25f};
        const PixelImage img =
            render_to_image(scene, view, std::string("ambient_occlusion_") + name, {192, 144});
        // The margin of 5 is small on purpose: the weakest quality must darken the spot too, but
        // by how much is left open.
        EXPECT_LT(brightness(pixel_at(img, view, foot)) + 5, plain) << name;
    }
}

TEST_F(GlTest, AmbientOcclusionTakesTheSameShareUnderDimAndBrightAmbientLight) {
    // The ambient share is kept in bytes, scaled by the frame's ambient light: in linear
    // terms the crease must lose the same part of its light however bright the ambient is.
    const glm::vec3 crease(0.0f, 0.02f, 0.56f);
    auto linear_at = [&](const PixelImage& img, const CameraView& view) {
        // Bytes are turned back to linear light before dividing, since a ratio of sRGB bytes would
        // change with the brightness. One channel is enough because the ground is grey.
        return srgb_to_linear(static_cast<float>(pixel_at(img, view, crease)[1]) / 255.0f);
    };
    float kept[2] = {0.0f, 0.0f};
    // The two levels are five times apart. The plain crease must stay below 255 at both, or
    // clipping would falsify the share.
    const float brightness_of[2] = {300.0f, 1500.0f};
    for (int i = 0; i < 2; ++i) {
        const RenderScene scene = cube_on_grey_ground(*renderer(), brightness_of[i]);
        CameraView view = look_at({0, 3, 4}, {0, 0.3f, 0});
        // A tonemapping curve would bend the two brightnesses differently, and their ratios could
        // no longer be compared.
        view.camera.tonemapping = Tonemapping::None;
        const std::string name = "ambient_occlusion_share_" + std::to_string(i);
        const PixelImage plain = render_to_image(scene, view, name + "_off", {192, 144});
        view.camera.ssao = ScreenSpaceAmbientOcclusion{SsaoQuality::High, 0.25f};
        const PixelImage occluded = render_to_image(scene, view, name + "_on", {192, 144});
        // The part of the light that is left: 0.93 would mean that 7 percent was taken. The two
        // parts must agree within 0.02.
        kept[i] = linear_at(occluded, view) / linear_at(plain, view);
    }
    EXPECT_LT(kept[0], 0.93f) << "the crease is occluded";
    EXPECT_NEAR(kept[0], kept[1], 0.02f);
}

TEST_F(GlTest, SkinnedMeshFollowsItsJoints) {
    // A quad whose right column of vertices follows joint 1 and the rest joint 0; its own
    // transform (far off screen) must not count.
    Mesh quad = plane_mesh(glm::vec2(1.0f), 1);
    // Turns the flat plane upright in its own vertices, not through the instance's transform,
    // which a skinned mesh does not use.
    transform_mesh(quad, glm::rotate(glm::mat4(1.0f), 1.5707963f, glm::vec3(1, 0, 0)));
    for (const glm::vec3& p : quad.positions) {
        // The vertices at x = 0.5 follow joint 1 and move to 1.3, and those at -0.5 follow joint 0
        // and move to -1.3. Both sample points at 1.1 either side therefore fall on the quad,
        // which unmoved would end at 0.5.
        quad.joints.push_back(glm::u16vec4(p.x > 0.1f ? 1 : 0, 0, 0, 0));
        quad.weights.push_back(glm::vec4(1, 0, 0, 0));
    }
    RenderScene scene;
    scene.clear_color = Color::black();
    const std::vector<glm::mat4> joints = {glm::translate(glm::mat4(1.0f), {-0.8f, 0, 0}),
                                           glm::translate(glm::mat4(1.0f), {0.8f, 0, 0})};
    MeshInstance inst{renderer()->add_mesh(quad).value(), renderer()->add_material(unlit(Color::white())),
                      glm::translate(glm::mat4(1.0f), {5, 5, 0})};
    // The instance holds a pointer to the matrices, so the vector must live until the scene has
    // been drawn.
    inst.joints = &joints;
    scene.meshes.push_back(inst);
    // A second copy with joints of its own, one unit lower: each copy follows its own joints.
    const std::vector<glm::mat4> lower = {glm::translate(glm::mat4(1.0f), {-0.8f, -1.0f, 0}),
                                          glm::translate(glm::mat4(1.0f), {0.8f, -1.0f, 0})};
    // The list holds its own copy of the first instance, so pointing this one at other joints
    // leaves that one as it was.
    inst.joints = &lower;
    scene.meshes.push_back(inst);
    CameraView view = look_at({0, 0, 3}, {0, 0, 0});
    make_exact(view);
    const PixelImage img = render_to_image(scene, view, "skinned_quad");
    EXPECT_EQ(brightness(pixel_at(img, view, {-1.1f, 0, 0})), 3 * 255) << "left half moved left";
    EXPECT_EQ(brightness(pixel_at(img, view, {1.1f, 0, 0})), 3 * 255) << "right half moved right";
    EXPECT_EQ(brightness(pixel_at(img, view, {0, 0.7f, 0})), 0) << "the height is unchanged";
    EXPECT_EQ(brightness(pixel_at(img, view, {-1.1f, -1.0f, 0})), 3 * 255) << "the second copy is lower";
    // Copies of one mesh and material share a draw however their joints differ.
    view.camera.target.texture = renderer()->create_render_target({128, 96});
    const auto stats = renderer()->render(scene, view, window()->physical_size());
    // Removed before the assertion, which would leave the function on failure and skip the
    // cleanup.
    renderer()->remove_texture(*view.camera.target.texture);
    ASSERT_TRUE(stats.ok());
    // Two instances in one call show that the joints are looked up for each instance and do not
    // split the batch.
    EXPECT_EQ(stats.value().draw_calls, 1u);
    EXPECT_EQ(stats.value().instances, 2u);
}

// A full battle's palettes span many rows of the palette texture: the last instance, past the
// first 16,384 matrices, still reads its own joints.
TEST_F(GlTest, SkinnedInstanceFarIntoThePalettesKeepsItsJoints) {
    Mesh quad = plane_mesh(glm::vec2(1.0f), 1);
    transform_mesh(quad, glm::rotate(glm::mat4(1.0f), 1.5707963f, glm::vec3(1, 0, 0)));
    for (std::size_t i = 0; i < quad.positions.size(); ++i) {
        quad.joints.push_back(glm::u16vec4(0, 0, 0, 0));
        quad.weights.push_back(glm::vec4(1, 0, 0, 0));
    }
    RenderScene scene;
    scene.clear_color = Color::black();
    const MeshId mesh = renderer()->add_mesh(quad).value();
    const MaterialId white = renderer()->add_material(unlit(Color::white()));
    // 140 copies of 128 joints each, far behind the camera, then the one in view.
    const std::vector<glm::mat4> away(kMaxJoints, glm::translate(glm::mat4(1.0f), {0, 0, 50}));
    const std::vector<glm::mat4> here = {glm::translate(glm::mat4(1.0f), {0.5f, 0, 0})};
    for (int i = 0; i < 140; ++i) {
        MeshInstance inst{mesh, white, glm::mat4(1.0f)};
        // All the copies point to one vector, yet each needs its own place in the palette for the
        // test to work: 140 * 128 = 17,920 matrices come before the last instance, past the 16,384
        // mark.
        inst.joints = &away;
        scene.meshes.push_back(inst);
    }
    MeshInstance shown{mesh, white, glm::mat4(1.0f)};
    shown.joints = &here;
    scene.meshes.push_back(shown);
    CameraView view = look_at({0, 0, 3}, {0, 0, 0});
    make_exact(view);
    const PixelImage img = render_to_image(scene, view, "skinned_far_palette");
    // Its own joint puts the quad at x from 0 to 1. With the matrices of another copy it would be
    // out of sight and this pixel dark; unmoved, it would reach from -0.5 to 0.5 and light the
    // next point.
    EXPECT_EQ(brightness(pixel_at(img, view, {0.8f, 0, 0})), 3 * 255) << "moved right by its own joint";
    EXPECT_EQ(brightness(pixel_at(img, view, {-0.3f, 0, 0})), 0) << "nothing left of its place";
}

// Pass timing charges each pass that ran and leaves those that did not at zero; off, nothing
// is timed.
TEST_F(GlTest, PassTimingChargesThePassesThatRan) {
    RenderScene scene;
    const MeshId cube = renderer()->add_mesh(cuboid_mesh(glm::vec3(1.0f))).value();
    scene.meshes.push_back({cube, renderer()->add_material(RenderMaterial{}), glm::mat4(1.0f)});
    // Shadows are turned on so that the shadow pass has work to do and a time to report.
    scene.sun = sun_along({0.0f, -1.0f, 0.6f}, 10000.0f, true);
    CameraView view = look_at({0, 3, 3}, {0, 0, 0});
    view.camera.target.texture = renderer()->create_render_target({64, 48});
    // The times are stored in an array indexed by the number of the pass.
    auto pass = [](const FrameStats& f, RenderPass p) { return f.pass_ms[static_cast<std::size_t>(p)]; };

    renderer()->set_pass_timing(true);
    const auto timed = renderer()->render(scene, view, window()->physical_size());
    // The same scene is drawn again with timing off, so the zeros below come from the switch and
    // not from an idle frame.
    renderer()->set_pass_timing(false);
    const auto plain = renderer()->render(scene, view, window()->physical_size());
    renderer()->remove_texture(*view.camera.target.texture);
    ASSERT_TRUE(timed.ok() && plain.ok());
    EXPECT_GT(pass(timed.value(), RenderPass::Opaque), 0.0);
    EXPECT_GT(pass(timed.value(), RenderPass::Shadows), 0.0);
    // Compared exactly, because a pass that did not run is never given a time, not merely a short
    // one.
    EXPECT_EQ(pass(timed.value(), RenderPass::AmbientOcclusion), 0.0) << "no occlusion asked";
    for (double ms : plain.value().pass_ms)
        EXPECT_EQ(ms, 0.0);
}

TEST_F(GlTest, ScreenshotWritesAPng) {
    RenderScene scene;
    CameraView view = look_at({0, 0, 2}, {0, 0, 0});
    const TextureId target = renderer()->create_render_target({32, 24});
    view.camera.target.texture = target;
    ASSERT_TRUE(renderer()->render(scene, view, window()->physical_size()).ok());
    std::filesystem::create_directories(EW_TEST_OUTPUT_DIR);
    const std::string path = std::string(EW_TEST_OUTPUT_DIR) + "/screenshot.png";
    // Clears away the file of an earlier run, which could otherwise satisfy the size check. It is
    // no error if there is none.
    std::filesystem::remove(path);
    ASSERT_TRUE(renderer()->save_screenshot(path, view.camera.target, window()->physical_size()).ok());
    // The signature, header and end marker of a PNG take 45 bytes together, so a larger file also
    // holds image data.
    EXPECT_GT(std::filesystem::file_size(path), 50u);
    // A folder that does not exist must come back as a failed result that the caller can test.
    EXPECT_FALSE(renderer()->save_screenshot("/nonexistent-dir/x.png", view.camera.target, {}).ok());
}
