/*
 * Runs a battle without a player and condenses its events into one number, so that two runs can be
 * compared for exact equality. play feeds timed commands to a Sim as their steps come up, gathers
 * events and answers in a ReplayResult, and at the end runs the events through EventHasher. The
 * full_ functions extend the base config and script with abilities and their uses. Config and
 * script are tied together by position: commands name tower types, branches and abilities by index
 * in the config's lists, so reordering a list changes what a command does.
 */
#pragma once
// A whole battle played from a fixed command script, and a checksum of everything it reported.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fixtures.hpp"

namespace ew::sim::testing {

// 64-bit FNV-1a over the fields of the events, so that any change of order or arithmetic shows.
class EventHasher {
public:
    // The kind goes in ahead of the fields, so events of the same layout still differ: EnemyKilled
    // and EnemyDodged with id 5 feed equal field bytes after different kind bytes. A payload type
    // that no fields overload accepts fails to compile instead of being left out.
    void add(const SimEvent& e) {
        byte(static_cast<std::uint8_t>(e.kind()));
        std::visit([this](const auto& p) { fields(p); }, e.payload);
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
    void byte(std::uint8_t b) {
        h_ ^= b;
        h_ *= 0x100000001b3ULL;
    }
    // Shifts take the lowest byte first whatever the host's byte order, and the width is always
    // eight bytes: 0x0102 feeds 02, 01 and six zeros. The fixed width keeps neighbouring small
    // fields from running together.
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i)
            byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // Hashes the bit pattern, not the number, so a difference in the last bit shows, and 0.0f and
    // -0.0f count as different. 1.0f is 0x3F800000 and feeds 00 00 80 3F, then four zeros.
    void f32(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        u64(bits);
    }
    void point(Vec2 p) {
        f32(p.x);
        f32(p.z);
    }
    void fields(const SimEvent::WaveStarted& e) { u64(e.wave); }
    // The comma operator runs its operands left to right, so fields enter in the written order.
    // Swapping two of them changes the checksum of an unchanged battle.
    void fields(const SimEvent::EnemySpawned& e) { u64(e.id), u64(e.enemy_type); }
    void fields(const SimEvent::EnemyDamaged& e) {
        u64(e.area), u64(e.id), f32(e.amount), u64(static_cast<std::uint64_t>(e.source.kind)),
            u64(e.source.tower_type);
    }
    void fields(const SimEvent::EnemyKilled& e) { u64(e.id); }
    void fields(const SimEvent::EnemyDodged& e) { u64(e.id); }
    // Going through 32 bits first stops sign extension: a damage of -1 would feed FF four times
    // and then four zeros, not FF eight times.
    void fields(const SimEvent::EnemyLeaked& e) { u64(e.id), u64(static_cast<std::uint32_t>(e.damage)); }
    void fields(const SimEvent::TowerFired& e) { u64(e.tower_id), u64(e.projectile_id); }
    void fields(const SimEvent::ProjectileHit& e) {
        u64(e.projectile_id), f32(e.splash_radius), point(e.point), u64(e.tower_type);
    }
    void fields(const SimEvent::ChainArc& e) { point(e.from), point(e.to), u64(e.tower_type); }
    void fields(const SimEvent::AbilityUsed& e) { u64(e.ability), point(e.target); }
    void fields(const SimEvent::MeteorImpact& e) { f32(e.radius), point(e.point); }
    void fields(const SimEvent::EnemyEnraged& e) { u64(e.id); }
    void fields(const SimEvent::BossPhaseReached& e) { u64(e.id), u64(e.phase); }
    void fields(const SimEvent::ShieldPulse& e) { f32(e.radius), point(e.point); }
    void fields(const SimEvent::TowerDisabled& e) { u64(e.tower_id), f32(e.duration), point(e.source); }
    void fields(const SimEvent::TowerEmbered& e) { u64(e.tower_id), f32(e.duration); }
    void fields(const SimEvent::PoolCreated& e) {
        u64(e.pool_id), f32(e.radius), f32(e.duration), point(e.point), u64(e.tower_type);
    }
    void fields(const SimEvent::DeathBlast& e) { f32(e.radius), point(e.point); }
    void fields(const SimEvent::BarricadeRaised& e) { u64(e.barricade_id), point(e.point); }
    void fields(const SimEvent::BarricadeFallen& e) { u64(e.barricade_id), point(e.point); }
    void fields(const SimEvent::HolyStrike& e) { point(e.point); }
    void fields(const SimEvent::Eruption& e) { f32(e.duration), u64(e.cell.x), u64(e.cell.y); }
    void fields(const SimEvent::FloodRose& e) { u64(e.flood_level); }
    void fields(const SimEvent::SynergyLinked& e) { u64(e.tower_id), u64(e.partner_id), u64(e.synergy); }
    void fields(const SimEvent::Victory&) {}
    void fields(const SimEvent::Defeat&) {}
};

struct ScriptedCommand {
    // Counts from 0. play walks a script front to back, so entries must be in ascending step
    // order.
    int step; // applied before this step
    SimCommand command;
};

struct ReplayResult {
    std::vector<SimEvent> events;
    // One answer per command applied, refused ones included, at the same index as in the script.
    // Commands not yet due when the battle ends leave none.
    std::vector<CommandResult> answers;
    BattleOutcome outcome = BattleOutcome::Running;
    int steps = 0;
    std::int32_t gold = 0, lives = 0, score = 0;
    std::uint64_t checksum = 0;
};

// Plays the battle at dt = 1/60 until it ends (or max_steps), draining the events every step.
inline ReplayResult play(const GameConfig& config, const std::vector<ScriptedCommand>& script,
                         int max_steps) {
    Sim sim = make_sim(config);
    ReplayResult r;
    std::size_t next = 0;
    for (int step = 0; step < max_steps && sim.outcome == BattleOutcome::Running; ++step) {
        // Commands sharing a step all go in before it, in list order. Only the front entry is
        // looked at: with steps 3900 and 3400 in that order, the second would wait until 3900.
        for (; next < script.size() && script[next].step <= step; ++next)
            r.answers.push_back(sim.apply_command(script[next].command));
        sim.step(sixtieth);
        // The events of the step that ends the battle are still collected, since the outcome is
        // tested only afterwards.
        sim.drain_events_into(r.events);
        r.steps = step + 1;
    }
    EventHasher h;
    for (const SimEvent& e : r.events)
        h.add(e);
    r.checksum = h.value();
    r.outcome = sim.outcome;
    r.gold = sim.gold;
    r.lives = sim.lives;
    r.score = sim.score;
    return r;
}

// A field of 18 x 12 with two winding paths, a shrine, terrain, an eclipse and an eruption; four
// waves of walkers, flyers, healers, armoured and splitting enemies and a boss with phases; towers
// of every attack kind with branches, and two synergies.
inline GameConfig replay_config() {
    GameConfig c;
    c.player.sell_refund_ratio = 0.7f;
    c.difficulties = {make_difficulty(800, 20), make_difficulty(700, 15), make_difficulty(600, 10)};

    EnemyConfig grunt = make_enemy("grunt", 60.0f, 1.2f, 4, 1);
    EnemyConfig bat = make_enemy("bat", 40.0f, 1.8f, 5, 1);
    bat.is_flying = true;
    bat.evasion = 0.2f;
    EnemyConfig shaman = make_enemy("shaman", 80.0f, 1.0f, 8, 1);
    shaman.heal_aura = HealAura{2.0f, 6.0f};
    shaman.shield_aura = ShieldAura{2.5f, 15.0f, 3.0f};
    EnemyConfig knight = make_enemy("knight", 150.0f, 0.8f, 10, 2);
    knight.armor = 6.0f;
    knight.physical_resist = 0.2f;
    knight.enrage = Enrage{0.4f, 1.6f};
    knight.immune = {Immunity::Stun};
    EnemyConfig sack = make_enemy("sack", 90.0f, 1.0f, 6, 1);
    sack.on_death_spawn = DeathSpawn{"grunt", 2};
    sack.death_effect = DeathEffect{DeathEffect::Embers{2.0f, 3.0f, 0.6f}};
    EnemyConfig wisp = make_enemy("wisp", 70.0f, 1.3f, 6, 1);
    wisp.ethereal = Ethereal{2.0f, 0.8f};
    wisp.haste_aura = HasteAura{2.0f, 1.3f};
    EnemyConfig mole = make_enemy("mole", 100.0f, 1.0f, 7, 1);
    mole.burrow = Burrow{0.2f, 0.45f};
    mole.regen = 4.0f;
    EnemyConfig tyrant = make_enemy("tyrant", 1200.0f, 0.6f, 60, 5);
    tyrant.boss = BossConfig{"The Tyrant",
                             {BossPhase{0.7f, 1.3f, 0.2f, DeathSpawn{"grunt", 3}},
                              BossPhase{0.35f, 1.5f, 0.0f, DeathSpawn{"bat", 2}}}};
    tyrant.tower_disable = TowerDisable{3.0f, 2.0f, 5.0f};
    tyrant.death_effect = DeathEffect{DeathEffect::FreezeTowers{3.0f, 2.0f}};
    c.enemies = {grunt, bat, shaman, knight, sack, wisp, mole, tyrant};

    TowerConfig arbalest = make_tower("arbalest", 60, 3.2f, 1.5f, 14.0f);
    arbalest.can_target_flying = true;
    arbalest.projectile_speed = 14.0f;
    arbalest.branches = {
        BranchConfig{"marksman",
                     "Marksman",
                     "",
                     90,
                     1.5f,
                     1.0f,
                     1.2f,
                     std::nullopt,
                     std::nullopt,
                     {Special{Special::ArmorPierce{}}, Special{Special::Chain{2, 0.6f, 2.0f}}},
                     {}},
        BranchConfig{"volley", "Volley", "", 80, 0.8f, 1.8f, 1.0f, {}, {}, {}, {}}};
    TowerConfig catapult = make_tower("catapult", 90, 3.8f, 0.5f, 30.0f);
    catapult.splash_radius = 1.4f;
    catapult.projectile_speed = 7.0f;
    catapult.specials = {Special{Special::Pool{0.3f, 1.0f, 2.0f}}, Special{Special::ArmorShred{2.0f, 3.0f}}};
    catapult.branches = {BranchConfig{
        "plague", "Plague", "", 120, 1.1f, 1.0f, 1.0f, 1.8f, {}, {Special{Special::Contagion{}}}, {}}};
    TowerConfig obelisk = make_tower("frost_obelisk", 70, 2.8f, 1.0f, 6.0f);
    obelisk.slow_factor = 0.4f;
    obelisk.damage_type = DamageType::Magic;
    obelisk.specials = {Special{Special::Stun{0.3f}}, Special{Special::Vulnerable{1.3f, 2.0f}},
                        Special{Special::Burn{0.5f, 2.0f}}};
    TowerConfig spire = make_tower("arcane_spire", 110, 3.0f, 1.0f, 22.0f);
    spire.attack = AttackKind{AttackKind::Beam{0.6f, 2.5f}};
    spire.damage_type = DamageType::Magic;
    spire.specials = {Special{Special::Split{1}}, Special{Special::DeathBlast{1.5f, 0.15f}}};
    spire.ground_damage_mult = 0.9f;
    TowerConfig banner = make_tower("war_banner", 80, 2.5f, 0.0f, 0.0f);
    banner.attack = AttackKind{AttackKind::Support{1.25f, 1.1f, 1.2f}};
    banner.specials = {Special{Special::Reveal{}}};
    // The position here is the type number in C::Build: 0 arbalest, 1 catapult, 2 frost obelisk, 3
    // arcane spire, 4 war banner. New towers belong at the end, or the scripts build something
    // else.
    c.towers = {arbalest, catapult, obelisk, spire, banner};

    // The tower and partner strings must equal ids in c.towers, or the synergy never links. The
    // arbalest receives the bonuses; the obelisk only has to stand near it.
    SynergyConfig frost_volley{"frost_volley",
                               "Frost Volley",
                               "",
                               "arbalest",
                               "frost_obelisk",
                               2,
                               1.2f,
                               1.0f,
                               1.1f,
                               {Special{Special::VsSlowed{1.5f}}},
                               true};
    SynergyConfig siege{"siege", "Siege", "",    "catapult", "war_banner",
                        3,       1.0f,    1.15f, 1.0f,       {Special{Special::BonusVsAir{2.0f}}},
                        false};
    c.synergies = {frost_volley, siege};

    MapConfig map;
    map.grid_width = 18;
    map.grid_depth = 12;
    map.cell_size = 1.0f;
    map.theme = "ruins";
    // Both paths end in column 17, the last of 18, and they cross twice: at {9, 8}, where the
    // second path's column 9 meets the first one's row 8, and at {12, 5}, where the first path's
    // column 12 meets the second one's row 5. The scripted builds keep off both paths.
    map.waypoints = {{0, 2}, {6, 2}, {6, 8}, {12, 8}, {12, 3}, {17, 3}};
    map.extra_paths = {{{0, 10}, {9, 10}, {9, 5}, {17, 5}}};
    map.shrines = {{7, 4}};
    map.blocked = {{15, 10}, {16, 10}};

    auto g = [](std::string id, std::uint64_t count, float interval, std::optional<std::uint64_t> path = {}) {
        WaveEnemyGroup grp = group(std::move(id), count, interval);
        grp.path = path;
        return grp;
    };
    LevelConfig level =
        make_level({wave_of({g("grunt", 8, 0.8f), g("bat", 4, 1.2f, 1)}),
                    wave_of({g("shaman", 2, 2.0f), g("knight", 4, 1.5f), g("sack", 3, 1.0f, 1)}),
                    wave_of({g("wisp", 6, 0.7f), g("mole", 5, 1.0f), g("grunt", 10, 0.3f)}),
                    wave_of({g("tyrant", 1, 1.0f, 0), g("knight", 3, 2.0f, 1), g("bat", 6, 0.5f)})},
                   map);
    level.hp_ramp = 0.2f;
    level.bonus_gold = 50;
    level.mix = {{"grunt", 1.25f}};
    // The first list holds the zero-based waves a modifier applies to; empty means no restriction.
    // So the eclipse covers the last two of the four waves and the range change only the last. The
    // terrain cells {6, 4} to {6, 6} lie on the first path's leg along column 6.
    level.modifiers = {{{}, {ModifierKind::Terrain{{{6, 4}, {6, 5}, {6, 6}}, 0.6f}}},
                       {{2, 3}, {ModifierKind::Eclipse{0.15f}}},
                       {{1, 2, 3}, {ModifierKind::Eruption{6.0f, 3.0f}}},
                       {{}, {ModifierKind::Shrines{1.3f, 1.2f}}},
                       {{3}, {ModifierKind::TowerRange{0.9f}}}};
    c.levels = {level};
    return c;
}

inline std::vector<ScriptedCommand> replay_script() {
    using C = SimCommand;
    // Ids follow the order of building and later commands rely on it: 3 is the catapult and 4 the
    // banner, so the builds at step 0 cannot be swapped freely. The banner at {8, 5} is one cell
    // from the catapult at {7, 4}; rebuilt at {8, 6} it is max(1, 2) = 2 away. Tower 1 is upgraded
    // at 600 and branched at 900, hence the wrong stage at 3000.
    return {
        {0, {C::Build{0, {5, 3}}}}, // arbalest, id 1
        {0, {C::Build{2, {5, 4}}}}, // frost obelisk beside it: synergy
        {0, {C::Build{1, {7, 4}}}}, // catapult on the shrine
        {0, {C::Build{4, {8, 5}}}}, // banner: supports and links the catapult
        {0, {C::Build{0, {8, 9}}}}, // by the second path, where sacks die in embers
        {0, {C::NextWave{}}},
        {30, {C::Build{3, {10, 7}}}}, // beam
        {200, {C::SetTargeting{1, TargetMode::Strongest}}},
        {600, {C::Upgrade{1}}},
        {660, {C::NextWave{}}}, // early call while wave 0 may still spawn
        {900, {C::ChooseBranch{1, 0}}},
        {1200, {C::Build{0, {11, 4}}}},
        {1500, {C::Upgrade{3}}},
        {1800, {C::ChooseBranch{3, 0}}},
        {2100, {C::SetTargeting{2, TargetMode::Nearest}}},
        {2400, {C::Sell{4}}},           // the banner goes: the siege link drops
        {2460, {C::Build{4, {8, 6}}}},  // and comes back
        {3000, {C::Build{99, {1, 1}}}}, // refused: unknown type
        {3000, {C::Upgrade{1}}},        // refused: wrong stage
    };
}

// The same battle with all seven abilities at hand.
inline GameConfig full_replay_config() {
    GameConfig c = replay_config();
    auto ability = [](std::string id, float cooldown, AbilityEffect effect) {
        return AbilityConfig{id, id, "", cooldown, effect, 0, {}};
    };
    // UseAbility takes the position in this list, 0 to 6, so 7 is the first index to be refused.
    c.abilities = {ability("meteor", 20.0f, AbilityEffect{AbilityEffect::Meteor{150.0f, 2.0f, 0.8f}}),
                   ability("blizzard", 25.0f, AbilityEffect{AbilityEffect::Blizzard{0.4f, 5.0f}}),
                   ability("barricade", 30.0f, AbilityEffect{AbilityEffect::Barricade{120.0f, 8.0f}}),
                   ability("time_rift", 25.0f, AbilityEffect{AbilityEffect::TimeRift{2.5f, 2.0f}}),
                   ability("holy_strike", 30.0f, AbilityEffect{AbilityEffect::HolyStrike{3, 90.0f}}),
                   ability("gold_rush", 40.0f, AbilityEffect{AbilityEffect::GoldRush{1.5f, 10.0f}}),
                   ability("war_horn", 35.0f, AbilityEffect{AbilityEffect::WarHorn{1.4f, 6.0f}})};
    return c;
}

// The script above with every ability used, some more than once, and some uses refused.
inline std::vector<ScriptedCommand> full_replay_script() {
    using C = SimCommand;
    std::vector<ScriptedCommand> script = replay_script();
    // At 60 steps a second, barricade's cooldown of 30 seconds is 1800 steps: 720 comes too soon
    // after 700, while 3400 is late enough. Holy strike also needs 1800 and gets 3900 - 2000 =
    // 1900, so a slightly longer cooldown would turn its second use into a refusal. Targets are
    // points in the world, not cells, hence the negative coordinates.
    const std::vector<ScriptedCommand> uses = {
        {400, {C::UseAbility{5, {}}}},             // gold rush through the first kills
        {700, {C::UseAbility{2, {-4.0f, -3.0f}}}}, // barricade on the main path
        {720, {C::UseAbility{2, {-4.0f, -3.0f}}}}, // refused: cooling down
        {1000, {C::UseAbility{0, {-3.5f, 1.5f}}}}, // meteor
        {1300, {C::UseAbility{1, {}}}},            // blizzard
        {1700, {C::UseAbility{3, {-3.5f, 2.5f}}}}, // time rift
        {2000, {C::UseAbility{4, {}}}},            // holy strike
        {2200, {C::UseAbility{6, {}}}},            // war horn
        {2300, {C::UseAbility{7, {}}}},            // refused: unknown ability
        {2700, {C::UseAbility{0, {0.5f, -0.5f}}}},
        {3900, {C::UseAbility{4, {}}}},
        {3400, {C::UseAbility{2, {3.5f, 2.5f}}}},
    };
    script.insert(script.end(), uses.begin(), uses.end());
    // The uses were appended behind step 3000 and are not in order themselves; unsorted, the one
    // for step 400 would be held back until 3000. The sort has to be stable, because the builds at
    // step 0 must keep the order that sets their ids and stay ahead of NextWave.
    std::stable_sort(script.begin(), script.end(),
                     [](const ScriptedCommand& a, const ScriptedCommand& b) { return a.step < b.step; });
    return script;
}

} // namespace ew::sim::testing
