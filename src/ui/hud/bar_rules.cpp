/*
 * Computes the figures and labels for the boss and ability bars from plain values, keeping no
 * state.
 */
#include "ui/hud/bar_rules.hpp"

#include <algorithm>
#include <cmath>
#include <compare>

#include "ui/hud/hud_numbers.hpp"

namespace ew {

std::optional<std::size_t> choose_boss(const std::vector<sim::SimEnemy>& enemies,
                                       const sim::GameConfig& config) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const sim::SimEnemy& e = enemies[i];
        // The negated comparison also skips a health that is not a number, and the type's range is
        // checked before it serves as an index.
        if (!(e.health > 0.0f) || e.enemy_type >= config.enemies.size() || !config.enemies[e.enemy_type].boss)
            continue;
        // A total order of floats, so a later equal value wins and nothing is skipped.
        if (!best || std::strong_order(e.max_health, enemies[*best].max_health) >= 0)
            best = i;
    }
    return best;
}

float bar_percent(float part, float whole) {
    const float f = part / whole;
    if (!(whole > 0.0f) || std::isnan(f))
        return 0.0f;
    return 100.0f * std::clamp(f, 0.0f, 1.0f);
}

std::vector<std::uint64_t> battle_ability_list(const std::vector<std::uint64_t>& allowed,
                                               std::size_t ability_count) {
    if (!allowed.empty())
        return allowed;
    std::vector<std::uint64_t> all(ability_count);
    for (std::size_t i = 0; i < ability_count; ++i)
        all[i] = i;
    return all;
}

std::string ability_hotkey_letter(const std::vector<std::uint64_t>& list, std::size_t ability) {
    static constexpr const char* kLetters[] = {"Q", "E", "R"};
    const auto it = std::find(list.begin(), list.end(), ability);
    const auto at = static_cast<std::size_t>(it - list.begin());
    // A missing ability leaves `at` equal to the list's size, so the end test is needed: with a
    // list of two, `at` would be 2 and show "R".
    return it != list.end() && at < 3 ? kLetters[at] : "";
}

float cooldown_percent(float left, float cooldown) {
    // 3 left of 12 covers 25 percent; the floor also makes 0 left of 0 come out as 0 instead of
    // not a number.
    return 100.0f * left / std::max(cooldown, 0.01f);
}

// Rounding up keeps "1" on show until the cooldown ends: 0.2 gives "1" and 2.1 gives "3".
std::string cooldown_seconds_text(float left) {
    return left > 0.0f ? fixed_text(std::ceil(left), 0) : "";
}

} // namespace ew
