// The field guide's entry list: which enemy types a level lists, in which order, their waves,
// their releasers and the new mark.

#include <gtest/gtest.h>

#include "ui/guide/guide_entries.hpp"

namespace {

using ew::sim::WaveEnemyGroup;

WaveEnemyGroup group(const char* id, std::uint64_t count) {
    return WaveEnemyGroup{id, count, 1.0f, {}, {}};
}

ew::sim::EnemyConfig enemy(const char* id, const char* name) {
    ew::sim::EnemyConfig e;
    e.id = id;
    e.name = name;
    return e;
}

// rat (0), bat (1), queen (2, broods rats and splits into maggots), maggot (3, splits into a
// queen: a cycle), golem (4, only in level 1), hatcher (5, in no level, releases golems).
ew::sim::GameConfig fixture() {
    ew::sim::GameConfig config;
    config.enemies = {enemy("rat", "Rat"),       enemy("bat", "Bat"),     enemy("queen", "Queen"),
                      enemy("maggot", "Maggot"), enemy("golem", "Golem"), enemy("hatcher", "Hatcher")};
    config.enemies[2].brood = ew::sim::Brood{"rat", 5.0f, 2};
    config.enemies[2].on_death_spawn = ew::sim::DeathSpawn{"maggot", 3};
    config.enemies[3].on_death_spawn = ew::sim::DeathSpawn{"queen", 1};
    config.enemies[5].on_death_spawn = ew::sim::DeathSpawn{"golem", 1};
    config.levels.resize(3);
    config.levels[0].waves.resize(2);
    config.levels[0].waves[0].groups = {group("bat", 3), group("ghost", 9), group("rat", 2)};
    config.levels[0].waves[1].groups = {group("rat", 4)};
    config.levels[1].waves.resize(5);
    config.levels[1].waves[0].groups = {group("queen", 1), group("rat", 2), group("rat", 3)};
    config.levels[1].waves[1].groups = {group("rat", 1)};
    config.levels[1].waves[4].groups = {group("golem", 1), group("rat", 6)};
    return config;
}

std::vector<std::uint64_t> enemies_of(const std::vector<ew::GuideEntry>& entries) {
    std::vector<std::uint64_t> out;
    for (const auto& e : entries)
        out.push_back(e.enemy);
    return out;
}

TEST(GuideEntries, WaveEnemiesByFirstAppearanceThenReleasesEachOnce) {
    const auto config = fixture();
    EXPECT_EQ(ew::collect_level_enemies(config, 0), (std::vector<std::uint64_t>{1, 0}));
    // The queen brings her rats (already listed) and maggots; the maggots' queen is listed once.
    EXPECT_EQ(ew::collect_level_enemies(config, 1), (std::vector<std::uint64_t>{2, 0, 4, 3}));
    EXPECT_TRUE(ew::collect_level_enemies(config, 2).empty());
}

TEST(GuideEntries, AppearancesSumPerWaveAndReleasersSpanTheConfiguration) {
    const auto config = fixture();
    const auto entries = ew::build_guide_entries(config, 1);
    ASSERT_EQ(enemies_of(entries), (std::vector<std::uint64_t>{2, 0, 4, 3}));
    const ew::GuideEntry& rat = entries[1];
    EXPECT_EQ(rat.appearances,
              (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{1, 5}, {2, 1}, {5, 6}}));
    EXPECT_EQ(ew::collect_wave_numbers(rat), "1, 2, 5");
    EXPECT_EQ(rat.released_by, (std::vector<std::uint64_t>{2})); // in the waves and released too
    const ew::GuideEntry& golem = entries[2];
    EXPECT_EQ(golem.released_by, (std::vector<std::uint64_t>{5})); // the hatcher is in no level
    const ew::GuideEntry& maggot = entries[3];
    EXPECT_TRUE(maggot.appearances.empty());
    EXPECT_EQ(ew::collect_enemy_names(config, maggot.released_by), "Queen");
}

TEST(GuideEntries, NewOnlyForTypesAbsentFromEveryEarlierLevel) {
    const auto config = fixture();
    for (const auto& e : ew::build_guide_entries(config, 0))
        EXPECT_FALSE(e.is_new) << e.enemy;
    std::vector<std::uint64_t> fresh;
    for (const auto& e : ew::build_guide_entries(config, 1))
        if (e.is_new)
            fresh.push_back(e.enemy);
    EXPECT_EQ(fresh, (std::vector<std::uint64_t>{2, 4, 3}));
    // On a level after it, the queen's maggots count as seen: they were released on level 1.
    auto later = config;
    later.levels[2].waves.resize(1);
    later.levels[2].waves[0].groups = {group("maggot", 1), group("hatcher", 1)};
    std::vector<std::uint64_t> new_later;
    for (const auto& e : ew::build_guide_entries(later, 2))
        if (e.is_new)
            new_later.push_back(e.enemy);
    EXPECT_EQ(new_later, (std::vector<std::uint64_t>{5}));
}

} // namespace
