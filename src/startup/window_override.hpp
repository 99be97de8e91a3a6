#pragma once
// The window size and scale factor from EW_WINDOW ("<width>x<height>") and EW_WINDOW_SCALE.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ew {

struct WindowResolution {
    std::uint32_t physical_width = 1280; // pixels
    std::uint32_t physical_height = 720;
    std::optional<float> scale_factor_override;
    float scale_factor = 1.0f;
    friend bool operator==(const WindowResolution&, const WindowResolution&) = default;
};

// A whole decimal number that fits 32 bits: an optional single '+', then digits only.
std::optional<std::uint32_t> parse_window_dimension(std::string_view text);

// "<width>x<height>", split at the first lower-case x.
std::optional<std::pair<std::uint32_t, std::uint32_t>> parse_window_size(std::string_view text);

// A scale factor: a decimal number, optionally signed and with an exponent, that is finite and
// above zero. Anything else (including "inf", "nan", zero and negative numbers, which no window
// can use) is refused.
std::optional<float> parse_window_scale(std::string_view text);

// The sides a window can have, in physical pixels and in logical ones (physical / scale): smaller
// leaves no room for the game's screens, larger is refused by the display or overflows it.
inline constexpr std::uint32_t min_window_width = 320;
inline constexpr std::uint32_t min_window_height = 240;
inline constexpr std::uint32_t max_window_side = 16384;

struct WindowOverride {
    WindowResolution resolution;
    // Set when a value read as a number but no window can have it; names the value and what is
    // used instead. Text that is no number at all falls back silently.
    std::optional<std::string> warning;
};

// The resolution for the two variables' values (none: unset or not valid text). The scale is
// only looked at with a valid size; without one the default 1280 x 720 with no override stands.
// A scale that is a number but not finite and above zero becomes 1; a size whose physical or
// logical sides lie outside min_window_* to max_window_side gives the default record.
WindowOverride window_override(std::optional<std::string_view> window, std::optional<std::string_view> scale);

// The same from the process environment; EW_WINDOW_SCALE is not read without a valid EW_WINDOW.
WindowOverride window_override_from_env();

} // namespace ew
