/*
 * Turns config values and multipliers into the texts, ratings and verdicts that an enemy's page
 * shows. The functions keep no state and touch no world; the page calls collect_buildable_towers
 * first and then passes each rating to tower_verdict.
 */
#include "ui/guide/enemy_page_rules.hpp"

#include <algorithm>
#include <cmath>

#include "ew/core/arith.hpp"
#include "ew/sim/sim/tower_effectiveness.hpp"
#include "ui/guide/guide_look.hpp"
#include "ui/hud/enemy_traits_table.hpp"
#include "ui/hud/hud_numbers.hpp"

namespace ew {

namespace gc = guide_colors;

std::string guide_health_text(float health, float health_mult, const sim::LevelConfig& level,
                              const GuideEntry& entry) {
    const float base = health * health_mult;
    if (entry.appearances.empty())
        return fixed_text(base, 0);
    // Waves count from 1 but the ramp is asked from 0, hence the minus one. With base 100 and
    // ramps of 1.0 and 1.5 the result is "100 to 150".
    float lo = level.wave_hp_mult(entry.appearances.front().first - 1);
    float hi = lo;
    for (const auto& [wave, count] : entry.appearances) {
        const float m = level.wave_hp_mult(wave - 1);
        lo = std::min(lo, m);
        hi = std::max(hi, m);
    }
    // Compares multipliers, not health points, so the cutoff is the same for weak and strong
    // enemies. Below it the lower end is shown.
    if (hi - lo < 0.02f)
        return fixed_text(base * lo, 0);
    return fixed_text(base * lo, 0) + " to " + fixed_text(base * hi, 0);
}

const char* speed_word(float s) {
    if (s < 1.6f)
        return "Slow";
    if (s < 2.4f)
        return "Steady";
    if (s < 3.5f)
        return "Fast";
    return "Very fast";
}

std::string guide_speed_text(float speed, float speed_mult) {
    const float s = speed * speed_mult;
    return filled("{} ({})", {speed_word(s), short_number(s)});
}

std::int32_t guide_bounty(std::int32_t gold_reward, float bounty_mult) {
    return round_sat<std::int32_t>(static_cast<float>(gold_reward) * bounty_mult);
}

// The ratings point into towers, so that vector must outlive them and must not be resized
// meanwhile.
std::vector<TowerRating> collect_buildable_towers(const std::vector<sim::TowerConfig>& towers,
                                                  std::uint64_t level, const sim::EnemyConfig& enemy) {
    std::vector<TowerRating> out;
    for (const sim::TowerConfig& t : towers)
        if (t.unlock_level <= level && !std::holds_alternative<sim::AttackKind::Support>(t.attack.value))
            out.push_back({&t, sim::tower_effectiveness(t, enemy)});
    std::stable_sort(out.begin(), out.end(), [](const TowerRating& a, const TowerRating& b) {
        // The swapped operands make the order descending.
        return total_less(b.effectiveness, a.effectiveness);
    });
    return out;
}

// The flight test comes first, so a tower that cannot aim at flyers reads "cannot hit it" whatever
// its rating. A missing can_target_flying counts as no.
Verdict tower_verdict(const TowerRating& r, bool enemy_flying) {
    const float e = r.effectiveness;
    if (enemy_flying && !r.tower->can_target_flying.value_or(false))
        return {"cannot hit it", gc::red};
    if (e <= 0.001f)
        return {"immune", gc::red};
    if (e >= 0.95f)
        return {"full damage", gc::green};
    return {percent_text(e) + " damage", e >= 0.6f ? gc::gold : gc::red};
}

} // namespace ew
