#pragma once
// A tower put out of action (frozen, voided, set aflame) keeps a small emitter running above
// it for as long as the disable lasts. The battle's effect events put DisabledFx on the tower's
// entity; this system runs the emitter and takes the record away when the time is up.

#include "state/disabled_fx.hpp"

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

// One frame of a record: false once the disable is over (the record goes, the tower stays).
bool step_disabled_fx(DisabledFx& fx, float dt);

// Per frame, after the battle's visuals.
void tick_disabled_fx(eng::World& world);

void add_disabled_fx(eng::App& app);

} // namespace ew
