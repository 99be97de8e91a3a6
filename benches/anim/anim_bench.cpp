// 200 skinned models of 20 joints each, every one playing a looping clip and cross-fading into
// a second one, sampled, blended, turned into joint world matrices and a skinning palette
// every frame. Prints microseconds per frame: once for the animation code alone, once for a
// whole app frame with the models spawned as entity trees (animation, transform propagation
// and skin palettes).

#include <cmath>
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "eng/assets/asset_plugin.hpp"
#include "eng/ecs.hpp"
#include "eng/scene/animation_pose.hpp"
#include "eng/scene/animation_transitions.hpp"
#include "eng/scene/scene_plugin.hpp"
#include "eng/scene/skin_palette.hpp"

namespace {

// Both benchmarks share these sizes, so their times compare the same load of 200 × 20 = 4000
// joints a frame.
constexpr int kModels = 200;
constexpr int kJoints = 20;
constexpr float kFrame = 1.0f / 60.0f;

// A clip moving every joint of a chain: a swaying rotation (linear, 9 keys) and a bobbing
// translation (cubic spline, 5 keys).
eng::AnimationClip make_clip(float phase, float duration, std::uint32_t first_target = 0) {
    eng::AnimationClip clip;
    clip.duration = duration;
    for (std::uint32_t j = 0; j < kJoints; ++j) {
        eng::AnimationChannel rot{
            j + first_target, eng::ChannelProperty::Rotation, eng::Interpolation::Linear, {}, {}};
        // Both ends are included, so a 1.2 s clip has a key every 0.15 s, from 0 to 1.2.
        for (int k = 0; k <= 8; ++k) {
            float t = duration * float(k) / 8.0f;
            float a = 0.3f * std::sin(phase + float(j) * 0.4f + float(k));
            rot.times.push_back(t);
            rot.values.push_back(eng::xyzw_from_quat(glm::angleAxis(a, glm::vec3(0, 0, 1))));
        }
        eng::AnimationChannel pos{
            j + first_target, eng::ChannelProperty::Translation, eng::Interpolation::CubicSpline, {}, {}};
        // A cubic spline key holds three values, in-tangent, value and out-tangent, so 5 times
        // need 15 values. The zero tangents make the motion level out at each key.
        for (int k = 0; k <= 4; ++k) {
            pos.times.push_back(duration * float(k) / 4.0f);
            glm::vec4 v(0.0f, 1.0f + 0.05f * std::sin(phase + float(k)), 0.0f, 0.0f);
            pos.values.insert(pos.values.end(), {glm::vec4(0.0f), v, glm::vec4(0.0f)});
        }
        clip.channels.push_back(std::move(rot));
        clip.channels.push_back(std::move(pos));
    }
    return clip;
}

struct Model {
    eng::AnimationPlayer player;
    eng::AnimationTransitions transitions;
    // Indexed by animation target and sized up front, because the frame loop writes to it without
    // growing it.
    std::vector<eng::NodeTransform> locals = std::vector<eng::NodeTransform>(kJoints);
    std::vector<glm::mat4> world = std::vector<glm::mat4>(kJoints);
    std::vector<glm::mat4> palette;
    float until_switch = 0.0f;
    // Has to agree with the clip started during setup, as the first switch flips it to choose the
    // other one.
    bool on_walk = true;
};

void BM_Animate200SkinnedModels(benchmark::State& state) {
    eng::Assets<eng::AnimationClip> clips;
    auto walk = clips.add(make_clip(0.0f, 1.2f));
    auto run = clips.add(make_clip(1.0f, 0.8f));
    // The order of this list fixes the meaning of built.nodes: 0 is walk, 1 is run.
    auto built = eng::graph_from_clips({walk, run});
    // In the bind pose joint j stands at height j, so its inverse moves points down by j; for
    // joint 3 that is a translation of (0, -3, 0).
    std::vector<glm::mat4> inverse_binds(kJoints);
    for (int j = 0; j < kJoints; ++j)
        inverse_binds[j] = glm::inverse(glm::translate(glm::mat4(1.0f), glm::vec3(0, float(j), 0)));

    std::vector<Model> models(kModels);
    for (int i = 0; i < kModels; ++i) {
        models[i].transitions.play(models[i].player, built.nodes[0], 0.0f).repeat();
        // Has to follow play, which makes the node active on this player. The offsets spread the
        // models over the clip: model 50 starts at 0.5 s.
        models[i].player.animation_mut(built.nodes[0])->seek_time = 0.01f * float(i);
        // Staggers the first switch from 0.5 s for model 0 to 2.49 s for model 199, so the fades
        // don't all start in one frame.
        models[i].until_switch = 0.5f + 0.01f * float(i);
    }
    // One pose serves every model in turn, so its joints are copied into the model's own locals
    // before the next model is sampled.
    eng::AnimationPose pose;
    for (auto _ : state) {
        for (auto& m : models) {
            // Keep a cross-fade going most of the time: switch clips every ~0.6 s, fading 0.25 s.
            m.until_switch -= kFrame;
            if (m.until_switch <= 0.0f) {
                // Flipped before play, so the index below names the clip being faded in.
                m.on_walk = !m.on_walk;
                m.transitions.play(m.player, built.nodes[m.on_walk ? 0 : 1], 0.25f).repeat();
                m.until_switch = 0.6f;
            }
            // Fade first, then clip time, then sampling: the pose has to reflect this frame's step
            // of both.
            eng::advance_transitions(m.transitions, m.player, kFrame);
            eng::advance_player(m.player, built.graph, clips, kFrame);
            eng::sample_player(m.player, built.graph, clips, pose);
            // Targets are used directly as indices into locals. That holds because these clips
            // were made with first_target 0, giving 0 to 19; an offset of 1 would reach 20, past
            // the end.
            for (auto t : pose.touched()) {
                const auto& p = pose.node(t);
                if (p.has_translation)
                    m.locals[t].translation = p.translation;
                if (p.has_rotation)
                    m.locals[t].rotation = p.rotation;
                // Neither clip has a scale channel, so the scale set at construction stays.
                if (p.has_scale)
                    m.locals[t].scale = p.scale;
            }
            // A chain: each joint is the child of the one before (as transform propagation
            // computes it).
            m.world[0] = eng::node_matrix(m.locals[0]);
            // Runs from parent to child, since world[j - 1] must already hold this frame's matrix
            // when joint j is computed.
            for (int j = 1; j < kJoints; ++j)
                m.world[j] = eng::affine_product(m.world[j - 1], eng::node_matrix(m.locals[j]));
            eng::skin_palette(m.world, inverse_binds, m.palette);
            // Nothing reads the palette, so this keeps the compiler from dropping the work that
            // fills it.
            benchmark::DoNotOptimize(m.palette.data());
        }
    }
    state.SetLabel("time = microseconds per frame of 200 models x 20 joints");
}

// A model file in memory: node 0 the top, nodes 1..20 a chain of joints 1 apart, node 21 a
// skinned column bound ring by ring to the joints.
eng::GltfModel chain_model() {
    eng::GltfModel m;
    m.nodes.resize(kJoints + 2);
    m.nodes[0].children = {1, kJoints + 1};
    for (std::uint32_t j = 1; j <= kJoints; ++j) {
        m.nodes[j].name = "Joint" + std::to_string(j);
        // Translations are relative to the parent: joint 1 sits on the top node and each later one
        // adds 1, so joint 5 rests at height 4.
        m.nodes[j].transform.translation = glm::vec3(0, j == 1 ? 0.0f : 1.0f, 0);
        if (j < kJoints)
            m.nodes[j].children = {j + 1};
    }
    // Indices into m.meshes and m.skins, whose single entries are pushed further down.
    m.nodes[kJoints + 1].mesh = 0;
    m.nodes[kJoints + 1].skin = 0;
    eng::MeshPrimitive p;
    for (std::uint32_t r = 0; r < kJoints; ++r)
        for (int c = 0; c < 4; ++c) {
            // The low bit of c picks the side in x and the high bit the side in z, so c = 2 gives
            // (-0.2, r, 0.2). 20 rings make 80 vertices.
            p.positions.push_back({c % 2 ? 0.2f : -0.2f, float(r), c / 2 ? 0.2f : -0.2f});
            // A position in skin.joints, not a node index: ring r uses entry r, which is node r +
            // 1.
            p.joints.push_back({std::uint16_t(r), 0, 0, 0});
            p.weights.push_back({1, 0, 0, 0});
        }
    // Each run of three neighbouring vertices becomes a triangle: 80 vertices give 78 triangles.
    // Adding 2 to i avoids the unsigned wrap that size() - 2 would have on an empty list.
    for (std::uint32_t i = 0; i + 2 < p.positions.size(); ++i)
        p.indices.insert(p.indices.end(), {i, i + 1, i + 2});
    m.meshes.push_back({"Column", {p}});
    eng::SkinData skin;
    // The joints and their inverse bind matrices are pushed together, as the two lists are matched
    // by position.
    for (std::uint32_t j = 1; j <= kJoints; ++j) {
        skin.joints.push_back(j);
        skin.inverse_bind_matrices.push_back(
            glm::inverse(glm::translate(glm::mat4(1.0f), glm::vec3(0, float(j - 1), 0))));
    }
    m.skins.push_back(skin);
    m.clips.push_back(make_clip(0.0f, 1.2f, 1)); // only its presence matters: a player is added
    m.scenes.push_back({"Main", {0}});
    return m;
}

void BM_AppFrame200SkinnedModels(benchmark::State& state) {
    eng::App app;
    app.add_plugins(eng::CorePlugins{}, eng::AssetPlugin{}, eng::ScenePlugin{});
    // Every update advances the game by one fixed 1/60 s step however long it really took, so
    // machine speed doesn't change the animation work.
    app.insert_resource(eng::TimeSource::manual(eng::seconds_to_duration(kFrame)));
    eng::World& w = app.world();
    auto& clips = w.resource<eng::Assets<eng::AnimationClip>>();
    auto walk = clips.add(make_clip(0.0f, 1.2f, 1));
    auto run = clips.add(make_clip(1.0f, 0.8f, 1));
    auto built = eng::graph_from_clips({walk, run});
    auto graph = w.resource<eng::Assets<eng::AnimationGraph>>().add(built.graph);
    eng::GltfModel model = chain_model();
    std::vector<eng::Entity> players;
    for (int i = 0; i < kModels; ++i) {
        // Lays the models out in rows of 20: model 45 stands at x = 5, z = 2.
        eng::Entity root = w.spawn(eng::Transform::from_xyz(float(i % 20), 0, float(i / 20)));
        eng::SceneInstance instance = eng::spawn_scene(w, root, model, eng::AssetId{1}, 0);
        eng::Entity top = instance.nodes[0];
        eng::AnimationTransitions transitions;
        // The player is already on the top node, added by spawn_scene because the model has a
        // clip.
        transitions.play(*w.get<eng::AnimationPlayer>(top), built.nodes[0], 0.0f).repeat();
        w.get<eng::AnimationPlayer>(top)->animation_mut(built.nodes[0])->seek_time = 0.01f * float(i);
        // Inserted only after play has recorded the starting clip in transitions, because the move
        // empties the local object.
        w.insert(top, eng::AnimationGraphHandle{graph}, std::move(transitions));
        players.push_back(top);
    }
    // One update before timing keeps the first-frame work on the new entities out of the
    // measurement.
    app.update();
    std::vector<float> until_switch(kModels);
    std::vector<bool> on_walk(kModels, true);
    for (int i = 0; i < kModels; ++i)
        until_switch[i] = 0.5f + 0.01f * float(i);
    for (auto _ : state) {
        for (int i = 0; i < kModels; ++i) {
            until_switch[i] -= kFrame;
            if (until_switch[i] <= 0.0f) {
                on_walk[i] = !on_walk[i];
                // Switches are made before the update, so the frame being timed already runs the
                // new fade.
                w.get<eng::AnimationTransitions>(players[i])
                    ->play(*w.get<eng::AnimationPlayer>(players[i]), built.nodes[on_walk[i] ? 0 : 1], 0.25f)
                    .repeat();
                until_switch[i] = 0.6f;
            }
        }
        app.update();
    }
    state.SetLabel("time = microseconds per app frame: 200 spawned models x 20 joints");
}

} // namespace

// One iteration is one frame, so the reported time per iteration reads directly as microseconds
// per frame.
BENCHMARK(BM_Animate200SkinnedModels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppFrame200SkinnedModels)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
