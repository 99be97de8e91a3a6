/*
 * Turns synergy links into beams, dots and glows that are pushed anew into the effect state every
 * frame. Link events become pulses with copied end points, which age in the system's local list
 * until their life is over. After the pulses comes one of two steady displays: the placement
 * preview has priority, and the selected tower's links are drawn when the preview declines. All of
 * them end in the same line routine, where the order of the two end points matters, because dots
 * travel toward the second and the glow sits on it.
 */
#include "ui/synergy/synergy_link_lines.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include <glm/geometric.hpp>

#include "battle/board_geometry.hpp"
#include "battle/tower_entity.hpp"
#include "eng/app/state.hpp"
#include "eng/ecs/system_param.hpp"
#include "eng/ecs/world.hpp"
#include "eng/time/time.hpp"
#include "ew/core/angles.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_events.hpp"
#include "state/game_state.hpp"
#include "state/selection.hpp"

namespace ew {

namespace {
constexpr glm::vec3 violet{0.78f, 0.55f, 1.0f};
constexpr std::uint8_t glow_cell = 9;

glm::vec3 on_link_plane(sim::Vec2 p) {
    return {p.x, link_plane, p.z};
}

} // namespace

// Falls linearly: at age 0.7 it is 0.5 × 1.6 = 0.8. The clamp matters because a pulse is aged
// before it is drawn, so its last frame can lie past the end of its life and would otherwise go
// negative.
float link_pulse_intensity(float age) {
    return std::max(1.0f - age / link_pulse_life, 0.0f) * 1.6f;
}

// Rounds up, so a distance of 1 gives 6.25 and then 7 parts, with 6 dots between them.
std::uint32_t link_dot_count(float distance) {
    const float n = std::ceil(distance / 0.16f);
    // Written as a negated test so that NaN also gives 0.
    if (!(n > 0.0f))
        return 0;
    // The limit rounds up to 2^32 as a float, so the comparison has to include equality: casting
    // that value to 32 bits would be undefined.
    if (n >= static_cast<float>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(n);
}

// Crests lie 2π / 1.9, about 3.3 units, apart and move toward the far end at 3.2 units per unit of
// time. The tenth power narrows them: halfway between crest and trough the value is only 0.5^10,
// about 0.001.
float link_dot_pulse(float distance, float s, float time) {
    float phase = std::fmod((distance * s - 3.2f * time) * 1.9f, kTwoPi);
    // fmod keeps the sign of its first argument, which turns negative once 3.2 × time exceeds the
    // dot's distance; one full turn brings it back into range without changing the cosine.
    if (phase < 0.0f)
        phase += kTwoPi;
    return std::pow(0.5f + 0.5f * std::cos(phase), 10.0f);
}

// The early return also protects the dots from a line without a direction. Colour factors such as
// 2.4 push channels above 1 on purpose of brightness, while the alpha stays below 1 for a = 1.
void draw_synergy_link(Vfx& vfx, glm::vec3 from, glm::vec3 to, float time, float a) {
    const float d = glm::length(to - from);
    if (d < 0.01f)
        return;
    const glm::vec3 raise(0.0f, 0.25f, 0.0f);
    vfx.beams.push_back(VfxBeam{glm::vec4(2.4f * a * violet, 0.85f * a), from + raise, to + raise, 0.06f});
    const std::uint32_t n = link_dot_count(d);
    // Runs from 1 to n − 1, leaving out both end points, so no dot lies under the glow at the
    // target.
    for (std::uint32_t j = 1; n >= 2 && j < n; ++j) {
        const float s = static_cast<float>(j) / static_cast<float>(n);
        const float p = link_dot_pulse(d, s, time);
        const float v = a * (1.4f + 4.0f * p);
        const glm::vec3 at = from + s * (to - from);
        vfx.push_decal(at, 0, 0.5f + 0.5f * p, {0.78f * v, 0.55f * v, v, a * (0.45f + 0.5f * p)}, 0.0f);
        // p passes 0.5 only within about 30 degrees of a crest, so roughly a sixth of each wave
        // sparkles at a time.
        if (p > 0.5f) {
            const float angle = kTwoPi * vfx.unit();
            // The mode change below edits the last entry of the glow list, so nothing may be
            // pushed between this call and that one.
            vfx.push_decal(at + raise, 0, 0.5f * p, {3.8f * p * a, 3.4f * p * a, 4.0f * p * a, p * a}, angle);
            // A sparkle faces the camera rather than lying on the ground.
            vfx.frame_glow.back().mode = static_cast<std::uint8_t>(SpriteMode::Billboard);
        }
    }
    vfx.push_decal(to, glow_cell, 1.9f, glm::vec4(2.2f * a * violet, 0.8f * a), 0.6f * time);
}

namespace {

// The placement preview: true when a chosen card over a cell decided this frame's lines (drawn
// or, over a cell that cannot be built on, none at all).
bool draw_preview(Vfx& vfx, const sim::Sim& battle, const MapGrid& board, const SelectedBuild& build,
                  const HoverCell& hover, float t) {
    // False means there is no preview to decide on and lets the caller draw the selected tower's
    // links; true suppresses them, even over a blocked cell where nothing is drawn.
    if (!build.tower || !hover.cell || !battle.config)
        return false;
    const auto type = battle.config->tower_index(*build.tower);
    if (!type)
        return false;
    if (!battle.grid.is_buildable(*hover.cell))
        return true;
    const glm::vec2 centre = cell_centre(board, *hover.cell);
    const glm::vec3 cell_point(centre.x, link_plane, centre.y);
    for (const sim::SynergyMatch& match : battle.synergy_partners(*type, *hover.cell, false, 0)) {
        const sim::SimTower* partner = battle.tower_by_id(match.partner);
        if (partner == nullptr)
            continue;
        const glm::vec3 partner_point = on_link_plane(partner->position);
        // The receiving end has to come second: with owner_side set the new tower on the cell
        // receives and the glow lands there, otherwise it lands on the partner.
        if (match.owner_side)
            draw_synergy_link(vfx, partner_point, cell_point, t, 1.0f);
        else
            draw_synergy_link(vfx, cell_point, partner_point, t, 1.0f);
    }
    return true;
}

// A link is stored on the tower that receives it, with the giver as partner. What the selected
// tower receives is therefore in its own list, while what it gives has to be searched for in the
// lists of the other towers. That search stops at the first hit, so a tower with two links from
// the selected one gets a single outgoing line.
void draw_selected_links(Vfx& vfx, const sim::Sim& battle, const sim::SimTower& selected, float t) {
    const glm::vec3 here = on_link_plane(selected.position);
    for (const sim::SynergyLink& link : selected.synergy_links)
        if (const sim::SimTower* partner = battle.tower_by_id(link.partner))
            draw_synergy_link(vfx, on_link_plane(partner->position), here, t, 0.8f);
    for (const sim::SimTower& other : battle.towers) {
        const auto gives = std::find_if(other.synergy_links.begin(), other.synergy_links.end(),
                                        [&](const sim::SynergyLink& l) { return l.partner == selected.id; });
        if (gives != other.synergy_links.end())
            draw_synergy_link(vfx, here, on_link_plane(other.position), t, 0.8f);
    }
}

const sim::SimTower* selected_tower(const eng::World& world, const sim::Sim& battle) {
    const auto* selected = world.get_resource<const SelectedEntity>();
    // The selection can outlive its entity, so the entity is checked for existence before its
    // component is read.
    if (selected == nullptr || !selected->entity || !world.contains(*selected->entity))
        return nullptr;
    const Tower* tower = world.get<const Tower>(*selected->entity);
    return tower != nullptr ? battle.tower_by_id(tower->sim_id) : nullptr;
}

} // namespace

void draw_synergy_links(eng::World& world, eng::Local<std::vector<SynergyPulse>> pulses) {
    const auto* state = world.get_resource<const eng::State<GameState>>();
    if (state == nullptr || state->current != GameState::Gameplay) {
        // Without this, pulses left from one battle would go on playing over the next.
        pulses->clear();
        return;
    }
    const auto* battle = world.get_resource<const SimResource>();
    if (battle == nullptr || !world.has_resource<Vfx>())
        return;
    if (const auto* events = world.get_resource<const FrameEvents>()) {
        for (const sim::SimEvent& event : events->events) {
            const auto* linked = std::get_if<sim::SimEvent::SynergyLinked>(&event.payload);
            if (linked == nullptr)
                continue;
            const sim::SimTower* tower = battle->tower_by_id(linked->tower_id);
            const sim::SimTower* partner = battle->tower_by_id(linked->partner_id);
            // Positions are copied into the pulse, so it plays to its end even when one of the
            // towers is removed meanwhile.
            if (tower != nullptr && partner != nullptr)
                pulses->push_back({on_link_plane(partner->position), on_link_plane(tower->position), 0.0f});
        }
    }
    const auto* time = world.get_resource<const eng::Time>();
    // Without a clock nothing ages and the pulses stand still.
    const float dt = time != nullptr ? time->delta_secs() : 0.0f;
    const float t = time != nullptr ? time->elapsed_secs() : 0.0f;
    Vfx& vfx = world.resource<Vfx>();
    for (SynergyPulse& pulse : *pulses) {
        pulse.age += dt;
        // Pulses run on doubled time, so their dots travel and their glow turns twice as fast as
        // in the steady lines.
        draw_synergy_link(vfx, pulse.from, pulse.to, 2.0f * t, link_pulse_intensity(pulse.age));
    }
    // Removal waits until the loop is over, since erasing inside it would invalidate the
    // iteration; an expired pulse was drawn at intensity 0.
    std::erase_if(*pulses, [](const SynergyPulse& p) { return p.age >= link_pulse_life; });

    const auto* board = world.get_resource<const MapGrid>();
    const auto* build = world.get_resource<const SelectedBuild>();
    const auto* hover = world.get_resource<const HoverCell>();
    if (board != nullptr && build != nullptr && hover != nullptr &&
        draw_preview(vfx, *battle, *board, *build, *hover, t))
        return;
    if (const sim::SimTower* selected = selected_tower(world, *battle))
        draw_selected_links(vfx, *battle, *selected, t);
}

} // namespace ew
