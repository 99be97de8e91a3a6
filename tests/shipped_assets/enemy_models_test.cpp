// The shipped enemy models, read through the engine's glTF loader: every model file an enemy
// names loads with its scene and the clips its animation indices name; each is one skinned
// figure under the triangle budget whose clips animate only its joints and last as long as
// the enemy runtime assumes; the walk loops without a pop; and the figures are told apart at
// a glance.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "eng/scene/gltf_model.hpp"
#include "engine_loading.hpp"
#include "shipped_names.hpp"

namespace {

using ew::test::EngineLoading;

constexpr std::size_t kMaxTriangles = 3000;

// Clip index, name and length in seconds. The dying body rests for the death clip's length
// and a landed flyer for its landing clip's, so these stay within a couple of seconds.
struct ExpectedClip {
    std::uint32_t index;
    const char* name;
    float seconds;
    bool loops;
};
constexpr ExpectedClip kClips[] = {
    {0, "walk", 1.0f, true},  {1, "death", 1.2f, false}, {2, "rage", 0.8f, true},
    {3, "fall", 1.0f, false}, {4, "land", 2.0f, false},
};

struct Extent {
    glm::vec3 lo{1e9f}, hi{-1e9f};
    glm::vec3 size() const { return hi - lo; }
};

Extent rest_extent(const eng::GltfModel& m) {
    Extent e;
    for (const auto& mesh : m.meshes)
        for (const auto& p : mesh.primitives)
            for (const auto& v : p.positions) {
                e.lo = glm::min(e.lo, v);
                e.hi = glm::max(e.hi, v);
            }
    return e;
}

std::size_t triangles(const eng::GltfModel& m) {
    std::size_t n = 0;
    for (const auto& mesh : m.meshes)
        for (const auto& p : mesh.primitives)
            n += p.indices.size() / 3;
    return n;
}

// The area-weighted mean base colour of the figure's surfaces.
glm::vec3 mean_colour(const eng::GltfModel& m) {
    glm::vec3 sum(0.0f);
    float weight = 0.0f;
    for (const auto& mesh : m.meshes)
        for (const auto& p : mesh.primitives) {
            if (!p.material)
                continue;
            const float w = static_cast<float>(p.indices.size());
            sum += glm::vec3(m.materials[*p.material].base_color) * w;
            weight += w;
        }
    return weight > 0.0f ? sum / weight : sum;
}

class ShippedModels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        loading = new EngineLoading(ew::test::asset_root());
        files = ew::test::model_files(ew::test::shipped_config());
        std::vector<eng::Handle<eng::GltfModel>> handles;
        missing = loading->load_all<eng::GltfModel>(files, &handles);
        for (std::size_t i = 0; i < files.size(); ++i)
            if (const auto* m = loading->get(handles[i]))
                models[files[i]] = *m;
    }
    static void TearDownTestSuite() {
        delete loading;
        loading = nullptr;
    }
    static inline EngineLoading* loading = nullptr;
    static inline std::vector<std::string> files;
    static inline std::vector<std::string> missing;
    static inline std::map<std::string, eng::GltfModel> models;
};

TEST_F(ShippedModels, EveryEnemyModelLoadsWithItsSceneAndNamedClips) {
    EXPECT_TRUE(missing.empty()) << "did not load: " << ew::test::joined(missing) << "\n"
                                 << ew::test::joined(loading->warnings());
    // The labelled parts the enemy runtime asks for: scene 0 and each clip index it names.
    std::vector<std::string> scenes, clips;
    for (const auto& e : ew::test::shipped_config().enemies) {
        scenes.push_back(e.model + "#" + eng::scene_label(0));
        for (auto index : {std::optional<std::uint64_t>(e.move_anim),
                           std::optional<std::uint64_t>(e.death_anim), e.rage_anim, e.fall_anim, e.land_anim})
            if (index)
                clips.push_back(e.model + "#" + eng::animation_label(static_cast<std::uint32_t>(*index)));
    }
    const auto bad_scenes = loading->load_all<eng::SceneAsset>(scenes);
    EXPECT_TRUE(bad_scenes.empty()) << "did not load: " << ew::test::joined(bad_scenes);
    const auto bad_clips = loading->load_all<eng::AnimationClip>(clips);
    EXPECT_TRUE(bad_clips.empty()) << "did not load: " << ew::test::joined(bad_clips);
}

TEST_F(ShippedModels, EachIsOneSkinnedFigureUnderTheTriangleBudget) {
    for (const auto& [file, m] : models) {
        SCOPED_TRACE(file);
        ASSERT_EQ(m.skins.size(), 1u);
        EXPECT_LE(triangles(m), kMaxTriangles);
        EXPECT_GT(triangles(m), 100u);
        std::size_t skinned_nodes = 0;
        for (const auto& n : m.nodes)
            skinned_nodes += n.skin.has_value() && n.mesh.has_value();
        EXPECT_EQ(skinned_nodes, 1u);
        const auto& skin = m.skins[0];
        for (const auto& mesh : m.meshes)
            for (const auto& p : mesh.primitives) {
                ASSERT_EQ(p.joints.size(), p.positions.size());
                ASSERT_EQ(p.normals.size(), p.positions.size());
                for (const auto& j : p.joints)
                    EXPECT_LT(j.x, skin.joints.size());
            }
        // Feet (or the lowest point) on the ground at the model's origin, facing +Z.
        const Extent e = rest_extent(m);
        EXPECT_NEAR(e.lo.y, 0.0f, 0.12f);
        EXPECT_LT(std::abs(e.lo.x + e.hi.x), 0.2f * e.size().x) << "centred left to right";
    }
}

TEST_F(ShippedModels, ClipsAnimateTheSkinsJointsForTheExpectedLengths) {
    for (const auto& [file, m] : models) {
        SCOPED_TRACE(file);
        ASSERT_GE(m.clips.size(), std::size(kClips));
        const std::set<std::uint32_t> joints(m.skins[0].joints.begin(), m.skins[0].joints.end());
        for (const auto& expected : kClips) {
            SCOPED_TRACE(expected.name);
            const eng::AnimationClip& clip = m.clips[expected.index];
            EXPECT_EQ(clip.name, expected.name);
            EXPECT_NEAR(clip.duration, expected.seconds, 1e-4f);
            std::set<std::uint32_t> animated;
            for (const auto& ch : clip.channels) {
                EXPECT_TRUE(joints.contains(ch.target)) << "channel on node " << ch.target << ", not a joint";
                if (ch.property == eng::ChannelProperty::Rotation)
                    animated.insert(ch.target);
            }
            EXPECT_EQ(animated, joints) << "every joint has a rotation in every clip";
            if (!expected.loops)
                continue;
            // A looping clip ends exactly where it starts: no pop when it wraps.
            for (const auto& ch : clip.channels) {
                ASSERT_FALSE(ch.values.empty());
                EXPECT_EQ(ch.values.front(), ch.values.back()) << "node " << ch.target;
            }
        }
    }
}

TEST_F(ShippedModels, WalkCyclesMoveTheLimbsSmoothly) {
    for (const auto& [file, m] : models) {
        SCOPED_TRACE(file);
        const eng::AnimationClip& walk = m.clips[0];
        float widest = 0.0f;
        for (const auto& ch : walk.channels) {
            if (ch.property != eng::ChannelProperty::Rotation)
                continue;
            for (std::size_t k = 1; k < ch.values.size(); ++k) {
                const float step = glm::angle(eng::quat_from_xyzw(ch.values[k - 1]) *
                                              glm::inverse(eng::quat_from_xyzw(ch.values[k])));
                // Between neighbouring keys a joint turns by less than 40 degrees: no snaps.
                EXPECT_LT(std::min(step, 6.2831853f - step), glm::radians(40.0f)) << "node " << ch.target;
            }
            for (const auto& v : ch.values)
                widest = std::max(widest, glm::angle(eng::quat_from_xyzw(v)));
        }
        EXPECT_GT(widest, glm::radians(15.0f)) << "the walk moves something visibly";
    }
}

TEST_F(ShippedModels, WalkersFlyersBrutesAndChampionsDifferAtAGlance) {
    const auto& config = ew::test::shipped_config();
    // Height as the player sees it: the model's own height times the enemy's scale.
    auto seen_height = [&](const ew::sim::EnemyConfig& e) {
        return rest_extent(models.at(e.model)).size().y * e.model_scale;
    };
    const auto* raider = config.enemy("raider");
    ASSERT_NE(raider, nullptr);
    for (const auto& e : config.enemies) {
        SCOPED_TRACE(e.id);
        ASSERT_TRUE(models.contains(e.model));
        const Extent x = rest_extent(models.at(e.model));
        if (e.aura == "boss" || e.aura == "boss_fire") {
            EXPECT_GT(seen_height(e), 1.6f * seen_height(*raider)) << "a champion towers over a raider";
        }
        if (e.is_flying.value_or(false)) {
            EXPECT_GT(x.size().x, 1.3f * x.size().y) << "a flyer is wider than tall: wings";
        }
    }
    const Extent raider_x = rest_extent(models.at("models/raider.glb"));
    const Extent golem_x = rest_extent(models.at("models/golem.glb"));
    EXPECT_GT(golem_x.size().x, 1.5f * raider_x.size().x) << "the brute is broad";
    const Extent spider_x = rest_extent(models.at("models/spider.glb"));
    EXPECT_GT(spider_x.size().x, 2.0f * spider_x.size().y) << "the spider is low and wide";
    // No two model files share both outline and colouring.
    for (auto a = models.begin(); a != models.end(); ++a)
        for (auto b = std::next(a); b != models.end(); ++b) {
            const glm::vec3 sa = rest_extent(a->second).size(), sb = rest_extent(b->second).size();
            const float shape = glm::length(sa - sb) / std::max(glm::length(sa), glm::length(sb));
            const float tint = glm::length(mean_colour(a->second) - mean_colour(b->second));
            EXPECT_TRUE(shape > 0.12f || tint > 0.05f) << a->first << " and " << b->first << " look alike";
        }
}

// Wings and fins stay in proportion to the body they hang on: a part reaching far out of the
// figure reads as a long flat board whenever it swings edge-on to the camera.
TEST_F(ShippedModels, NoPartReachesFarOutOfTheFigure) {
    for (const auto& [file, model] : models) {
        SCOPED_TRACE(file);
        const glm::vec3 size = rest_extent(model).size();
        EXPECT_LE(size.x, 1.8f * std::max(size.y, size.z)) << "wider than 1.8 times its height or length";
    }
}

} // namespace
