// Levels: cells, maps, waves and their groups, level modifiers, the enemy mix and the challenge
// tuning.

#include <cmath>

#include "config_read_helpers.hpp"

namespace {

using ew::json::ErrorKind;
using ew::sim::Cell;
using ew::sim::ChallengeTuning;
using ew::sim::LevelConfig;
using ew::sim::LevelModifier;
using ew::sim::MapConfig;
using ew::sim::ModifierKind;
using ew::sim::WaveConfig;
using ew::sim::WaveEnemyGroup;
using namespace ew::sim::testing;

// The tags are in index order, which matters because `type` may also be a number counted from 0: 3
// selects `eruption` and 5 `eclipse` in the tests below.
const std::string modifier_tags =
    "expected one of `tower_range`, `terrain`, `shrines`, `eruption`, `flood`, `eclipse`";

// The smallest accepted map, with its three optional lists left out. It is complete JSON, so it
// can be spliced into both object and array levels.
constexpr const char* small_map =
    R"({"grid_width": 10, "grid_depth": 8, "cell_size": 1, "theme": "verdant", "waypoints": [[0, 2], [9, 2]]})";

// Builds a level with the four required keys and then `extra`, adding the comma only when `extra`
// is not empty, since a trailing comma would be a syntax error. `map` and `waves` are already
// present, so giving either again in `extra` is a duplicate, not an override.
std::string level(std::string_view extra = "") {
    std::string out =
        std::string(R"({"level_id": 1, "name": "Ford", "map": )") + small_map + R"(, "waves": [])";
    if (!extra.empty())
        out += ", " + std::string(extra);
    return out + "}";
}

TEST(CellReader, ExactlyTwoUnsignedNumbers) {
    EXPECT_EQ(expect_reads<Cell>("[2, 3]"), (Cell{2, 3}));
    // 18446744073709551615 is 2^64 - 1, so the test relies on a 64-bit usize. Spaces inside the
    // brackets make no difference.
    EXPECT_EQ(expect_reads<Cell>("[ 18446744073709551615 , 0 ]"), (Cell{18446744073709551615u, 0}));
    // A cell has no object form and no defaults. A third number shows up as trailing characters,
    // and 2.0 is refused although it is whole.
    expect_failures<Cell>({
        {"[2]", ErrorKind::InvalidLength, "", "invalid length 1, expected a tuple of size 2"},
        {"[]", ErrorKind::InvalidLength, "", "invalid length 0, expected a tuple of size 2"},
        {"[2, 3, 4]", ErrorKind::Syntax, "", "trailing characters"},
        {"[2.0, 3]", ErrorKind::InvalidType, "", "invalid type: floating point `2.0`, expected usize"},
        {"[-1, 3]", ErrorKind::InvalidValue, "", "invalid value: integer `-1`, expected usize"},
        {R"({"x": 1, "z": 2})", ErrorKind::InvalidType, "", "invalid type: map, expected a tuple of size 2"},
        {"5", ErrorKind::InvalidType, "", "invalid type: integer `5`, expected a tuple of size 2"},
    });
}

TEST(MapReader, DefaultsAndFailures) {
    // Waypoints must be given, while the extra paths, blocked cells and shrines are empty when
    // their keys are missing.
    const MapConfig m = expect_reads<MapConfig>(small_map);
    EXPECT_EQ(m.grid_width, 10u);
    EXPECT_EQ(m.cell_size, 1.0f);
    EXPECT_EQ(m.waypoints, (std::vector<Cell>{{0, 2}, {9, 2}}));
    EXPECT_TRUE(m.extra_paths.empty());
    EXPECT_TRUE(m.blocked.empty());
    EXPECT_TRUE(m.shrines.empty());
    // The waypoints in fifth place are empty but must be written to reach the lists after them.
    // `extra_paths` nests one level deeper than the others, being a list of paths that are each a
    // list of cells.
    const MapConfig full =
        expect_reads<MapConfig>(R"([4, 4, 2.5, "frost", [], [[[0, 0], [3, 3]], []], [[1, 1]], [[2, 2]]])");
    // The second path has no cells but still counts, so empty paths are not dropped. The assertion
    // also guards the indexing below.
    ASSERT_EQ(full.extra_paths.size(), 2u);
    EXPECT_EQ(full.extra_paths[0], (std::vector<Cell>{{0, 0}, {3, 3}}));
    EXPECT_EQ(full.shrines, (std::vector<Cell>{{2, 2}}));

    // When several keys are missing, the first in member order is reported. The map array needs at
    // least five values, up to the waypoints, while the message quotes all eight. An empty object
    // is not taken for an empty list, and the trailing comma after a waypoint is refused.
    expect_failures<MapConfig>({
        {R"({"theme": "x"})", ErrorKind::MissingField, "grid_width", "missing field `grid_width`"},
        {R"({"grid_width": 1, "grid_depth": 1, "cell_size": 1, "theme": "x"})", ErrorKind::MissingField,
         "waypoints", "missing field `waypoints`"},
        {R"([4, 4, 2.5, "frost"])", ErrorKind::InvalidLength, "",
         "invalid length 4, expected struct MapConfig with 8 elements"},
        {R"({"grid_width": 1, "grid_depth": 1, "cell_size": 1, "theme": "x", "waypoints": [[1, 2, 3]]})",
         ErrorKind::Syntax, "", "trailing characters"},
        {R"({"grid_width": 1, "grid_depth": 1, "cell_size": 1, "theme": "x", "waypoints": [[1, 2],]})",
         ErrorKind::Syntax, "", "trailing comma"},
        {R"({"grid_width": 1, "grid_depth": 1, "cell_size": 1, "theme": "x", "waypoints": {}})",
         ErrorKind::InvalidType, "", "invalid type: map, expected a sequence"},
        {R"({"grid_width": 1, "grid_depth": 1, "cell_size": 1, "theme": "x", "waypoints": "a"})",
         ErrorKind::InvalidType, "", "invalid type: string \"a\", expected a sequence"},
    });
}

TEST(WaveReaders, GroupsAndWaves) {
    // Three values are enough; `path` and `spawn_at` are optional and stay unset, which is
    // different from a path of 0.
    const WaveEnemyGroup g = expect_reads<WaveEnemyGroup>(R"(["ghoul", 5, 1.5])");
    EXPECT_EQ(g.enemy_id, "ghoul");
    EXPECT_EQ(g.count, 5u);
    EXPECT_EQ(g.interval, 1.5f);
    EXPECT_FALSE(g.path.has_value());
    EXPECT_FALSE(g.spawn_at.has_value());
    // Null for `path` equals leaving it out, and the object and array forms agree on the whole
    // record.
    EXPECT_EQ(
        expect_reads<WaveEnemyGroup>(R"({"enemy_id": "ghoul", "count": 5, "interval": 1.5, "path": null})"),
        g);
    // With five values, the fourth is the path and the fifth the spawn point.
    const WaveEnemyGroup full = expect_reads<WaveEnemyGroup>(R"(["ghoul", 5, 1.5, 1, 0.25])");
    EXPECT_EQ(full.path, 1u);
    EXPECT_EQ(full.spawn_at, 0.25f);

    // The wave is an object while its groups are arrays; the forms mix freely at each level.
    const WaveConfig w =
        expect_reads<WaveConfig>(R"({"wave_number": 3, "groups": [["ghoul", 5, 1.5], ["imp", 2, 1]]})");
    EXPECT_EQ(w.wave_number, 3u);
    ASSERT_EQ(w.groups.size(), 2u);
    EXPECT_EQ(w.groups[1].enemy_id, "imp");
    // A wave may have no groups, but the empty list has to be written, because `[1]` alone is
    // refused below.
    EXPECT_TRUE(expect_reads<WaveConfig>(R"([1, []])").groups.empty());

    // The first row lacks both `enemy_id` and `count`, the second only `count`; together they pin
    // the reporting order. Two values are too few although the message speaks of five.
    expect_failures<WaveEnemyGroup>({
        {R"({"interval": 1})", ErrorKind::MissingField, "enemy_id", "missing field `enemy_id`"},
        {R"({"enemy_id": "g", "interval": 1})", ErrorKind::MissingField, "count", "missing field `count`"},
        {R"(["ghoul", 5])", ErrorKind::InvalidLength, "",
         "invalid length 2, expected struct WaveEnemyGroup with 5 elements"},
    });
    expect_failures<WaveConfig>({
        {R"([1])", ErrorKind::InvalidLength, "",
         "invalid length 1, expected struct WaveConfig with 2 elements"},
        {R"({"groups": []})", ErrorKind::MissingField, "wave_number", "missing field `wave_number`"},
        {R"({"wave_number": 1, "groups": {}})", ErrorKind::InvalidType, "",
         "invalid type: map, expected a sequence"},
    });
}

// A modifier joins the optional `waves` list and a tagged kind in one flat object, so keys of both
// have to be sorted out in whatever order they come.
TEST(LevelModifierReader, EveryVariant) {
    using MK = ModifierKind;
    // `expected` pairs the list of waves with the kind, in that order; an empty first brace stands
    // for a modifier without `waves`.
    struct Case {
        const char* text;
        LevelModifier expected;
    };
    // Keys that belong to another kind are skipped without checking their type, as with `interval`
    // on tower_range and `mult` on flood. Repeated cells are kept. For flood, `[]` means no
    // levels, while `[[]]` means one level without cells. A numeric `type` picks the kind by
    // index. 16777217 is 2^24 + 1, which a float cannot hold, so it rounds to 16777216.
    const Case cases[] = {
        {R"({"type": "tower_range", "mult": 0.85})", {{}, {MK::TowerRange{0.85f}}}},
        {R"({"mult": 0.85, "waves": [1, 2], "type": "tower_range"})", {{1, 2}, {MK::TowerRange{0.85f}}}},
        {R"({"type": "tower_range", "mult": 0.85, "interval": [1]})", {{}, {MK::TowerRange{0.85f}}}},
        {R"({"type": "terrain", "cells": [[1, 2], [1, 2]], "speed_mult": 0.5})",
         {{}, {MK::Terrain{{{1, 2}, {1, 2}}, 0.5f}}}},
        {R"({"type": "terrain", "cells": [], "speed_mult": 0.5})", {{}, {MK::Terrain{{}, 0.5f}}}},
        {R"({"type": "shrines", "damage_mult": 1.5, "range_mult": 1.2})", {{}, {MK::Shrines{1.5f, 1.2f}}}},
        {R"({"waves": [3], "type": "eruption", "interval": 14, "duration": 5})",
         {{3}, {MK::Eruption{14.0f, 5.0f}}}},
        {R"({"waves": [3], "type": 3, "interval": 14, "duration": 5})", {{3}, {MK::Eruption{14.0f, 5.0f}}}},
        {R"({"type": "flood", "levels": [[[0, 1]], [[0, 1], [0, 2]]], "mult": 2})",
         {{}, {MK::Flood{{{{0, 1}}, {{0, 1}, {0, 2}}}}}}},
        {R"({"type": "flood", "levels": []})", {{}, {MK::Flood{}}}},
        {R"({"type": "flood", "levels": [[]]})", {{}, {MK::Flood{{{}}}}}},
        {R"({"type": "eclipse", "shield_fraction": 0.25})", {{}, {MK::Eclipse{0.25f}}}},
        {R"({"type": "eclipse", "shield_fraction": 16777217})", {{}, {MK::Eclipse{16777216.0f}}}},
        {R"({"type": 5, "shield_fraction": 1})", {{}, {MK::Eclipse{1.0f}}}},
    };
    // Adds the row's text to the message, as the table shares this single check.
    for (const Case& c : cases)
        EXPECT_EQ(expect_reads<LevelModifier>(c.text), c.expected) << c.text;
}

// Unlike most records here, a modifier has no array form. Errors inside its nested lists still
// name the innermost thing expected, a number, a cell or a sequence.
TEST(LevelModifierReader, Failures) {
    // With six kinds the valid indexes are 0 to 5, so 6 is out of range, and 2.0 is not an index
    // at all. Tags must match exactly: neither `Eruption` nor `TowerRange` will do. Three numbers
    // in a cell give a length error here, though the same text read as a bare cell gives "trailing
    // characters". A null `waves` is refused, because the list has a default but is not optional.
    // Unknown keys are skipped, yet their values must still be valid JSON, as the `junk` row
    // shows.
    expect_failures<LevelModifier>({
        {R"({"type": 6})", ErrorKind::InvalidValue, "",
         "invalid value: integer `6`, expected variant index 0 <= i < 6"},
        {R"({"type": "Eruption", "interval": 1, "duration": 1})", ErrorKind::UnknownVariant, "Eruption",
         "unknown variant `Eruption`, " + modifier_tags},
        {R"({"type": "TowerRange", "mult": 1})", ErrorKind::UnknownVariant, "TowerRange",
         "unknown variant `TowerRange`, " + modifier_tags},
        {R"({"type": 2.0})", ErrorKind::InvalidType, "",
         "invalid type: floating point `2.0`, expected variant identifier"},
        {R"({"type": null})", ErrorKind::InvalidType, "", "invalid type: null, expected variant identifier"},
        {R"({"waves": [1], "mult": 1})", ErrorKind::MissingField, "type", "missing field `type`"},
        {R"({"type": "tower_range", "type": "flood"})", ErrorKind::DuplicateField, "type",
         "duplicate field `type`"},
        {R"({"type": "terrain"})", ErrorKind::MissingField, "cells", "missing field `cells`"},
        {R"({"type": "terrain", "cells": []})", ErrorKind::MissingField, "speed_mult",
         "missing field `speed_mult`"},
        {R"({"type": "terrain", "cells": [], "speed_mult": 1, "speed_mult": 2})", ErrorKind::DuplicateField,
         "speed_mult", "duplicate field `speed_mult`"},
        {R"({"type": "eclipse", "shield_fraction": null})", ErrorKind::InvalidType, "",
         "invalid type: null, expected f32"},
        {R"({"type": "eruption", "interval": "14", "duration": 5})", ErrorKind::InvalidType, "",
         "invalid type: string \"14\", expected f32"},
        {R"({"type": "terrain", "cells": [[1.0, 2]], "speed_mult": 1})", ErrorKind::InvalidType, "",
         "invalid type: floating point `1.0`, expected usize"},
        {R"({"type": "terrain", "cells": [[-1, 2]], "speed_mult": 1})", ErrorKind::InvalidValue, "",
         "invalid value: integer `-1`, expected usize"},
        {R"({"type": "terrain", "cells": [[1]], "speed_mult": 1})", ErrorKind::InvalidLength, "",
         "invalid length 1, expected a tuple of size 2"},
        {R"({"type": "terrain", "cells": [[1, 2, 3]], "speed_mult": 1})", ErrorKind::InvalidLength, "",
         "invalid length 3, expected 2 elements in sequence"},
        {R"({"type": "terrain", "cells": [{"x": 1, "z": 2}], "speed_mult": 1})", ErrorKind::InvalidType, "",
         "invalid type: map, expected a tuple of size 2"},
        {R"({"type": "terrain", "cells": [1, 2], "speed_mult": 1})", ErrorKind::InvalidType, "",
         "invalid type: integer `1`, expected a tuple of size 2"},
        {R"({"type": "terrain", "cells": {}, "speed_mult": 1})", ErrorKind::InvalidType, "",
         "invalid type: map, expected a sequence"},
        {R"({"type": "flood", "levels": [[1, 2]]})", ErrorKind::InvalidType, "",
         "invalid type: integer `1`, expected a tuple of size 2"},
        {R"({"type": "flood", "levels": [5]})", ErrorKind::InvalidType, "",
         "invalid type: integer `5`, expected a sequence"},
        {R"({"type": "flood", "waves": [1], "waves": [2], "levels": []})", ErrorKind::DuplicateField, "waves",
         "duplicate field `waves`"},
        {R"({"type": "flood", "waves": null, "levels": []})", ErrorKind::InvalidType, "",
         "invalid type: null, expected a sequence"},
        {R"({"type": "flood", "waves": [-1], "levels": []})", ErrorKind::InvalidValue, "",
         "invalid value: integer `-1`, expected u64"},
        {R"(["tower_range", 1])", ErrorKind::InvalidType, "",
         "invalid type: sequence, expected struct LevelModifier"},
        {R"({"type": "tower_range", "mult": 1, "junk": [1,]})", ErrorKind::Syntax, "", "trailing comma"},
    });
}

TEST(EnemyMixReader, LaterKeysReplaceAndKeysAreOrdered) {
    // `a` appears twice and the later 3 replaces the 2. The mix is a map with free keys, so a
    // repeat is no error, in contrast to a repeated field of a record.
    const LevelConfig l = expect_reads<LevelConfig>(level(R"("mix": {"b": 1, "a": 2, "ab": 0.5, "a": 3})"));
    // Copied into a vector so that the comparison covers the order in which the map is walked as
    // well as its contents.
    std::vector<std::pair<std::string, float>> entries(l.mix.begin(), l.mix.end());
    // The order comes from the keys, not the text, where `b` was first. `a` precedes `ab` because
    // a prefix sorts ahead of the longer string.
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, float>>{{"a", 3.0f}, {"ab", 0.5f}, {"b", 1.0f}}));
    // The mix has to be an object, so a list of pairs is refused, and its weights must be numbers:
    // neither a quoted "1" nor null is converted.
    expect_failures<LevelConfig>({
        {level(R"("mix": null)"), ErrorKind::InvalidType, "", "invalid type: null, expected a map"},
        {level(R"("mix": [["a", 1]])"), ErrorKind::InvalidType, "", "invalid type: sequence, expected a map"},
        {level(R"("mix": {"a": "1"})"), ErrorKind::InvalidType, "",
         "invalid type: string \"1\", expected f32"},
        {level(R"("mix": {"a": null})"), ErrorKind::InvalidType, "", "invalid type: null, expected f32"},
    });
}

TEST(LevelReader, DefaultsAndChallengeTuning) {
    const LevelConfig l = expect_reads<LevelConfig>(level());
    EXPECT_EQ(l.level_id, 1u);
    EXPECT_EQ(l.name, "Ford");
    // These four are optional and stay unset, whereas `bonus_gold` below is a plain integer whose
    // default is 0.
    EXPECT_FALSE(l.enemy_hp_mult || l.challenges || l.hp_ramp || l.reward_mult);
    EXPECT_EQ(l.bonus_gold, 0);
    EXPECT_TRUE(l.waves.empty());
    EXPECT_TRUE(l.modifiers.empty());
    EXPECT_TRUE(l.mix.empty());
    // Null means no challenge tuning at all. That is not the same as the empty object below, which
    // gives a tuning filled with defaults.
    EXPECT_FALSE(expect_reads<LevelConfig>(level(R"("challenges": null)")).challenges.has_value());

    // A default-built record serves as the reference, so the checks below follow any change of the
    // defaults; only the heroic health of 1.4 is pinned by number.
    const ChallengeTuning defaults;
    EXPECT_EQ(defaults.heroic_hp, 1.4f);
    // An empty object or array makes the optional present, with each member at its default.
    EXPECT_EQ(expect_reads<LevelConfig>(level(R"("challenges": {})")).challenges, defaults);
    EXPECT_EQ(expect_reads<LevelConfig>(level(R"("challenges": [])")).challenges, defaults);
    // Giving one member replaces just its default, and the unknown key is skipped with its nested
    // value.
    EXPECT_EQ(expect_reads<ChallengeTuning>(R"({"heroic_hp": 2, "unknown": [1]})").heroic_hp, 2.0f);
    // This pins the positional order: one multiplier, two integers, then three flags. The flags
    // are not all equal, so some swaps among them would show.
    EXPECT_EQ(expect_reads<ChallengeTuning>(R"([1.5, 10, 20, true, false, true])"),
              (ChallengeTuning{1.5f, 10, 20, true, false, true}));
}

TEST(LevelReader, ArrayForm) {
    // The first nine values, ending with an empty wave list, and no closing bracket. Each use has
    // to supply the rest and the bracket.
    const std::string head = R"([1, "Ford", null, null, null, null, 0, )" + std::string(small_map) + ", []";
    // Ten values reach the modifiers and leave the mix at its empty default.
    const LevelConfig ten =
        expect_reads<LevelConfig>(head + R"(, [{"type": "eclipse", "shield_fraction": 0.5}]])");
    EXPECT_EQ(ten.modifiers.size(), 1u);
    EXPECT_TRUE(ten.mix.empty());
    // All eleven positions are used, with real values where the shorter array has nulls, so a
    // shifted member would show in the checks below.
    const LevelConfig full =
        expect_reads<LevelConfig>(R"([2, "Pass", 1.5, {"no_heroic": true}, 0.1, 2, 50, )" +
                                  std::string(small_map) + R"(, [], [], {"g": 2}])");
    EXPECT_EQ(full.enemy_hp_mult, 1.5f);
    EXPECT_TRUE(full.challenges->no_heroic);
    EXPECT_EQ(full.bonus_gold, 50);
    EXPECT_EQ(full.mix.at("g"), 2.0f);
    // The length reported is the index of the first required value that is absent, not the number
    // of values given. `[1, "Ford", null]` has three, but the next four members can be left out,
    // so reading goes on to the map at index 7 and the message says 7, just as for the array with
    // seven values. With the map present, the wave list at index 8 is what is missing. A twelfth
    // value is a syntax error.
    expect_failures<LevelConfig>({
        {R"([1, "Ford", null, null, null, null, 0])", ErrorKind::InvalidLength, "",
         "invalid length 7, expected struct LevelConfig with 11 elements"},
        {R"([1, "Ford", null])", ErrorKind::InvalidLength, "",
         "invalid length 7, expected struct LevelConfig with 11 elements"},
        {R"([1])", ErrorKind::InvalidLength, "",
         "invalid length 1, expected struct LevelConfig with 11 elements"},
        {R"([1, "Ford", null, null, null, null, 0, )" + std::string(small_map) + "]",
         ErrorKind::InvalidLength, "", "invalid length 8, expected struct LevelConfig with 11 elements"},
        {head + R"(, [], {}, 1])", ErrorKind::Syntax, "", "trailing characters"},
    });
}

TEST(LevelReader, Failures) {
    const std::string no_name = std::string(R"({"level_id": 1, "map": )") + small_map + R"(, "waves": []})";
    // Lacks the first and the last required key, so the failure row can show that `level_id` is
    // the one reported.
    const std::string no_id_no_waves = std::string(R"({"name": "x", "map": )") + small_map + "}";
    // `bonus_gold` has a default but accepts neither null nor a float, even 2.0. A group of two
    // values deep inside the waves is reported with its own record name, without the level or wave
    // around it. The second `map` is a duplicate before its value matters, so the 1 raises no type
    // error. A seventh challenge value is trailing characters, as that record has six members.
    expect_failures<LevelConfig>({
        {no_name, ErrorKind::MissingField, "name", "missing field `name`"},
        {no_id_no_waves, ErrorKind::MissingField, "level_id", "missing field `level_id`"},
        {level(R"("bonus_gold": null)"), ErrorKind::InvalidType, "", "invalid type: null, expected i32"},
        {level(R"("bonus_gold": 2.5)"), ErrorKind::InvalidType, "",
         "invalid type: floating point `2.5`, expected i32"},
        {level(R"("bonus_gold": 2.0)"), ErrorKind::InvalidType, "",
         "invalid type: floating point `2.0`, expected i32"},
        {level(R"("modifiers": null)"), ErrorKind::InvalidType, "",
         "invalid type: null, expected a sequence"},
        {std::string(R"({"level_id": 1, "name": "x", "map": )") + small_map +
             R"(, "waves": [[1, [["g", 1]]]]})",
         ErrorKind::InvalidLength, "", "invalid length 2, expected struct WaveEnemyGroup with 5 elements"},
        {level(R"("challenges": {"heroic_hp": "x"})"), ErrorKind::InvalidType, "",
         "invalid type: string \"x\", expected f32"},
        {level(R"("challenges": 1)"), ErrorKind::InvalidType, "",
         "invalid type: integer `1`, expected struct ChallengeTuning"},
        {level(R"("challenges": [1, 2, 3, true, true, true, 7])"), ErrorKind::Syntax, "",
         "trailing characters"},
        {R"("Ford")", ErrorKind::InvalidType, "",
         "invalid type: string \"Ford\", expected struct LevelConfig"},
        {level(R"("map": 1)"), ErrorKind::DuplicateField, "map", "duplicate field `map`"},
    });
}

} // namespace
