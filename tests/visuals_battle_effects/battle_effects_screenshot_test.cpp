// A small battle drawn through the whole effect layer: a palisade across the road, a plague
// pool beside it, enemies stunned, shielded, healing, burning and weakened, and a support tower
// ringing and linking to its neighbours. Written as a PNG for a person to look at.

#include <memory>

#include "battle/enemy_entities.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/assets/assets.hpp"
#include "eng/ecs.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/render/primitives.hpp"
#include "eng/transform/visibility.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_events.hpp"
#include "visuals/battle_effects/barricade_views.hpp"
#include "visuals/battle_effects/battle_effects_registration.hpp"
#include "visuals/battle_effects/status_fx.hpp"
#include "visuals/meshgen/glow_materials.hpp"
#include "visuals/particles/mesh_particles.hpp"
#include "visuals/tower_models/tower_mesh_library.hpp"
#include "visuals/tower_models/tower_model_components.hpp"
#include "visuals/vfx/vfx_systems.hpp"
#include "visuals_vfx/screenshot_stage.hpp"

namespace ew {
namespace {

// Sets up a complete battle by hand, lets the registered effect systems run on it and saves the
// last frame as a picture. Battle records and entities are built side by side and joined by id
// through SimEntities, then moved into the world before the systems are added. feed_events hands
// over the opening events in the first update and an empty list afterwards. Once the frames have
// run, the test counts the status markers and palisades before it writes the image; without a
// display it is skipped.
constexpr std::uint32_t shot_width = 1280;
constexpr std::uint32_t shot_height = 720;
constexpr int capture_frame = 40;
constexpr float dt = 1.0f / 60.0f;

struct ShowFrame {
    int frame = 0;
    std::vector<sim::SimEvent> opening;
};

// The battle's events arrive in the first frame only.
void feed_events(eng::ResMut<FrameEvents> events, eng::ResMut<ShowFrame> show) {
    // The list is replaced in every frame, so the raise and the pool are announced once. Leaving
    // them in would have them handled again in each later frame.
    events->events = show->frame == 0 ? show->opening : std::vector<sim::SimEvent>{};
    ++show->frame;
}

// The order of the ids matters, because a tower's type is an index into this list: 0 is the
// arbalest and 6 the warding beacon, the two kinds placed below.
std::shared_ptr<sim::GameConfig> show_config() {
    auto config = std::make_shared<sim::GameConfig>();
    for (const char* id : {"arbalest", "catapult", "sun_lens", "arcane_spire", "plague_mortar",
                           "frost_obelisk", "warding_beacon", "skyhunter"}) {
        sim::TowerConfig t;
        t.id = id;
        t.color_hex = "#88AACC";
        config->towers.push_back(t);
    }
    return config;
}

TEST(BattleEffectsScreenshot, PalisadePoolStatusesAndAuraOnTheBoard) {
    eng::App app;
    if (!testing::open_stage(app, dt))
        GTEST_SKIP() << "no display or GL renderer (run under xvfb-run)";
    eng::World& w = app.world();
    auto config = show_config();
    w.insert_resource(ConfigResource{config});
    build_tower_mesh_library(w);
    ASSERT_TRUE(w.has_resource<TowerMeshLibrary>());
    auto& meshes = w.resource<eng::Assets<eng::Mesh>>();
    auto& materials = w.resource<eng::Assets<eng::StandardMaterial>>();
    GlowMaterials glows;
    glows.particle_mesh = meshes.add(eng::uv_sphere_mesh(1.0f, 8, 6));
    w.insert_resource(std::move(glows));

    // The battle: a road along x at z = 0, a barricade on it, a pool beside it, five enemies.
    sim::Sim battle;
    battle.config = config;
    battle.grid.cell_size = 2.0f;
    battle.grid.paths = {{{-9.0f, 0.0f}, {9.0f, 0.0f}}};
    battle.grid.path_lengths = {{0.0f, 18.0f}};
    sim::Barricade palisade;
    palisade.id = 50;
    // Must agree with the position: the road starts at x = -9, so distance 11 is x = 2.
    palisade.distance = 11.0f;
    palisade.position = {2.0f, 0.0f};
    palisade.health = palisade.max_health = 40.0f;
    battle.barricades.push_back(palisade);
    sim::ActivePool pool;
    // The id, place and radius are repeated in the opening PoolCreated event and have to stay the
    // same in both.
    pool.id = 51;
    pool.position = {4.5f, 1.6f};
    pool.radius = 1.2f;
    battle.pools.push_back(pool);
    SimEntities entities;

    const eng::Handle<eng::Mesh> body = meshes.add(eng::capsule_mesh(0.3f, 0.6f));
    eng::StandardMaterial hide;
    hide.base_color = eng::Color::srgb(0.55f, 0.3f, 0.25f);
    const auto hide_material = materials.add(hide);
    struct Foe {
        std::uint32_t id;
        float x;
        float z;
    };
    const Foe foes[] = {
        {1, -5.0f, 0.2f}, {2, -3.0f, -0.3f}, {3, -1.0f, 0.2f}, {4, 0.6f, -0.2f}, {5, -6.8f, -0.2f}};
    // Each enemy exists three times over: as a battle record with its health, as an entity
    // carrying the same id, and as an entry in SimEntities that leads from one to the other. An
    // enemy without the entry would have no place for its effects.
    for (const Foe& f : foes) {
        sim::SimEnemy e;
        e.id = f.id;
        e.position = {f.x, f.z};
        e.health = e.max_health = 20.0f;
        Enemy record;
        record.sim_id = f.id;
        record.bar_height = 1.2f;
        // The root stands at the feet, as the game's enemy models do; the body rises above it.
        const eng::Entity root =
            w.spawn(eng::Transform::from_xyz(f.x, 0.18f, f.z), eng::Visibility::Inherited, record);
        const eng::Entity shape =
            w.spawn(eng::Mesh3d{body}, eng::MeshMaterial3d{hide_material},
                    eng::Transform::from_xyz(0.0f, 0.6f, 0.0f), eng::Visibility::Inherited);
        eng::set_parent(w, shape, root);
        entities.enemies[f.id] = root;
        battle.enemies.push_back(e);
    }
    // Indices follow the order of the foes, so enemies[0] is id 1. The last two carry two statuses
    // each, to show how effects look on top of one another.
    battle.enemies[0].stun_timer = 5.0f;
    battle.enemies[1].shield = 6.0f;
    battle.enemies[1].max_shield = 10.0f;
    battle.enemies[2].heal_aura = sim::EnemyHealAura{1.6f, 2.0f};
    battle.enemies[3].burn_timer = 5.0f;
    battle.enemies[3].vulnerable_timer = 5.0f;
    battle.enemies[4].vulnerable_timer = 5.0f;
    battle.enemies[4].stun_timer = 5.0f;

    // A support tower between two others, each a stone post with its turning part on top.
    eng::StandardMaterial stone;
    stone.base_color = eng::Color::srgb(0.45f, 0.43f, 0.4f);
    const auto post = meshes.add(eng::cylinder_mesh(0.35f, 1.4f));
    const auto post_material = materials.add(stone);
    struct Post {
        std::uint32_t id;
        float x;
        float z;
        bool support;
    };
    const Post posts[] = {{10, -2.0f, -3.0f, true}, {11, -4.4f, -3.2f, false}, {12, 0.6f, -3.4f, false}};
    for (const Post& p : posts) {
        sim::SimTower t;
        t.id = p.id;
        t.position = {p.x, p.z};
        t.tower_type = p.support ? 6 : 0;
        if (p.support) {
            t.attack.value = sim::AttackKind::Support{};
            // The range times its multiplier is 3.0. The other two posts stand about 2.41 and 2.63
            // away, so they lie inside the multiplied range but outside the bare 2.0.
            t.range = 2.0f;
            t.range_mult = 1.5f;
        }
        battle.towers.push_back(t);
        const eng::Entity tower = w.spawn(eng::Mesh3d{post}, eng::MeshMaterial3d{post_material},
                                          eng::Transform::from_xyz(p.x, 1.0f, p.z));
        entities.towers[p.id] = tower;
        // The post is 1.4 tall and centred at height 1.0, so its top is at 1.0 + 0.7 = 1.7.
        const glm::vec3 top(p.x, 1.7f, p.z);
        WeaponRig rig;
        rig.muzzles = {glm::vec3(0.0f, 0.3f, 0.0f)};
        // One timer for each muzzle; the two lists have to stay the same length.
        rig.timers = {never_fired};
        rig.variant = p.support ? 21 : 0;
        // The turning part is an entity of its own, tied to the post by TurretTop and not parented
        // to it, so its translation is in world space. Recoil gets the same point as its resting
        // place.
        w.spawn(eng::Transform::from_translation(top), TurretTop{tower}, Recoil{top, 0.0f}, std::move(rig));
    }
    // The battle and the entity map are moved into the world here, so everything must have been
    // added to them by now.
    w.insert_resource<SimResource>(std::move(battle));
    w.insert_resource(std::move(entities));
    w.insert_resource(FrameEvents{});
    ShowFrame show;
    // Ids 50 and 51 name the barricade and pool put into the battle above; a raise whose id the
    // battle doesn't know would show nothing.
    show.opening = {sim::SimEvent{sim::SimEvent::BarricadeRaised{50, {2.0f, 0.0f}}},
                    sim::SimEvent{sim::SimEvent::PoolCreated{51, 1.2f, 8.0f, {4.5f, 1.6f}, 4}}};
    w.insert_resource(std::move(show));

    add_vfx_asset_setup(app);
    add_vfx_tick(app);
    add_vfx_frame_systems(app);
    add_mesh_particles(app);
    add_battle_effect_assets(app);
    add_battle_effects(app);
    // Runs ahead of the visual systems so that they all read the same frame's events. Without the
    // order, some might run before the list is replaced and others after it.
    app.add_systems(eng::Update, ENG_SYSTEM(feed_events)).before(SimVisualsSet{});

    const eng::Handle<eng::Image> target =
        testing::stage_camera(w, glm::vec3(4.0f, 8.0f, 9.0f), glm::vec3(-1.0f, 0.0f, -0.6f), 0.7f, shot_width,
                              shot_height, 4000.0f);

    eng::StandardMaterial grass;
    grass.base_color = eng::Color::srgb(0.2f, 0.26f, 0.16f);
    grass.perceptual_roughness = 0.95f;
    // The grass lies at 0.16 and the road at 0.17, so the two planes don't flicker through each
    // other, and both stay below the enemies' feet at 0.18.
    w.spawn(eng::Mesh3d{meshes.add(eng::plane_mesh(glm::vec2(22.0f, 12.0f)))},
            eng::MeshMaterial3d{materials.add(grass)}, eng::Transform::from_xyz(0.0f, 0.16f, 0.0f));
    eng::StandardMaterial dirt;
    dirt.base_color = eng::Color::srgb(0.42f, 0.34f, 0.24f);
    dirt.perceptual_roughness = 0.95f;
    w.spawn(eng::Mesh3d{meshes.add(eng::plane_mesh(glm::vec2(20.0f, 1.4f)))},
            eng::MeshMaterial3d{materials.add(dirt)}, eng::Transform::from_xyz(0.0f, 0.17f, 0.0f));

    // The bound is included, so 41 updates run, about 0.68 s of battle time at 1/60 s each.
    for (int frame = 0; frame <= capture_frame; ++frame)
        app.update();

    // The statuses and the palisade stand where they should.
    std::size_t markers = 0;
    w.query<const StatusMarker>().each([&](const StatusMarker&) { ++markers; });
    // The enemies with a shield, burning or weakness add nothing to this count; those statuses are
    // drawn without a StatusMarker.
    EXPECT_EQ(markers, 3u); // two stuns and one heal aura
    std::size_t palisades = 0;
    w.query<const BarricadeView>().each([&](const BarricadeView&) { ++palisades; });
    // More than one would mean that the raise event was handled in more than one frame.
    EXPECT_EQ(palisades, 1u);

    testing::save_stage_shot(w, target, "visuals_battle_effects", "battle_effects.png");
    w.remove_resource<eng::RenderDevice>();
}

} // namespace
} // namespace ew
