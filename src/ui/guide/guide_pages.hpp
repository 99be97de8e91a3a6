#pragma once
// The field guide's pages: the symbols help, the tower synergies and an enemy's page.

#include <array>
#include <cstdint>
#include <string_view>

#include "eng/ecs/entity.hpp"
#include "eng/ui/ui_components.hpp"
#include "ew/sim/config/game_config.hpp"
#include "ui/guide/guide_entries.hpp"

namespace eng {
class World;
}

namespace ew {

struct UiAssets;
struct SaveData;

struct SymbolRow {
    std::string_view icon;
    std::string_view title;
    eng::ui::Color colour;
    std::string_view description;
};
// The trait symbols the next-wave preview shows, in the order the help page lists them.
const std::array<SymbolRow, 18>& symbol_rows();

void spawn_symbols_page(eng::World& world, eng::Entity container, const UiAssets& assets);
// One card per synergy; an undiscovered one names only its first tower, never the partner.
void spawn_synergy_page(eng::World& world, eng::Entity container, const sim::GameConfig& config,
                        const SaveData& save, const UiAssets& assets);

// The small gold "NEW" tag.
eng::Entity new_badge(eng::World& world, eng::Entity parent, const UiAssets& assets);

// Header, stat chips and body (traits, waves, towers) of the entry's enemy, for the level and
// difficulty described.
void spawn_enemy_page(eng::World& world, eng::Entity container, const sim::GameConfig& config,
                      std::uint64_t level, const sim::DifficultyConfig& difficulty, float health_mult,
                      const GuideEntry& entry, const UiAssets& assets);

} // namespace ew
