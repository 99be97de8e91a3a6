/*
 * Keeps marker entities in step with the enemies' statuses. update_status_fx first walks the
 * enemies, gathering the wanted markers, an anchor for each enemy and the particles to spawn; it
 * then moves the markers still wanted and despawns the rest, and last spawns what is missing.
 * Shield bubbles are pushed to Vfx each frame and have no marker. Everything depends on
 * setup_status_fx_assets having stored the shared ring and materials.
 */
#include "visuals/battle_effects/status_fx.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "battle/enemy_anchors.hpp"
#include "battle/enemy_entities.hpp"
#include "battle/map_layout.hpp"
#include "eng/app/app.hpp"
#include "eng/assets/assets.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/primitives.hpp"
#include "eng/render/render_components.hpp"
#include "eng/tasks/thread_random.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_delta.hpp"
#include "state/frame_events.hpp"
#include "visuals/meshgen/glow_materials.hpp"
#include "visuals/vfx/presets/preset_blocks.hpp"

namespace ew {

namespace {

constexpr float emission_period = 0.08f;
constexpr float stun_spin = 3.0f; // half the ring's turn rate (quaternion half-angle)

// Unlit, fogged, one-sided: the markers read as light, not as lit objects.
eng::StandardMaterial marker_material(eng::Color base, eng::Color emissive, eng::AlphaMode mode) {
    eng::StandardMaterial m;
    m.base_color = base;
    m.emissive = emissive;
    m.alpha_mode = mode;
    m.unlit = true;
    m.fog_enabled = true;
    m.double_sided = false;
    return m;
}

eng::Color scaled(eng::Color c, float k) {
    // Alpha is multiplied too, so a factor of 3 turns an alpha of 1 into 3.
    return eng::Color::linear(c.r * k, c.g * k, c.b * k, c.a * k);
}

} // namespace

eng::StandardMaterial stun_ring_material() {
    const eng::Color base = eng::Color::srgb(1.0f, 0.85f, 0.2f, 1.0f);
    return marker_material(base, scaled(base, 3.0f), eng::AlphaMode::Opaque);
}

eng::StandardMaterial heal_aura_material() {
    return marker_material(eng::Color::srgb(0.4f, 1.0f, 0.5f, 0.6f),
                           eng::Color::linear(0.4f, 2.0f, 0.6f, 1.0f), eng::AlphaMode::Add);
}

bool status_emission_frame(float& tick, float dt) {
    tick += dt;
    if (tick < emission_period)
        return false;
    // Dropping the remainder ties the rhythm to the frame rate: at a dt of 0.03 the sum passes
    // 0.08 on the third frame, so emission comes every 0.09 seconds. A long frame still gives only
    // one.
    tick = 0.0f;
    return true;
}

float shield_strength(float shield, float max_shield) {
    // The check also guards the division. 10 left of 100 is 0.1 and shows as 0.25; a shield above
    // its maximum shows as 1.
    if (max_shield > 0.0f)
        return std::clamp(shield / max_shield, 0.25f, 1.0f);
    return 1.0f;
}

void push_shield_shimmer(Vfx& vfx, glm::vec3 position, float height, float strength, std::uint32_t id,
                         float time) {
    const glm::vec3 centre = position + glm::vec3(0.0f, 0.5f * height, 0.0f);
    const float size = 1.15f * height + 0.3f;
    // The sine moves the alpha between 0.7 and 1 times its peak of 0.55 * strength. The id shifts
    // the phase, so shielded enemies do not all flicker together.
    const float a = strength * 0.55f * (0.85f + 0.15f * std::sin(static_cast<float>(id) + 9.0f * time));
    push_head_glow(vfx, glm::vec4(0.45f, 0.75f, 1.3f, a), size, 3, centre);
    // The core is 5% smaller than the bubble and its alpha does not flicker.
    push_head_glow(vfx, glm::vec4(0.1f, 0.22f, 0.45f, strength * 0.35f), size * 0.95f, 0, centre);
}

glm::vec3 status_mote_offset(float r1, float r2, float r3) {
    // For draws from 0 to 1, x and z spread 0.35 to either side and y runs from 0 to 0.56, so
    // particles start at or above the enemy's origin.
    return glm::vec3((r1 - 0.5f) * 0.7f, r2 * 0.8f * 0.7f, (r3 - 0.5f) * 0.7f);
}

Particle burn_ember() {
    // A negative pull: the ember gains upward speed as it rises.
    return Particle{glm::vec3(0.0f, 1.6f, 0.0f), -1.0f, 1.5f, 0.45f, 0.45f, 0.09f};
}

Particle vulnerable_mote() {
    return Particle{glm::vec3(0.0f, 0.6f, 0.0f), 0.0f, 1.0f, 0.5f, 0.5f, 0.05f};
}

eng::Transform new_status_marker_pose(StatusMarkerKind kind, const StatusAnchor& anchor) {
    const glm::vec3& p = anchor.position;
    if (kind == StatusMarkerKind::HealingAura) {
        eng::Transform at = eng::Transform::from_xyz(p.x, 0.23f, p.z);
        // The shared ring reaches 0.95 + 0.05 = 1 unit from its centre, so scaling by the aura's
        // radius puts its outer edge on the aura's edge. The small y scale flattens the tube.
        at.scale = glm::vec3(anchor.aura_radius, 0.05f, anchor.aura_radius);
        return at;
    }
    // A small ring whose tube is stretched upward.
    eng::Transform at = eng::Transform::from_xyz(p.x, p.y + anchor.height + 0.25f, p.z);
    // Gives a ring about 0.3 in outer radius whose tube is twice as tall as it is wide. This is
    // the only place the stun ring's scale is set.
    at.scale = glm::vec3(0.3f, 0.6f, 0.3f);
    return at;
}

eng::Transform status_marker_pose(StatusMarkerKind kind, eng::Transform current, const StatusAnchor& anchor,
                                  float time) {
    const glm::vec3& p = anchor.position;
    if (kind == StatusMarkerKind::HealingAura) {
        // Swings 4% either way: an aura of radius 5 is drawn between 4.8 and 5.2.
        const float pulse = 1.0f + 0.04f * std::sin(3.0f * time);
        const float r = anchor.aura_radius * pulse;
        current.translation = glm::vec3(p.x, 0.23f, p.z);
        current.scale = glm::vec3(r, 0.05f, r);
        return current;
    }
    // Only position and rotation are rewritten here; the scale carries over from the pose the
    // marker was spawned with.
    current.translation = glm::vec3(p.x, p.y + anchor.height + 0.25f, p.z);
    // This quaternion turns by twice its angle about +Y, so the ring spins at 6 radians a second,
    // roughly one turn a second. Working from the elapsed time means no error builds up over
    // frames.
    current.rotation = glm::quat(std::cos(stun_spin * time), 0.0f, std::sin(stun_spin * time), 0.0f);
    return current;
}

void setup_status_fx_assets(eng::World& world) {
    auto& meshes = world.resource<eng::Assets<eng::Mesh>>();
    auto& materials = world.resource<eng::Assets<eng::StandardMaterial>>();
    StatusFxAssets assets;
    // Unlit, the ring shows only its outline: eight tube segments keep the tube's full width
    // and height (a segment count divisible by four has corners at both) for a third of the
    // corners of a round tube, and the stun ring and aura are repeated under many enemies.
    assets.ring_mesh = meshes.add(eng::torus_mesh(0.05f, 0.95f, 8, 32));
    assets.stun_material = materials.add(stun_ring_material());
    assets.aura_material = materials.add(heal_aura_material());
    // Stored only once every handle is filled in, so update_status_fx never sees a half-built set.
    world.insert_resource(std::move(assets));
}

namespace {

// Ordered by enemy, then kind, so a set holds at most one marker of each kind per enemy, and a
// stunned healer can have both.
struct MarkerKey {
    eng::Entity enemy;
    StatusMarkerKind kind;
    friend bool operator<(const MarkerKey& a, const MarkerKey& b) {
        if (a.enemy != b.enemy)
            return a.enemy < b.enemy;
        return a.kind < b.kind;
    }
};

// A particle noted during the enemy query and spawned after it, since spawning would change the
// world while it is being walked.
struct PendingParticle {
    eng::Handle<eng::StandardMaterial> material;
    glm::vec3 position{0.0f};
    Particle particle;
};

} // namespace

void update_status_fx(eng::World& world, eng::Local<float> status_tick) {
    const auto* assets = world.get_resource<const StatusFxAssets>();
    auto* glows = world.get_resource<GlowMaterials>();
    const auto* battle = world.get_resource<const SimResource>();
    auto* vfx = world.get_resource<Vfx>();
    if (assets == nullptr || glows == nullptr || battle == nullptr || vfx == nullptr)
        return;
    auto& materials = world.resource<eng::Assets<eng::StandardMaterial>>();
    const float dt = frame_delta(world);
    const float s = frame_elapsed(world);
    // Asked once per frame for the whole battle, so all affected enemies give off their particles
    // on the same frames.
    const bool emission = status_emission_frame(*status_tick, dt);

    // The pointers lead into the battle's enemy list and are used only within this call.
    std::unordered_map<std::uint32_t, const sim::SimEnemy*> records;
    for (const sim::SimEnemy& e : battle->enemies)
        records.emplace(e.id, &e);

    std::set<MarkerKey> wanted;
    std::map<eng::Entity, StatusAnchor> anchors;
    std::vector<PendingParticle> motes;
    world.query<eng::Entity, const Enemy, const eng::Transform>().each(
        [&](eng::Entity entity, const Enemy& enemy, const eng::Transform& at) {
            const auto found = records.find(enemy.sim_id);
            if (found == records.end())
                return; // dying bodies and warm-up copies show no statuses
            const sim::SimEnemy& e = *found->second;
            const glm::vec3 t = at.translation;
            const float h = enemy.bar_height;
            const float r = e.heal_aura ? e.heal_aura->radius : 0.0f;
            // Stored for every enemy with a record, status or not, and before any key is inserted,
            // so each wanted key has an anchor to be placed by.
            anchors[entity] = StatusAnchor{t, h, r};
            if (e.stun_timer > 0.0f)
                wanted.insert({entity, StatusMarkerKind::Stun});
            if (e.shield > 0.0f)
                push_shield_shimmer(*vfx, t, h, shield_strength(e.shield, e.max_shield), e.id, s);
            // A heal aura of radius 0 gets no ring, the same as having none.
            if (r > 0.0f)
                wanted.insert({entity, StatusMarkerKind::HealingAura});
            if (!emission)
                return;
            // Drawn once per enemy before its timers are looked at, so the random sequence
            // advances for unaffected enemies too, and an ember and a mote from the same enemy
            // start at the same spot.
            const float r1 = eng::thread_unit();
            const float r2 = eng::thread_unit();
            const float r3 = eng::thread_unit();
            const glm::vec3 o = status_mote_offset(r1, r2, r3);
            if (e.burn_timer > 0.0f)
                motes.push_back(
                    {glow_material(*glows, materials, eng::Color::srgb(1.0f, 0.45f, 0.1f, 1.0f), 4.0f), t + o,
                     burn_ember()});
            if (e.vulnerable_timer > 0.0f)
                motes.push_back(
                    {glow_material(*glows, materials, eng::Color::srgb(0.75f, 0.35f, 1.0f, 1.0f), 3.0f),
                     t + o, vulnerable_mote()});
        });

    std::set<MarkerKey> existing;
    std::vector<eng::Entity> gone;
    world.query<eng::Entity, const StatusMarker, eng::Transform>().each(
        [&](eng::Entity marker, const StatusMarker& m, eng::Transform& at) {
            const auto anchor = anchors.find(m.target);
            // Covers both endings: the enemy has no anchor any more, or it lives on but the status
            // is over.
            if (anchor == anchors.end() || !wanted.contains({m.target, m.kind})) {
                gone.push_back(marker);
                return;
            }
            // Noted so that the last loop spawns no second marker for this enemy and kind.
            existing.insert({m.target, m.kind});
            at = status_marker_pose(m.kind, at, anchor->second, s);
        });
    for (const eng::Entity marker : gone)
        world.despawn(marker);

    // Copied out before the spawning starts, so the loop does not read through the resource
    // pointer while the world is changing; the copy of the assets further down does the same.
    const eng::Handle<eng::Mesh> particle_mesh = glows->particle_mesh;
    for (const PendingParticle& p : motes) {
        eng::Transform at = eng::Transform::from_translation(p.position);
        at.scale = glm::vec3(p.particle.size);
        world.spawn(eng::Mesh3d{particle_mesh}, eng::MeshMaterial3d{p.material}, at, eng::NotShadowCaster{},
                    p.particle);
    }
    const StatusFxAssets shared = *assets;
    for (const MarkerKey& key : wanted) {
        if (existing.contains(key))
            continue;
        const auto material =
            key.kind == StatusMarkerKind::Stun ? shared.stun_material : shared.aura_material;
        // A new stun ring starts unturned and takes up the shared spin angle when the next frame's
        // query moves it.
        world.spawn(eng::Mesh3d{shared.ring_mesh}, eng::MeshMaterial3d{material},
                    new_status_marker_pose(key.kind, anchors.at(key.enemy)), eng::NotShadowCaster{},
                    StatusMarker{key.enemy, key.kind}, MapTile{});
    }
}

void add_status_fx_assets(eng::App& app) {
    app.add_systems(eng::Startup, ENG_SYSTEM(setup_status_fx_assets));
}

void add_status_fx(eng::App& app) {
    // Runs inside SimVisualsSet, so the barricade, disabled, pool and aura systems, which are
    // placed after that set, follow it in the frame.
    app.add_systems(eng::Update, ENG_SYSTEM(update_status_fx)).in_set(SimVisualsSet{});
}

} // namespace ew
