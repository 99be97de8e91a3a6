// Levels: grid cells, waves and their groups, level modifiers, the enemy mix, maps and the
// tuning of a level's challenges.

#include <tuple>

#include "ew/sim/config/readers.hpp"
#include "ew/sim/config/record_reader.hpp"
#include "ew/sim/config/tagged_value.hpp"

namespace ew::sim {

namespace {

// Shared by the three errors raised in the Cell reader, so that a wrong kind and a wrong length
// are described alike.
constexpr std::string_view cell_expected = "a tuple of size 2";

// Counting left to right, the order is enemy_id, count, interval, path, spawn_at. The last two may
// be left out.
constexpr FieldSpec<WaveEnemyGroup> wave_group_fields[] = {
    required<&WaveEnemyGroup::enemy_id>("enemy_id"), required<&WaveEnemyGroup::count>("count"),
    required<&WaveEnemyGroup::interval>("interval"), optional<&WaveEnemyGroup::path>("path"),
    optional<&WaveEnemyGroup::spawn_at>("spawn_at"),
};
constexpr RecordSpec<WaveEnemyGroup> wave_group_record{"struct", "", "WaveEnemyGroup", wave_group_fields};

// wave_number is read from the data and not derived from the wave's place in the list; the table
// does not compare the two.
constexpr FieldSpec<WaveConfig> wave_fields[] = {
    required<&WaveConfig::wave_number>("wave_number"),
    required<&WaveConfig::groups>("groups"),
};
constexpr RecordSpec<WaveConfig> wave_record{"struct", "", "WaveConfig", wave_fields};

using M = ModifierKind;

// The modifier tables describe what remains of a modifier once "waves" and the tag have been taken
// out, so neither belongs in them.
constexpr FieldSpec<M::TowerRange> tower_range_fields[] = {
    required<&M::TowerRange::mult>("mult"),
};
constexpr FieldSpec<M::Terrain> terrain_fields[] = {
    required<&M::Terrain::cells>("cells"),
    required<&M::Terrain::speed_mult>("speed_mult"),
};
// These are the factors of the modifier; the shrines row of map_fields below is a separate member
// of the map.
constexpr FieldSpec<M::Shrines> shrines_fields[] = {
    required<&M::Shrines::damage_mult>("damage_mult"),
    required<&M::Shrines::range_mult>("range_mult"),
};
constexpr FieldSpec<M::Eruption> eruption_fields[] = {
    required<&M::Eruption::interval>("interval"),
    required<&M::Eruption::duration>("duration"),
};
constexpr FieldSpec<M::Flood> flood_fields[] = {
    required<&M::Flood::levels>("levels"),
};
constexpr FieldSpec<M::Eclipse> eclipse_fields[] = {
    required<&M::Eclipse::shield_fraction>("shield_fraction"),
};
// The order sets the index of a kind, and here the index can appear in the data:
// read_tagged_members() also takes an unsigned number as the tag. 0 selects "tower_range" and 5
// "eclipse", so new kinds belong at the end.
constexpr auto modifier_kind_variants = std::tuple{
    fields_variant("tower_range", "TowerRange", tower_range_fields),
    fields_variant("terrain", "Terrain", terrain_fields),
    fields_variant("shrines", "Shrines", shrines_fields),
    fields_variant("eruption", "Eruption", eruption_fields),
    fields_variant("flood", "Flood", flood_fields),
    fields_variant("eclipse", "Eclipse", eclipse_fields),
};

// The size, theme and waypoints are required. A map without extra_paths, blocked or shrines is
// valid and gets the defaults for them.
constexpr FieldSpec<MapConfig> map_fields[] = {
    required<&MapConfig::grid_width>("grid_width"), required<&MapConfig::grid_depth>("grid_depth"),
    required<&MapConfig::cell_size>("cell_size"),   required<&MapConfig::theme>("theme"),
    required<&MapConfig::waypoints>("waypoints"),   defaulted<&MapConfig::extra_paths>("extra_paths"),
    defaulted<&MapConfig::blocked>("blocked"),      defaulted<&MapConfig::shrines>("shrines"),
};
constexpr RecordSpec<MapConfig> map_record{"struct", "", "MapConfig", map_fields};

// No row is required, so an empty object is valid and stands for the default tuning.
constexpr FieldSpec<ChallengeTuning> challenge_fields[] = {
    defaulted<&ChallengeTuning::heroic_hp>("heroic_hp"),
    defaulted<&ChallengeTuning::iron_will_gold>("iron_will_gold"),
    defaulted<&ChallengeTuning::old_guard_gold>("old_guard_gold"),
    defaulted<&ChallengeTuning::no_iron_will>("no_iron_will"),
    defaulted<&ChallengeTuning::no_heroic>("no_heroic"),
    defaulted<&ChallengeTuning::no_old_guard>("no_old_guard"),
};
constexpr RecordSpec<ChallengeTuning> challenge_record{"struct", "", "ChallengeTuning", challenge_fields};

// The mix row names its reader explicitly, because read_enemy_mix() is a function of its own and
// not one of the read_value() overloads.
constexpr FieldSpec<LevelConfig> level_fields[] = {
    required<&LevelConfig::level_id>("level_id"),
    required<&LevelConfig::name>("name"),
    optional<&LevelConfig::enemy_hp_mult>("enemy_hp_mult"),
    optional<&LevelConfig::challenges>("challenges"),
    optional<&LevelConfig::hp_ramp>("hp_ramp"),
    optional<&LevelConfig::reward_mult>("reward_mult"),
    defaulted<&LevelConfig::bonus_gold>("bonus_gold"),
    required<&LevelConfig::map>("map"),
    required<&LevelConfig::waves>("waves"),
    defaulted<&LevelConfig::modifiers>("modifiers"),
    defaulted<&LevelConfig::mix, read_enemy_mix>("mix"),
};
constexpr RecordSpec<LevelConfig> level_record{"struct", "", "LevelConfig", level_fields};

} // namespace

// [x, z]: exactly two unsigned whole numbers.
ReadDone read_value(json::Reader& r, Cell& out) {
    // Looking at the kind first lets the error name the expected tuple instead of failing inside
    // begin_array().
    if (EW_TRY(r.peek()) != json::ValueKind::Array)
        return ew::err(r.invalid_type(cell_expected));
    EW_TRY(r.begin_array());
    // An empty array ends here with length 0. For [4] the next check reports length 1, by which
    // time out.x already holds 4, so a failed read can leave a half-written cell.
    if (!EW_TRY(r.next_element()))
        return ew::err(json::invalid_length(0, cell_expected, r.position()));
    out.x = EW_TRY(read_usize(r));
    if (!EW_TRY(r.next_element()))
        return ew::err(json::invalid_length(1, cell_expected, r.position()));
    // The second number of the JSON pair is the z of the map but is stored in y: [4, 7] becomes x
    // 4, y 7.
    out.y = EW_TRY(read_usize(r));
    // The argument is the number of elements already read, so that a third one, as in [4, 7, 9],
    // can be refused with a correct length.
    return r.close_array(2);
}

ReadDone read_value(json::Reader& r, WaveEnemyGroup& out) {
    return read_record(r, wave_group_record, out);
}
ReadDone read_value(json::Reader& r, WaveConfig& out) {
    return read_record(r, wave_record, out);
}

// Works on a buffered object because the tag may come after the fields it governs. The tag is
// separated first and the remaining members are then read with that kind's table. tags is a named
// local because read_tagged_members() receives a view of it.
Read<ModifierKind> read_modifier_kind(json::Value&& held) {
    const auto tags = tags_of(modifier_kind_variants);
    const TaggedBody split = EW_TRY(read_tagged_members(std::move(held), tags));
    ModifierKind out;
    EW_TRY(read_tagged_body(split, "ModifierKind", modifier_kind_variants, out.value));
    return out;
}

// An object only: "waves" is read at once, every other entry is held back for the modifier's
// kind, whose tag may stand anywhere among them.
ReadDone read_value(json::Reader& r, LevelModifier& out) {
    // Arrays are refused although tagged values elsewhere accept them: the entries here are told
    // apart by key, and an array has none.
    if (EW_TRY(r.peek()) != json::ValueKind::Object)
        return ew::err(r.invalid_type("struct LevelModifier"));
    // held is built by hand to look like an object that was buffered whole, minus "waves". It
    // needs its kind, start and end, since later errors such as a missing tag take their position
    // from it.
    json::Value held;
    held.kind = json::ValueKind::Object;
    EW_TRY(r.begin_object());
    held.position = r.position();
    bool waves_seen = false;
    while (true) {
        const std::optional<json::Key> key = EW_TRY(r.next_key());
        if (!key)
            break;
        if (key->text == "waves") {
            // Repeats of "waves" have to be caught here, as the key never reaches held. A repeated
            // tag is caught later in read_tagged_members(). The flag serves this check alone: a
            // modifier without "waves" leaves out.waves as it came in.
            if (waves_seen)
                return ew::err(json::duplicate_field("waves", key->position));
            waves_seen = true;
            EW_TRY(read_value(r, out.waves));
            continue;
        }
        // The key is copied into an owned string because the member outlives this pass of the
        // loop. buffer_value() must consume the whole value, or the next call of next_key() would
        // start in the middle of it.
        json::Member m;
        m.key = std::string(key->text);
        m.key_position = key->position;
        m.value = EW_TRY(r.buffer_value());
        held.members.push_back(std::move(m));
    }
    held.end = r.position();
    // The kind is resolved after the closing brace, so an error in "waves" is reported before one
    // in the tag, even when the tag comes first in the text.
    out.kind = EW_TRY(read_modifier_kind(std::move(held)));
    return ew::Unit{};
}

// An object of enemy ids to count factors; a later key replaces an earlier one.
ReadDone read_enemy_mix(json::Reader& r, EnemyMix& out) {
    // The keys are free-form ids, so no field table fits and there is no unknown key to report.
    if (EW_TRY(r.peek()) != json::ValueKind::Object)
        return ew::err(r.invalid_type("a map"));
    EW_TRY(r.begin_object());
    while (true) {
        const std::optional<json::Key> key = EW_TRY(r.next_key());
        if (!key)
            break;
        // The id is copied before the number is read, so it no longer depends on the key's text
        // once the reader moves on.
        std::string id(key->text);
        const float factor = EW_TRY(read_f32(r));
        // emplace() would keep the first value instead: with {"orc": 1, "orc": 2} this leaves 2.
        // Entries already in out stay unless a key names them again.
        out.insert_or_assign(std::move(id), factor);
    }
    return ew::Unit{};
}

ReadDone read_value(json::Reader& r, MapConfig& out) {
    return read_record(r, map_record, out);
}
ReadDone read_value(json::Reader& r, ChallengeTuning& out) {
    return read_record(r, challenge_record, out);
}
// Maps, waves and modifiers nest below this record; a failure in one of them ends the read of the
// level.
ReadDone read_value(json::Reader& r, LevelConfig& out) {
    return read_record(r, level_record, out);
}

} // namespace ew::sim
