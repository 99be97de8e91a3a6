/*
 * Checks how the text of a window size and a scale becomes a resolution and an optional warning.
 * There are three results: a usable pair is taken, text that is no number falls back silently, and
 * a number no window can have falls back with a warning. The tables pass the text straight to the
 * parsing functions, so they need no environment; the last two tests set real variables and remove
 * them again.
 */
#include "startup/window_override.hpp"

#include <cstdlib>

#include "startup/env_text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

using ew::WindowResolution;

// Sets the scale override even when it is 1, which keeps sized(1280, 720, 1.0f) distinct from the
// default resolution, where the override is empty.
WindowResolution sized(std::uint32_t w, std::uint32_t h, float scale) {
    return WindowResolution{w, h, scale, 1.0f};
}

TEST(WindowOverride, ReadsSizeAndScale) {
    struct Case {
        // An empty optional means the variable is unset; an empty string means it is set to
        // nothing. Both end at the default size.
        std::optional<std::string_view> window;
        std::optional<std::string_view> scale;
        WindowResolution want;
    };
    const WindowResolution fallback{};
    // Each number may carry one leading plus, but not two, nor a plus without digits. The size
    // must match as a whole, while a scale that is no number only drops back to 1 and leaves the
    // size alone. 4294967296 is one more than 32 bits hold, so it counts as unreadable and gives
    // no warning.
    const Case cases[] = {
        {std::nullopt, std::nullopt, fallback},
        {std::nullopt, "2", fallback}, // the scale alone is ignored
        {"1920x1080", std::nullopt, sized(1920, 1080, 1.0f)},
        {"1920x1080", "2", sized(1920, 1080, 2.0f)},
        {"1920x1080", "1.5", sized(1920, 1080, 1.5f)},
        {"1920x1080", "not a number", sized(1920, 1080, 1.0f)},
        {"+800x+600", std::nullopt, sized(800, 600, 1.0f)},
        {"1920X1080", "2", fallback},  // an upper-case X is no separator
        {" 1920x1080", "2", fallback}, // no spaces
        {"1920x1080 ", std::nullopt, fallback},
        {"-5x100", std::nullopt, fallback},
        {"1920x", std::nullopt, fallback},
        {"x1080", std::nullopt, fallback},
        {"1920x1080x2", std::nullopt, fallback}, // the height part "1080x2" fails
        {"++800x600", std::nullopt, fallback},
        {"+x600", std::nullopt, fallback},
        {"16384x240", std::nullopt, sized(16384, 240, 1.0f)},
        {"640x480", "2", sized(640, 480, 2.0f)},  // logical 320 x 240, the least
        {"4294967296x1", std::nullopt, fallback}, // overflow
        {"", std::nullopt, fallback},
    };
    for (const Case& c : cases) {
        const ew::WindowOverride got = ew::window_override(c.window, c.scale);
        EXPECT_EQ(got.resolution, c.want)
            << (c.window ? *c.window : "<unset>") << " / " << (c.scale ? *c.scale : "<unset>");
        // Text that is no size or no number falls back without a word.
        EXPECT_EQ(got.warning, std::nullopt) << (c.window ? *c.window : "<unset>");
    }
    // The table compares against a default-constructed value, so a changed default would pass
    // unnoticed there; these lines pin its numbers.
    EXPECT_EQ(fallback.physical_width, 1280u);
    EXPECT_EQ(fallback.physical_height, 720u);
    EXPECT_FALSE(fallback.scale_factor_override.has_value());
}

TEST(WindowOverride, ScaleMustBeAUsableNumber) {
    struct Case {
        std::string_view text;
        std::optional<float> want;
    };
    // The whole text has to be one decimal number: "3." and ".5" pass, while "2f", "1e" and " 2"
    // leave something unread or never start. The value must also be finite and above zero as a
    // float, which rules out "0", "inf" and "1e39".
    const Case cases[] = {
        {"2", 2.0f},           {"+2", 2.0f},          {"0.75", 0.75f},       {".5", 0.5f},
        {"3.", 3.0f},          {"1e0", 1.0f},         {"2.5E-1", 0.25f},     {"0", std::nullopt},
        {"-1", std::nullopt},  {"inf", std::nullopt}, {"NaN", std::nullopt}, {"1e39", std::nullopt},
        {"", std::nullopt},    {".", std::nullopt},   {"1e", std::nullopt},  {" 2", std::nullopt},
        {"0x2", std::nullopt}, {"2f", std::nullopt},
    };
    // Exact comparison works here because every expected value, such as 0.75 or 0.25, has an exact
    // binary form.
    for (const Case& c : cases)
        EXPECT_EQ(ew::parse_window_scale(c.text), c.want) << c.text;
}

// Values that read as numbers but that no window can have: each falls back, never to a 1 x 1 or
// wrapped-around window, with one warning that names what was set.
TEST(WindowOverride, UnusableValuesFallBackWithAWarning) {
    struct Case {
        std::string_view window;
        std::optional<std::string_view> scale;
        WindowResolution want;
        std::string_view named; // in the warning
    };
    const WindowResolution fallback{};
    // The least size is 320 x 240 and 16384 is the longest side that passes, for the physical and
    // the logical size alike. 1280x720 at scale 4 is 320 x 180 logical, too low; 16384 at scale
    // 0.5 is 32768, too long. 4294967295 still fits 32 bits, so it is read as a number and earns a
    // warning. "1e-50" is too small for a float, so it is refused like zero.
    const Case cases[] = {
        {"0x0", std::nullopt, fallback, "EW_WINDOW=0x0"},
        {"319x240", std::nullopt, fallback, "EW_WINDOW=319x240"},
        {"320x239", std::nullopt, fallback, "EW_WINDOW=320x239"},
        {"16385x720", std::nullopt, fallback, "EW_WINDOW=16385x720"},
        {"100000x100000", std::nullopt, fallback, "EW_WINDOW=100000x100000"},
        {"4294967295x4294967295", std::nullopt, fallback, "EW_WINDOW=4294967295x4294967295"},
        {"4294967295x1", std::nullopt, fallback, "EW_WINDOW=4294967295x1"},
        // The logical canvas (physical / scale) must fit as well.
        {"1280x720", "1e30", fallback, "EW_WINDOW=1280x720 with EW_WINDOW_SCALE=1e30"},
        {"1280x720", "1e-30", fallback, "EW_WINDOW=1280x720 with EW_WINDOW_SCALE=1e-30"},
        {"1280x720", "4", fallback, "EW_WINDOW=1280x720 with EW_WINDOW_SCALE=4"},
        {"16384x16384", "0.5", fallback, "EW_WINDOW=16384x16384 with EW_WINDOW_SCALE=0.5"},
        // A number that is not finite and above zero: the size stays, the scale is 1.
        {"1280x720", "0", sized(1280, 720, 1.0f), "EW_WINDOW_SCALE=0"},
        {"1280x720", "-2", sized(1280, 720, 1.0f), "EW_WINDOW_SCALE=-2"},
        {"1280x720", "inf", sized(1280, 720, 1.0f), "EW_WINDOW_SCALE=inf"},
        {"1280x720", "-inf", sized(1280, 720, 1.0f), "EW_WINDOW_SCALE=-inf"},
        {"1280x720", "NaN", sized(1280, 720, 1.0f), "EW_WINDOW_SCALE=NaN"},
        {"1280x720", "1e39", sized(1280, 720, 1.0f), "EW_WINDOW_SCALE=1e39"}, // beyond a float
        {"1280x720", "1e-50", sized(1280, 720, 1.0f), "EW_WINDOW_SCALE=1e-50"},
        // A refused scale with a size that fits only at scale 1 is still the default.
        {"100x100", "inf", fallback, "EW_WINDOW=100x100"},
    };
    for (const Case& c : cases) {
        // The ASSERT below ends the whole test at its first failure, so the trace has to say which
        // case that was.
        SCOPED_TRACE(std::string(c.window) + " / " + std::string(c.scale.value_or("<unset>")));
        const ew::WindowOverride got = ew::window_override(c.window, c.scale);
        EXPECT_EQ(got.resolution, c.want);
        ASSERT_TRUE(got.warning.has_value());
        // Only the named part is searched for; the wording around it is free to change.
        EXPECT_NE(got.warning->find(c.named), std::string::npos) << *got.warning;
    }
}

// The steps build on each other: the scale stays "2" throughout while EW_WINDOW changes. EXPECT is
// used so that a failure still reaches the unsetenv calls at the end.
TEST(WindowOverride, FromTheEnvironment) {
    ::unsetenv("EW_WINDOW");
    ::setenv("EW_WINDOW_SCALE", "2", 1);
    EXPECT_EQ(ew::window_override_from_env().resolution, ew::WindowResolution{});
    ::setenv("EW_WINDOW", "1920x1080", 1);
    EXPECT_EQ(ew::window_override_from_env().resolution, (ew::WindowResolution{1920, 1080, 2.0f, 1.0f}));
    ::setenv("EW_WINDOW", "1920x\xFF", 1); // not text
    EXPECT_EQ(ew::window_override_from_env().resolution, ew::WindowResolution{});
    ::setenv("EW_WINDOW", "0x0", 1);
    EXPECT_TRUE(ew::window_override_from_env().warning.has_value());
    ::unsetenv("EW_WINDOW");
    ::unsetenv("EW_WINDOW_SCALE");
}

// The flag depends on the variable being present, not on its content.
TEST(EnvFlags, EmptyValueCountsAsSet) {
    ::setenv("EW_BENCH", "", 1);
    EXPECT_TRUE(ew::env_flag("EW_BENCH"));
    ::unsetenv("EW_BENCH");
    EXPECT_FALSE(ew::env_flag("EW_BENCH"));
}

} // namespace
