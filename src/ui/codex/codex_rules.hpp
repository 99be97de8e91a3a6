#pragma once
// The Codex's arithmetic and choices, apart from any screen: the star counts, which rank of a
// branch is owned, next or later, buying and refunding, and the looks that follow from them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "eng/ui/visuals.hpp"
#include "ew/sim/config/game_config.hpp"
#include "save/save_data.hpp"
#include "ui/ui_action.hpp"

namespace ew {

// Stars earned in the campaign, spent on owned ranks, and left to spend (never below 0).
struct CodexStars {
    std::uint32_t to_spend = 0;
    std::uint32_t earned = 0;
    std::uint32_t spent = 0;
    friend bool operator==(const CodexStars&, const CodexStars&) = default;
};

CodexStars codex_stars(const sim::GameConfig& config, const SaveData& save);

// The ranks owned of a branch; a branch past the end of the list owns none.
std::uint8_t owned_ranks(const std::vector<std::uint8_t>& codex, std::size_t branch);

// What a request changed.
struct CodexChange {
    bool screen = false;
    bool save = false;
};

// Applies one request. Buy takes the branch's next rank when the branch exists, has a rank left
// and the stars to spend (counted now) cover its cost, first filling the list with zeros to the
// branch count; RefundAll empties the list and always counts as a change of the save.
CodexChange apply_codex_request(const CodexAction& request, const sim::GameConfig& config, UiScreen& screen,
                                SaveData& save);

// Where a rank stands for the player.
enum class RankStanding : std::uint8_t {
    Owned,
    Affordable,   // the next rank, and the stars cover it
    Unaffordable, // the next rank, too dear for now
    Later,
};

RankStanding rank_standing(std::size_t rank, std::uint8_t owned, std::uint32_t to_spend, std::uint32_t cost);

// "I" to "V" for the first five ranks of a branch, "?" from the sixth on.
std::string rank_numeral(std::size_t rank);

// The colours of a rank row's badge, texts and cost, for a branch colour.
struct RankLook {
    eng::ui::Color badge_border;
    eng::ui::Color badge_fill;
    eng::ui::Color numeral;
    eng::ui::Color name;
    eng::ui::Color description;
    eng::ui::Color cost; // the star icon and the number (unused when owned)
};

RankLook rank_look(RankStanding standing, eng::ui::Color branch);

// A branch's colour from its "#RRGGBB" text, opaque.
eng::ui::Color branch_color(const std::string& color_hex);

} // namespace ew
