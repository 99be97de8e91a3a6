#pragma once
// The complete record of one Gauntlet run and the operations that move it along. Every operation
// first checks what the run waits for and changes nothing when it does not fit; a refusal is a
// false or empty result, never an error.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ew/run/card.hpp"
#include "ew/run/map_node.hpp"
#include "ew/run/pending.hpp"
#include "ew/run/run_rng.hpp"
#include "ew/sim/config/game_config.hpp"

namespace ew::run {

// Enemy health factor of a run battle by the node's floor; floors past the last use the last.
using FloorHealthTable = std::array<float, 8>;
inline constexpr FloorHealthTable floor_health_factors = {0.56f, 0.3f, 0.3f, 0.3f, 0.5f, 0.38f, 1.0f, 0.6f};

// A run battle ready to play: the run's working copy of the configuration and the index of the
// generated level in its levels.
struct RunBattle {
    sim::GameConfig config;
    std::uint64_t level = 0;
};

struct RunState {
    std::uint64_t seed = 0;
    std::optional<std::uint32_t> daily; // day number of a daily run
    std::vector<MapNode> nodes;
    std::optional<std::uint64_t> at; // the last node chosen
    std::vector<std::uint64_t> path; // every node chosen, in order
    std::int32_t lives = 0;
    std::int32_t max_lives = 0;
    std::uint32_t renown = 0;
    std::vector<std::string> towers;    // tower ids buildable in the run's battles
    std::vector<std::string> abilities; // ability ids usable in the run's battles
    std::vector<std::pair<std::string, Boon>> boons;
    std::vector<Relic> relics;
    float curse = 1.0f; // factor on the next battle's enemy health
    Pending pending;
    bool battle_started = false;
    std::uint32_t battles_won = 0;
    std::uint64_t draws = 0; // draw generators taken so far

    // A new run: the road map and the starting loadout drawn from the seed.
    static RunState create(const sim::GameConfig& config, std::uint64_t seed,
                           std::optional<std::uint32_t> daily);

    // A fresh generator for the next random decision; advances `draws`.
    RunRng draw_rng();

    // Road map moves and events.
    std::vector<std::uint64_t> reachable_nodes() const;
    bool choose_node(const sim::GameConfig& config, std::uint64_t node);
    void choose_event_option(const sim::GameConfig& config, std::uint64_t index);

    // Cards, rewards and the merchant.
    void gain_card(Card card);
    void resolve_reward(std::optional<std::uint64_t> choice);
    bool buy_offer(std::uint64_t index);
    bool shop_heal();
    void leave_shop();

    // Battles.
    std::optional<RunBattle> current_battle(const sim::GameConfig& config) const;
    std::optional<RunBattle> battle_setup(const sim::GameConfig& config, const FloorHealthTable& table) const;
    void finish_battle(const sim::GameConfig& config, std::int32_t lives_left);
    void lose_battle();
    std::uint32_t score() const;
    std::uint64_t floor_number() const;

    bool has_relic(Relic relic) const;
    bool has_tower(const std::string& id) const;
    bool has_ability(const std::string& id) const;
    // The node with that index, or none when the index is past the node list.
    const MapNode* node(std::uint64_t index) const;

    friend bool operator==(const RunState&, const RunState&) = default;
};

} // namespace ew::run
