/*
 * Rates from the two configs alone how much of a tower's damage gets through to a type of enemy,
 * from 0 for none to 1 for full. The factors for flying, resistance, evasion and armor are
 * multiplied one after another.
 */
#include "ew/sim/sim/tower_effectiveness.hpp"

#include <algorithm>

#include "armor_floor.hpp"
#include "ew/sim/sim/tower_trait_effects.hpp"

namespace ew::sim {

namespace {

// Share of a physical tower's effect left against an ethereal enemy.
constexpr float ethereal_physical_share = 0.5f;

} // namespace

float tower_effectiveness(const TowerConfig& tower, const EnemyConfig& enemy) {
    if (std::holds_alternative<AttackKind::Support>(tower.attack.value))
        return 0.0f;
    float m;
    if (enemy.is_flying.value_or(false)) {
        if (!tower.can_target_flying.value_or(false))
            return 0.0f;
        m = tower.air_damage_mult.value_or(1.0f);
    } else {
        m = tower.ground_damage_mult.value_or(1.0f);
    }
    const bool physical = tower.damage_type == DamageType::Physical;
    float r = (1.0f - (physical ? enemy.physical_resist : enemy.magic_resist)) * m;
    if (enemy.ethereal && physical)
        r *= ethereal_physical_share;
    const bool single_target = !has_special<Special::Pool>(tower.specials) &&
                               !std::holds_alternative<AttackKind::Beam>(tower.attack.value) &&
                               tower.splash_radius <= 0.0f;
    if (single_target)
        r *= 1.0f - enemy.evasion;
    if (physical && enemy.armor > 0.0f &&
        !specials_contain(tower.specials, Special{Special::ArmorPierce{}})) {
        // Armor 5 against damage 20 leaves 0.75. Where armor reaches the damage, the floor takes
        // over, and the lower limit of 1 keeps a damage of zero from being divided by.
        float f = 1.0f - enemy.armor / std::max(tower.damage, 1.0f);
        r *= std::min(1.0f, std::max(armor_floor_share, f));
    }
    // Clamped only here, so a bonus can make up for losses: 1.5 times 0.6 gives 0.9, but 1.5 alone
    // shows as 1.
    return std::clamp(r, 0.0f, 1.0f);
}

} // namespace ew::sim
