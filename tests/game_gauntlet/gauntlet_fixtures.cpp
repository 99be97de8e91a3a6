/*
 * Builds run states for the tests from one configuration that is loaded on first use and then
 * shared. Each run is created from it, and the mid-map run is reached by playing: choosing a node
 * leaves something pending, and the matching call settles it before the next choice. Its path and
 * gains therefore come from the run's own rules and not from values written in by hand.
 */
#include "gauntlet_fixtures.hpp"

#include <string>
#include <variant>

#include "startup/startup_data.hpp"

namespace gauntlet_test {

using ew::run::NodeKind;
using ew::run::Pending;

const std::shared_ptr<const ew::sim::GameConfig>& shipped_config() {
    static const std::shared_ptr<const ew::sim::GameConfig> config =
        ew::load_game_config(std::string(EW_SOURCE_DIR) + "/config.json").value();
    return config;
}

ew::run::RunState fresh_run(std::uint64_t seed, std::optional<std::uint32_t> daily) {
    return ew::run::RunState::create(*shipped_config(), seed, daily);
}

std::optional<std::uint64_t> first_floor_node(const ew::run::RunState& run, NodeKind kind) {
    for (std::uint64_t n : run.reachable_nodes()) {
        if (run.nodes[n].kind == kind)
            return n;
    }
    return std::nullopt;
}

namespace {

// Moves one floor up: prefers a battle node, wins it and skips the reward; leaves shops and
// answers events with their first choice.
void climb(ew::run::RunState& run, bool choose_battle_only) {
    const auto& config = *shipped_config();
    const auto reachable = run.reachable_nodes();
    // Falls back to the first reachable node when no battle is within reach.
    std::uint64_t pick = reachable.front();
    for (std::uint64_t n : reachable) {
        if (ew::run::holds_battle(run.nodes[n].kind)) {
            pick = n;
            break;
        }
    }
    run.choose_node(config, pick);
    // Stops with the chosen battle still pending; settling it here would leave the run with
    // nothing to enter.
    if (choose_battle_only)
        return;
    if (std::holds_alternative<Pending::Battle>(run.pending.value)) {
        run.finish_battle(config, run.lives - 2);
        run.resolve_reward(std::nullopt);
    } else if (std::holds_alternative<Pending::Shop>(run.pending.value)) {
        run.leave_shop();
    } else if (std::holds_alternative<Pending::Event>(run.pending.value)) {
        run.choose_event_option(config, 0);
    }
}

} // namespace

ew::run::RunState run_mid_map(std::uint64_t seed) {
    ew::run::RunState run = fresh_run(seed);
    for (int floor = 0; floor < 3; ++floor)
        climb(run, false);
    climb(run, true);
    return run;
}

} // namespace gauntlet_test
