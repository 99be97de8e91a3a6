/*
 * Imports glTF files through the asset server and checks the resulting model, its materials, its
 * labelled parts and its animation. Most tests write the shared skinned fixture to a fresh folder,
 * load it, settle, and compare with numbers known from the fixture's construction. Textures in
 * separate files arrive as dependencies with their own states, so a model can be loaded while one
 * of its images has failed. Another test feeds damaged files, and the last one runs the clips
 * through graph, transitions, player and pose at chosen times.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "eng/assets/asset_server.hpp"
#include "eng/assets/engine_loaders.hpp"
#include "eng/scene/animation_pose.hpp"
#include "eng/scene/animation_transitions.hpp"
#include "eng/scene/gltf_model.hpp"
#include "gltf_fixture.hpp"
#include "test_files.hpp"

namespace {

using eng::GltfModel;
using eng::LoadState;
using eng::test::GltfForm;
using ::testing::HasSubstr;

// SetUp opens a store for each type these tests hand over: whole models, scenes, clips and the
// images that come as dependencies. An asset whose type has no store would end as Failed.
class GltfImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = eng::test::fresh_folder() / "assets";
        std::filesystem::create_directories(folder);
        server = std::make_unique<eng::AssetServer>(eng::AssetServerSettings{folder});
        eng::register_engine_loaders(*server);
        stores.get<GltfModel>();
        stores.get<eng::SceneAsset>();
        stores.get<eng::AnimationClip>();
        stores.get<eng::Image>();
    }
    void settle() {
        server->wait_idle();
        collect(server->update(stores));
        server->wait_idle(); // dependencies queued by the first load
        collect(server->update(stores));
    }
    // Returns a pointer into the store, which owns the model, or null when the load failed. It
    // settles everything pending, so warnings from other outstanding loads are collected here too.
    const GltfModel* load_model(const std::string& path) {
        auto h = server->load<GltfModel>(path);
        settle();
        return stores.get<GltfModel>().get(h);
    }
    void write_text(const std::string& path, const std::string& text) {
        eng::test::write_file(folder / path, text);
    }

    void collect(std::vector<std::string> more) { warnings.insert(warnings.end(), more.begin(), more.end()); }

    std::filesystem::path folder;
    std::vector<std::string> warnings;
    eng::AssetStores stores;
    std::unique_ptr<eng::AssetServer> server;
};

// q and -q describe the same turn, so the sign of the dot product is ignored. Both inputs must be
// unit length; the dot is then the cosine of half the angle between them, and the tolerance allows
// roughly half a degree.
bool same_rotation(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

TEST_F(GltfImportTest, EveryFormOfTheFixtureImportsTheSameModel) {
    // One server handles all three, so the paths must differ or a later form would get the handle
    // of an earlier one. The separate form has its own folder, which also checks that its buffer
    // and texture are found relative to the model.
    const std::pair<GltfForm, const char*> forms[] = {
        {GltfForm::Binary, "models/rig.glb"},
        {GltfForm::Embedded, "models/rig.gltf"},
        {GltfForm::SeparateFile, "models/split/rig.gltf"},
    };
    for (const auto& [form, path] : forms) {
        SCOPED_TRACE(path);
        eng::test::write_skinned_fixture(folder / path, form);
        const GltfModel* m = load_model(path);
        ASSERT_NE(m, nullptr);
        // The text after << is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(warnings.empty()) << warnings.front();

        ASSERT_EQ(m->nodes.size(), 6u);
        const char* names[] = {"Armature", "Hips", "Spine", "Head", "Body", "Hat"};
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(m->nodes[i].name, names[i]);
        EXPECT_EQ(m->nodes[0].children, (std::vector<std::uint32_t>{1, 4}));
        EXPECT_EQ(m->nodes[3].children, (std::vector<std::uint32_t>{5}));
        EXPECT_EQ(m->nodes[2].transform.translation, glm::vec3(0, 1, 0));
        EXPECT_EQ(m->nodes[4].mesh, 0u);
        EXPECT_EQ(m->nodes[4].skin, 0u);
        ASSERT_EQ(m->scenes.size(), 1u);
        EXPECT_EQ(m->scenes[0].roots, (std::vector<std::uint32_t>{0}));

        ASSERT_EQ(m->meshes.size(), 2u);
        const auto& body = m->meshes[0].primitives.at(0);
        // Four rings of four corners make 16 vertices, and three bands of four sides with six
        // indices each make 72.
        EXPECT_EQ(body.positions.size(), 16u);
        EXPECT_EQ(body.normals.size(), 16u);
        EXPECT_EQ(body.uv0.size(), 16u);
        EXPECT_EQ(body.joints.size(), 16u);
        EXPECT_EQ(body.weights.size(), 16u);
        EXPECT_EQ(body.indices.size(), 72u);
        // Vertex 12 is the first corner of the top ring. Its 2 is a position in the skin's joint
        // list, not a node index: entry 2 of that list is node 3, Head.
        EXPECT_EQ(body.joints[12], glm::u16vec4(2, 0, 0, 0));
        EXPECT_EQ(body.positions[15], glm::vec3(-0.25f, 3.0f, 0.25f));
        EXPECT_EQ(body.material, 0u);
        EXPECT_TRUE(body.colors.empty());
        EXPECT_EQ(m->meshes[1].primitives.at(0).indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));

        ASSERT_EQ(m->skins.size(), 1u);
        EXPECT_EQ(m->skins[0].joints, (std::vector<std::uint32_t>{1, 2, 3}));
        // Third joint, fourth column: the translation that brings Head's rest height of 2 back to
        // the origin.
        EXPECT_EQ(m->skins[0].inverse_bind_matrices[2][3], glm::vec4(0, -2, 0, 1));

        ASSERT_EQ(m->clips.size(), 2u);
        EXPECT_EQ(m->clips[0].name, "Bend");
        EXPECT_FLOAT_EQ(m->clips[0].duration, 1.0f);
        EXPECT_FLOAT_EQ(m->clips[1].duration, 2.0f);
        EXPECT_EQ(m->clips[1].channels[1].interpolation, eng::Interpolation::CubicSpline);

        ASSERT_EQ(m->images.size(), 2u);
        // An embedded image is decoded into the model itself and has no handle. An external one is
        // a handle to a separate asset, so its pixels live in the image store.
        EXPECT_FALSE(m->images[0].external.valid());
        EXPECT_EQ(m->images[0].embedded.width, 2u);
        ASSERT_TRUE(m->images[1].external.valid());
        // The uri is resolved against the model's folder: for "models/split/rig.gltf" it must
        // become "models/split/tex/hat.png".
        EXPECT_EQ(server->path_of(m->images[1].external.id),
                  std::filesystem::path(path).parent_path().string() + "/tex/hat.png");
        EXPECT_EQ(server->load_state(m->images[1].external), LoadState::Loaded);
        EXPECT_TRUE(server->is_loaded_with_dependencies(server->load<GltfModel>(path)));
    }
}

TEST_F(GltfImportTest, MaterialsBecomeStandardMaterialDescriptions) {
    eng::test::write_skinned_fixture(folder / "rig.glb", GltfForm::Binary);
    const GltfModel* m = load_model("rig.glb");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->materials.size(), 2u);
    const auto& skin = m->materials[0];
    EXPECT_EQ(skin.name, "Skin");
    EXPECT_EQ(skin.base_color, glm::vec4(0.8f, 0.3f, 0.2f, 1.0f));
    EXPECT_FLOAT_EQ(skin.metallic, 0.0f);
    EXPECT_FLOAT_EQ(skin.perceptual_roughness, 0.6f);
    EXPECT_EQ(skin.emissive, glm::vec3(2.0f, 1.0f, 0.0f)) << "emissive factor times its strength";
    EXPECT_EQ(skin.alpha_mode, eng::GltfAlphaMode::Opaque);
    EXPECT_FALSE(skin.double_sided);
    ASSERT_TRUE(skin.base_color_texture.has_value());
    EXPECT_EQ(skin.base_color_texture->image, 0u);
    EXPECT_EQ(skin.base_color_texture->sampler.mag_filter, eng::FilterMode::Nearest);
    EXPECT_EQ(skin.base_color_texture->sampler.address_u, eng::AddressMode::ClampToEdge);
    EXPECT_EQ(skin.base_color_texture->sampler.address_v, eng::AddressMode::MirrorRepeat);
    EXPECT_FALSE(skin.normal_map_texture.has_value());

    const auto& cloth = m->materials[1];
    EXPECT_EQ(cloth.alpha_mode, eng::GltfAlphaMode::Blend);
    EXPECT_TRUE(cloth.double_sided);
    // The fixture sets neither colour factor nor metallic factor for this material, so these are
    // the glTF defaults, white and 1.
    EXPECT_EQ(cloth.base_color, glm::vec4(1.0f));
    EXPECT_FLOAT_EQ(cloth.metallic, 1.0f);
    ASSERT_TRUE(cloth.base_color_texture.has_value());
    EXPECT_EQ(cloth.base_color_texture->image, 1u);
    EXPECT_EQ(cloth.base_color_texture->sampler.address_u, eng::AddressMode::Repeat) << "no sampler: repeat";
    ASSERT_TRUE(cloth.normal_map_texture.has_value());
    EXPECT_FLOAT_EQ(cloth.normal_scale, 0.5f);
}

TEST_F(GltfImportTest, PartsAreAddressedByLabel) {
    eng::test::write_skinned_fixture(folder / "rig.glb", GltfForm::Binary);
    auto scene = server->load<eng::SceneAsset>("rig.glb#Scene0");
    auto nod = server->load<eng::AnimationClip>("rig.glb#Animation1");
    // The fixture has two clips, numbered 0 and 1, so this label does not exist and accounts for
    // the single warning below.
    auto none = server->load<eng::AnimationClip>("rig.glb#Animation2");
    settle();
    EXPECT_EQ(server->load_state(scene), LoadState::Loaded);
    ASSERT_NE(stores.get<eng::SceneAsset>().get(scene), nullptr);
    // A scene refers back to its model by handle, and that must be the handle a plain request for
    // the file gives.
    EXPECT_EQ(stores.get<eng::SceneAsset>().get(scene)->model, server->load<GltfModel>("rig.glb"));
    ASSERT_NE(stores.get<eng::AnimationClip>().get(nod), nullptr);
    EXPECT_EQ(stores.get<eng::AnimationClip>().get(nod)->name, "Nod");
    EXPECT_EQ(server->load_state(none), LoadState::Failed);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(server->is_loaded_with_dependencies(scene));
}

TEST_F(GltfImportTest, AMissingTextureFailsOnlyTheDependencies) {
    // The last argument leaves out "tex/hat.png", while the model still names it. The scene must
    // load regardless, with the loss visible in its dependency state and one warning.
    eng::test::write_skinned_fixture(folder / "rig.glb", GltfForm::Binary, false);
    auto scene = server->load<eng::SceneAsset>("rig.glb#Scene0");
    settle();
    EXPECT_EQ(server->load_state(scene), LoadState::Loaded);
    EXPECT_EQ(server->dependency_load_state(scene), LoadState::Failed);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("tex/hat.png"));
}

TEST_F(GltfImportTest, DamagedOrEscapingFilesFailWithAWarning) {
    // The version block that glTF requires, shared by the rows below so that each of them fails
    // for its intended fault and not for a missing header.
    const std::string asset = R"("asset":{"version":"2.0"})";
    // Twelve bytes of 0x05.
    const std::string twelve_bytes =
        R"({"byteLength":12,"uri":"data:application/octet-stream;base64,BQUFBQUFBQUFBQUF"})";
    struct Case {
        const char* path;
        std::string text;
        const char* reason;
    };
    // An empty reason accepts any wording, since every string contains the empty one; those rows
    // check the state and the number of warnings. In the overrun row ten float triples need 120
    // bytes where 12 exist. In the index row a mesh with one vertex is indexed with 5.
    const Case cases[] = {
        {"garbage.gltf", "this is not json", ""},
        {"garbage.glb", "glTF\x02\0\0\0 truncated", ""},
        {"escape.gltf", "{" + asset + R"(,"buffers":[{"byteLength":4,"uri":"../../secret.bin"}]})",
         "leaves the asset folder"},
        {"absolute.gltf", "{" + asset + R"(,"buffers":[{"byteLength":4,"uri":"/etc/hostname"}]})",
         "absolute"},
        {"missing_bin.gltf", "{" + asset + R"(,"buffers":[{"byteLength":4,"uri":"none.bin"}]})", ""},
        {"child.gltf", "{" + asset + R"(,"nodes":[{"children":[7]}]})", "child"},
        {"cycle.gltf", "{" + asset + R"(,"nodes":[{"children":[1]},{"children":[0]}]})", ""},
        {"overrun.gltf",
         "{" + asset + ",\"buffers\":[" + twelve_bytes +
             R"(],"bufferViews":[{"buffer":0,"byteLength":12}],"accessors":[{"bufferView":0,"componentType":5126,"count":10,"type":"VEC3"}],"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}]})",
         "past the end"},
        {"bad_index.gltf",
         "{" + asset + ",\"buffers\":[" + twelve_bytes +
             R"(],"bufferViews":[{"buffer":0,"byteLength":12}],"accessors":[{"bufferView":0,"componentType":5126,"count":1,"type":"VEC3"},{"bufferView":0,"componentType":5121,"count":3,"type":"SCALAR"}],"meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}]})",
         "index past its last vertex"},
    };
    // Runs parallel to cases: ids[i] belongs to cases[i].
    std::vector<eng::AssetId> ids;
    for (const auto& c : cases) {
        write_text(c.path, c.text);
        ids.push_back(server->load<GltfModel>(c.path).id);
    }
    eng::test::write_file(folder.parent_path() / "secret.bin", std::string_view("ssss"));
    settle();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(server->load_state(ids[i]), LoadState::Failed) << cases[i].path;
        // Gathers the warnings that name this file, one per line. Counting line breaks then counts
        // warnings, which works as long as a warning has no line break of its own.
        std::string all;
        for (const auto& w : warnings)
            if (w.find(cases[i].path) != std::string::npos)
                all += w + "\n";
        EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 1) << "one warning each: " << all;
        EXPECT_THAT(all, HasSubstr(cases[i].reason)) << cases[i].path;
    }
}

// The clips of the fixture, sampled through a player at known times, including a cross-fade.
TEST_F(GltfImportTest, PlayerSamplesTheFixtureClipsAtKnownTimes) {
    eng::test::write_skinned_fixture(folder / "rig.glb", GltfForm::Binary);
    auto bend = server->load<eng::AnimationClip>("rig.glb#Animation0");
    auto nod = server->load<eng::AnimationClip>("rig.glb#Animation1");
    settle();
    const auto& clips = stores.get<eng::AnimationClip>();
    // Nodes come back in the order of the clips given, so nodes[0] plays Bend and nodes[1] plays
    // Nod.
    auto built = eng::graph_from_clips({bend, nod});
    const std::uint32_t hips = 1, spine = 2, head = 3;
    eng::AnimationPlayer player;
    eng::AnimationTransitions transitions;
    eng::AnimationPose pose;
    // One frame as a program would run it. The fade is advanced first, then the clip times, and
    // the pose is sampled last, so that it reflects the weights and times of this frame.
    auto frame = [&](float dt) {
        eng::advance_transitions(transitions, player, dt);
        eng::advance_player(player, built.graph, clips, dt);
        eng::sample_player(player, built.graph, clips, pose);
    };
    auto z_turn = [](float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); };

    // With a fade of zero Bend has full weight at once. Half of its one second gives 45 of 90
    // degrees and x = 0.5.
    transitions.play(player, built.nodes[0], 0.0f).repeat();
    frame(0.5f);
    EXPECT_TRUE(same_rotation(pose.node(spine).rotation, z_turn(45.0f)));
    EXPECT_NEAR(pose.node(hips).translation.x, 0.5f, 1e-6f);
    // Bend has no channel for Head, and the pose marks that as absent rather than giving an
    // identity rotation.
    EXPECT_FALSE(pose.node(head).has_rotation);

    transitions.play(player, built.nodes[1], 0.5f);
    frame(0.25f); // half way: Bend at 0.75 s, Nod at 0.25 s, weights 0.5 each
    // Hips: Bend (0.75, 0, 0), Nod on its spline at u = 0.125: 2 × (3u² − 2u³) = 0.0859375.
    EXPECT_NEAR(pose.node(hips).translation.x, 0.375f, 1e-5f);
    // Half of the 0.0859375 worked out above, as Bend contributes y = 0 at equal weight. In the
    // same way x is half of Bend's 0.75.
    EXPECT_NEAR(pose.node(hips).translation.y, 0.04296875f, 1e-5f);
    // Only Bend moves the spine, so it keeps Bend's pose; only Nod the head, still on its first key.
    EXPECT_TRUE(same_rotation(pose.node(spine).rotation, z_turn(67.5f)));
    EXPECT_TRUE(same_rotation(pose.node(head).rotation, glm::quat(1, 0, 0, 0)));

    frame(0.25f); // the fade is over: Nod alone at 0.5 s
    // Once faded out, Bend is dropped from the player and no longer pulls on the pose; x therefore
    // returns to 0 below.
    EXPECT_FALSE(player.is_playing_animation(built.nodes[0]));
    EXPECT_TRUE(
        same_rotation(pose.node(head).rotation, glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0))));
    // A quarter of the way through the two seconds, u = 0.25, so y = 2 × (0.1875 − 0.03125) =
    // 0.3125. The head's step key lies at exactly 0.5 s and already applies.
    EXPECT_NEAR(pose.node(hips).translation.y, 2.0f * (3 * 0.0625f - 2 * 0.015625f), 1e-5f);
    EXPECT_NEAR(pose.node(hips).translation.x, 0.0f, 1e-6f);

    // Nod was started without repeat(), so the time beyond its two seconds is held at the end,
    // where Hips is at (0, 2, 0).
    frame(2.0f); // played once: holds the last key
    EXPECT_TRUE(player.animation(built.nodes[1])->is_finished());
    EXPECT_NEAR(pose.node(hips).translation.y, 2.0f, 1e-6f);
}

} // namespace
