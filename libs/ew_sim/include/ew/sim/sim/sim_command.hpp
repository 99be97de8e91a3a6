/*
 * Carries one player order as a tagged value, and the reply to it as a small flat record. The
 * alternative held in the variant tells which order was given. In the reply, the kind tells which
 * of the other fields mean anything.
 */
#pragma once
// The player's commands to a running battle and their answers.

#include <cstdint>
#include <variant>

#include "ew/sim/config/cell.hpp"
#include "ew/sim/grid/vec2.hpp"
#include "ew/sim/sim/battle_types.hpp"

namespace ew::sim {

// The alternatives of SimCommand, defined apart so that each is complete before the variant.
namespace sim_command {

struct Build {
    std::uint64_t tower_type = 0;
    Cell cell;
};
struct Upgrade {
    std::uint32_t tower_id = 0;
};
struct ChooseBranch {
    std::uint32_t tower_id = 0;
    std::uint64_t branch = 0;
};
struct Sell {
    std::uint32_t tower_id = 0;
};
struct SetTargeting {
    std::uint32_t tower_id = 0;
    TargetMode mode = TargetMode::First;
};
struct NextWave {};
struct UseAbility {
    std::uint64_t ability = 0;
    Vec2 target;
};

} // namespace sim_command

struct SimCommand {
    using Build = sim_command::Build;
    using Upgrade = sim_command::Upgrade;
    using ChooseBranch = sim_command::ChooseBranch;
    using Sell = sim_command::Sell;
    using SetTargeting = sim_command::SetTargeting;
    using NextWave = sim_command::NextWave;
    using UseAbility = sim_command::UseAbility;

    // Alternatives in tag order 0 to 6.
    using Value = std::variant<Build, Upgrade, ChooseBranch, Sell, SetTargeting, NextWave, UseAbility>;
    // A default-constructed command already holds the first alternative, a Build of tower type 0,
    // so it cannot be told apart from a real order.
    Value value;
};

enum class CommandError : std::uint8_t {
    NotRunning = 0,
    NotFound = 1,
    NotBuildable = 2,
    NotEnoughGold = 3,
    NoMoreWaves = 4,
    WrongStage = 5,
    UnknownAbility = 6,
    OnCooldown = 7,
    NotAllowed = 8,
    Locked = 9,
};

// The three factories put fixed filler into the fields their kind does not use, so the defaulted
// equality never sees stray values and two done() answers are always equal. The filler error is
// NotRunning, a real reason, so read error only when kind is Refused.
struct CommandResult {
    enum class Kind : std::uint8_t {
        Done = 0,
        DoneWithId = 1,
        Refused = 2,
    };
    Kind kind = Kind::Done;
    std::uint32_t id = 0;                          // for DoneWithId
    CommandError error = CommandError::NotRunning; // for Refused

    static CommandResult done() { return {Kind::Done, 0, CommandError::NotRunning}; }
    static CommandResult done_with_id(std::uint32_t id) {
        return {Kind::DoneWithId, id, CommandError::NotRunning};
    }
    static CommandResult refused(CommandError e) { return {Kind::Refused, 0, e}; }
    // DoneWithId counts as success too; check kind before using id, because done() leaves it at 0.
    bool ok() const { return kind != Kind::Refused; }
    friend bool operator==(const CommandResult&, const CommandResult&) = default;
};

} // namespace ew::sim
