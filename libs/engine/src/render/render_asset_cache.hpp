#pragma once
// Keeps the renderer's GPU objects in step with the asset stores: uploads on first use,
// re-uploads what the stores report modified, drops what they report removed.

#include <map>
#include <optional>
#include <set>

#include "asset_id_table.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/render_components.hpp"
#include "eng/render/renderer.hpp"

namespace eng {

class RenderAssetCache {
public:
    explicit RenderAssetCache(Renderer& renderer) : renderer_(renderer) {}

    // Applies the stores' change events; call once per frame before drawing.
    void sync(World& world);

    std::optional<MeshId> mesh(World& world, Handle<Mesh> handle);
    std::optional<MaterialId> material(World& world, Handle<StandardMaterial> handle);
    std::optional<MaterialId> extended_material(World& world, Handle<ExtendedMaterial> handle);
    // The render target standing for an image a camera draws into, sized like the image.
    std::optional<TextureId> render_target(World& world, Handle<Image> handle);
    std::uint32_t gl_texture_of_target(AssetId image) const;
    std::optional<TextureId> existing_target(AssetId image) const;

private:
    // Absent while the image is not loaded; `refused` says the renderer turned it down (the
    // material then does without it).
    std::optional<TextureId> texture(World& world, const ImageRef& ref, bool* refused = nullptr);
    // Drops the texture made from the image; true when materials must look again.
    bool forget_texture(const ImageRef& ref);
    // Renderer ids for every texture of the material; false when one is not available yet.
    bool resolve(World& world, const StandardMaterial& in, RenderMaterial& out);
    bool resolve_extension(World& world, const ExtendedMaterial& in, std::vector<ExtensionTexture>& out);
    // Ids count from 1 in every store, so each store keeps its own refusals.
    template <class Key>
    void warn_once(World& world, std::set<Key>& failed, const Key& key, const std::string& text);
    template <class M>
    void track_material_events(World& world, AssetIdTable<MaterialId>& made, std::set<AssetId>& pending);

    Renderer& renderer_;
    AssetIdTable<MeshId> meshes_;
    std::map<ImageRef, TextureId> textures_;
    std::map<AssetId, TextureId> targets_;
    AssetIdTable<MaterialId> materials_;
    AssetIdTable<MaterialId> extended_;
    std::set<AssetId> pending_materials_; // drawn without some texture until it arrives
    std::set<AssetId> pending_extended_;
    std::set<AssetId> failed_meshes_;
    std::set<ImageRef> failed_textures_;
    std::set<AssetId> failed_extended_;
};

} // namespace eng
