#include "battle_harness.hpp"

#include <algorithm>
#include <optional>

#include "ew/sim/sim/sim.hpp"

namespace ew::sim::balance {

namespace {

constexpr float step_seconds = 1.0f / 60.0f;

// Carries out the script against one battle, action by action.
struct ScriptRunner {
    const std::vector<ScriptAction>& script;
    std::size_t next = 0;
    std::size_t done = 0;
    std::vector<std::uint32_t> built; // tower ids in build order
    std::vector<std::string> errors;

    // The command an action stands for, or none with an error noted.
    std::optional<SimCommand> command_for(const Sim& sim, const ScriptAction& action) {
        const auto fail = [&](const std::string& why) -> std::optional<SimCommand> {
            errors.push_back("line " + std::to_string(action.line) + ": " + why);
            return std::nullopt;
        };
        if (action.kind == ActionKind::Build) {
            const auto type = sim.config->tower_index(action.id);
            if (!type)
                return fail("no tower \"" + action.id + "\"");
            return SimCommand{SimCommand::Build{*type, action.cell}};
        }
        if (action.tower > built.size())
            return fail("tower " + std::to_string(action.tower) + " is not built yet");
        const std::uint32_t id = built[action.tower - 1];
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
            const auto index = static_cast<std::uint64_t>(found - branches.begin());
            return SimCommand{SimCommand::ChooseBranch{id, index}};
        }
        case ActionKind::Build:
            break;
        }
        return std::nullopt;
    }

    // A refusal that more time can cure: too little gold, or a cell closed for the moment.
    static bool worth_waiting(const Sim& sim, const ScriptAction& action, const CommandResult& result) {
        if (result.error == CommandError::NotEnoughGold)
            return true;
        return result.error == CommandError::NotBuildable && action.kind == ActionKind::Build &&
               sim.grid.temp_blocked.count(action.cell) != 0;
    }

    // Carries out actions until one has to wait; nothing once the battle is decided.
    void advance(Sim& sim) {
        while (next < script.size() && sim.outcome == BattleOutcome::Running) {
            const ScriptAction& action = script[next];
            const std::optional<SimCommand> command = command_for(sim, action);
            if (!command) {
                ++next;
                continue;
            }
            const CommandResult result = sim.apply_command(*command);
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
};

} // namespace

BattleReport play_level(std::shared_ptr<const GameConfig> config, std::uint64_t level, Difficulty difficulty,
                        const std::vector<ScriptAction>& script) {
    BattleReport report;
    auto created = Sim::create(std::move(config), level, difficulty);
    if (!created.ok()) {
        report.script_errors.push_back("the battle could not be set up");
        return report;
    }
    Sim& sim = created.value();
    ScriptRunner runner{script, 0, 0, {}, {}};
    std::vector<SimEvent> events;

    runner.advance(sim);
    sim.apply_command(SimCommand{SimCommand::NextWave{}});
    while (sim.outcome == BattleOutcome::Running && sim.elapsed < battle_time_limit) {
        sim.step(step_seconds);
        events.clear();
        sim.drain_events_into(events);
        runner.advance(sim);
    }

    report.outcome = sim.outcome;
    report.lives = sim.lives;
    report.max_lives = sim.max_lives;
    report.waves_started = sim.wave_started ? sim.wave + 1 : 0;
    report.seconds = sim.elapsed;
    report.actions_done = runner.done;
    for (const float damage : sim.stats.damage_by_tower)
        report.tower_damage += damage;
    report.gold = sim.gold;
    report.lives_lost_by_wave = sim.stats.lives_lost_by_wave;
    report.script_errors = std::move(runner.errors);
    return report;
}

} // namespace ew::sim::balance
