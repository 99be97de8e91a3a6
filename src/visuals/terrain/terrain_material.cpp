/*
 * Puts a finished bake into the world as textures, one shared material and a set of mesh pieces,
 * each piece drawn by its own entity. The LiveTerrain resource records the entities and asset
 * handles, and releasing a ground works from that record alone. Spawning first releases the ground
 * already recorded; a separate check releases one whose entity was despawned elsewhere.
 */
#include "visuals/terrain/terrain_material.hpp"

#include <glm/geometric.hpp>

#include "battle/map_layout.hpp"
#include "eng/assets/asset_server.hpp"
#include "eng/assets/assets.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/mesh_detail.hpp"
#include "eng/transform/transform.hpp"
#include "visuals/terrain/terrain_chunks.hpp"

namespace ew {

namespace {

// Leaves the LiveTerrain resource itself in place: callers pass a reference into it, so they may
// remove it only after this returns. Entities already despawned and asset stores that don't exist
// are skipped.
void release(eng::World& world, const LiveTerrain& live) {
    if (world.contains(live.entity))
        world.despawn(live.entity);
    for (const eng::Entity piece : live.pieces)
        if (world.contains(piece))
            world.despawn(piece);
    // The first piece's full mesh is held only in live.mesh; lighter copies and further pieces are
    // in piece_meshes, so both have to be removed.
    if (auto* meshes = world.get_resource<eng::Assets<eng::Mesh>>()) {
        meshes->remove(live.mesh);
        for (const auto& h : live.piece_meshes)
            meshes->remove(h);
    }
    if (auto* materials = world.get_resource<eng::Assets<eng::ExtendedMaterial>>())
        materials->remove(live.material);
    if (auto* images = world.get_resource<eng::Assets<eng::TextureData>>())
        for (const auto& h : live.images)
            images->remove(h);
}

// With no handle the binding is still listed as a 2-D array, only without an image, so the
// material has the same three bindings whether or not the bake brought detail textures.
eng::ExtensionImage array_binding(std::uint32_t binding, std::optional<eng::Handle<eng::TextureData>> h) {
    eng::ExtensionImage image;
    image.binding = binding;
    image.dimension = eng::TextureDimension::D2Array;
    if (h)
        image.image = eng::ImageRef(*h);
    return image;
}

} // namespace

// Takes the map by value so that its bytes can be moved out; callers hand theirs over with
// std::move.
eng::TextureData map_texture(terrain::MapImage map) {
    eng::TextureData t;
    t.width = map.width;
    t.height = map.height;
    t.mip_levels = map.mips.levels;
    // The sRGB flag is tested first. Of the linear maps, NormalXy ones use two bytes a texel: a
    // 1024 × 1024 top level takes 2 MiB instead of 4.
    t.format = map.srgb                                          ? eng::ImageFormat::Rgba8Srgb
               : map.mips.texels == terrain::MipTexels::NormalXy ? eng::ImageFormat::Rg8Unorm
                                                                 : eng::ImageFormat::Rgba8Unorm;
    t.dimension = eng::TextureDimension::D2;
    t.data = std::move(
        map.mips.bytes); // a level's maps run to hundreds of megabytes: never copied on the frame thread
    t.keep_data_after_upload = false; // nothing reads them back: the renderer's copy is the one kept
    return t;
}

// White leaves the baked colour map unchanged, as the two are multiplied. Without a glow map the
// emissive colour has no texture to shape it.
eng::StandardMaterial terrain_base_material(const terrain::ThemePalette& palette,
                                            std::optional<eng::ImageRef> color,
                                            std::optional<eng::ImageRef> normal,
                                            std::optional<eng::ImageRef> glow) {
    eng::StandardMaterial m;
    m.base_color = eng::Color::white();
    m.base_color_texture = color;
    m.normal_map_texture = normal;
    const Vec4f e = terrain_emissive(palette);
    m.emissive = eng::Color::linear(e[0], e[1], e[2], e[3]);
    m.emissive_texture = glow;
    m.perceptual_roughness = 0.95f;
    m.metallic = 0.0f;
    m.reflectance = 0.3f;
    return m;
}

// Consumes the bake. The texture, material and mesh stores must already exist, as there is no
// branch for a missing one.
eng::Entity spawn_terrain(eng::World& world, TerrainBake bake, const terrain::ThemePalette& palette) {
    // The old ground's assets leave the stores before the new ones are added. The record is read
    // by release first and removed after.
    if (const auto* old = world.get_resource<LiveTerrain>()) {
        release(world, *old);
        world.remove_resource<LiveTerrain>();
    }
    auto& images = world.resource<eng::Assets<eng::TextureData>>();
    LiveTerrain live;
    std::optional<eng::Handle<eng::TextureData>> surface_color, surface_normal, surface_arm;
    // This assigns the whole image list, so it has to come before the push_backs below.
    if (bake.textures) {
        surface_color = images.add(std::move(bake.textures->color));
        surface_normal = images.add(std::move(bake.textures->normal));
        surface_arm = images.add(std::move(bake.textures->arm));
        live.images = {*surface_color, *surface_normal, *surface_arm};
    }
    const auto color = images.add(map_texture(std::move(bake.color_map)));
    const auto normal = images.add(map_texture(std::move(bake.normal_map)));
    live.images.push_back(color);
    live.images.push_back(normal);
    std::optional<eng::ImageRef> glow;
    if (bake.glow_map) {
        const auto g = images.add(map_texture(std::move(*bake.glow_map)));
        live.images.push_back(g);
        glow = eng::ImageRef(g);
    }

    eng::ExtendedMaterial material;
    material.base = terrain_base_material(palette, eng::ImageRef(color), eng::ImageRef(normal), glow);
    // Without an asset server the material keeps its default fragment shader handle.
    if (const auto* server = world.get_resource<const eng::AssetServer>())
        material.fragment_shader = server->load<eng::ShaderSource>(terrain_shader_path);
    // Moving the textures out above did not empty the optional, so has_value() still tells whether
    // the bake had them.
    material.uniform_data =
        pack_terrain_uniforms(terrain_uniforms(palette, bake.layers, bake.textures.has_value()));
    material.textures = {array_binding(101, surface_color), array_binding(103, surface_normal),
                         array_binding(104, surface_arm)};
    live.material = world.resource<eng::Assets<eng::ExtendedMaterial>>().add(std::move(material));

    // Pieces out of view are left out of the frame, far ones drawn coarse; a mesh that is not
    // the ground's grid is drawn whole.
    auto& meshes = world.resource<eng::Assets<eng::Mesh>>();
    // A ground of 100 × 64 cells gives 4 × 2 pieces of 32 cells a side, the last in each row only
    // 4 cells wide.
    std::vector<TerrainChunk> chunks;
    if (const auto grid = grid_cells_of(bake.mesh))
        chunks = split_terrain_mesh(bake.mesh, grid->columns, grid->rows, terrain_piece_cells);
    if (chunks.empty()) {
        chunks.emplace_back();
        chunks.back().mesh = std::move(bake.mesh);
    }
    // The pieces hold their own copies of the vertices, so the full mesh is freed here instead of
    // at the end of the function.
    bake.mesh = eng::Mesh{};
    std::vector<std::pair<eng::Handle<eng::Mesh>, std::optional<eng::MeshDetailLevels>>> drawn;
    for (TerrainChunk& chunk : chunks) {
        // Nothing reads the ground's pieces back once they are drawn: the renderer's copy is
        // the one kept.
        chunk.mesh.keep_data_after_upload = false;
        if (chunk.coarse)
            chunk.coarse->keep_data_after_upload = false;
        std::optional<eng::MeshDetailLevels> levels;
        // The box must be measured before chunk.mesh is moved into the store. Half its diagonal
        // serves as the radius: a 3 × 4 × 12 box gives 6.5.
        const eng::Aabb box = eng::compute_aabb(chunk.mesh);
        const float radius = glm::length(box.max - box.min) / 2.0f;
        // Levels are created on the first call, so a piece without lighter copies gets no
        // MeshDetailLevels. Each handle is also recorded in live, for release to find.
        const auto add_level = [&](eng::Mesh&& mesh, float error) {
            const auto handle = meshes.add(std::move(mesh));
            live.piece_meshes.push_back(handle);
            if (!levels)
                levels.emplace();
            levels->seen.push_back(eng::MeshDetail{handle, coarse_chunk_below(radius, error)});
        };
        // Lightest first.
        if (chunk.coarse)
            add_level(std::move(*chunk.coarse), chunk.coarse_error);
        // flat_error is never above coarse_error, so the limits don't fall along the list. With
        // radius 9, a coarse error of 0.5 gives 0.05 and a flat error of 0.01 gives 2.5.
        if (chunk.flat_merged)
            add_level(std::move(*chunk.flat_merged), chunk.flat_error);
        drawn.emplace_back(meshes.add(std::move(chunk.mesh)), std::move(levels));
    }
    // drawn has at least one entry, because an empty split was replaced by the whole mesh above.
    live.mesh = drawn.front().first;
    live.entity = world.spawn(eng::Mesh3d{live.mesh}, eng::ExtendedMaterial3d{live.material},
                              eng::Transform::identity(), TerrainGround{}, MapTile{});
    if (drawn.front().second)
        world.insert(live.entity, *drawn.front().second);
    // Starts at 1: the first mesh is already in live.mesh, and listing it here too would have
    // release remove it twice.
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        live.piece_meshes.push_back(drawn[i].first);
        const eng::Entity piece =
            world.spawn(eng::Mesh3d{drawn[i].first}, eng::ExtendedMaterial3d{live.material},
                        eng::Transform::identity(), TerrainPiece{}, MapTile{});
        if (drawn[i].second)
            world.insert(piece, *drawn[i].second);
        live.pieces.push_back(piece);
    }
    // Only the ground entity carries the glow colour, though all pieces share its material.
    if (palette.glow)
        world.insert(live.entity, TerrainGlow{terrain_emissive(palette)});
    // Copied out before live is moved into the world.
    const eng::Entity entity = live.entity;
    world.insert_resource(std::move(live));
    return entity;
}

// Only the ground entity's absence counts; pieces that outlived it are despawned by release. With
// the record gone, later calls return at once until another ground is spawned.
void release_stale_terrain(eng::World& world) {
    const auto* live = world.get_resource<LiveTerrain>();
    if (live == nullptr || world.contains(live->entity))
        return;
    release(world, *live);
    world.remove_resource<LiveTerrain>();
}

} // namespace ew
