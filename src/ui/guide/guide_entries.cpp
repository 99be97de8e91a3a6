/*
 * Works out which enemies a level's guide list shows and what each entry says. build_guide_entries
 * first gathers the enemies of all lower levels, then turns each enemy of the asked level into an
 * entry with its waves, releasers and new mark. Enemies travel as indices into the configuration,
 * and the two text builders at the end turn such results into display strings. Level and enemy
 * indices are used unchecked, so callers must pass valid ones.
 */
#include "ui/guide/guide_entries.hpp"

#include <algorithm>
#include <map>

namespace ew {

namespace {

// An id without an enemy arrives as an empty optional and is dropped. Refusing duplicates also
// ends the walk in collect_level_enemies when two types release each other.
void add_once(std::vector<std::uint64_t>& list, std::optional<std::uint64_t> index) {
    if (index && std::find(list.begin(), list.end(), *index) == list.end())
        list.push_back(*index);
}

} // namespace

std::vector<std::uint64_t> collect_level_enemies(const sim::GameConfig& config, std::uint64_t level) {
    std::vector<std::uint64_t> list;
    for (const sim::WaveConfig& wave : config.levels[level].waves)
        for (const sim::WaveEnemyGroup& group : wave.groups)
            add_once(list, config.enemy_index(group.enemy_id));
    // The list grows while it is walked, so releases of releases are listed too.
    for (std::size_t i = 0; i < list.size(); ++i) {
        // This refers into the configuration, not into the list, so it stays valid when add_once
        // makes the list reallocate.
        const sim::EnemyConfig& enemy = config.enemies[list[i]];
        if (enemy.on_death_spawn)
            add_once(list, config.enemy_index(enemy.on_death_spawn->enemy_id));
        if (enemy.brood)
            add_once(list, config.enemy_index(enemy.brood->enemy_id));
    }
    return list;
}

std::vector<std::uint64_t> collect_releasers(const sim::GameConfig& config, const std::string& id) {
    std::vector<std::uint64_t> out;
    for (std::uint64_t i = 0; i < config.enemies.size(); ++i) {
        const sim::EnemyConfig& e = config.enemies[i];
        if ((e.on_death_spawn && e.on_death_spawn->enemy_id == id) || (e.brood && e.brood->enemy_id == id))
            out.push_back(i);
    }
    return out;
}

GuideEntry build_guide_entry(const sim::GameConfig& config, std::uint64_t level, std::uint64_t enemy,
                             const std::vector<std::uint64_t>& earlier) {
    GuideEntry entry;
    entry.enemy = enemy;
    const sim::LevelConfig& l = config.levels[level];
    // Keyed by 1-based wave, so several groups of one enemy add up and come out ascending: groups
    // of 5 and 3 in the second wave give (2, 8). A type that is only released gets no appearances.
    std::map<std::uint64_t, std::uint64_t> counts;
    for (std::uint64_t w = 0; w < l.waves.size(); ++w)
        for (const sim::WaveEnemyGroup& group : l.waves[w].groups)
            if (config.enemy_index(group.enemy_id) == enemy)
                counts[w + 1] += l.group_count(group);
    entry.appearances.assign(counts.begin(), counts.end());
    entry.released_by = collect_releasers(config, config.enemies[enemy].id);
    // Level 0 has nothing before it, so without the first test its whole list would be marked new.
    entry.is_new = level != 0 && std::find(earlier.begin(), earlier.end(), enemy) == earlier.end();
    return entry;
}

std::vector<GuideEntry> build_guide_entries(const sim::GameConfig& config, std::uint64_t level) {
    std::vector<std::uint64_t> earlier;
    for (std::uint64_t l = 0; l < level; ++l) {
        const std::vector<std::uint64_t> those = collect_level_enemies(config, l);
        earlier.insert(earlier.end(), those.begin(), those.end());
    }
    std::vector<GuideEntry> entries;
    for (std::uint64_t enemy : collect_level_enemies(config, level))
        entries.push_back(build_guide_entry(config, level, enemy, earlier));
    return entries;
}

std::string collect_wave_numbers(const GuideEntry& entry) {
    std::string out;
    for (const auto& [wave, count] : entry.appearances)
        out += (out.empty() ? "" : ", ") + std::to_string(wave);
    return out;
}

std::string collect_enemy_names(const sim::GameConfig& config, const std::vector<std::uint64_t>& enemies) {
    std::string out;
    for (std::uint64_t i : enemies)
        out += (out.empty() ? "" : ", ") + config.enemies[i].name;
    return out;
}

} // namespace ew
