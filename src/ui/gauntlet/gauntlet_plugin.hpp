#pragma once
// The Gauntlet as one plugin: its resources, the overlay's start-up spawn, the per-frame chain
// after the key shortcuts, and the recording of a run battle's end.

namespace eng {
class App;
}

namespace ew {

struct GauntletPlugin {
    void build(eng::App& app);
};

} // namespace ew
