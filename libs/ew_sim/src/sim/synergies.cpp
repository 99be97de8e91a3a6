// Synergy links between neighbouring towers.

#include "step_phases.hpp"

namespace ew::sim {

std::vector<SynergyMatch> Sim::synergy_partners(std::uint64_t, Cell, bool, std::uint32_t) const {
    return {};
}

void Sim::recompute_synergies() {}

} // namespace ew::sim
