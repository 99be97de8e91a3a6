/*
 * Fills the row of challenge buttons below a level card and runs the hint line that explains them.
 * Each button gets its finished hint text as a component when it is spawned; update_challenge_hint
 * later only looks for a hovered button and copies that text to the line. A hint therefore stays
 * as it was until the row is built again.
 */
#include <vector>

#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "ui/level_select.hpp"
#include "ui/theme_colors.hpp"

namespace ew {

// Serves both as the line's first text and as what it returns to when no challenge is hovered.
const char* const default_challenge_hint =
    "Beat a level to open its challenges below it. Each challenge won is a star for the Codex.";

namespace {

struct ChallengeLook {
    const char* name;
    const char* icon;
};

// By kind: Iron Will, Heroic, Old Guard; anything else has no name.
ChallengeLook challenge_look(sim::ChallengeKind kind) {
    // The enum's value is the index, so the order here must follow the enumerators.
    static constexpr ChallengeLook looks[] = {
        {"Iron Will", "lives"}, {"Heroic", "trait_rage"}, {"Old Guard", "tower_arbalest"}};
    const auto i = static_cast<std::size_t>(kind);
    return i < std::size(looks) ? looks[i] : ChallengeLook{"", "challenge"};
}

} // namespace

const char* challenge_name(sim::ChallengeKind kind) {
    return challenge_look(kind).name;
}

std::string challenge_hint_text(sim::ChallengeKind kind, const sim::GameConfig& config, std::uint64_t level,
                                bool won) {
    return std::string(challenge_name(kind)) + " \u2014 " + sim::challenge_description(kind, config, level) +
           "  (played on Normal)" + (won ? "  \u00b7  Won" : "  \u00b7  +1 star");
}

void fill_challenge_row(eng::World& world, eng::Entity row, const UiAssets& assets, const SaveData& save,
                        const sim::GameConfig& config, std::uint64_t level) {
    // An unbeaten level leaves the row without children; the row itself belongs to the caller.
    if (!save.level_beaten(level))
        return;
    for (const sim::ChallengeKind kind : config.level_challenges(level)) {
        const bool won = save.challenge_won(level, kind);
        eng::ui::Node n;
        // A basis of 0 with equal growth shares the width evenly, whatever the number of
        // challenges.
        n.flex_basis = eng::ui::px(0.0f);
        n.flex_grow = 1.0f;
        n.column_gap = eng::ui::px(5.0f);
        const eng::Entity b =
            spawn_button(world, row,
                         button_bundle(UiAction::PlayChallenge{static_cast<std::size_t>(level), kind},
                                       ButtonKind::Secondary, n));
        // Stored with the button because the configuration, the level and the win are at hand here
        // and not when the pointer arrives.
        world.insert(b, ChallengeHint{challenge_hint_text(kind, config, level, won)});
        spawn_icon(world, b, assets, challenge_look(kind).icon, 14.0f,
                   won ? ui_colors::gold : ui_colors::cream);
        spawn_icon(world, b, assets, "star", 12.0f,
                   won ? ui_colors::gold : eng::ui::Color{1.0f, 1.0f, 1.0f, 0.18f});
    }
}

void update_challenge_hint(eng::World& world) {
    const std::vector<eng::Entity> lines =
        world.query<eng::Entity, eng::With<ChallengeHintText>>().entities();
    if (lines.size() != 1)
        return;
    const std::string* hovered = nullptr;
    world.query<const eng::ui::Interaction, const ChallengeHint>().each(
        [&](const eng::ui::Interaction& interaction, const ChallengeHint& hint) {
            // Any state but None counts, so the hint stays while the button is pressed. The first
            // match wins.
            if (hovered == nullptr && interaction != eng::ui::Interaction::None)
                hovered = &hint.text;
        });
    // Copies the text before the line is written, so no pointer into a component is needed after
    // that.
    const std::string next = hovered != nullptr ? *hovered : std::string(default_challenge_hint);
    eng::Mut<eng::ui::Text> text = world.get_mut<eng::ui::Text>(lines.front());
    // Reads first and writes only a different text, as most calls find the hint unchanged.
    if (text && text.get().value != next)
        text->value = next;
}

} // namespace ew
