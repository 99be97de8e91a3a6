/*
 * Checks the config types as plain C++ values, without reading any text: what default construction
 * gives, how tagged values number and compare their variants, and which difficulty a position
 * selects.
 */
#include <gtest/gtest.h>

#include "ew/sim/config/game_config.hpp"

namespace ew::sim {
namespace {

TEST(ConfigRecords, DefaultsOfDefaultedKeys) {
    TowerConfig tower;
    EXPECT_EQ(tower.damage_type, DamageType::Physical);
    EXPECT_EQ(tower.attack.tag(), 0u);
    EXPECT_EQ(tower.unlock_level, 0u);
    EXPECT_FALSE(tower.can_target_flying.has_value());

    SynergyConfig synergy;
    EXPECT_EQ(synergy.cells, 2u);
    EXPECT_EQ(synergy.damage_mult, 1.0f);
    EXPECT_FALSE(synergy.anti_air);

    BossPhase phase;
    EXPECT_EQ(phase.speed_mult, 1.0f);
    EXPECT_EQ(phase.shield, 0.0f);

    ChallengeTuning tuning;
    EXPECT_EQ(tuning.heroic_hp, 1.4f);
    EXPECT_FALSE(tuning.no_heroic);
}

// Equality needs both the variant and its parameters to match, so two burns with durations 3 and 2
// differ. The numbers follow from variant order, so reordering variants breaks these lines.
TEST(ConfigRecords, TaggedValuesCompareByTagAndParameters) {
    Special burn{Special::Burn{0.25f, 3.0f}};
    EXPECT_EQ(burn.tag(), 1u);
    EXPECT_EQ(burn, (Special{Special::Burn{0.25f, 3.0f}}));
    EXPECT_NE(burn, (Special{Special::Burn{0.25f, 2.0f}}));
    EXPECT_EQ((Special{Special::VsSlowed{}}).tag(), 12u);
    EXPECT_EQ((AbilityEffect{AbilityEffect::WarHorn{}}).kind(), 6u);
    EXPECT_EQ((ModifierKind{ModifierKind::Eclipse{}}).tag(), 5u);
    EXPECT_EQ((DeathEffect{DeathEffect::Embers{}}).tag(), 1u);
}

TEST(ConfigRecords, DifficultySelectedByPosition) {
    DifficultiesConfig all;
    all.easy.lives = 30;
    all.normal.lives = 20;
    all.hard.lives = 10;
    EXPECT_EQ(difficulty_config(all, 0).lives, 30);
    EXPECT_EQ(difficulty_config(all, 1).lives, 20);
    EXPECT_EQ(difficulty_config(all, 2).lives, 10);
    // A position past the last one falls back to hard: 7 gives 10 lives, just as 2 does.
    EXPECT_EQ(difficulty_config(all, 7).lives, 10);
}

} // namespace
} // namespace ew::sim
