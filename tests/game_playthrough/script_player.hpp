#pragma once
// A level's balance build script carried out through the battle HUD as a player would: a build
// card clicked, then the board cell; a tower selected by clicking its cell, then its upgrade or
// branch button. Every wave is called with the start-wave button once the field is clear, or
// just before it would start by itself.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/map_layout.hpp"
#include "ew_sim_data/build_script.hpp"
#include "game_player.hpp"

namespace playthrough {

// The shipped build script of a level (0-based).
std::vector<ew::sim::balance::ScriptAction> level_script(std::uint64_t level);

// For a board without a shipped script (a Gauntlet battle): `count` towers of `tower` on the free
// cells that see the most path within two cells, each upgraded after the next is built.
std::vector<ew::sim::balance::ScriptAction> path_side_script(const ew::MapGrid& board,
                                                             const std::string& tower, std::size_t count);

struct ScriptPlay {
    std::size_t actions_done = 0;
    std::size_t towers_built = 0;
    std::size_t upgrades = 0;              // upgrades and branches chosen
    std::uint64_t waves_called = 0;        // by the start-wave button
    std::uint64_t waves_by_themselves = 0; // started by their countdown
    std::vector<std::string> problems;     // actions the HUD would not carry out
};

class ScriptPlayer {
public:
    // `towers`: the tower ids the battle offers; a build of another tower uses the first of them.
    ScriptPlayer(GamePlayer& player, std::vector<ew::sim::balance::ScriptAction> script,
                 std::vector<std::string> towers);

    // One step of play: the next actions the gold allows, a wave called when the field is clear.
    void step();
    // Whether every action has been tried.
    bool script_done() const { return next_ >= script_.size(); }
    const ScriptPlay& play() const { return play_; }

private:
    // Tries the next action; false when it has to wait (too little gold, a cell closed for now).
    bool try_next();
    bool select_tower(std::uint32_t id);
    // Whether it called a wave.
    bool call_wave_when_clear();
    std::uint64_t waves_started();

    GamePlayer& player_;
    std::vector<ew::sim::balance::ScriptAction> script_;
    std::vector<std::string> towers_;
    std::size_t next_ = 0;
    int attempts_ = 0;
    bool waited_ = false;              // an action had to wait for gold: the starting gold is spent
    std::vector<std::uint32_t> built_; // tower ids in build order
    ScriptPlay play_;
};

} // namespace playthrough
