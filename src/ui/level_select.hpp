#pragma once
// The campaign's hub: the difficulty, the Codex button, sixteen level cards in four acts with
// their challenge rows, the ability loadout and the way back. Its content is rebuilt whenever
// what it shows changes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "eng/ecs/entity.hpp"
#include "eng/ecs/system_param.hpp"
#include "ew/sim/config/game_config.hpp"
#include "save/save_data.hpp"
#include "ui/theme.hpp"

namespace ew {

inline constexpr std::size_t levels_per_act = 4;
inline constexpr std::size_t shown_acts = 4;

struct ActTitle {
    const char* label; // "Act I"
    const char* name;  // "The Borderlands"
};
ActTitle act_title(std::size_t act);
// The number of act rows a configuration of `level_count` levels shows (at most four).
std::size_t act_count(std::size_t level_count);

// `n` (1 or more) as upper-case Roman numerals.
std::string roman_numeral(std::uint32_t n);
// The part of a level name after its first ": ", or the whole name.
std::string_view level_display_name(std::string_view name);

// At least one level is always open, even when the save says none.
std::uint64_t open_level_count(std::uint64_t unlocked_levels);
std::uint64_t open_level_count(const SaveData& save);
bool level_open(std::uint64_t level, const SaveData& save);
bool ability_available(const sim::AbilityConfig& ability, std::uint64_t unlocked_levels);
bool ability_available(const sim::AbilityConfig& ability, const SaveData& save);
// Whether the ability is chosen for battle: available and in the loadout.
bool ability_selected(const sim::AbilityConfig& ability, const SaveData& save, const GameSettings& settings);

// The names of the towers, then the abilities, that first come with level `n`; none for level 0.
std::vector<std::string> unlock_names(const sim::GameConfig& config, std::uint64_t n);
// "New: a, b", or empty when the level brings nothing new.
std::string new_unlocks_line(const sim::GameConfig& config, std::uint64_t level);

// "War Arsenal  —  choose 3".
std::string loadout_heading();

// The numeral strip's gradient colours for a level of the theme, faded when locked.
struct StripColors {
    eng::ui::Color top;
    eng::ui::Color bottom;
};
StripColors level_strip_colors(std::string_view theme, bool open);

// Spawns the screen's whole content under `content`.
void build_level_select(eng::World& world, eng::Entity content, const UiAssets& assets, const SaveData& save,
                        const sim::GameConfig& config, sim::Difficulty difficulty,
                        const GameSettings& settings);
// While the level select is shown, rebuilds its content when the menus, save, level or settings changed.
void rebuild_level_select(eng::World& world);

// --- the challenge row under each beaten level ---

// The hint text of a challenge button.
struct ChallengeHint {
    std::string text;
};
// The one text node of the hint line.
struct ChallengeHintText {};

extern const char* const default_challenge_hint;

const char* challenge_name(sim::ChallengeKind kind);
// "Heroic — <description>  (played on Normal)  ·  +1 star" (or "  ·  Won" once won).
std::string challenge_hint_text(sim::ChallengeKind kind, const sim::GameConfig& config, std::uint64_t level,
                                bool won);
// The row's buttons, one per challenge the level offers; none while the level is unbeaten.
void fill_challenge_row(eng::World& world, eng::Entity row, const UiAssets& assets, const SaveData& save,
                        const sim::GameConfig& config, std::uint64_t level);
// Keeps the hint line on the challenge under the pointer, or the default text.
void update_challenge_hint(eng::World& world);

} // namespace ew
