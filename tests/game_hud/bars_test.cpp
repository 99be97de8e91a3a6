// The boss bar's choice and widths, and the ability bar's letters, overlays and seconds.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/hud/bar_rules.hpp"

namespace {

ew::sim::SimEnemy enemy(std::uint64_t type, float health, float max_health) {
    ew::sim::SimEnemy e;
    e.enemy_type = type;
    e.health = health;
    e.max_health = max_health;
    return e;
}

ew::sim::GameConfig two_bosses_and_a_rat() {
    ew::sim::GameConfig config;
    config.enemies.resize(3);
    config.enemies[0].id = "rat";
    config.enemies[1].id = "ogre";
    config.enemies[1].boss = ew::sim::BossConfig{"The Ogre", {}};
    config.enemies[2].id = "wyrm";
    config.enemies[2].boss = ew::sim::BossConfig{"The Wyrm", {}};
    return config;
}

TEST(BossBar, FollowsTheLargestLiveBossAndTheLaterOfEquals) {
    const ew::sim::GameConfig config = two_bosses_and_a_rat();
    EXPECT_FALSE(ew::choose_boss({enemy(0, 10, 5000)}, config).has_value());
    EXPECT_EQ(ew::choose_boss({enemy(1, 10, 800), enemy(2, 10, 500), enemy(0, 1, 9000)}, config), 0u);
    EXPECT_EQ(ew::choose_boss({enemy(1, 10, 500), enemy(2, 10, 500)}, config), 1u);
    // A boss at 0 health is no longer followed, even before it leaves the list.
    EXPECT_EQ(ew::choose_boss({enemy(1, 0, 900), enemy(2, 10, 500)}, config), 1u);
    EXPECT_FALSE(ew::choose_boss({enemy(1, 0, 900)}, config).has_value());
}

TEST(BossBar, WidthsAreClampedAndNeverNotANumber) {
    EXPECT_FLOAT_EQ(ew::bar_percent(50.0f, 200.0f), 25.0f);
    EXPECT_FLOAT_EQ(ew::bar_percent(300.0f, 200.0f), 100.0f); // a shield beyond the maximum health
    EXPECT_FLOAT_EQ(ew::bar_percent(-5.0f, 200.0f), 0.0f);
    // A boss whose maximum health is 0 draws an empty bar.
    EXPECT_FLOAT_EQ(ew::bar_percent(0.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(ew::bar_percent(10.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(ew::bar_percent(std::numeric_limits<float>::quiet_NaN(), 10.0f), 0.0f);
}

TEST(AbilityBar, LettersFollowTheBattlesOrder) {
    // The battle offers blizzard (1) then meteor (0); barricade (2) is not offered.
    const std::vector<std::uint64_t> list = {1, 0};
    EXPECT_EQ(ew::ability_hotkey_letter(list, 1), "Q");
    EXPECT_EQ(ew::ability_hotkey_letter(list, 0), "E");
    EXPECT_EQ(ew::ability_hotkey_letter(list, 2), "");
    EXPECT_EQ(ew::ability_hotkey_letter({4, 5, 6, 7}, 6), "R");
    EXPECT_EQ(ew::ability_hotkey_letter({4, 5, 6, 7}, 7), "");
    // A battle that names no abilities offers every one.
    EXPECT_EQ(ew::battle_ability_list({}, 3), (std::vector<std::uint64_t>{0, 1, 2}));
    EXPECT_EQ(ew::battle_ability_list({2}, 3), (std::vector<std::uint64_t>{2}));
}

TEST(AbilityBar, CooldownOverlayAndSeconds) {
    struct Case {
        float left, cooldown, percent;
        const char* seconds;
    };
    const Case cases[] = {
        {30.0f, 30.0f, 100.0f, "30"},
        {15.0f, 30.0f, 50.0f, "15"},
        {0.01f, 30.0f, 100.0f / 3000.0f, "1"},
        {0.2f, 30.0f, 100.0f * 0.2f / 30.0f, "1"},
        {0.0f, 30.0f, 0.0f, ""},
        {0.005f, 0.0f, 50.0f, "1"}, // a configured cooldown of 0 divides by 0.01
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ew::cooldown_percent(c.left, c.cooldown), c.percent) << c.left;
        EXPECT_EQ(ew::cooldown_seconds_text(c.left), c.seconds) << c.left;
    }
}

} // namespace
