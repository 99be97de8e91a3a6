// The enemy trait table: which rows an enemy gets, in which order, and how their numbers print.

#include <gtest/gtest.h>

#include "ui/hud/enemy_traits_table.hpp"

namespace {

using ew::sim::EnemyConfig;

// Fills small configurations by hand and checks the rows and strings that the trait functions
// return for them, with no world or window involved. with_rats supplies the enemy names that the
// spawn texts look up: "Rat" is singular, while "Wisps" already ends in s. titles cuts a row list
// down to its headings, so that one comparison covers both which rows appear and their order.
// Descriptions are then compared in full, which pins the wording as well as the numbers.
ew::sim::GameConfig with_rats() {
    ew::sim::GameConfig config;
    config.enemies.resize(2);
    config.enemies[0].id = "rat";
    config.enemies[0].name = "Rat";
    config.enemies[1].id = "wisp";
    config.enemies[1].name = "Wisps";
    return config;
}

// Copies each title into a std::string in row order, so that comparing two vectors checks content,
// order and count together and a failure prints both lists.
std::vector<std::string> titles(const std::vector<ew::TraitRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.emplace_back(r.title);
    return out;
}

TEST(TraitNumbers, ShortNumberAndPercent) {
    struct Case {
        float value;
        const char* short_text;
        const char* percent;
    };
    // One decimal at most, and a trailing zero is dropped: 3.04 rounds to 3.0 and prints "3",
    // while 3.06 prints "3.1". 0.35f is stored slightly below 0.35, so it gives "0.3". 0.125 is
    // 12.5 percent, a tie that goes to the even 12.
    const Case cases[] = {
        {3.04f, "3", "304%"},   {3.06f, "3.1", "306%"}, {2.5f, "2.5", "250%"},   {0.35f, "0.3", "35%"},
        {0.125f, "0.1", "12%"}, {1.0f, "1", "100%"},    {-0.3f, "-0.3", "-30%"},
    };
    for (const Case& c : cases) {
        // The streamed value tells which case of the table failed.
        EXPECT_EQ(ew::short_number(c.value), c.short_text) << c.value;
        EXPECT_EQ(ew::percent_text(c.value), c.percent) << c.value;
    }
}

TEST(TraitTable, PlainEnemyHasNoRowsAndMagicResistSplitsAtOne) {
    const auto config = with_rats();
    // A default enemy yields nothing, so the rows in the other tests come from the fields they
    // set.
    EXPECT_TRUE(ew::enemy_traits_table(config, EnemyConfig{}, 1.0f).empty());
    EnemyConfig immune;
    immune.magic_resist = 1.0f;
    auto rows = ew::enemy_traits_table(config, immune, 1.0f);
    // An ASSERT, because reading rows[0] from an empty vector would be undefined behaviour.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, "Magic immune");
    EXPECT_EQ(rows[0].description, "Spells cannot hurt it at all: only physical damage breaks it.");
    EnemyConfig warded;
    warded.magic_resist = 0.999f; // prints as 100% yet is not immune
    rows = ew::enemy_traits_table(config, warded, 1.0f);
    ASSERT_EQ(rows.size(), 1u);
    // The title has to be chosen from the raw resistance: 0.999 is 99.9 percent, which becomes 100
    // only when rounded for the text.
    EXPECT_EQ(rows[0].title, "Warded");
    EXPECT_EQ(rows[0].description, "Shrugs off 100% of magic damage. Physical attacks work better.");
}

// At 1.25 the shield of 40 becomes 50 and the heal of 4 becomes 5, while radii, intervals and the
// shield that the aura hands out keep their configured values.
TEST(TraitTable, HealthMultiplierScalesOnlyShieldRegenAndHeal) {
    EnemyConfig e;
    e.shield = 40.0f;
    e.regen = 3.0f;
    e.heal_aura = ew::sim::HealAura{2.5f, 4.0f};
    // Radius 3, amount 20 and interval 6 all differ, so a mix-up in the description would show.
    e.shield_aura = ew::sim::ShieldAura{3.0f, 20.0f, 6.0f};
    const auto rows = ew::enemy_traits_table(with_rats(), e, 1.25f);
    ASSERT_EQ(titles(rows), (std::vector<std::string>{"Shielded", "Regenerates", "Healer", "Shield caster"}));
    EXPECT_EQ(rows[0].description, "A 50 point barrier absorbs damage before its health.");
    // Regeneration is checked at 1.1, where 3 becomes 3.3; at 1.25 it would be 3.75, a tie at one
    // decimal.
    EXPECT_EQ(ew::enemy_traits_table(with_rats(), e, 1.1f)[1].description,
              "Heals 3.3/s. Keep the pressure on: pauses between volleys let it recover.");
    EXPECT_EQ(rows[2].description, "Heals every ally within 2.5 of it by 5/s. Kill it first.");
    EXPECT_EQ(rows[3].description, "Every 6s it gives allies within 3 a 20 point shield.");
}

TEST(TraitTable, ReleasedEnemiesAreNamedAndPluralised) {
    const auto config = with_rats();
    struct Case {
        const char* id;
        std::uint64_t count;
        const char* name;
    };
    // A count of 1 keeps the name and a larger one adds an s unless the name already ends in one.
    // "imp" is not in the configuration, so its id stands in for the name and is still pluralised.
    const Case cases[] = {{"rat", 2, "Rats"}, {"rat", 1, "Rat"}, {"wisp", 3, "Wisps"}, {"imp", 2, "imps"}};
    for (const Case& c : cases)
        EXPECT_EQ(ew::spawned_enemy_name(config, c.id, c.count), c.name) << c.id << " x" << c.count;
    EnemyConfig e;
    e.on_death_spawn = ew::sim::DeathSpawn{"rat", 2};
    // The brood's fields are the enemy, the interval in seconds and the count per spawn; the count
    // of 1 gives the singular "1 Rat".
    e.brood = ew::sim::Brood{"rat", 4.0f, 1};
    const auto rows = ew::enemy_traits_table(config, e, 1.0f);
    ASSERT_EQ(titles(rows), (std::vector<std::string>{"Splits on death", "Brood"}));
    EXPECT_EQ(rows[0].description, "Releases 2 Rats when it dies.");
    EXPECT_EQ(rows[1].description, "Spawns 1 Rat every 4s while it lives.");
    // Both kinds of spawning share one icon, so only title and description tell them apart.
    EXPECT_EQ(rows[0].icon_name, "trait_brood");
    EXPECT_EQ(rows[1].icon_name, "trait_brood");
}

TEST(TraitTable, EveryRuleInTableOrder) {
    EnemyConfig e;
    e.physical_resist = 0.35f;
    e.armor = 3.0f;
    e.magic_resist = 0.5f;
    e.evasion = 0.25f;
    e.enrage = ew::sim::Enrage{0.3f, 1.5f};
    e.ethereal = ew::sim::Ethereal{6.0f, 1.5f};
    e.burrow = ew::sim::Burrow{0.2f, 0.45f};
    e.haste_aura = ew::sim::HasteAura{3.0f, 1.25f};
    e.tower_disable = ew::sim::TowerDisable{2.0f, 3.0f, 8.0f};
    e.death_effect = ew::sim::DeathEffect{ew::sim::DeathEffect::Embers{2.0f, 4.0f, 0.5f}};
    e.immune = {ew::sim::Immunity::Stun, ew::sim::Immunity::Burn};
    e.boss = ew::sim::BossConfig{"The Warden", {}};
    const auto rows = ew::enemy_traits_table(with_rats(), e, 1.0f);
    // The indexes used below are positions in this list, so a row added or moved here shifts them.
    ASSERT_EQ(titles(rows), (std::vector<std::string>{"Plated", "Armoured", "Warded", "Evasive", "Enrages",
                                                      "Ethereal", "Burrows", "War cry", "Silences towers",
                                                      "Choking embers", "Immune", "Boss"}));
    EXPECT_EQ(rows[0].description, "Shrugs off 35% of physical damage. Magic cuts through.");
    EXPECT_EQ(rows[4].description, "Below 30% health it runs 1.5x as fast. Finish it quickly.");
    EXPECT_EQ(rows[6].description,
              "Tunnels underground from 20% to 45% of the path, where towers cannot touch it.");
    // A haste factor of 1.25 prints as the gain, 25%, whereas the enrage factor of 1.5 above
    // prints as the multiplier itself.
    EXPECT_EQ(rows[7].description, "Allies within 3 march 25% faster. Bring it down first.");
    EXPECT_EQ(rows[8].description, "Every 8s it shuts down towers within 2 for 3s.");
    EXPECT_EQ(rows[9].description, "When it dies, towers within 2 fire at 50% speed for 4s.");
    // The immunities are joined with commas in the order they were listed.
    EXPECT_EQ(rows[10].description, "Unaffected by stuns, burning.");
    EXPECT_EQ(rows[10].icon_name, "lock");
    EXPECT_EQ(rows[11].description, "The Warden. Its health shows at the top of the screen.");
    // With phases the boss text counts them instead of pointing to the health bar.
    e.boss->phases.resize(3);
    // The new death effect replaces the embers, so its row stays at index 9.
    e.death_effect = ew::sim::DeathEffect{ew::sim::DeathEffect::FreezeTowers{2.5f, 3.0f}};
    const auto phased = ew::enemy_traits_table(with_rats(), e, 1.0f);
    EXPECT_EQ(phased[9].title, "Frost death");
    EXPECT_EQ(phased.back().description, "The Warden. Changes tactics 3 times as its health drops.");
}

} // namespace
