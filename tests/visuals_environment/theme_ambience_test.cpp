// The weather and theme ambience: which themes get cloud shadows, motes and which special, the
// exact name comparison, the weather on top of any theme, and nothing at all at dt 0.

#include <string>

#include <gtest/gtest.h>

#include "visuals/environment/theme_ambience.hpp"

namespace {

// What one long frame (every rate test passes) emitted, told by the looks of the particles.
struct Seen {
    bool cloud_shadows = false;
    bool motes = false;
    bool dust = false;
    std::size_t particles = 0;
    std::size_t lights = 0;
};

// Each call fills a fresh Vfx, so every flag and count below comes from this one emission alone.
// The position is arbitrary; no test depends on where the particles land.
Seen emitted(const std::string& theme, bool windy, float dt = 100.0f) {
    ew::Vfx vfx;
    ew::emit_theme_ambience(dt, glm::vec3(1.0f, 0.3f, -2.0f), theme, windy, vfx);
    Seen s;
    // Both lists are searched for every look, so the flags don't depend on whether a theme draws a
    // look as glow or as smoke.
    for (const auto* list : {&vfx.glow, &vfx.smoke}) {
        for (const ew::VfxParticle& p : *list) {
            // A cloud shadow needs both the sprite and the mode; sprite 4 in another mode is not
            // counted as one.
            s.cloud_shadows |= p.sprite == 4 && p.mode == 2;
            s.motes |= p.sprite == 19;
            s.dust |= p.sprite == 12;
        }
        s.particles += list->size();
    }
    s.lights = vfx.lights.size();
    return s;
}

TEST(ThemeAmbience, EachThemeGetsItsShadowsAndMotes) {
    struct Case {
        const char* theme;
        bool shadows;
        bool motes;
    };
    // The rows "Verdant" and "sky " differ from real themes by a capital and a trailing space.
    // Expecting neither look for them, while "verdant" and "sky" get both, is what pins the exact
    // comparison.
    const Case cases[] = {
        {"verdant", true, true}, {"sky", true, true},       {"frost", true, false},
        {"desert", true, false}, {"canyon", true, false},   {"swamp", false, true},
        {"sunken", false, true}, {"ruins", false, true},    {"graveyard", false, true},
        {"hell", false, false},  {"volcano", false, false}, {"crystal", false, false},
        {"void", false, false},  {"storm", false, false},   {"Verdant", false, false},
        {"sky ", false, false},  {"meadow", false, false},
    };
    for (const Case& c : cases) {
        const Seen s = emitted(c.theme, false);
        EXPECT_EQ(s.cloud_shadows, c.shadows) << c.theme;
        EXPECT_EQ(s.motes, c.motes) << c.theme;
        // Dust belongs to the weather, and these frames are calm.
        EXPECT_FALSE(s.dust) << c.theme;
        EXPECT_GT(s.particles, 0u) << c.theme << ": every theme has its special";
    }
}

TEST(ThemeAmbience, UnknownNamesGetOnlyTheDefaultSpecial) {
    for (const char* name : {"meadow", "Frost", "storm ", ""}) {
        // One particle even at dt 100 means the default special does not grow with the frame. For
        // "storm " the missing light also shows that the trailing space kept it from matching the
        // storm theme.
        const Seen s = emitted(name, false);
        EXPECT_EQ(s.particles, 1u) << name;
        EXPECT_EQ(s.lights, 0u) << name;
    }
}

TEST(ThemeAmbience, TheWeatherBlowsTheSameDustOverEveryTheme) {
    for (const char* theme : {"frost", "hell", "meadow"}) {
        // At dt 0.5 the weather adds ceil(60 * 0.5) = 30 particles, the margin asked for below.
        // The theme's own particles come on top in both calls.
        const Seen calm = emitted(theme, false, 0.5f);
        const Seen windy = emitted(theme, true, 0.5f);
        EXPECT_TRUE(windy.dust) << theme;
        EXPECT_FALSE(calm.dust) << theme;
        EXPECT_GE(windy.particles, calm.particles + 30) << theme << ": ceil(60 dt) clouds";
    }
}

TEST(ThemeAmbience, StormsFlashWithLightning) {
    EXPECT_EQ(emitted("storm", false).lights, 1u);
}

TEST(ThemeAmbience, NothingIsEmittedAtDtZero) {
    for (const char* theme : {"verdant", "storm", "graveyard", "hell", "frost", "meadow"}) {
        // Wind is on here, so the weather's own count, ceil(60 * 0) = 0, is covered together with
        // the theme's specials.
        const Seen s = emitted(theme, true, 0.0f);
        EXPECT_EQ(s.particles, 0u) << theme;
        EXPECT_EQ(s.lights, 0u) << theme;
    }
}

} // namespace
