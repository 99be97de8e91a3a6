/*
 * Routes log messages by level. log_message uses the world's Log resource, which filters by
 * min_level and then calls its sink, or falls back to stderr when it has none.
 */
#include "eng/diagnostics/log.hpp"

#include "eng/ecs/world.hpp"

#include <cstdio>

namespace eng {

std::string_view log_level_name(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warn:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    // Reached when the value matches no enumerator, for example after a cast from an integer.
    return "log";
}

void log_to_stderr(LogLevel level, std::string_view text) {
    std::string_view name = log_level_name(level);
    // A string_view need not end in a null byte, so the lengths are passed explicitly.
    std::fprintf(stderr, "%.*s: %.*s\n", int(name.size()), name.data(), int(text.size()), text.data());
}

void Log::write(LogLevel level, std::string_view text) const {
    if (level < min_level) {
        return;
    }
    if (sink) {
        sink(level, text);
    } else {
        log_to_stderr(level, text);
    }
}

void log_message(const World& world, LogLevel level, std::string_view text) {
    if (const Log* log = world.get_resource<const Log>()) {
        // Without a Log resource, Debug messages are dropped and the rest go to stderr.
        log->write(level, text);
    } else if (level >= LogLevel::Info) {
        log_to_stderr(level, text);
    }
}

} // namespace eng
