#pragma once
// What the field guide does with a request: open (pausing the game clock unless it already was),
// close (resuming only a clock it paused itself), or switch the page. Plain values in and out,
// so every case tests without a world.

#include <vector>

#include "state/field_guide.hpp"
#include "ui/guide/guide_entries.hpp"
#include "ui/ui_action.hpp"

namespace ew {

// The guide and the one outside thing it changes: whether the game clock is paused.
struct GuideStateView {
    FieldGuide guide;
    bool clock_paused = false;
};

// Why the guide closes. Leaving play for the pause screen (which losing the window's focus does)
// keeps the clock paused under it; every other close resumes a clock the guide paused.
enum class GuideCloseReason : unsigned char { Asked, LeftPlay, PausedPlay };

void close_guide(GuideStateView& s, GuideCloseReason reason);

// Handles one request. `gameplay`: the game state is Gameplay (the guide opens only then);
// `entries`: the entry list of the level played, used to choose the page on opening.
void handle_guide_request(GuideStateView& s, const GuideRequest& request, bool gameplay,
                          const std::vector<GuideEntry>& entries);

// The entry list's new vertical scroll offset (logical px) after a wheel movement of `delta`
// logical px (positive towards the top), held between 0 and the content's overflow; the heights
// are physical px.
float guide_scroll_offset(float offset, float delta, float content_height, float node_height,
                          float inverse_scale);

} // namespace ew
