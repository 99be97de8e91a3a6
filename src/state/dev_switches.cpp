/*
 * Each plugin registers its switch as a resource in its default state, off.
 */
#include "state/dev_switches.hpp"

#include "eng/app/app.hpp"

namespace ew {

void GodModePlugin::build(eng::App& app) {
    app.init_resource<GodMode>();
}

void AutopilotPlugin::build(eng::App& app) {
    app.init_resource<Autopilot>();
}

} // namespace ew
