// Tower types, their specialisation branches, the synergies between towers, and damage types.

#include "ew/sim/config/plain_enum.hpp"
#include "ew/sim/config/readers.hpp"
#include "ew/sim/config/record_reader.hpp"

namespace ew::sim {

namespace {

// The order must follow the numeric values of DamageType, because the position of the name is cast
// to the enum.
constexpr std::string_view damage_type_names[] = {"physical", "magic"};

// Seven rows are required, among them the three multipliers. splash_radius, slow_factor and attack
// are optional here, so a branch can leave them unstated, while a tower must give the first two.
constexpr FieldSpec<BranchConfig> branch_fields[] = {
    required<&BranchConfig::id>("id"),
    required<&BranchConfig::name>("name"),
    required<&BranchConfig::description>("description"),
    required<&BranchConfig::cost>("cost"),
    required<&BranchConfig::damage_mult>("damage_mult"),
    required<&BranchConfig::fire_rate_mult>("fire_rate_mult"),
    required<&BranchConfig::range_mult>("range_mult"),
    optional<&BranchConfig::splash_radius>("splash_radius"),
    optional<&BranchConfig::slow_factor>("slow_factor"),
    defaulted<&BranchConfig::specials>("specials"),
    optional<&BranchConfig::attack>("attack"),
};
constexpr RecordSpec<BranchConfig> branch_record{"struct", "", "BranchConfig", branch_fields};

// The rows up to projectile_speed are required, eleven in all, so a tower that has no splash or
// slow must still say so with a value. attack is defaulted here but optional in a branch: a tower
// ends up with some attack kind even when the file names none.
constexpr FieldSpec<TowerConfig> tower_fields[] = {
    required<&TowerConfig::id>("id"),
    required<&TowerConfig::name>("name"),
    required<&TowerConfig::description>("description"),
    required<&TowerConfig::cost>("cost"),
    required<&TowerConfig::range>("range"),
    required<&TowerConfig::fire_rate>("fire_rate"),
    required<&TowerConfig::damage>("damage"),
    required<&TowerConfig::splash_radius>("splash_radius"),
    required<&TowerConfig::slow_factor>("slow_factor"),
    required<&TowerConfig::color_hex>("color_hex"),
    required<&TowerConfig::projectile_speed>("projectile_speed"),
    optional<&TowerConfig::can_target_flying>("can_target_flying"),
    optional<&TowerConfig::air_damage_mult>("air_damage_mult"),
    optional<&TowerConfig::ground_damage_mult>("ground_damage_mult"),
    defaulted<&TowerConfig::damage_type>("damage_type"),
    defaulted<&TowerConfig::specials>("specials"),
    defaulted<&TowerConfig::branches>("branches"),
    defaulted<&TowerConfig::attack>("attack"),
    defaulted<&TowerConfig::unlock_level>("unlock_level"),
};
// The name given here appears in messages about the outer tower; its branches are described by
// branch_record.
constexpr RecordSpec<TowerConfig> tower_record{"struct", "", "TowerConfig", tower_fields};

// The five texts at the top are required and the six effects below them are not. A synergy that
// names just "damage_mult" keeps the defaults for range_mult, fire_rate_mult and the rest, so
// those defaults decide what an unnamed effect does.
constexpr FieldSpec<SynergyConfig> synergy_fields[] = {
    required<&SynergyConfig::id>("id"),
    required<&SynergyConfig::name>("name"),
    required<&SynergyConfig::description>("description"),
    required<&SynergyConfig::tower>("tower"),
    required<&SynergyConfig::partner>("partner"),
    defaulted<&SynergyConfig::cells>("cells"),
    defaulted<&SynergyConfig::damage_mult>("damage_mult"),
    defaulted<&SynergyConfig::range_mult>("range_mult"),
    defaulted<&SynergyConfig::fire_rate_mult>("fire_rate_mult"),
    defaulted<&SynergyConfig::specials>("specials"),
    defaulted<&SynergyConfig::anti_air>("anti_air"),
};
constexpr RecordSpec<SynergyConfig> synergy_record{"struct", "", "SynergyConfig", synergy_fields};

} // namespace

// The name is resolved first; on an unknown one EW_TRY returns the error and out keeps its old
// value. That is also why the cast needs no range check of its own.
ReadDone read_value(json::Reader& r, DamageType& out) {
    out = static_cast<DamageType>(EW_TRY(read_plain_enum(r, "DamageType", damage_type_names)));
    return ew::Unit{};
}

// Used for the entries of a tower's branches list. It fills in the branch alone and does not
// combine it with the tower's own values.
ReadDone read_value(json::Reader& r, BranchConfig& out) {
    return read_record(r, branch_record, out);
}
ReadDone read_value(json::Reader& r, TowerConfig& out) {
    return read_record(r, tower_record, out);
}
// tower and partner are read independently of the towers list, since this overload sees nothing
// but the synergy itself.
ReadDone read_value(json::Reader& r, SynergyConfig& out) {
    return read_record(r, synergy_record, out);
}

} // namespace ew::sim
