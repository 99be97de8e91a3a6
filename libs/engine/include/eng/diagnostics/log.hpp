#pragma once
// The engine's logging facility. Messages go to the world's `Log` resource when there is one
// (tests swap its sink to capture them) and to standard error otherwise.

#include <functional>
#include <string>
#include <string_view>

namespace eng {

class World;

enum class LogLevel { Debug, Info, Warn, Error };

std::string_view log_level_name(LogLevel level);

struct Log {
    // Receives every message at or above `min_level`; empty means standard error.
    std::function<void(LogLevel, std::string_view)> sink;
    LogLevel min_level = LogLevel::Info;

    void write(LogLevel level, std::string_view text) const;
    void debug(std::string_view text) const { write(LogLevel::Debug, text); }
    void info(std::string_view text) const { write(LogLevel::Info, text); }
    void warn(std::string_view text) const { write(LogLevel::Warn, text); }
    void error(std::string_view text) const { write(LogLevel::Error, text); }
};

// Writes through the world's Log resource, or to standard error when it has none.
void log_message(const World& world, LogLevel level, std::string_view text);
inline void log_debug(const World& world, std::string_view text) {
    log_message(world, LogLevel::Debug, text);
}
inline void log_info(const World& world, std::string_view text) {
    log_message(world, LogLevel::Info, text);
}
inline void log_warn(const World& world, std::string_view text) {
    log_message(world, LogLevel::Warn, text);
}
inline void log_error(const World& world, std::string_view text) {
    log_message(world, LogLevel::Error, text);
}

// Writes to standard error, for code that has no world at hand.
void log_to_stderr(LogLevel level, std::string_view text);

} // namespace eng
