#include "battle/placeholder_board.hpp"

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
#include "eng/render/primitives.hpp"
#include "eng/render/render_components.hpp"
#include "eng/transform/transform.hpp"
#include "eng/window/window_plugin.hpp"
#include "save/hex_color.hpp"
#include "state/frame_events.hpp"
#include "state/selection.hpp"

namespace ew {

namespace {

struct PlaceholderGround {}; // a ground or tile piece of the current board
struct PlaceholderShape {};  // any shape drawn here

// Meshes and materials made once and shared by every stand-in shape.
struct PlaceholderAssets {
    eng::Handle<eng::Mesh> unit_box;
    eng::Handle<eng::StandardMaterial> shrine;
};

eng::Handle<eng::StandardMaterial> matte(eng::World& world, eng::Color colour, float roughness = 0.9f) {
    eng::StandardMaterial m;
    m.base_color = colour;
    m.perceptual_roughness = roughness;
    return world.resource<eng::Assets<eng::StandardMaterial>>().add(m);
}

PlaceholderAssets& assets(eng::World& world) {
    if (auto* existing = world.get_resource<PlaceholderAssets>())
        return *existing;
    PlaceholderAssets a;
    auto& meshes = world.resource<eng::Assets<eng::Mesh>>();
    a.unit_box = meshes.add(eng::cuboid_mesh(glm::vec3(1.0f)));
    a.shrine = matte(world, eng::Color::srgb(0.62f, 0.45f, 0.80f));
    return world.insert_resource(std::move(a));
}

void spawn_shape(eng::World& world, eng::Handle<eng::Mesh> mesh, eng::Handle<eng::StandardMaterial> material,
                 const eng::Transform& at, auto... markers) {
    world.spawn(eng::Mesh3d{mesh}, eng::MeshMaterial3d{material}, at, PlaceholderShape{}, markers...);
}

} // namespace

void show_placeholder_ground(eng::World& world) {
    const eng::Ref<MapGrid> board = world.resource_ref<MapGrid>();
    if (!board || (!board.is_changed() && world.query<const PlaceholderGround>().count() > 0) ||
        board->width == 0)
        return;
    std::vector<eng::Entity> old = world.query<eng::Entity, eng::With<PlaceholderGround>>().entities();
    for (eng::Entity e : old)
        world.despawn(e);
    PlaceholderAssets& a = assets(world);
    const float c = board->cell_size;
    const MapGrid layout = *board;
    for (const sim::Cell& cell : layout.shrines) {
        const glm::vec2 at = cell_centre(layout, cell);
        eng::Transform tile = eng::Transform::from_xyz(at.x, board_height + 0.01f, at.y);
        tile.scale = glm::vec3(c * 0.7f, 0.06f, c * 0.7f);
        spawn_shape(world, a.unit_box, a.shrine, tile, PlaceholderGround{}, MapTile{},
                    eng::NotShadowCaster{});
    }
}

void add_placeholder_board(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(show_placeholder_ground)).after(SimVisualsSet{});
    app.world().insert_resource(eng::ClearColor{eng::Color::srgb(0.52f, 0.62f, 0.72f)});
}

} // namespace ew
