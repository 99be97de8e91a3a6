// Loading config.json whole: a realistic file, the top-level record, the file-level failures and
// a table of malformed documents with their errors and positions.

#include <filesystem>
#include <fstream>
#include <memory>

#include "config_read_helpers.hpp"
#include "ew/sim/config/load_config.hpp"
#include "ew/sim/sim/sim.hpp"

namespace {

using ew::json::ErrorKind;
using ew::sim::ConfigErrorKind;
using ew::sim::GameConfig;
using namespace ew::sim::testing;
namespace sim = ew::sim;

// Starting from EW_SOURCE_DIR means the path is not written relative to the directory the tests
// are started in.
const std::string fixture_path = std::string(EW_SOURCE_DIR) + "/tests/ew_sim/data/realistic_config.json";

// Writes the bytes under the test output directory and returns the path, replacing a file left
// there by an earlier run. Binary mode matters because a text stream may turn "\n" into "\r\n" on
// some platforms, and these cases depend on exact bytes. The stream is a temporary, so it is
// flushed and closed at the end of its statement, before the caller opens the path.
std::string write_file(const std::string& name, std::string_view bytes) {
    const std::filesystem::path dir = std::filesystem::path(EW_TEST_OUTPUT_DIR) / "config_load";
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// The five required keys with the smallest values they accept.
constexpr const char* minimal_keys =
    R"("player": {"sell_refund_ratio": 0.75},
       "difficulties": [["E", "e", 1, 1, 1, 150, 20], ["N", "n", 1, 1, 1, 150, 20], ["H", "h", 1, 1, 1, 150, 20]],
       "towers": [], "enemies": [], "levels": [])";

// Builds a valid document, with extra placed after the required keys. Extra must be one or more
// complete members without a leading comma. Coming last, a key repeated in extra is the second
// occurrence, which is how the duplicate field case is made. Without extra the text spans three
// lines, because minimal_keys holds two line breaks; positions expected in FileLevelFailures
// depend on that.
std::string config(std::string_view extra = "") {
    std::string out = std::string("{") + minimal_keys;
    if (!extra.empty())
        out += ", " + std::string(extra);
    return out + "}";
}

// Compares the loaded records with numbers written out here, so an edit to the fixture has to be
// matched in this test. The float checks are exact: a decimal in the file and the same literal
// here are both expected to give the same float. List sizes are asserted before most indexing, so
// a short list ends the test instead of reading past its end.
TEST(LoadConfig, RealisticFileLoadsWhole) {
    auto loaded = sim::load_config(fixture_path);
    ASSERT_TRUE(loaded.ok()) << loaded.error().to_string();
    // This refers into loaded, which therefore has to stay alive and unchanged for the rest of the
    // test.
    const GameConfig& c = *loaded;

    EXPECT_EQ(c.player.sell_refund_ratio, 0.75f);
    EXPECT_EQ(c.difficulties.easy.lives, 30);
    EXPECT_EQ(c.difficulties.normal.name, "Normal");
    EXPECT_EQ(c.difficulties.hard.enemy_hp_mult, 1.35f);

    ASSERT_EQ(c.towers.size(), 3u);
    const sim::TowerConfig& arbalest = c.towers[0];
    EXPECT_EQ(arbalest.can_target_flying, true);
    EXPECT_EQ(arbalest.specials, std::vector<sim::Special>{{sim::Special::ArmorPierce{}}});
    ASSERT_EQ(arbalest.branches.size(), 2u);
    // The extra parentheses, here and below, keep the commas between the braces from being taken
    // as separators of the macro's arguments.
    EXPECT_EQ(arbalest.branches[0].specials,
              (std::vector<sim::Special>{{sim::Special::Chain{2, 0.6f, 2.5f}}}));
    EXPECT_EQ(arbalest.branches[1].fire_rate_mult, 2.2f);
    EXPECT_FALSE(arbalest.branches[1].attack.has_value());
    const sim::TowerConfig& frost = c.towers[1];
    EXPECT_EQ(frost.damage_type, sim::DamageType::Magic);
    EXPECT_EQ(frost.attack, (sim::AttackKind{sim::AttackKind::Beam{0.5f, 3.0f}}));
    EXPECT_EQ(frost.specials.size(), 3u);
    EXPECT_EQ(frost.specials[2], (sim::Special{sim::Special::Split{1}}));
    EXPECT_EQ(frost.branches[0].attack, (sim::AttackKind{sim::AttackKind::Support{1.1f, 1.05f, 1.0f}}));
    EXPECT_EQ(frost.branches[0].slow_factor, 0.5f);
    EXPECT_EQ(frost.unlock_level, 1u);
    const sim::TowerConfig& mortar = c.towers[2];
    ASSERT_EQ(mortar.specials.size(), 8u);
    // Only the tag is compared for these two entries, so the numbers they carry are not checked
    // here.
    EXPECT_EQ(mortar.specials[2].tag(), 8u);  // contagion
    EXPECT_EQ(mortar.specials[7].tag(), 11u); // reveal
    EXPECT_EQ(mortar.air_damage_mult, 0.5f);

    ASSERT_EQ(c.enemies.size(), 4u);
    EXPECT_EQ(c.enemies[0].immune, std::vector<sim::Immunity>{sim::Immunity::Slow});
    EXPECT_EQ(c.enemies[1].is_flying, true);
    EXPECT_EQ(c.enemies[1].ethereal, (sim::Ethereal{4.0f, 1.5f}));
    const sim::EnemyConfig& brood = c.enemies[2];
    EXPECT_EQ(brood.brood, (sim::Brood{"ghoul", 6.0f, 2}));
    EXPECT_EQ(brood.on_death_spawn, (sim::DeathSpawn{"ghoul", 3}));
    EXPECT_EQ(brood.death_effect, (sim::DeathEffect{sim::DeathEffect::Embers{3.0f, 4.0f, 0.5f}}));
    EXPECT_EQ(brood.immune, (std::vector<sim::Immunity>{sim::Immunity::Burn, sim::Immunity::Stun}));
    EXPECT_EQ(brood.material, "stone");
    const sim::EnemyConfig& warden = c.enemies[3];
    ASSERT_TRUE(warden.boss.has_value());
    EXPECT_EQ(warden.boss->title, "Warden of the Deep Gate");
    ASSERT_EQ(warden.boss->phases.size(), 3u);
    EXPECT_EQ(warden.boss->phases[0].spawn, (sim::DeathSpawn{"wisp", 4}));
    EXPECT_EQ(warden.boss->phases[1], (sim::BossPhase{0.33f, 1.5f, 0.25f, std::nullopt}));
    EXPECT_EQ(warden.boss->phases[2], (sim::BossPhase{0.1f, 1.0f, 0.0f, std::nullopt}));
    EXPECT_EQ(warden.death_effect, (sim::DeathEffect{sim::DeathEffect::FreezeTowers{4.0f, 3.0f}}));
    EXPECT_EQ(warden.tower_disable->interval, 10.0f);
    EXPECT_EQ(warden.rage_anim, 7u);

    ASSERT_EQ(c.abilities.size(), 7u);
    // The fixture lists its seven abilities in the order of their kind numbers, so the index
    // doubles as the expected kind and each kind from 0 to 6 occurs once. The entry at index 4,
    // for example, must have kind 4, and it is the HolyStrike checked below. Reordering the
    // fixture's abilities breaks this loop.
    for (std::size_t i = 0; i < c.abilities.size(); ++i)
        EXPECT_EQ(c.abilities[i].effect.kind(), i) << c.abilities[i].id;
    EXPECT_EQ(c.abilities[0].color_hex, "#ff7043");
    EXPECT_EQ(c.abilities[1].unlock_level, 1u);
    EXPECT_EQ(c.abilities[2].id, "barricade");
    EXPECT_EQ(c.abilities[4].effect, (sim::AbilityEffect{sim::AbilityEffect::HolyStrike{5, 90.0f}}));
    EXPECT_FALSE(c.abilities[5].color_hex.has_value());

    ASSERT_EQ(c.levels.size(), 2u);
    const sim::LevelConfig& ford = c.levels[0];
    EXPECT_EQ(ford.bonus_gold, 50);
    EXPECT_EQ(ford.map.waypoints.size(), 4u);
    EXPECT_EQ(ford.map.blocked, (std::vector<sim::Cell>{{3, 3}, {4, 3}}));
    EXPECT_EQ(ford.waves[1].groups[1].spawn_at, 0.1f);
    EXPECT_EQ(ford.modifiers[0].waves, std::vector<std::uint64_t>{1});
    EXPECT_EQ(ford.mix.begin()->first, "ghoul");
    const sim::LevelConfig& gate = c.levels[1];
    EXPECT_EQ(gate.enemy_hp_mult, 1.25f);
    EXPECT_EQ(gate.challenges->heroic_hp, 1.6f);
    EXPECT_TRUE(gate.challenges->no_old_guard);
    EXPECT_EQ(gate.map.theme, "volcano");
    EXPECT_EQ(gate.map.shrines.size(), 2u);
    EXPECT_EQ(gate.waves[0].groups[1].path, 1u);
    ASSERT_EQ(gate.modifiers.size(), 5u);
    // Collecting the tags in list order lets one comparison check kinds and order together. The
    // fixture does not list them by tag, so the result also shows that loading keeps the order of
    // the file.
    std::vector<std::size_t> kinds;
    for (const sim::LevelModifier& m : gate.modifiers)
        kinds.push_back(m.kind.tag());
    EXPECT_EQ(kinds, (std::vector<std::size_t>{3, 2, 4, 1, 5})); // eruption, shrines, flood, terrain, eclipse
    EXPECT_EQ(gate.modifiers[1].kind, (sim::ModifierKind{sim::ModifierKind::Shrines{1.25f, 1.1f}}));
    EXPECT_EQ(gate.modifiers[4].kind, (sim::ModifierKind{sim::ModifierKind::Eclipse{0.15f}}));
    EXPECT_EQ(gate.mix.size(), 3u);

    ASSERT_EQ(c.codex.size(), 2u);
    EXPECT_EQ(c.codex[0].towers, std::vector<std::string>{"arbalest"});
    EXPECT_EQ(c.codex[0].ranks[1].bonus.range, 0.05f);
    EXPECT_EQ(c.codex[1].ranks[0].bonus.starting_gold, 25);
    EXPECT_EQ(c.codex[1].ranks[0].bonus.ability_cooldown, 0.05f);

    ASSERT_EQ(c.synergies.size(), 2u);
    EXPECT_EQ(c.synergies[0].cells, 2u);
    EXPECT_EQ(c.synergies[0].damage_mult, 1.15f);
    EXPECT_TRUE(c.synergies[1].anti_air);
    EXPECT_EQ(c.synergies[1].cells, 3u);
}

// Carries the loaded values one step further, into the state of a new battle before any time has
// passed. The config is copied into a shared pointer to const, so the battle does not depend on
// the lifetime of loaded.
TEST(LoadConfig, ABattleStartsFromTheLoadedNumbers) {
    auto loaded = sim::load_config(fixture_path);
    ASSERT_TRUE(loaded.ok());
    auto battle = sim::Sim::create(std::make_shared<const GameConfig>(*loaded), 0, 1);
    ASSERT_TRUE(battle.ok());
    EXPECT_EQ(battle->gold, 200); // normal's 150 and the level's bonus 50
    EXPECT_EQ(battle->lives, 20);
    EXPECT_EQ(battle->max_lives, 20);
}

// Covers what the outermost record accepts and rejects without going through a file. The minimal
// document serves as the baseline: an unknown key with nested contents, or whitespace after the
// end, must give an equal config.
TEST(LoadConfig, TopLevelRecord) {
    const GameConfig minimal = expect_reads<GameConfig>(config());
    EXPECT_TRUE(minimal.abilities.empty());
    EXPECT_TRUE(minimal.codex.empty());
    EXPECT_TRUE(minimal.synergies.empty());
    EXPECT_EQ(expect_reads<GameConfig>(config(R"("unknown": {"any": [1, {"thing": null}]})")), minimal);
    EXPECT_EQ(expect_reads<GameConfig>(config() + "\n\n  \t\r\n"), minimal);
    // A record can also be written as an array of its values in field order, and a whole number is
    // accepted where a float is expected.
    EXPECT_EQ(expect_reads<sim::PlayerConfig>("[0.75]").sell_refund_ratio, 0.75f);
    EXPECT_EQ(expect_reads<sim::PlayerConfig>(R"({"sell_refund_ratio": 1})").sell_refund_ratio, 1.0f);

    // The same entry fills all three difficulty slots, so their names need not differ.
    const std::string d = R"(["N", "n", 1, 1, 1, 150, 20])";
    // Six positional elements with the closing bracket left off, so that cases can lengthen or
    // shorten the list. Six are enough and the last two of the eight may be absent. Five are too
    // few, although only five keys are required in the object form, because an array cannot skip
    // an optional field that stands before a required one.
    const std::string six = R"([[0.5], [)" + d + "," + d + "," + d + "], [], [], [], []";
    EXPECT_EQ(expect_reads<GameConfig>(six + "]").player.sell_refund_ratio, 0.5f);

    // Two required keys are absent here, and the error is expected to name towers, not levels.
    const std::string no_towers_no_levels =
        R"({"player": [1], "difficulties": [)" + d + "," + d + "," + d + R"(], "enemies": []})";
    // Each row gives the input, the error kind, the field name the error carries, if any, and the
    // message. An optional key may be left out but may not be null. A repeated key fails even when
    // its value is the same. Arrays differ by direction: one that is too short gives
    // InvalidLength, while one that is too long gives a syntax error at the surplus. Cutting four
    // characters from six removes its last ", []", which leaves five elements.
    expect_failures<GameConfig>({
        {config(R"("abilities": null)"), ErrorKind::InvalidType, "",
         "invalid type: null, expected a sequence"},
        {no_towers_no_levels, ErrorKind::MissingField, "towers", "missing field `towers`"},
        {R"({"difficulties": [)" + d + "," + d + "," + d + R"(], "towers": [], "enemies": [], "levels": []})",
         ErrorKind::MissingField, "player", "missing field `player`"},
        {config(R"("player": {"sell_refund_ratio": 0.75})"), ErrorKind::DuplicateField, "player",
         "duplicate field `player`"},
        {config() + "}", ErrorKind::Syntax, "", "trailing characters"},
        {config() + ",", ErrorKind::Syntax, "", "trailing characters"},
        {config() + " x", ErrorKind::Syntax, "", "trailing characters"},
        {R"({"player": {"sell_refund_ratio": "0.75"}})", ErrorKind::InvalidType, "",
         "invalid type: string \"0.75\", expected f32"},
        {R"({"player": []})", ErrorKind::InvalidLength, "",
         "invalid length 0, expected struct PlayerConfig with 1 element"},
        {R"({"player": [0.75, 1]})", ErrorKind::Syntax, "", "trailing characters"},
        {six.substr(0, six.size() - 4) + "]", ErrorKind::InvalidLength, "",
         "invalid length 5, expected struct GameConfig with 8 elements"},
        {six + ", [], [], []]", ErrorKind::Syntax, "", "trailing characters"},
        {"[]", ErrorKind::InvalidLength, "", "invalid length 0, expected struct GameConfig with 8 elements"},
        {R"("config")", ErrorKind::InvalidType, "",
         "invalid type: string \"config\", expected struct GameConfig"},
    });
}

// Separates failures of reading the file from failures of parsing its text, which load_config
// reports under different kinds.
TEST(LoadConfig, FileLevelFailures) {
    struct Case {
        std::string name;
        std::string bytes;
        ConfigErrorKind kind;
        std::string text; // the error as start-up would print it, for reading errors
    };
    const Case cases[] = {
        {"empty.json", "", ConfigErrorKind::Json, "EOF while parsing a value at line 1 column 1"},
        {"blank.json", " \n\t\n", ConfigErrorKind::Json, "EOF while parsing a value at line 3 column 1"},
        {"bom.json", "\xEF\xBB\xBF" + config(), ConfigErrorKind::Json, "expected value at line 1 column 1"},
        {"trailing.json", config() + "\n}", ConfigErrorKind::Json, "trailing characters at line 4 column 1"},
        {"invalid_utf8.json",
         config(R"("unknown": "caf)"
                "\xE9"
                R"(")"),
         ConfigErrorKind::File, ""},
    };
    for (const Case& c : cases) {
        auto loaded = sim::load_config(write_file(c.name, c.bytes));
        ASSERT_FALSE(loaded.ok()) << c.name;
        EXPECT_EQ(loaded.error().kind, c.kind) << c.name;
        // The kind decides which part of the error is compared: the printed text for Json, the
        // nested file error for File. The empty text in the File row is therefore never used.
        if (c.kind == ConfigErrorKind::Json) {
            EXPECT_EQ(loaded.error().to_string(), c.text) << c.name;
        } else {
            EXPECT_EQ(loaded.error().file.kind, ew::FileErrorKind::InvalidUtf8) << c.name;
        }
    }
    // No case may write a file of this name, since the path lies in the directory that write_file
    // uses.
    auto missing = sim::load_config(std::string(EW_TEST_OUTPUT_DIR) + "/config_load/no_such_file.json");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, ConfigErrorKind::File);
    EXPECT_EQ(missing.error().file.kind, ew::FileErrorKind::NotFound);
    // The counterpart to the failures: valid bytes written by the same helper load, so the cases
    // above fail because of their contents.
    EXPECT_TRUE(sim::load_config(write_file("minimal.json", config())).ok());
}

// Whole documents that fail deep inside, each with the error's kind, the name it carries and the
// text start-up would print, position included.
TEST(LoadConfig, MalformedDocuments) {
    // The required top level on one line; each case adds its lines after it.
    const std::string head =
        R"({"player": [1], "difficulties": [["E", "e", 1, 1, 1, 1, 1], ["N", "n", 1, 1, 1, 1, 1],
 ["H", "h", 1, 1, 1, 1, 1]], "enemies": [],
)";
    struct Case {
        std::string lines;
        ErrorKind kind;
        std::string name;
        std::string text;
    };
    // Columns point at a single character, so changing any spacing in a row moves its expected
    // position. In the codex row, column 60 is the minus sign of -2, the start of the value and
    // not its end. In the meteor row, column 50 is the bracket that closes the body, and the
    // length is 2 because the tag "meteor" is not counted.
    const Case cases[] = {
        // At the closing brace of the record that lacks the key.
        {R"( "towers": [], "levels": [],
 "synergies": [{"id": "s", "name": "S", "description": "d", "tower": "a"}]})",
         ErrorKind::MissingField, "partner", "missing field `partner` at line 4 column 73"},
        {R"( "towers": [{"id": "t", "name": "T", "description": "d", "cost": 1, "range": 1, "fire_rate": 1,
   "damage": 1, "splash_radius": 0, "slow_factor": 0, "color_hex": "#ffffff"}], "levels": []})",
         ErrorKind::MissingField, "projectile_speed", "missing field `projectile_speed` at line 4 column 77"},
        // Inside a buffered body, at the closing brace of the tagged value.
        {R"( "towers": [["t", "T", "d", 1, 1, 1, 1, 0, 0, "#ffffff", 1,
   null, null, null, "physical", [{"type": "stun",
     "note": 1}]]], "levels": []})",
         ErrorKind::MissingField, "duration", "missing field `duration` at line 5 column 15"},
        // At the closing bracket of an array body that is too short.
        {R"( "towers": [], "levels": [],
 "abilities": [["a", "A", "d", 1, ["meteor", 1, 2]]]})",
         ErrorKind::InvalidLength, "",
         "invalid length 2, expected struct variant AbilityEffect::Meteor with 3 elements at line 4 column "
         "50"},
        // At the value out of range.
        {R"( "towers": [], "levels": [],
 "codex": [["c", "C", "d", [], "i", "#000000", [["I", "d", -2]]]]})",
         ErrorKind::InvalidValue, "", "invalid value: integer `-2`, expected u32 at line 4 column 60"},
        // A cell inside a level modifier's buffered body.
        {R"( "towers": [], "levels": [[1, "L", null, null, null, null, 0, [1, 1, 1, "t", []], [],
   [{"type": "flood", "levels": [[[1, 2], [1]]]}]]]})",
         ErrorKind::InvalidLength, "", "invalid length 1, expected a tuple of size 2 at line 4 column 45"},
        // At the repeated key.
        {R"( "towers": [], "levels": [], "towers": []})", ErrorKind::DuplicateField, "towers",
         "duplicate field `towers` at line 3 column 30"},
        // At the first character after the document.
        {R"( "towers": [], "levels": []}
 ])",
         ErrorKind::Syntax, "", "trailing characters at line 4 column 2"},
    };
    for (const Case& c : cases) {
        // Parsing straight from a string gives the JSON error itself, with its kind and name, and
        // not the wrapper that load_config returns.
        auto loaded = sim::parse_config(head + c.lines);
        ASSERT_FALSE(loaded.ok()) << c.lines;
        EXPECT_EQ(loaded.error().kind, c.kind) << c.lines;
        EXPECT_EQ(loaded.error().name, c.name) << c.lines;
        EXPECT_EQ(loaded.error().to_string(), c.text) << c.lines;
    }
}

} // namespace
