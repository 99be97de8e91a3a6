// Moving over the road map: which nodes may be chosen, and what choosing one opens.

#include <algorithm>

#include "ew/run/offers.hpp"
#include "ew/run/run_state.hpp"

namespace ew::run {

namespace {

constexpr std::uint64_t merchant_offers = 5;

std::vector<std::uint64_t> first_floor(const std::vector<MapNode>& nodes) {
    std::vector<std::uint64_t> out;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].floor == 0)
            out.push_back(i);
    return out;
}

// The nodes reachable from `from`, or the first floor when there is no node to come from. A node
// index past the list (a damaged saved run) leads nowhere.
std::vector<std::uint64_t> onward(const RunState& run, std::optional<std::uint64_t> from) {
    if (!from)
        return first_floor(run.nodes);
    const MapNode* node = run.node(*from);
    return node ? node->next : std::vector<std::uint64_t>{};
}

} // namespace

std::vector<std::uint64_t> RunState::reachable_nodes() const {
    if (std::holds_alternative<Pending::Map>(pending.value))
        return onward(*this, at);
    if (std::holds_alternative<Pending::Battle>(pending.value) && !battle_started) {
        // The chosen battle may still be exchanged for another node reachable from the one before.
        if (path.size() < 2)
            return first_floor(nodes);
        return onward(*this, path[path.size() - 2]);
    }
    return {};
}

bool RunState::choose_node(const sim::GameConfig& config, std::uint64_t n) {
    std::vector<std::uint64_t> reachable = reachable_nodes();
    const MapNode* chosen = node(n);
    if (!chosen || std::find(reachable.begin(), reachable.end(), n) == reachable.end())
        return false;
    NodeKind kind = chosen->kind;

    if (std::holds_alternative<Pending::Battle>(pending.value)) {
        if (!path.empty())
            path.pop_back();
        at = path.empty() ? std::nullopt : std::optional<std::uint64_t>(path.back());
    }
    at = n;
    path.push_back(n);

    if (kind == NodeKind::Shop) {
        Pending::Shop shop;
        shop.offers = draw_offers(*this, config, merchant_offers, true);
        shop.sold.assign(shop.offers.size(), false);
        pending = Pending{std::move(shop)};
    } else if (kind == NodeKind::Event) {
        RunRng rng = draw_rng();
        pending = Pending{Pending::Event{make_event(rng.below(event_count))}};
    } else {
        pending = Pending{Pending::Battle{n}};
    }
    return true;
}

} // namespace ew::run
