// The five events of the road map and the effects of their choices.

#include <algorithm>
#include <array>

#include "ew/core/arith.hpp"
#include "ew/run/offers.hpp"
#include "ew/run/run_state.hpp"

namespace ew::run {

namespace {

EventChoice choice(const char* label, EventEffect::Value effect) {
    return EventChoice{label, EventEffect{effect}};
}

// Gains the first card of the shuffled pool whose kind is Kind, if there is one.
template <typename Kind>
void gain_first_of(RunState& run, const sim::GameConfig& config) {
    // The shuffle alone decides which card comes first; the weights used by draw_offers play no
    // part. When no card of the kind is left, the run gains nothing.
    std::vector<Card> pool = offer_pool(run, config);
    auto it = std::find_if(pool.begin(), pool.end(),
                           [](const Card& c) { return std::holds_alternative<Kind>(c.kind.value); });
    if (it != pool.end())
        run.gain_card(std::move(*it));
}

void gain_relic(RunState& run) {
    if (auto relic = pick_relic_offer(run))
        run.gain_card(relic_card(*relic));
}

// The branch is chosen at compile time from the effect's type. A type without a branch, such as
// Nothing, does nothing and raises no error, so a new effect needs its own branch here.
void apply_effect(RunState& run, const sim::GameConfig& config, const EventEffect& effect) {
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, EventEffect::RelicForLives>) {
                // The lives are paid only when there is a relic to get for them.
                if (auto relic = pick_relic_offer(run)) {
                    // The price never ends the run: 3 lives less 4 leaves 1. It is paid before the
                    // relic is gained, so anything the relic does to the lives starts from the
                    // lowered count.
                    run.lives = std::max(ew::saturating_sub(run.lives, e.lives), 1);
                    run.gain_card(relic_card(*relic));
                }
            } else if constexpr (std::is_same_v<E, EventEffect::Renown>) {
                run.renown += e.renown;
            } else if constexpr (std::is_same_v<E, EventEffect::RandomBoon>) {
                gain_first_of<CardKind::Boon>(run, config);
            } else if constexpr (std::is_same_v<E, EventEffect::RandomTower>) {
                gain_first_of<CardKind::Tower>(run, config);
            } else if constexpr (std::is_same_v<E, EventEffect::RenownWithCurse>) {
                run.renown += e.renown;
                // Multiplied in, so two curses before the next won battle add up to 1.15 * 1.15 =
                // 1.3225. finish_battle sets the factor back to 1.
                run.curse = e.factor * run.curse;
            } else if constexpr (std::is_same_v<E, EventEffect::Heal>) {
                // Healing stops at the maximum: 18 of 20 lives plus 4 gives 20.
                run.lives = std::min(run.max_lives, ew::saturating_add(run.lives, e.lives));
            } else if constexpr (std::is_same_v<E, EventEffect::Gamble>) {
                // Without enough renown the game is not played, which also keeps the subtraction
                // below from going under zero. The return leaves only this lambda, so the event
                // still closes.
                if (run.renown < e.stake)
                    return;
                run.renown -= e.stake;
                RunRng rng = run.draw_rng();
                // The stake is gone whichever way the coin falls. It is also lost when the coin
                // wins but the run already owns every relic, as gain_relic then does nothing.
                if (!rng.coin())
                    gain_relic(run);
            }
        },
        effect.value);
}

} // namespace

// The amounts in the labels repeat the values given to the effects, so both must be changed
// together. Titles and texts have no bearing on the outcome.
RunEvent make_event(std::uint64_t index) {
    using E = EventEffect;
    switch (index) {
    case 0:
        return {
            "The Deserter",
            "A wounded soldier from a fallen keep offers you the relic he carried, if you shelter him behind "
            "your walls.",
            {choice("Take him in (lose 4 lives, gain a relic)", E::RelicForLives{4}),
             choice("Pay him for his maps (+25 renown)", E::Renown{25})}};
    case 1:
        return {"Abandoned Armory",
                "Racks of weapons stand untouched in a burnt-out garrison. There is time to take one thing.",
                {choice("Take the finest tools (a tower upgrade)", E::RandomBoon{}),
                 choice("Take the plans (a new tower)", E::RandomTower{})}};
    case 2:
        return {
            "Shrine of Storms",
            "Pilgrims leave offerings at a shrine to the storm god. Taking them would anger the sky, and the "
            "horde would ride the storm.",
            {choice("Take the offerings (+60 renown, next battle's enemies are 15% tougher)",
                    E::RenownWithCurse{60, 1.15f}),
             choice("Pray (regain 4 lives)", E::Heal{4})}};
    case 3:
        return {
            "The Gambler's Tent",
            "A smiling stranger shuffles a deck of painted cards. \"One coin, one card. Fortune favours the "
            "bold.\"",
            {choice("Play (30 renown: an even chance of a relic)", E::Gamble{30}),
             choice("Walk on", E::Nothing{})}};
    // Takes index 4 and anything above it, so each index yields an event.
    default:
        return {
            "Refugee Column",
            "Villagers flee the horde with what they could carry. Their healers could tend your soldiers, or "
            "their coin could pay your engineers.",
            {choice("Accept the healers (regain 6 lives)", E::Heal{6}),
             choice("Accept the coin (+35 renown)", E::Renown{35})}};
    }
}

// A call with no event pending, or with an index past the last choice, changes nothing.
void RunState::choose_event_option(const sim::GameConfig& config, std::uint64_t index) {
    const auto* shown = std::get_if<Pending::Event>(&pending.value);
    if (!shown || index >= shown->event.choices.size())
        return;
    // Copied out, so the effect does not depend on the pending event while apply_effect changes
    // the run.
    EventEffect effect = shown->event.choices[index].effect;
    apply_effect(*this, config, effect);
    // Any valid choice closes the event and returns to the map, even one whose effect came to
    // nothing.
    pending = Pending{Pending::Map{}};
}

} // namespace ew::run
