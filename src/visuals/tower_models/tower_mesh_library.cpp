/*
 * Turns textures, part meshes and tower colours into one table of handles. The builder adds the
 * shared images first, then the materials that refer to them, then the accents of each tower, then
 * the meshes with their far copies. The projectile styles come last, since they need both the
 * registered meshes and the accent cores. Failures on the way are logged while the build goes on,
 * and a final check lists the part names and style codes still absent. The lookup methods only
 * read the finished maps, answering an unknown part with an error and an unknown tower or style
 * with null.
 */
#include "visuals/tower_models/tower_mesh_library.hpp"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "eng/render/tangents.hpp"
#include "save/hex_color.hpp"
#include "visuals/tower_models/part_catalogue.hpp"
#include "visuals/tower_models/tower_materials.hpp"
#include "visuals/tower_models/tower_textures.hpp"

namespace ew {

namespace {

std::string not_registered(std::string_view name) {
    return "tower mesh '" + std::string(name) + "' not registered";
}

TextureSetHandles add_texture_set(eng::Assets<eng::Image>& images, TextureSet set) {
    TextureSetHandles h;
    h.diffuse = images.add(std::move(set.diffuse));
    h.normal = images.add(std::move(set.normal));
    return h;
}

// Tangents for the parts that came without them (engine primitives, the cloth); a part whose
// tangents cannot be made goes on without.
std::map<std::string_view, MeshHandle> register_part_meshes(std::vector<NamedMesh> parts,
                                                            eng::Assets<eng::Mesh>& store) {
    // The keys are views, not copies, so each part's name must point at text that outlives the
    // returned map.
    std::map<std::string_view, MeshHandle> meshes;
    for (NamedMesh& part : parts) {
        if (part.mesh.tangents.empty())
            (void)eng::generate_tangents(part.mesh);
        // With a duplicate name the later mesh takes over the entry, although the earlier one is
        // already in the store.
        meshes.insert_or_assign(part.name, store.add(std::move(part.mesh)));
    }
    return meshes;
}

} // namespace

// Solves the formula below for the share at which the stray covers 0.5 pixels: s = 0.5 × r / (360
// × L), where 360 is half of 720 lines. A part of radius 1 with a stray of 0.012 gives 0.5 / 4.32,
// about 0.116. A larger part or a smaller stray raises the limit, so the copy may be used from
// nearer. The stray is the divisor and must be above zero.
float far_copy_share(const eng::Mesh& part, float stray) {
    // A length L on a sphere of radius r seen at share s covers 360 × s × L / r pixels.
    const eng::Aabb box = eng::compute_aabb(part);
    const float radius = 0.5f * glm::length(box.max - box.min);
    return 0.5f * radius / (360.0f * stray);
}

// The chamfer is given in metres, so the part's mesh has to be in metres too.
float sharp_stone_share(const eng::Mesh& part) {
    return far_copy_share(part, 0.012f);
}

namespace {

eng::StandardMaterial unlit_glow(eng::Color base, eng::Color emissive) {
    eng::StandardMaterial m;
    m.base_color = base;
    m.emissive = emissive;
    m.unlit = true;
    return m;
}

} // namespace

ew::Result<MeshHandle, std::string> TowerMeshLibrary::mesh(std::string_view name) const {
    if (auto it = meshes.find(name); it != meshes.end())
        return it->second;
    return ew::err(not_registered(name));
}

// The map's transparent comparison finds a string_view without building a string. The pointer
// leads into the map, so it holds only while the entry stays in the library.
const TowerAccents* TowerMeshLibrary::tower_accents(std::string_view tower_id) const {
    auto it = accents.find(tower_id);
    return it == accents.end() ? nullptr : &it->second;
}

const ProjectileStyle* TowerMeshLibrary::projectile_style(std::uint8_t code) const {
    auto it = projectile_styles.find(code);
    return it == projectile_styles.end() ? nullptr : &it->second;
}

ew::Result<ew::Unit, std::string>
register_projectile_styles(std::map<std::uint8_t, ProjectileStyle>& styles,
                           const std::map<std::string_view, MeshHandle>& meshes,
                           std::initializer_list<std::uint8_t> codes, std::string_view part,
                           MaterialHandle material, float scale, bool light) {
    // The part is looked up before a style is written, so a missing part leaves the earlier
    // entries of these codes untouched.
    auto it = meshes.find(part);
    if (it == meshes.end())
        return ew::err("projectile styles: " + not_registered(part));
    // Tumbling follows from the part's name alone, so another lobbed part would have to be added
    // here; bolts, shards, orbs and spears fly without it.
    const bool tumble = part == "proj_vial" || part == "proj_stone";
    for (const std::uint8_t code : codes)
        styles.insert_or_assign(code, ProjectileStyle{it->second, material, glm::vec3(scale), light, tumble});
    return ew::Unit{};
}

// Goes by the fixed lists of names and codes, not by what the library holds, so a gap shows up
// whatever caused it.
std::vector<std::string> check_tower_mesh_library(const TowerMeshLibrary& library) {
    std::vector<std::string> problems;
    for (const std::string_view name : tower_part_names) {
        if (!library.meshes.contains(name))
            problems.push_back(not_registered(name));
    }
    for (std::uint8_t code = 0; code < projectile_style_count; ++code) {
        if (!library.projectile_styles.contains(code))
            problems.push_back("projectile style " + std::to_string(code) + " not registered");
    }
    return problems;
}

TowerMeshLibrary make_tower_mesh_library(const TowerLibrarySources& sources, TowerLibraryStores stores) {
    const eng::Log& log = sources.log;
    auto tower_set = [&](std::string_view name, SurfaceKind kind) {
        return add_texture_set(stores.images, load_texture_set(sources.assets, "tower", name, kind, log));
    };
    const TextureSetHandles bricks = tower_set("stone_brick_wall_001", SurfaceKind::bricks);
    const TextureSetHandles castle = tower_set("castle_wall_varriation", SurfaceKind::cracked_stone);
    const TextureSetHandles rough_wood = tower_set("rough_wood", SurfaceKind::wood_grain);
    const TextureSetHandles planks = tower_set("weathered_planks", SurfaceKind::planks);
    // Metal and wood are made from the surface kind alone and need no asset path.
    const TextureSetHandles metal = add_texture_set(stores.images, make_texture_set(SurfaceKind::metal));
    const TextureSetHandles wood = add_texture_set(stores.images, make_texture_set(SurfaceKind::wood));
    const auto rune = stores.images.add(make_rune_texture());
    const auto vein = stores.images.add(make_vein_texture());
    const auto marble = stores.images.add(make_marble_texture());

    TowerMeshLibrary lib;
    auto& materials = stores.materials;
    // The materials hold handles to the images added above, so those have to be in the store
    // first. The two brick stones share one texture set and differ only in tint and roughness.
    lib.stone = materials.add(surface_material(eng::Color::srgb(1.0f, 0.97f, 0.92f), &bricks, 0.92f, 0.0f));
    lib.stone_dark =
        materials.add(surface_material(eng::Color::srgb(0.55f, 0.53f, 0.52f), &bricks, 0.95f, 0.0f));
    // Channels above 1 brighten the texture.
    lib.stone_pale =
        materials.add(surface_material(eng::Color::srgb(1.25f, 1.2f, 1.12f), &castle, 0.9f, 0.0f));
    lib.wood = materials.add(surface_material(eng::Color::white(), &rough_wood, 0.8f, 0.0f));
    lib.wood_polished = materials.add(surface_material(eng::Color::white(), &wood, 0.3f, 0.0f, 0.6f));
    lib.planks = materials.add(surface_material(eng::Color::white(), &planks, 0.85f, 0.0f));
    lib.iron = materials.add(surface_material(eng::Color::white(), &metal, 0.45f, 0.85f));
    lib.gold = materials.add(surface_material(eng::Color::srgb(0.95f, 0.72f, 0.28f), nullptr, 0.3f, 1.0f));
    lib.bronze = materials.add(surface_material(eng::Color::srgb(0.85f, 0.6f, 0.38f), &metal, 0.5f, 0.9f));
    eng::StandardMaterial glass =
        surface_material(eng::Color::srgb(0.12f, 0.22f, 0.1f, 0.5f), nullptr, 0.05f, 0.0f, 0.8f);
    glass.emissive = eng::Color::linear(0.08f, 0.3f, 0.05f);
    glass.emissive_texture = eng::ImageRef(vein);
    glass.alpha_mode = eng::AlphaMode::Blend;
    lib.plague_glass = materials.add(glass);
    lib.cream = materials.add(surface_material(eng::Color::srgb(0.85f, 0.8f, 0.65f), nullptr, 0.9f, 0.0f));
    lib.vein_image = vein;

    // Accents: a later record with the same id replaces the earlier one.
    auto make_accents = [&](const eng::Color& c, const std::string* icon_id) {
        // Banner and icon start without an image. The banner is filled in below for every tower,
        // while the icon stays empty without a loader or without a tower id, as for the plain
        // accents.
        AccentImages images{vein, marble, rune, {}, {}, bricks};
        if (sources.load_icon && icon_id != nullptr)
            images.icon = sources.load_icon("icons/tower_" + *icon_id + ".png");
        images.banner = stores.images.add(make_banner_texture(banner_tint(c)));
        const AccentMaterials a = accent_materials(c, images);
        return TowerAccents{materials.add(a.gem),    materials.add(a.core),   materials.add(a.lens),
                            materials.add(a.emblem), materials.add(a.banner), materials.add(a.runes)};
    };
    for (const sim::TowerConfig& tower : sources.towers) {
        const Srgba parsed = parse_hex_color(tower.color_hex);
        const eng::Color c = eng::Color::srgb(parsed.r, parsed.g, parsed.b, parsed.a);
        lib.accents.insert_or_assign(tower.id, make_accents(c, &tower.id));
    }
    // A tower the library was not built for (a configuration without towers, a later battle's
    // own copy) still gets a whole model in plain white accents.
    lib.plain_accents = make_accents(eng::Color::white(), nullptr);

    PartCatalogue catalogue = build_part_catalogue();
    for (const std::string& failure : catalogue.failures)
        log.error(failure);
    std::vector<FarCopyPart> far_copies = build_far_copy_parts();
    std::map<std::string_view, float> far_below;
    // The limits are worked out here because the full meshes are moved into the store further
    // down, after which their boxes can no longer be measured.
    for (const NamedMesh& part : catalogue.parts) {
        if (std::find(masonry_part_names.begin(), masonry_part_names.end(), part.name) !=
            masonry_part_names.end())
            far_below[part.name] = sharp_stone_share(part.mesh);
        // Runs after the masonry case, so a name in both lists ends up with the limit of its round
        // copy. The copies are appended after the masonry ones below and win there too, so mesh
        // and limit still belong together.
        for (const FarCopyPart& far : far_copies)
            if (far.name == part.name)
                far_below[part.name] = far_copy_share(part.mesh, far.stray);
    }
    lib.meshes = register_part_meshes(std::move(catalogue.parts), stores.meshes);
    std::vector<NamedMesh> far_parts = std::move(build_far_masonry_parts().parts);
    for (FarCopyPart& far : far_copies)
        far_parts.push_back(NamedMesh{far.name, std::move(far.mesh)});
    // A far copy enters the library only with a limit. One whose full part is not in the catalogue
    // has none and is left out, though its mesh is already in the store.
    for (const auto& [name, handle] : register_part_meshes(std::move(far_parts), stores.meshes))
        if (const auto below = far_below.find(name); below != far_below.end())
            lib.far_parts[name] = eng::MeshDetail{handle, below->second};

    const auto glow = materials.add(unlit_glow(eng::Color::white(), eng::Color::linear(3.0f, 3.0f, 3.0f)));
    lib.steel = materials.add(surface_material(eng::Color::white(), nullptr, 0.6f, 0.2f));
    const auto stone_shot =
        materials.add(surface_material(eng::Color::srgb(0.42f, 0.39f, 0.36f), nullptr, 0.95f, 0.0f));
    eng::StandardMaterial ember = surface_material(eng::Color::srgb(0.2f, 0.1f, 0.07f), nullptr, 0.9f, 0.0f);
    ember.emissive = eng::Color::linear(3.0f, 0.9f, 0.15f);
    lib.ember = materials.add(ember);
    const auto void_shot =
        materials.add(unlit_glow(eng::Color::srgb(0.05f, 0.0f, 0.08f), eng::Color::linear(0.8f, 0.2f, 2.0f)));

    // Accent-coloured shots take the core of their tower, or a white glow when the
    // configuration has no such tower.
    auto core_of = [&](std::string_view tower_id) {
        // Reads the accents filled in above, so the loop over the towers has to come before the
        // styles.
        const TowerAccents* a = lib.tower_accents(tower_id);
        return a != nullptr ? a->core : glow;
    };
    auto& styles = lib.projectile_styles;
    // Every row runs while the array is being built, before the first error is logged, so one
    // missing part does not hold up the others. Together the rows cover codes 0 to 17, with none
    // used twice.
    const ew::Result<ew::Unit, std::string> registrations[] = {
        register_projectile_styles(styles, lib.meshes, {0, 2}, "proj_bolt", lib.steel, 1.0f, false),
        register_projectile_styles(styles, lib.meshes, {1}, "proj_bolt", lib.steel, 1.35f, false),
        register_projectile_styles(styles, lib.meshes, {3}, "proj_stone", stone_shot, 1.0f, false),
        register_projectile_styles(styles, lib.meshes, {5}, "proj_stone", stone_shot, 1.45f, false),
        register_projectile_styles(styles, lib.meshes, {4}, "proj_stone", lib.ember, 1.1f, true),
        register_projectile_styles(styles, lib.meshes, {6, 7}, "proj_shard", core_of("frost_obelisk"), 1.0f,
                                   false),
        register_projectile_styles(styles, lib.meshes, {8}, "proj_shard", core_of("frost_obelisk"), 1.4f,
                                   false),
        register_projectile_styles(styles, lib.meshes, {9, 10}, "proj_orb", core_of("arcane_spire"), 1.0f,
                                   false),
        register_projectile_styles(styles, lib.meshes, {11}, "proj_orb", void_shot, 1.3f, true),
        register_projectile_styles(styles, lib.meshes, {12, 13}, "proj_spear", lib.steel, 1.0f, false),
        register_projectile_styles(styles, lib.meshes, {14}, "proj_spear", lib.steel, 1.3f, true),
        register_projectile_styles(styles, lib.meshes, {15, 16, 17}, "proj_vial", core_of("plague_mortar"),
                                   1.5f, false),
    };
    // A missing proj_orb, for example, gives two errors here, one for codes 9 and 10 and one for
    // 11; the check below then names each of the three codes as well.
    for (const auto& r : registrations) {
        if (!r.ok())
            log.error(r.error());
    }
    for (const std::string& problem : check_tower_mesh_library(lib))
        log.error(problem);
    return lib;
}

} // namespace ew
