#pragma once
// The renderer in the app. Needs the WindowPlugin (its GL context). Registers the asset stores
// Assets<Mesh>, Assets<StandardMaterial>, Assets<ExtendedMaterial>, Assets<TextureData> (and
// Assets<Image> and Assets<ShaderSource> when absent), the resources ClearColor, AmbientLight,
// RenderSettings and RenderStats, and draws every Camera3d in Last, in the set RenderSet.
// Engine parts that draw on top (the UI) order themselves after RenderSet.

#include <cstdint>
#include <memory>
#include <string>

#include "eng/app/app.hpp"
#include "eng/ecs/system_param.hpp"
#include "eng/render/render_components.hpp"
#include "eng/render/render_scene.hpp"
#include "eng/render/renderer.hpp"

namespace eng {

struct RenderSet {};

class RenderAssetCache;

// The renderer and the GPU copies of the asset stores' meshes, textures and materials.
struct RenderDevice {
    std::shared_ptr<Renderer> renderer;
    std::shared_ptr<RenderAssetCache> cache;
    // The GL texture name of an image that a camera renders into (0 when there is none), for
    // drawing the scene image in the UI.
    std::uint32_t gl_texture_of(Handle<Image> image) const;
    // Reads back what a camera drew into the image (rows top first, sRGB bytes).
    ew::Result<PixelImage, std::string> read_image(Handle<Image> image) const;
};

struct RenderPlugin {
    RenderSettings settings;
    void build(App& app);
};

// Draws every camera once (what the plugin's system does each frame). The scene is gathered into
// `scene`, kept from frame to frame for its storage.
void render_world(World& world, Local<RenderScene> scene);

} // namespace eng
