#pragma once
// The panels of the run's choices between battles: the reward after a victory, the merchant, an
// encounter and the abandon prompt, with the offer card the reward and the merchant share.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "eng/ecs/entity.hpp"
#include "ew/run/card.hpp"
#include "ew/run/run_event.hpp"
#include "ew/run/run_state.hpp"
#include "ui/theme.hpp"

namespace ew {

// Tower gold, power sky blue, boon green, relic violet.
eng::ui::Color card_color(const run::Card& card);
// "Tower", "Power", "Upgrade" or "Relic".
const char* card_kind_word(const run::Card& card);

// What a merchant card offers at the bottom: "Sold", the price it cannot be paid with, or a
// buy button.
struct OfferLabel {
    std::optional<GauntletAction> action;
    std::string label;
    friend bool operator==(const OfferLabel&, const OfferLabel&) = default;
};
OfferLabel merchant_offer_label(std::uint64_t offer, bool sold, std::uint32_t renown, std::uint32_t price);

// The merchant heals once a visit, for 30 renown, while the keep is not full.
bool mend_walls_usable(bool healed, const run::RunState& run);

// The card's kind word, icon badge, name and description, then a primary button carrying the
// action or the label as muted text.
void fill_offer_card(eng::World& world, eng::Entity card_panel, const run::Card& card, const UiAssets& assets,
                     eng::ui::Color color, std::optional<GauntletAction> action, const std::string& label);
void spawn_offer_card(eng::World& world, eng::Entity parent, const run::Card& card,
                      std::optional<GauntletAction> action, const std::string& label, const UiAssets& assets);

void build_reward_panel(eng::World& world, eng::Entity content, const run::RunState& run,
                        const std::vector<run::Card>& cards, const UiAssets& assets);

void spawn_merchant_offers(eng::World& world, eng::Entity row, const std::vector<run::Card>& offers,
                           const std::vector<bool>& sold, const run::RunState& run, const UiAssets& assets);
void spawn_merchant_footer(eng::World& world, eng::Entity row, bool healed, const run::RunState& run,
                           const UiAssets& assets);
void build_merchant_panel(eng::World& world, eng::Entity content, const run::RunState& run,
                          const run::Pending::Shop& shop, const UiAssets& assets);

void fill_event_panel(eng::World& world, eng::Entity panel, const UiAssets& assets,
                      const run::RunEvent& event, const run::RunState& run);
void build_event_panel(eng::World& world, eng::Entity content, const run::RunState& run,
                       const run::RunEvent& event, const UiAssets& assets);

void fill_abandon_prompt(eng::World& world, eng::Entity panel, const UiAssets& assets);

} // namespace ew
