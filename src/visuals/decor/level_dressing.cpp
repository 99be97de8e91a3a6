/*
 * Dresses a level with props, ground cover and flora once its ground appears. A system in Update
 * notices newly added ground, copies the terrain shape and level out of the world and hands them
 * to dress_level, which frees the previous dressing and runs three scatter passes. A pass builds
 * its meshes and materials, asks a placement function where things go, then spawns entities that
 * find their mesh by an index in the placement. The handles made on the way are recorded in the
 * LevelDressing resource, so the old record must be released and removed before the first pass
 * adds to it.
 */
#include "visuals/decor/level_dressing.hpp"

#include <cmath>
#include <numbers>

#include "battle/map_layout.hpp"
#include "eng/app/app.hpp"
#include "eng/assets/assets.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/render_components.hpp"
#include "eng/transform/transform.hpp"
#include "ew/core/angles.hpp"
#include "state/nature_prop.hpp"
#include "state/sway.hpp"
#include "visuals/decor/decor_catalogue.hpp"
#include "visuals/decor/decor_colour.hpp"
#include "visuals/decor/decor_parts.hpp"
#include "visuals/decor/decor_props.hpp"
#include "visuals/decor/flora_sets.hpp"
#include "visuals/decor/ground_cover.hpp"
#include "visuals/decor/prop_detail.hpp"
#include "visuals/flora/decor_meshes.hpp"
#include "visuals/flora/flora_placement.hpp"
#include "visuals/flora/grass_tuft.hpp"
#include "visuals/props/prop_surface.hpp"
#include "visuals/terrain/terrain_bake_systems.hpp"
#include "visuals/terrain/terrain_material.hpp"
#include "visuals/tower_models/tower_model_components.hpp"

namespace ew {

namespace {

eng::Color colour_of(const Srgba& c) {
    return eng::Color::srgb(c.r, c.g, c.b, c.a);
}

// Creates the record on first use, so the first mesh or material added after dress_level removed
// the old record starts a fresh one.
LevelDressing& dressing(eng::World& world) {
    return world.init_resource<LevelDressing>();
}

// Lists the new handle in the level's record, which is what lets dress_level release it later; a
// material put straight into the store would be missed by that release.
eng::Handle<eng::StandardMaterial> add_material(eng::World& world, const eng::StandardMaterial& m) {
    return add_listed(world.resource<eng::Assets<eng::StandardMaterial>>(), dressing(world).assets.materials,
                      eng::StandardMaterial(m));
}

// A dressing mesh with the lighter copies it is drawn and cast with while small.
struct DressedMesh {
    eng::Handle<eng::Mesh> mesh;
    eng::MeshDetailLevels levels;
};

// Stores a mesh together with its lighter copies. With casts false no shadow copy is made, so pass
// true for whatever may cast at some point in the level. The far copy is used only if it has at
// most four fifths of the full mesh's corners.
DressedMesh add_dressed(eng::World& world, eng::Mesh mesh, bool casts,
                        std::optional<decor::BuiltCopy> far = std::nullopt) {
    LevelDressing& listed = dressing(world);
    auto& store = world.resource<eng::Assets<eng::Mesh>>();
    // The copies are derived from the mesh, so this has to come before the mesh is moved into the
    // store below. Their handles go to the lighter list, the full mesh's to the assets list.
    eng::MeshDetailLevels levels =
        decor::prop_detail_levels(mesh, casts, store, listed.lighter.meshes, std::move(far));
    return DressedMesh{add_listed(store, listed.assets.meshes, std::move(mesh)), std::move(levels)};
}

// A prop swaying by at most this many radians moves its top by under a pixel at the battle's
// framing, and its shadow by under a texel of the nearest shadow map: it casts from a still
// twin at rest, whose shadow the renderer keeps instead of redrawing it every frame.
constexpr float kStillShadowSway = 0.025f;

// A mesh that gains too little from merging can come back with no copies at all; its entity then
// goes without the component and keeps just the full mesh.
void give_levels(eng::World& world, eng::Entity e, const DressedMesh& dressed) {
    if (!dressed.levels.seen.empty() || !dressed.levels.shadow.empty())
        world.insert(e, dressed.levels);
}

eng::StandardMaterial plain(float roughness) {
    eng::StandardMaterial m;
    m.base_color = eng::Color::white(); // the vertex colours show through
    m.perceptual_roughness = roughness;
    m.metallic = 0.0f;
    m.reflectance = 0.5f;
    return m;
}

// Starts from the plain look, replaces the white base with the glow colour and scales the same
// channels into the emissive term. A channel that reads 0.8 in c emits 2.0 at strength 2.5, so
// values above 1 are normal here.
eng::StandardMaterial glowing(const Srgba& colour, float strength, float roughness) {
    eng::StandardMaterial m = plain(roughness);
    m.base_color = colour_of(colour);
    const eng::Color c = colour_of(colour);
    m.emissive = eng::Color::linear(c.r * strength, c.g * strength, c.b * strength, 1.0f);
    return m;
}

eng::Transform placed(glm::vec3 at, glm::quat rotation, float scale) {
    return eng::Transform{at, rotation, glm::vec3(scale)};
}

// A turn about the vertical axis, as a quaternion with w first. It takes half the angle: a quarter
// turn gives w and y of about 0.707, and yaw 0 gives the identity.
glm::quat yaw_rotation(float yaw) {
    return glm::quat(std::cos(yaw / 2.0f), 0.0f, std::sin(yaw / 2.0f), 0.0f);
}

// Returns the meshes in variant order, and the caller indexes them with a placement's variant. A
// catalogue entry yields three and the other sources one, so for those the variant has to be 0.
std::vector<DressedMesh> kind_meshes(eng::World& world, const decor::DecorKind& kind, eng::Color moss,
                                     bool casts) {
    using decor::DecorSource;
    std::vector<DressedMesh> out;
    const auto add = [&](eng::Mesh mesh) { out.push_back(add_dressed(world, std::move(mesh), casts)); };
    switch (kind.source) {
    case DecorSource::entry:
        // Catalogue variants count from 1 but land in the vector from 0: variant 3 is element 2.
        for (std::uint32_t variant = 1; variant <= 3; ++variant)
            out.push_back(add_dressed(world, decor::catalogue_mesh(kind.entry, variant, moss).value(), casts,
                                      decor::catalogue_far_copy(kind.entry, variant, moss)));
        break;
    case DecorSource::crypt:
        add(decor::crypt_mesh());
        break;
    case DecorSource::obelisk:
        add(decor::obelisk_mesh(decor::hex(kind.colour)));
        break;
    case DecorSource::reeds:
        add(decor::reed_cluster_mesh(decor::hex(kind.colour), decor::hex(kind.second)));
        break;
    case DecorSource::crystals:
        add(decor::crystal_cluster_mesh());
        break;
    case DecorSource::mushrooms:
        add(decor::mushroom_cluster_mesh());
        break;
    }
    return out;
}

} // namespace

// Feeds the emissive material of the props, at strength 2.5, and of the ground cover, at 2.0, so a
// change here shows in both.
Srgba decor_glow_colour(const terrain::ThemePalette& palette) {
    return palette.accent;
}

Srgba grass_base_colour(const terrain::ThemePalette& palette) {
    return palette.ground_dark;
}

Srgba grass_tip_colour(const terrain::ThemePalette& palette) {
    return palette.ground_patch;
}

// Spawns one entity per placement, or two where a still twin casts the shadow. The kinds and
// meshes vectors run in parallel and p.kind indexes both, so they must keep the same order and
// length.
void scatter_decor_props(eng::World& world, const terrain::TerrainShape& shape,
                         const terrain::ThemePalette& palette, std::string_view theme, std::uint64_t level,
                         const GameSettings& settings) {
    const eng::Color moss = decor::hex(decor::moss_hex);
    const std::vector<decor::DecorKind> kinds = decor::decor_kinds(theme);
    std::vector<std::vector<DressedMesh>> meshes;
    for (const decor::DecorKind& kind : kinds)
        // Nature props get their shadow copies even while their shadows are off: the setting can
        // turn them on for the level as it stands.
        meshes.push_back(kind_meshes(world, kind, moss, kind.nature));
    const auto plain_material = add_material(world, plain(0.9f));
    const auto glow_material = add_material(world, glowing(decor_glow_colour(palette), 2.5f, 0.3f));

    // Placement sees the level through this board alone: half extents, anchors flattened to x and
    // z, and a height lookup.
    decor::DecorBoard board;
    board.half_x = shape.half_width;
    board.half_z = shape.half_depth;
    for (const terrain::Point3& a : shape.anchor_points)
        board.anchors.emplace_back(a.x, a.z);
    // Holds shape by reference, so the board must not outlive this call.
    board.height = [&shape](float x, float z) { return shape.height(x, z); };

    for (const decor::DecorPlacement& p : decor::place_decor(kinds, board, level, settings.high_graphics)) {
        const decor::DecorKind& kind = kinds[p.kind];
        const DressedMesh& dressed = meshes[p.kind][p.variant];
        const auto material = eng::MeshMaterial3d{kind.glow ? glow_material : plain_material};
        const eng::Entity e = world.spawn(eng::Mesh3d{dressed.mesh}, material,
                                          placed(p.translation, p.rotation, p.scale), MapTile{});
        // The nature prop that casts: the prop itself, or its still twin while it sways too little
        // for its shadow to show it.
        eng::Entity caster = e;
        // A wind strength of 0.02 is within the 0.025 limit and gets a twin; at 0.04 the prop
        // casts its own moving shadow. A nature prop without wind needs no twin, being still
        // already.
        if (kind.nature && p.wind && p.wind->x <= kStillShadowSway) {
            // The twin takes the prop's exact placement but gets no Sway, so it stays at rest. It
            // carries MapTile too, so it leaves with the level like the prop it stands for.
            caster =
                world.spawn(eng::Mesh3d{dressed.mesh}, material, placed(p.translation, p.rotation, p.scale),
                            MapTile{}, eng::ShadowCasterOnly{});
            give_levels(world, caster, dressed);
            // Without this the pair would cast two shadows, one of them swaying.
            world.insert(e, eng::NotShadowCaster{});
            eng::MeshDetailLevels seen_only = dressed.levels;
            // The visible half casts nothing, so it keeps just the seen copies; the shadow copies
            // went to the twin.
            seen_only.shadow.clear();
            give_levels(world, e, DressedMesh{dressed.mesh, std::move(seen_only)});
        } else {
            give_levels(world, e, dressed);
        }
        if (!kind.glow && !kind.floating)
            world.insert(e, PropSurface{0});
        // The marker goes on the entity that casts, which may be the twin, since that is where the
        // shadow setting has to act.
        if (kind.nature)
            world.insert(caster, NatureProp{});
        // Props outside nature cast no shadow here. For nature props with the setting off this
        // silences the caster, so where there is a twin both halves end up without a shadow.
        if (!kind.nature || !settings.nature_shadows_enabled)
            world.insert(caster, eng::NotShadowCaster{});
        // Sway goes on the visible prop and not on the twin, whose shadow can be kept only while
        // it doesn't move.
        if (p.wind)
            world.insert(e, Sway{p.rotation, p.wind->x, p.wind->y});
        if (p.bob)
            world.insert(e, Bob{p.translation, 0.25f, p.bob->x, p.bob->y});
    }
}

// Scatters pebbles, grass tufts and one kind of glowing extra over the open ground. None of these
// casts a shadow: the meshes are built with casts false, and the entities carry NotShadowCaster to
// match, so change both together.
void scatter_ground_cover(eng::World& world, const terrain::TerrainShape& shape,
                          const terrain::ThemePalette& palette, std::string_view theme, std::uint64_t level,
                          const GameSettings& settings) {
    const decor::GroundCoverLook look =
        decor::ground_cover_look(theme, grass_base_colour(palette), grass_tip_colour(palette));
    const DressedMesh pebble = add_dressed(world, decor::pebble_cluster_mesh(colour_of(look.pebble)), false);
    // Stays empty when the look has no grass, so the placements for such a look must hold no grass
    // pieces; the lookup by grass_variant below isn't checked.
    std::vector<DressedMesh> grass;
    if (look.grass)
        for (std::uint32_t seed = 0; seed < 3; ++seed)
            grass.push_back(add_dressed(
                world,
                flora::grass_tuft_mesh(colour_of(look.grass->first), colour_of(look.grass->second), seed),
                false));
    // A look has one extra, mushrooms or else crystals, and either is drawn with the glowing
    // material.
    const DressedMesh extra = add_dressed(
        world, look.mushrooms ? decor::mushroom_cluster_mesh() : decor::crystal_cluster_mesh(), false);

    // Grass blades are seen from both sides: nothing is culled, and the one upward normal
    // serves both faces (not double-sided: a flipped back face would shade every blade from
    // below and turn the grass black).
    eng::StandardMaterial plain_look = plain(0.95f);
    plain_look.double_sided = false;
    plain_look.cull_mode = eng::FaceCull::None;
    const auto plain_material = add_material(world, plain_look);
    const auto glow_material = add_material(world, glowing(decor_glow_colour(palette), 2.0f, 0.5f));

    for (const decor::CoverPlacement& p :
         decor::place_ground_cover(shape, look, level, settings.high_graphics)) {
        const DressedMesh* mesh = &pebble;
        if (p.piece == decor::CoverPiece::grass)
            mesh = &grass[p.grass_variant];
        else if (p.piece == decor::CoverPiece::glow_extra)
            mesh = &extra;
        const bool glows = p.piece == decor::CoverPiece::glow_extra;
        const eng::Entity e =
            world.spawn(eng::Mesh3d{mesh->mesh}, eng::MeshMaterial3d{glows ? glow_material : plain_material},
                        placed(p.translation, p.rotation, p.scale), eng::NotShadowCaster{}, MapTile{});
        give_levels(world, e, *mesh);
        // Grass gets surface 1 and pebbles 0; the glowing extra gets no PropSurface, like the
        // glowing props of the decoration band.
        if (!glows)
            world.insert(e,
                         PropSurface{static_cast<std::uint8_t>(p.piece == decor::CoverPiece::grass ? 1 : 0)});
        // Tufts share one wind strength and differ by the phase from their placement.
        if (p.piece == decor::CoverPiece::grass)
            world.insert(e, Sway{p.rotation, decor::grass_wind_strength, p.wind_phase});
    }
}

// Fills the blocked cells with clouds, with plants and stones, or with nothing, depending on the
// shape's liquid and the theme. It takes no GameSettings and adds neither NatureProp nor
// NotShadowCaster to the plants, so the nature shadow setting isn't applied to them here.
void scatter_flora(eng::World& world, const terrain::TerrainShape& shape,
                   const terrain::ThemePalette& palette, std::string_view theme, std::uint64_t level) {
    const std::vector<terrain::Point3> points = terrain::blocked_cell_centres(shape);
    if (points.empty())
        return;
    std::vector<glm::vec3> centres;
    for (const terrain::Point3& p : points)
        centres.emplace_back(p.x, p.y, p.z);

    // Liquid 2 ends here for every theme: sky gets clouds, and other themes leave these cells
    // bare.
    if (shape.liquid == 2) {
        if (theme != "sky")
            return;
        std::vector<DressedMesh> puffs;
        // The three seeds become elements 0 to 2, which c.puff indexes.
        for (std::uint32_t seed : {20u, 21u, 22u})
            puffs.push_back(add_dressed(world, flora::cloud_puff_mesh(seed), false));
        eng::StandardMaterial cloud;
        cloud.base_color = eng::Color::srgb(1.0f, 1.0f, 1.0f, 0.9f);
        // The base colour's alpha of 0.9 takes effect only with a blending mode; an opaque
        // material would ignore it.
        cloud.alpha_mode = eng::AlphaMode::Blend;
        cloud.perceptual_roughness = 1.0f;
        cloud.metallic = 0.0f;
        cloud.reflectance = 0.0f;
        const auto cloud_material = add_material(world, cloud);
        for (const flora::CloudPlacement& c : flora::place_clouds(centres, level))
            give_levels(world,
                        world.spawn(eng::Mesh3d{puffs[c.puff].mesh}, eng::MeshMaterial3d{cloud_material},
                                    placed(c.translation, yaw_rotation(c.yaw), c.scale),
                                    eng::NotShadowCaster{}, Bob{c.translation, 0.2f, c.rate, c.phase},
                                    MapTile{}),
                        puffs[c.puff]);
        return;
    }

    std::vector<decor::FloraEntry> set = decor::flora_set(theme, shape.liquid, colour_of(palette.rock));
    const auto material = add_material(world, plain(0.9f));
    std::vector<flora::FloraWeight> weights;
    std::vector<DressedMesh> meshes;
    // Splits each entry into a weight and a mesh at the same index, so p.entry from the placement
    // picks both. The mesh and far copy are moved out, so the set must not be read for them
    // afterwards.
    for (decor::FloraEntry& entry : set) {
        weights.push_back(entry.weight);
        meshes.push_back(add_dressed(world, std::move(entry.mesh), true, std::move(entry.far)));
    }
    const auto height = [&shape](float x, float z) { return shape.height(x, z); };
    // Only the weights go to the placement, not the meshes. The liquid 1 test is passed as a flag,
    // and heights come from the shape.
    for (const flora::FloraPlacement& p :
         flora::place_flora(centres, weights, shape.cell_size, shape.liquid == 1, level, height))
        give_levels(world,
                    world.spawn(eng::Mesh3d{meshes[p.entry].mesh}, eng::MeshMaterial3d{material},
                                placed(p.translation, yaw_rotation(p.yaw), p.scale), MapTile{},
                                PropSurface{weights[p.entry].surface}),
                    meshes[p.entry]);
}

void dress_level(eng::World& world, const terrain::TerrainShape& shape, std::string_view theme,
                 std::uint64_t level) {
    // Release comes before removal because the record holds the handle lists. Both come before the
    // scatter passes, which would otherwise add their new handles to the old record and lose them
    // in this release.
    if (auto* old = world.get_resource<LevelDressing>()) {
        release_assets(world, old->assets);
        release_assets(world, old->lighter);
        world.remove_resource<LevelDressing>();
    }
    const terrain::ThemePalette palette = terrain::theme_palette(theme);
    // Taken as a copy, so all the passes work from the same settings whatever they add to the
    // world.
    const GameSettings settings =
        world.get_resource<const GameSettings>() ? world.resource<const GameSettings>() : GameSettings{};
    scatter_decor_props(world, shape, palette, theme, level, settings);
    scatter_ground_cover(world, shape, palette, theme, level, settings);
    scatter_flora(world, shape, palette, theme, level);
}

// Does nothing on frames without newly added ground, so a level isn't dressed again each frame.
// The shape and GroundLevel resources must be in place by the time the ground is seen here, or the
// call returns without dressing.
void dress_new_ground(eng::World& world) {
    if (world.query<eng::Entity, eng::Added<TerrainGround>>().count() == 0)
        return;
    const auto* shape = world.get_resource<const terrain::TerrainShape>();
    const auto* ground = world.get_resource<const GroundLevel>();
    if (shape == nullptr || ground == nullptr)
        return;
    // Copies, because dress_level removes and creates resources and spawns entities while it still
    // reads these; pointers into the world would have to survive all that.
    const terrain::TerrainShape copy = *shape;
    const GroundLevel level = *ground;
    dress_level(world, copy, level.theme, level.level);
}

void add_level_dressing(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(dress_new_ground));
}

} // namespace ew
