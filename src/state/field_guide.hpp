#pragma once
// The field guide panel's state. While it is open the board camera holds still.

namespace ew {

struct FieldGuide {
    bool open = false;
    bool paused_by_guide = false; // opening it paused the game clock, so closing resumes it
    bool dirty = false;           // the panel's content must be rebuilt
};

} // namespace ew
