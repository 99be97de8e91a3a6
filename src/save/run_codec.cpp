/*
 * Reads and writes a run in progress as JSON. Reading is driven by tables: each record's field
 * table ties a key to a member and, where needed, to a reader for its value, and variants are
 * decoded by the index of their tag. Writing is done by hand in the same key order, so a field
 * added to a table needs its line in the writer too. Both directions share the name and variant
 * tables, whose order must match the run types. The plain readers check one value at a time;
 * read_run_field also checks the finished run as a whole.
 */
#include "save/run_codec.hpp"

#include <string>

#include "ew/run/run_fault.hpp"
#include "ew/sim/config/plain_enum.hpp"
#include "ew/sim/config/record_reader.hpp"
#include "save/save_values_codec.hpp"
#include "save/variant_codec.hpp"

namespace ew {
namespace {

using run::Card;
using run::CardKind;
using run::EventChoice;
using run::EventEffect;
using run::MapNode;
using run::Pending;
using run::RunEvent;
using run::RunState;
using sim::defaulted;
using sim::optional;
using sim::required;

// Variant names in declaration order; the enumerations' values index them.
constexpr std::string_view node_kind_names[] = {"Battle", "Elite", "Shop", "Event", "Boss"};
// These strings are what the save contains, so changing one makes saves that hold the old name
// unreadable. Reordering them without the enumeration would silently swap meanings.
constexpr std::string_view boon_names[] = {"Honed", "Farsight", "Thrifty", "Swift"};
constexpr std::string_view relic_names[] = {
    "WarChest",      "Tithe",       "IronWalls",      "FieldMedic",     "Quartermaster",
    "DrillSergeant", "ArcaneFocus", "KindredSpirits", "ScoutingReport", "BountyHunter"};
constexpr std::string_view outcome_names[] = {"Victory", "Defeat"};

// The index of an entry is both the case number in read_card_kind and the value of CardKind's
// tag() in write_card_kind, so the three must keep one order.
constexpr VariantSpec card_kind_variants[] = {
    {"Tower", VariantShape::Newtype},
    {"Ability", VariantShape::Newtype},
    {"Boon", VariantShape::Tuple},
    {"Relic", VariantShape::Newtype},
};
// The shape is more than a note: write_pending writes a Unit entry as its name alone and gives the
// others a value.
constexpr VariantSpec pending_variants[] = {
    {"Map", VariantShape::Unit},    {"Battle", VariantShape::Newtype}, {"Reward", VariantShape::Newtype},
    {"Shop", VariantShape::Struct}, {"Event", VariantShape::Newtype},  {"Finished", VariantShape::Newtype},
};
// The entries at 2, 3 and 7 carry no data. read_event_effect relies on these positions, and
// write_event_effect on the shapes.
constexpr VariantSpec event_effect_variants[] = {
    {"RelicForLives", VariantShape::Newtype}, {"Renown", VariantShape::Newtype},
    {"RandomBoon", VariantShape::Unit},       {"RandomTower", VariantShape::Unit},
    {"RenownWithCurse", VariantShape::Tuple}, {"Heal", VariantShape::Newtype},
    {"Gamble", VariantShape::Newtype},        {"Nothing", VariantShape::Unit},
};

// The position of a value among its enumeration's names.
template <typename Enum>
std::string_view name_of(std::span<const std::string_view> names, Enum value) {
    // There is no range check, so the value must be one the table covers. A boon with value 1
    // gives "Farsight".
    return names[static_cast<std::size_t>(value)];
}

template <typename Enum>
sim::ReadDone read_unit_enum(json::Reader& r, std::string_view enum_name,
                             std::span<const std::string_view> names, Enum& out) {
    // The position of the name in the table becomes the enumeration's value: "Thrifty" is at 2 and
    // gives the boon with value 2. On a failed read the error is passed on before the assignment,
    // so the target keeps its old value.
    out = static_cast<Enum>(EW_TRY(sim::read_plain_enum(r, enum_name, names)));
    return Unit{};
}

sim::ReadDone read_node_kind(json::Reader& r, run::NodeKind& out) {
    return read_unit_enum(r, "NodeKind", node_kind_names, out);
}
sim::ReadDone read_boon(json::Reader& r, run::Boon& out) {
    return read_unit_enum(r, "Boon", boon_names, out);
}
sim::ReadDone read_relic(json::Reader& r, run::Relic& out) {
    return read_unit_enum(r, "Relic", relic_names, out);
}
sim::ReadDone read_outcome(json::Reader& r, run::RunOutcome& out) {
    return read_unit_enum(r, "RunOutcome", outcome_names, out);
}
// This and the next two give sim::read_value a fixed type and a name, so that it can be handed to
// read_pair as the reader of one element.
sim::ReadDone read_text_value(json::Reader& r, std::string& out) {
    return sim::read_value(r, out);
}
sim::ReadDone read_u32_value(json::Reader& r, std::uint32_t& out) {
    return sim::read_value(r, out);
}
sim::ReadDone read_f32_value(json::Reader& r, float& out) {
    return sim::read_value(r, out);
}

sim::ReadDone read_card_kind(json::Reader& r, CardKind& out) {
    // The tag comes first because it decides how the value is read, and end_variant comes last to
    // finish what the tag began. Each case must consume exactly its own value in between.
    const VariantTag tag = EW_TRY(read_variant_tag(r, "CardKind", card_kind_variants));
    switch (tag.index) {
    case 0: {
        CardKind::Tower tower;
        EW_TRY(sim::read_value(r, tower.id));
        out.value = std::move(tower);
        break;
    }
    case 1: {
        CardKind::Ability ability;
        EW_TRY(sim::read_value(r, ability.id));
        out.value = std::move(ability);
        break;
    }
    case 2: {
        // Two elements in fixed order, the tower's id and then the boon's name, as write_boon_pair
        // writes them.
        std::pair<std::string, run::Boon> pair;
        EW_TRY(
            read_pair(r, "tuple variant CardKind::Boon with 2 elements", pair, read_text_value, read_boon));
        out.value = CardKind::Boon{std::move(pair.first), pair.second};
        break;
    }
    // Index 3, the relic. A fifth entry in the table would also land here and be read as a relic
    // until it gets a case of its own.
    default: {
        CardKind::Relic relic;
        EW_TRY(read_relic(r, relic.relic));
        out.value = relic;
        break;
    }
    }
    return end_variant(r, tag);
}

// Only the kind names its own reader, since it is a variant; the other members are plain values
// read by their type.
constexpr sim::FieldSpec<Card> card_fields[] = {
    required<&Card::kind, read_card_kind>("kind"),
    required<&Card::name>("name"),
    required<&Card::description>("description"),
    required<&Card::price>("price"),
};
constexpr sim::RecordSpec<Card> card_record{"struct", "", "Card", card_fields};

sim::ReadDone read_card(json::Reader& r, Card& out) {
    return sim::read_record(r, card_record, out);
}
sim::ReadDone read_cards(json::Reader& r, std::vector<Card>& out) {
    return sim::read_list(r, out, read_card);
}

// An adapter: the field table wants a reader that fills an existing member, while
// read_event_effect returns a new value. On failure the member is left as it was.
sim::ReadDone read_effect_into(json::Reader& r, EventEffect& out) {
    out = EW_TRY(read_event_effect(r));
    return Unit{};
}

constexpr sim::FieldSpec<EventChoice> choice_fields[] = {
    required<&EventChoice::label>("label"),
    required<&EventChoice::effect, read_effect_into>("effect"),
};
constexpr sim::RecordSpec<EventChoice> choice_record{"struct", "", "EventChoice", choice_fields};

sim::ReadDone read_choices(json::Reader& r, std::vector<EventChoice>& out) {
    return sim::read_list(
        r, out, [](json::Reader& rr, EventChoice& c) { return sim::read_record(rr, choice_record, c); });
}

constexpr sim::FieldSpec<RunEvent> event_fields[] = {
    required<&RunEvent::title>("title"),
    required<&RunEvent::text>("text"),
    required<&RunEvent::choices, read_choices>("choices"),
};
constexpr sim::RecordSpec<RunEvent> event_record{"struct", "", "RunEvent", event_fields};

constexpr sim::FieldSpec<Pending::Shop> shop_fields[] = {
    required<&Pending::Shop::offers, read_cards>("offers"),
    required<&Pending::Shop::sold>("sold"),
    required<&Pending::Shop::healed>("healed"),
};
constexpr sim::RecordSpec<Pending::Shop> shop_record{"struct variant", "Pending", "Shop", shop_fields};

// The same adapter for the pending step, so that the public read_pending can also serve the run's
// field table.
sim::ReadDone read_pending_into(json::Reader& r, Pending& out) {
    out = EW_TRY(read_pending(r));
    return Unit{};
}

// Declared ahead because read_nodes passes it to read_list before the node table and the
// function's body appear.
sim::ReadDone read_map_node(json::Reader& r, MapNode& out);

sim::ReadDone read_nodes(json::Reader& r, std::vector<MapNode>& out) {
    return sim::read_list(r, out, read_map_node);
}

sim::ReadDone read_boons(json::Reader& r, std::vector<std::pair<std::string, run::Boon>>& out) {
    // Each entry is an array of two, such as ["some_tower", "Swift"], and the order of the entries
    // is kept.
    return sim::read_list(r, out, [](json::Reader& rr, std::pair<std::string, run::Boon>& boon) {
        return read_pair(rr, "a tuple of size 2", boon, read_text_value, read_boon);
    });
}

sim::ReadDone read_relics(json::Reader& r, std::vector<run::Relic>& out) {
    return sim::read_list(r, out, read_relic);
}

constexpr sim::FieldSpec<MapNode> node_fields[] = {
    required<&MapNode::floor>("floor"), required<&MapNode::kind, read_node_kind>("kind"),
    required<&MapNode::next>("next"),   required<&MapNode::x>("x"),
    required<&MapNode::seed>("seed"),
};
constexpr sim::RecordSpec<MapNode> node_record{"struct", "", "MapNode", node_fields};

sim::ReadDone read_map_node(json::Reader& r, MapNode& out) {
    return sim::read_record(r, node_record, out);
}

// The fields daily and at may be without a value, and battle_started is the only one marked as
// defaulted. The members with a reader named here are lists of records, pairs or names, and the
// pending variant.
constexpr sim::FieldSpec<RunState> run_fields[] = {
    required<&RunState::seed>("seed"),
    optional<&RunState::daily>("daily"),
    required<&RunState::nodes, read_nodes>("nodes"),
    optional<&RunState::at>("at"),
    required<&RunState::path>("path"),
    required<&RunState::lives>("lives"),
    required<&RunState::max_lives>("max_lives"),
    required<&RunState::renown>("renown"),
    required<&RunState::towers>("towers"),
    required<&RunState::abilities>("abilities"),
    required<&RunState::boons, read_boons>("boons"),
    required<&RunState::relics, read_relics>("relics"),
    required<&RunState::curse>("curse"),
    required<&RunState::pending, read_pending_into>("pending"),
    defaulted<&RunState::battle_started>("battle_started"),
    required<&RunState::battles_won>("battles_won"),
    required<&RunState::draws>("draws"),
};
constexpr sim::RecordSpec<RunState> run_record{"struct", "", "RunState", run_fields};

// Writers. Floats that are not finite are written as the field's neutral value.

void write_boon_pair(json::Writer& w, const std::string& tower, run::Boon boon) {
    // A boon of value 0 for a tower "a" comes out as ["a", "Honed"]. Cards and the run's own boon
    // list share this form.
    w.begin_array();
    w.string(tower);
    w.string(name_of(boon_names, boon));
    w.end_array();
}

// Gives the number writer a fixed type, so that write_array can take it for node links and for the
// path.
void write_index(json::Writer& w, std::uint64_t index) {
    w.number(index);
}

void write_card_kind(json::Writer& w, const CardKind& kind) {
    // The name comes from the tag and the value from the chain below, so both must speak of the
    // same alternative. The last branch takes whatever is left to be a relic; std::get throws if
    // it is not.
    begin_data_variant(w, card_kind_variants[kind.tag()].name);
    if (const auto* tower = std::get_if<CardKind::Tower>(&kind.value)) {
        w.string(tower->id);
    } else if (const auto* ability = std::get_if<CardKind::Ability>(&kind.value)) {
        w.string(ability->id);
    } else if (const auto* boon = std::get_if<CardKind::Boon>(&kind.value)) {
        write_boon_pair(w, boon->tower, boon->boon);
    } else {
        w.string(name_of(relic_names, std::get<CardKind::Relic>(kind.value).relic));
    }
    w.end_object();
}

void write_card(json::Writer& w, const Card& card) {
    w.begin_object();
    w.key("kind");
    write_card_kind(w, card.kind);
    w.key("name");
    w.string(card.name);
    w.key("description");
    w.string(card.description);
    w.key("price");
    w.number(card.price);
    w.end_object();
}

void write_cards(json::Writer& w, const std::vector<Card>& cards) {
    write_array(w, cards, write_card);
}

void write_event_effect(json::Writer& w, const EventEffect& effect) {
    // Effects without data leave through the early return, so the visit below only has to write
    // the five that carry some. A new effect with data needs a branch there, or its name is
    // written with no value after it.
    const VariantSpec& spec = event_effect_variants[effect.tag()];
    if (spec.shape == VariantShape::Unit) {
        write_unit_variant(w, spec.name);
        return;
    }
    begin_data_variant(w, spec.name);
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            // Two effects share this branch because both keep their number in a member called
            // lives.
            if constexpr (std::is_same_v<E, EventEffect::RelicForLives> ||
                          std::is_same_v<E, EventEffect::Heal>) {
                w.number(e.lives);
            } else if constexpr (std::is_same_v<E, EventEffect::Renown>) {
                w.number(e.renown);
            } else if constexpr (std::is_same_v<E, EventEffect::Gamble>) {
                w.number(e.stake);
            } else if constexpr (std::is_same_v<E, EventEffect::RenownWithCurse>) {
                // Written as an array, renown first and factor second, the order in which
                // read_event_effect takes the pair apart.
                w.begin_array();
                w.number(e.renown);
                w.number(finite_or(e.factor, 1.0f));
                w.end_array();
            }
        },
        effect.value);
    w.end_object();
}

void write_event(json::Writer& w, const RunEvent& event) {
    w.begin_object();
    w.key("title");
    w.string(event.title);
    w.key("text");
    w.string(event.text);
    w.key("choices");
    write_array(w, event.choices, [](json::Writer& ww, const EventChoice& choice) {
        ww.begin_object();
        ww.key("label");
        ww.string(choice.label);
        ww.key("effect");
        write_event_effect(ww, choice.effect);
        ww.end_object();
    });
    w.end_object();
}

void write_map_node(json::Writer& w, const MapNode& node) {
    w.begin_object();
    w.key("floor");
    w.number(node.floor);
    w.key("kind");
    w.string(name_of(node_kind_names, node.kind));
    w.key("next");
    write_array(w, node.next, write_index);
    w.key("x");
    // A position that is not finite becomes 0.5, so one bad coordinate does not keep the rest of
    // the run from being read back.
    w.number(finite_or(node.x, 0.5f));
    w.key("seed");
    w.number(node.seed);
    w.end_object();
}

// The run rules' check, narrowed to the damage that would make them read past a list or leave a
// keep that can hold no life. A current node that is not the last one chosen, or more lives than
// the keep holds, does neither, so such a run still reads.
std::optional<run::RunFault> unusable_run_fault(const RunState& run) {
    // The check reports one fault at a time, so a tolerated fault may hide one that matters. That
    // is why the result is not simply compared and dropped.
    std::optional<run::RunFault> fault = run::find_run_fault(run);
    if (fault == run::RunFault::AtNotLastOfPath) {
        // Checks again on a copy whose current node is set to the last of the path. With a path of
        // 0, 3, 5 and a current node of 3, the copy stands at 5. The run itself keeps its 3.
        RunState rest = run;
        // An empty path has no last node, so the copy then stands nowhere; calling back() on it
        // would be undefined.
        rest.at = rest.path.empty() ? std::nullopt : std::optional<std::uint64_t>(rest.path.back());
        fault = run::find_run_fault(rest);
    }
    // Tested after the second check, so a run with both tolerated faults still reads.
    if (fault == run::RunFault::LivesAboveMax)
        return std::nullopt;
    return fault;
}

} // namespace

sim::Read<RunState> read_run_state(json::Reader& r) {
    return sim::read_record(r, run_record);
}

sim::Read<Pending> read_pending(json::Reader& r) {
    // Follows the same three steps as read_card_kind: tag, value, end. The case numbers are the
    // positions in pending_variants.
    const VariantTag tag = EW_TRY(read_variant_tag(r, "Pending", pending_variants));
    Pending out;
    switch (tag.index) {
    case 0:
        // Map has no data, but its name may also stand inside an object. The value that comes with
        // it there must be consumed before end_variant.
        if (tag.in_object)
            EW_TRY(read_unit_value(r));
        out.value = Pending::Map{};
        break;
    case 1: {
        Pending::Battle battle;
        EW_TRY(sim::read_value(r, battle.node));
        out.value = battle;
        break;
    }
    case 2: {
        Pending::Reward reward;
        EW_TRY(read_cards(r, reward.cards));
        out.value = std::move(reward);
        break;
    }
    case 3:
        out.value = EW_TRY(sim::read_record(r, shop_record));
        break;
    case 4:
        out.value = Pending::Event{EW_TRY(sim::read_record(r, event_record))};
        break;
    // Index 5, a finished run, whose value is the name of its outcome.
    default:
        out.value = Pending::Finished{EW_TRY(read_run_outcome(r))};
        break;
    }
    EW_TRY(end_variant(r, tag));
    return out;
}

// Returns the outcome by value, so that read_pending can build Finished in one expression.
sim::Read<run::RunOutcome> read_run_outcome(json::Reader& r) {
    run::RunOutcome out{};
    EW_TRY(read_outcome(r, out));
    return out;
}

sim::Read<EventEffect> read_event_effect(json::Reader& r) {
    // The case numbers are the positions in event_effect_variants; those without data share the
    // default case.
    const VariantTag tag = EW_TRY(read_variant_tag(r, "EventEffect", event_effect_variants));
    EventEffect out;
    switch (tag.index) {
    case 0:
        // Lives are read as signed here and for Heal, so a negative number is accepted. Renown and
        // stakes are unsigned and are read as such.
        out.value = EventEffect::RelicForLives{EW_TRY(sim::read_i32(r))};
        break;
    case 1:
        out.value = EventEffect::Renown{EW_TRY(sim::read_u32(r))};
        break;
    case 4: {
        // The array holds renown and then factor: [30, 1.5] gives 30 renown and a factor of 1.5.
        std::pair<std::uint32_t, float> pair{};
        EW_TRY(read_pair(r, "tuple variant EventEffect::RenownWithCurse with 2 elements", pair,
                         read_u32_value, read_f32_value));
        out.value = EventEffect::RenownWithCurse{pair.first, pair.second};
        break;
    }
    case 5:
        out.value = EventEffect::Heal{EW_TRY(sim::read_i32(r))};
        break;
    case 6:
        out.value = EventEffect::Gamble{EW_TRY(sim::read_u32(r))};
        break;
    default:
        // The three variants without data.
        if (tag.in_object)
            EW_TRY(read_unit_value(r));
        // Only indices 2, 3 and 7 arrive here, so the last branch stands for 7.
        if (tag.index == 2)
            out.value = EventEffect::RandomBoon{};
        else if (tag.index == 3)
            out.value = EventEffect::RandomTower{};
        else
            out.value = EventEffect::Nothing{};
        break;
    }
    EW_TRY(end_variant(r, tag));
    return out;
}

sim::ReadDone read_run_field(json::Reader& r, std::optional<RunState>& out) {
    // Null means that no run is saved. Peeking does not consume it, so it has to be read off
    // before returning, or the next read would meet it again.
    if (EW_TRY(r.peek()) == json::ValueKind::Null) {
        EW_TRY(r.read_scalar());
        out.reset();
        return Unit{};
    }
    // Remembered before the read, so that a fault found afterwards is reported at the start of the
    // run record and not behind its end.
    const json::Position start = r.position();
    RunState run = EW_TRY(read_run_state(r));
    // A run the rules cannot work with fails the read like malformed text does. The target is
    // assigned only after this check, so a rejected run leaves it unchanged.
    if (const std::optional<run::RunFault> fault = unusable_run_fault(run))
        return err(json::Error{json::ErrorKind::InvalidValue,
                               "invalid run record: " + std::string(run::run_fault_text(*fault)), "", start});
    out = std::move(run);
    return Unit{};
}

void write_pending(json::Writer& w, const Pending& pending) {
    // Map is the only entry without data and returns early. The chain below handles the rest, and
    // its last branch takes what remains to be Finished.
    const VariantSpec& spec = pending_variants[pending.tag()];
    if (spec.shape == VariantShape::Unit) {
        write_unit_variant(w, spec.name);
        return;
    }
    begin_data_variant(w, spec.name);
    if (const auto* battle = std::get_if<Pending::Battle>(&pending.value)) {
        w.number(battle->node);
    } else if (const auto* reward = std::get_if<Pending::Reward>(&pending.value)) {
        write_cards(w, reward->cards);
    } else if (const auto* shop = std::get_if<Pending::Shop>(&pending.value)) {
        // The shop is the one step written as an object with keys of its own, the three that
        // shop_fields lists.
        w.begin_object();
        w.key("offers");
        write_cards(w, shop->offers);
        w.key("sold");
        write_array(w, shop->sold, [](json::Writer& ww, bool sold) { ww.boolean(sold); });
        w.key("healed");
        w.boolean(shop->healed);
        w.end_object();
    } else if (const auto* event = std::get_if<Pending::Event>(&pending.value)) {
        write_event(w, event->event);
    } else {
        w.string(name_of(outcome_names, std::get<Pending::Finished>(pending.value).outcome));
    }
    w.end_object();
}

void write_run_state(json::Writer& w, const RunState& run) {
    // Keep this list in step with run_fields: leaving out a key marked required there would
    // produce a save that this code cannot read back.
    w.begin_object();
    w.key("seed");
    w.number(run.seed);
    w.key("daily");
    // The key is written whether or not there is a value, and the same goes for the current node
    // below.
    write_optional_number(w, run.daily);
    w.key("nodes");
    write_array(w, run.nodes, write_map_node);
    w.key("at");
    write_optional_number(w, run.at);
    w.key("path");
    write_array(w, run.path, write_index);
    w.key("lives");
    w.number(run.lives);
    w.key("max_lives");
    w.number(run.max_lives);
    w.key("renown");
    w.number(run.renown);
    w.key("towers");
    write_text_list(w, run.towers);
    w.key("abilities");
    write_text_list(w, run.abilities);
    w.key("boons");
    write_array(w, run.boons, [](json::Writer& ww, const std::pair<std::string, run::Boon>& entry) {
        write_boon_pair(ww, entry.first, entry.second);
    });
    w.key("relics");
    write_array(w, run.relics,
                [](json::Writer& ww, run::Relic relic) { ww.string(name_of(relic_names, relic)); });
    w.key("curse");
    // A curse that is not finite is saved as 1, like the factor of RenownWithCurse.
    w.number(finite_or(run.curse, 1.0f));
    w.key("pending");
    write_pending(w, run.pending);
    w.key("battle_started");
    w.boolean(run.battle_started);
    w.key("battles_won");
    w.number(run.battles_won);
    w.key("draws");
    w.number(run.draws);
    w.end_object();
}

void write_run_field(json::Writer& w, const std::optional<RunState>& run) {
    // No run is written as null, the form that read_run_field turns back into an empty optional.
    if (run)
        write_run_state(w, *run);
    else
        w.null();
}

} // namespace ew
