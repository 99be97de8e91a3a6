#pragma once
// The synergy plugin: discovery inside the battle visuals, where this frame's events are; the
// link lines after them and after the hover cell, so the effect layer draws them this frame;
// the placement hint after the hover cell; the tower panel's lines anywhere.

namespace eng {
class App;
}

namespace ew {

struct SynergyPlugin {
    void build(eng::App& app);
};

} // namespace ew
