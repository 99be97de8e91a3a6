/*
 * Places a gate at each path start and a keep at each path end of the current level, and records
 * the assets they use. The level entry point fetches the stores and the map from the world,
 * releases stale landmarks, queues the new entities and applies the queue. Only then can it find
 * the new roots and collect their assets into the LandmarkAssets resource. Effect components on
 * the roots carry world-space positions, while the models are built as children.
 */
#include "visuals/landmarks/build_landmarks.hpp"

#include <algorithm>
#include <vector>

#include "eng/assets/asset_server.hpp"
#include "eng/ecs/command_queue.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/primitives.hpp"
#include "eng/transform/visibility.hpp"
#include "visuals/landmarks/keep_model.hpp"
#include "visuals/landmarks/landmark_assets.hpp"
#include "visuals/landmarks/landmark_components.hpp"
#include "visuals/landmarks/path_ends.hpp"
#include "visuals/landmarks/spawn_gate_model.hpp"
#include "visuals/tower_models/tower_textures.hpp"

namespace ew::visuals::landmarks {

namespace {

// Gathers one set of materials for all gates and keeps of a build. Pale stone, wood, planks, iron
// and gold are taken over from the tower library; roof, glow, banner, dark stone and vein stone
// are added to the stores on each call.
LandmarkMaterials make_landmark_materials(LandmarkStores stores, const TowerMeshLibrary& library,
                                          const LandmarkTextureSource& source) {
    TextureSet roof_set =
        load_texture_set(source.assets, "tower", "roof_tiles_14", SurfaceKind::shingles, source.log);
    const auto roof_diffuse = stores.images.add(std::move(roof_set.diffuse));
    const auto roof_normal = stores.images.add(std::move(roof_set.normal));
    LandmarkMaterials m;
    m.stone_pale = library.stone_pale;
    m.roof = stores.materials.add(roof_material(roof_diffuse, roof_normal));
    m.wood = library.wood;
    m.planks = library.planks;
    m.iron = library.iron;
    m.gold = library.gold;
    m.glow = stores.materials.add(window_glow_material());
    m.banner =
        stores.materials.add(banner_material(stores.images.add(make_banner_texture({0.62f, 0.07f, 0.05f}))));
    m.dark_stone = stores.materials.add(dark_stone_material());
    m.vein_stone = stores.materials.add(vein_stone_material(library.vein_image));
    return m;
}

// Keeps only x and z of the position and puts the root on the ground. The unit scale matters to
// build_landmarks, which leaves scale out when it converts points to world space.
eng::Transform standing_at(glm::vec3 position, float ground_y, float yaw) {
    return eng::Transform{{position.x, ground_y, position.z}, yaw_rotation(yaw), glm::vec3(1.0f)};
}

} // namespace

void build_landmarks(eng::Commands& commands, LandmarkStores stores, const TowerMeshLibrary& library,
                     const MapGrid& grid, float ground_y, const LandmarkTextureSource& source) {
    const PathEnds ends = collect_path_ends(grid);
    // Returning here, before the materials are made, keeps a map without path ends from adding
    // anything to the stores.
    if (ends.starts.empty() && ends.ends.empty())
        return;
    const LandmarkMaterials materials = make_landmark_materials(stores, library, source);

    for (std::uint32_t i = 0; i < ends.starts.size(); ++i) {
        const PathEnd& start = ends.starts[i];
        // Every gate gets its own images and portal surfaces (the generators are the same each
        // time, so the gates look alike apart from their jitter).
        const auto swirl = stores.images.add(make_swirl_texture());
        const auto portal_void = stores.materials.add(portal_void_material());
        const auto runes =
            stores.materials.add(portal_runes_material(stores.images.add(make_rune_texture())));
        const auto disc = stores.meshes.add(eng::circle_mesh(0.82f, 32));
        // GateFx takes its centre in world space, so the ground height is added here, while the
        // gate's children get the bare gate_fx_height relative to their root.
        const glm::vec3 centre(start.position.x, gate_fx_height + ground_y, start.position.z);
        eng::EntityCommands root =
            commands.spawn(standing_at(start.position, ground_y, gate_yaw(start)), eng::Visibility::Inherited,
                           MapTile{}, GateFx{centre, start.direction, 0.0f});
        const GateContext gate{portal_void,    i,    stores.meshes,    materials, runes,
                               gate_fx_height, disc, stores.materials, swirl};
        root.with_children([&](eng::ChildSpawner& children) { build_spawn_gate(children, gate); });
    }

    for (const PathEnd& end : ends.ends) {
        const eng::Transform at = standing_at(end.position, ground_y, keep_yaw(end));
        // Both lists go to build_keep through the context and are read back afterwards, so the
        // children have to be built before the points are converted.
        std::vector<glm::vec3> braziers;
        std::vector<glm::vec3> spires;
        eng::EntityCommands root = commands.spawn(at, eng::Visibility::Inherited, MapTile{});
        const KeepContext keep{stores.meshes, materials, 0.95f, 0.62f, spires, braziers};
        root.with_children([&](eng::ChildSpawner& children) { build_keep(children, keep); });
        auto to_world = [&](glm::vec3 p) { return at.rotation * p + at.translation; };
        for (glm::vec3& p : braziers)
            p = to_world(p);
        for (glm::vec3& p : spires)
            p = to_world(p);
        // Inserted last because the component takes over both lists, which must already hold world
        // positions.
        root.insert(KeepFx{std::move(braziers), std::move(spires), to_world(keep_fx_local_centre), 0.0f});
    }
}

void build_level_landmarks(eng::World& world) {
    const auto* library = world.get_resource<const TowerMeshLibrary>();
    const auto* grid = world.get_resource<const MapGrid>();
    auto* meshes = world.get_resource<eng::Assets<eng::Mesh>>();
    auto* materials = world.get_resource<eng::Assets<eng::StandardMaterial>>();
    auto* images = world.get_resource<eng::Assets<eng::Image>>();
    // Leaving before the release step means that a missing resource keeps the landmarks already
    // standing as they are. The asset server and the log are optional: without them, source keeps
    // its defaults.
    if (library == nullptr || grid == nullptr || meshes == nullptr || materials == nullptr ||
        images == nullptr)
        return;
    LandmarkTextureSource source;
    if (const auto* server = world.get_resource<const eng::AssetServer>())
        source.assets = server->folder();
    if (const auto* log = world.get_resource<const eng::Log>())
        source.log = *log;
    // Runs before the new landmarks are spawned and before the stored LandmarkAssets are read
    // below, so the copy taken there reflects the release.
    release_stale_landmarks(world);
    eng::CommandQueue queue;
    eng::Commands commands(world, queue);
    build_landmarks(commands, LandmarkStores{*meshes, *materials, *images}, *library, *grid,
                    landmark_ground_y, source);
    // The spawns are only queued until this point; the queries below would miss the new roots if
    // they ran earlier.
    queue.apply(world);

    LandmarkAssets built;
    if (const auto* earlier = world.get_resource<const LandmarkAssets>())
        built = *earlier; // some of the last level's landmarks are still standing
    std::vector<eng::Entity> roots;
    // GateFx and KeepFx serve as the marks of landmark roots. A root built here carries one or the
    // other, so it enters the list once.
    for (const eng::Entity e : world.query<eng::Entity, eng::With<GateFx>>().entities())
        roots.push_back(e);
    for (const eng::Entity e : world.query<eng::Entity, eng::With<KeepFx>>().entities())
        roots.push_back(e);
    // Drops the roots already on record, so that only new ones are collected: with A recorded and
    // A and B standing, just B remains.
    std::erase_if(roots,
                  [&](eng::Entity e) { return std::ranges::find(built.roots, e) != built.roots.end(); });
    collect_landmark_assets(world, roots, *library, built);
    // Stored even when no landmark was built, so the resource exists after each run that gets this
    // far.
    world.insert_resource(std::move(built));
}

} // namespace ew::visuals::landmarks
