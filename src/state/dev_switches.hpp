#pragma once
// Developer switches: god mode and the automatic player. Both start off; a victory won with
// either is not recorded.

namespace eng {
class App;
}

namespace ew {

struct GodMode {
    bool on = false;
};

// The automatic player's state.
struct Autopilot {
    bool enabled = false;
};

struct GodModePlugin {
    void build(eng::App& app);
};

struct AutopilotPlugin {
    void build(eng::App& app);
};

} // namespace ew
