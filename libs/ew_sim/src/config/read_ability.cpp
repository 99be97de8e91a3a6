// Abilities with their effects, and the Codex: branches, ranks and bonuses.

#include <tuple>

#include "ew/sim/config/readers.hpp"
#include "ew/sim/config/record_reader.hpp"
#include "ew/sim/config/tagged_value.hpp"

namespace ew::sim {

namespace {

using X = AbilityEffect;

// Row order is part of the format, not just layout: in array form the values follow the tag in
// table order. ["meteor", 80, 3, 1] gives damage 80, radius 3 and delay 1, so swapping two rows
// would silently swap two numbers in such data.
constexpr FieldSpec<X::Meteor> meteor_fields[] = {
    required<&X::Meteor::damage>("damage"),
    required<&X::Meteor::radius>("radius"),
    required<&X::Meteor::delay>("delay"),
};
// slow stands before duration, so an array puts the slow value right after the tag.
constexpr FieldSpec<X::Blizzard> blizzard_fields[] = {
    required<&X::Blizzard::slow>("slow"),
    required<&X::Blizzard::duration>("duration"),
};
constexpr FieldSpec<X::Barricade> barricade_fields[] = {
    required<&X::Barricade::health>("health"),
    required<&X::Barricade::duration>("duration"),
};
constexpr FieldSpec<X::TimeRift> time_rift_fields[] = {
    required<&X::TimeRift::radius>("radius"),
    required<&X::TimeRift::duration>("duration"),
};
// The whole number comes first: an array holds the targets before the damage.
constexpr FieldSpec<X::HolyStrike> holy_strike_fields[] = {
    required<&X::HolyStrike::targets>("targets"),
    required<&X::HolyStrike::damage>("damage"),
};
constexpr FieldSpec<X::GoldRush> gold_rush_fields[] = {
    required<&X::GoldRush::mult>("mult"),
    required<&X::GoldRush::duration>("duration"),
};
constexpr FieldSpec<X::WarHorn> war_horn_fields[] = {
    required<&X::WarHorn::fire_rate_mult>("fire_rate_mult"),
    required<&X::WarHorn::duration>("duration"),
};
// A tag's place in this tuple is its index, from "meteor" at 0 to "war_horn" at 6. The lookup in
// tagged_value.cpp yields that index, and it selects the field table for the rest of the value. It
// is a tuple rather than an array because the entries are built from field tables of different
// types.
constexpr auto ability_effect_variants = std::tuple{
    fields_variant("meteor", "Meteor", meteor_fields),
    fields_variant("blizzard", "Blizzard", blizzard_fields),
    fields_variant("barricade", "Barricade", barricade_fields),
    fields_variant("time_rift", "TimeRift", time_rift_fields),
    fields_variant("holy_strike", "HolyStrike", holy_strike_fields),
    fields_variant("gold_rush", "GoldRush", gold_rush_fields),
    fields_variant("war_horn", "WarHorn", war_horn_fields),
};

// The rows from id to effect must be present; unlock_level and color_hex may be left out. The two
// that may be missing stand last, so adding a required row after them would also change the array
// form.
constexpr FieldSpec<AbilityConfig> ability_fields[] = {
    required<&AbilityConfig::id>("id"),
    required<&AbilityConfig::name>("name"),
    required<&AbilityConfig::description>("description"),
    required<&AbilityConfig::cooldown>("cooldown"),
    required<&AbilityConfig::effect>("effect"),
    defaulted<&AbilityConfig::unlock_level>("unlock_level"),
    optional<&AbilityConfig::color_hex>("color_hex"),
};
// Kind, owner and name, the three parts that detail::expecting() joins for messages. With an empty
// owner the "::" falls away and the text is "struct AbilityConfig".
constexpr RecordSpec<AbilityConfig> ability_record{"struct", "", "AbilityConfig", ability_fields};

// With no required row, an empty object is a valid bonus, and {"damage": 0.1} leaves the other
// seven members at their defaults.
constexpr FieldSpec<CodexBonus> bonus_fields[] = {
    defaulted<&CodexBonus::damage>("damage"),
    defaulted<&CodexBonus::range>("range"),
    defaulted<&CodexBonus::fire_rate>("fire_rate"),
    defaulted<&CodexBonus::splash>("splash"),
    defaulted<&CodexBonus::ability_cooldown>("ability_cooldown"),
    defaulted<&CodexBonus::ability_power>("ability_power"),
    defaulted<&CodexBonus::starting_gold>("starting_gold"),
    defaulted<&CodexBonus::lives>("lives"),
};
constexpr RecordSpec<CodexBonus> bonus_record{"struct", "", "CodexBonus", bonus_fields};

// A rank may omit its bonus altogether, but not its cost.
constexpr FieldSpec<CodexRank> rank_fields[] = {
    required<&CodexRank::name>("name"),
    required<&CodexRank::description>("description"),
    required<&CodexRank::cost>("cost"),
    defaulted<&CodexRank::bonus>("bonus"),
};
constexpr RecordSpec<CodexRank> rank_record{"struct", "", "CodexRank", rank_fields};

// towers is the one row here that may be missing. ranks has to be present, though the table sets
// no lower limit on its length.
constexpr FieldSpec<CodexBranch> codex_branch_fields[] = {
    required<&CodexBranch::id>("id"),
    required<&CodexBranch::name>("name"),
    required<&CodexBranch::description>("description"),
    defaulted<&CodexBranch::towers>("towers"),
    required<&CodexBranch::icon>("icon"),
    required<&CodexBranch::color_hex>("color_hex"),
    required<&CodexBranch::ranks>("ranks"),
};
constexpr RecordSpec<CodexBranch> codex_branch_record{"struct", "", "CodexBranch", codex_branch_fields};

} // namespace

// The tag picks the variant and the result goes into out.value. A new effect needs a field table
// and an entry in ability_effect_variants; this function stays as it is.
ReadDone read_value(json::Reader& r, AbilityEffect& out) {
    return read_tagged(r, "AbilityEffect", ability_effect_variants, out.value);
}

// The tables have internal linkage, so other source files reach them through these overloads,
// which overload resolution picks by the type of out.
ReadDone read_value(json::Reader& r, AbilityConfig& out) {
    return read_record(r, ability_record, out);
}
ReadDone read_value(json::Reader& r, CodexBonus& out) {
    return read_record(r, bonus_record, out);
}
ReadDone read_value(json::Reader& r, CodexRank& out) {
    return read_record(r, rank_record, out);
}
ReadDone read_value(json::Reader& r, CodexBranch& out) {
    return read_record(r, codex_branch_record, out);
}

} // namespace ew::sim
