#pragma once
// Loading config.json: the whole GameConfig, or exactly one error, never a partial result.

#include <cstdint>
#include <string>
#include <string_view>

#include "ew/core/result.hpp"
#include "ew/core/text_file.hpp"
#include "ew/json/error.hpp"
#include "ew/sim/config/game_config.hpp"

namespace ew::sim {

enum class ConfigErrorKind : std::uint8_t {
    File, // missing, unreadable or not valid UTF-8
    Json, // any failure of the reading rules, with its line and column
};

struct ConfigError {
    ConfigErrorKind kind = ConfigErrorKind::Json;
    ew::FileError file; // when kind is File
    json::Error json;   // when kind is Json

    // What start-up prints after "Failed to load config.json".
    std::string to_string() const;
};

// Reads the file at `path` as UTF-8 text (no byte-order mark skipped) and parses it.
ew::Result<GameConfig, ConfigError> load_config(const std::string& path);

// Parses a whole document as one GameConfig; only whitespace may follow it.
ew::Result<GameConfig, json::Error> parse_config(std::string_view text);

} // namespace ew::sim
