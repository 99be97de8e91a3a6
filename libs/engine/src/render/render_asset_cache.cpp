/*
 * Maps asset ids to renderer ids, creating the GPU object the first time a mesh, material or
 * render target is asked for. sync drains the stores' events, forgets or refreshes what they
 * touch, and then retries materials waiting in the pending sets. A material whose textures are
 * still loading is handed over incomplete and stays pending until they are settled. Refusals by
 * the renderer are remembered in the failed sets, so a bad asset is neither retried nor reported
 * each frame.
 */
#include "render_asset_cache.hpp"

#include "eng/assets/assets.hpp"
#include "eng/diagnostics/log.hpp"

namespace eng {
namespace {

template <class T>
Assets<T>& store(World& world) {
    return world.init_resource<Assets<T>>();
}

// Swapping with an empty vector gives the memory back; clear() would keep the capacity.
template <class V>
void release(std::vector<V>& v) {
    std::vector<V>().swap(v);
}

// The arrays of an uploaded mesh that asked not to be kept go, capacity and all; what describes
// the mesh stays.
void drop_uploaded(Assets<Mesh>& meshes, Handle<Mesh> handle) {
    // Callers come here only after the renderer has accepted the mesh, so a refused one keeps its
    // arrays.
    Mesh* m = meshes.get_mut_silently(handle);
    if (m == nullptr || m->keep_data_after_upload)
        return;
    release(m->positions);
    release(m->normals);
    release(m->uv0);
    release(m->colors);
    release(m->tangents);
    release(m->joints);
    release(m->weights);
    release(m->indices);
}

} // namespace

// Removed materials leave the renderer; modified ones are re-resolved this frame.
template <class M>
void RenderAssetCache::track_material_events(World& world, AssetIdTable<MaterialId>& made,
                                             std::set<AssetId>& pending) {
    for (const AssetEvent& e : store<M>(world).take_events()) {
        // A material not drawn yet has no entry and needs no work: its first use reads the current
        // state.
        const MaterialId* id = made.find(e.id);
        if (id == nullptr)
            continue;
        if (e.kind == AssetEventKind::Removed) {
            renderer_.remove_material(*id);
            made.erase(e.id);
            // Each pending id must also be in the made table, because sync dereferences the lookup
            // without a check. Both entries therefore go together.
            pending.erase(e.id);
        } else {
            pending.insert(e.id);
        }
    }
}

template <class Key>
void RenderAssetCache::warn_once(World& world, std::set<Key>& failed, const Key& key,
                                 const std::string& text) {
    // insert reports true only for a new key, so the warning appears once until the key is erased
    // again.
    if (failed.insert(key).second)
        log_warn(world, text);
}

// The order matters: texture changes are handled before materials are resolved, so that materials
// pick up the new texture ids in the same call.
void RenderAssetCache::sync(World& world) {
    bool textures_changed = false;
    for (const AssetEvent& e : store<Mesh>(world).take_events()) {
        failed_meshes_.erase(e.id); // a changed mesh may be taken now
        const MeshId* id = meshes_.find(e.id);
        // Not uploaded yet, so there is nothing to update; mesh() will take the current data on
        // first use.
        if (id == nullptr)
            continue;
        if (e.kind == AssetEventKind::Removed) {
            renderer_.remove_mesh(*id);
            meshes_.erase(e.id);
        } else if (const Mesh* m = store<Mesh>(world).get(Handle<Mesh>{e.id})) {
            // After a refused update the id stays in meshes_, so mesh() goes on returning it.
            // Since the failure mark is erased on each event, a further bad change warns again.
            if (auto r = renderer_.update_mesh(*id, *m); !r.ok())
                warn_once(world, failed_meshes_, e.id, "mesh update refused: " + r.error());
            else
                drop_uploaded(store<Mesh>(world), Handle<Mesh>{e.id});
        }
    }
    for (const AssetEvent& e : store<Image>(world).take_events()) {
        // An image can be a camera's target and also a material's texture, so both tables are
        // checked for the same event.
        if (auto t = targets_.find(e.id); t != targets_.end()) {
            const Image* img = store<Image>(world).get(Handle<Image>{e.id});
            if (e.kind == AssetEventKind::Removed || !img) {
                renderer_.remove_texture(t->second);
                targets_.erase(t);
            } else {
                // The target keeps its TextureId through a resize, so the entry in targets_ stays
                // as it is.
                renderer_.resize_render_target(t->second, {img->width, img->height});
            }
        }
        // forget_texture stands on the left of || so that it still runs once the flag is true;
        // swapped, later textures would be skipped.
        textures_changed = forget_texture(ImageRef(Handle<Image>{e.id})) || textures_changed;
    }
    for (const AssetEvent& e : store<TextureData>(world).take_events())
        textures_changed = forget_texture(ImageRef(Handle<TextureData>{e.id})) || textures_changed;
    track_material_events<StandardMaterial>(world, materials_, pending_materials_);
    track_material_events<ExtendedMaterial>(world, extended_, pending_extended_);
    if (textures_changed) {
        // A replaced texture gets a new id: every material re-resolves its textures.
        materials_.each([&](AssetId id, MaterialId) { pending_materials_.insert(id); });
        extended_.each([&](AssetId id, MaterialId) { pending_extended_.insert(id); });
    }
    // The iterator moves on either through erase or through std::next, since an erased element's
    // iterator is no longer valid.
    for (auto it = pending_materials_.begin(); it != pending_materials_.end();) {
        const StandardMaterial* m = store<StandardMaterial>(world).get(Handle<StandardMaterial>{*it});
        RenderMaterial resolved;
        const bool complete = m && resolve(world, *m, resolved);
        // Set even when incomplete, so the textures that have arrived show while the rest load.
        if (m)
            renderer_.set_material(*materials_.find(*it), resolved);
        // Leaves the set when nothing is awaited or the asset is gone; otherwise it is tried again
        // at the next sync.
        it = complete || !m ? pending_materials_.erase(it) : std::next(it);
    }
    for (auto it = pending_extended_.begin(); it != pending_extended_.end();) {
        const ExtendedMaterial* m = store<ExtendedMaterial>(world).get(Handle<ExtendedMaterial>{*it});
        bool complete = false;
        if (m) {
            RenderMaterial base;
            std::vector<ExtensionTexture> textures;
            complete = resolve(world, m->base, base);
            // The call comes before && because it also fills textures, which are needed even if
            // the base is incomplete.
            complete = resolve_extension(world, *m, textures) && complete;
            const MaterialId id = *extended_.find(*it);
            renderer_.set_material(id, base);
            (void)renderer_.set_extension_data(id, m->uniform_data, textures);
        }
        it = complete || !m ? pending_extended_.erase(it) : std::next(it);
    }
}

// Empty means either not loaded, which a later call may find changed, or refused, which holds
// until sync sees an event for the mesh.
std::optional<MeshId> RenderAssetCache::mesh(World& world, Handle<Mesh> handle) {
    if (const MeshId* id = meshes_.find(handle.id))
        return *id;
    if (failed_meshes_.count(handle.id))
        return std::nullopt;
    const Mesh* m = store<Mesh>(world).get(handle);
    if (!m)
        return std::nullopt; // not loaded yet
    auto id = renderer_.add_mesh(*m);
    if (!id.ok()) {
        warn_once(world, failed_meshes_, handle.id, "mesh refused: " + id.error());
        return std::nullopt;
    }
    meshes_.emplace(handle.id, id.value());
    // Only after the upload succeeded: the arrays may be freed here, and the renderer has to have
    // read them first.
    drop_uploaded(store<Mesh>(world), handle);
    return id.value();
}

// True also when only a refusal was forgotten, as materials that did without the image must then
// look again.
bool RenderAssetCache::forget_texture(const ImageRef& ref) {
    // A refused image that changed may be taken now: its materials try it again.
    bool changed = failed_textures_.erase(ref) > 0;
    if (auto t = textures_.find(ref); t != textures_.end()) {
        renderer_.remove_texture(t->second);
        textures_.erase(t);
        changed = true;
    }
    return changed;
}

// Has three outcomes: an id; empty with refused set, which is final until the image changes; and
// empty with refused untouched, meaning still loading. The flag is never set to false here, so
// callers start it at false.
std::optional<TextureId> RenderAssetCache::texture(World& world, const ImageRef& ref, bool* refused) {
    if (auto it = textures_.find(ref); it != textures_.end())
        return it->second;
    if (failed_textures_.count(ref)) {
        if (refused)
            *refused = true;
        return std::nullopt;
    }
    // Just a starting value: both branches below either return or replace it, so this text is not
    // reported.
    ew::Result<TextureId, std::string> made = ew::err(std::string("not loaded"));
    if (ref.store == ImageRef::Store::Image) {
        Image* img = store<Image>(world).get_mut_silently(Handle<Image>{ref.id});
        if (!img)
            return std::nullopt;
        made = renderer_.add_texture(texture_from_image(*img));
        // Only the pixels go; width and height stay, and render_target still reads them.
        if (made.ok() && !img->keep_pixels_after_upload)
            std::vector<std::uint8_t>().swap(img->pixels);
    } else {
        TextureData* data = store<TextureData>(world).get_mut_silently(Handle<TextureData>{ref.id});
        if (!data)
            return std::nullopt;
        made = renderer_.add_texture(*data);
        if (made.ok() && !data->keep_data_after_upload)
            std::vector<std::uint8_t>().swap(data->data);
    }
    if (!made.ok()) {
        warn_once(world, failed_textures_, ref, "texture refused: " + made.error());
        if (refused)
            *refused = true;
        return std::nullopt;
    }
    textures_.emplace(ref, made.value());
    return made.value();
}

// Returns true once each texture has an id or was refused, since waiting for a refused one would
// keep the material pending for nothing. With the base texture uploaded and the normal map still
// loading, out has the base id and the result is false.
bool RenderAssetCache::resolve(World& world, const StandardMaterial& in, RenderMaterial& out) {
    bool complete = true;
    out = map_textures<TextureId>(in, [&](const ImageRef& ref) {
        bool refused = false;
        auto t = texture(world, ref, &refused);
        complete = complete && (t.has_value() || refused);
        return t;
    });
    return complete;
}

bool RenderAssetCache::resolve_extension(World& world, const ExtendedMaterial& in,
                                         std::vector<ExtensionTexture>& out) {
    bool complete = true;
    for (const ExtensionImage& t : in.textures) {
        // The entry is added even without a texture, so the renderer still learns of the binding
        // and its dimension.
        ExtensionTexture e{t.binding, t.dimension, std::nullopt};
        if (t.image) {
            bool refused = false;
            e.texture = texture(world, *t.image, &refused);
            complete = complete && (e.texture.has_value() || refused);
        }
        // Appends without clearing, so callers pass an empty list.
        out.push_back(e);
    }
    return complete;
}

std::optional<MaterialId> RenderAssetCache::material(World& world, Handle<StandardMaterial> handle) {
    if (const MaterialId* id = materials_.find(handle.id))
        return *id;
    const StandardMaterial* m = store<StandardMaterial>(world).get(handle);
    if (!m)
        return std::nullopt;
    RenderMaterial resolved;
    // An incomplete material is still added below, so the mesh is drawn at once and sync fills in
    // the textures later.
    if (!resolve(world, *m, resolved))
        pending_materials_.insert(handle.id);
    const MaterialId id = renderer_.add_material(resolved);
    materials_.emplace(handle.id, id);
    return id;
}

// Nothing is made until both the material and its shader text are loaded, as the renderer needs
// the source to build the extension. Missing textures do not hold it back.
std::optional<MaterialId> RenderAssetCache::extended_material(World& world, Handle<ExtendedMaterial> handle) {
    if (const MaterialId* id = extended_.find(handle.id))
        return *id;
    if (failed_extended_.count(handle.id))
        return std::nullopt;
    const ExtendedMaterial* m = store<ExtendedMaterial>(world).get(handle);
    if (!m)
        return std::nullopt;
    const ShaderSource* shader = store<ShaderSource>(world).get(m->fragment_shader);
    if (!shader)
        return std::nullopt; // the shader file is still loading (or failed: the loader warned)
    RenderExtendedMaterial r;
    bool complete = resolve(world, m->base, r.base);
    complete = resolve_extension(world, *m, r.extension.textures) && complete;
    r.extension.shader_name = shader->path;
    r.extension.fragment_source = shader->text;
    r.extension.uniform_data = m->uniform_data;
    auto id = renderer_.add_extended_material(r);
    if (!id.ok()) {
        warn_once(world, failed_extended_, handle.id, id.error());
        return std::nullopt;
    }
    // Marked pending only after the renderer accepted it, which keeps the pending ids a subset of
    // extended_.
    if (!complete)
        pending_extended_.insert(handle.id);
    extended_.emplace(handle.id, id.value());
    return id.value();
}

// Takes its size from the image on first use; later size changes arrive through sync.
std::optional<TextureId> RenderAssetCache::render_target(World& world, Handle<Image> handle) {
    if (auto it = targets_.find(handle.id); it != targets_.end())
        return it->second;
    const Image* img = store<Image>(world).get(handle);
    if (!img)
        return std::nullopt;
    const TextureId id = renderer_.create_render_target({img->width, img->height});
    targets_.emplace(handle.id, id);
    return id;
}

// Only looks up, never creates, so it can be const and is empty until a camera has drawn into the
// image.
std::optional<TextureId> RenderAssetCache::existing_target(AssetId image) const {
    auto it = targets_.find(image);
    return it == targets_.end() ? std::nullopt : std::optional<TextureId>(it->second);
}

std::uint32_t RenderAssetCache::gl_texture_of_target(AssetId image) const {
    auto it = targets_.find(image);
    // 0 is GL's name for no texture.
    return it == targets_.end() ? 0u : renderer_.gl_texture(it->second);
}

} // namespace eng
