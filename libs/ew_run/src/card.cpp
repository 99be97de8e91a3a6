// The cards a run can be offered: their titles, texts, prices and icons.

#include <algorithm>

#include "ew/run/offers.hpp"

namespace ew::run {

namespace {

// The prefix goes before the tower's name and the suffix straight after it, which is why each
// suffix starts with the plural "s". A tower named "Catapult" with Honed gives "Honed Catapult"
// and "Catapults deal 20% more damage."
struct BoonText {
    const char* name_prefix;
    const char* description_suffix;
};

// The percentages here are only words on the card. The effect itself is in apply_boon, so the two
// must be changed together.
BoonText boon_text(Boon boon) {
    switch (boon) {
    case Boon::Honed:
        return {"Honed ", "s deal 20% more damage."};
    case Boon::Farsight:
        return {"Farsighted ", "s reach 12% farther."};
    case Boon::Thrifty:
        return {"Thrifty ", "s cost 15% less to build."};
    case Boon::Swift:
        return {"Swift ", "s fire 15% faster."};
    }
    // Reached only by a value outside the listed boons; the card would then carry the tower's bare
    // name.
    return {"", ""};
}

struct RelicText {
    const char* name;
    const char* description;
};

// These numbers are text as well: a change in apply_relic, field_medic_lives or victory_renown has
// to be repeated here.
RelicText relic_text(Relic relic) {
    switch (relic) {
    case Relic::WarChest:
        return {"War Chest", "Start every battle with 80 more gold."};
    case Relic::Tithe:
        return {"Tithe of the Fallen", "Fallen enemies drop 15% more gold."};
    case Relic::IronWalls:
        return {"Iron Walls", "The keep holds 5 more lives (and they are restored)."};
    case Relic::FieldMedic:
        return {"Field Medic", "Regain 2 lives after every battle won."};
    case Relic::Quartermaster:
        return {"Quartermaster", "Towers sell back for 90% of their cost."};
    case Relic::DrillSergeant:
        return {"Drill Sergeant", "Every tower fires 8% faster."};
    case Relic::ArcaneFocus:
        return {"Arcane Focus", "Powers recharge 20% faster."};
    case Relic::KindredSpirits:
        return {"Kindred Spirits", "Tower synergies reach one cell farther."};
    case Relic::ScoutingReport:
        return {"Scouting Report", "Enemies march 8% slower."};
    case Relic::BountyHunter:
        return {"Bounty Hunter", "Battles pay 50% more renown."};
    }
    return {"", ""};
}

} // namespace

// Gives nothing for an id the configuration does not hold. The id is copied into the card, so the
// card does not depend on the caller's string.
std::optional<Card> tower_card(const sim::GameConfig& config, std::string_view tower_id) {
    const sim::TowerConfig* tower = config.tower(tower_id);
    if (!tower)
        return std::nullopt;
    return Card{CardKind{CardKind::Tower{std::string(tower_id)}}, tower->name,
                "New tower: " + tower->description, tower_card_price};
}

std::optional<Card> power_card(const sim::GameConfig& config, std::string_view ability_id) {
    auto it = std::find_if(config.abilities.begin(), config.abilities.end(),
                           [&](const sim::AbilityConfig& a) { return a.id == ability_id; });
    if (it == config.abilities.end())
        return std::nullopt;
    return Card{CardKind{CardKind::Ability{std::string(ability_id)}}, it->name,
                "New power: " + it->description, power_card_price};
}

// Checks only that the tower exists. Whether the run owns it, and whether the boon suits a support
// tower, is decided by offer_pool.
std::optional<Card> boon_card(const sim::GameConfig& config, std::string_view tower_id, Boon boon) {
    const sim::TowerConfig* tower = config.tower(tower_id);
    if (!tower)
        return std::nullopt;
    BoonText text = boon_text(boon);
    return Card{CardKind{CardKind::Boon{std::string(tower_id), boon}}, text.name_prefix + tower->name,
                tower->name + text.description_suffix, boon_card_price};
}

Card relic_card(Relic relic) {
    RelicText text = relic_text(relic);
    return Card{CardKind{CardKind::Relic{relic}}, text.name, text.description, relic_card_price};
}

// The pointer leads into this card, so it is good only while the card lives and keeps its kind.
// Powers and relics have no tower and give null.
const std::string* Card::tower() const {
    if (const auto* t = std::get_if<CardKind::Tower>(&kind.value))
        return &t->id;
    if (const auto* b = std::get_if<CardKind::Boon>(&kind.value))
        return &b->tower;
    return nullptr;
}

// tower() answers for new towers and boons alike, so a boon shows the icon of the tower it
// improves. Relics all share one icon.
std::string Card::icon() const {
    if (const std::string* id = tower())
        return "tower_" + *id;
    if (const auto* a = std::get_if<CardKind::Ability>(&kind.value))
        return "ability_" + a->id;
    return "trophy";
}

} // namespace ew::run
