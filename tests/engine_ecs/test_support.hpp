#pragma once
// Shared test helpers: a headless app with a manual clock and a captured log.

#include "eng/ecs.hpp"

#include <string>
#include <vector>

namespace ecs_test {

struct CapturedLog {
    std::vector<std::string> warnings;
};

// Routes the world's log into a vector of warning texts.
inline std::shared_ptr<CapturedLog> capture_log(eng::World& world) {
    auto captured = std::make_shared<CapturedLog>();
    eng::Log log;
    log.min_level = eng::LogLevel::Debug;
    log.sink = [captured](eng::LogLevel level, std::string_view text) {
        if (level == eng::LogLevel::Warn) {
            captured->warnings.emplace_back(text);
        }
    };
    world.insert_resource(std::move(log));
    return captured;
}

// An app with the core plugins and a clock that advances `frame` every update.
inline void use_manual_clock(eng::App& app, eng::Duration frame) {
    app.world().insert_resource(eng::TimeSource::manual(frame));
}

inline eng::Duration sixtieth() {
    return eng::Duration(16'666'667);
}

} // namespace ecs_test
