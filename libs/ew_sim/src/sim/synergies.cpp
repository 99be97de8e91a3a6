// Synergy links between neighbouring towers: which towers a tower type would link with at a cell,
// and the relinking of every tower after a build or a sale.

#include <algorithm>

#include "step_phases.hpp"

namespace ew::sim {

namespace {

// Takes the larger of the two axis distances, so diagonal neighbours are one cell apart: (2, 5) to
// (4, 4) gives 2 and 1, hence 2. Subtracting the smaller from the larger keeps the unsigned
// differences from wrapping round.
std::uint64_t cell_distance(Cell a, Cell b) {
    std::uint64_t dx = a.x > b.x ? a.x - b.x : b.x - a.x;
    std::uint64_t dy = a.y > b.y ? a.y - b.y : b.y - a.y;
    return std::max(dx, dy);
}

bool holds_synergy(const std::vector<SynergyLink>& links, std::uint64_t synergy) {
    return std::any_of(links.begin(), links.end(),
                       [synergy](const SynergyLink& l) { return l.synergy == synergy; });
}

} // namespace

// Gives a match for each fitting pair of synergy and placed tower, so a synergy appears several
// times when several partners are in reach. Matches come in order of synergy, then tower type,
// then place in the tower list, and recompute_synergies takes the first. With exclude set, the
// asking tower is left out, or a synergy between two towers of one type would match it with
// itself.
std::vector<SynergyMatch> Sim::synergy_partners(std::uint64_t tower_type, Cell cell, bool exclude,
                                                std::uint32_t excluded_id) const {
    const GameConfig& c = *config;
    std::string_view id = tower_type < c.towers.size() ? std::string_view(c.towers[tower_type].id) : "";
    std::vector<SynergyMatch> matches;
    for (std::size_t s = 0; s < c.synergies.size(); ++s) {
        const SynergyConfig& syn = c.synergies[s];
        bool owner_side;
        std::string_view other;
        // When a synergy names the same type on both ends, this test comes first, so each such
        // tower counts as the owner.
        if (syn.tower == id) {
            owner_side = true;
            other = syn.partner;
        } else if (syn.partner == id) {
            owner_side = false;
            other = syn.tower;
        } else {
            continue;
        }
        for (std::size_t t = 0; t < c.towers.size(); ++t) {
            if (c.towers[t].id != other)
                continue;
            for (const SimTower& placed : towers) {
                if (placed.tower_type != t || (exclude && placed.id == excluded_id))
                    continue;
                if (cell_distance(cell, placed.cell) <= syn.cells)
                    matches.push_back(SynergyMatch{s, placed.id, owner_side});
            }
        }
    }
    return matches;
}

void Sim::recompute_synergies() {
    // First every tower's new links, from its previous ones; only then are any replaced.
    std::vector<std::vector<SynergyLink>> new_links(towers.size());
    for (std::size_t i = 0; i < towers.size(); ++i) {
        const SimTower& tower = towers[i];
        for (const SynergyMatch& m : synergy_partners(tower.tower_type, tower.cell, true, tower.id)) {
            // Only the owner side gets the link and its bonuses, and a synergy counts once however
            // many partners stand near.
            if (!m.owner_side || holds_synergy(new_links[i], m.synergy))
                continue;
            auto previous = std::find_if(tower.synergy_links.begin(), tower.synergy_links.end(),
                                         [&](const SynergyLink& l) { return l.synergy == m.synergy; });
            // An earlier partner keeps the link while it stands.
            if (previous != tower.synergy_links.end() && tower_by_id(previous->partner))
                new_links[i].push_back(*previous);
            else
                new_links[i].push_back(SynergyLink{m.synergy, m.partner});
        }
    }

    std::vector<SimEvent::SynergyLinked> linked;
    for (std::size_t i = 0; i < towers.size(); ++i) {
        SimTower& tower = towers[i];
        // Compares synergies, not partners: a tower that lost its partner but has another in reach
        // gets a new link and no event. The test needs the old links, so it must run before they
        // are overwritten below.
        for (const SynergyLink& link : new_links[i])
            if (!holds_synergy(tower.synergy_links, link.synergy))
                linked.push_back({tower.id, link.partner, link.synergy});
        tower.synergy_specials.clear();
        tower.anti_air = false;
        // Starts from 1 each time, so repeated calls do not pile up; two links with damage factors
        // 1.2 and 1.5 then give 1.8.
        tower.synergy_damage_mult = 1.0f;
        tower.synergy_range_mult = 1.0f;
        tower.synergy_fire_rate_mult = 1.0f;
        for (const SynergyLink& link : new_links[i]) {
            const SynergyConfig& syn = config->synergies[link.synergy];
            tower.synergy_specials.insert(tower.synergy_specials.end(), syn.specials.begin(),
                                          syn.specials.end());
            tower.anti_air = tower.anti_air || syn.anti_air;
            tower.synergy_damage_mult *= syn.damage_mult;
            tower.synergy_range_mult *= syn.range_mult;
            tower.synergy_fire_rate_mult *= syn.fire_rate_mult;
        }
        tower.synergy_links = std::move(new_links[i]);
    }
    // Sent only after every tower has its new links and factors.
    for (const auto& event : linked)
        push(event);
}

} // namespace ew::sim
