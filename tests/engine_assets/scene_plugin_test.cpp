/*
 * Checks how a glTF scene file turns into named entities, shared assets and animated joints. Apart
 * from one test that calls the material conversion directly, each test builds its own app over a
 * freshly written model, spawns a scene root and runs a few frames until loading is done; only
 * then can nodes, meshes and materials be looked up. Time is stepped by hand and starts with a
 * zero step, so loading does not advance a clip, and the animation tests set a step of their own
 * before they check a pose.
 */
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "eng/assets/asset_plugin.hpp"
#include "eng/ecs.hpp"
#include "eng/render/render_components.hpp"
#include "eng/scene/animation_transitions.hpp"
#include "eng/scene/name.hpp"
#include "eng/scene/scene_plugin.hpp"
#include "gltf_fixture.hpp"
#include "test_files.hpp"

namespace {

using eng::Entity;

// Owns one app and the asset folder it reads. The model is written in the constructor before the
// asset plugin is given the folder, so a load started by a test finds the file in place.
struct SceneApp {
    std::filesystem::path folder = eng::test::fresh_folder() / "assets";
    eng::App app;

    explicit SceneApp(bool with_hat_texture = true) {
        eng::test::write_skinned_fixture(folder / "rig.glb", eng::test::GltfForm::Binary, with_hat_texture);
        app.add_plugins(eng::CorePlugins{}, eng::AssetPlugin{folder}, eng::ScenePlugin{});
        // With a zero step, updates run the systems without moving the clock, until a test changes
        // manual_delta.
        app.insert_resource(eng::TimeSource::manual(eng::Duration(0)));
    }
    eng::World& world() { return app.world(); }
    const eng::AssetServer& server() { return world().resource<const eng::AssetServer>(); }
    // The root stands at x = 10, so a world position that misses the root's transform differs from
    // the expected one. The entity has no nodes yet when this returns; they appear during
    // load_frames.
    Entity spawn_model() {
        return world().spawn(eng::SceneRoot{server().load<eng::SceneAsset>("rig.glb#Scene0")},
                             eng::Transform::from_xyz(10, 0, 0));
    }
    // Frames until the worker is done and its results are in.
    void load_frames() {
        // Waiting and updating alternate, because a frame that takes in one result may start
        // further loads, which the next wait then lets finish.
        for (int i = 0; i < 3; ++i) {
            server().wait_idle();
            app.update();
        }
    }
    // Looks at direct children only and returns the first match, so a test walks down the tree one
    // level at a time. A missing name gives the null entity.
    Entity child_named(Entity parent, const std::string& name) {
        for (Entity c : eng::children_of(world(), parent))
            if (const auto* n = world().get<const eng::Name>(c); n && n->value == name)
                return c;
        return Entity::null();
    }
};

TEST(ScenePlugin, ASceneSpawnsAsANamedEntityTreeOnceLoaded) {
    SceneApp a;
    Entity root = a.spawn_model();
    Entity broken = a.world().spawn(eng::SceneRoot{a.server().load<eng::SceneAsset>("missing.glb#Scene0")});
    std::vector<std::string> warnings;
    // Installed after both spawns but before the first frame, so it catches what the frames report
    // about the missing file.
    a.world().insert_resource(
        eng::Log{[&](eng::LogLevel, std::string_view text) { warnings.emplace_back(text); }});
    a.load_frames();
    EXPECT_FALSE(a.world().has<eng::SceneInstance>(broken)) << "a scene that failed never shows";
    // Three frames have run by now, so a single warning also shows that the failure is not
    // reported again on each frame.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("missing.glb"), std::string::npos);
    const auto* instance = a.world().get<const eng::SceneInstance>(root);
    ASSERT_NE(instance, nullptr);
    // The other tests index this list by position: 0 Armature, 1 Hips, 2 Spine, 3 Head, 4 Body, 5
    // Hat. A change in the fixture's node order breaks them.
    ASSERT_EQ(instance->nodes.size(), 6u);

    Entity armature = a.child_named(root, "Armature");
    ASSERT_EQ(armature, instance->nodes[0]);
    Entity hips = a.child_named(armature, "Hips");
    Entity body = a.child_named(armature, "Body");
    Entity spine = a.child_named(hips, "Spine");
    Entity head = a.child_named(spine, "Head");
    ASSERT_FALSE(head.is_null());
    EXPECT_FALSE(a.child_named(head, "Hat").is_null());
    EXPECT_EQ(a.world().get<const eng::Transform>(spine)->translation, glm::vec3(0, 1, 0));
    // The spine is 1 above the hips and the head 1 above the spine, which gives y = 2; x = 10
    // comes from the root alone.
    EXPECT_NEAR(a.world().get<const eng::GlobalTransform>(head)->translation().y, 2.0f, 1e-6f);
    EXPECT_NEAR(a.world().get<const eng::GlobalTransform>(head)->translation().x, 10.0f, 1e-6f);

    // One entity per primitive under the mesh node, skinned to the joint entities.
    const auto& body_children = eng::children_of(a.world(), body);
    ASSERT_EQ(body_children.size(), 1u);
    Entity prim = body_children[0];
    ASSERT_TRUE(a.world().has<eng::Mesh3d>(prim));
    EXPECT_TRUE(a.world().has<eng::MeshMaterial3d>(prim));
    const auto* skin = a.world().get<const eng::SkinnedMesh>(prim);
    ASSERT_NE(skin, nullptr);
    // The order counts as well as the members: the skin matrices follow this list, so index 1 is
    // the spine in the palette check further down.
    EXPECT_EQ(skin->joints, (std::vector<Entity>{hips, spine, head}));

    // The player sits on the top node, without a graph until the game gives it one.
    EXPECT_TRUE(a.world().has<eng::AnimationPlayer>(armature));
    EXPECT_FALSE(a.world().has<eng::AnimationGraphHandle>(armature));
    EXPECT_EQ(eng::parent_of(a.world(), armature), root) << "the player's parent is the scene root";
}

TEST(ScenePlugin, CopiesOfAModelShareMeshesAndMaterials) {
    SceneApp a;
    std::vector<Entity> roots;
    for (int i = 0; i < 5; ++i)
        roots.push_back(a.spawn_model());
    a.load_frames();
    auto prim_of = [&](Entity root, const char* node) {
        // Any name other than "Body" selects the hat at index 5. The lookup dereferences the scene
        // instance, so it may be used only on roots that have spawned.
        Entity n = a.world().get<const eng::SceneInstance>(root)->nodes[std::string(node) == "Body" ? 4 : 5];
        return eng::children_of(a.world(), n).at(0);
    };
    auto mesh_of = [&](Entity root, const char* node) {
        return a.world().get<const eng::Mesh3d>(prim_of(root, node))->mesh;
    };
    auto material_of = [&](Entity root, const char* node) {
        return a.world().get<const eng::MeshMaterial3d>(prim_of(root, node))->material;
    };
    for (Entity r : roots) {
        // Has to come before the lookups below, which dereference this component. The first pass
        // also covers roots[0], which each later pass compares against.
        ASSERT_TRUE(a.world().has<eng::SceneInstance>(r));
        EXPECT_EQ(mesh_of(r, "Body"), mesh_of(roots[0], "Body"));
        EXPECT_EQ(material_of(r, "Body"), material_of(roots[0], "Body"));
        EXPECT_EQ(material_of(r, "Hat"), material_of(roots[0], "Hat"));
    }
    EXPECT_NE(material_of(roots[0], "Body"), material_of(roots[0], "Hat"));
    const auto& materials = a.world().resource<const eng::Assets<eng::StandardMaterial>>();
    // Five models with two materials each would give 10 entries if every copy made its own;
    // sharing leaves 2. The mesh count below works the same way.
    EXPECT_EQ(materials.size(), 2u);
    EXPECT_EQ(a.world().resource<const eng::Assets<eng::Mesh>>().size(), 2u);

    const eng::StandardMaterial* skin = materials.get(material_of(roots[0], "Body"));
    ASSERT_NE(skin, nullptr);
    EXPECT_FLOAT_EQ(skin->base_color.r, 0.8f);
    EXPECT_FLOAT_EQ(skin->emissive.r, 2.0f);
    EXPECT_FLOAT_EQ(skin->metallic, 0.0f);
    const auto& images = a.world().resource<const eng::Assets<eng::Image>>();
    // Gives null for an absent texture, for a reference into another store and for an id the image
    // assets do not hold, so the null checks below cover all three.
    auto image_of = [&](const std::optional<eng::ImageRef>& ref) -> const eng::Image* {
        if (!ref || ref->store != eng::ImageRef::Store::Image)
            return nullptr;
        return images.get(eng::Handle<eng::Image>{ref->id});
    };
    // The embedded image as the skin's base colour reads it: sRGB, with the file's sampler.
    const eng::Image* skin_color = image_of(skin->base_color_texture);
    ASSERT_NE(skin_color, nullptr);
    EXPECT_EQ(skin_color->width, 2u);
    EXPECT_EQ(skin_color->format, eng::ImageFormat::Rgba8Srgb);
    EXPECT_EQ(skin_color->sampler.mag_filter, eng::FilterMode::Nearest);
    EXPECT_EQ(skin_color->sampler.address_v, eng::AddressMode::MirrorRepeat);

    const eng::StandardMaterial* cloth = materials.get(material_of(roots[0], "Hat"));
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(cloth->alpha_mode, eng::AlphaMode::Blend);
    EXPECT_EQ(cloth->cull_mode, eng::FaceCull::None);
    // The same embedded image as the cloth's normal map is a linear copy of it.
    const eng::Image* cloth_normal = image_of(cloth->normal_map_texture);
    ASSERT_NE(cloth_normal, nullptr);
    // The pixel format is stored in the image itself, so the same bytes read as sRGB and as linear
    // need two images with different ids.
    EXPECT_NE(cloth->normal_map_texture, skin->base_color_texture);
    EXPECT_EQ(cloth_normal->format, eng::ImageFormat::Rgba8Unorm);
    EXPECT_EQ(cloth_normal->pixels, skin_color->pixels);
    // The image file, copied once loaded, with the format's default sampling (repeat).
    const eng::Image* hat_file = images.get(a.server().load<eng::Image>("tex/hat.png"));
    const eng::Image* cloth_color = image_of(cloth->base_color_texture);
    ASSERT_NE(hat_file, nullptr);
    ASSERT_NE(cloth_color, nullptr);
    EXPECT_EQ(cloth_color->pixels, hat_file->pixels);
    EXPECT_EQ(cloth_color->format, eng::ImageFormat::Rgba8Srgb);
    EXPECT_EQ(cloth_color->sampler.address_u, eng::AddressMode::Repeat);
    EXPECT_EQ(cloth_color->sampler.address_v, eng::AddressMode::Repeat);
    // The four are the hat file as loaded, its sRGB copy for the cloth, and the sRGB and linear
    // copies of the embedded image. Copies per model would push the count up with the five roots.
    EXPECT_EQ(images.size(), 4u) << "the file, and one copy per use kind shared by every copy of the model";
    EXPECT_TRUE(a.server().is_loaded_with_dependencies(a.server().load<eng::SceneAsset>("rig.glb#Scene0")));
    const eng::Mesh* hat = a.world().resource<const eng::Assets<eng::Mesh>>().get(mesh_of(roots[0], "Hat"));
    ASSERT_NE(hat, nullptr);
    EXPECT_TRUE(hat->tangents.empty()) << "no normals or uvs to make tangents from";
}

TEST(ScenePlugin, AMissingTextureFileLeavesTheModelDrawnWithoutIt) {
    SceneApp a(false);
    std::vector<std::string> warnings;
    a.world().insert_resource(
        eng::Log{[&](eng::LogLevel, std::string_view text) { warnings.emplace_back(text); }});
    Entity root = a.spawn_model();
    a.load_frames();
    // Gives the failed texture one more frame to leave the list of pending copies before that list
    // is checked.
    a.app.update();
    ASSERT_TRUE(a.world().has<eng::SceneInstance>(root));
    EXPECT_TRUE(a.world().resource<const eng::SceneAssetCache>().pending_images.empty())
        << "no copy waits for a file that failed";
    Entity hat = eng::children_of(a.world(), a.world().get<const eng::SceneInstance>(root)->nodes[5]).at(0);
    const auto* cloth = a.world().resource<const eng::Assets<eng::StandardMaterial>>().get(
        a.world().get<const eng::MeshMaterial3d>(hat)->material);
    ASSERT_NE(cloth, nullptr);
    // The material keeps its reference although no image is stored under that id, so code that
    // resolves a texture has to cope with a lookup that finds nothing.
    ASSERT_TRUE(cloth->base_color_texture.has_value());
    EXPECT_FALSE(a.world().resource<const eng::Assets<eng::Image>>().contains(cloth->base_color_texture->id));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("hat.png"), std::string::npos);
}

TEST(ScenePlugin, MaterialTexturesAreReadInTheirColourSpace) {
    // Colour textures are sRGB, data textures linear; an image that cannot be had drops only
    // its own texture.
    eng::MaterialDesc desc;
    desc.base_color_texture = eng::TextureRef{0, 0, {}};
    desc.emissive_texture = eng::TextureRef{1, 0, {}};
    desc.metallic_roughness_texture = eng::TextureRef{2, 0, {}};
    desc.normal_map_texture = eng::TextureRef{3, 0, {}};
    desc.occlusion_texture = eng::TextureRef{4, 0, {}};
    // One slot per image index; the callback fills the slot of the image it is asked for, so a
    // format requested for the wrong texture shows up in the comparison.
    std::vector<eng::ImageFormat> asked(5);
    const eng::StandardMaterial m =
        eng::standard_material(desc, [&](const eng::TextureRef& ref, eng::ImageFormat format) {
            asked.at(ref.image) = format;
            // Ids are 100 plus the image index, so each texture in the result can be traced to its
            // source: 102 must have come from image 2. Image 4 gets an empty handle, which plays
            // the image that cannot be had.
            return ref.image == 4 ? eng::Handle<eng::Image>{}
                                  : eng::Handle<eng::Image>{eng::AssetId{100 + ref.image}};
        });
    using F = eng::ImageFormat;
    EXPECT_EQ(asked,
              (std::vector<F>{F::Rgba8Srgb, F::Rgba8Srgb, F::Rgba8Unorm, F::Rgba8Unorm, F::Rgba8Unorm}));
    EXPECT_EQ(m.base_color_texture->id.value, 100u);
    EXPECT_EQ(m.emissive_texture->id.value, 101u);
    EXPECT_EQ(m.metallic_roughness_texture->id.value, 102u);
    EXPECT_EQ(m.normal_map_texture->id.value, 103u);
    EXPECT_FALSE(m.occlusion_texture.has_value());
}

TEST(ScenePlugin, WithAnEmptyOverrideSlotWorldTransformsFollowInTheSameFrame) {
    SceneApp a;
    Entity root = a.spawn_model();
    auto bend = a.server().load<eng::AnimationClip>("rig.glb#Animation0");
    a.load_frames();
    Entity armature = a.world().get<const eng::SceneInstance>(root)->nodes[0];
    Entity hips = a.world().get<const eng::SceneInstance>(root)->nodes[1];
    auto built = eng::graph_from_clips({bend});
    // The clip is started on the player itself, without a transitions component, so this also
    // covers a graph driven by the player alone.
    a.world().get<eng::AnimationPlayer>(armature)->play(built.nodes[0]);
    a.world().insert(armature, eng::AnimationGraphHandle{
                                   a.world().resource<eng::Assets<eng::AnimationGraph>>().add(built.graph)});
    a.world().resource<eng::TimeSource>().manual_delta = std::chrono::milliseconds(250);
    a.app.update();
    // The root's 10 plus 0.25 from the clip, which moves the hips one unit per second along x. Had
    // propagation run before the animation, the world transform would still read 10 after this
    // single frame.
    EXPECT_NEAR(a.world().get<const eng::GlobalTransform>(hips)->translation().x, 10.25f, 1e-5f);
}

// Moves Hips after the animation wrote it, before propagation: the override must win in the
// same frame's world transforms.
void lift_hips(eng::Query<const eng::Name, eng::Transform> q) {
    q.each([](const eng::Name& n, eng::Transform& t) {
        // Only y is replaced; x keeps what the clip wrote, so the test can see the animation and
        // the override in one transform.
        if (n.value == "Hips")
            t.translation.y = 5.0f;
    });
}

TEST(ScenePlugin, PlayersPoseJointsAndTheOverrideSlotComesAfter) {
    SceneApp a;
    // Registered before the first update, so the system also runs during the loading frames and
    // lifts the hips as soon as they exist.
    a.app.add_systems(eng::PostUpdate, lift_hips).in_set(eng::JointOverrideSet{});
    Entity root = a.spawn_model();
    auto bend = a.server().load<eng::AnimationClip>("rig.glb#Animation0");
    auto nod = a.server().load<eng::AnimationClip>("rig.glb#Animation1");
    a.load_frames();
    const auto& nodes = a.world().get<const eng::SceneInstance>(root)->nodes;
    Entity armature = nodes[0], hips = nodes[1], spine = nodes[2], head = nodes[3];

    auto built = eng::graph_from_clips({bend, nod});
    auto graph = a.world().resource<eng::Assets<eng::AnimationGraph>>().add(built.graph);
    eng::AnimationTransitions transitions;
    transitions.play(*a.world().get<eng::AnimationPlayer>(armature), built.nodes[0], 0.0f).repeat();
    a.world().insert(armature, eng::AnimationGraphHandle{graph}, std::move(transitions));

    // One frame moves virtual time by a quarter second at most, so reaching 0.5 s takes two
    // updates instead of one longer step.
    a.world().resource<eng::TimeSource>().manual_delta = std::chrono::milliseconds(250);
    a.app.update();
    a.app.update();
    // Bend at 0.5 s: the spine is turned 45 degrees about z, the hips 0.5 along x.
    glm::quat want = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
    // A quaternion and its negative describe the same rotation, so the dot product may come out as
    // 1 or -1; the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(a.world().get<const eng::Transform>(spine)->rotation, want)), 1.0f, 1e-5f);
    const auto& hips_t = *a.world().get<const eng::Transform>(hips);
    EXPECT_NEAR(hips_t.translation.x, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(hips_t.translation.y, 5.0f);
    EXPECT_NEAR(a.world().get<const eng::GlobalTransform>(hips)->translation().y, 5.0f, 1e-5f);
    // The head's world place follows the turned spine in the same frame.
    glm::vec3 head_world = a.world().get<const eng::GlobalTransform>(head)->translation();
    // The head sits 1 above the spine, and turning that offset by 45 degrees about z gives about
    // (-0.707, 0.707). Added to the spine at (10.5, 6), it puts the head near (9.793, 6.707).
    EXPECT_NEAR(head_world.x, 10.0f + 0.5f - std::sin(glm::radians(45.0f)), 1e-5f);
    EXPECT_NEAR(head_world.y, 5.0f + 1.0f + std::cos(glm::radians(45.0f)), 1e-5f);

    // Skin palette: joint world × inverse bind; the spine's bind is 1 up.
    Entity prim = eng::children_of(a.world(), nodes[4]).at(0);
    const auto* palette = a.world().get<const eng::SkinJoints>(prim);
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->matrices.size(), 3u);
    // The inverse bind takes a vertex from model space into the spine's own space by moving it 1
    // down, and the joint's world matrix then places it. The product therefore already includes
    // the root's offset of 10.
    glm::mat4 expected = a.world().get<const eng::GlobalTransform>(spine)->matrix *
                         glm::inverse(glm::translate(glm::mat4(1.0f), glm::vec3(0, 1, 0)));
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(palette->matrices[1][c][r], expected[c][r], 1e-5f);

    // A cross-fade through the component: half way, the hips blend both clips.
    a.world().get<eng::AnimationTransitions>(armature)->play(*a.world().get<eng::AnimationPlayer>(armature),
                                                             built.nodes[1], 0.5f);
    a.app.update(); // Bend at 0.75 s (x 0.75), Nod at 0.25 s; weights 0.5 / 0.5
    // A quarter second into a fade of 0.5 s both weights are one half: 0.5 × 0.75 from Bend plus
    // 0.5 × 0 from Nod gives 0.375.
    EXPECT_NEAR(a.world().get<const eng::Transform>(hips)->translation.x, 0.375f, 1e-5f);
}

} // namespace
