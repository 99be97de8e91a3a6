/*
 * Runs one scripted battle from set-up to result. play_level creates the Sim, lets a ScriptRunner
 * open the battle, then alternates one fixed step with one pass of the script until the outcome
 * changes or battle_time_limit is reached, and copies the final figures into the report.
 */
#include "battle_harness.hpp"

#include "ew/sim/sim/sim.hpp"
#include "script_runner.hpp"

namespace ew::sim::balance {

namespace {

constexpr float step_seconds = 1.0f / 60.0f;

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

    runner.open(sim);
    while (sim.outcome == BattleOutcome::Running && sim.elapsed < battle_time_limit) {
        sim.step(step_seconds);
        // Events are drained after each step and then dropped, since the report takes its figures
        // from the sim itself.
        events.clear();
        sim.drain_events_into(events);
        runner.advance(sim);
    }

    report.outcome = sim.outcome;
    report.lives = sim.lives;
    report.max_lives = sim.max_lives;
    // wave counts from 0, so wave 4 reports 5; the flag keeps a battle without any wave at 0
    // instead of 1.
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
