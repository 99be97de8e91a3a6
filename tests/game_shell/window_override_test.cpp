#include "startup/window_override.hpp"

#include <cstdlib>

#include "startup/env_text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

using ew::WindowResolution;

WindowResolution sized(std::uint32_t w, std::uint32_t h, float scale) {
    return WindowResolution{w, h, scale, 1.0f};
}

TEST(WindowOverride, ReadsSizeAndScale) {
    struct Case {
        std::optional<std::string_view> window;
        std::optional<std::string_view> scale;
        WindowResolution want;
    };
    const WindowResolution fallback{};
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
        {"4294967295x1", std::nullopt, sized(4294967295u, 1, 1.0f)},
        {"4294967296x1", std::nullopt, fallback}, // overflow
        {"", std::nullopt, fallback},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ew::window_override(c.window, c.scale), c.want)
            << (c.window ? *c.window : "<unset>") << " / " << (c.scale ? *c.scale : "<unset>");
    }
    EXPECT_EQ(fallback.physical_width, 1280u);
    EXPECT_EQ(fallback.physical_height, 720u);
    EXPECT_FALSE(fallback.scale_factor_override.has_value());
}

TEST(WindowOverride, ScaleMustBeAUsableNumber) {
    struct Case {
        std::string_view text;
        std::optional<float> want;
    };
    const Case cases[] = {
        {"2", 2.0f},           {"+2", 2.0f},          {"0.75", 0.75f},       {".5", 0.5f},
        {"3.", 3.0f},          {"1e0", 1.0f},         {"2.5E-1", 0.25f},     {"0", std::nullopt},
        {"-1", std::nullopt},  {"inf", std::nullopt}, {"NaN", std::nullopt}, {"1e39", std::nullopt},
        {"", std::nullopt},    {".", std::nullopt},   {"1e", std::nullopt},  {" 2", std::nullopt},
        {"0x2", std::nullopt}, {"2f", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ew::parse_window_scale(c.text), c.want) << c.text;
}

TEST(WindowOverride, FromTheEnvironment) {
    ::unsetenv("EW_WINDOW");
    ::setenv("EW_WINDOW_SCALE", "2", 1);
    EXPECT_EQ(ew::window_override_from_env(), ew::WindowResolution{});
    ::setenv("EW_WINDOW", "1920x1080", 1);
    EXPECT_EQ(ew::window_override_from_env(), (ew::WindowResolution{1920, 1080, 2.0f, 1.0f}));
    ::setenv("EW_WINDOW", "1920x\xFF", 1); // not text
    EXPECT_EQ(ew::window_override_from_env(), ew::WindowResolution{});
    ::unsetenv("EW_WINDOW");
    ::unsetenv("EW_WINDOW_SCALE");
}

TEST(EnvFlags, EmptyValueCountsAsSet) {
    ::setenv("EW_BENCH", "", 1);
    EXPECT_TRUE(ew::env_flag("EW_BENCH"));
    ::unsetenv("EW_BENCH");
    EXPECT_FALSE(ew::env_flag("EW_BENCH"));
}

} // namespace
