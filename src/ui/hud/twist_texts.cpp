/*
 * Words a level's modifiers as short sentences and folds them into one coloured HUD line.
 * level_twist_text describes a single modifier, level_twist_lines asks the battle whether it is in
 * force and adds wave numbers, and battle_twist_look appends the map's own twists and picks the
 * colour. Nothing is remembered between calls, so the result follows the battle's current state.
 */
#include "ui/hud/twist_texts.hpp"

#include <variant>

#include "ui/hud/hud_numbers.hpp"

namespace ew {

namespace {

constexpr eng::ui::Color kActive{1.0f, 0.62f, 0.3f, 1.0f};
constexpr eng::ui::Color kQuiet{0.66f, 0.61f, 0.53f, 1.0f};

// Any theme not named here, including an unknown one, reads as fog.
std::string weather_name(const std::string& theme) {
    if (theme == "storm")
        return "Storm";
    if (theme == "desert" || theme == "canyon")
        return "Sandstorm";
    return "Fog";
}

// Merges the lambdas into one callable, from which std::visit picks the overload for the held
// type. A modifier kind without a lambda of its own fails to compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

} // namespace

std::string level_twist_text(const sim::ModifierKind& kind, const std::string& theme) {
    namespace mk = sim::modifier_kind;
    return std::visit(
        Overloaded{
            [&](const mk::TowerRange& r) {
                // A multiplier of 0.8 gives (0.8 - 1) * 100 = -20, a loss of range on the storm
                // theme reading "Storm: tower range -20%".
                return filled("{}: tower range {}%",
                              {weather_name(theme), signed_fixed_text((r.mult - 1.0f) * 100.0f, 0)});
            },
            [&](const mk::Terrain& t) -> std::string {
                if (t.speed_mult < 1.0f)
                    return theme == "ruins" ? "Grasping roots: enemies struggle through the overgrowth"
                                            : "Bog: enemies wade slowly through the mud";
                return "Black ice: enemies slide faster over the ice";
            },
            [](const mk::Shrines& s) {
                return filled("Shrines: towers on rune circles deal {}% damage",
                              {signed_fixed_text((s.damage_mult - 1.0f) * 100.0f, 0)});
            },
            [](const mk::Eruption&) -> std::string { return "Eruptions: lava bursts up and halts towers"; },
            [](const mk::Flood&) -> std::string { return "Rising water: the sanctum floods wave by wave"; },
            [](const mk::Eclipse& e) {
                return filled("Eclipse: enemies arrive with {}% shields",
                              {fixed_text(e.shield_fraction * 100.0f, 0)});
            },
        },
        kind.value);
}

std::vector<TwistLine> level_twist_lines(const sim::Sim& battle) {
    std::vector<TwistLine> lines;
    const sim::LevelConfig& level = battle.level_config();
    for (const sim::LevelModifier& modifier : level.modifiers) {
        std::string text = level_twist_text(modifier.kind, level.map.theme);
        const bool in_force = battle.modifier_waves_active(modifier);
        // An empty wave list means the modifier is not tied to particular waves, so it never gets
        // the suffix.
        if (!modifier.waves.empty() && !in_force) {
            std::string waves;
            // Waves are stored from 0 and shown from 1: {2, 4} becomes "3, 5".
            for (std::uint64_t w : modifier.waves)
                waves += (waves.empty() ? "" : ", ") + std::to_string(w + 1);
            lines.push_back({filled("{} (waves {})", {text, waves}), false});
        } else {
            // Before the first wave starts, even a modifier in force stays inactive, which keeps
            // the line muted.
            lines.push_back({std::move(text), in_force && battle.wave_started});
        }
    }
    return lines;
}

TwistLook battle_twist_look(const sim::Sim& battle) {
    std::vector<TwistLine> lines = level_twist_lines(battle);
    const sim::LevelConfig& level = battle.level_config();
    if (!level.map.extra_paths.empty())
        lines.push_back({"Two gates: enemies march from both portals", false});
    // A single group with its own spawn point, in any wave of the level, is enough for the line.
    bool graves = false;
    for (const sim::WaveConfig& wave : level.waves)
        for (const sim::WaveEnemyGroup& group : wave.groups)
            graves = graves || group.spawn_at.has_value();
    if (graves)
        lines.push_back({"Open graves: the dead rise mid-path", false});
    TwistLook look{{}, kQuiet};
    for (const TwistLine& line : lines) {
        if (!look.text.empty())
            look.text += "  \u00b7  ";
        look.text += line.text;
        // One active twist colours the whole joined line, not just its own part.
        if (line.active)
            look.colour = kActive;
    }
    return look;
}

} // namespace ew
