#pragma once
// The game data as it ships: config.json at the repository root and the balance build scripts
// beside these tests.

#include <cstdint>
#include <memory>
#include <string>

#include "ew/sim/config/game_config.hpp"

namespace ew::sim::balance {

// The shipped configuration, loaded once per test program; null when it does not load, with
// the reason in `error`.
std::shared_ptr<const GameConfig> shipped_config(std::string* error = nullptr);

// The text of a build script under builds/ ("level_01.txt", "old_guard/level_02.txt"); empty
// when the file is missing.
std::string build_script_text(const std::string& name);

// The script file of a level (0-based index), with or without the Old Guard folder.
std::string build_script_name(std::uint64_t level, bool old_guard);

} // namespace ew::sim::balance
