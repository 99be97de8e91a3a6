#pragma once
// The keyboard shortcuts: Escape backs out one layer, Space starts the wave, Q, E and R use the
// battle's abilities, the digits pick build cards, and F11 (or Ctrl+Super+F, or Alt+Enter)
// switches full screen. Letters and digits are key positions, not typed characters.

#include <optional>

#include "eng/input/button_input.hpp"
#include "eng/input/key_code.hpp"
#include "ew/sim/sim/sim.hpp"
#include "state/game_state.hpp"
#include "ui/ui_action.hpp"

namespace eng {
class World;
}

namespace ew {

using Keys = eng::ButtonInput<eng::KeyCode>;

// What the board's choices are when Escape is pressed.
struct EscapeContext {
    GameState state = GameState::MainMenu;
    UiScreen screen;
    bool targeting = false;      // an ability waits for a point
    bool build_chosen = false;   // a build card is chosen
    bool tower_selected = false; // the selection names a tower
};

// What one Escape press does: first cancel the aim, else drop the card, else the action (if any).
struct EscapeOutcome {
    bool clear_targeting = false;
    bool clear_build = false;
    std::optional<UiAction> action;
};

EscapeOutcome escape_outcome(const EscapeContext& context);

// The action the battle keys pressed this frame ask for, the later key in the order Space, Q, E,
// R, Digit1..Digit9 winning; only meaningful in Gameplay.
std::optional<UiAction> battle_key_action(const Keys& keys, const sim::Sim& battle);

// Whether this frame's keys ask to switch full screen.
bool fullscreen_chord(const Keys& keys);

// At most one action a frame from the keys, handed to the dispatcher. While the field guide is
// open it does nothing: the guide takes its own keys.
void key_actions(eng::World& world);

// Flips the full-screen setting on its keys; the window follows in the same frame.
void fullscreen_keys(eng::World& world);

} // namespace ew
