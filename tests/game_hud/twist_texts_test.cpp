// Level twist texts: each modifier's wording by theme, the wave suffix and highlight, and the
// HUD line that joins them with the map's own twists.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ui/hud/twist_texts.hpp"

namespace {

namespace mk = ew::sim::modifier_kind;
using ew::sim::ModifierKind;

// Takes the bare kind, so a table row can name a modifier without the wave list that a
// LevelModifier carries.
std::string text(ModifierKind::Value kind, const char* theme) {
    return ew::level_twist_text(ModifierKind{std::move(kind)}, theme);
}

// The table pins three rules: the theme picks the wording of tower range and of slowing terrain,
// factors turn into rounded percentages, and a theme without wording of its own falls back to the
// fog text.
TEST(TwistText, EachModifierByTheme) {
    struct Case {
        const char* name;
        ModifierKind::Value kind;
        const char* theme;
        const char* text;
    };
    // The largest float below 1. Its change rounds to zero but keeps its minus sign, so it reads
    // "-0%" where exactly 1.0 reads "+0%".
    const float just_below_one = std::nextafter(1.0f, 0.0f);
    // Themes match whole and by case, so "Storm" and "stormy" both get the fog text. For terrain
    // the factor decides first: 0.6 gives roots or bog by theme, while 1.0, 1.3 and NaN give ice
    // whatever the theme. The eclipse tie of 12.5 goes to the even 12.
    const Case cases[] = {
        {"storm range", mk::TowerRange{0.8f}, "storm", "Storm: tower range -20%"},
        {"fog range", mk::TowerRange{1.25f}, "verdant", "Fog: tower range +25%"},
        {"no change", mk::TowerRange{1.0f}, "verdant", "Fog: tower range +0%"},
        {"minus zero", mk::TowerRange{just_below_one}, "verdant", "Fog: tower range -0%"},
        {"desert", mk::TowerRange{0.85f}, "desert", "Sandstorm: tower range -15%"},
        {"canyon", mk::TowerRange{0.85f}, "canyon", "Sandstorm: tower range -15%"},
        {"capital Storm", mk::TowerRange{0.8f}, "Storm", "Fog: tower range -20%"},
        {"stormy", mk::TowerRange{0.8f}, "stormy", "Fog: tower range -20%"},
        {"roots", mk::Terrain{{}, 0.6f}, "ruins", "Grasping roots: enemies struggle through the overgrowth"},
        {"bog", mk::Terrain{{}, 0.6f}, "swamp", "Bog: enemies wade slowly through the mud"},
        {"ice at 1", mk::Terrain{{}, 1.0f}, "ruins", "Black ice: enemies slide faster over the ice"},
        {"ice at 1.3", mk::Terrain{{}, 1.3f}, "swamp", "Black ice: enemies slide faster over the ice"},
        {"ice at NaN", mk::Terrain{{}, std::nanf("")}, "ruins",
         "Black ice: enemies slide faster over the ice"},
        {"shrines", mk::Shrines{1.5f, 1.2f}, "sky", "Shrines: towers on rune circles deal +50% damage"},
        {"eruption", mk::Eruption{5.0f, 2.0f}, "volcano", "Eruptions: lava bursts up and halts towers"},
        {"flood", mk::Flood{}, "sanctum", "Rising water: the sanctum floods wave by wave"},
        {"eclipse", mk::Eclipse{0.25f}, "rift", "Eclipse: enemies arrive with 25% shields"},
        {"eclipse tie", mk::Eclipse{0.125f}, "rift", "Eclipse: enemies arrive with 12% shields"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.kind, c.theme), c.text) << c.name;
}

// A one-level battle on a map of the theme with the given modifiers.
ew::sim::Sim battle(std::vector<ew::sim::LevelModifier> modifiers, const char* theme = "storm") {
    auto config = std::make_shared<ew::sim::GameConfig>();
    config->levels.resize(1);
    config->levels[0].map.theme = theme;
    config->levels[0].modifiers = std::move(modifiers);
    // Six waves give the indices used below, 0 and 2 in a modifier's list and 3 for the map's own
    // twist, a wave to refer to.
    config->levels[0].waves.resize(6);
    ew::sim::Sim sim;
    sim.config = config;
    return sim;
}

TEST(TwistLines, WaveListSuffixAndHighlightFollowTheWave) {
    // Wave lists count from 0 and the text counts from 1, so {0, 2} reads "waves 1, 3".
    ew::sim::Sim sim = battle({{{0, 2}, ModifierKind{mk::TowerRange{0.8f}}}});
    auto lines = ew::level_twist_lines(sim);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Storm: tower range -20% (waves 1, 3)");
    EXPECT_FALSE(lines[0].active);
    // Once a listed wave is running the suffix goes and the line lights up. At index 1, which is
    // not in the list, both changes are undone.
    sim.wave_started = true;
    sim.wave = 0;
    lines = ew::level_twist_lines(sim);
    EXPECT_EQ(lines[0].text, "Storm: tower range -20%");
    EXPECT_TRUE(lines[0].active);
    sim.wave = 1;
    EXPECT_EQ(ew::level_twist_lines(sim)[0].text, "Storm: tower range -20% (waves 1, 3)");
    EXPECT_FALSE(ew::level_twist_lines(sim)[0].active);
}

TEST(TwistLook, JoinsModifiersThenMapLinesAndOnlyModifiersColourIt) {
    const eng::ui::Color orange{1.0f, 0.62f, 0.3f, 1.0f};
    const eng::ui::Color muted{0.66f, 0.61f, 0.53f, 1.0f};
    // With no modifiers and no map twists the look is an empty text in the muted colour.
    EXPECT_EQ(ew::battle_twist_look(battle({})), (ew::TwistLook{"", muted}));

    // Both modifiers have an empty wave list, which means the whole level, so neither line gets a
    // suffix.
    ew::sim::Sim sim = battle({{{}, ModifierKind{mk::Eclipse{0.25f}}}, {{}, ModifierKind{mk::Flood{}}}});
    // The config is copied, changed and then put back whole, so the copy has been read from the
    // old one before the sim lets go of it.
    sim.config = [&] {
        auto c = std::make_shared<ew::sim::GameConfig>(*sim.config);
        // One extra path beside the map's main one makes the "Two gates" line. The group starting
        // at 0.5 makes "Open graves", and it is listed before any wave starts although it belongs
        // to the fourth.
        c->levels[0].map.extra_paths.resize(1);
        c->levels[0].waves[3].groups.push_back({"ghoul", 4, 1.0f, {}, 0.5f});
        return c;
    }();
    const std::string joined =
        "Eclipse: enemies arrive with 25% shields  \u00b7  Rising water: the sanctum "
        "floods wave by wave  \u00b7  Two gates: enemies march from both portals  \u00b7  "
        "Open graves: the dead rise mid-path";
    // A modifier without a wave list is grey before the first wave and orange from then on.
    EXPECT_EQ(ew::battle_twist_look(sim), (ew::TwistLook{joined, muted}));
    sim.wave_started = true;
    EXPECT_EQ(ew::battle_twist_look(sim), (ew::TwistLook{joined, orange}));

    // The wave has started here too, yet the text stays muted: a map line alone never turns it
    // orange.
    ew::sim::Sim map_only = battle({});
    auto c = std::make_shared<ew::sim::GameConfig>(*map_only.config);
    c->levels[0].map.extra_paths.resize(1);
    map_only.config = c;
    map_only.wave_started = true;
    EXPECT_EQ(ew::battle_twist_look(map_only),
              (ew::TwistLook{"Two gates: enemies march from both portals", muted}));
}

} // namespace
