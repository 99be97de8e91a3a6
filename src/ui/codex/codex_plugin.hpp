#pragma once
// The Codex plugin: the overlay at start-up, and one chain a frame of the button requests, the
// level state's copy of the ranks, the overlay's visibility and the panel's rebuild, so a rank
// bought in a frame is saved, copied and shown in that same frame.

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

// The Codex requests of this frame in order: the pressed, enabled Codex buttons, then Close for
// Escape when the Codex was open. Each changes the screen state or the save data.
void handle_codex_requests(eng::World& world);

// When the save data changed and its ranks differ from the level state's copy, the copy takes
// them; equal ranks leave the level state untouched.
void sync_codex_ranks(eng::World& world);

struct CodexPlugin {
    void build(eng::App& app);
};

} // namespace ew
