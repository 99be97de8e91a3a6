// Enemy types, their immunities and their death effects.

#include <tuple>

#include "ew/sim/config/plain_enum.hpp"
#include "ew/sim/config/readers.hpp"
#include "ew/sim/config/record_reader.hpp"
#include "ew/sim/config/tagged_value.hpp"

namespace ew::sim {

namespace {

// The order must match the numeric values of Immunity, since the reader below casts the result for
// a name straight to the enum. With "burn" at index 0 and "stun" at 2, inserting a name in the
// middle would shift the meaning of those after it.
constexpr std::string_view immunity_names[] = {"burn", "slow", "stun"};

using D = DeathEffect;

// Both death effects begin with radius and duration, in that order, which keeps their array forms
// alike up to the third value of embers.
constexpr FieldSpec<D::FreezeTowers> freeze_towers_fields[] = {
    required<&D::FreezeTowers::radius>("radius"),
    required<&D::FreezeTowers::duration>("duration"),
};
constexpr FieldSpec<D::Embers> embers_fields[] = {
    required<&D::Embers::radius>("radius"),
    required<&D::Embers::duration>("duration"),
    required<&D::Embers::fire_rate_mult>("fire_rate_mult"),
};
// The first string is the tag looked up in the data, the second the variant's name for messages.
// Renaming the first breaks existing config files; renaming the second changes wording.
constexpr auto death_effect_variants = std::tuple{
    fields_variant("freeze_towers", "FreezeTowers", freeze_towers_fields),
    fields_variant("embers", "Embers", embers_fields),
};

using E = EnemyConfig;

// Eleven rows are required: id, name, health, speed, gold_reward, damage_to_base, color_hex,
// model, model_scale, move_anim and death_anim. An enemy with just these is complete, and the
// traits are added by naming them. Optional rows stand between required ones, so a new row in the
// middle moves the later positions of the array form.
constexpr FieldSpec<E> enemy_fields[] = {
    required<&E::id>("id"),
    required<&E::name>("name"),
    optional<&E::description>("description"),
    required<&E::health>("health"),
    required<&E::speed>("speed"),
    required<&E::gold_reward>("gold_reward"),
    required<&E::damage_to_base>("damage_to_base"),
    required<&E::color_hex>("color_hex"),
    optional<&E::is_flying>("is_flying"),
    required<&E::model>("model"),
    required<&E::model_scale>("model_scale"),
    required<&E::move_anim>("move_anim"),
    optional<&E::anim_speed>("anim_speed"),
    required<&E::death_anim>("death_anim"),
    optional<&E::fall_anim>("fall_anim"),
    optional<&E::land_anim>("land_anim"),
    optional<&E::y_offset>("y_offset"),
    optional<&E::health_bar_y>("health_bar_y"),
    defaulted<&E::armor>("armor"),
    defaulted<&E::shield>("shield"),
    defaulted<&E::regen>("regen"),
    optional<&E::heal_aura>("heal_aura"),
    optional<&E::on_death_spawn>("on_death_spawn"),
    optional<&E::enrage>("enrage"),
    optional<&E::brood>("brood"),
    optional<&E::ethereal>("ethereal"),
    defaulted<&E::physical_resist>("physical_resist"),
    defaulted<&E::magic_resist>("magic_resist"),
    defaulted<&E::evasion>("evasion"),
    optional<&E::burrow>("burrow"),
    optional<&E::shield_aura>("shield_aura"),
    optional<&E::haste_aura>("haste_aura"),
    defaulted<&E::immune>("immune"),
    optional<&E::tower_disable>("tower_disable"),
    optional<&E::death_effect>("death_effect"),
    optional<&E::boss>("boss"),
    optional<&E::tint>("tint"),
    optional<&E::tint_strength>("tint_strength"),
    optional<&E::material>("material"),
    optional<&E::glow>("glow"),
    optional<&E::glow_strength>("glow_strength"),
    defaulted<&E::ghost>("ghost"),
    optional<&E::aura>("aura"),
    optional<&E::rage_anim>("rage_anim"),
    optional<&E::rage_anim_speed>("rage_anim_speed"),
};
constexpr RecordSpec<E> enemy_record{"struct", "", "EnemyConfig", enemy_fields};

} // namespace

// EW_TRY returns from the function on failure, before the assignment, so a bad name leaves out
// unchanged. The cast itself checks nothing and relies on the table holding one name per
// enumerator.
ReadDone read_value(json::Reader& r, Immunity& out) {
    out = static_cast<Immunity>(EW_TRY(read_plain_enum(r, "Immunity", immunity_names)));
    return ew::Unit{};
}

// The tag is resolved against death_effect_variants, so a tag outside that tuple is an error
// rather than an enemy without an effect.
ReadDone read_value(json::Reader& r, DeathEffect& out) {
    return read_tagged(r, "DeathEffect", death_effect_variants, out.value);
}

// The traits named in enemy_fields have their own readers in read_enemy_traits.cpp; this overload
// supplies the outer table.
ReadDone read_value(json::Reader& r, EnemyConfig& out) {
    return read_record(r, enemy_record, out);
}

} // namespace ew::sim
