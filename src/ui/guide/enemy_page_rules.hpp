#pragma once
// The numbers and words of an enemy's guide page: its health for the level described, its speed
// word, its bounty, and how well each buildable tower hurts it.

#include <cstdint>
#include <string>
#include <vector>

#include "eng/ui/ui_components.hpp"
#include "ew/sim/config/game_config.hpp"
#include "ui/guide/guide_entries.hpp"

namespace ew {

// The health at the level's multiplier: one number, or "lo to hi" when the waves it comes in
// differ in their health ramp by 0.02 or more.
std::string guide_health_text(float health, float health_mult, const sim::LevelConfig& level,
                              const GuideEntry& entry);
// "Slow" below 1.6, "Steady" below 2.4, "Fast" below 3.5, else "Very fast".
const char* speed_word(float speed);
// "Fast (2.4)": the speed after the difficulty's factor.
std::string guide_speed_text(float speed, float speed_mult);
// The gold a kill pays, rounded half away from zero and held to 32 bits (not-a-number gives 0).
std::int32_t guide_bounty(std::int32_t gold_reward, float bounty_mult);

struct TowerRating {
    const sim::TowerConfig* tower = nullptr;
    float effectiveness = 0.0f;
};

// The towers buildable at the level that fight (no support), rated against the enemy, best first;
// equal ratings keep configuration order.
std::vector<TowerRating> collect_buildable_towers(const std::vector<sim::TowerConfig>& towers,
                                                  std::uint64_t level, const sim::EnemyConfig& enemy);

struct Verdict {
    std::string text;
    eng::ui::Color colour;
};
Verdict tower_verdict(const TowerRating& rating, bool enemy_flying);

} // namespace ew
