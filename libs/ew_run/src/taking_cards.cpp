// Taking cards: gaining one, the reward after a battle, and buying and healing at the merchant.

#include <algorithm>

#include "ew/core/arith.hpp"
#include "ew/run/run_state.hpp"

namespace ew::run {

namespace {

// Applies card gains and the player's answer to a pending reward or shop. Each answer first checks
// which alternative pending holds and changes nothing on a mismatch. Picked and bought cards both
// go through gain_card; a reward closes once answered, while the shop stays open until leave_shop.
constexpr std::uint32_t skip_renown = 10;
constexpr std::uint32_t heal_price = 30;
constexpr std::int32_t heal_lives = 5;
constexpr std::int32_t iron_walls_lives = 5;

} // namespace

void RunState::gain_card(Card card) {
    std::visit(
        [&](auto& kind) {
            using K = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<K, CardKind::Tower>) {
                if (!has_tower(kind.id))
                    towers.push_back(std::move(kind.id));
            } else if constexpr (std::is_same_v<K, CardKind::Ability>) {
                if (!has_ability(kind.id))
                    abilities.push_back(std::move(kind.id));
            } else if constexpr (std::is_same_v<K, CardKind::Boon>) {
                boons.emplace_back(std::move(kind.tower), kind.boon); // boons stack
            } else {
                // A relic already held ends here, so its lives are not granted twice.
                if (has_relic(kind.relic))
                    return;
                relics.push_back(kind.relic);
                if (kind.relic == Relic::IronWalls) {
                    lives = ew::saturating_add(lives, iron_walls_lives);
                    // Raising both keeps the number of missing lives: 12 of 20 becomes 17 of 25.
                    max_lives = ew::saturating_add(max_lives, iron_walls_lives);
                }
            }
        },
        card.kind.value);
}

void RunState::resolve_reward(std::optional<std::uint64_t> choice) {
    auto* reward = std::get_if<Pending::Reward>(&pending.value);
    if (!reward)
        return;
    // An index past the end counts as skipping: choice 3 of 3 cards pays the renown.
    if (choice && *choice < reward->cards.size()) {
        Card card = reward->cards[*choice];
        gain_card(std::move(card));
    } else {
        renown += skip_renown;
    }
    // This destroys the reward that the pointer refers to, so it must come last.
    pending = Pending{Pending::Map{}};
}

bool RunState::buy_offer(std::uint64_t index) {
    auto* shop = std::get_if<Pending::Shop>(&pending.value);
    // Both lists are bounds-checked before sold is indexed.
    if (!shop || index >= shop->offers.size() || index >= shop->sold.size() || shop->sold[index])
        return false;
    if (renown < shop->offers[index].price)
        return false;
    shop->sold[index] = true;
    renown -= shop->offers[index].price;
    // Copying leaves the offer intact in the shop, as gain_card moves strings out of its argument.
    Card card = shop->offers[index];
    gain_card(std::move(card));
    return true;
}

bool RunState::shop_heal() {
    auto* shop = std::get_if<Pending::Shop>(&pending.value);
    // One heal per shop, and none at full lives, so no renown is spent for nothing.
    if (!shop || renown < heal_price || shop->healed || lives >= max_lives)
        return false;
    shop->healed = true;
    renown -= heal_price;
    // The cap can shorten the heal: 18 of 20 gives 20, not 23.
    lives = std::min(max_lives, ew::saturating_add(lives, heal_lives));
    return true;
}

void RunState::leave_shop() {
    if (std::holds_alternative<Pending::Shop>(pending.value))
        pending = Pending{Pending::Map{}};
}

} // namespace ew::run
