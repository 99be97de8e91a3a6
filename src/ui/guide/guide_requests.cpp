/*
 * Applies guide requests in place to a GuideStateView: the page, whether the guide is open, and
 * the clock's pause. Opening records in paused_by_guide whether it stopped the clock, and
 * close_guide reads that flag to decide whether to start it again. Closing leaves the page alone,
 * so the next opening can return to it.
 */
#include "ui/guide/guide_requests.hpp"

#include <algorithm>

namespace ew {

void close_guide(GuideStateView& s, GuideCloseReason reason) {
    if (!s.guide.open)
        return;
    s.guide.open = false;
    if (s.guide.paused_by_guide) {
        s.guide.paused_by_guide = false;
        if (reason != GuideCloseReason::PausedPlay)
            s.clock_paused = false;
    }
}

namespace {

void open_guide(GuideStateView& s, std::optional<std::uint64_t> enemy, bool gameplay,
                const std::vector<GuideEntry>& entries) {
    // An open guide asked for a certain enemy falls through instead and only changes its page.
    if (s.guide.open && !enemy) {
        close_guide(s, GuideCloseReason::Asked); // B and the guide button toggle it
        return;
    }
    if (!gameplay)
        return;
    const auto listed = [&](std::uint64_t index) {
        return std::any_of(entries.begin(), entries.end(),
                           [&](const GuideEntry& e) { return e.enemy == index; });
    };
    std::optional<GuidePage> page = s.guide.page;
    if (enemy) {
        page = GuidePage{GuidePage::Enemy{*enemy}};
    } else if (page) {
        // The remembered enemy may be missing from this level's list; a remembered page that names
        // no enemy is kept whatever the level.
        if (const auto* shown = std::get_if<GuidePage::Enemy>(&page->value); shown && !listed(shown->index))
            page.reset();
    }
    if (!page && !entries.empty())
        page = GuidePage{GuidePage::Enemy{entries.front().enemy}};
    s.guide.page = page;
    s.guide.dirty = true;
    if (!s.guide.open) {
        s.guide.open = true;
        // Must be read before the next line overwrites it: a clock already paused gives false, so
        // closing will not resume it.
        s.guide.paused_by_guide = !s.clock_paused;
        s.clock_paused = true;
    }
}

} // namespace

void handle_guide_request(GuideStateView& s, const GuideRequest& request, bool gameplay,
                          const std::vector<GuideEntry>& entries) {
    if (const auto* open = std::get_if<GuideRequest::Open>(&request.value)) {
        open_guide(s, open->enemy, gameplay, entries);
    } else if (std::holds_alternative<GuideRequest::Close>(request.value)) {
        close_guide(s, GuideCloseReason::Asked);
    } else if (const auto* show = std::get_if<GuideRequest::Show>(&request.value)) {
        if (!s.guide.page || !(*s.guide.page == show->page)) {
            s.guide.page = show->page;
            s.guide.dirty = true;
        }
    }
}

float guide_scroll_offset(float offset, float delta, float content_height, float node_height,
                          float inverse_scale) {
    // Heights are physical and the offset logical, hence the scale: 900 of content in a 600 node
    // at 0.5 gives a limit of 150, so offset 140 with delta -40 stops at 150, not 180. Content
    // that fits gives 0.
    const float limit = std::max(content_height - node_height, 0.0f) * inverse_scale;
    return std::min(std::max(0.0f, offset - delta), limit);
}

} // namespace ew
