#pragma once
// Scenes, animation and skins in the app.
//
// PreUpdate, after the asset hand-over: `SceneRoot` entities whose scene has loaded get the
// scene's nodes as an entity tree (names, transforms, one entity per primitive, skins, and an
// animation player on the top node when the file has clips); image files the models' textures
// use are copied into each use's colour space and sampling once they have loaded.
// PostUpdate: `AnimationSystems` advance the players and pose their targets, then the
// `JointOverrideSet` slot lets game systems override joints, then transforms propagate, then
// `SkinPaletteSet` computes the joint matrices of every skinned mesh into its `SkinJoints`,
// which the renderer skins it with.

#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "eng/app/app.hpp"
#include "eng/ecs/system_param.hpp"
#include "eng/scene/animation_pose.hpp"
#include "eng/scene/scene_components.hpp"
#include "eng/scene/scene_material.hpp"

namespace eng {

struct SceneSpawnSet {};
struct AnimationSystems {};
struct JointOverrideSet {};
struct SkinPaletteSet {};

// An image of a file as one kind of texture use reads it: a copy in that use's colour space
// and with its sampling.
struct SceneImageUse {
    ImageFormat format = ImageFormat::Rgba8Srgb;
    ImageSampler sampler;
    Handle<Image> image;
};

// A copy of an image file to make once the file has loaded.
struct PendingImageCopy {
    Handle<Image> source;
    SceneImageUse use;
};

// Meshes, materials and embedded images made from model files, one per source part, so every
// copy of a model shares them. Keys start with the model's asset id.
struct SceneAssetCache {
    std::map<std::tuple<std::uint64_t, std::uint32_t, std::uint32_t>, Handle<Mesh>> meshes;
    std::map<std::pair<std::uint64_t, std::uint32_t>, Handle<StandardMaterial>> materials;
    std::map<std::pair<std::uint64_t, std::uint32_t>, std::vector<SceneImageUse>> images;
    std::vector<PendingImageCopy> pending_images;
    Handle<StandardMaterial> default_material;
};

// Spawns scene `scene` of `model` (asset `model_id`) under `root` at once and returns the
// node entities. Primitive entities get `Mesh3d` and `MeshMaterial3d`, skinned ones also
// `SkinnedMesh` and `SkinJoints`. Needs the `Assets<Mesh>`, `Assets<StandardMaterial>`,
// `Assets<Image>` and `SceneAssetCache` resources.
SceneInstance spawn_scene(World& world, Entity root, const GltfModel& model, AssetId model_id,
                          std::uint32_t scene);

void spawn_scenes(World& world);
// Makes the pending copies of image files that have loaded since (a file that failed is
// dropped: its loader has warned, and the material draws without that texture).
void copy_loaded_images(World& world);
void animate_players(World& world, Local<AnimationPose> pose);
void update_skin_palettes(World& world);

struct ScenePlugin {
    void build(App& app);
};

} // namespace eng
