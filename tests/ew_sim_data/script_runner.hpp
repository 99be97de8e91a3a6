#pragma once
// Carries out a build script against a running battle, action by action, as soon as the gold
// allows: the one player every balance check and every soak of the real game shares, so what
// the headless harness predicts is what the game is asked to do.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "build_script.hpp"
#include "ew/sim/sim/sim.hpp"

namespace ew::sim::balance {

struct ScriptRunner {
    std::vector<ScriptAction> script;
    std::size_t next = 0;
    std::size_t done = 0;
    std::vector<std::uint32_t> built; // tower ids in build order
    std::vector<std::string> errors;

    // How a scripted battle opens, before its first step: the actions the starting gold pays
    // for, then the first wave called.
    void open(Sim& sim);
    // Carries out actions until one has to wait; nothing once the battle is decided.
    void advance(Sim& sim);
};

} // namespace ew::sim::balance
