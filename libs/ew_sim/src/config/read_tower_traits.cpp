// Specials and attack kinds: tagged values with their variants' fields.

#include <tuple>

#include "ew/sim/config/readers.hpp"
#include "ew/sim/config/tagged_value.hpp"

namespace ew::sim {

namespace {

using S = Special;

// The rows give the order of the values after the tag: ["burn", 0.5, 3] means dps_fraction 0.5 and
// duration 3.
constexpr FieldSpec<S::Burn> burn_fields[] = {
    required<&S::Burn::dps_fraction>("dps_fraction"),
    required<&S::Burn::duration>("duration"),
};
constexpr FieldSpec<S::Stun> stun_fields[] = {
    required<&S::Stun::duration>("duration"),
};
constexpr FieldSpec<S::Vulnerable> vulnerable_fields[] = {
    required<&S::Vulnerable::multiplier>("multiplier"),
    required<&S::Vulnerable::duration>("duration"),
};
// Three numbers in a row are easy to mix up in array form: ["chain", 3, 0.7, 2] is 3 jumps, a
// falloff of 0.7 and a range of 2.
constexpr FieldSpec<S::Chain> chain_fields[] = {
    required<&S::Chain::jumps>("jumps"),
    required<&S::Chain::falloff>("falloff"),
    required<&S::Chain::range>("range"),
};
constexpr FieldSpec<S::BonusVsAir> bonus_vs_air_fields[] = {
    required<&S::BonusVsAir::multiplier>("multiplier"),
};
// radius stands between the fraction and the duration, unlike in Burn, where the duration follows
// directly.
constexpr FieldSpec<S::Pool> pool_fields[] = {
    required<&S::Pool::dps_fraction>("dps_fraction"),
    required<&S::Pool::radius>("radius"),
    required<&S::Pool::duration>("duration"),
};
constexpr FieldSpec<S::ArmorShred> armor_shred_fields[] = {
    required<&S::ArmorShred::amount>("amount"),
    required<&S::ArmorShred::duration>("duration"),
};
constexpr FieldSpec<S::Split> split_fields[] = {
    required<&S::Split::targets>("targets"),
};
constexpr FieldSpec<S::DeathBlast> death_blast_fields[] = {
    required<&S::DeathBlast::radius>("radius"),
    required<&S::DeathBlast::damage_fraction>("damage_fraction"),
};
constexpr FieldSpec<S::VsSlowed> vs_slowed_fields[] = {
    required<&S::VsSlowed::multiplier>("multiplier"),
};

// Thirteen variants, of which armor_pierce, contagion and reveal carry no fields. For these three
// read_unit_variant() applies: as an object they may hold further keys, which are ignored, but as
// an array nothing may follow the tag. ["reveal"] is valid, ["reveal", 1] is a length error.
constexpr auto special_variants = std::tuple{
    unit_variant("armor_pierce", "ArmorPierce"),
    fields_variant("burn", "Burn", burn_fields),
    fields_variant("stun", "Stun", stun_fields),
    fields_variant("vulnerable", "Vulnerable", vulnerable_fields),
    fields_variant("chain", "Chain", chain_fields),
    fields_variant("bonus_vs_air", "BonusVsAir", bonus_vs_air_fields),
    fields_variant("pool", "Pool", pool_fields),
    fields_variant("armor_shred", "ArmorShred", armor_shred_fields),
    unit_variant("contagion", "Contagion"),
    fields_variant("split", "Split", split_fields),
    fields_variant("death_blast", "DeathBlast", death_blast_fields),
    unit_variant("reveal", "Reveal"),
    fields_variant("vs_slowed", "VsSlowed", vs_slowed_fields),
};

using A = AttackKind;

// Both values are required, so there is no beam with an implied ramp or limit.
constexpr FieldSpec<A::Beam> beam_fields[] = {
    required<&A::Beam::ramp>("ramp"),
    required<&A::Beam::max_mult>("max_mult"),
};
constexpr FieldSpec<A::Support> support_fields[] = {
    required<&A::Support::damage_mult>("damage_mult"),
    required<&A::Support::range_mult>("range_mult"),
    required<&A::Support::fire_rate_mult>("fire_rate_mult"),
};

// projectile has no fields because the tower's own record already holds its speed, damage and
// splash. A tag alone is enough to select it.
constexpr auto attack_kind_variants = std::tuple{
    unit_variant("projectile", "Projectile"),
    fields_variant("beam", "Beam", beam_fields),
    fields_variant("support", "Support", support_fields),
};

} // namespace

// Called for single entries of a specials list. Towers, branches and synergies each have such a
// list and share this reader.
ReadDone read_value(json::Reader& r, Special& out) {
    return read_tagged(r, "Special", special_variants, out.value);
}

// A tower and a branch both have an attack row, so a new kind added to the tuple becomes available
// to both.
ReadDone read_value(json::Reader& r, AttackKind& out) {
    return read_tagged(r, "AttackKind", attack_kind_variants, out.value);
}

} // namespace ew::sim
