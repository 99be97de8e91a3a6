/*
 * Holds the cover's timing and wording without touching the world. The two step functions change a
 * LoadingView that the caller keeps between frames: one eases and lingers the bar, the other times
 * a failure. The rest turn progress, level indices and names into text.
 */
#include "ui/loading_view.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace ew {

namespace {

// Moves the shown value k of the way to the target, never back and never past full.
void ease_towards(LoadingView& view, float target, float k) {
    // From 0.2 towards 0.6 with k = 0.5 the bar reaches 0.4. A progress that is not a number
    // leaves it where it was.
    const float g = view.shown + k * (target - view.shown);
    if (!std::isnan(g))
        view.shown = std::max(view.shown, g);
    view.shown = std::min(view.shown, 1.0f);
}

} // namespace

bool step_loading_view(LoadingView& view, bool active, float progress, float frame_dt) {
    // A stalled frame counts as 0.1 s at most, so one step covers no more than 0.7 of the
    // remaining distance.
    const float dt = std::min(frame_dt, 0.1f);
    const float k = std::min(7.0f * dt, 1.0f);
    // Starts afresh only from a hidden cover; a preparation that begins while it is still showing
    // carries on from the bar's present place.
    if (active && !view.visible)
        view = LoadingView{std::nullopt, 0.0f, 0.0f, true};
    if (!view.visible)
        return false;
    if (active) {
        ease_towards(view, progress, k);
        return false;
    }
    ease_towards(view, 1.0f, k);
    // Easing only creeps up on 1, so 0.995 already counts as full and starts the 0.35 s linger.
    if (view.shown > 0.995f)
        view.linger += dt;
    return view.linger > 0.35f;
}

bool step_failed_loading(LoadingView& view, bool active, bool failed, float frame_dt) {
    if (active) {
        view.failure_handled = false;
        view.failed_for = 0.0f;
        return false;
    }
    if (!failed || view.failure_handled)
        return false;
    view.visible = true;
    // With the same cap, one long frame cannot use up the hold before the reason can be read.
    view.failed_for += std::min(frame_dt, 0.1f);
    if (view.failed_for < loading_failure_hold)
        return false;
    view.visible = false;
    view.failure_handled = true;
    view.failed_for = 0.0f;
    return true;
}

std::string loading_failure_text(std::string_view why) {
    return "This level could not be prepared: " + std::string(why);
}

std::string loading_status_text(float shown) {
    const char* word = shown < 0.3f    ? "Raising the land"
                       : shown < 0.7f  ? "Carving the paths"
                       : shown < 0.92f ? "Painting the wilds"
                                       : "The horde gathers";
    // %.0f rounds halves to even, as the line is meant to.
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.0f", static_cast<double>(shown * 100.0f));
    return std::string(word) + "\u2026   " + percent + "%";
}

std::string campaign_act_line(std::uint64_t level_index) {
    static constexpr std::array<const char*, 4> labels = {"Act I", "Act II", "Act III", "Act IV"};
    static constexpr std::array<const char*, 4> names = {"The Borderlands", "The Cursed Lands",
                                                         "Into the Void", "The Withered Crown"};
    static constexpr std::array<const char*, 16> numerals = {
        "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII", "XIII", "XIV", "XV", "XVI"};
    // Four levels to an act: index 5 gives 5 / 4 = 1, "Act II", and the numeral "VI". Index 15 is
    // the last with a numeral.
    if (level_index > 15)
        return "  \u00b7    \u00b7  ";
    return std::string(labels[level_index / 4]) + "  \u00b7  " + names[level_index / 4] + "  \u00b7  " +
           numerals[level_index];
}

std::string gauntlet_act_line(std::uint64_t level_id) {
    // Expects ids of 1000 and up: 1000 is floor 1. The subtraction is unsigned and would wrap
    // below 999.
    return "The Gauntlet  \u00b7  FLOOR " + std::to_string(level_id - 999);
}

std::string_view loading_title(std::string_view name) {
    // Searches from the end, so "A: B: C" gives "C"; the 2 skips the colon and the space.
    const std::size_t at = name.rfind(": ");
    return at == std::string_view::npos ? name : name.substr(at + 2);
}

} // namespace ew
