// The trait records of an enemy type: auras, periodic actions, reactions and boss phases.

#include "ew/sim/config/readers.hpp"
#include "ew/sim/config/record_reader.hpp"

namespace ew::sim {

namespace {

// Both rows are required, so an aura is either absent from the enemy as a whole or fully
// specified. The same holds for the tables below, up to the boss phases.
constexpr FieldSpec<HealAura> heal_aura_fields[] = {
    required<&HealAura::radius>("radius"),
    required<&HealAura::per_second>("per_second"),
};
constexpr FieldSpec<DeathSpawn> death_spawn_fields[] = {
    required<&DeathSpawn::enemy_id>("enemy_id"),
    required<&DeathSpawn::count>("count"),
};
constexpr FieldSpec<Enrage> enrage_fields[] = {
    required<&Enrage::below>("below"),
    required<&Enrage::speed_mult>("speed_mult"),
};
// The order is enemy_id, interval, count, whereas DeathSpawn has count directly after the id. An
// array written for one does not fit the other.
constexpr FieldSpec<Brood> brood_fields[] = {
    required<&Brood::enemy_id>("enemy_id"),
    required<&Brood::interval>("interval"),
    required<&Brood::count>("count"),
};
constexpr FieldSpec<Ethereal> ethereal_fields[] = {
    required<&Ethereal::period>("period"),
    required<&Ethereal::duration>("duration"),
};
// from and to are read as two independent values. The table does not compare them, so their
// relation is a matter for the code that uses them.
constexpr FieldSpec<Burrow> burrow_fields[] = {
    required<&Burrow::from>("from"),
    required<&Burrow::to>("to"),
};
// interval comes last here and in TowerDisable, after the values that describe the effect itself.
constexpr FieldSpec<ShieldAura> shield_aura_fields[] = {
    required<&ShieldAura::radius>("radius"),
    required<&ShieldAura::amount>("amount"),
    required<&ShieldAura::interval>("interval"),
};
constexpr FieldSpec<HasteAura> haste_aura_fields[] = {
    required<&HasteAura::radius>("radius"),
    required<&HasteAura::speed_mult>("speed_mult"),
};
constexpr FieldSpec<TowerDisable> tower_disable_fields[] = {
    required<&TowerDisable::radius>("radius"),
    required<&TowerDisable::duration>("duration"),
    required<&TowerDisable::interval>("interval"),
};
// below is the one required row. {"below": 0.5} is therefore a complete phase: speed_mult and
// shield take their defaults and no spawn is given.
constexpr FieldSpec<BossPhase> boss_phase_fields[] = {
    required<&BossPhase::below>("below"),
    defaulted<&BossPhase::speed_mult>("speed_mult"),
    defaulted<&BossPhase::shield>("shield"),
    optional<&BossPhase::spawn>("spawn"),
};
// A boss needs a title but may have no phases. The table does not sort phases or compare their
// below values, so the order in the file is kept for the code that walks them.
constexpr FieldSpec<BossConfig> boss_fields[] = {
    required<&BossConfig::title>("title"),
    defaulted<&BossConfig::phases>("phases"),
};

// The records follow the field tables because their initialisers refer to them: a constexpr object
// can use a table only once it has been declared. The name in the third string ends up in
// messages, so it should change together with the type.
constexpr RecordSpec<HealAura> heal_aura_record{"struct", "", "HealAura", heal_aura_fields};
constexpr RecordSpec<DeathSpawn> death_spawn_record{"struct", "", "DeathSpawn", death_spawn_fields};
constexpr RecordSpec<Enrage> enrage_record{"struct", "", "Enrage", enrage_fields};
constexpr RecordSpec<Brood> brood_record{"struct", "", "Brood", brood_fields};
constexpr RecordSpec<Ethereal> ethereal_record{"struct", "", "Ethereal", ethereal_fields};
constexpr RecordSpec<Burrow> burrow_record{"struct", "", "Burrow", burrow_fields};
constexpr RecordSpec<ShieldAura> shield_aura_record{"struct", "", "ShieldAura", shield_aura_fields};
constexpr RecordSpec<HasteAura> haste_aura_record{"struct", "", "HasteAura", haste_aura_fields};
constexpr RecordSpec<TowerDisable> tower_disable_record{"struct", "", "TowerDisable", tower_disable_fields};
constexpr RecordSpec<BossPhase> boss_phase_record{"struct", "", "BossPhase", boss_phase_fields};
// This record covers the outer object of a boss; its phases are described by boss_phase_record.
constexpr RecordSpec<BossConfig> boss_record{"struct", "", "BossConfig", boss_fields};

} // namespace

// These overloads differ only in the table they pass on. A new trait needs a field table, a
// record, an overload here with its declaration, and a row in enemy_fields.
ReadDone read_value(json::Reader& r, HealAura& out) {
    return read_record(r, heal_aura_record, out);
}
// The same type may serve more than one member of an enemy or phase, as the reader depends on the
// type and not on the key that led to it.
ReadDone read_value(json::Reader& r, DeathSpawn& out) {
    return read_record(r, death_spawn_record, out);
}
ReadDone read_value(json::Reader& r, Enrage& out) {
    return read_record(r, enrage_record, out);
}
ReadDone read_value(json::Reader& r, Brood& out) {
    return read_record(r, brood_record, out);
}
ReadDone read_value(json::Reader& r, Ethereal& out) {
    return read_record(r, ethereal_record, out);
}
ReadDone read_value(json::Reader& r, Burrow& out) {
    return read_record(r, burrow_record, out);
}
ReadDone read_value(json::Reader& r, ShieldAura& out) {
    return read_record(r, shield_aura_record, out);
}
ReadDone read_value(json::Reader& r, HasteAura& out) {
    return read_record(r, haste_aura_record, out);
}
ReadDone read_value(json::Reader& r, TowerDisable& out) {
    return read_record(r, tower_disable_record, out);
}
// Phases are read one by one through the type's own table, so an error in a phase is described in
// terms of BossPhase rather than the enclosing boss.
ReadDone read_value(json::Reader& r, BossPhase& out) {
    return read_record(r, boss_phase_record, out);
}
// An error from a nested phase is passed up through ReadDone; out may by then be partly filled and
// should be used only on success.
ReadDone read_value(json::Reader& r, BossConfig& out) {
    return read_record(r, boss_record, out);
}

} // namespace ew::sim
