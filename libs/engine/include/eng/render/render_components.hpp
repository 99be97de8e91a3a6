#pragma once
// What entities and resources carry for the renderer. An entity is drawn when it has Mesh3d,
// a material (MeshMaterial3d or ExtendedMaterial3d) and a GlobalTransform, and is visible.

#include <cstdint>
#include <optional>
#include <vector>

#include "eng/assets/asset_id.hpp"
#include "eng/assets/image.hpp"
#include "eng/assets/shader_source.hpp"
#include "eng/render/camera.hpp"
#include "eng/render/lights.hpp"
#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"
#include "eng/render/render_quality.hpp"

namespace eng {

struct Mesh3d {
    Handle<Mesh> mesh;
};

struct MeshMaterial3d {
    Handle<StandardMaterial> material;
};

// A texture of a material extension, at the binding number its shader names.
struct ExtensionImage {
    std::uint32_t binding = 0;
    TextureDimension dimension = TextureDimension::D2;
    std::optional<ImageRef> image; // none: the renderer's white fallback of that dimension
};

// The standard material with a custom main-pass fragment shader from the asset folder
// (see material_extension.hpp for what the shader file sees).
struct ExtendedMaterial {
    StandardMaterial base;
    Handle<ShaderSource> fragment_shader;
    std::vector<std::uint8_t> uniform_data; // std140 block `MaterialExtension`
    std::vector<ExtensionImage> textures;
};

struct ExtendedMaterial3d {
    Handle<ExtendedMaterial> material;
};

// Joint matrices of a skinned mesh (joint world transform × inverse bind, see the scene
// module's skin palette); the mesh's vertices are placed by these, not by its transform.
struct SkinJoints {
    std::vector<glm::mat4> matrices;
};

// Markers: the mesh casts no shadow / receives none.
struct NotShadowCaster {};
struct NotShadowReceiver {};
// Marker: the mesh only casts (a still stand-in casting for a mesh that sways too little for
// its shadow to show it, so the shadow can be kept rather than redrawn every frame).
struct ShadowCasterOnly {};

// A 3-D camera entity (with a GlobalTransform). Without RenderToImage it draws into the window.
struct Camera3d {
    Camera camera;
};

// Redirects a camera into an image asset; the image's width and height set the render size
// (so a reduced render scale is a smaller image) and the renderer re-creates its texture when
// the image is modified.
struct RenderToImage {
    Handle<Image> image;
};

// Resources.
struct ClearColor {
    Color color = Color::srgb(0.17f, 0.17f, 0.17f);
};

struct RenderSettings {
    RenderQuality quality = RenderQuality::Medium;
};

// Per-frame figures of the last rendered frame (all cameras together).
struct RenderStats {
    std::uint32_t draw_calls = 0;
    std::uint32_t shadow_draw_calls = 0;
    std::uint32_t instances = 0;
    std::uint64_t corners = 0;        // main pass and effects, instances counted
    std::uint64_t shadow_corners = 0; // every cascade redrawn this frame
};

} // namespace eng
