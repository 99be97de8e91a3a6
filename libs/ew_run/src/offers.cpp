// The pool of cards a run may still be offered, and drawing offers from it by weight.

#include <algorithm>
#include <iterator>

#include "ew/run/offers.hpp"

namespace ew::run {

namespace {

// The cases are the numbers tag() returns and must stay in step with it. Weights are relative: a
// card of weight 3 is twice as likely to be drawn as one of 1.5.
float card_weight(const Card& card, float relic_weight) {
    switch (card.kind.tag()) {
    case 0:
        return 3.0f;
    case 1:
        return 1.5f;
    case 2:
        return 2.0f;
    default:
        return relic_weight;
    }
}

bool is_relic_card(const Card& card) {
    return std::holds_alternative<CardKind::Relic>(card.kind.value);
}

} // namespace

// Holds only what the run lacks, plus boons for the towers it owns. The final shuffle matters to
// callers that take the first match, such as gain_first_of.
std::vector<Card> offer_pool(RunState& run, const sim::GameConfig& config) {
    std::vector<Card> pool;
    for (const sim::TowerConfig& tower : config.towers)
        if (!run.has_tower(tower.id))
            if (auto card = tower_card(config, tower.id))
                pool.push_back(std::move(*card));
    for (const sim::AbilityConfig& ability : config.abilities)
        if (!run.has_ability(ability.id))
            if (auto card = power_card(config, ability.id))
                pool.push_back(std::move(*card));
    // Boons the run already has are not filtered out, so the same one can come up again for a
    // tower.
    for (const std::string& id : run.towers) {
        const sim::TowerConfig* tower = config.tower(id);
        if (!tower)
            continue;
        for (Boon boon : all_boons) {
            // A support tower neither deals damage, reaches nor fires: only its cost can improve.
            if (sim::is_support(*tower) && boon != Boon::Thrifty)
                continue;
            if (auto card = boon_card(config, id, boon))
                pool.push_back(std::move(*card));
        }
    }
    for (Relic relic : all_relics)
        if (!run.has_relic(relic))
            pool.push_back(relic_card(relic));

    RunRng rng = run.draw_rng();
    rng.shuffle(pool);
    return pool;
}

// Draws without putting back, so the result is shorter than count when the pool runs dry.
std::vector<Card> draw_offers(RunState& run, const sim::GameConfig& config, std::uint64_t count,
                              bool elite_relics) {
    std::vector<Card> pool = offer_pool(run, config);
    RunRng rng = run.draw_rng();
    float relic_weight = elite_relics ? 1.5f : 0.5f;

    std::vector<Card> offers;
    for (std::uint64_t n = 0; n < count && !pool.empty(); ++n) {
        // Summed afresh for each offer, because the pool has shrunk since the last one.
        float total = 0.0f;
        for (const Card& card : pool)
            total += card_weight(card, relic_weight);
        // The draw walks the weights until t is used up. With weights 3, 1.5 and 2 the total is
        // 6.5; a draw of 0.5 gives t = 3.25, the first card leaves 0.25, the second takes it below
        // zero and is picked.
        float t = total * rng.unit_f32();

        // The last card stands in if rounding leaves t just above zero after the whole walk.
        std::size_t picked = pool.size() - 1;
        for (std::size_t i = 0; i < pool.size(); ++i) {
            t -= card_weight(pool[i], relic_weight);
            if (t <= 0.0f) {
                picked = i;
                break;
            }
        }

        Card card = std::move(pool[picked]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(picked));
        // One set of offers names a tower at most once: drawing one boon for it removes its other
        // boons from the pool. The pointer refers to the local card, which the erasing does not
        // touch.
        if (const std::string* tower = card.tower()) {
            std::erase_if(pool, [&](const Card& other) {
                const std::string* other_tower = other.tower();
                return other_tower && *other_tower == *tower;
            });
        }
        offers.push_back(std::move(card));
    }
    return offers;
}

std::optional<Relic> pick_relic_offer(RunState& run) {
    std::vector<Relic> left;
    std::copy_if(all_relics.begin(), all_relics.end(), std::back_inserter(left),
                 [&](Relic r) { return !run.has_relic(r); });
    // Needed before the draw: below(0) returns 0, which would index an empty list.
    if (left.empty())
        return std::nullopt;
    RunRng rng = run.draw_rng();
    return left[rng.below(left.size())];
}

std::vector<Card> battle_reward(RunState& run, const sim::GameConfig& config, bool elite) {
    std::vector<Card> offers = draw_offers(run, config, 3, elite);
    // An elite always pays a relic while one is left to give.
    if (elite && std::none_of(offers.begin(), offers.end(), is_relic_card)) {
        // The relic takes the place of the last offer, so a full reward stays at three cards. With
        // no offers at all it becomes the only one.
        if (auto relic = pick_relic_offer(run)) {
            if (!offers.empty())
                offers.pop_back();
            offers.push_back(relic_card(*relic));
        }
    }
    return offers;
}

} // namespace ew::run
