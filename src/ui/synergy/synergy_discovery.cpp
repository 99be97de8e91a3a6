/*
 * Turns the synergy links among the frame's simulation events into feedback for the player. Each
 * valid link plays an effect at its tower, then its id goes into the saved set of discoveries, and
 * whether it was new decides between a large banner and a small floating label.
 */
#include "ui/synergy/synergy_discovery.hpp"

#include "eng/ecs/world.hpp"
#include "save/save_data.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_events.hpp"
#include "ui/banners.hpp"
#include "visuals/board_feedback/floating_texts.hpp"
#include "visuals/vfx/presets/world_effects.hpp"

namespace ew {

SynergyAnnouncement record_discovery(std::set<std::string>& discovered, const std::string& id) {
    // insert reports whether the id was new, so the test and the recording are one step. If a new
    // synergy links twice in one frame, the first gets the banner and the second the label.
    return discovered.insert(id).second ? SynergyAnnouncement::Banner : SynergyAnnouncement::Label;
}

void announce_synergy_links(eng::World& world) {
    const auto* events = world.get_resource<const FrameEvents>();
    const auto* battle = world.get_resource<const SimResource>();
    if (events == nullptr || battle == nullptr || !battle->config || !world.has_resource<SaveData>())
        return;
    const sim::GameConfig& config = *battle->config;
    for (const sim::SimEvent& event : events->events) {
        const auto* linked = std::get_if<sim::SimEvent::SynergyLinked>(&event.payload);
        if (linked == nullptr || linked->synergy >= config.synergies.size())
            continue;
        const sim::SimTower* tower = battle->tower_by_id(linked->tower_id);
        // Both towers must still be found, though only the first one's position is used.
        if (tower == nullptr || battle->tower_by_id(linked->partner_id) == nullptr)
            continue;
        const sim::SynergyConfig& synergy = config.synergies[linked->synergy];
        if (auto* vfx = world.get_resource<Vfx>())
            vfx_synergy_link(*vfx, {tower->position.x, 0.3f, tower->position.z}, synergy_link_height);
        // The save is written after every link, new or not, so the set on disk follows the game.
        auto& discovered = world.resource<SaveData>().discovered_synergies;
        if (record_discovery(discovered, synergy.id) == SynergyAnnouncement::Label) {
            spawn_floating_text(world, {tower->position.x, 0.9f, tower->position.z}, synergy.name,
                                synergy_violet);
        } else if (const auto* fonts = world.get_resource<const UiAssets>()) {
            spawn_banner(world, *fonts, "New synergy discovered", synergy.name, synergy_violet, 1.8f, false);
        }
    }
}

} // namespace ew
