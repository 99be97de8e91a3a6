/*
 * Holds the Codex decisions as plain functions over the config, the save and the screen state. The
 * save keeps one owned count per branch, and that count also serves as the index of the next rank
 * to buy. Ranks are therefore bought in order, and spent stars are worked out from the counts
 * instead of being kept beside them.
 */
#include "ui/codex/codex_rules.hpp"

#include <array>
#include <limits>

#include "save/hex_color.hpp"
#include "ui/theme_colors.hpp"

namespace ew {

namespace {

constexpr eng::ui::Color ink{0.08f, 0.06f, 0.04f, 1.0f};

} // namespace

CodexStars codex_stars(const sim::GameConfig& config, const SaveData& save) {
    CodexStars stars;
    stars.earned = save.codex_stars_earned(config);
    stars.spent = config.codex_spent(save.codex);
    stars.to_spend = save.codex_stars_available(config);
    return stars;
}

std::uint8_t owned_ranks(const std::vector<std::uint8_t>& codex, std::size_t branch) {
    return branch < codex.size() ? codex[branch] : 0;
}

CodexChange apply_codex_request(const CodexAction& request, const sim::GameConfig& config, UiScreen& screen,
                                SaveData& save) {
    switch (request.kind) {
    case CodexAction::Kind::Open:
        screen.codex_open = true;
        return {true, false};
    case CodexAction::Kind::Close:
        screen.codex_open = false;
        return {true, false};
    case CodexAction::Kind::Buy: {
        const std::size_t b = request.branch;
        if (b >= config.codex.size())
            return {};
        const std::uint8_t n = owned_ranks(save.codex, b);
        // A count at the byte's top could not be stored one higher.
        if (n >= config.codex[b].ranks.size() || n == std::numeric_limits<std::uint8_t>::max())
            return {};
        // With 2 ranks owned, n is 2 and ranks[2] is the third rank, the one being bought. Stars
        // equal to its cost are enough.
        if (save.codex_stars_available(config) < config.codex[b].ranks[n].cost)
            return {};
        // Grown after every check has passed, so a refused purchase leaves the list as it was. A
        // list longer than the config is not cut.
        if (save.codex.size() < config.codex.size())
            save.codex.resize(config.codex.size(), 0);
        save.codex[b] = static_cast<std::uint8_t>(n + 1);
        return {false, true};
    }
    case CodexAction::Kind::RefundAll:
        // Clearing the counts is the whole refund, as the spent stars are derived from them.
        save.codex.clear();
        return {false, true};
    }
    return {};
}

// With 2 owned, ranks 0 and 1 are Owned, rank 2 is weighed against the stars, and rank 3 onward is
// Later whatever it costs.
RankStanding rank_standing(std::size_t rank, std::uint8_t owned, std::uint32_t to_spend, std::uint32_t cost) {
    if (rank < owned)
        return RankStanding::Owned;
    if (rank > owned)
        return RankStanding::Later;
    return to_spend >= cost ? RankStanding::Affordable : RankStanding::Unaffordable;
}

std::string rank_numeral(std::size_t rank) {
    static constexpr std::array<const char*, 5> numerals = {"I", "II", "III", "IV", "V"};
    return rank < numerals.size() ? numerals[rank] : "?";
}

RankLook rank_look(RankStanding standing, eng::ui::Color branch) {
    using ui_colors::with_alpha;
    const eng::ui::Color faint_white{1.0f, 1.0f, 1.0f, 0.18f};
    const eng::ui::Color dark_fill{0.0f, 0.0f, 0.0f, 0.35f};
    switch (standing) {
    case RankStanding::Owned:
        return {branch, with_alpha(branch, 0.85f), ink, ui_colors::cream, branch, ui_colors::muted};
    case RankStanding::Affordable:
        return {branch, dark_fill, ui_colors::cream, ui_colors::cream, ui_colors::muted, ui_colors::gold};
    case RankStanding::Unaffordable:
        return {faint_white,      dark_fill,        ui_colors::cream,
                ui_colors::cream, ui_colors::muted, ui_colors::defeat_red};
    case RankStanding::Later:
        // Leaves the switch for the muted look below, which gives the function a result for every
        // path.
        break;
    }
    return {faint_white, dark_fill, ui_colors::muted, ui_colors::muted, ui_colors::muted, ui_colors::muted};
}

eng::ui::Color branch_color(const std::string& color_hex) {
    const Srgba c = parse_hex_color(color_hex);
    return {c.r, c.g, c.b, 1.0f};
}

} // namespace ew
