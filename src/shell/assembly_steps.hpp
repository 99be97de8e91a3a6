#pragma once
// The assembly of the game on the engine, step by step in its fixed order: the game's plugins,
// the game state, the shared resources, and every group of systems with its schedule, ordering
// and set. A step whose subsystem is not built yet has no `add` and is skipped; building that
// subsystem means filling in its steps here, in place.

#include <span>
#include <string_view>

#include "startup/startup_data.hpp"

namespace eng {
class App;
}

namespace ew {

struct AssemblyStep {
    // P: plugins; G0: the game state; R: the resources inserted from start-up; C: resources
    // created with their defaults; E, S, U, P, G: the system groups (on entering a state,
    // Startup, Update, PostUpdate, and those the game UI plugin registers).
    std::string_view id;
    std::string_view what; // the systems or resources, schedule and ordering
    void (*add)(eng::App& app, StartupData& data) = nullptr;
};

std::span<const AssemblyStep> assembly_steps();

// Runs every step that has an `add`, in order.
void run_assembly_steps(eng::App& app, StartupData& data);

} // namespace ew
