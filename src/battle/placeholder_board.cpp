/*
 * Draws plain boxes for blocked cells and shrines and small spheres for projectiles, and works out
 * which board cell lies beneath the pointer. The meshes and materials are made on first use and
 * kept in the world, where the ground and projectile systems share them. The ground is torn down
 * and rebuilt as a whole when MapGrid changes, while projectile spheres persist between frames and
 * are matched to battle objects by id. Pointer tracking runs before SimVisualsSet and the drawing
 * after it. A separate start-up step supplies particle and health-bar assets if none are present.
 */
#include "battle/placeholder_board.hpp"

#include <map>
#include <optional>
#include <vector>

#include "battle/board_geometry.hpp"
#include "battle/camera_orbit.hpp"
#include "battle/map_layout.hpp"
#include "battle/scene_view.hpp"
#include "battle/sim_bridge.hpp"
#include "battle/tower_entity.hpp"
#include "eng/app/app.hpp"
#include "eng/assets/assets.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/input/input_state.hpp"
#include "eng/render/primitives.hpp"
#include "eng/render/render_components.hpp"
#include "eng/transform/transform.hpp"
#include "eng/ui/world_anchor.hpp"
#include "eng/window/window_plugin.hpp"
#include "save/hex_color.hpp"
#include "state/frame_events.hpp"
#include "state/selection.hpp"
#include "visuals/meshgen/glow_materials.hpp"

namespace ew {

namespace {

// A rebuild finds the pieces to count and remove by this marker; projectile spheres do not carry
// it, so they survive a ground rebuild.
struct PlaceholderGround {}; // a ground or tile piece of the current board
struct PlaceholderShape {};  // any shape drawn here

// Meshes and materials made once and shared by every stand-in shape.
struct PlaceholderAssets {
    // One unit along each edge, so a transform's scale is directly the box's size in world units.
    eng::Handle<eng::Mesh> unit_box;
    eng::Handle<eng::Mesh> sphere;
    eng::Handle<eng::StandardMaterial> rock, shrine, pebble;
};

// The battle object ids shown by a stand-in shape, and its entity.
struct PlaceholderFollowers {
    // An entity here may already have been despawned elsewhere, so follow() checks that it still
    // exists before using it.
    std::map<std::uint32_t, eng::Entity> projectiles;
};

// Adds a new material on every call, so callers keep the handle instead of calling again for each
// shape.
eng::Handle<eng::StandardMaterial> matte(eng::World& world, eng::Color colour, float roughness = 0.9f) {
    eng::StandardMaterial m;
    m.base_color = colour;
    m.perceptual_roughness = roughness;
    return world.resource<eng::Assets<eng::StandardMaterial>>().add(m);
}

// Creates the shared handles on the first call and returns the stored resource afterwards, so it
// can be called every frame without adding assets again.
PlaceholderAssets& assets(eng::World& world) {
    if (auto* existing = world.get_resource<PlaceholderAssets>())
        return *existing;
    PlaceholderAssets a;
    auto& meshes = world.resource<eng::Assets<eng::Mesh>>();
    a.unit_box = meshes.add(eng::cuboid_mesh(glm::vec3(1.0f)));
    a.sphere = meshes.add(eng::uv_sphere_mesh(1.0f, 16, 10));
    a.rock = matte(world, eng::Color::srgb(0.42f, 0.41f, 0.40f));
    a.shrine = matte(world, eng::Color::srgb(0.62f, 0.45f, 0.80f));
    a.pebble = matte(world, eng::Color::srgb(1.0f, 0.85f, 0.4f), 0.4f);
    return world.insert_resource(std::move(a));
}

// Extra marker components are passed by value after the transform; the caller uses them to say
// which group a shape belongs to.
void spawn_shape(eng::World& world, eng::Handle<eng::Mesh> mesh, eng::Handle<eng::StandardMaterial> material,
                 const eng::Transform& at, auto... markers) {
    world.spawn(eng::Mesh3d{mesh}, eng::MeshMaterial3d{material}, at, PlaceholderShape{}, markers...);
}

} // namespace

void show_placeholder_ground(eng::World& world) {
    const eng::Ref<MapGrid> board = world.resource_ref<MapGrid>();
    // Builds when the board has changed, and also when no ground piece exists, for instance after
    // the level's entities were removed while the board stayed the same.
    if (!board || (!board.is_changed() && world.query<const PlaceholderGround>().count() > 0) ||
        board->width == 0)
        return;
    // The ids are gathered into a list first, because despawning while walking the query would
    // change the set being walked.
    std::vector<eng::Entity> old = world.query<eng::Entity, eng::With<PlaceholderGround>>().entities();
    for (eng::Entity e : old)
        world.despawn(e);
    PlaceholderAssets& a = assets(world);
    const float c = board->cell_size;
    // The loops read a copy, so spawning into the world cannot disturb the board data they are
    // walking.
    const MapGrid layout = *board;
    for (std::uint64_t x = 0; x < layout.width; ++x) {
        for (std::uint64_t y = 0; y < layout.depth; ++y) {
            // Only kind 4 gets a box; free, path, spawn and gate cells leave the loop body through
            // the default case.
            const std::uint8_t kind = layout.cells[x][y];
            const glm::vec2 at = cell_centre(layout, {x, y});
            eng::Handle<eng::StandardMaterial> material;
            float height = 0.04f;
            // The path's start and end cells show the landmarks standing on them.
            switch (kind) {
            case 4:
                material = a.rock;
                height = 0.5f;
                break;
            default:
                continue;
            }
            // Adding half the height rests the box's underside at 0.25, just below board height: a
            // rock of height 0.5 has its centre at 0.3 - 0.05 + 0.25 = 0.5 and its top at 0.75.
            eng::Transform tile = eng::Transform::from_xyz(at.x, board_height - 0.05f + height * 0.5f, at.y);
            // At 0.96 of the cell size, neighbouring blocks keep a gap of 4% of a cell between
            // them, so single cells can be told apart.
            tile.scale = glm::vec3(c * 0.96f, height, c * 0.96f);
            if (height < 0.1f)
                spawn_shape(world, a.unit_box, material, tile, PlaceholderGround{}, MapTile{},
                            eng::NotShadowCaster{});
            else
                spawn_shape(world, a.unit_box, material, tile, PlaceholderGround{}, MapTile{});
        }
    }
    for (const sim::Cell& cell : layout.shrines) {
        const glm::vec2 at = cell_centre(layout, cell);
        // A plate 0.06 thick centred at 0.31 reaches from 0.28 to 0.34, so its top shows slightly
        // above board height.
        eng::Transform tile = eng::Transform::from_xyz(at.x, board_height + 0.01f, at.y);
        tile.scale = glm::vec3(c * 0.7f, 0.06f, c * 0.7f);
        spawn_shape(world, a.unit_box, a.shrine, tile, PlaceholderGround{}, MapTile{},
                    eng::NotShadowCaster{});
    }
}

namespace {

// One battle object to show: its id, where and in what colour.
struct Shown {
    std::uint32_t id = 0;
    eng::Transform at;
    // Used only when the sphere is spawned; a sphere that already exists keeps the material it
    // started with.
    eng::Handle<eng::StandardMaterial> material;
};

// Keeps one sphere per object of `now`; the shapes of objects gone are removed.
void follow(eng::World& world, std::map<std::uint32_t, eng::Entity>& shown, const std::vector<Shown>& now) {
    const eng::Handle<eng::Mesh> sphere = assets(world).sphere;
    // Built afresh from `now`: with 3 and 5 shown and 5 and 8 in `now`, 5 is moved, 8 is spawned
    // and 3 is despawned below. Ids in `now` must be distinct, since a second new entry with the
    // same id would replace the first one's entity here and leave that sphere untracked.
    std::map<std::uint32_t, eng::Entity> next;
    for (const Shown& object : now) {
        auto it = shown.find(object.id);
        if (it != shown.end() && world.contains(it->second)) {
            *world.get<eng::Transform>(it->second) = object.at;
            next[object.id] = it->second;
        } else {
            next[object.id] = world.spawn(eng::Mesh3d{sphere}, eng::MeshMaterial3d{object.material},
                                          object.at, PlaceholderShape{}, MapTile{});
        }
    }
    // Runs after `next` is complete, because an id missing from it is what marks a sphere as no
    // longer needed.
    for (const auto& [id, e] : shown)
        if (!next.count(id) && world.contains(e))
            world.despawn(e);
    shown = std::move(next);
}

PlaceholderFollowers& followers(eng::World& world) {
    return world.init_resource<PlaceholderFollowers>();
}

} // namespace

void provide_placeholder_glow_assets(eng::World& world) {
    // Glow assets that are already in the world are kept, so this set only fills a gap.
    if (world.has_resource<GlowMaterials>())
        return;
    auto& meshes = world.resource<eng::Assets<eng::Mesh>>();
    auto& materials = world.resource<eng::Assets<eng::StandardMaterial>>();
    GlowMaterials glows;
    glows.particle_mesh = meshes.add(eng::uv_sphere_mesh(1.0f, 8, 6));
    // A bar one unit wide; the enemy's bar width scales it along x.
    glows.bar_back_mesh = meshes.add(eng::cuboid_mesh(glm::vec3(1.0f, 0.1f, 0.01f)));
    // Slightly lower than the 0.1 backing bar, which leaves a rim of 0.01 visible above and below
    // the fill.
    glows.bar_fill_mesh = meshes.add(eng::cuboid_mesh(glm::vec3(1.0f, 0.08f, 0.01f)));
    glows.bar_back_material = emissive_material(materials, eng::Color::srgb(0.08f, 0.06f, 0.06f));
    glows.fill_materials = {emissive_material(materials, eng::Color::srgb(0.25f, 0.85f, 0.3f)),
                            emissive_material(materials, eng::Color::srgb(0.95f, 0.75f, 0.2f)),
                            emissive_material(materials, eng::Color::srgb(0.95f, 0.2f, 0.15f))};
    world.insert_resource(std::move(glows));
}

void follow_placeholder_projectiles(eng::World& world) {
    const auto* battle = world.get_resource<const SimResource>();
    if (battle == nullptr)
        return;
    const PlaceholderAssets& a = assets(world);
    std::vector<Shown> now;
    for (const sim::SimProjectile& p : battle->projectiles) {
        // Only x and z come from the battle; every sphere is drawn at the fixed height 1.2.
        eng::Transform at = eng::Transform::from_xyz(p.position.x, 1.2f, p.position.z);
        at.scale = glm::vec3(0.12f);
        now.push_back({p.id, at, a.pebble});
    }
    // Called even when `now` is empty, which is how the last spheres disappear.
    follow(world, followers(world).projectiles, now);
}

void track_pointer_cell(eng::World& world) {
    // Starts out as the default value, so a missing window, cursor, board or ray clears the
    // previous hover instead of leaving a stale cell.
    HoverCell hover;
    const auto* window = world.get_resource<const eng::PrimaryWindow>();
    const auto* input = world.get_resource<const eng::InputState>();
    const auto* board = world.get_resource<const MapGrid>();
    if (window != nullptr && input != nullptr && board != nullptr && input->cursor_position) {
        world
            .query<const eng::Camera3d, const eng::Transform, const MainCamera,
                   eng::Opt<const eng::RenderToImage>>()
            .each([&](const eng::Camera3d& camera, const eng::Transform& at, const MainCamera&,
                      const eng::RenderToImage* image) {
                // The camera may draw into an image smaller than the window, so that image's size
                // is used where there is one: a 2000 by 1200 window at render scale 0.7 has a 1400
                // by 840 target. Without an image the window's physical size stands.
                glm::vec2 target_size(window->physical_size);
                if (image != nullptr)
                    if (const auto* img = world.resource<const eng::Assets<eng::Image>>().get(image->image))
                        target_size = glm::vec2(img->width, img->height);
                // The pointer must be in the target's pixels before the ray is cast; window
                // coordinates would point at the wrong cell whenever the two sizes differ.
                const glm::vec2 pointer = eng::ui::window_to_target(
                    *input->cursor_position, eng::ui::RenderTargetInfo{target_size, 1.0f},
                    glm::vec2(window->physical_size), window->scale_factor);
                const eng::CameraView view{camera.camera, at.compute_matrix()};
                if (const auto ray = eng::viewport_to_world(view, target_size, pointer))
                    hover = hover_from_ray(*board, ray->origin, ray->direction);
            });
    }
    // The result is written only if the resource exists; it is not created here.
    if (auto* current = world.get_resource<HoverCell>())
        *current = hover;
}

void add_placeholder_board(eng::App& app) {
    // The battle bridge's Update systems run before SimVisualsSet, so running after the set means
    // these shapes are drawn from a board and battle already brought up to date.
    app.add_systems(eng::Update, ENG_SYSTEM(show_placeholder_ground),
                    ENG_SYSTEM(follow_placeholder_projectiles))
        .after(SimVisualsSet{});
    app.add_systems(eng::Update, ENG_SYSTEM(track_pointer_cell)).before(SimVisualsSet{});
    app.add_systems(eng::Startup, ENG_SYSTEM(provide_placeholder_glow_assets));
    app.world().insert_resource(eng::ClearColor{eng::Color::srgb(0.52f, 0.62f, 0.72f)});
}

} // namespace ew
