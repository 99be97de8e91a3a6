#pragma once
// The field guide: a modal reference panel over the battle, opened with B or a guide button
// during play. It pauses the game clock while open (unless the clock already was) and closes on
// Escape, a second B, leaving play, or a new or restarted battle.

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

struct GuideBackdrop {};
struct GuidePanel {};

// The battle the guide last saw, so a restart or a new level closes it.
struct GuideBattleMemo {
    unsigned long long level = 0;
    float elapsed = 0.0f;
};

// Start-up: the hidden full-screen backdrop and the empty panel on it.
void spawn_guide_frame(eng::World& world);
// Opens, closes and switches pages on this frame's guide buttons and keys.
void guide_input(eng::World& world);
// Refills the panel when the open guide's content is out of date.
void rebuild_guide(eng::World& world);
// The wheel scrolls the entry list under the pointer.
void scroll_guide(eng::World& world);
// Closes the open guide once the game leaves play; for the pause screen (as losing the window's
// focus brings) the game clock stays paused.
void close_field_guide(eng::World& world);

// Registers close_field_guide in the per-frame schedule.
void add_field_guide_closing(eng::App& app);

struct FieldGuidePlugin {
    void build(eng::App& app);
};

} // namespace ew
