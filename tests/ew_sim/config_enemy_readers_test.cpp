// Enemy types, their trait records, immunities and death effects.

#include "config_read_helpers.hpp"

namespace {

using ew::json::ErrorKind;
using ew::sim::BossConfig;
using ew::sim::BossPhase;
using ew::sim::Brood;
using ew::sim::Burrow;
using ew::sim::DeathEffect;
using ew::sim::DeathSpawn;
using ew::sim::EnemyConfig;
using ew::sim::Enrage;
using ew::sim::HealAura;
using ew::sim::Immunity;
using namespace ew::sim::testing;

// The eleven keys without a default, written without braces so that enemy() can append more. The
// fourteen-value array in the ArrayForm test repeats these values and is compared with them, so a
// change here must be made there too.
constexpr const char* required_enemy_keys =
    R"("id": "ghoul", "name": "Ghoul", "health": 100, "speed": 1.2, "gold_reward": 5, "damage_to_base": 1,
       "color_hex": "#808080", "model": "models/ghoul.glb", "model_scale": 0.8, "move_anim": 2, "death_anim": 0)";

// Wraps the required keys in braces and puts `extra` behind them. The comma is added only when
// there is something to follow it, because a trailing comma is not valid JSON. A required key
// repeated in `extra` does not override the first one but fails as a duplicate, so tests that need
// another value for such a key spell out the whole object.
std::string enemy(std::string_view extra = "") {
    std::string out = std::string("{") + required_enemy_keys;
    if (!extra.empty())
        out += ", " + std::string(extra);
    return out + "}";
}

// With just the required keys present, the remaining members fall into two groups: plain ones with
// a zero, empty or false default, and optional ones that stay unset.
TEST(EnemyReader, RequiredKeysOnlyGiveTheDefaults) {
    const EnemyConfig e = expect_reads<EnemyConfig>(enemy());
    EXPECT_EQ(e.id, "ghoul");
    EXPECT_EQ(e.health, 100.0f);
    EXPECT_EQ(e.speed, 1.2f);
    EXPECT_EQ(e.gold_reward, 5);
    EXPECT_EQ(e.model_scale, 0.8f);
    EXPECT_EQ(e.move_anim, 2u);
    // These six numbers are plain floats, so a missing key cannot be told from a written 0.
    EXPECT_EQ(e.armor, 0.0f);
    EXPECT_EQ(e.shield, 0.0f);
    EXPECT_EQ(e.regen, 0.0f);
    EXPECT_EQ(e.physical_resist, 0.0f);
    EXPECT_EQ(e.magic_resist, 0.0f);
    EXPECT_EQ(e.evasion, 0.0f);
    EXPECT_TRUE(e.immune.empty());
    EXPECT_FALSE(e.ghost);
    // Optional members are tested for presence, not for value: an `is_flying` set to false would
    // also fail here. A new optional member should be added to this list, since nothing else in
    // the test looks at it.
    EXPECT_FALSE(e.description || e.is_flying || e.anim_speed || e.fall_anim || e.land_anim || e.y_offset ||
                 e.health_bar_y || e.heal_aura || e.on_death_spawn || e.enrage || e.brood || e.ethereal ||
                 e.burrow || e.shield_aura || e.haste_aura || e.tower_disable || e.death_effect || e.boss ||
                 e.tint || e.tint_strength || e.material || e.glow || e.glow_strength || e.aura ||
                 e.rage_anim || e.rage_anim_speed);
}

TEST(EnemyReader, ValuesAsWritten) {
    // Null and a missing key both leave an optional member unset.
    EXPECT_FALSE(expect_reads<EnemyConfig>(enemy(R"("is_flying": null)")).is_flying.has_value());
    EXPECT_EQ(expect_reads<EnemyConfig>(enemy(R"("is_flying": true)")).is_flying, true);
    // A misspelt key raises no error. `armour` is skipped as unknown and `armor` silently keeps
    // its default of 0.
    EXPECT_EQ(expect_reads<EnemyConfig>(enemy(R"("armour": 5)")).armor, 0.0f);
    // The material is free text at this stage; its capital letter is kept.
    EXPECT_EQ(expect_reads<EnemyConfig>(enemy(R"("material": "Stone")")).material, "Stone");
    // A resistance above 1 and a negative evasion are both read without error, and the resistance
    // is shown not to be clamped.
    EXPECT_EQ(expect_reads<EnemyConfig>(enemy(R"("physical_resist": 1.5, "evasion": -3)")).physical_resist,
              1.5f);
    // An immunity can be a bare string or an object with that name as its single key and null as
    // the value. Order and repeats survive: three entries in, three out, with Burn twice.
    EXPECT_EQ(expect_reads<EnemyConfig>(enemy(R"("immune": ["burn", {"stun": null}, "burn"])")).immune,
              (std::vector<Immunity>{Immunity::Burn, Immunity::Stun, Immunity::Burn}));

    // The trait records mix array and object form within one enemy, as each nested value picks its
    // own form. Array elements go to members in order, so `[2.5, 3, 8]` for `tower_disable` puts
    // 2.5 in the radius.
    const EnemyConfig traits = expect_reads<EnemyConfig>(enemy(
        R"("heal_aura": [2, 5], "on_death_spawn": {"enemy_id": "imp", "count": 2}, "enrage": [0.5, 1.5],
           "brood": {"enemy_id": "imp", "interval": 3, "count": 1}, "ethereal": [4, 1], "burrow": [0.2, 0.4],
           "shield_aura": [3, 10, 5], "haste_aura": {"radius": 2, "speed_mult": 1.2},
           "tower_disable": [2.5, 3, 8], "death_effect": {"type": "embers", "radius": 3, "duration": 4,
           "fire_rate_mult": 0.5}, "boss": {"title": "The Warden"})"));
    // Comparing an optional with a plain value is false when the optional is empty, so these lines
    // check presence and content together.
    EXPECT_EQ(traits.heal_aura, (HealAura{2.0f, 5.0f}));
    EXPECT_EQ(traits.on_death_spawn, (DeathSpawn{"imp", 2}));
    EXPECT_EQ(traits.enrage, (Enrage{0.5f, 1.5f}));
    EXPECT_EQ(traits.brood, (Brood{"imp", 3.0f, 1}));
    EXPECT_EQ(traits.burrow, (Burrow{0.2f, 0.4f}));
    // The assertion has to come before the arrow below, because dereferencing an empty optional is
    // undefined behaviour. It stops the test instead.
    ASSERT_TRUE(traits.shield_aura.has_value());
    // The interval is the third element of `[3, 10, 5]`, so this catches a shift in the member
    // order.
    EXPECT_EQ(traits.shield_aura->interval, 5.0f);
    ASSERT_TRUE(traits.tower_disable.has_value());
    EXPECT_EQ(traits.tower_disable->radius, 2.5f);
    EXPECT_EQ(traits.death_effect, (DeathEffect{DeathEffect::Embers{3.0f, 4.0f, 0.5f}}));
    ASSERT_TRUE(traits.boss.has_value());
    EXPECT_EQ(traits.boss->title, "The Warden");
}

TEST(EnemyReader, ArrayForm) {
    // Fourteen is the shortest array that works, since the last required member, `death_anim`,
    // sits there. The optional members in between, third, ninth and thirteenth, cannot be skipped
    // and hold their place with null.
    const char* fourteen =
        R"(["ghoul", "Ghoul", null, 100, 1.2, 5, 1, "#808080", null, "models/ghoul.glb", 0.8, 2, null, 0])";
    // Whole records are compared, so this also shows that the 31 members after the fourteenth get
    // the same defaults as in the object form.
    EXPECT_EQ(expect_reads<EnemyConfig>(fourteen), expect_reads<EnemyConfig>(enemy()));

    // All 45 values, the optional ones as null and the defaulted ones given.
    const EnemyConfig full = expect_reads<EnemyConfig>(
        R"(["ghoul", "Ghoul", "Shambles.", 100, 1.2, 5, 1, "#808080", false, "m.glb", 0.8, 2, 1.1, 0, 3, 4,
            0.5, 1.3, 2, 10, 1, null, null, null, null, null, 0.1, 0.2, 0.3, null, null, null, ["slow"], null,
            ["freeze_towers", 2.5, 3], null, "#ff0000", 0.7, "stone", "#00ff00", 0.9, true, "frost", 5, 1.5])");
    // The checks sample positions spread over the array, among them 3, 16, 21, 29, 35 and 45. One
    // member moved or inserted shifts the values behind it, and neighbours such as 0.1, 0.2, 0.3
    // differ so that a swap can be seen.
    EXPECT_EQ(full.description, "Shambles.");
    EXPECT_EQ(full.land_anim, 4u);
    EXPECT_EQ(full.regen, 1.0f);
    EXPECT_EQ(full.evasion, 0.3f);
    EXPECT_EQ(full.immune, std::vector<Immunity>{Immunity::Slow});
    EXPECT_EQ(full.death_effect, (DeathEffect{DeathEffect::FreezeTowers{2.5f, 3.0f}}));
    EXPECT_TRUE(full.ghost);
    EXPECT_EQ(full.aura, "frost");
    EXPECT_EQ(full.rage_anim_speed, 1.5f);
}

TEST(EnemyReader, Failures) {
    // Two required keys are left out on purpose, to pin which one is reported: `speed`, which
    // precedes `model` in member order.
    const std::string no_speed_no_model =
        R"({"id": "g", "name": "G", "health": 1, "gold_reward": 1, "damage_to_base": 1, "color_hex": "#000000",
            "model_scale": 1, "move_anim": 0, "death_anim": 0})";
    // Null is accepted for optional members only; `armor`, `ghost` and `immune` have defaults but
    // refuse it. An immunity written as an object must have exactly one key. A bare number is not
    // a short form of `heal_aura`, nor is a bare tag one of `death_effect`. The array of 13 is one
    // short of `death_anim`, yet its message names all 45 members.
    expect_failures<EnemyConfig>({
        {no_speed_no_model, ErrorKind::MissingField, "speed", "missing field `speed`"},
        {R"({"id": "g", "name": "G", "speed": 1, "gold_reward": 1, "damage_to_base": 1, "color_hex": "#000000",
            "model": "m", "model_scale": 1, "move_anim": 0, "death_anim": 0})",
         ErrorKind::MissingField, "health", "missing field `health`"},
        {enemy(R"("armor": null)"), ErrorKind::InvalidType, "", "invalid type: null, expected f32"},
        {enemy(R"("ghost": null)"), ErrorKind::InvalidType, "", "invalid type: null, expected a boolean"},
        {enemy(R"("immune": null)"), ErrorKind::InvalidType, "", "invalid type: null, expected a sequence"},
        {enemy(R"("immune": "burn")"), ErrorKind::InvalidType, "",
         "invalid type: string \"burn\", expected a sequence"},
        {enemy(R"("immune": ["burn", "poison"])"), ErrorKind::UnknownVariant, "poison",
         "unknown variant `poison`, expected one of `burn`, `slow`, `stun`"},
        {enemy(R"("immune": [{"stun": null, "slow": null}])"), ErrorKind::InvalidValue, "",
         "invalid value: map, expected map with a single key"},
        {enemy(R"("id": "again")"), ErrorKind::DuplicateField, "id", "duplicate field `id`"},
        {enemy(R"("heal_aura": 3)"), ErrorKind::InvalidType, "",
         "invalid type: integer `3`, expected struct HealAura"},
        {enemy(R"("death_effect": {"radius": 3, "duration": 4, "fire_rate_mult": 0.5})"),
         ErrorKind::MissingField, "type", "missing field `type`"},
        {enemy(R"("death_effect": "embers")"), ErrorKind::InvalidType, "",
         "invalid type: string \"embers\", expected internally tagged enum DeathEffect"},
        {R"(["ghoul", "Ghoul", null, 100, 1.2, 5, 1, "#808080", null, "models/ghoul.glb", 0.8, 2, null])",
         ErrorKind::InvalidLength, "", "invalid length 13, expected struct EnemyConfig with 45 elements"},
        {R"({"id": "g", "name": "G", "health": 1, "speed": 1, "gold_reward": 2.5, "damage_to_base": 1,
             "color_hex": "#000000", "model": "m", "model_scale": 1, "move_anim": 0, "death_anim": 0})",
         ErrorKind::InvalidType, "", "invalid type: floating point `2.5`, expected i32"},
        {R"({"id": "g", "name": "G", "health": 1, "speed": 1, "gold_reward": 2, "damage_to_base": 1,
             "color_hex": "#000000", "model": "m", "model_scale": 1, "move_anim": -1, "death_anim": 0})",
         ErrorKind::InvalidValue, "", "invalid value: integer `-1`, expected u64"},
        {R"(true)", ErrorKind::InvalidType, "", "invalid type: boolean `true`, expected struct EnemyConfig"},
    });
}

// Death effects follow the same tagged scheme as ability effects but keep their own list of tags,
// so `time_rift`, valid for an ability, is unknown here.
TEST(DeathEffectReader, VariantsAndFailures) {
    EXPECT_EQ(
        expect_reads<DeathEffect>(R"({"type": "embers", "radius": 3, "duration": 4, "fire_rate_mult": 0.5})"),
        (DeathEffect{DeathEffect::Embers{3.0f, 4.0f, 0.5f}}));
    EXPECT_EQ(expect_reads<DeathEffect>(R"(["freeze_towers", 2.5, 3])"),
              (DeathEffect{DeathEffect::FreezeTowers{2.5f, 3.0f}}));
    // The tag comes last and the fields are reversed; they are still matched by name, giving
    // radius 2 and duration 3.
    EXPECT_EQ(expect_reads<DeathEffect>(R"({"duration": 3, "radius": 2, "type": "freeze_towers"})"),
              (DeathEffect{DeathEffect::FreezeTowers{2.0f, 3.0f}}));
    // Lengths count the fields after the tag, so a lone `["embers"]` has length 0. The wording for
    // too few elements differs from that for too many. With just two tags the message says "`a` or
    // `b`" instead of "one of". The repeated `type` in the last row is reported ahead of the
    // missing fields.
    expect_failures<DeathEffect>({
        {R"(["freeze_towers", 3])", ErrorKind::InvalidLength, "",
         "invalid length 1, expected struct variant DeathEffect::FreezeTowers with 2 elements"},
        {R"(["embers"])", ErrorKind::InvalidLength, "",
         "invalid length 0, expected struct variant DeathEffect::Embers with 3 elements"},
        {R"(["freeze_towers", 3, 2, 1])", ErrorKind::InvalidLength, "",
         "invalid length 3, expected 2 elements in sequence"},
        {R"({"type": "embers"})", ErrorKind::MissingField, "radius", "missing field `radius`"},
        {R"({"type": "time_rift", "radius": 2, "duration": 3})", ErrorKind::UnknownVariant, "time_rift",
         "unknown variant `time_rift`, expected `freeze_towers` or `embers`"},
        {R"({"type": "embers", "type": "embers"})", ErrorKind::DuplicateField, "type",
         "duplicate field `type`"},
    });
}

TEST(EnemyTraitReaders, BossAndPhases) {
    // Only `below` is required. The other members default to 1, 0 and no spawn.
    const BossPhase only_below = expect_reads<BossPhase>(R"({"below": 0.5})");
    EXPECT_EQ(only_below, (BossPhase{0.5f, 1.0f, 0.0f, std::nullopt}));
    EXPECT_EQ(expect_reads<BossPhase>("[0.5]"), only_below);
    EXPECT_EQ(expect_reads<BossPhase>(R"({"below": 0.5, "spawn": null})"), only_below);
    // The spawn is itself an array inside the positional form.
    EXPECT_EQ(expect_reads<BossPhase>(R"([0.3, 1.4, 0.25, ["imp", 3]])"),
              (BossPhase{0.3f, 1.4f, 0.25f, DeathSpawn{"imp", 3}}));

    // A boss without `phases` has an empty list, and the one-element array gives the same record.
    const BossConfig boss = expect_reads<BossConfig>(R"({"title": "The Warden"})");
    EXPECT_TRUE(boss.phases.empty());
    EXPECT_EQ(expect_reads<BossConfig>(R"(["The Warden"])"), boss);
    // Each phase chooses its own form, and `[0.3, 2]` leaves its last two members at their
    // defaults.
    EXPECT_EQ(
        expect_reads<BossConfig>(R"({"title": "W", "phases": [{"below": 0.6}, [0.3, 2]]})").phases.size(),
        2u);
    EXPECT_EQ(expect_reads<Brood>(R"({"enemy_id": "imp", "interval": 3, "count": 2})").interval, 3.0f);
}

TEST(EnemyTraitReaders, Failures) {
    // Neither end of the burrow range has a default, and the second `to` is refused instead of
    // replacing the first.
    expect_failures<Burrow>({
        {R"({"from": 0.2})", ErrorKind::MissingField, "to", "missing field `to`"},
        {R"({"from": 0.2, "to": 0.4, "to": 0.5})", ErrorKind::DuplicateField, "to", "duplicate field `to`"},
        {R"("0.2")", ErrorKind::InvalidType, "", "invalid type: string \"0.2\", expected struct Burrow"},
    });
    // A surplus value in an untagged record is a syntax error, whereas the tagged effects report a
    // length.
    expect_failures<HealAura>({
        {R"([2])", ErrorKind::InvalidLength, "",
         "invalid length 1, expected struct HealAura with 2 elements"},
        {R"([2, 5, 1])", ErrorKind::Syntax, "", "trailing characters"},
    });
    // A null `spawn` leaves the member empty but still counts as seen, so the second one is a
    // duplicate. A reader that judged repeats by whether the optional holds a value would miss
    // this.
    expect_failures<BossPhase>({
        {R"([])", ErrorKind::InvalidLength, "",
         "invalid length 0, expected struct BossPhase with 4 elements"},
        {R"({"below": 0.5, "spawn": null, "spawn": ["imp", 1]})", ErrorKind::DuplicateField, "spawn",
         "duplicate field `spawn`"},
        {R"({"below": 0.5, "speed_mult": null})", ErrorKind::InvalidType, "",
         "invalid type: null, expected f32"},
    });
    // A missing `phases` is fine but a null one is not. The error from the empty inner phase comes
    // out unchanged, with no mention of the boss around it.
    expect_failures<BossConfig>({
        {R"({"phases": []})", ErrorKind::MissingField, "title", "missing field `title`"},
        {R"({"title": "W", "phases": null})", ErrorKind::InvalidType, "",
         "invalid type: null, expected a sequence"},
        {R"({"title": "W", "phases": [[]]})", ErrorKind::InvalidLength, "",
         "invalid length 0, expected struct BossPhase with 4 elements"},
    });
    // A count has to be written as a whole number: 2.0 is the wrong type, -1 the right type but
    // out of range.
    expect_failures<DeathSpawn>({
        {R"({"enemy_id": "imp", "count": 2.0})", ErrorKind::InvalidType, "",
         "invalid type: floating point `2.0`, expected u64"},
        {R"({"enemy_id": "imp", "count": -1})", ErrorKind::InvalidValue, "",
         "invalid value: integer `-1`, expected u64"},
        {R"(["imp"])", ErrorKind::InvalidLength, "",
         "invalid length 1, expected struct DeathSpawn with 2 elements"},
    });
    // Key matching is case-sensitive, so `Below` is ignored and `below` is missing.
    expect_failures<Enrage>({
        {R"({"Below": 0.5, "speed_mult": 2})", ErrorKind::MissingField, "below", "missing field `below`"},
    });
}

} // namespace
