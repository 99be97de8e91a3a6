// The build-card tooltip's words: strong and weak lists by the tower's facts, the synergy block,
// the whole text, and the next-wave counts the preview lists.

#include <gtest/gtest.h>

#include "ui/hud/build_tooltip.hpp"
#include "ui/hud/wave_preview.hpp"

namespace {

using ew::sim::TowerConfig;
using Lines = std::vector<std::string>;

// Checks the words of the build card's tooltip and the counts of the wave preview against
// hand-made configurations. The helper sets only id and name, so each tower differs from the
// defaults just in the facts its case is about. Those towers feed the strong and weak lists; a
// second configuration with three synergies feeds the synergy block and then the whole text.
// Comparisons are exact, so wording, order and line breaks all count.
TowerConfig tower(const char* id) {
    TowerConfig t;
    t.id = id;
    t.name = id;
    return t;
}

TEST(TooltipLists, StrongAndWeakByTheTowersFacts) {
    struct Case {
        const char* name;
        TowerConfig tower;
        Lines strong;
        Lines weak;
    };
    // Also the base for half_air, reduced_air and air_splash, so a change here reaches four cases.
    TowerConfig flyer_hunter = tower("a");
    flyer_hunter.can_target_flying = true;
    TowerConfig magic_splash = tower("b");
    magic_splash.damage_type = ew::sim::DamageType::Magic;
    magic_splash.splash_radius = 1.5f;
    TowerConfig half_air = flyer_hunter;
    // At 0.5 the text says half damage and at 0.7 reduced damage. Either way flyers move from the
    // strong list to the weak one, though the tower can still hit them.
    half_air.air_damage_mult = 0.5f;
    TowerConfig reduced_air = flyer_hunter;
    reduced_air.air_damage_mult = 0.7f;
    TowerConfig air_splash = flyer_hunter;
    air_splash.splash_radius = 1.0f;
    // With splash and weaker ground damage, the strong list names flocks of flyers in place of
    // plain flyers.
    air_splash.ground_damage_mult = 0.5f;
    TowerConfig pool_slow = tower("c");
    pool_slow.slow_factor = 0.3f;
    // No splash radius is set, yet the pool alone earns "swarms and dodgers" and removes "dodging
    // swarms" from the weak list.
    pool_slow.specials.push_back({ew::sim::Special::Pool{0.2f, 1.0f, 2.0f}});
    pool_slow.ground_damage_mult = 0.8f;
    TowerConfig beam = tower("d");
    // A beam counts as never missing, so its weakness is large swarms, not dodging ones.
    beam.attack.value = ew::sim::AttackKind::Beam{};
    TowerConfig support = tower("e");
    // Support replaces both lists outright; damage type and flying do not add lines.
    support.attack.value = ew::sim::AttackKind::Support{};
    const Case cases[] = {
        {"physical single-target flyer hunter",
         flyer_hunter,
         {"warded foes", "flyers"},
         {"plated foes", "dodging swarms"}},
        {"magic splash",
         magic_splash,
         {"swarms and dodgers", "plated and ghostly foes"},
         {"warded foes", "flyers"}},
        {"half air damage",
         half_air,
         {"warded foes"},
         {"plated foes", "flyers (half damage)", "dodging swarms"}},
        {"reduced air damage",
         reduced_air,
         {"warded foes"},
         {"plated foes", "flyers (reduced damage)", "dodging swarms"}},
        {"anti-air splash",
         air_splash,
         {"swarms and dodgers", "warded foes", "flocks of flyers"},
         {"plated foes", "ground foes (half damage)"}},
        {"pool and slow",
         pool_slow,
         {"fast runners (slows them)", "swarms and dodgers", "warded foes"},
         {"plated foes", "flyers", "ground foes (reduced damage)"}},
        {"beam",
         beam,
         {"bosses and dodgers (never misses)", "warded foes"},
         {"plated foes", "flyers", "large swarms"}},
        {"support", support, {"empowering the towers around it"}, {"fights nothing itself"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ew::tower_strong_against(c.tower), c.strong) << c.name;
        EXPECT_EQ(ew::tower_weak_against(c.tower), c.weak) << c.name;
    }
}

ew::sim::GameConfig two_synergies() {
    ew::sim::GameConfig config;
    config.towers = {tower("arbalest"), tower("frost")};
    config.towers[0].name = "Arbalest";
    config.towers[0].description = "Bolts.";
    config.towers[0].damage = 12.0f;
    // 4.25 lies exactly halfway between two one-decimal values, and the expected text shows 4.2,
    // the even digit.
    config.towers[0].range = 4.25f;
    config.towers[0].fire_rate = 1.5f;
    config.towers[1].name = "Frost Obelisk";
    ew::sim::SynergyConfig s1;
    s1.id = "chill";
    s1.name = "Chilled Bolts";
    s1.tower = "arbalest";
    s1.partner = "frost";
    ew::sim::SynergyConfig s2 = s1;
    s2.id = "shatter";
    s2.name = "Shatter";
    // The same pair the other way round, so the arbalest is the tower in one synergy and the
    // partner in the other.
    s2.tower = "frost";
    s2.partner = "arbalest";
    ew::sim::SynergyConfig other = s1;
    other.id = "other";
    // Joins frost with itself, so it must never be counted for the arbalest.
    other.tower = other.partner = "frost";
    config.synergies = {s1, s2, other};
    return config;
}

TEST(TooltipText, WholeTextWithDiscoveredAndUndiscoveredSynergies) {
    const auto config = two_synergies();
    // Two, not three: both roles count, and the frost-only synergy is left out.
    EXPECT_EQ(ew::tower_synergy_block(config, "arbalest", {}), "\n\n2 undiscovered synergies");
    // The arbalest is the partner in this synergy, so the line names the tower on the other side.
    EXPECT_EQ(ew::tower_synergy_block(config, "arbalest", {"shatter"}),
              "\n\nSynergy with Frost Obelisk: Shatter\n1 undiscovered synergy");
    // A tower without synergies gets an empty string, with no blank lines and no count of zero.
    EXPECT_EQ(ew::tower_synergy_block(config, "nobody", {"shatter"}), "");
    EXPECT_EQ(ew::build_tooltip_text(config, config.towers[0], {"chill"}),
              "Arbalest\nBolts.\n\nDamage  12\nRange  4.2\nFire rate  1.5/s\nGround only\n\n"
              "Strong vs: warded foes\nWeak vs: plated foes, flyers, dodging swarms\n\n"
              "Synergy with Frost Obelisk: Chilled Bolts\n1 undiscovered synergy");
}

TEST(WavePreviewCounts, MergedByIdSortedByIdAndScaledByTheMix) {
    ew::sim::LevelConfig level;
    level.waves.resize(1);
    // The two rat groups merge to 5 + 2 = 7, and bat comes first because the result is sorted by
    // id, not by group.
    level.waves[0].groups = {{"rat", 5, 1.0f, {}, {}}, {"bat", 3, 1.0f, {}, {}}, {"rat", 2, 1.0f, {}, {}}};
    EXPECT_EQ(ew::next_wave_counts(level, 0), (ew::WaveCounts{{"bat", 3}, {"rat", 7}}));
    // The level has a single wave, so index 1 is past the end and gives an empty result.
    EXPECT_TRUE(ew::next_wave_counts(level, 1).empty());
    level.mix["bat"] = 2.0f;
    // The expected count comes from the level's own rule, so this checks that the preview agrees
    // with it and not a copied number.
    EXPECT_EQ(ew::next_wave_counts(level, 0).at("bat"), level.group_count(level.waves[0].groups[1]));
    // Shows that the mix really changed the count; the line above would also pass if both sides
    // ignored it.
    EXPECT_NE(ew::next_wave_counts(level, 0).at("bat"), 3u);
}

} // namespace
