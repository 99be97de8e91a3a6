#pragma once
// What a run can be offered: a tower, a power, a boon for one of the run's towers, or a relic.

#include <array>
#include <cstdint>
#include <string>
#include <variant>

namespace ew::run {

enum class Boon : std::uint8_t {
    Honed = 0,
    Farsight = 1,
    Thrifty = 2,
    Swift = 3,
};

inline constexpr std::array<Boon, 4> all_boons = {Boon::Honed, Boon::Farsight, Boon::Thrifty, Boon::Swift};

// Also the order relics are listed, offered and picked in.
enum class Relic : std::uint8_t {
    WarChest = 0,
    Tithe = 1,
    IronWalls = 2,
    FieldMedic = 3,
    Quartermaster = 4,
    DrillSergeant = 5,
    ArcaneFocus = 6,
    KindredSpirits = 7,
    ScoutingReport = 8,
    BountyHunter = 9,
};

inline constexpr std::array<Relic, 10> all_relics = {
    Relic::WarChest,       Relic::Tithe,         Relic::IronWalls,   Relic::FieldMedic,
    Relic::Quartermaster,  Relic::DrillSergeant, Relic::ArcaneFocus, Relic::KindredSpirits,
    Relic::ScoutingReport, Relic::BountyHunter,
};

// The alternatives of CardKind, defined apart so that each is complete before the variant.
namespace card_kind {

struct Tower {
    std::string id;
    friend bool operator==(const Tower&, const Tower&) = default;
};
struct Ability {
    std::string id;
    friend bool operator==(const Ability&, const Ability&) = default;
};
struct Boon {
    std::string tower;
    run::Boon boon = run::Boon::Honed;
    friend bool operator==(const Boon&, const Boon&) = default;
};
struct Relic {
    run::Relic relic = run::Relic::WarChest;
    friend bool operator==(const Relic&, const Relic&) = default;
};

} // namespace card_kind

struct CardKind {
    using Tower = card_kind::Tower;
    using Ability = card_kind::Ability;
    using Boon = card_kind::Boon;
    using Relic = card_kind::Relic;

    // Alternatives in tag order: 0 tower, 1 ability, 2 boon, 3 relic.
    using Value = std::variant<Tower, Ability, Boon, Relic>;
    Value value;

    std::size_t tag() const { return value.index(); }
    friend bool operator==(const CardKind&, const CardKind&) = default;
};

struct Card {
    CardKind kind;
    std::string name;
    std::string description;
    std::uint32_t price = 0; // renown at the merchant

    // The icon the screens show on the card's badge.
    std::string icon() const;
    // The tower a Tower or Boon card concerns; none for the other kinds.
    const std::string* tower() const;

    friend bool operator==(const Card&, const Card&) = default;
};

} // namespace ew::run
