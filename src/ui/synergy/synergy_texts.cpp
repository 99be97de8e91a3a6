/*
 * Builds the synergy wording as plain strings from battle data and the configuration, without
 * touching the world. Links and matches carry indices into the configuration, which are checked
 * before use, and entries out of range are skipped. The results are lists of lines, so callers can
 * test for emptiness before joining them into one text.
 */
#include "ui/synergy/synergy_texts.hpp"

#include <algorithm>

namespace ew {

std::vector<std::string> synergy_hint_lines(const std::vector<sim::SynergyMatch>& matches,
                                            const sim::GameConfig& config,
                                            const std::set<std::string>& discovered) {
    // Repeats are judged by index, not by wording: matches 2, 5, 2 give two lines, and if both
    // synergies are undiscovered those two lines read the same.
    std::vector<std::uint64_t> taken;
    std::vector<std::string> lines;
    for (const sim::SynergyMatch& match : matches) {
        if (match.synergy >= config.synergies.size() ||
            std::find(taken.begin(), taken.end(), match.synergy) != taken.end())
            continue;
        taken.push_back(match.synergy);
        const sim::SynergyConfig& synergy = config.synergies[match.synergy];
        lines.push_back(discovered.contains(synergy.id) ? "+ " + synergy.name : "+ Unknown synergy");
    }
    return lines;
}

namespace {

// A missing tower or an unknown type gives an empty name, so the surrounding line is still built.
std::string type_name(const sim::GameConfig& config, const sim::SimTower* tower) {
    return tower != nullptr && tower->tower_type < config.towers.size()
               ? config.towers[tower->tower_type].name
               : std::string();
}

} // namespace

std::vector<std::string> synergy_panel_lines(const sim::Sim& battle, const sim::SimTower& selected) {
    std::vector<std::string> lines;
    if (!battle.config)
        return lines;
    const sim::GameConfig& config = *battle.config;
    for (const sim::SynergyLink& link : selected.synergy_links) {
        if (link.synergy >= config.synergies.size())
            continue;
        const sim::SynergyConfig& synergy = config.synergies[link.synergy];
        lines.push_back(synergy.name + " (from " + type_name(config, battle.tower_by_id(link.partner)) +
                        "): " + synergy.description);
    }
    // Givers keep no record of what they give, so every tower's links are searched for the
    // selected id; a tower with two such links adds two lines.
    for (const sim::SimTower& tower : battle.towers) {
        for (const sim::SynergyLink& link : tower.synergy_links) {
            if (link.partner != selected.id || link.synergy >= config.synergies.size())
                continue;
            lines.push_back("Gives " + config.synergies[link.synergy].name + " to " +
                            type_name(config, &tower));
        }
    }
    return lines;
}

std::string joined_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The break goes before every line but the first, so there is no trailing one and an empty
        // list gives an empty string.
        if (i > 0)
            out += '\n';
        out += lines[i];
    }
    return out;
}

} // namespace ew
