/*
 * Checks a run's records against each other and names the first contradiction found, or none. The
 * node indexes in roads, position, path and pending battle must lie within the node list, and the
 * shop marks and lives must agree with their limits. The checks run in a fixed order, so a run
 * with several faults reports only the earliest, which run_fault_text turns into a sentence.
 */
#include "ew/run/run_fault.hpp"

#include <algorithm>

namespace ew::run {

std::optional<RunFault> find_run_fault(const RunState& run) {
    auto in_range = [&](std::uint64_t i) { return i < run.nodes.size(); };
    for (const MapNode& node : run.nodes)
        if (!std::all_of(node.next.begin(), node.next.end(), in_range))
            return RunFault::NextOutOfRange;
    if (run.at && !in_range(*run.at))
        return RunFault::AtOutOfRange;
    if (!std::all_of(run.path.begin(), run.path.end(), in_range))
        return RunFault::PathOutOfRange;
    // An empty path goes with no current node; otherwise the current node must be the path's last.
    // An unset node beside a filled path compares unequal and is reported too.
    if (run.path.empty() ? run.at.has_value() : run.at != run.path.back())
        return RunFault::AtNotLastOfPath;
    if (const auto* battle = std::get_if<Pending::Battle>(&run.pending.value);
        battle && !in_range(battle->node))
        return RunFault::BattleOutOfRange;
    // choose_node makes one sold mark per offer, and the two lists are matched by position.
    if (const auto* shop = std::get_if<Pending::Shop>(&run.pending.value);
        shop && shop->sold.size() != shop->offers.size())
        return RunFault::SoldCountMismatch;
    if (run.max_lives < 1)
        return RunFault::MaxLivesBelowOne;
    // Only the upper limit is checked: zero lives is a normal state after lose_battle.
    if (run.lives > run.max_lives)
        return RunFault::LivesAboveMax;
    return std::nullopt;
}

std::string_view run_fault_text(RunFault fault) {
    switch (fault) {
    case RunFault::NextOutOfRange:
        return "a road leads to a node that does not exist";
    case RunFault::AtOutOfRange:
        return "the current node does not exist";
    case RunFault::PathOutOfRange:
        return "the path holds a node that does not exist";
    case RunFault::AtNotLastOfPath:
        return "the current node is not the last node of the path";
    case RunFault::BattleOutOfRange:
        return "the pending battle's node does not exist";
    case RunFault::SoldCountMismatch:
        return "the merchant's sold marks do not match its offers";
    case RunFault::MaxLivesBelowOne:
        return "the keep may hold no lives";
    case RunFault::LivesAboveMax:
        return "the keep holds more lives than it may";
    }
    return "unknown fault";
}

} // namespace ew::run
