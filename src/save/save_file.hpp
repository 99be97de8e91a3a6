#pragma once
// The game's own save file: save.json in the per-user folder, read and written with the real
// files, the JSON form and the process environment, all looked up afresh on every call.

#include <optional>
#include <string>

#include "save/save_store.hpp"

namespace ew {

// The save to start with, and the warnings to log. Never fails.
LoadedSave load_save();

// Writes the record unless EW_CAPTURE_DIR is set or there is no save folder. Returns the
// warning of a failed write.
std::optional<std::string> write_save_file(const SaveData& save);

} // namespace ew
