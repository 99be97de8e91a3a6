/*
 * Turns the enemy-trait events of one frame into particles, a clip change or a component on a
 * tower. The loop fetches the events, the battle and the effect state once, then sends an event to
 * the branch for its payload; other payloads fall through. Enemy branches look their enemy up by
 * id and tower branches go through SimEntities, so an event about something no longer shown has no
 * effect, while pulses and blasts carry their own point and radius.
 */
#include "visuals/enemy_fx/enemy_event_effects.hpp"

#include <vector>

#include "battle/enemy_anchors.hpp"
#include "battle/enemy_entities.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/ecs/world.hpp"
#include "eng/scene/animation_player.hpp"
#include "eng/scene/animation_transitions.hpp"
#include "eng/transform/transform.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_events.hpp"
#include "visuals/vfx/presets/enemy_effects.hpp"

namespace ew {

namespace {

// Finds the rage clip by the enemy's kind id and plays it on the entity that holds the animation
// player. A missing piece ends it quietly, so an enemy without a rage clip keeps its current one
// and shows just the burst.
void switch_to_rage(eng::World& world, const EnemyEffectInfo& info) {
    const auto* cache = world.get_resource<const EnemyAnimations>();
    if (cache == nullptr || !info.player || !world.contains(*info.player))
        return;
    const auto kind = cache->kinds.find(info.id);
    if (kind == cache->kinds.end() || !kind->second.rage)
        return;
    auto* player = world.get<eng::AnimationPlayer>(*info.player);
    auto* transitions = world.get<eng::AnimationTransitions>(*info.player);
    if (player && transitions)
        transitions->play(*player, *kind->second.rage, rage_cross_fade).set_repeat(eng::RepeatMode::Forever);
}

// The kind is an index into the config's enemies, so it is checked against their number first; no
// config, an index past the end or no aura gives false.
bool boss_fire_look(const sim::Sim& battle, std::uint64_t kind) {
    if (!battle.config || kind >= battle.config->enemies.size())
        return false;
    const auto& aura = battle.config->enemies[kind].aura;
    return aura && *aura == "boss_fire";
}

// The live enemies as the disable look reads them, in the battle's order.
std::vector<EnemyLookAt> enemy_looks(const sim::Sim& battle) {
    std::vector<EnemyLookAt> out;
    out.reserve(battle.enemies.size());
    for (const sim::SimEnemy& e : battle.enemies) {
        // A view, not a copy, of the aura name in the config, so the list must not outlive that
        // config. An enemy without an aura still goes in, with a blank look.
        std::string_view look;
        if (battle.config && e.enemy_type < battle.config->enemies.size())
            if (const auto& aura = battle.config->enemies[e.enemy_type].aura)
                look = *aura;
        out.push_back({glm::vec2(e.position.x, e.position.z), look});
    }
    return out;
}

// The tower entity of an id with its translation; none when it is not shown or has no transform.
std::optional<std::pair<eng::Entity, glm::vec3>> shown_tower(eng::World& world, std::uint32_t id) {
    const auto* shown = world.get_resource<const SimEntities>();
    if (shown == nullptr)
        return std::nullopt;
    const auto it = shown->towers.find(id);
    // The map can still name an entity that has been despawned, so this is checked before the
    // transform is read.
    if (it == shown->towers.end() || !world.contains(it->second))
        return std::nullopt;
    const auto* t = world.get<const eng::Transform>(it->second);
    if (t == nullptr)
        return std::nullopt;
    return std::pair{it->second, t->translation};
}

void tower_disabled(eng::World& world, Vfx& vfx, const sim::Sim& battle,
                    const sim::SimEvent::TowerDisabled& ev) {
    const auto tower = shown_tower(world, ev.tower_id);
    if (!tower)
        return;
    const glm::vec3 top = tower->second;
    const glm::vec2 source(ev.source.x, ev.source.z);
    // A tower the battle no longer has is taken to stand on the source itself.
    glm::vec2 p = source;
    if (const sim::SimTower* t = battle.tower_by_id(ev.tower_id))
        p = glm::vec2(t->position.x, t->position.z);
    const std::vector<EnemyLookAt> looks = enemy_looks(battle);
    const auto style = static_cast<std::uint8_t>(disable_style_for_source(p, source, looks));
    // The start takes its height from the tower, not from the source. For a tower drawn at y 0.5
    // the effect gets y 2.0 over the source and y 1.4 on the tower.
    vfx_tower_disabled(vfx, style, glm::vec3(source.x, top.y + 1.5f, source.y),
                       top + glm::vec3(0.0f, 0.9f, 0.0f));
    world.insert(tower->first, DisabledFx{ev.duration, 0.0f, style});
}

// Does not go through shown_tower, because a missing transform here drops just the burst: the
// tower still gets its DisabledFx. The style is fixed, so the enemies are not searched.
void tower_embered(eng::World& world, Vfx& vfx, const sim::SimEvent::TowerEmbered& ev) {
    const auto* shown = world.get_resource<const SimEntities>();
    if (shown == nullptr)
        return;
    const auto it = shown->towers.find(ev.tower_id);
    if (it == shown->towers.end() || !world.contains(it->second))
        return;
    constexpr auto embers = static_cast<std::uint8_t>(DisableStyle::Embers);
    if (const auto* t = world.get<const eng::Transform>(it->second))
        vfx_tower_disabled(vfx, embers, t->translation, t->translation + glm::vec3(0.0f, 0.9f, 0.0f));
    world.insert(it->second, DisabledFx{ev.duration, 0.0f, embers});
}

} // namespace

void enemy_event_effects(eng::World& world) {
    const auto* frame = world.get_resource<const FrameEvents>();
    const auto* battle = world.get_resource<const SimResource>();
    Vfx* vfx = world.get_resource<Vfx>();
    if (frame == nullptr || battle == nullptr || vfx == nullptr)
        return;
    for (const sim::SimEvent& event : frame->events) {
        if (const auto* ev = std::get_if<sim::SimEvent::EnemyEnraged>(&event.payload)) {
            const auto info = enemy_effect_info(world, ev->id);
            if (!info)
                continue;
            vfx_enrage(*vfx, info->position, info->height);
            switch_to_rage(world, *info);
        } else if (const auto* ev = std::get_if<sim::SimEvent::BossPhaseReached>(&event.payload)) {
            const auto info = enemy_effect_info(world, ev->id);
            if (info)
                vfx_boss_phase(*vfx, info->position, info->height, boss_fire_look(*battle, info->kind));
        } else if (const auto* ev = std::get_if<sim::SimEvent::ShieldPulse>(&event.payload)) {
            // The height is a constant, not the ground's, so the ring is placed at y 0.18 wherever
            // the pulse happens; the blast below uses 0.78 in the same way.
            vfx_shield_pulse(*vfx, glm::vec3(ev->point.x, 0.18f, ev->point.z), ev->radius);
        } else if (const auto* ev = std::get_if<sim::SimEvent::DeathBlast>(&event.payload)) {
            vfx_blast(*vfx, glm::vec3(ev->point.x, 0.78f, ev->point.z), ev->radius);
        } else if (const auto* ev = std::get_if<sim::SimEvent::TowerDisabled>(&event.payload)) {
            tower_disabled(world, *vfx, *battle, *ev);
        } else if (const auto* ev = std::get_if<sim::SimEvent::TowerEmbered>(&event.payload)) {
            tower_embered(world, *vfx, *ev);
        }
    }
}

void push_pulse_particles(Vfx& vfx, glm::vec3 point, float size, glm::vec3 colour, float intensity,
                          float angle) {
    struct Layer {
        float bright, alpha, size, turn;
        std::uint8_t sprite, mode;
    };
    // These are factors on the arguments. With intensity 0.5 the core gets the colour times 0.8
    // and alpha 0.45, the halo 0.3 and 0.11; an angle of 10 turns them by 0.5 and -1.2.
    constexpr Layer core{1.6f, 0.9f, 2.0f, 0.05f, 0x11, 0x02};
    constexpr Layer halo{0.6f, 0.22f, 1.94f, -0.12f, 0x09, 0x02};
    for (const Layer& layer : {core, halo}) {
        const float k = layer.bright * intensity;
        const glm::vec4 c(k * colour.r, k * colour.g, k * colour.b, layer.alpha * intensity);
        VfxParticle p;
        // One colour at all three stops keeps the ramp flat, so the particle's age cannot change
        // its colour.
        p.ramp = ColorRamp{c, c, c, 0.5f};
        p.pos = point;
        p.life = 1.0f;
        p.size = layer.size * size;
        p.size_end = layer.size * size;
        p.angle = layer.turn * angle;
        p.sprite = layer.sprite;
        p.mode = layer.mode;
        vfx.frame_glow.push_back(p);
    }
}

} // namespace ew
