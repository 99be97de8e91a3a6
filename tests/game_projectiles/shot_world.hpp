/*
 * Sets up a world in which projectile and beam visuals can run without drawing anything. The
 * effect presets are replaced by callbacks that append their arguments to vectors, so a test
 * compares plain values instead of particles. A test fills the battle with towers and shots, gives
 * a tower a rig entity, queues the frame's events, runs the system it cares about on the world and
 * then reads the vectors. The vectors keep growing from frame to frame, so their sizes are totals
 * since construction.
 */
#pragma once
// A world with a hand-made battle (two tower kinds with their branches), the tower part library
// and effect presets that record what they are asked to show.

#include <memory>
#include <vector>

#include "battle/enemy_entities.hpp"
#include "battle/sfx_request.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/ecs/messages.hpp"
#include "eng/time/time.hpp"
#include "projectiles/shot_effect_presets.hpp"
#include "save/save_data.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_events.hpp"
#include "visuals/tower_models/tower_model_components.hpp"
#include "visuals_towers/fixture.hpp"

namespace ew::testing {

struct Launch {
    std::uint8_t style;
    glm::vec3 at;
    glm::vec3 direction;
};
struct Impact {
    std::uint8_t style;
    glm::vec3 at;
    float splash;
    bool air;
};
struct Flight {
    std::uint8_t style;
    glm::vec3 at;
    glm::vec3 velocity;
    float dt;
};
struct Beam {
    std::uint8_t variant;
    glm::vec3 from;
    glm::vec3 to;
    float intensity;
};

// Only the ids are set; other fields keep their defaults. The first name lands in branch 0 and the
// second in branch 1.
inline sim::TowerConfig kind(const char* id, const char* first, const char* second) {
    sim::TowerConfig t;
    t.id = id;
    t.branches.resize(2);
    t.branches[0].id = first;
    t.branches[1].id = second;
    return t;
}

struct ShotWorld {
    eng::World world;
    std::vector<Launch> launches;
    std::vector<Impact> impacts;
    std::vector<Flight> flights;
    std::vector<Beam> beams;

    // The preset callbacks capture this, so a copied or moved world would go on recording into the
    // old object's vectors. Deleting the copy constructor also keeps the compiler from supplying a
    // move constructor.
    ShotWorld(const ShotWorld&) = delete;
    ShotWorld() {
        auto config = std::make_shared<sim::GameConfig>();
        config->towers = {kind("arbalest", "marksman", "repeater"), kind("catapult", "firestorm", "crusher"),
                          kind("sun_lens", "prism", "solar_flare")};
        sim::Sim battle;
        battle.config = config;
        world.insert_resource<SimResource>(std::move(battle));
        world.insert_resource(SimEntities{});
        world.insert_resource(FrameEvents{});
        world.insert_resource(tower_library());
        world.insert_resource(Vfx{});
        world.insert_resource(GameSettings{});
        world.insert_resource(eng::Time{});
        world.insert_resource(eng::Messages<PlaySfx>{});
        ShotEffectPresets presets;
        presets.launch = [this](Vfx&, std::uint8_t s, glm::vec3 at, glm::vec3 d) {
            launches.push_back({s, at, d});
        };
        presets.impact = [this](Vfx&, std::uint8_t s, glm::vec3 at, float r, bool air) {
            impacts.push_back({s, at, r, air});
        };
        // The timer belongs to the caller and comes by reference, so adding dt here is visible
        // outside the callback, while the other arguments are only recorded.
        presets.flight = [this](Vfx&, std::uint8_t s, glm::vec3 at, glm::vec3 v, float dt, float& timer) {
            timer += dt;
            flights.push_back({s, at, v, dt});
        };
        presets.beam = [this](Vfx&, std::uint8_t v, glm::vec3 from, glm::vec3 to, float k, float, float) {
            beams.push_back({v, from, to, k});
        };
        world.insert_resource(std::move(presets));
    }

    sim::Sim& battle() { return world.resource<SimResource>(); }
    SimEntities& entities() { return world.resource<SimEntities>(); }
    Vfx& vfx() { return world.resource<Vfx>(); }

    // The returned reference points into the battle's own list, so a test can adjust the tower in
    // place. Fetch it again after adding another tower, because growing the list may move its
    // elements.
    sim::SimTower& add_tower(std::uint32_t id, std::uint64_t type, std::optional<std::uint64_t> branch,
                             float fire_rate) {
        sim::SimTower t;
        t.id = id;
        t.tower_type = type;
        t.branch = branch;
        t.fire_rate = fire_rate;
        battle().towers.push_back(t);
        return battle().towers.back();
    }
    // The shot starts with position equal to origin, as if just launched. The tower id is not
    // checked against the battle, so a shot may name a tower that was never added.
    sim::SimProjectile& add_shot(std::uint32_t id, std::uint32_t tower, std::uint64_t type, sim::Vec2 from,
                                 sim::Vec2 to, bool flying = false) {
        sim::SimProjectile p;
        p.id = id;
        p.tower_id = tower;
        p.tower_type = type;
        p.origin = from;
        p.position = from;
        p.target_pos = to;
        p.target_flying = flying;
        battle().projectiles.push_back(p);
        return battle().projectiles.back();
    }
    // A tower entity with a rig root standing at `rest`, as the model refresh builds it.
    eng::Entity add_rig(std::uint32_t tower_id, glm::vec3 rest, std::vector<glm::vec3> muzzles,
                        std::uint8_t variant = 0) {
        const eng::Entity tower = world.spawn(eng::Transform::identity());
        // Systems get from a battle id to its entity through this map. A second rig for the same
        // id replaces the entry, but the earlier entities stay in the world.
        entities().towers[tower_id] = tower;
        WeaponRig rig;
        // The size must be read before muzzles is moved from below. There is one timer per muzzle
        // and at least one: an empty list still gives one timer, three muzzles give three.
        rig.timers.assign(std::max<std::size_t>(muzzles.size(), 1), never_fired);
        rig.muzzles = std::move(muzzles);
        rig.variant = variant;
        // Recoiling: the shots still leave from the rest position.
        eng::Transform at = eng::Transform::from_translation(rest + glm::vec3(0.0f, 0.0f, -0.1f));
        // The result is the rig's entity, not the tower's; the two are tied together by TurretTop.
        return world.spawn(at, TurretTop{tower}, Recoil{rest, 0.5f}, std::move(rig));
    }
    void set_dt(float seconds) { world.resource<eng::Time>().advance_by(eng::seconds_to_duration(seconds)); }
    // Replaces the whole list instead of appending. Nothing in this helper clears it afterwards,
    // so a test that runs several frames should set it anew for each.
    void events(std::vector<sim::SimEvent> list) { world.resource<FrameEvents>().events = std::move(list); }
};

inline sim::SimEvent fired(std::uint32_t tower, std::uint32_t shot) {
    return sim::SimEvent{sim::SimEvent::TowerFired{tower, shot}};
}
// Battle positions are flat, so the ground coordinates x and z fill the two parts of the Vec2 and
// no height is given.
inline sim::SimEvent hit(std::uint32_t shot, float x, float z, std::uint64_t type, float splash = 0.0f) {
    return sim::SimEvent{sim::SimEvent::ProjectileHit{shot, splash, sim::Vec2{x, z}, type}};
}

} // namespace ew::testing
