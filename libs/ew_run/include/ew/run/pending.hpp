#pragma once
// What a run waits for next.

#include <cstdint>
#include <variant>
#include <vector>

#include "ew/run/card.hpp"
#include "ew/run/run_event.hpp"

namespace ew::run {

enum class RunOutcome : std::uint8_t {
    Victory = 0,
    Defeat = 1,
};

// The alternatives of Pending, defined apart so that each is complete before the variant.
namespace pending {

// The player picks the next node on the road map.
struct Map {
    friend bool operator==(const Map&, const Map&) = default;
};
// A battle node was chosen; its battle is still to be fought.
struct Battle {
    std::uint64_t node = 0;
    friend bool operator==(const Battle&, const Battle&) = default;
};
// A battle was won: the player takes one card or skips.
struct Reward {
    std::vector<Card> cards;
    friend bool operator==(const Reward&, const Reward&) = default;
};
// The merchant is open.
struct Shop {
    std::vector<Card> offers;
    std::vector<bool> sold; // one per offer
    bool healed = false;    // the merchant's healing was used this visit
    friend bool operator==(const Shop&, const Shop&) = default;
};
// An event is shown.
struct Event {
    RunEvent event;
    friend bool operator==(const Event&, const Event&) = default;
};
// The run is over.
struct Finished {
    RunOutcome outcome = RunOutcome::Victory;
    friend bool operator==(const Finished&, const Finished&) = default;
};

} // namespace pending

struct Pending {
    using Map = pending::Map;
    using Battle = pending::Battle;
    using Reward = pending::Reward;
    using Shop = pending::Shop;
    using Event = pending::Event;
    using Finished = pending::Finished;

    // Alternatives in tag order 0 to 5.
    using Value = std::variant<Map, Battle, Reward, Shop, Event, Finished>;
    Value value;

    std::size_t tag() const { return value.index(); }
    friend bool operator==(const Pending&, const Pending&) = default;
};

} // namespace ew::run
