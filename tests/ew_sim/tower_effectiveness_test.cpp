/*
 * Checks the rating that tower_effectiveness gives a tower against an enemy, from 0 for no effect
 * to 1 for full effect. Each row of the table starts from the same plain pair, lets its setup
 * function change a few fields and compares the result. Rows come in contrasting groups, so that a
 * resistance, evasion or armour is seen both where it counts and where the tower gets round it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ew/sim/sim/tower_effectiveness.hpp"
#include "fixtures.hpp"

namespace ew::sim {
namespace {

using namespace testing;

TEST(TowerEffectiveness, Cases) {
    struct Case {
        const char* name;
        // Changes the pair in place, so a row only has to name what differs from the plain case.
        std::function<void(TowerConfig&, EnemyConfig&)> setup;
        float rating;
    };
    const Case cases[] = {
        {"plain tower, plain enemy", [](TowerConfig&, EnemyConfig&) {}, 1.0f},
        {"support rates nothing",
         [](TowerConfig& t, EnemyConfig&) {
             // Large factors on purpose: a support's buffs must not count as effect against an
             // enemy.
             t.attack = AttackKind{AttackKind::Support{2, 2, 2}};
         },
         0.0f},
        {"flyer out of reach", [](TowerConfig&, EnemyConfig& e) { e.is_flying = true; }, 0.0f},
        {"flyer with the air factor",
         [](TowerConfig& t, EnemyConfig& e) {
             // Without the next line the rating would be 0, as in the row before; the air factor
             // only matters once the tower can reach flyers.
             e.is_flying = true;
             t.can_target_flying = true;
             t.air_damage_mult = 0.5f;
         },
         0.5f},
        {"ground factor", [](TowerConfig& t, EnemyConfig&) { t.ground_damage_mult = 0.8f; }, 0.8f},
        {"physical resist", [](TowerConfig&, EnemyConfig& e) { e.physical_resist = 0.25f; }, 0.75f},
        {"magic resist only for magic",
         [](TowerConfig& t, EnemyConfig& e) {
             // A decoy: if the physical resistance were used for magic damage, the rating would be
             // 0.1 and not 0.5.
             e.physical_resist = 0.9f;
             e.magic_resist = 0.5f;
             t.damage_type = DamageType::Magic;
         },
         0.5f},
        {"ethereal halves physical",
         [](TowerConfig&, EnemyConfig& e) {
             e.ethereal = Ethereal{2, 1};
         },
         0.5f},
        {"ethereal leaves magic",
         [](TowerConfig& t, EnemyConfig& e) {
             e.ethereal = Ethereal{2, 1};
             t.damage_type = DamageType::Magic;
         },
         1.0f},
        {"evasion against single shots", [](TowerConfig&, EnemyConfig& e) { e.evasion = 0.25f; }, 0.75f},
        {"splash ignores evasion",
         [](TowerConfig& t, EnemyConfig& e) {
             // The same evasion that costs a single shot a quarter of its rating must cost nothing
             // once the shot has a splash radius.
             e.evasion = 0.25f;
             t.splash_radius = 1.0f;
         },
         1.0f},
        {"beam ignores evasion",
         [](TowerConfig& t, EnemyConfig& e) {
             e.evasion = 0.25f;
             t.attack = AttackKind{AttackKind::Beam{0.5f, 2.0f}};
         },
         1.0f},
        {"pool ignores evasion",
         [](TowerConfig& t, EnemyConfig& e) {
             // A pool special is enough to get round evasion, even with no splash radius and an
             // ordinary attack.
             e.evasion = 0.25f;
             t.specials = {Special{Special::Pool{0.5f, 1.0f, 2.0f}}};
         },
         1.0f},
        {"armour floor", [](TowerConfig&, EnemyConfig& e) { e.armor = 9.0f; }, 0.2f},
        {"armour share", [](TowerConfig&, EnemyConfig& e) { e.armor = 2.5f; }, 0.75f},
        {"armour pierce",
         [](TowerConfig& t, EnemyConfig& e) {
             // Armour 9 alone would bring the rating down to the floor of 0.2.
             e.armor = 9.0f;
             t.specials = {Special{Special::ArmorPierce{}}};
         },
         1.0f},
        {"armour against magic",
         [](TowerConfig& t, EnemyConfig& e) {
             e.armor = 9.0f;
             t.damage_type = DamageType::Magic;
         },
         1.0f},
        {"resist above one clamps to nothing", [](TowerConfig&, EnemyConfig& e) { e.physical_resist = 1.5f; },
         0.0f},
        {"factors above one clamp to full", [](TowerConfig& t, EnemyConfig&) { t.ground_damage_mult = 3.0f; },
         1.0f},
    };
    // Armour is taken off the tower's damage of 10 and rated as a share: 2.5 leaves 7.5 / 10 =
    // 0.75, while 9 would leave 0.1 and is lifted to 0.2. The last two rows check the clamp at
    // both ends: 1 - 1.5 becomes 0, and a factor of 3 becomes 1.
    for (const auto& c : cases) {
        // Built anew for each row, so no change leaks into the next. The damage of 10 is what the
        // armour rows are reckoned against.
        TowerConfig tower = make_tower("arbalest", 100, 3.0f, 1.0f, 10.0f);
        EnemyConfig enemy = make_enemy("grunt");
        c.setup(tower, enemy);
        EXPECT_FLOAT_EQ(tower_effectiveness(tower, enemy), c.rating) << c.name;
    }
}

} // namespace
} // namespace ew::sim
