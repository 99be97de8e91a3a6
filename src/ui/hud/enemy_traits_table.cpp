/*
 * Turns an enemy's configuration into explained trait rows and formats the numbers and names used
 * in them. enemy_traits_table tests one trait after another and appends a row for each that
 * applies, so the order of the tests is the order of the rows. Amounts pass through short_number,
 * shares through percent_text, and released units through spawned_enemy_name before filled puts
 * them into the sentence.
 */
#include "ui/hud/enemy_traits_table.hpp"

#include <cmath>

#include "ui/hud/hud_numbers.hpp"

namespace ew {

namespace {

// The words are chosen to fit the sentence "Unaffected by ...". The switch has no default, so a
// compiler that checks enum switches can point out a new enumerator; the return after it covers
// values outside the enumeration.
const char* immunity_word(sim::Immunity immunity) {
    switch (immunity) {
    case sim::Immunity::Burn:
        return "burning";
    case sim::Immunity::Slow:
        return "slowing";
    case sim::Immunity::Stun:
        return "stuns";
    }
    return "";
}

constexpr eng::ui::Color rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

} // namespace

std::string short_number(float value) {
    // Without this test 2.97 would print as "3.0"; with it the result is "3".
    if (std::fabs(value - std::round(value)) < 0.05f)
        return fixed_text(value, 0);
    return fixed_text(value, 1);
}

std::string percent_text(float fraction) {
    return fixed_text(fraction * 100.0f, 0) + "%";
}

std::string spawned_enemy_name(const sim::GameConfig& config, std::string_view id, std::uint64_t count) {
    const sim::EnemyConfig* record = config.enemy(id);
    std::string name = record != nullptr ? record->name : std::string(id);
    // The empty test has to come first, because back() on an empty string is undefined. With a
    // count of 3, "Rat" becomes "Rats" while "Colossus" stays as it is.
    if (count > 1 && (name.empty() || name.back() != 's'))
        name += 's';
    return name;
}

std::vector<TraitRow> enemy_traits_table(const sim::GameConfig& config, const sim::EnemyConfig& e, float m) {
    std::vector<TraitRow> rows;
    // Only the description is owned by the row. Icon and title are kept as views, so they must
    // outlive the returned table; the string literals passed below do.
    const auto add = [&](std::string_view icon, std::string_view title, std::string description,
                         eng::ui::Color colour) {
        rows.push_back({std::move(description), icon, title, colour});
    };
    const auto count_text = [](std::uint64_t n) { return std::to_string(n); };

    if (e.physical_resist > 0.0f)
        add("trait_plated", "Plated",
            filled("Shrugs off {} of physical damage. Magic cuts through.",
                   {percent_text(e.physical_resist)}),
            rgb(0.85f, 0.8f, 0.7f));
    // Armour is a flat amount taken off each hit, while the resistance above is a fraction. The
    // two are tested independently, so an enemy can have both rows.
    if (e.armor > 0.0f)
        add("trait_armor", "Armoured",
            filled("Every physical hit loses {} damage, so small, rapid hits barely scratch it. Heavy blows "
                   "and armour-piercing shots work.",
                   {short_number(e.armor)}),
            rgb(0.8f, 0.8f, 0.85f));
    // Full resistance is tested first so that it gets its own wording and not "Shrugs off 100%".
    // The else keeps the two magic rows exclusive: 0.4 gives only "Warded", with 40%.
    if (e.magic_resist >= 1.0f)
        add("trait_warded", "Magic immune", "Spells cannot hurt it at all: only physical damage breaks it.",
            rgb(0.75f, 0.55f, 1.0f));
    else if (e.magic_resist > 0.0f)
        add("trait_warded", "Warded",
            filled("Shrugs off {} of magic damage. Physical attacks work better.",
                   {percent_text(e.magic_resist)}),
            rgb(0.75f, 0.55f, 1.0f));
    if (e.evasion > 0.0f)
        add("trait_evasive", "Evasive",
            filled("Dodges {} of single arrows and bolts. Splash, beams, pools and chains always hit.",
                   {percent_text(e.evasion)}),
            rgb(0.6f, 0.95f, 0.6f));
    // The configured shield is multiplied by the battle's health factor: 40 points at a factor of
    // 1.5 are shown as 60.
    if (e.shield > 0.0f)
        add("trait_shield", "Shielded",
            filled("A {} point barrier absorbs damage before its health.", {short_number(e.shield * m)}),
            rgb(0.47f, 0.73f, 0.93f));
    if (e.regen > 0.0f)
        add("trait_regen", "Regenerates",
            filled("Heals {}/s. Keep the pressure on: pauses between volleys let it recover.",
                   {short_number(e.regen * m)}),
            rgb(0.52f, 0.8f, 0.43f));
    // Only the healing rate scales with health; the radius is a distance and is shown as
    // configured.
    if (e.heal_aura)
        add("trait_heal", "Healer",
            filled("Heals every ally within {} of it by {}/s. Kill it first.",
                   {short_number(e.heal_aura->radius), short_number(e.heal_aura->per_second * m)}),
            rgb(0.52f, 0.8f, 0.43f));
    if (e.on_death_spawn)
        add("trait_brood", "Splits on death",
            filled("Releases {} {} when it dies.",
                   {count_text(e.on_death_spawn->count),
                    spawned_enemy_name(config, e.on_death_spawn->enemy_id, e.on_death_spawn->count)}),
            rgb(0.9f, 0.36f, 0.32f));
    // Independent of the row above, though both use the same icon: an enemy that spawns while
    // alive and also splits on death gets two rows.
    if (e.brood)
        add("trait_brood", "Brood",
            filled("Spawns {} {} every {}s while it lives.",
                   {count_text(e.brood->count), spawned_enemy_name(config, e.brood->enemy_id, e.brood->count),
                    short_number(e.brood->interval)}),
            rgb(0.9f, 0.36f, 0.32f));
    // The threshold is a fraction of health and the speed a multiplier, so 0.5 and 1.5 read as
    // "Below 50% health it runs 1.5x as fast".
    if (e.enrage)
        add("trait_rage", "Enrages",
            filled("Below {} health it runs {}x as fast. Finish it quickly.",
                   {percent_text(e.enrage->below), short_number(e.enrage->speed_mult)}),
            rgb(0.9f, 0.36f, 0.32f));
    if (e.ethereal)
        add("trait_ghost", "Ethereal",
            filled("Every {}s it fades for {}s: physical damage passes through it then. Magic always lands.",
                   {short_number(e.ethereal->period), short_number(e.ethereal->duration)}),
            rgb(0.47f, 0.73f, 0.93f));
    if (e.burrow)
        add("trait_burrow", "Burrows",
            filled("Tunnels underground from {} to {} of the path, where towers cannot touch it.",
                   {percent_text(e.burrow->from), percent_text(e.burrow->to)}),
            rgb(0.75f, 0.6f, 0.4f));
    if (e.shield_aura)
        add("trait_ward", "Shield caster",
            filled("Every {}s it gives allies within {} a {} point shield.",
                   {short_number(e.shield_aura->interval), short_number(e.shield_aura->radius),
                    short_number(e.shield_aura->amount)}),
            rgb(0.52f, 0.8f, 0.43f));
    // The multiplier includes the normal speed, so 1 is taken off to get the gain: 1.25 is shown
    // as 25% faster.
    if (e.haste_aura)
        add("trait_rage", "War cry",
            filled("Allies within {} march {} faster. Bring it down first.",
                   {short_number(e.haste_aura->radius), percent_text(e.haste_aura->speed_mult - 1.0f)}),
            rgb(0.9f, 0.36f, 0.32f));
    if (e.tower_disable)
        add("trait_disable", "Silences towers",
            filled("Every {}s it shuts down towers within {} for {}s.",
                   {short_number(e.tower_disable->interval), short_number(e.tower_disable->radius),
                    short_number(e.tower_disable->duration)}),
            rgb(0.4f, 0.85f, 0.95f));
    // The effect is a variant holding one alternative at a time, so at most one of these rows is
    // added. An alternative not tested here gives no row.
    if (e.death_effect) {
        if (const auto* freeze = std::get_if<sim::DeathEffect::FreezeTowers>(&e.death_effect->value))
            add("trait_freeze", "Frost death",
                filled("When it dies, towers within {} freeze for {}s. Kill it away from your key towers.",
                       {short_number(freeze->radius), short_number(freeze->duration)}),
                rgb(0.47f, 0.73f, 0.93f));
        else if (const auto* embers = std::get_if<sim::DeathEffect::Embers>(&e.death_effect->value))
            add("trait_embers", "Choking embers",
                filled("When it dies, towers within {} fire at {} speed for {}s.",
                       {short_number(embers->radius), percent_text(embers->fire_rate_mult),
                        short_number(embers->duration)}),
                rgb(1.0f, 0.55f, 0.2f));
    }
    if (!e.immune.empty()) {
        std::string words;
        // The separator goes in front of each word but the first, so burn and stun together give
        // "burning, stuns".
        for (sim::Immunity i : e.immune)
            words += (words.empty() ? "" : ", ") + std::string(immunity_word(i));
        add("lock", "Immune", filled("Unaffected by {}.", {words}), rgb(0.66f, 0.61f, 0.53f));
    }
    // Placed last, so the boss row closes the table. A boss without phases gets the note about its
    // health display in place of the count of tactic changes.
    if (e.boss) {
        if (!e.boss->phases.empty())
            add("trait_boss", "Boss",
                filled("{}. Changes tactics {} times as its health drops.",
                       {e.boss->title, count_text(e.boss->phases.size())}),
                rgb(0.95f, 0.77f, 0.36f));
        else
            add("trait_boss", "Boss",
                filled("{}. Its health shows at the top of the screen.", {e.boss->title}),
                rgb(0.95f, 0.77f, 0.36f));
    }
    return rows;
}

} // namespace ew
