// Ability effects and records, the Codex, and the difficulty records.

#include <limits>

#include "config_read_helpers.hpp"

namespace {

using ew::json::ErrorKind;
using ew::sim::AbilityConfig;
using ew::sim::AbilityEffect;
using ew::sim::CodexBonus;
using ew::sim::CodexBranch;
using ew::sim::CodexRank;
using ew::sim::DifficultiesConfig;
using ew::sim::DifficultyConfig;
using namespace ew::sim::testing;

// Tail shared by the unknown-variant messages below, each of which puts its own tag in front. It
// lists the tags in a fixed order, so adding, renaming or reordering an effect kind has to be
// matched here or those two cases fail.
const std::string effect_tags =
    "expected one of `meteor`, `blizzard`, `barricade`, `time_rift`, `holy_strike`, `gold_rush`, `war_horn`";

// Both spellings of an effect must give the same value: an object with a `type` key, or an array
// whose first element is the tag and whose remaining elements are the fields by position.
TEST(AbilityEffectReader, EveryKindInBothForms) {
    using X = AbilityEffect;
    // Two texts share one expected value, so a kind whose object and array forms drift apart fails
    // on just one of the two checks in the loop.
    struct Case {
        const char* object;
        const char* array;
        AbilityEffect expected;
    };
    // Array positions follow the member order of the variant, not the key order of the object next
    // to it: holy_strike is written damage first as an object, yet its array is targets 3, then
    // damage 80. Blizzard carries a `radius` it has no field for, and war_horn carries a nested
    // `note` twice; both are skipped, so unknown keys may hold any valid value and may repeat
    // without counting as duplicates.
    const Case cases[] = {
        {R"({"type": "meteor", "damage": 120, "radius": 2.5, "delay": 0.8})",
         R"(["meteor", 120, 2.5, 0.8])",
         {X::Meteor{120.0f, 2.5f, 0.8f}}},
        {R"({"type": "blizzard", "slow": 0.4, "duration": 6, "radius": 9})",
         R"(["blizzard", 0.4, 6])",
         {X::Blizzard{0.4f, 6.0f}}},
        {R"({"type": "barricade", "health": 400, "duration": 10})",
         R"(["barricade", 400, 10])",
         {X::Barricade{400.0f, 10.0f}}},
        {R"({"type": "time_rift", "radius": 3, "duration": 2})",
         R"(["time_rift", 3, 2])",
         {X::TimeRift{3.0f, 2.0f}}},
        {R"({"type": "holy_strike", "damage": 80, "targets": 3})",
         R"(["holy_strike", 3, 80])",
         {X::HolyStrike{3, 80.0f}}},
        {R"({"type": "gold_rush", "mult": 2, "duration": 15})",
         R"(["gold_rush", 2, 15])",
         {X::GoldRush{2.0f, 15.0f}}},
        {R"({"type": "war_horn", "fire_rate_mult": 1.5, "duration": 8, "note": [1, {"level": null}], "note": "again"})",
         R"(["war_horn", 1.5, 8])",
         {X::WarHorn{1.5f, 8.0f}}},
    };
    // The source text is streamed into each check because the loop gives failures one shared line;
    // without it a failure would not show which row broke.
    for (const Case& c : cases) {
        EXPECT_EQ(expect_reads<AbilityEffect>(c.object), c.expected) << c.object;
        EXPECT_EQ(expect_reads<AbilityEffect>(c.array), c.expected) << c.array;
    }
    // The tag may come after fields that belong to it. The reader therefore cannot rely on knowing
    // the variant when it meets `radius` and `delay`, and has to keep them until `type` turns up.
    EXPECT_EQ(
        expect_reads<AbilityEffect>(R"({"radius": 2.5, "delay": 0.8, "type": "meteor", "damage": 120})"),
        (AbilityEffect{X::Meteor{120.0f, 2.5f, 0.8f}}));
    // Reading does no range checks: a negative slow and a zero duration come through as written.
    EXPECT_EQ(expect_reads<AbilityEffect>(R"({"type": "blizzard", "slow": -0.5, "duration": 0})"),
              (AbilityEffect{X::Blizzard{-0.5f, 0.0f}}));
    // Upper edges of both number types. 4294967295 is 2^32 - 1, the largest u32, and still fits;
    // 1e39 is beyond the largest finite float, about 3.4e38, and becomes infinity instead of an
    // error.
    EXPECT_EQ(expect_reads<AbilityEffect>(R"(["holy_strike", 4294967295, 1e39])"),
              (AbilityEffect{X::HolyStrike{4294967295u, std::numeric_limits<float>::infinity()}}));
}

// Integer fields tell two faults apart. A whole number outside 0 to 4294967295, such as -1 or
// 4294967296, is InvalidValue, while anything written as a float is InvalidType, even 2.0. The
// text `-0` falls in the second group because it is taken as the float -0.0.
TEST(AbilityEffectReader, Failures) {
    // Each row holds the text, the error kind, the field or tag concerned (empty for kinds that
    // carry none) and the full message. Lengths leave out the tag, so `["meteor", 120, 2.5]` has
    // length 2. Too many elements give a different message from too few, and the surplus value's
    // type does not matter. A repeated `radius` is reported as a duplicate although its second
    // value is a string. Keys are case-sensitive: `Mult` is an unknown key, which leaves `mult`
    // missing. With both holy_strike fields absent, `targets` is named, the first in member order.
    expect_failures<AbilityEffect>({
        {R"(["meteor", 120, 2.5])", ErrorKind::InvalidLength, "",
         "invalid length 2, expected struct variant AbilityEffect::Meteor with 3 elements"},
        {R"({"type": "Meteor", "damage": 1, "radius": 1, "delay": 1})", ErrorKind::UnknownVariant, "Meteor",
         "unknown variant `Meteor`, " + effect_tags},
        {R"({"type": "freeze_towers", "radius": 2, "duration": 3})", ErrorKind::UnknownVariant,
         "freeze_towers", "unknown variant `freeze_towers`, " + effect_tags},
        {R"("meteor")", ErrorKind::InvalidType, "",
         "invalid type: string \"meteor\", expected internally tagged enum AbilityEffect"},
        {R"({"type": "holy_strike", "damage": 80, "targets": 2.0})", ErrorKind::InvalidType, "",
         "invalid type: floating point `2.0`, expected u32"},
        {R"({"type": "holy_strike", "damage": 80, "targets": -0})", ErrorKind::InvalidType, "",
         "invalid type: floating point `-0.0`, expected u32"},
        {R"({"type": "holy_strike", "damage": 80, "targets": 4294967296})", ErrorKind::InvalidValue, "",
         "invalid value: integer `4294967296`, expected u32"},
        {R"({"type": "holy_strike", "damage": 80, "targets": -1})", ErrorKind::InvalidValue, "",
         "invalid value: integer `-1`, expected u32"},
        {R"(["holy_strike", 80.5, 3])", ErrorKind::InvalidType, "",
         "invalid type: floating point `80.5`, expected u32"},
        {R"({"type": "holy_strike"})", ErrorKind::MissingField, "targets", "missing field `targets`"},
        {R"({"damage": 80, "targets": 3})", ErrorKind::MissingField, "type", "missing field `type`"},
        {R"({"type": "meteor", "type": "meteor", "damage": 1, "radius": 1, "delay": 1})",
         ErrorKind::DuplicateField, "type", "duplicate field `type`"},
        {R"({"type": "time_rift", "radius": 3, "duration": 2, "radius": "wide"})", ErrorKind::DuplicateField,
         "radius", "duplicate field `radius`"},
        {R"({"type": "blizzard", "slow": 0.4})", ErrorKind::MissingField, "duration",
         "missing field `duration`"},
        {R"({"type": "gold_rush", "Mult": 2, "duration": 1})", ErrorKind::MissingField, "mult",
         "missing field `mult`"},
        {R"({"type": "barricade", "health": null, "duration": 10})", ErrorKind::InvalidType, "",
         "invalid type: null, expected f32"},
        {R"({"type": "barricade", "health": "400", "duration": 10})", ErrorKind::InvalidType, "",
         "invalid type: string \"400\", expected f32"},
        {R"(["time_rift", 3, 2, 1])", ErrorKind::InvalidLength, "",
         "invalid length 3, expected 2 elements in sequence"},
        {R"(["time_rift", 3, 2, "wide"])", ErrorKind::InvalidLength, "",
         "invalid length 3, expected 2 elements in sequence"},
        {R"(["time_rift", "wide", 2])", ErrorKind::InvalidType, "",
         "invalid type: string \"wide\", expected f32"},
    });
}

// An ability needs its first five values; `unlock_level` and `color_hex` may be left out in either
// form.
TEST(AbilityReader, DefaultsArrayFormAndFailures) {
    // The array stops after the effect, so the last two members take their defaults. The effect is
    // an object inside an array, which shows that the outer form does not dictate the inner one.
    const AbilityConfig a = expect_reads<AbilityConfig>(
        R"(["smite", "Smite", "Strikes.", 40, {"type": "holy_strike", "damage": 80, "targets": 3}])");
    EXPECT_EQ(a.id, "smite");
    EXPECT_EQ(a.cooldown, 40.0f);
    EXPECT_EQ(a.effect, (AbilityEffect{AbilityEffect::HolyStrike{3, 80.0f}}));
    EXPECT_EQ(a.unlock_level, 0u);
    EXPECT_FALSE(a.color_hex.has_value());
    // All seven positions are filled here, with the effect in its array form, so the trailing pair
    // is proved to land in the right members.
    const AbilityConfig colored = expect_reads<AbilityConfig>(
        R"(["smite", "Smite", "Strikes.", 30, ["gold_rush", 2, 10], 3, "#ffcc00"])");
    EXPECT_EQ(colored.unlock_level, 3u);
    EXPECT_EQ(colored.color_hex, "#ffcc00");
    // An explicit null for an optional member means the same as leaving the key out.
    EXPECT_FALSE(
        expect_reads<AbilityConfig>(
            R"({"id": "a", "name": "A", "description": "d", "cooldown": 30, "effect": ["blizzard", 1, 1],
                         "color_hex": null})")
            .color_hex.has_value());

    // The length message names all 7 elements although five are enough, so it must not be read as
    // the minimum. `effect` has no default and null does not stand in for it. In the second row
    // both `cooldown` and `effect` are absent and the earlier one is reported.
    expect_failures<AbilityConfig>({
        {R"(["smite", "Smite", "Strikes.", 40])", ErrorKind::InvalidLength, "",
         "invalid length 4, expected struct AbilityConfig with 7 elements"},
        {R"({"id": "a", "name": "A", "description": "d"})", ErrorKind::MissingField, "cooldown",
         "missing field `cooldown`"},
        {R"({"id": "a", "name": "A", "description": "d", "cooldown": 1, "effect": ["blizzard", 1, 1],
             "unlock_level": -1})",
         ErrorKind::InvalidValue, "", "invalid value: integer `-1`, expected u64"},
        {R"({"id": "a", "name": "A", "description": "d", "cooldown": 1, "effect": ["blizzard", 1, 1],
             "unlock_level": 2.5})",
         ErrorKind::InvalidType, "", "invalid type: floating point `2.5`, expected u64"},
        {R"({"id": "a", "name": "A", "description": "d", "cooldown": 1, "effect": null})",
         ErrorKind::InvalidType, "", "invalid type: null, expected internally tagged enum AbilityEffect"},
    });
}

TEST(CodexReaders, RanksBonusesAndBranches) {
    // A zero cost is accepted, and a rank without a `bonus` gets a default one, so code that uses
    // the rank need not ask whether a bonus was given.
    const CodexRank plain = expect_reads<CodexRank>(R"({"name": "I", "description": "d", "cost": 0})");
    EXPECT_EQ(plain.cost, 0u);
    EXPECT_EQ(plain.bonus, CodexBonus{});
    EXPECT_EQ(expect_reads<CodexRank>(R"(["I", "d", 0])"), plain);
    const CodexRank damage =
        expect_reads<CodexRank>(R"({"name": "I", "description": "d", "cost": 2, "bonus": {"damage": 0.1}})");
    // Naming one bonus leaves the other seven at zero.
    EXPECT_EQ(damage.bonus, (CodexBonus{0.1f, 0, 0, 0, 0, 0, 0, 0}));

    // No bonus member is required, so the empty object and the empty array are both complete
    // records.
    EXPECT_EQ(expect_reads<CodexBonus>("{}"), CodexBonus{});
    EXPECT_EQ(expect_reads<CodexBonus>("[]"), CodexBonus{});
    // A short array fills members from the front: 0.1 and 0.05 go to the first two, and the
    // remaining six stay zero.
    EXPECT_EQ(expect_reads<CodexBonus>("[0.1, 0.05]"), (CodexBonus{0.1f, 0.05f, 0, 0, 0, 0, 0, 0}));
    // The zeros up front push 25 and 2 into the last two members, which pins the far end of the
    // order.
    EXPECT_EQ(expect_reads<CodexBonus>("[0, 0, 0, 0, 0, 0, 25, 2]"), (CodexBonus{0, 0, 0, 0, 0, 0, 25, 2}));

    // `towers` may be missing and is then empty. `ranks` may be empty too, but its key has to be
    // there, as the last failure row of this test shows.
    const CodexBranch b = expect_reads<CodexBranch>(
        R"({"id": "war", "name": "War", "description": "d", "icon": "sword", "color_hex": "#aa0000", "ranks": []})");
    EXPECT_TRUE(b.towers.empty());
    EXPECT_TRUE(b.ranks.empty());
    // In array form `towers` sits fourth, ahead of the icon. The ranks are nested arrays of
    // different length: the first gives a bonus, the second stops after its cost and takes the
    // default.
    const CodexBranch limited = expect_reads<CodexBranch>(
        R"(["siege", "Siege", "d", ["catapult"], "rock", "#777777", [["I", "d", 1, [0.1]], ["II", "d", 2]]])");
    EXPECT_EQ(limited.towers, std::vector<std::string>{"catapult"});
    ASSERT_EQ(limited.ranks.size(), 2u);
    EXPECT_EQ(limited.ranks[0].bonus.damage, 0.1f);

    // 4294967296 is one past the largest u32. A null bonus is refused, since the member has a
    // default but is not optional.
    expect_failures<CodexRank>({
        {R"({"name": "I", "description": "d", "cost": 4294967296})", ErrorKind::InvalidValue, "",
         "invalid value: integer `4294967296`, expected u32"},
        {R"(["I", "d"])", ErrorKind::InvalidLength, "",
         "invalid length 2, expected struct CodexRank with 4 elements"},
        {R"({"name": "I", "description": "d", "cost": 1, "bonus": null})", ErrorKind::InvalidType, "",
         "invalid type: null, expected struct CodexBonus"},
    });
    // A ninth value is a syntax error, "trailing characters", not a length error as for the tagged
    // effects above.
    expect_failures<CodexBonus>({
        {"[0, 0, 0, 0, 0, 0, 0, 0, 0]", ErrorKind::Syntax, "", "trailing characters"},
        {R"({"starting_gold": 2.5})", ErrorKind::InvalidType, "",
         "invalid type: floating point `2.5`, expected i32"},
        {"1", ErrorKind::InvalidType, "", "invalid type: integer `1`, expected struct CodexBonus"},
    });
    // The array form cannot skip `towers` in the middle: without it the icon string lands in the
    // fourth slot, where a sequence is expected. An empty list has to hold the place, and then the
    // six-value row fails only for want of `ranks`.
    expect_failures<CodexBranch>({
        {R"({"id": "w", "name": "W", "description": "d", "towers": null, "icon": "i", "color_hex": "#000000",
             "ranks": []})",
         ErrorKind::InvalidType, "", "invalid type: null, expected a sequence"},
        {R"({"id": "w", "name": "W", "description": "d", "towers": ["a", 1], "icon": "i", "color_hex": "#000000",
             "ranks": []})",
         ErrorKind::InvalidType, "", "invalid type: integer `1`, expected a string"},
        {R"(["w", "W", "d", "i", "#000000", []])", ErrorKind::InvalidType, "",
         "invalid type: string \"i\", expected a sequence"},
        {R"(["w", "W", "d", [], "i", "#000000"])", ErrorKind::InvalidLength, "",
         "invalid length 6, expected struct CodexBranch with 7 elements"},
        {R"({"id": "w", "name": "W", "description": "d", "icon": "i", "color_hex": "#000000"})",
         ErrorKind::MissingField, "ranks", "missing field `ranks`"},
    });
}

TEST(DifficultyReaders, BothFormsAndFailures) {
    // The keys are in reverse member order with an unknown nested one at the end, so neither may
    // affect the result.
    const DifficultyConfig d = expect_reads<DifficultyConfig>(
        R"({"lives": 20, "starting_gold": 150, "gold_reward_mult": 1, "enemy_speed_mult": 1.1, "enemy_hp_mult": 2,
            "description": "As intended.", "name": "Normal", "extra": {"x": [1]}})");
    // This initializer fixes the positional order used by the array form: name, description,
    // health, speed and gold multipliers, starting gold, lives.
    EXPECT_EQ(d, (DifficultyConfig{"Normal", "As intended.", 2.0f, 1.1f, 1.0f, 150, 20}));
    EXPECT_EQ(expect_reads<DifficultyConfig>(R"(["Normal", "As intended.", 2, 1.1, 1, 150, 20])"), d);
    // The outer array is positional as well, easy then normal then hard, and its entries may mix
    // array and object form.
    const DifficultiesConfig all = expect_reads<DifficultiesConfig>(
        R"([["E", "e", 0.8, 1, 1.2, 200, 30], ["N", "n", 1, 1, 1, 150, 20], {"name": "H", "description": "h",
            "enemy_hp_mult": 1.5, "enemy_speed_mult": 1.2, "gold_reward_mult": 0.8, "starting_gold": 100, "lives": 10}])");
    EXPECT_EQ(all.easy.lives, 30);
    EXPECT_EQ(all.normal.name, "N");
    EXPECT_EQ(all.hard.enemy_speed_mult, 1.2f);

    // Both the speed multiplier and `lives` are missing from the first row; the speed multiplier
    // is reported because it comes first in member order. No member has a default, so six values
    // are one too few.
    expect_failures<DifficultyConfig>({
        {R"({"name": "N", "description": "d", "enemy_hp_mult": 1, "gold_reward_mult": 1, "starting_gold": 1})",
         ErrorKind::MissingField, "enemy_speed_mult", "missing field `enemy_speed_mult`"},
        {R"(["N", "d", 1, 1, 1, 150])", ErrorKind::InvalidLength, "",
         "invalid length 6, expected struct DifficultyConfig with 7 elements"},
        {R"(["N", "d", 1, 1, 1, 10.5, 20])", ErrorKind::InvalidType, "",
         "invalid type: floating point `10.5`, expected i32"},
        {R"("N")", ErrorKind::InvalidType, "",
         "invalid type: string \"N\", expected struct DifficultyConfig"},
    });
    // One valid record reused for each slot, so that the rows below can fail only through the
    // outer object or array.
    const std::string d7 = R"(["N", "n", 1, 1, 1, 150, 20])";
    // `Easy` does not match `easy`, so it is skipped as unknown and the required key counts as
    // missing.
    expect_failures<DifficultiesConfig>({
        {R"({"Easy": )" + d7 + R"(, "normal": )" + d7 + R"(, "hard": )" + d7 + "}", ErrorKind::MissingField,
         "easy", "missing field `easy`"},
        {"[" + d7 + ", " + d7 + "]", ErrorKind::InvalidLength, "",
         "invalid length 2, expected struct DifficultiesConfig with 3 elements"},
        {"null", ErrorKind::InvalidType, "", "invalid type: null, expected struct DifficultiesConfig"},
    });
}

} // namespace
