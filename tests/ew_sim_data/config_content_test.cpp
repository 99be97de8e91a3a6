// The shipped config.json: it loads, it holds the ids that code elsewhere relies on, in their
// order, and every name one record uses for another resolves. The loader checks none of these
// references, so a typo here would only show up as something silently missing in a battle.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ew/sim/grid/grid.hpp"
#include "shipped_data.hpp"

namespace ew::sim::balance {
namespace {

class ShippedConfig : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests below can
    // dereference config without checking it.
    void SetUp() override {
        std::string error;
        config = shipped_config(&error);
        ASSERT_NE(config, nullptr) << "config.json does not load: " << error;
    }
    std::shared_ptr<const GameConfig> config;
};

// Accepts # and exactly six hex digits in either case: "#1a2B3c" passes, "#fff" fails on its
// length. The length is tested first, so the character at index 0 exists when it is read.
bool is_hex_colour(const std::string& text) {
    return text.size() == 7 && text[0] == '#' &&
           std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(c) != 0; });
}

// Every enemy type a level can send: its wave groups, and whatever those release.
std::set<std::string> enemies_in_level(const GameConfig& config, const LevelConfig& level) {
    std::set<std::string> ids;
    std::vector<std::string> todo;
    for (const WaveConfig& wave : level.waves)
        for (const WaveEnemyGroup& group : wave.groups)
            todo.push_back(group.enemy_id);
    // Works through a list of ids still to visit. An id is followed only the first time it enters
    // ids, so enemies that release each other end the loop: A adds B, B adds A again, and the
    // second A is skipped.
    while (!todo.empty()) {
        // Copied, not referenced, because pop_back destroys the element while the id is still
        // needed below.
        const std::string id = todo.back();
        todo.pop_back();
        const EnemyConfig* enemy = config.enemy(id);
        // An id the config does not know is left out of the result, so callers may look up every
        // returned id without a null check. Unknown ids are reported by
        // EveryIdThatOneRecordNamesExists.
        if (enemy == nullptr || !ids.insert(id).second)
            continue;
        if (enemy->on_death_spawn)
            todo.push_back(enemy->on_death_spawn->enemy_id);
        if (enemy->brood)
            todo.push_back(enemy->brood->enemy_id);
        if (enemy->boss)
            for (const BossPhase& phase : enemy->boss->phases)
                if (phase.spawn)
                    todo.push_back(phase.spawn->enemy_id);
    }
    return ids;
}

// Compares by position, so a reordered tower or a swapped pair of branches fails just as a renamed
// one does. Adding a tower to the config means adding its row here at the same index.
TEST_F(ShippedConfig, TowersAndTheirBranchesHaveTheFixedIdsInOrder) {
    struct Expected {
        const char* tower;
        const char* first_branch;
        const char* second_branch;
    };
    const std::vector<Expected> expected = {
        {"arbalest", "marksman", "repeater"},      {"catapult", "firestorm", "crusher"},
        {"frost_obelisk", "glacier", "frostbite"}, {"arcane_spire", "chain_lightning", "void_lance"},
        {"skyhunter", "flak", "dragonslayer"},     {"plague_mortar", "rot", "acid"},
        {"sun_lens", "prism", "solar_flare"},      {"warding_beacon", "grimarch", "seer"},
    };
    // Fatal on purpose: the loop indexes both lists with the same i, and a shorter config list
    // would be read past its end. The check for two branches below guards branches[0] and
    // branches[1] in the same way.
    ASSERT_EQ(config->towers.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TowerConfig& tower = config->towers[i];
        EXPECT_EQ(tower.id, expected[i].tower) << "tower " << i;
        ASSERT_EQ(tower.branches.size(), 2u) << tower.id;
        EXPECT_EQ(tower.branches[0].id, expected[i].first_branch) << tower.id;
        EXPECT_EQ(tower.branches[1].id, expected[i].second_branch) << tower.id;
        EXPECT_FALSE(tower.name.empty()) << tower.id;
        EXPECT_TRUE(is_hex_colour(tower.color_hex)) << tower.id;
    }
    // The support tower is the one that attacks nothing.
    for (const TowerConfig& tower : config->towers) {
        // Comparing the two booleans checks both directions: warding_beacon must have the Support
        // attack, and no other tower may have it.
        EXPECT_EQ(std::holds_alternative<AttackKind::Support>(tower.attack.value),
                  tower.id == "warding_beacon")
            << tower.id;
    }
}

// The position of an ability ties three things together: its id, its place in the config and the
// kind number of its effect.
TEST_F(ShippedConfig, AbilitiesHaveTheFixedIdsOneEffectKindEach) {
    const std::vector<std::string> ids = {"meteor",      "blizzard",  "barricade", "time_rift",
                                          "holy_strike", "gold_rush", "war_horn"};
    ASSERT_EQ(config->abilities.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const AbilityConfig& ability = config->abilities[i];
        EXPECT_EQ(ability.id, ids[i]);
        // The effect's kind number must equal the ability's index, so barricade at index 2 has to
        // carry effect kind 2. Reordering the abilities alone breaks this even when each keeps its
        // own effect.
        EXPECT_EQ(ability.effect.kind(), i) << ability.id << " carries another ability's effect";
        EXPECT_GT(ability.cooldown, 0.0f) << ability.id;
        // Fatal because the next line dereferences the optional colour.
        ASSERT_TRUE(ability.color_hex.has_value()) << ability.id;
        EXPECT_TRUE(is_hex_colour(*ability.color_hex)) << ability.id;
    }
    // The default loadout is usable from the first levels on.
    const std::vector<std::string> loadout = {"meteor", "blizzard", "barricade"};
    // The expected values are positions in the ability list: meteor, blizzard and barricade stand
    // at 0, 1 and 2.
    EXPECT_EQ(config->battle_abilities(2, loadout, 3), (std::vector<std::uint64_t>{0, 1, 2}));
}

// Pins the normal difficulty to exact numbers and the other two only relative to it, so easy and
// hard can be tuned without touching this test as long as they stay on their side of normal.
TEST_F(ShippedConfig, NormalDifficultyStartsWith150GoldAnd20Lives) {
    const DifficultiesConfig& d = config->difficulties;
    EXPECT_EQ(d.normal.starting_gold, 150);
    EXPECT_EQ(d.normal.lives, 20);
    // An exact float comparison works here because 1.0 has an exact binary form.
    EXPECT_EQ(d.normal.enemy_hp_mult, 1.0f);
    EXPECT_EQ(d.normal.enemy_speed_mult, 1.0f);
    EXPECT_EQ(d.normal.gold_reward_mult, 1.0f);
    EXPECT_EQ(d.easy.name, "Easy");
    EXPECT_EQ(d.normal.name, "Normal");
    EXPECT_EQ(d.hard.name, "Hard");
    // Easy is gentler and hard harsher than normal in every number.
    EXPECT_LT(d.easy.enemy_hp_mult, d.normal.enemy_hp_mult);
    // The direction flips between the figures: a harder setting has a higher health multiplier but
    // fewer lives and less starting gold.
    EXPECT_GT(d.hard.enemy_hp_mult, d.normal.enemy_hp_mult);
    EXPECT_GT(d.easy.lives, d.normal.lives);
    EXPECT_LT(d.hard.lives, d.normal.lives);
    EXPECT_GT(d.easy.starting_gold, d.normal.starting_gold);
    EXPECT_LT(d.hard.starting_gold, d.normal.starting_gold);
    // Both bounds are strict, so a ratio of exactly 0 or exactly 1 fails too.
    EXPECT_GT(config->player.sell_refund_ratio, 0.0f);
    EXPECT_LT(config->player.sell_refund_ratio, 1.0f);
}

// Levels are taken in config order, four to an act, so moving a level can change which one has to
// carry the boss.
TEST_F(ShippedConfig, SixteenCampaignLevelsInFourActsEachEndingWithABoss) {
    ASSERT_EQ(config->levels.size(), 16u);
    std::set<std::uint64_t> level_ids;
    for (std::size_t i = 0; i < config->levels.size(); ++i) {
        const LevelConfig& level = config->levels[i];
        EXPECT_LT(level.level_id, 1000u) << level.name << ": ids from 1000 on are Gauntlet floors";
        // insert reports false for an id that is already in the set, which makes a repeated level
        // id fail at the second level that uses it.
        EXPECT_TRUE(level_ids.insert(level.level_id).second) << level.name;
        EXPECT_FALSE(level.name.empty());
        EXPECT_TRUE(level.challenges.has_value()) << level.name << " has no challenge tuning";
        EXPECT_FALSE(level.waves.empty()) << level.name;
    }
    for (std::size_t act = 0; act < 4; ++act) {
        // The last level of each act stands at index 3, 7, 11 and 15; the fatal check for 16
        // levels keeps these in range.
        const LevelConfig& last = config->levels[act * 4 + 3];
        // Goes through everything the level can release, so a boss that another enemy spawns
        // counts as well as one placed directly in a wave.
        const auto sent = enemies_in_level(*config, last);
        const bool boss_with_phases = std::any_of(sent.begin(), sent.end(), [&](const std::string& id) {
            const EnemyConfig* e = config->enemy(id);
            // The pointer needs no null check because enemies_in_level returns only ids the config
            // knows. A boss record without phases does not satisfy the act.
            return e->boss.has_value() && !e->boss->phases.empty();
        });
        EXPECT_TRUE(boss_with_phases) << "act " << act + 1 << " ends on " << last.name << " without a boss";
    }
}

// Checks the themes from both sides. The test inside the loop names the level with an unlisted
// theme, and the set comparison at the end fails when a listed theme is used by no level.
TEST_F(ShippedConfig, LevelsUseEveryThemeTheVisualsKnowAndNoOther) {
    const std::set<std::string> themes = {"sky",     "void",    "hell",     "frost",  "swamp",
                                          "ruins",   "storm",   "desert",   "canyon", "sunken",
                                          "volcano", "crystal", "graveyard"};
    std::set<std::string> used;
    for (const LevelConfig& level : config->levels) {
        EXPECT_EQ(themes.count(level.map.theme), 1u) << level.name << ": " << level.map.theme;
        used.insert(level.map.theme);
    }
    EXPECT_EQ(used, themes);
}

// Collects the tag of each modifier in the levels and expects exactly the tags 0 to 5. A missing
// tag fails, and so does a level using a tag beyond 5, so a new kind that a level uses has to be
// added to this set.
TEST_F(ShippedConfig, EveryLevelModifierKindIsUsedSomewhere) {
    std::set<std::size_t> kinds;
    for (const LevelConfig& level : config->levels)
        for (const LevelModifier& modifier : level.modifiers)
            kinds.insert(modifier.kind.tag());
    EXPECT_EQ(kinds, (std::set<std::size_t>{0, 1, 2, 3, 4, 5}));
}

TEST_F(ShippedConfig, EnemiesCoverEveryTraitAndEveryLook) {
    using Has = std::function<bool(const EnemyConfig&)>;
    // Builds one predicate per immunity. The inner lambda copies which, because the returned
    // function is called long after immune_to has returned.
    const auto immune_to = [](Immunity which) {
        return Has([which](const EnemyConfig& e) {
            return std::find(e.immune.begin(), e.immune.end(), which) != e.immune.end();
        });
    };
    // Each row pairs a label for the failure message with a test on one enemy. Optional parts are
    // checked for presence before their content is read, as with death_effect and its tag; an
    // enemy without is_flying counts as ground.
    const std::vector<std::pair<const char*, Has>> traits = {
        {"flying", [](const EnemyConfig& e) { return e.is_flying.value_or(false); }},
        {"ground", [](const EnemyConfig& e) { return !e.is_flying.value_or(false); }},
        {"armor", [](const EnemyConfig& e) { return e.armor > 0.0f; }},
        {"shield", [](const EnemyConfig& e) { return e.shield > 0.0f; }},
        {"regen", [](const EnemyConfig& e) { return e.regen > 0.0f; }},
        {"physical_resist", [](const EnemyConfig& e) { return e.physical_resist > 0.0f; }},
        {"magic_resist", [](const EnemyConfig& e) { return e.magic_resist > 0.0f; }},
        {"evasion", [](const EnemyConfig& e) { return e.evasion > 0.0f; }},
        {"heal_aura", [](const EnemyConfig& e) { return e.heal_aura.has_value(); }},
        {"on_death_spawn", [](const EnemyConfig& e) { return e.on_death_spawn.has_value(); }},
        {"enrage", [](const EnemyConfig& e) { return e.enrage.has_value(); }},
        {"brood", [](const EnemyConfig& e) { return e.brood.has_value(); }},
        {"ethereal", [](const EnemyConfig& e) { return e.ethereal.has_value(); }},
        {"burrow", [](const EnemyConfig& e) { return e.burrow.has_value(); }},
        {"shield_aura", [](const EnemyConfig& e) { return e.shield_aura.has_value(); }},
        {"haste_aura", [](const EnemyConfig& e) { return e.haste_aura.has_value(); }},
        {"tower_disable", [](const EnemyConfig& e) { return e.tower_disable.has_value(); }},
        {"freeze_towers", [](const EnemyConfig& e) { return e.death_effect && e.death_effect->tag() == 0; }},
        {"embers", [](const EnemyConfig& e) { return e.death_effect && e.death_effect->tag() == 1; }},
        {"boss", [](const EnemyConfig& e) { return e.boss.has_value(); }},
        {"immune burn", immune_to(Immunity::Burn)},
        {"immune slow", immune_to(Immunity::Slow)},
        {"immune stun", immune_to(Immunity::Stun)},
        {"stone look",
         [](const EnemyConfig& e) { return e.material == std::optional<std::string>("stone"); }},
        {"ghost look", [](const EnemyConfig& e) { return e.ghost; }},
    };
    for (const auto& [trait, has] : traits) {
        // One matching enemy is enough for a trait, and a single enemy may cover several rows.
        // Removing or retuning the last enemy with a trait makes this fail with the row's label.
        EXPECT_TRUE(std::any_of(config->enemies.begin(), config->enemies.end(), has))
            << "no enemy with " << trait;
    }

    const std::set<std::string> looks = {"rage",  "brood", "ember", "ghost",     "shaman", "dust",
                                         "frost", "void",  "boss",  "boss_fire", "runes"};
    std::set<std::string> used;
    // Enemies without an aura are passed over. For the others the check works as it does for the
    // themes: each aura must be listed, and each listed look must be worn by at least one enemy.
    for (const EnemyConfig& e : config->enemies)
        if (e.aura) {
            EXPECT_EQ(looks.count(*e.aura), 1u)
                << e.id << " has an aura the visuals do not know: " << *e.aura;
            used.insert(*e.aura);
        }
    EXPECT_EQ(used, looks);
}

TEST_F(ShippedConfig, EnemyModelsAndColoursAreWellFormed) {
    for (const EnemyConfig& e : config->enemies) {
        // rfind with position 0 can match only at the very start, so this is a prefix test:
        // "models/x.glb" gives 0, while "old/models/x.glb" gives npos.
        EXPECT_EQ(e.model.rfind("models/", 0), 0u) << e.id << ": " << e.model;
        // The length is tested first because size() - 4 would wrap around for a shorter name, and
        // compare throws when its position lies past the end.
        EXPECT_TRUE(e.model.size() > 4 && e.model.compare(e.model.size() - 4, 4, ".glb") == 0) << e.id;
        EXPECT_GT(e.model_scale, 0.0f) << e.id;
        EXPECT_TRUE(is_hex_colour(e.color_hex)) << e.id;
        // Tint and glow are optional, so an unset one passes and a set one must be a full hex
        // colour.
        for (const auto& colour : {e.tint, e.glow})
            if (colour) {
                EXPECT_TRUE(is_hex_colour(*colour)) << e.id << ": " << *colour;
            }
        EXPECT_GT(e.health, 0.0f) << e.id;
        EXPECT_GT(e.speed, 0.0f) << e.id;
        EXPECT_GE(e.damage_to_base, 1) << e.id;
    }
}

// Follows the references between records: waves, level mixes, spawns, synergies and codex
// branches. A new field that names an enemy or a tower needs its own check here.
TEST_F(ShippedConfig, EveryIdThatOneRecordNamesExists) {
    const auto enemy_known = [&](const std::string& id) { return config->enemy(id) != nullptr; };
    const auto tower_known = [&](const std::string& id) { return config->tower(id) != nullptr; };
    for (const LevelConfig& level : config->levels) {
        for (const WaveConfig& wave : level.waves)
            for (const WaveEnemyGroup& group : wave.groups) {
                EXPECT_TRUE(enemy_known(group.enemy_id)) << level.name << " sends " << group.enemy_id;
                // A group also has to send at least one enemy with a positive interval; an
                // existing id alone is not enough.
                EXPECT_GT(group.count, 0u) << level.name;
                EXPECT_GT(group.interval, 0.0f) << level.name;
            }
        for (const auto& [id, factor] : level.mix) {
            EXPECT_TRUE(enemy_known(id)) << level.name << " mixes " << id;
        }
    }
    for (const EnemyConfig& e : config->enemies) {
        if (e.on_death_spawn) {
            EXPECT_TRUE(enemy_known(e.on_death_spawn->enemy_id)) << e.id;
        }
        if (e.brood) {
            EXPECT_TRUE(enemy_known(e.brood->enemy_id)) << e.id;
        }
        // Phases may come without a spawn, so only those that have one are looked up.
        if (e.boss)
            for (const BossPhase& phase : e.boss->phases)
                if (phase.spawn) {
                    EXPECT_TRUE(enemy_known(phase.spawn->enemy_id)) << e.id;
                }
    }
    for (const SynergyConfig& s : config->synergies) {
        EXPECT_TRUE(tower_known(s.tower)) << s.id;
        EXPECT_TRUE(tower_known(s.partner)) << s.id;
    }
    // A branch with an empty tower list passes here without any lookup; the codex test counts such
    // a branch as global.
    for (const CodexBranch& branch : config->codex)
        for (const std::string& id : branch.towers) {
            EXPECT_TRUE(tower_known(id)) << branch.id << " names " << id;
        }
}

// Builds the set of permitted icon names first, then holds each codex branch against it. Names
// derived from the config follow the ids, so tower sun_lens allows "tower_sun_lens", and renaming
// a tower also renames its icon.
TEST_F(ShippedConfig, CodexHasGlobalAndTowerBranchesWithIconsTheInterfaceLoads) {
    // The fixed icon names the interface loads, plus one per tower, enemy and ability.
    std::set<std::string> icons = {"upgrade", "gold",   "castle", "hourglass", "star",
                                   "codex",   "trophy", "lives",  "target",    "challenge"};
    for (const TowerConfig& t : config->towers)
        icons.insert("tower_" + t.id);
    for (const AbilityConfig& a : config->abilities)
        icons.insert("ability_" + a.id);
    // A branch without towers sets global and one that lists towers sets limited; the conditional
    // below picks which flag to assign. Both must be set by the end, so the codex needs at least
    // one branch of each sort.
    bool global = false;
    bool limited = false;
    for (const CodexBranch& branch : config->codex) {
        EXPECT_EQ(icons.count(branch.icon), 1u) << branch.id << ": " << branch.icon;
        EXPECT_TRUE(is_hex_colour(branch.color_hex)) << branch.id;
        EXPECT_FALSE(branch.ranks.empty()) << branch.id;
        (branch.towers.empty() ? global : limited) = true;
    }
    EXPECT_TRUE(global);
    EXPECT_TRUE(limited);
    EXPECT_FALSE(config->synergies.empty());
}

// Rebuilds the grid of each map and checks the listed cells against it. Shrines and flood water
// belong on free cells, while terrain modifiers belong on path cells.
TEST_F(ShippedConfig, MapsKeepTheirCellsOnTheGridAndOffTheRoad) {
    for (const LevelConfig& level : config->levels) {
        const MapConfig& map = level.map;
        const Grid grid = Grid::from_map(map);
        // The comparison is strict because cells count from 0: a width of 12 allows x up to 11.
        const auto on_grid = [&](Cell c) { return c.x < map.grid_width && c.y < map.grid_depth; };
        // on_grid comes first so that the grid is asked only about cells inside the map; the
        // terrain check below keeps the same order.
        const auto free_ground = [&](Cell c) { return on_grid(c) && grid.kind(c) == CellKind::Free; };
        // The main path and the extra ones go into one list so that the same checks cover them
        // all.
        std::vector<std::vector<Cell>> paths = {map.waypoints};
        paths.insert(paths.end(), map.extra_paths.begin(), map.extra_paths.end());
        for (const auto& path : paths) {
            // Two points are the least that can form a stretch of road. Being fatal, a shorter
            // path ends the whole test, and the levels after it are not checked in that run.
            ASSERT_GE(path.size(), 2u) << level.name;
            for (const Cell c : path) {
                EXPECT_TRUE(on_grid(c)) << level.name;
            }
        }
        for (const Cell c : map.shrines) {
            EXPECT_TRUE(free_ground(c)) << level.name << ": a shrine nobody can build on";
        }
        for (const LevelModifier& modifier : level.modifiers) {
            // get_if yields null when the modifier is of another kind, so modifiers that are
            // neither Flood nor Terrain pass through both branches untouched.
            if (const auto* flood = std::get_if<ModifierKind::Flood>(&modifier.kind.value))
                for (const auto& stage : flood->levels)
                    for (const Cell c : stage) {
                        EXPECT_TRUE(free_ground(c))
                            << level.name << ": flood water outside the building ground";
                    }
            if (const auto* terrain = std::get_if<ModifierKind::Terrain>(&modifier.kind.value))
                for (const Cell c : terrain->cells) {
                    EXPECT_TRUE(on_grid(c) && grid.kind(c) == CellKind::Path)
                        << level.name << ": ground off the road";
                }
        }
    }
}

// Ties unlock levels to the size of the campaign, so shortening the campaign can make this fail
// without any change to a tower or an ability.
TEST_F(ShippedConfig, TowersAndAbilitiesUnlockWithinTheCampaign) {
    // The tutorial starts with the first tower; the Old Guard's three towers come first.
    EXPECT_EQ(config->towers.front().id, "arbalest");
    EXPECT_EQ(config->towers.front().unlock_level, 0u);
    for (const char* id : {"arbalest", "catapult", "frost_obelisk"}) {
        EXPECT_LE(config->tower(id)->unlock_level, 2u) << id;
    }
    for (const TowerConfig& t : config->towers) {
        // With the 16 levels the campaign test requires, the highest unlock_level that passes is
        // 15.
        EXPECT_LT(t.unlock_level, config->levels.size()) << t.id;
    }
    for (const AbilityConfig& a : config->abilities) {
        EXPECT_LT(a.unlock_level, config->levels.size()) << a.id;
    }
}

} // namespace
} // namespace ew::sim::balance
