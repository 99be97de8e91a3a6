/*
 * Plays a script against a Sim by turning each action into a SimCommand and applying it. advance
 * is the loop: command_for translates the action at next, and worth_waiting decides whether a
 * refusal ends the pass or is noted as an error. Call open once before the first step and advance
 * after each step, with the same runner, because next and built carry over between calls.
 */
#include "script_runner.hpp"

#include <algorithm>
#include <optional>

namespace ew::sim::balance {

namespace {

// The command an action stands for, or none with an error noted.
std::optional<SimCommand> command_for(ScriptRunner& runner, const Sim& sim, const ScriptAction& action) {
    const auto fail = [&](const std::string& why) -> std::optional<SimCommand> {
        runner.errors.push_back("line " + std::to_string(action.line) + ": " + why);
        return std::nullopt;
    };
    if (action.kind == ActionKind::Build) {
        const auto type = sim.config->tower_index(action.id);
        if (!type)
            return fail("no tower \"" + action.id + "\"");
        return SimCommand{SimCommand::Build{*type, action.cell}};
    }
    // built holds successful builds only, so a refused build takes no number: if the first build
    // is refused, the second one becomes tower 1. The subtraction below relies on the parser
    // refusing tower 0.
    if (action.tower > runner.built.size())
        return fail("tower " + std::to_string(action.tower) + " is not built yet");
    const std::uint32_t id = runner.built[action.tower - 1];
    switch (action.kind) {
    case ActionKind::Upgrade:
        return SimCommand{SimCommand::Upgrade{id}};
    case ActionKind::Target:
        return SimCommand{SimCommand::SetTargeting{id, action.mode}};
    case ActionKind::Branch: {
        const SimTower* tower = sim.tower_by_id(id);
        if (tower == nullptr)
            return fail("tower " + std::to_string(action.tower) + " is gone");
        const auto& branches = sim.config->towers[tower->tower_type].branches;
        const auto found = std::find_if(branches.begin(), branches.end(),
                                        [&](const BranchConfig& b) { return b.id == action.id; });
        if (found == branches.end())
            return fail("no branch \"" + action.id + "\"");
        // The command takes the branch's position in its tower's list, not its id.
        const auto index = static_cast<std::uint64_t>(found - branches.begin());
        return SimCommand{SimCommand::ChooseBranch{id, index}};
    }
    // Handled before the switch; the case is listed so that the switch names every kind.
    case ActionKind::Build:
        break;
    }
    return std::nullopt;
}

// A refusal that more time can cure: too little gold, or a cell closed for the moment.
bool worth_waiting(const Sim& sim, const ScriptAction& action, const CommandResult& result) {
    if (result.error == CommandError::NotEnoughGold)
        return true;
    // A blocked cell is worth waiting for only while it is in temp_blocked; any other unbuildable
    // cell is an error at once.
    return result.error == CommandError::NotBuildable && action.kind == ActionKind::Build &&
           sim.grid.temp_blocked.count(action.cell) != 0;
}

} // namespace

void ScriptRunner::open(Sim& sim) {
    // Spending comes before the wave call. An action still waiting for gold does not hold the wave
    // back; later calls to advance retry it.
    advance(sim);
    sim.apply_command(SimCommand{SimCommand::NextWave{}});
}

void ScriptRunner::advance(Sim& sim) {
    while (next < script.size() && sim.outcome == BattleOutcome::Running) {
        const ScriptAction& action = script[next];
        const std::optional<SimCommand> command = command_for(*this, sim, action);
        if (!command) {
            ++next;
            continue;
        }
        const CommandResult result = sim.apply_command(*command);
        // Returns without moving next, so the same action is tried again on the next call and
        // nothing after it can overtake it. With gold for one of two builds, next stays at 1 until
        // the second is paid for.
        if (!result.ok() && worth_waiting(sim, action, result))
            return;
        if (!result.ok())
            errors.push_back("line " + std::to_string(action.line) + ": refused with code " +
                             std::to_string(static_cast<int>(result.error)));
        else
            ++done;
        if (result.ok() && action.kind == ActionKind::Build)
            built.push_back(result.id);
        ++next;
    }
}

} // namespace ew::sim::balance
