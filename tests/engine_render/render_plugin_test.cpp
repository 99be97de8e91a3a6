// The renderer driven through the app: entities with meshes, materials, lights and a camera
// drawing into an image asset.

#include <array>
#include <filesystem>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "eng/assets/assets.hpp"
#include "eng/ecs.hpp"
#include "eng/render/primitives.hpp"
#include "eng/render/render_plugin.hpp"
#include "eng/window/window_plugin.hpp"

using namespace eng;

namespace {

// Runs the renderer end to end: components and assets go into the app's world, one update draws a
// frame, and the camera's 64 by 48 image is read back and judged by chosen pixels. The setup gives
// the tests a camera at z = 4 facing the origin, a black background, an unlit orange material and
// a unit cube. A test edits the world or an asset and asks for another frame, so the order of
// edits and frames is part of what it checks. Without a display or a render device the tests are
// skipped.
class RenderPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This comes before the plugins are added because opening even an invisible window needs a
        // display. A skip returns from SetUp, and the test body then does not run.
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display (run under xvfb-run)";
        WindowPlugin window;
        window.primary.width = 96;
        window.primary.height = 64;
        window.primary.visible = false;
        app.add_plugins(CorePlugins{}, window, RenderPlugin{});
        // A missing RenderDevice means that the plugin could not start a renderer. Going on would
        // make frame() ask for a resource that is not there.
        if (!app.world().has_resource<RenderDevice>())
            GTEST_SKIP() << "no GL renderer here";
        World& w = app.world();
        image = w.resource<Assets<Image>>().add(Image{64, 48, ImageFormat::Rgba8Srgb, {}, {}});
        Camera3d cam;
        // With HDR and tonemapping off, an unlit colour reaches the image changed by nothing but
        // the sRGB encoding, so the tests can name the bytes they expect.
        cam.camera.hdr = false;
        cam.camera.tonemapping = Tonemapping::None;
        // lookAt gives the matrix from world to camera. A Transform places the camera in the
        // world, which is the opposite direction, hence the inverse.
        const glm::mat4 eye = glm::inverse(glm::lookAt(glm::vec3(0, 0, 4), glm::vec3(0), glm::vec3(0, 1, 0)));
        w.spawn(cam, RenderToImage{image}, Transform::from_matrix(eye));
        // Black makes a zero channel mean that nothing with that colour was drawn at the pixel.
        w.insert_resource(ClearColor{Color::black()});
        StandardMaterial orange;
        orange.base_color = Color::linear(1.0f, 0.5f, 0.0f);
        orange.unlit = true;
        material = w.resource<Assets<StandardMaterial>>().add(orange);
        cube = w.resource<Assets<Mesh>>().add(cuboid_mesh(glm::vec3(1.0f)));
    }

    // Runs one whole app update, then reads the camera's image back. A failed read marks the test
    // as failed without ending it and yields a default PixelImage, so a test that goes on to read
    // pixels should check the size first where that matters.
    PixelImage frame() {
        app.update();
        auto px = app.world().resource<const RenderDevice>().read_image(image);
        EXPECT_TRUE(px.ok());
        return px.ok() ? px.value() : PixelImage{};
    }

    // Unlit, showing one image and glowing with the other.
    Handle<StandardMaterial> textured(ImageRef base, ImageRef emissive) {
        StandardMaterial m;
        m.unlit = true;
        // An ImageRef is made from a TextureData handle in one test and from an Image handle in
        // another, so the same helper serves both asset stores.
        m.base_color_texture = base;
        m.emissive_texture = emissive;
        return app.world().resource<Assets<StandardMaterial>>().add(m);
    }

    App app;
    // The camera's target and the image frame() reads; the two must stay the same handle.
    Handle<Image> image;
    Handle<StandardMaterial> material;
    Handle<Mesh> cube;
};

} // namespace

// The centre pixel looks straight at the cube's front face, while (1, 1) lies in a corner the cube
// does not reach. Checking both tells a drawn cube from an image filled with orange.
TEST_F(RenderPluginTest, EntityMeshIsDrawnIntoTheImage) {
    const Entity e = app.world().spawn(Mesh3d{cube}, MeshMaterial3d{material}, Transform::identity());
    PixelImage img = frame();
    ASSERT_EQ(img.width, 64u);
    EXPECT_EQ(img.at(32, 24)[0], 255);
    // Linear 0.5 encodes to about 0.735, and 0.735 * 255 is about 187.5, so the tolerance of 2
    // covers rounding either way.
    EXPECT_NEAR(img.at(32, 24)[1], 188, 2); // linear 0.5 in sRGB
    EXPECT_EQ(img.at(1, 1)[0], 0);

    // Hidden entities are not drawn.
    app.world().insert(e, Visibility::Hidden);
    img = frame();
    EXPECT_EQ(img.at(32, 24)[0], 0);
}

TEST_F(RenderPluginTest, ModifiedMaterialAndResizedImageFollowTheAssets) {
    app.world().spawn(Mesh3d{cube}, MeshMaterial3d{material}, Transform::identity());
    // The first frame lets the renderer take in the orange material. Without it the edit below
    // would come before any upload, and the test would not show that a change is followed.
    frame();
    app.world().resource<Assets<StandardMaterial>>().get_mut(material)->base_color =
        Color::linear(0.0f, 0.0f, 1.0f);
    PixelImage img = frame();
    EXPECT_EQ(img.at(32, 24)[2], 255);
    EXPECT_EQ(img.at(32, 24)[0], 0);

    // Half the size: what a render scale of 0.5 does to the scene image.
    Image* target = app.world().resource<Assets<Image>>().get_mut(image);
    // The asset is resized in place and the camera keeps its handle, so the renderer has to notice
    // the new size by itself. The centre moves from (32, 24) to (16, 12).
    target->width = 32;
    target->height = 24;
    img = frame();
    EXPECT_EQ(img.width, 32u);
    EXPECT_EQ(img.height, 24u);
    EXPECT_EQ(img.at(16, 12)[2], 255);
    EXPECT_NE(app.world().resource<const RenderDevice>().gl_texture_of(image), 0u);
}

TEST_F(RenderPluginTest, ExtendedMaterialWaitsForItsShader) {
    World& w = app.world();
    // A handle made from a bare id, with nothing stored under it yet. The source is inserted under
    // this same handle later, so the material needs no change when it arrives.
    const Handle<ShaderSource> shader{AssetId{77}};
    ExtendedMaterial ext;
    ext.base.unlit = true;
    ext.fragment_shader = shader;
    const auto mat = w.resource<Assets<ExtendedMaterial>>().add(ext);
    w.spawn(Mesh3d{cube}, ExtendedMaterial3d{mat}, Transform::identity());
    EXPECT_EQ(frame().at(32, 24)[1], 0) << "not drawn before the shader is loaded";
    w.resource<Assets<ShaderSource>>().insert(
        shader, ShaderSource{"shaders/green.frag",
                             "void main() { write_output(vec3(0.0, 1.0, 0.0), vec3(0.0), 1.0); }"});
    // The shader writes full green, so the channel goes from 0 to 255 on the next frame although
    // neither the entity nor the material was touched.
    EXPECT_EQ(frame().at(32, 24)[1], 255);
}

TEST_F(RenderPluginTest, SkinnedMeshIsPlacedByItsJointsOnceItHasThem) {
    // A cube bound wholly to joint 0. Without joint matrices yet it stands where its entity
    // is; with them, where the joint puts it (its own transform no longer counts).
    Mesh skinned = cuboid_mesh(glm::vec3(1.0f));
    // Joints and weights run parallel to the positions, one entry for each vertex. A weight of 1
    // in the first slot makes the first joint index the one that counts.
    skinned.joints.assign(skinned.positions.size(), glm::u16vec4(0));
    skinned.weights.assign(skinned.positions.size(), glm::vec4(1, 0, 0, 0));
    const auto mesh = app.world().resource<Assets<Mesh>>().add(skinned);
    const Entity e =
        app.world().spawn(Mesh3d{mesh}, MeshMaterial3d{material}, Transform::identity(), SkinJoints{});
    EXPECT_EQ(frame().at(32, 24)[0], 255) << "drawn at its entity before it has joints";
    // The unit cube now spans 0.7 to 1.7 in x, which clears the centre pixel and covers the one 20
    // columns to its right.
    app.world().get<SkinJoints>(e)->matrices = {glm::translate(glm::mat4(1.0f), glm::vec3(1.2f, 0, 0))};
    const PixelImage img = frame();
    EXPECT_EQ(img.at(32, 24)[0], 0) << "moved off the centre by its joint";
    EXPECT_EQ(img.at(52, 24)[0], 255) << "right of the centre";
}

TEST_F(RenderPluginTest, EachFrameDrawsTheSceneAsItStandsNow) {
    // The gathered scene and the prepared draws are kept from frame to frame for their storage:
    // nothing of an earlier frame may stay in them.
    World& w = app.world();
    StandardMaterial blue;
    blue.base_color = Color::linear(0.0f, 0.0f, 1.0f);
    blue.unlit = true;
    const auto blue_material = w.resource<Assets<StandardMaterial>>().add(blue);
    // Cubes 0.6 wide and 1.2 apart leave gaps of 0.6, so each spot sees one cube and no neighbour.
    const auto small = w.resource<Assets<Mesh>>().add(cuboid_mesh(glm::vec3(0.6f)));
    const auto at = [](float x) { return Transform::from_translation(glm::vec3(x, 0.0f, 0.0f)); };
    const Entity left = w.spawn(Mesh3d{small}, MeshMaterial3d{material}, at(-1.2f));
    const Entity middle = w.spawn(Mesh3d{small}, MeshMaterial3d{material}, at(0.0f));
    const Entity right = w.spawn(Mesh3d{small}, MeshMaterial3d{blue_material}, at(1.2f));
    // One change to the world and what the next frame must show. The steps build on each other:
    // each starts from the world the one before left, so they cannot be reordered.
    struct Step {
        const char* name;
        std::function<void()> change;
        std::uint32_t instances;
        std::array<int, 3> red, blue; // at the left, middle and right spots
    };
    const Step steps[] = {
        {"all three", [] {}, 3, {255, 255, 0}, {0, 0, 255}},
        {"the left one gone, the middle one blue",
         [&] {
             // Despawning shrinks the scene and the insert replaces the middle cube's material, so
             // an old draw left in the kept storage would show as red at the left or middle spot.
             w.despawn(left);
             w.insert(middle, MeshMaterial3d{blue_material});
         },
         2,
         {0, 0, 0},
         {0, 255, 255}},
        {"the right one moved left", [&] { w.insert(right, at(-1.2f)); }, 2, {0, 0, 0}, {255, 255, 0}},
        {"none left",
         [&] {
             w.despawn(middle);
             w.despawn(right);
         },
         0,
         {0, 0, 0},
         {0, 0, 0}},
    };
    // Pixel columns for x = -1.2, 0 and 1.2, read on row 24, the middle of the 48 rows.
    const int spots[3] = {12, 32, 52};
    for (const Step& step : steps) {
        step.change();
        const PixelImage img = frame();
        // The count catches a stale instance that the pixels would miss, such as one drawn twice
        // in the same place.
        EXPECT_EQ(w.resource<const RenderStats>().instances, step.instances) << step.name;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(img.at(spots[k], 24)[0], step.red[k]) << step.name << ", spot " << k;
            EXPECT_EQ(img.at(spots[k], 24)[2], step.blue[k]) << step.name << ", spot " << k;
        }
    }
}

TEST_F(RenderPluginTest, ARefusedTextureLeavesAssetsOfOtherStoresWithItsIdAlone) {
    // Ids count from 1 in every store: a texture the renderer refuses must not stop a mesh
    // with the same id number from being drawn.
    World& w = app.world();
    // The number serves first as a texture id and then as a mesh id, which is the collision under
    // test.
    const AssetId shared{91};
    w.resource<Assets<TextureData>>().insert(Handle<TextureData>{shared}, TextureData{}); // zero size
    StandardMaterial textured;
    textured.unlit = true;
    textured.base_color_texture = ImageRef(Handle<TextureData>{shared});
    const auto textured_mat = w.resource<Assets<StandardMaterial>>().add(textured);
    // Placed 20 units behind the origin so that the cube added later stands in front of it at the
    // centre pixel.
    w.spawn(Mesh3d{cube}, MeshMaterial3d{textured_mat},
            Transform::from_matrix(glm::translate(glm::mat4(1.0f), {0, 0, -20})));
    frame(); // the texture is refused here

    const Handle<Mesh> same_number{shared};
    w.resource<Assets<Mesh>>().insert(same_number, cuboid_mesh(glm::vec3(1.0f)));
    w.spawn(Mesh3d{same_number}, MeshMaterial3d{material}, Transform::identity());
    const PixelImage img = frame();
    EXPECT_EQ(img.at(32, 24)[0], 255) << "the mesh is drawn in its orange";
    // The green value ties the pixel to the orange material, so the far cube showing through could
    // not pass for the new mesh.
    EXPECT_NEAR(img.at(32, 24)[1], 188, 2);
}

// A texture marked so has its pixels dropped once the renderer holds them, and still draws;
// an ordinary one keeps them for whoever reads it.
TEST_F(RenderPluginTest, TexturesMarkedSoLoseTheirPixelsOnceUploaded) {
    World& w = app.world();
    auto texture = [](bool keep) {
        TextureData t;
        t.width = 2;
        t.height = 2;
        t.format = ImageFormat::Rgba8Unorm;
        // 2 * 2 texels of 4 bytes each make 16 bytes, all 255: opaque white.
        t.data.assign(16, 255);
        t.keep_data_after_upload = keep;
        return t;
    };
    auto& textures = w.resource<Assets<TextureData>>();
    const auto dropped = textures.add(texture(false));
    const auto kept = textures.add(texture(true));
    // One material uses both textures, so a single frame uploads the marked and the unmarked one
    // alike.
    w.spawn(Mesh3d{cube}, MeshMaterial3d{textured(ImageRef(dropped), ImageRef(kept))}, Transform::identity());
    const PixelImage img = frame();
    EXPECT_EQ(img.at(32, 24)[0], 255) << "drawn with the dropped texture's white";
    EXPECT_TRUE(w.resource<const Assets<TextureData>>().get(dropped)->data.empty());
    EXPECT_EQ(w.resource<const Assets<TextureData>>().get(kept)->data.size(), 16u);
    frame();
    EXPECT_EQ(frame().at(32, 24)[0], 255) << "later frames draw it too: nothing is uploaded again";
}

// A drawn-only mesh and a material-only image go from the stores once uploaded, and are still
// drawn; the image the camera draws into, and anything not marked, keep what they hold.
TEST_F(RenderPluginTest, MeshesAndImagesMarkedSoLoseTheirDataOnceUploaded) {
    World& w = app.world();
    Mesh shape = cuboid_mesh(glm::vec3(1.0f));
    shape.keep_data_after_upload = false;
    const auto dropped_mesh = w.resource<Assets<Mesh>>().add(std::move(shape));
    auto white = [](bool keep) {
        Image i{2, 2, ImageFormat::Rgba8Unorm, std::vector<std::uint8_t>(16, 255), {}};
        i.keep_pixels_after_upload = keep;
        return i;
    };
    const auto dropped_image = w.resource<Assets<Image>>().add(white(false));
    const auto kept_image = w.resource<Assets<Image>>().add(white(true));
    w.spawn(Mesh3d{dropped_mesh}, MeshMaterial3d{textured(ImageRef(dropped_image), ImageRef(kept_image))},
            Transform::identity());
    EXPECT_EQ(frame().at(32, 24)[0], 255) << "drawn with the dropped image's white";
    const Mesh* mesh = w.resource<const Assets<Mesh>>().get(dropped_mesh);
    ASSERT_NE(mesh, nullptr) << "the mesh itself stays: only its arrays go";
    // Capacity rather than size is summed, because clearing a vector leaves its memory allocated.
    // Zero shows that the memory was given back.
    EXPECT_EQ(mesh->positions.capacity() + mesh->normals.capacity() + mesh->indices.capacity(), 0u);
    EXPECT_FALSE(w.resource<const Assets<Mesh>>().get(cube)->positions.empty());
    EXPECT_TRUE(w.resource<const Assets<Image>>().get(dropped_image)->pixels.empty());
    EXPECT_EQ(w.resource<const Assets<Image>>().get(kept_image)->pixels.size(), 16u);
    frame();
    const PixelImage later = frame();
    EXPECT_EQ(later.at(32, 24)[0], 255) << "later frames draw them too: nothing is uploaded again";
    EXPECT_EQ(later.at(2, 2)[0], 0) << "and only where the cube stands";
}
