#pragma once
// Save files from the older six-level campaign: their stars and unlocks are moved to the levels
// those six became (0, 1, 3, 5, 7 and 10 of the current campaign).

#include "save/save_data.hpp"

namespace ew {

// Applied to every record read from text: converts a campaign below 2, then makes sure every
// level with stars and the one after it are open. Never fails; counts saturate.
void migrate_campaign(SaveData& save);

} // namespace ew
