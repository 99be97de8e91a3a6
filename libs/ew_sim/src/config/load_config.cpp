/*
 * Turns a config file into a GameConfig, or into one error type that covers both reading and
 * parsing. The file is read first, then its text is parsed, and the first failure ends the load.
 */
#include "ew/sim/config/load_config.hpp"

#include "ew/sim/config/readers.hpp"

namespace ew::sim {

std::string ConfigError::to_string() const {
    if (kind == ConfigErrorKind::File)
        return file.path + ": " + file.message;
    return json.to_string();
}

ew::Result<GameConfig, json::Error> parse_config(std::string_view text) {
    json::Reader r(text);
    GameConfig config = EW_TRY(read_game_config(r));
    // An error from finish fails the parse even though the config was read in full.
    EW_TRY(r.finish());
    return config;
}

ew::Result<GameConfig, ConfigError> load_config(const std::string& path) {
    auto text = ew::read_text_file(path);
    if (!text.ok()) {
        ConfigError e;
        // to_string picks the member to print by kind, so the two must be set together.
        e.kind = ConfigErrorKind::File;
        e.file = std::move(text).error();
        return ew::err(std::move(e));
    }
    auto config = parse_config(*text);
    if (!config.ok()) {
        ConfigError e;
        e.kind = ConfigErrorKind::Json;
        e.json = std::move(config).error();
        return ew::err(std::move(e));
    }
    return std::move(config).value();
}

} // namespace ew::sim
