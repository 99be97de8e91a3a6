/*
 * Turns focus changes into a pause of the clock and a request for the Paused state. The last seen
 * focus lives in the system's local between runs and is updated even when the loss is then
 * ignored, so an ignored loss is not reported later.
 */
#include "visuals/cinematics/focus_pause.hpp"

#include "eng/app/state.hpp"
#include "eng/time/time.hpp"
#include "eng/window/window_plugin.hpp"
#include "state/game_state.hpp"
#include "visuals/cinematics/capture_switches.hpp"

namespace ew {

bool focus_was_lost(bool& last_seen, const std::vector<bool>& seen) {
    bool lost = false;
    // Each value is compared with the one before it, so starting focused, the values false, true
    // still count as a loss.
    for (bool focused : seen) {
        lost = lost || (last_seen && !focused);
        last_seen = focused;
    }
    return lost;
}

void pause_on_focus_loss(eng::World& world, eng::MessageReader<eng::WindowFocused> focus,
                         eng::Local<bool> last_seen) {
    std::vector<bool> seen;
    focus.each([&](const eng::WindowFocused& m) { seen.push_back(m.focused); });
    if (seen.empty() && world.resource_changed<eng::PrimaryWindow>())
        seen.push_back(world.resource<const eng::PrimaryWindow>().focused);
    // The focus check must stay first: it updates `last_seen`, and the environment is read only
    // after a real loss.
    if (!focus_was_lost(*last_seen, seen) || !focus_loss_pauses(read_capture_switches()))
        return;
    const auto* state = world.get_resource<const eng::State<GameState>>();
    if (state == nullptr || state->current != GameState::Gameplay)
        return;
    if (auto* clock = world.get_resource<eng::VirtualTime>())
        clock->pause();
    if (auto* next = world.get_resource<eng::NextState<GameState>>())
        next->set(GameState::Paused);
}

} // namespace ew
