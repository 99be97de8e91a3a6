#pragma once
// A balance build script: the towers a simple, deterministic player places, upgrades and
// specialises on one level, in order. One action per line:
//
//   build <tower id> <x> <z>     place a tower on a cell
//   upgrade <n>                  upgrade the n-th tower the script built (counted from 1)
//   branch <n> <branch id>       give the n-th tower that branch
//   target <n> <first|nearest|strongest>
//
// Blank lines and lines starting with # are ignored.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ew/core/result.hpp"
#include "ew/sim/config/cell.hpp"
#include "ew/sim/sim/battle_types.hpp"

namespace ew::sim::balance {

enum class ActionKind { Build, Upgrade, Branch, Target };

struct ScriptAction {
    ActionKind kind = ActionKind::Build;
    std::string id;        // tower id for build, branch id for branch
    Cell cell;             // build
    std::size_t tower = 0; // 1-based build number for upgrade, branch and target
    TargetMode mode = TargetMode::First;
    std::size_t line = 0; // where it stands in the script, for messages
};

// Reads a script; the error names the first line that cannot be read.
ew::Result<std::vector<ScriptAction>, std::string> parse_build_script(std::string_view text);

} // namespace ew::sim::balance
