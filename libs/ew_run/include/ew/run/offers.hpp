#pragma once
// Building cards, the pool of cards a run can still be offered, and drawing offers from it.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ew/run/card.hpp"
#include "ew/run/run_state.hpp"
#include "ew/sim/config/game_config.hpp"

namespace ew::run {

inline constexpr std::uint32_t tower_card_price = 70;
inline constexpr std::uint32_t power_card_price = 60;
inline constexpr std::uint32_t boon_card_price = 50;
inline constexpr std::uint32_t relic_card_price = 90;

// None when the configuration has no such tower or ability.
std::optional<Card> tower_card(const sim::GameConfig& config, std::string_view tower_id);
std::optional<Card> power_card(const sim::GameConfig& config, std::string_view ability_id);
std::optional<Card> boon_card(const sim::GameConfig& config, std::string_view tower_id, Boon boon);
Card relic_card(Relic relic);

// Every card the run may still be offered, shuffled; takes one draw generator.
std::vector<Card> offer_pool(RunState& run, const sim::GameConfig& config);

// Up to `count` cards drawn by weight, no two for the same tower; takes two draw generators.
// `elite_relics` weighs relics as an Elite node's reward and the merchant do.
std::vector<Card> draw_offers(RunState& run, const sim::GameConfig& config, std::uint64_t count,
                              bool elite_relics);

// One relic the run does not own; takes one draw generator unless every relic is owned.
std::optional<Relic> pick_relic_offer(RunState& run);

// The cards offered after a won battle that is not the Boss.
std::vector<Card> battle_reward(RunState& run, const sim::GameConfig& config, bool elite);

} // namespace ew::run
