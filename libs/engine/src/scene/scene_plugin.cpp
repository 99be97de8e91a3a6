/*
 * Runs imported models each frame: animation players are sampled into joint transforms, and the
 * resulting world matrices become skin palettes. The plugin sets the order both rely on: animation
 * writes local transforms, overrides may change them, propagation computes world matrices, and
 * only then are palettes built. Scene spawning and image copies happen earlier, in PreUpdate,
 * after asset updates.
 */
#include "eng/scene/scene_plugin.hpp"

#include "eng/assets/asset_plugin.hpp"
#include "eng/ecs/query.hpp"
#include "eng/render/render_components.hpp"
#include "eng/scene/animation_transitions.hpp"
#include "eng/scene/skin_palette.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/global_transform.hpp"
#include "eng/transform/transform.hpp"
#include "eng/transform/transform_plugin.hpp"

#include <utility>

namespace eng {

void animate_players(World& world, Local<AnimationPose> pose) {
    const auto* graphs = world.get_resource<const Assets<AnimationGraph>>();
    const auto* clips = world.get_resource<const Assets<AnimationClip>>();
    const auto* time = world.get_resource<const Time>();
    if (graphs == nullptr || clips == nullptr)
        return;
    // Without a Time resource the step is zero, so players are still sampled, with no time added.
    float dt = time ? time->delta_secs() : 0.0f;
    world
        .query<AnimationPlayer, const AnimationGraphHandle, const AnimationTargets,
               Opt<AnimationTransitions>>()
        .each([&](AnimationPlayer& player, const AnimationGraphHandle& graph_handle,
                  const AnimationTargets& targets, AnimationTransitions* transitions) {
            const AnimationGraph* graph = graphs->get(graph_handle.graph);
            if (graph == nullptr)
                return;
            if (transitions)
                advance_transitions(*transitions, player, dt);
            advance_player(player, *graph, *clips, dt);
            sample_player(player, *graph, *clips, *pose);
            for (auto node : pose->touched()) {
                // Node indices are the model's, and targets.nodes maps them to entities; an index
                // past its end or an entity without a Transform is skipped.
                if (node >= targets.nodes.size())
                    continue;
                Transform* t = world.get<Transform>(targets.nodes[node]);
                if (t == nullptr)
                    continue;
                const NodePose& p = pose->node(node);
                // Only the channels the pose holds are written, so a pose that only rotates a
                // joint leaves its translation and scale as they were.
                if (p.has_translation)
                    t->translation = p.translation;
                if (p.has_rotation)
                    t->rotation = p.rotation;
                if (p.has_scale)
                    t->scale = p.scale;
            }
        });
}

void update_skin_palettes(World& world) {
    // Shared by all the meshes of one run to reuse its memory; it is resized for each skin and
    // every entry is rewritten below.
    std::vector<glm::mat4> joint_world;
    // Found once rather than by type for each of the frame's thousands of joints.
    const auto* globals = std::as_const(world).find_storage<GlobalTransform>();
    world.query<const SkinnedMesh, SkinJoints>().each([&](const SkinnedMesh& skin, SkinJoints& palette) {
        joint_world.resize(skin.joints.size());
        for (std::size_t j = 0; j < skin.joints.size(); ++j) {
            const GlobalTransform* g = globals ? globals->get(skin.joints[j]) : nullptr;
            // A joint without a world transform gets identity instead of being left out, since
            // palette entries must keep the positions of the joint list.
            joint_world[j] = g ? g->matrix : glm::mat4(1.0f);
        }
        skin_palette(joint_world, skin.inverse_bind_matrices, palette.matrices);
    });
}

void ScenePlugin::build(App& app) {
    init_asset<Mesh>(app);
    init_asset<StandardMaterial>(app);
    app.init_resource<SceneAssetCache>();
    app.add_systems(PreUpdate, spawn_scenes)
        .in_set(SceneSpawnSet{})
        .after(AssetUpdateSet{})
        .named("spawn_scenes");
    // Runs after spawn_scenes so that copies queued by this frame's spawns are tried in the same
    // frame.
    app.add_systems(PreUpdate, copy_loaded_images)
        .in_set(SceneSpawnSet{})
        .after(AssetUpdateSet{})
        .after(spawn_scenes)
        .named("copy_loaded_images");
    // Ordered against propagation directly too: an empty override slot must not break the chain.
    app.configure_sets(PostUpdate, AnimationSystems{})
        .before(JointOverrideSet{})
        .before(TransformPropagateSet{});
    app.configure_sets(PostUpdate, JointOverrideSet{}).before(TransformPropagateSet{});
    app.configure_sets(PostUpdate, SkinPaletteSet{}).after(TransformPropagateSet{});
    app.add_systems(PostUpdate, animate_players).in_set(AnimationSystems{}).named("animate_players");
    app.add_systems(PostUpdate, update_skin_palettes).in_set(SkinPaletteSet{}).named("update_skin_palettes");
}

} // namespace eng
