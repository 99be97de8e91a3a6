#pragma once
// The player's settings in the save file (key "settings").

#include "ew/json/reader.hpp"
#include "ew/json/writer.hpp"
#include "ew/sim/config/value_readers.hpp"
#include "save/save_data.hpp"

namespace ew {

// Every key may be missing and takes its default, except that a settings record without a
// loadout has an empty one. Also accepts the values as an array in field order.
// A volume read back is held to 0..1; one that is not a number takes its default.
sim::ReadDone read_settings(json::Reader& r, GameSettings& out);

// All ten keys in field order.
void write_settings(json::Writer& w, const GameSettings& settings);

} // namespace ew
