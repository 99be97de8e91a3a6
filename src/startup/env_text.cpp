/*
 * Reads environment variables as checked UTF-8 text; a flag counts as on by being set at all, so
 * even the value "0" turns it on.
 */
#include "startup/env_text.hpp"

#include <cstdlib>
#include <string_view>

#include "ew/core/text_file.hpp"

namespace ew {

std::optional<std::string> env_text(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    const std::string_view text(value);
    if (find_invalid_utf8(text) != std::string_view::npos)
        return std::nullopt;
    return std::string(text);
}

bool env_flag(const char* name) {
    return env_text(name).has_value();
}

} // namespace ew
