/*
 * Runs a small app with no window or render plugin over a model it has just written to disk, plays
 * one clip on it in hand-fed time steps and copies the result out as plain draw data. The app is
 * local to the function, so meshes, materials and matrices are copied into the returned parts
 * before its world is destroyed. The order matters: the scene has to be loaded before its
 * animation player can be reached, and the clip has to be stepped before the meshes are collected.
 */
#include "posed_fixture.hpp"

#include <algorithm>

#include "eng/assets/asset_plugin.hpp"
#include "eng/ecs.hpp"
#include "eng/scene/animation_transitions.hpp"
#include "eng/scene/scene_plugin.hpp"
#include "eng/scene/skin_palette.hpp"
#include "gltf_fixture.hpp"

namespace eng::test {

std::vector<PosedPart> posed_fixture(const std::filesystem::path& folder, int clip, float seconds) {
    write_skinned_fixture(folder / "rig.glb", GltfForm::Binary);
    App app;
    app.add_plugins(CorePlugins{}, AssetPlugin{folder}, ScenePlugin{});
    app.insert_resource(TimeSource::manual(Duration(0)));
    World& w = app.world();
    const auto& server = w.resource<const AssetServer>();
    Entity root = w.spawn(SceneRoot{server.load<SceneAsset>("rig.glb#Scene0")}, Transform::identity());
    auto clip_handle = server.load<AnimationClip>("rig.glb#Animation" + std::to_string(clip));
    for (int i = 0; i < 3; ++i) {
        server.wait_idle();
        app.update();
    }
    std::vector<PosedPart> parts;
    // No instance means the scene did not spawn; the caller then gets an empty list.
    const auto* instance = w.get<const SceneInstance>(root);
    if (instance == nullptr)
        return parts;
    Entity top = instance->nodes[0];
    auto built = graph_from_clips({clip_handle});
    auto graph = w.resource<Assets<AnimationGraph>>().add(built.graph);
    AnimationTransitions transitions;
    transitions.play(*w.get<AnimationPlayer>(top), built.nodes[0], 0.0f);
    w.insert(top, AnimationGraphHandle{graph}, std::move(transitions));
    // In frames of at most a quarter second: one frame never moves virtual time further.
    for (float left = seconds; left > 0.0f; left -= 0.25f) {
        // For 0.6 seconds the steps are 0.25, 0.25 and 0.1. Zero or less runs no frame, so the
        // parts keep the pose left by loading.
        w.resource<TimeSource>().manual_delta = seconds_to_duration(std::min(left, 0.25f));
        app.update();
    }
    const auto& meshes = w.resource<const Assets<Mesh>>();
    const auto& materials = w.resource<const Assets<SceneMaterial>>();
    w.query<Entity, const SceneMesh, const GlobalTransform>().each(
        [&](Entity e, const SceneMesh& sm, const GlobalTransform& g) {
            const Mesh* mesh = meshes.get(sm.mesh);
            const SceneMaterial* material = materials.get(sm.material);
            if (mesh == nullptr || material == nullptr)
                return;
            PosedPart part;
            part.material = material->material;
            // The palette's joint matrices already carry the model's placement, so world stays
            // identity here; setting it to g.matrix as well would place the mesh twice.
            if (const auto* palette = w.get<const SkinPalette>(e)) {
                part.mesh = skin_mesh_on_cpu(*mesh, palette->joints);
            } else {
                part.mesh = *mesh;
                part.world = g.matrix;
            }
            parts.push_back(std::move(part));
        });
    return parts;
}

} // namespace eng::test
