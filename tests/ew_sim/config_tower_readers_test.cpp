// Tower types, branches and synergies.

#include "config_read_helpers.hpp"

namespace {

using ew::json::ErrorKind;
using ew::sim::AttackKind;
using ew::sim::BranchConfig;
using ew::sim::DamageType;
using ew::sim::Special;
using ew::sim::SynergyConfig;
using ew::sim::TowerConfig;
using namespace ew::sim::testing;

// The eleven required keys of a tower, with room for more.
std::string tower(std::string_view extra = "", std::string_view drop = "") {
    // The values are raw JSON pasted into the text as they are, so strings carry their own quotes.
    // The order of the keys is the one the array form uses further down.
    const std::pair<const char*, const char*> keys[] = {
        {"id", "\"arbalest\""},
        {"name", "\"Arbalest\""},
        {"description", "\"Bolts.\""},
        {"cost", "100"},
        {"range", "3"},
        {"fire_rate", "1.5"},
        {"damage", "12.5"},
        {"splash_radius", "0"},
        {"slow_factor", "0"},
        {"color_hex", "\"#a0c4ff\""},
        {"projectile_speed", "14"},
    };
    std::string out = "{";
    for (const auto& [key, value] : keys) {
        // A key is left out when its name occurs anywhere inside `drop`, which lets one string
        // name several: "name range" removes both. With the empty default nothing is found and all
        // keys stay.
        if (drop.find(key) != std::string_view::npos)
            continue;
        // The text already holds the opening brace, so a size above 1 means a member has been
        // written and a comma is needed.
        if (out.size() > 1)
            out += ", ";
        out += std::string("\"") + key + "\": " + value;
    }
    // `extra` goes in unchecked at the end, so it may hold several members, a repeated key or a
    // bad value. To replace a key, name it in `drop` as well; otherwise it would appear twice and
    // fail as a duplicate.
    if (!extra.empty())
        out += std::string(out.size() > 1 ? ", " : "") + std::string(extra);
    return out + "}";
}

TEST(TowerReader, RequiredKeysOnlyGiveTheDefaults) {
    const TowerConfig t = expect_reads<TowerConfig>(tower());
    EXPECT_EQ(t.id, "arbalest");
    EXPECT_EQ(t.cost, 100);
    EXPECT_EQ(t.range, 3.0f);
    EXPECT_EQ(t.fire_rate, 1.5f);
    EXPECT_EQ(t.damage, 12.5f);
    EXPECT_EQ(t.color_hex, "#a0c4ff");
    EXPECT_EQ(t.projectile_speed, 14.0f);
    EXPECT_EQ(t.damage_type, DamageType::Physical);
    EXPECT_TRUE(t.specials.empty());
    EXPECT_TRUE(t.branches.empty());
    // Without an `attack` key the tower gets the default-constructed attack, which has tag 0.
    EXPECT_EQ(t.attack, AttackKind{});
    EXPECT_EQ(t.attack.tag(), 0u);
    EXPECT_EQ(t.unlock_level, 0u);
    EXPECT_FALSE(t.can_target_flying.has_value());
    EXPECT_FALSE(t.air_damage_mult.has_value());
    EXPECT_FALSE(t.ground_damage_mult.has_value());
}

TEST(TowerReader, EveryKeyGiven) {
    // Object and array forms mix freely at each level: the first special is an object and the
    // second an array, and the branch is an array that ends after its seven required values.
    const TowerConfig t = expect_reads<TowerConfig>(tower(
        R"("can_target_flying": true, "air_damage_mult": 1.5, "ground_damage_mult": 0.5, "damage_type": "magic",
           "specials": [{"type": "reveal"}, ["burn", 0.25, 3]],
           "branches": [["b1", "Branch", "text", 120, 1.2, 1.0, 1.1]],
           "attack": {"type": "beam", "ramp": 0.5, "max_mult": 3}, "unlock_level": 4)"));
    EXPECT_EQ(t.can_target_flying, true);
    EXPECT_EQ(t.air_damage_mult, 1.5f);
    EXPECT_EQ(t.ground_damage_mult, 0.5f);
    EXPECT_EQ(t.damage_type, DamageType::Magic);
    ASSERT_EQ(t.specials.size(), 2u);
    EXPECT_EQ(t.specials[0], (Special{Special::Reveal{}}));
    EXPECT_EQ(t.specials[1], (Special{Special::Burn{0.25f, 3.0f}}));
    ASSERT_EQ(t.branches.size(), 1u);
    EXPECT_EQ(t.branches[0].cost, 120);
    EXPECT_EQ(t.attack, (AttackKind{AttackKind::Beam{0.5f, 3.0f}}));
    EXPECT_EQ(t.unlock_level, 4u);
}

// Positions matter here: the eleven required values come first, followed by eight that may be left
// out, which makes the 19 elements named in the length error.
TEST(TowerReader, ArrayForm) {
    const std::string required =
        R"("arbalest", "Arbalest", "Bolts.", 100, 3, 1.5, 12.5, 0, 0, "#a0c4ff", 14)";
    // Compares whole records, so a value landing on the wrong field would show up without checking
    // each member.
    EXPECT_EQ(expect_reads<TowerConfig>("[" + required + "]"), expect_reads<TowerConfig>(tower()));
    // The two nulls leave optional fields empty and keep the later values in place, so 2 lands on
    // `air_damage_mult`. Nested values use their own short forms, such as `["projectile"]` for an
    // attack without parameters.
    const TowerConfig full = expect_reads<TowerConfig>(
        "[" + required + R"(, null, 2, null, {"magic": null}, [["stun", 1]], [], ["projectile"], 3])");
    EXPECT_FALSE(full.can_target_flying.has_value());
    EXPECT_EQ(full.air_damage_mult, 2.0f);
    EXPECT_EQ(full.damage_type, DamageType::Magic);
    EXPECT_EQ(full.specials.size(), 1u);
    EXPECT_EQ(full.unlock_level, 3u);
    // Ends after two of the eight further values, so the damage type falls back to physical.
    const TowerConfig cut = expect_reads<TowerConfig>("[" + required + R"(, true, 2])");
    EXPECT_EQ(cut.can_target_flying, true);
    EXPECT_EQ(cut.damage_type, DamageType::Physical);
}

TEST(TowerReader, Failures) {
    // An empty name means the error's name is not compared. The cases for `cost` drop it from the
    // builder first, since a second `cost` would be refused as a duplicate before its value was
    // looked at. `projectile_speed` stays required even when the attack is of the support type,
    // and with both `name` and `range` gone the first in table order is reported.
    expect_failures<TowerConfig>({
        {tower("", "projectile_speed"), ErrorKind::MissingField, "projectile_speed",
         "missing field `projectile_speed`"},
        {tower(R"("attack": {"type": "support", "damage_mult": 1, "range_mult": 1, "fire_rate_mult": 1})",
               "projectile_speed"),
         ErrorKind::MissingField, "projectile_speed", "missing field `projectile_speed`"},
        {tower("", "name range"), ErrorKind::MissingField, "name", "missing field `name`"},
        {tower(R"("damage_type": "Magic")"), ErrorKind::UnknownVariant, "Magic",
         "unknown variant `Magic`, expected `physical` or `magic`"},
        {tower(R"("attack": null)"), ErrorKind::InvalidType, "",
         "invalid type: null, expected internally tagged enum AttackKind"},
        {tower(R"("specials": null)"), ErrorKind::InvalidType, "", "invalid type: null, expected a sequence"},
        {tower(R"("specials": {"type": "reveal"})"), ErrorKind::InvalidType, "",
         "invalid type: map, expected a sequence"},
        {tower(R"("cost": 100, "cost": 100)", "cost"), ErrorKind::DuplicateField, "cost",
         "duplicate field `cost`"},
        {tower(R"("cost": 99.5)", "cost"), ErrorKind::InvalidType, "",
         "invalid type: floating point `99.5`, expected i32"},
        {tower(R"("cost": 2147483648)", "cost"), ErrorKind::InvalidValue, "",
         "invalid value: integer `2147483648`, expected i32"},
        {tower(R"("unlock_level": -1)"), ErrorKind::InvalidValue, "",
         "invalid value: integer `-1`, expected u64"},
        {tower(R"("can_target_flying": 1)"), ErrorKind::InvalidType, "",
         "invalid type: integer `1`, expected a boolean"},
        {tower(R"("branches": [["b1", "Branch", "text", 120, 1.2, 1.0]])"), ErrorKind::InvalidLength, "",
         "invalid length 6, expected struct BranchConfig with 11 elements"},
        {R"(["arbalest", "Arbalest", "Bolts.", 100, 3, 1.5, 12.5, 0, 0, "#a0c4ff"])",
         ErrorKind::InvalidLength, "", "invalid length 10, expected struct TowerConfig with 19 elements"},
        {R"("arbalest")", ErrorKind::InvalidType, "",
         "invalid type: string \"arbalest\", expected struct TowerConfig"},
    });
}

TEST(BranchReader, OptionalAttackAndArrayForm) {
    // Seven values are enough for a branch; the last four of its eleven fields are optional or
    // defaulted. The multipliers are damage, fire rate, range in this order, which is not the
    // order a synergy uses.
    const BranchConfig b = expect_reads<BranchConfig>(R"(["b1", "Branch", "text", 120, 1.2, 1.0, 1.1])");
    EXPECT_EQ(b.id, "b1");
    EXPECT_EQ(b.cost, 120);
    EXPECT_EQ(b.damage_mult, 1.2f);
    EXPECT_EQ(b.fire_rate_mult, 1.0f);
    EXPECT_EQ(b.range_mult, 1.1f);
    EXPECT_FALSE(b.splash_radius.has_value());
    EXPECT_FALSE(b.slow_factor.has_value());
    EXPECT_TRUE(b.specials.empty());
    EXPECT_FALSE(b.attack.has_value());

    // Null for the optional `attack` means no attack, the same as leaving the key out, so it does
    // not turn into a default attack.
    const BranchConfig with_null = expect_reads<BranchConfig>(
        R"({"id": "b", "name": "B", "description": "d", "cost": 1, "damage_mult": 1, "fire_rate_mult": 1,
            "range_mult": 1, "attack": null, "splash_radius": 2})");
    EXPECT_FALSE(with_null.attack.has_value());
    EXPECT_EQ(with_null.splash_radius, 2.0f);

    // The null skips `splash_radius`, so 0.3 lands on `slow_factor`. An attack that is given is
    // read like that of a tower, including its array form.
    const BranchConfig support = expect_reads<BranchConfig>(
        R"(["b", "B", "d", 1, 1, 1, 1, null, 0.3, [["split", 2]], ["support", 1.2, 1, 1]])");
    EXPECT_EQ(support.slow_factor, 0.3f);
    EXPECT_EQ(support.attack, (AttackKind{AttackKind::Support{1.2f, 1.0f, 1.0f}}));

    // `specials` is defaulted and not optional, so null is refused here although `attack` accepts
    // it.
    expect_failures<BranchConfig>({
        {R"({"id": "b", "name": "B", "description": "d", "cost": 1, "damage_mult": 1, "fire_rate_mult": 1,
             "range_mult": 1, "specials": null})",
         ErrorKind::InvalidType, "", "invalid type: null, expected a sequence"},
        {R"(5)", ErrorKind::InvalidType, "", "invalid type: integer `5`, expected struct BranchConfig"},
    });
}

TEST(SynergyReader, DefaultsAndFailures) {
    // The tower name is kept as plain text and not looked up, so a name that matches no tower
    // still reads.
    const SynergyConfig s = expect_reads<SynergyConfig>(
        R"({"id": "s", "name": "S", "description": "d", "tower": "no_such_tower", "partner": "arbalest"})");
    EXPECT_EQ(s.tower, "no_such_tower");
    EXPECT_EQ(s.cells, 2u);
    EXPECT_EQ(s.damage_mult, 1.0f);
    EXPECT_EQ(s.range_mult, 1.0f);
    EXPECT_EQ(s.fire_rate_mult, 1.0f);
    EXPECT_TRUE(s.specials.empty());
    EXPECT_FALSE(s.anti_air);
    // The five required values in array form must give exactly the same record as the object form,
    // defaults included.
    EXPECT_EQ(expect_reads<SynergyConfig>(R"(["s", "S", "d", "no_such_tower", "arbalest"])"), s);

    // All eleven values are given. The three multipliers differ so that a swap would be noticed:
    // 1.1 is damage, 1.2 is range and 1.3 is fire rate, with range before fire rate. Tower and
    // partner may be the same.
    const SynergyConfig full = expect_reads<SynergyConfig>(
        R"(["s", "S", "d", "a", "a", 3, 1.1, 1.2, 1.3, [["vs_slowed", 2]], true])");
    EXPECT_EQ(full.cells, 3u);
    EXPECT_EQ(full.range_mult, 1.2f);
    EXPECT_EQ(full.fire_rate_mult, 1.3f);
    EXPECT_TRUE(full.anti_air);

    // Four values stop short of the required `partner`, hence length 4. A twelfth value is
    // surplus, and as in other plain records it is reported as trailing characters and not as a
    // length.
    expect_failures<SynergyConfig>({
        {R"(["s", "S", "d", "a"])", ErrorKind::InvalidLength, "",
         "invalid length 4, expected struct SynergyConfig with 11 elements"},
        {R"({"id": "s", "name": "S", "description": "d", "tower": "a", "partner": "a", "cells": -1})",
         ErrorKind::InvalidValue, "", "invalid value: integer `-1`, expected u64"},
        {R"({"id": "s", "name": "S", "description": "d", "tower": "a", "partner": "a", "specials": null})",
         ErrorKind::InvalidType, "", "invalid type: null, expected a sequence"},
        {R"({"id": "s", "name": "S", "description": "d", "tower": "a", "partner": "a", "anti_air": null})",
         ErrorKind::InvalidType, "", "invalid type: null, expected a boolean"},
        {R"(["s", "S", "d", "a", "a", 3, 1.1, 1.2, 1.3, [], true, 1])", ErrorKind::Syntax, "",
         "trailing characters"},
    });
}

// Here the result is the enumerator itself and not an index into a name table, but the accepted
// forms are the same: the bare name, or an object with that one key and null.
TEST(DamageTypeReader, NamesAndTheSingleKeyObject) {
    EXPECT_EQ(expect_reads<DamageType>(R"("magic")"), DamageType::Magic);
    EXPECT_EQ(expect_reads<DamageType>(R"({"magic": null})"), DamageType::Magic);
    EXPECT_EQ(expect_reads<DamageType>(R"("physical")"), DamageType::Physical);
    expect_failures<DamageType>({
        {R"({"magic": 1})", ErrorKind::InvalidType, "", "invalid type: integer `1`, expected unit"},
        {R"({"magic": null, "physical": null})", ErrorKind::InvalidValue, "",
         "invalid value: map, expected map with a single key"},
        {R"(1)", ErrorKind::InvalidType, "", "invalid type: integer `1`, expected enum DamageType"},
    });
}

} // namespace
