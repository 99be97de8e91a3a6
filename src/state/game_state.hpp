#pragma once
// The top-level state of the game. It starts at MainMenu; the menus and the battle's outcome
// request the changes.

#include <cstdint>

namespace ew {

enum class GameState : std::uint8_t {
    MainMenu = 0,
    Gameplay = 1,
    Paused = 2,
    GameOver = 3,
    Victory = 4,
};

} // namespace ew
