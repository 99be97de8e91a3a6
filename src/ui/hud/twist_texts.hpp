#pragma once
// The one-line descriptions of a level's twists (weather, ground, shrines, eruptions, water,
// eclipse, and the map's second gate and rising dead) and the HUD line that joins them.

#include <string>
#include <vector>

#include "eng/ui/ui_components.hpp"
#include "ew/sim/config/level_config.hpp"
#include "ew/sim/sim/sim.hpp"

namespace ew {

struct TwistLine {
    std::string text;
    bool active = false; // the twist is in force at this moment
};

// One modifier's description on a map of the theme (compared exactly: "Storm" is not "storm").
std::string level_twist_text(const sim::ModifierKind& kind, const std::string& theme);

// Every modifier of the battle's level in order. A modifier limited to some waves names them
// ("(waves 3, 5)") while it is not in force; one in force counts as active once a wave started.
std::vector<TwistLine> level_twist_lines(const sim::Sim& battle);

struct TwistLook {
    std::string text;
    eng::ui::Color colour;
    friend bool operator==(const TwistLook&, const TwistLook&) = default;
};

// The HUD's twist line: the modifier lines, then the map's lines (never active), joined by
// "  ·  "; orange while any twist is in force, muted otherwise.
TwistLook battle_twist_look(const sim::Sim& battle);

} // namespace ew
