#include "ui/hud/hud_numbers.hpp"

#include <cmath>
#include <cstdio>

namespace ew {

namespace {

std::string print(const char* format, int decimals, float value) {
    char buf[64];
    // The C library rounds the exact binary value in the current (nearest, ties-to-even) mode.
    std::snprintf(buf, sizeof buf, format, decimals, static_cast<double>(value));
    return buf;
}

} // namespace

std::string fixed_text(float value, int decimals) {
    return print("%.*f", decimals, value);
}

std::string signed_fixed_text(float value, int decimals) {
    if (std::isnan(value))
        return print("%+.*f", decimals, value);
    // Zero of either sign counts as zero, and zero is shown with a plus.
    return print("%+.*f", decimals, value == 0.0f ? 0.0f : value);
}

std::string filled(std::string_view pattern, std::initializer_list<std::string> values) {
    std::string out;
    auto next = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' && next != values.end()) {
            out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

} // namespace ew
