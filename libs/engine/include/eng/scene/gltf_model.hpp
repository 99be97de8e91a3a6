#pragma once
// A glTF file imported into plain data: nodes, meshes split per primitive, materials as
// standard-material descriptions, skins, animation clips and scenes. Spawning turns this into
// entities, meshes and materials; nothing here needs a window.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_precision.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "eng/assets/asset_id.hpp"
#include "eng/assets/image.hpp"
#include "eng/scene/animation_clip.hpp"

namespace eng {

struct NodeTransform {
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

struct GltfNode {
    std::string name; // empty when the file gives none
    NodeTransform transform;
    std::vector<std::uint32_t> children;
    std::optional<std::uint32_t> mesh;
    std::optional<std::uint32_t> skin;
};

// One drawable piece of a mesh: triangle lists only, indices always present.
struct MeshPrimitive {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;   // empty or one per position
    std::vector<glm::vec2> uv0;       // empty or one per position
    std::vector<glm::vec4> colors;    // linear RGBA; empty or one per position
    std::vector<glm::vec4> tangents;  // xyz and handedness in w; empty or one per position
    std::vector<glm::u16vec4> joints; // skin joint slots; empty or one per position
    std::vector<glm::vec4> weights;   // empty or one per position
    std::vector<std::uint32_t> indices;
    std::optional<std::uint32_t> material; // index into the file's materials
};

struct GltfMesh {
    std::string name;
    std::vector<MeshPrimitive> primitives;
};

// An image of the file: decoded here when embedded, or another asset file it depends on.
struct GltfImage {
    Image embedded;         // valid when `external` is not
    Handle<Image> external; // an image file next to the model
};

struct TextureRef {
    std::uint32_t image = 0; // index into the file's images
    std::uint32_t uv_set = 0;
    ImageSampler sampler;
};

enum class GltfAlphaMode : std::uint8_t { Opaque, Mask, Blend };

// The file's metallic-roughness material, described for the renderer's standard material.
// Colours are linear, as the format stores its factors.
struct MaterialDesc {
    std::string name;
    glm::vec4 base_color{1.0f};
    std::optional<TextureRef> base_color_texture;
    float metallic = 1.0f;
    float perceptual_roughness = 1.0f;
    std::optional<TextureRef> metallic_roughness_texture; // roughness in G, metallic in B
    glm::vec3 emissive{0.0f};                             // already times any emissive strength
    std::optional<TextureRef> emissive_texture;
    std::optional<TextureRef> normal_map_texture;
    float normal_scale = 1.0f;
    std::optional<TextureRef> occlusion_texture;
    float occlusion_strength = 1.0f;
    GltfAlphaMode alpha_mode = GltfAlphaMode::Opaque;
    float alpha_cutoff = 0.5f;
    bool double_sided = false;
    bool unlit = false;
};

struct SkinData {
    std::string name;
    std::vector<std::uint32_t> joints;            // node indices
    std::vector<glm::mat4> inverse_bind_matrices; // one per joint
};

struct GltfScene {
    std::string name;
    std::vector<std::uint32_t> roots; // node indices
};

struct GltfModel {
    std::vector<GltfNode> nodes;
    std::vector<GltfMesh> meshes;
    std::vector<MaterialDesc> materials;
    std::vector<GltfImage> images;
    std::vector<SkinData> skins;
    std::vector<AnimationClip> clips;
    std::vector<GltfScene> scenes;
    std::uint32_t default_scene = 0;
};

// "model.glb#Scene0": one scene of a loaded model file, ready to spawn.
struct SceneAsset {
    Handle<GltfModel> model;
    std::uint32_t scene = 0;
};

// Labels of the parts of a model file, as loaded with "<path>#<label>".
std::string scene_label(std::uint32_t index);     // "Scene<index>"
std::string animation_label(std::uint32_t index); // "Animation<index>"

} // namespace eng
