/*
 * Composes the text of the build card tooltip and swaps it when another card is hovered.
 * update_build_tooltip finds the hovered card, compares it with the one in BuildTooltipMemo and,
 * on a change, looks up the tower's record. build_tooltip_text then joins the stat lines, the
 * strong and weak lists and the synergy block into one string. Both lists are worked out from the
 * configuration values by fixed rules, so a balance change can alter the wording.
 */
#include "ui/hud/build_tooltip.hpp"

#include <algorithm>
#include <variant>

#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "save/save_data.hpp"
#include "state/battle_resources.hpp"
#include "ui/hud/hud_components.hpp"
#include "ui/hud/hud_numbers.hpp"
#include "ui/hud/hud_writes.hpp"
#include "ui/hud/tower_stat_lines.hpp"

namespace ew {

namespace {

// The yes/no traits that the strong and weak lists share, so that both judge a tower by the same
// criteria.
struct TowerFacts {
    bool area = false;
    bool anti_air = false;
    bool magic = false;
    bool beam = false;
};

TowerFacts facts_of(const sim::TowerConfig& t) {
    TowerFacts f;
    // A tower whose special leaves a pool counts as an area tower even when its splash radius is
    // zero.
    f.area = t.splash_radius > 0.0f || std::any_of(t.specials.begin(), t.specials.end(), [](const auto& s) {
                 return std::holds_alternative<sim::Special::Pool>(s.value);
             });
    // An unset value counts as unable to hit flyers.
    f.anti_air = t.can_target_flying.value_or(false);
    f.magic = t.damage_type == sim::DamageType::Magic;
    f.beam = std::holds_alternative<sim::AttackKind::Beam>(t.attack.value);
    return f;
}

std::string comma_joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : ", ") + item;
    return out;
}

} // namespace

std::vector<std::string> tower_strong_against(const sim::TowerConfig& t) {
    // Support towers leave before the combat rules, which would otherwise credit them with damage
    // strengths.
    if (sim::is_support(t))
        return {"empowering the towers around it"};
    const TowerFacts f = facts_of(t);
    std::vector<std::string> out;
    if (t.slow_factor > 0.0f)
        out.emplace_back("fast runners (slows them)");
    if (f.area)
        out.emplace_back("swarms and dodgers");
    if (f.beam)
        out.emplace_back("bosses and dodgers (never misses)");
    // Added for every tower that gets this far, so the list is never empty. The weak list makes
    // the opposite choice from the same flag.
    out.emplace_back(f.magic ? "plated and ghostly foes" : "warded foes");
    if (f.anti_air && f.area)
        out.emplace_back("flocks of flyers");
    // An unset multiplier counts as 1. At 0.8 the tower gets no "flyers" entry here and appears in
    // the weak list with "flyers (reduced damage)" instead.
    if (f.anti_air && !f.area && !f.beam && t.air_damage_mult.value_or(1.0f) >= 1.0f)
        out.emplace_back("flyers");
    return out;
}

std::vector<std::string> tower_weak_against(const sim::TowerConfig& t) {
    if (sim::is_support(t))
        return {"fights nothing itself"};
    const TowerFacts f = facts_of(t);
    std::vector<std::string> out;
    out.emplace_back(f.magic ? "warded foes" : "plated foes");
    if (!f.anti_air)
        out.emplace_back("flyers");
    // The bounds are tested from the lowest up: 0.5 gives "half damage", 0.75 gives "reduced
    // damage", and 1.0 adds nothing.
    if (f.anti_air && t.air_damage_mult) {
        if (*t.air_damage_mult <= 0.5f)
            out.emplace_back("flyers (half damage)");
        else if (*t.air_damage_mult < 1.0f)
            out.emplace_back("flyers (reduced damage)");
    }
    if (!f.beam && !f.area)
        out.emplace_back("dodging swarms");
    if (t.ground_damage_mult) {
        if (*t.ground_damage_mult <= 0.5f)
            out.emplace_back("ground foes (half damage)");
        else if (*t.ground_damage_mult < 1.0f)
            out.emplace_back("ground foes (reduced damage)");
    }
    if (f.beam)
        out.emplace_back("large swarms");
    return out;
}

std::string tower_synergy_block(const sim::GameConfig& config, const std::string& id,
                                const std::set<std::string>& discovered) {
    std::string lines;
    std::size_t hidden = 0;
    for (const sim::SynergyConfig& s : config.synergies) {
        // A synergy names two towers and counts for both, so the tower may stand on either side;
        // the line below names whichever one is the other.
        if (s.tower != id && s.partner != id)
            continue;
        // Undiscovered synergies are only counted, so the tooltip reveals neither their name nor
        // their partner.
        if (!discovered.contains(s.id)) {
            ++hidden;
            continue;
        }
        const std::string& other = s.tower == id ? s.partner : s.tower;
        const sim::TowerConfig* record = config.tower(other);
        lines += filled("\nSynergy with {}: {}", {record != nullptr ? record->name : std::string(), s.name});
    }
    if (hidden > 0)
        lines +=
            filled("\n{} undiscovered {}", {std::to_string(hidden), hidden == 1 ? "synergy" : "synergies"});
    // Each entry already starts with a line break, so one more in front makes the blank line. An
    // empty result adds no trailing space to the tooltip.
    return lines.empty() ? std::string() : "\n" + lines;
}

std::string build_tooltip_text(const sim::GameConfig& config, const sim::TowerConfig& t,
                               const std::set<std::string>& discovered) {
    // The last two placeholders touch because the synergy block brings its own line breaks. filled
    // does not scan inserted values again, so a "{}" inside a description would stay as written.
    return filled("{}\n{}\n\n{}\n\nStrong vs: {}\nWeak vs: {}{}",
                  {t.name, t.description,
                   tower_stat_lines(t.damage, t.range, t.fire_rate, t.splash_radius, t.slow_factor,
                                    t.can_target_flying.value_or(false), t.attack),
                   comma_joined(tower_strong_against(t)), comma_joined(tower_weak_against(t)),
                   tower_synergy_block(config, t.id, discovered)});
}

void update_build_tooltip(eng::World& world) {
    std::optional<std::string> hovered;
    // The first card in a state other than None wins. Its id is copied, so it does not depend on
    // the component after the query.
    world.query<const BuildCard, const eng::ui::Interaction>().each(
        [&](const BuildCard& card, const eng::ui::Interaction& state) {
            if (!hovered && state != eng::ui::Interaction::None)
                hovered = card.id;
        });
    BuildTooltipMemo& memo = world.init_resource<BuildTooltipMemo>();
    // Leaving all cards is also a change, from an id to no value, and so reaches the hiding branch
    // below.
    if (hovered == memo.last_hovered)
        return;
    memo.last_hovered = hovered;
    const eng::Entity tip = the_one<Tooltip>(world);
    if (tip.is_null())
        return;
    if (!hovered) {
        set_shown(world, tip, false);
        return;
    }
    const auto* battle = world.get_resource<const SimResource>();
    const sim::TowerConfig* record =
        battle != nullptr && battle->config ? battle->config->tower(*hovered) : nullptr;
    if (record == nullptr)
        return;
    set_shown(world, tip, true);
    // The fallback when there is no save: with an empty set, every synergy of the tower counts as
    // undiscovered.
    const std::set<std::string> none;
    const auto* save = world.get_resource<const SaveData>();
    if (const eng::Entity text = the_one<TooltipText>(world); !text.is_null())
        set_text(world, text,
                 build_tooltip_text(*battle->config, *record,
                                    save != nullptr ? save->discovered_synergies : none));
}

} // namespace ew
