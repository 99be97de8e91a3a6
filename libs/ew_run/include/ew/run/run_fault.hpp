#pragma once
// Checks a run read back from storage for the damage the run operations cannot work with.

#include <cstdint>
#include <optional>
#include <string_view>

#include "ew/run/run_state.hpp"

namespace ew::run {

enum class RunFault : std::uint8_t {
    NextOutOfRange = 0,    // a node leads to an index past the node list
    AtOutOfRange = 1,      // the current node is past the node list
    PathOutOfRange = 2,    // a chosen node is past the node list
    AtNotLastOfPath = 3,   // the current node is not the last one chosen
    BattleOutOfRange = 4,  // the pending battle's node is past the node list
    SoldCountMismatch = 5, // the merchant's sold marks do not match its offers
    MaxLivesBelowOne = 6,  // the keep could never hold a life
    LivesAboveMax = 7,     // more lives than the keep may hold
};

// The first fault found, or none for a run the operations can safely continue.
std::optional<RunFault> find_run_fault(const RunState& run);
// A short English sentence for logs.
std::string_view run_fault_text(RunFault fault);

} // namespace ew::run
