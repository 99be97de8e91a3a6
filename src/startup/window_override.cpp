/*
 * Turns two texts from the environment into a window resolution, keeping the defaults when they
 * cannot be used. The size is parsed first, and the scale counts only beside a valid size; then
 * both are checked together, because the scale decides the logical size. Parsing is strict: the
 * whole text must match, without spaces or trailing characters. The scale has two readers: one
 * yields a usable factor, the other tells whether a refused text was a number, which decides
 * between a warning and silence.
 */
#include "startup/window_override.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include "startup/env_text.hpp"

namespace ew {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Skips a run of digits from `i`; returns how many there were.
std::size_t skip_digits(std::string_view t, std::size_t& i) {
    const std::size_t start = i;
    while (i < t.size() && is_digit(t[i]))
        ++i;
    return i - start;
}

// sign? (digits ('.' digits?)? | '.' digits) (('e' | 'E') sign? digits)?
bool is_decimal_number(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    std::size_t mantissa = skip_digits(t, i);
    if (i < t.size() && t[i] == '.') {
        ++i;
        mantissa += skip_digits(t, i);
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, while "." and the empty text
    // do not.
    if (mantissa == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        // An exponent mark must be followed by digits: "1e-3" passes, "1e" and "1e+" do not.
        if (skip_digits(t, i) == 0)
            return false;
    }
    return i == t.size();
}

// Text that reads as a float at all: a decimal number (possibly too large or too small for a
// float) or one of the infinity and not-a-number spellings.
bool reads_as_float(std::string_view text) {
    // Asked first because from_chars reports an error for a number outside a float's range, such
    // as 1e99, which still has to count as a number here.
    if (is_decimal_number(text))
        return true;
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

bool side_fits(double side, std::uint32_t least) {
    return side >= least && side <= max_window_side;
}

// Both the physical window and the logical canvas the screens are laid out on must fit.
bool size_fits(std::uint32_t width, std::uint32_t height, float scale) {
    // 1280x720 at scale 2 is 640x360 logical and fits; at scale 4 it is 320x180, and 180 is below
    // the least height of 240.
    const double w = width, h = height;
    return side_fits(w, min_window_width) && side_fits(h, min_window_height) &&
           side_fits(w / scale, min_window_width) && side_fits(h / scale, min_window_height);
}

} // namespace

std::optional<std::uint32_t> parse_window_dimension(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    // Only one sign was removed above, so "+5" gives 5 while "++5" and "-5" are refused here.
    for (char c : text) {
        if (!is_digit(c))
            return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone can still overflow: 4294967296 is one more than 32 bits hold and is refused.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> parse_window_size(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto width = parse_window_dimension(text.substr(0, x));
    // The rest after the first x must be a number by itself, so "1280x720x2" fails on "720x2", and
    // "1280x" on an empty height.
    const auto height = parse_window_dimension(text.substr(x + 1));
    if (!width || !height)
        return std::nullopt;
    return std::pair{*width, *height};
}

std::optional<float> parse_window_scale(std::string_view text) {
    if (!is_decimal_number(text))
        return std::nullopt;
    // from_chars takes no leading '+'.
    if (text.front() == '+')
        text.remove_prefix(1);
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The text may be well formed and still lie outside a float's range, as 1e99 does; from_chars
    // then reports an error.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (!std::isfinite(value) || !(value > 0.0f))
        return std::nullopt;
    return value;
}

WindowOverride window_override(std::optional<std::string_view> window,
                               std::optional<std::string_view> scale) {
    const auto size = window ? parse_window_size(*window) : std::nullopt;
    if (!size)
        return {};
    WindowOverride out;
    std::optional<float> factor = scale ? parse_window_scale(*scale) : std::nullopt;
    // A scale of "0" or "inf" warns and goes on with 1; "abc" goes on with 1 without a warning.
    if (!factor && scale && reads_as_float(*scale))
        out.warning = "EW_WINDOW_SCALE=" + std::string(*scale) +
                      " is no usable scale (it must be finite and above zero); using 1";
    if (!size_fits(size->first, size->second, factor.value_or(1.0f))) {
        std::string value = "EW_WINDOW=" + std::string(*window);
        if (factor)
            value += " with EW_WINDOW_SCALE=" + std::string(*scale);
        const std::string most = std::to_string(max_window_side);
        out.warning = value + " is no usable window (it must be from " + std::to_string(min_window_width) +
                      "x" + std::to_string(min_window_height) + " to " + most + "x" + most +
                      " before and after scaling); using 1280x720";
        // The resolution has not been touched yet, so the caller gets the default one along with
        // the warning.
        return out;
    }
    out.resolution.physical_width = size->first;
    out.resolution.physical_height = size->second;
    // Set even when no scale was given, so an explicit size is taken at scale 1 and
    // primary_window_settings does not fall back to scale_factor.
    out.resolution.scale_factor_override = factor.value_or(1.0f);
    return out;
}

WindowOverride window_override_from_env() {
    const std::optional<std::string> window = env_text("EW_WINDOW");
    const std::optional<std::string> scale = env_text("EW_WINDOW_SCALE");
    // Takes the text by reference because the view borrows its characters; a copy would be gone
    // before window_override reads them.
    const auto view = [](const std::optional<std::string>& text) {
        return text ? std::optional<std::string_view>(*text) : std::nullopt;
    };
    return window_override(view(window), view(scale));
}

} // namespace ew
