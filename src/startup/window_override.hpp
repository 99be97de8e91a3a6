#pragma once
// The window size and scale factor from EW_WINDOW ("<width>x<height>") and EW_WINDOW_SCALE.

#include <cstdint>
#include <optional>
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

// The resolution for the two variables' values (none: unset or not valid text). The scale is
// only looked at with a valid size; without one the default 1280 x 720 with no override stands.
WindowResolution window_override(std::optional<std::string_view> window,
                                 std::optional<std::string_view> scale);

// The same from the process environment; EW_WINDOW_SCALE is not read without a valid EW_WINDOW.
WindowResolution window_override_from_env();

} // namespace ew
