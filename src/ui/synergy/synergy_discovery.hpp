#pragma once
// When two towers link: the save learns the synergy, and the player sees a banner the first time
// and the synergy's name floating over the tower every later time.

#include <set>
#include <string>

#include "eng/ui/visuals.hpp"

namespace eng {
class World;
}

namespace ew {

inline constexpr eng::ui::Color synergy_violet{0.8f, 0.62f, 1.0f, 1.0f};

enum class SynergyAnnouncement { Banner, Label };

// Adds the synergy to the discovered set: a banner when it was not there yet, else a label.
SynergyAnnouncement record_discovery(std::set<std::string>& discovered, const std::string& id);

// Per frame, in the battle visuals: every SynergyLinked event of the frame, in order, with both
// towers still standing and a synergy of the battle's list. Each plays the violet link glow at
// the receiving tower, new or known; the save is marked changed for each.
void announce_synergy_links(eng::World& world);

} // namespace ew
