#pragma once
// The loading screen's arithmetic: the bar eases towards the preparation's progress and never
// moves back, runs to full when the work is done and lingers there before the cover hides;
// the status line and the act and title lines of a level.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ew {

struct LoadingView {
    std::optional<std::uint64_t> level; // the level the texts and colours were built for
    float shown = 0.0f;                 // progress on the bar, 0 to 1
    float linger = 0.0f;                // seconds at full after the work finished
    bool visible = false;
    float failed_for = 0.0f;      // seconds the cover has shown a failed preparation's reason
    bool failure_handled = false; // the failed preparation was shown and left
};

// How long the reason a level could not be prepared stays on the cover before the game goes
// back to choosing a level.
inline constexpr float loading_failure_hold = 2.5f;

// One frame of a failed preparation in battle: shows the cover, counts the hold; returns whether
// the hold is over (the cover then hides and the battle is left, once per failure). A new
// preparation (`active`) makes a later failure count again.
bool step_failed_loading(LoadingView& view, bool active, bool failed, float frame_dt);

// The status line of a failed preparation.
std::string loading_failure_text(std::string_view why);

// One frame of the bar; returns whether the cover hides this frame (the caller then marks the
// view not visible). Nothing changes while the cover is hidden and no preparation runs.
bool step_loading_view(LoadingView& view, bool active, float progress, float frame_dt);

// "Raising the land…   29%" and the like, by the shown progress.
std::string loading_status_text(float shown);

// "Act II  ·  The Cursed Lands  ·  VI" for a campaign level index; three empty parts past 15.
std::string campaign_act_line(std::uint64_t level_index);
// "The Gauntlet  ·  FLOOR 3" for a Gauntlet battle's level id (1000 plus its floor index).
std::string gauntlet_act_line(std::uint64_t level_id);
// The part of a level's name after its last ": ", or the whole name.
std::string_view loading_title(std::string_view name);

} // namespace ew
