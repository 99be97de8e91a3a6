#pragma once
// The unfinished Gauntlet run in the save file (key "run"): the run record and every record and
// enumeration inside it, both ways. Records are objects with every key in field order; variants
// are written by name; integers are exact over the whole 64-bit range.

#include <optional>

#include "ew/json/reader.hpp"
#include "ew/json/writer.hpp"
#include "ew/run/run_state.hpp"
#include "ew/sim/config/value_readers.hpp"

namespace ew {

// The record alone, by its reading rules; indexes are not checked against the node list.
sim::Read<run::RunState> read_run_state(json::Reader& r);
sim::Read<run::Pending> read_pending(json::Reader& r);
sim::Read<run::RunOutcome> read_run_outcome(json::Reader& r);
sim::Read<run::EventEffect> read_event_effect(json::Reader& r);

// The value under "run": null for no run, or a run the run rules can go on with. A run whose
// indexes point past its nodes, whose merchant marks do not match its offers or whose lives do
// not fit its keep is refused, so that the whole save counts as damaged.
sim::ReadDone read_run_field(json::Reader& r, std::optional<run::RunState>& out);

void write_run_state(json::Writer& w, const run::RunState& run);
void write_pending(json::Writer& w, const run::Pending& pending);
// null, or the run.
void write_run_field(json::Writer& w, const std::optional<run::RunState>& run);

} // namespace ew
