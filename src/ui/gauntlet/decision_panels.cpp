/*
 * Builds the widgets for the choices between battles from the run state, the cards and the event
 * it is given. Nothing here changes the run: each button carries a GauntletAction, and taking a
 * reward, paying or healing is left to whatever handles that action. Rewards and merchant offers
 * share one path, spawn_offer_card to fill_offer_card, and differ in the action and label passed
 * in. Cards, offers and choices are named by their position in their list, so the handler must
 * look them up in the same order.
 */
#include "ui/gauntlet/decision_panels.hpp"

#include <utility>

#include "eng/ecs/world.hpp"
#include "ui/gauntlet/gauntlet_kit.hpp"

namespace ew {

using eng::ui::px;
using Kind = GauntletAction::Kind;
namespace colors = gauntlet_colors;

namespace {

// The merchant's healing: lives gained and renown paid, the terms the run rules apply.
constexpr std::int32_t mend_lives = 5;
// Feeds both the button's text and the check that enables it, so the two agree. The renown is not
// taken here, so a change must be matched in the run rules.
constexpr std::uint32_t mend_price = 30;

} // namespace

// The cases follow the same tag order as the word table in card_kind_word, so a new or moved card
// kind means changing both.
eng::ui::Color card_color(const run::Card& card) {
    switch (card.kind.tag()) {
    case 0:
        return colors::gold;
    case 1:
        return colors::sky;
    case 2:
        return colors::green;
    default:
        return colors::violet;
    }
}

const char* card_kind_word(const run::Card& card) {
    static constexpr const char* words[] = {"Tower", "Power", "Upgrade", "Relic"};
    // Any tag past the table falls back to the last word, which keeps the index in bounds and
    // matches the default colour in card_color.
    return words[card.kind.tag() < 4 ? card.kind.tag() : 3];
}

// Sold is tested first, so a sold card never gets a buy action however much renown is left. With
// 40 renown, a price of 40 gives a buy button reading 40, while a price of 41 gives the plain text
// "41 renown" and no action.
OfferLabel merchant_offer_label(std::uint64_t offer, bool sold, std::uint32_t renown, std::uint32_t price) {
    if (sold)
        return {std::nullopt, "Sold"};
    if (renown < price)
        return {std::nullopt, std::to_string(price) + " renown"};
    return {GauntletAction{Kind::BuyOffer, offer}, "Buy \xC2\xB7 " + std::to_string(price)};
}

// One missing life is enough: with 30 renown and 19 of 20 lives the walls can be mended, but not
// with 29 renown or with 20 of 20 lives.
bool mend_walls_usable(bool healed, const run::RunState& run) {
    return !healed && run.renown >= mend_price && run.lives < run.max_lives;
}

// The label has two uses: the button's caption when there is an action, otherwise a plain line in
// the button's place. Callers therefore choose label and action together, as merchant_offer_label
// does.
void fill_offer_card(eng::World& world, eng::Entity card_panel, const run::Card& card, const UiAssets& assets,
                     eng::ui::Color color, std::optional<GauntletAction> action, const std::string& label) {
    spawn_text(world, card_panel, card_kind_word(card), {assets.heading_font, 12.0f, color});
    eng::ui::Node disc;
    disc.width = disc.height = px(76.0f);
    // Keeps the badge at its full 76 px when a long description presses on the column; a squeezed
    // node would no longer be round.
    disc.flex_shrink = 0.0f;
    disc.border = eng::ui::UiRect::all(px(1.5f));
    disc.justify_content = eng::ui::JustifyContent::Center;
    disc.align_items = eng::ui::AlignItems::Center;
    const eng::Entity badge = spawn_node(world, card_panel, disc);
    world.insert(badge, eng::ui::BorderRadius::max(),
                 eng::ui::BorderColor::all(ui_colors::with_alpha(color, 0.5f)),
                 eng::ui::BackgroundColor{ui_colors::with_alpha(color, 0.1f)});
    spawn_icon(world, badge, assets, card.icon(), 46.0f, color);
    spawn_text(world, card_panel, card.name,
               {assets.title_font, 18.0f, colors::light, false, eng::text::Justify::Center});
    const eng::Entity description =
        spawn_text(world, card_panel, card.description,
                   {assets.body_font, 13.0f, colors::muted, false, eng::text::Justify::Center});
    // The description takes the card's spare height, which pushes the button or label below it to
    // the bottom edge. This needs spawn_text to have given the entity a Node.
    world.get<eng::ui::Node>(description)->flex_grow = 1.0f;
    if (action)
        spawn_gauntlet_button(world, card_panel,
                              gauntlet_button(*action, ButtonKind::Primary, label, assets, 190.0f));
    else
        spawn_text(world, card_panel, label, {assets.bold_font, 14.0f, colors::muted});
}

void spawn_offer_card(eng::World& world, eng::Entity parent, const run::Card& card,
                      std::optional<GauntletAction> action, const std::string& label,
                      const UiAssets& assets) {
    const eng::ui::Color color = card_color(card);
    eng::ui::Node n = column_node(10.0f);
    n.width = px(230.0f);
    // A minimum, not a fixed height, so a card with a long description can grow instead of cutting
    // its text.
    n.min_height = px(300.0f);
    n.padding = eng::ui::UiRect::all(px(16.0f));
    n.align_items = eng::ui::AlignItems::Center;
    const eng::Entity panel = spawn_panel(world, parent, n);
    world.insert(panel, eng::ui::BorderColor::all(ui_colors::with_alpha(color, 0.75f)));
    fill_offer_card(world, panel, card, assets, color, std::move(action), label);
}

// With an empty card list the row stays empty and the skip button is still there, so the panel can
// be left.
void build_reward_panel(eng::World& world, eng::Entity content, const run::RunState& run,
                        const std::vector<run::Card>& cards, const UiAssets& assets) {
    spawn_text(world, content, "VICTORY", {assets.title_font, 44.0f, colors::gold, true});
    spawn_text(world, content,
               "Floor " + std::to_string(run.floor_number()) + " cleared  \xC2\xB7  " +
                   std::to_string(run.lives) + " lives left  \xC2\xB7  " + std::to_string(run.renown) +
                   " renown",
               {assets.heading_font, 16.0f, colors::muted});
    const eng::Entity heading =
        spawn_text(world, content, "Choose one reward", {assets.heading_font, 20.0f, colors::light});
    eng::ui::Node& heading_node = *world.get<eng::ui::Node>(heading);
    heading_node.margin.top = heading_node.margin.bottom = px(14.0f);
    const eng::Entity row = spawn_node(world, content, row_node(18.0f));
    // The action holds the card's place in cards, counted from 0, not the card itself.
    for (std::size_t i = 0; i < cards.size(); ++i)
        spawn_offer_card(world, row, cards[i], GauntletAction{Kind::TakeReward, i}, "Take", assets);
    spawn_spacer(world, content, 16.0f);
    // An empty index means skip, which keeps it apart from index 0, the first card. The 10 renown
    // is just caption text here and must match what the handler of the action pays.
    spawn_gauntlet_button(world, content,
                          gauntlet_button(GauntletAction{Kind::TakeReward, std::nullopt},
                                          ButtonKind::Secondary, "Skip (+10 renown)", assets, 240.0f));
}

// Sold offers keep their place in the row, so the index in each remaining buy action still points
// at the right card.
void spawn_merchant_offers(eng::World& world, eng::Entity row, const std::vector<run::Card>& offers,
                           const std::vector<bool>& sold, const run::RunState& run, const UiAssets& assets) {
    for (std::size_t i = 0; i < offers.size(); ++i) {
        // An offer without a flag counts as unsold: with 4 offers and 2 flags, offers 2 and 3 are
        // still for sale.
        const bool is_sold = i < sold.size() && sold[i];
        OfferLabel label = merchant_offer_label(i, is_sold, run.renown, offers[i].price);
        spawn_offer_card(world, row, offers[i], std::move(label.action), label.label, assets);
    }
}

void spawn_merchant_footer(eng::World& world, eng::Entity row, bool healed, const run::RunState& run,
                           const UiAssets& assets) {
    const eng::Entity mend =
        spawn_gauntlet_button(world, row,
                              gauntlet_button(GauntletAction{Kind::MendWalls, {}}, ButtonKind::Secondary,
                                              "Mend the walls: +" + std::to_string(mend_lives) +
                                                  " lives \xC2\xB7 " + std::to_string(mend_price),
                                              assets, 340.0f));
    // The button stays on screen with its terms and is marked Disabled, so the player still sees
    // what mending costs.
    if (!mend_walls_usable(healed, run))
        world.insert(mend, Disabled{});
    spawn_gauntlet_button(
        world, row,
        gauntlet_button(GauntletAction{Kind::LeaveShop, {}}, ButtonKind::Primary, "Leave", assets, 180.0f));
}

// Prices, lives and buttons are worked out from run and shop at the time of the call, so a
// purchase or a healing shows once the panel has been built again.
void build_merchant_panel(eng::World& world, eng::Entity content, const run::RunState& run,
                          const run::Pending::Shop& shop, const UiAssets& assets) {
    spawn_text(world, content, "THE MERCHANT", {assets.title_font, 40.0f, colors::gold, true});
    spawn_text(world, content,
               std::to_string(run.renown) + " renown to spend  \xC2\xB7  " + std::to_string(run.lives) +
                   " / " + std::to_string(run.max_lives) + " lives",
               {assets.heading_font, 16.0f, colors::muted});
    spawn_spacer(world, content, 14.0f);
    eng::ui::Node offers = row_node(14.0f);
    offers.row_gap = px(14.0f);
    // At 230 px a card and 14 px between cards, five take 1206 px and fit; a sixth would need 1450
    // px and wraps to the next line.
    offers.max_width = px(1260.0f);
    offers.flex_wrap = eng::ui::FlexWrap::Wrap;
    offers.justify_content = eng::ui::JustifyContent::Center;
    spawn_merchant_offers(world, spawn_node(world, content, offers), shop.offers, shop.sold, run, assets);
    spawn_spacer(world, content, 14.0f);
    spawn_merchant_footer(world, spawn_node(world, content, row_node(12.0f)), shop.healed, run, assets);
}

void fill_event_panel(eng::World& world, eng::Entity panel, const UiAssets& assets,
                      const run::RunEvent& event, const run::RunState& run) {
    spawn_icon(world, panel, assets, "info", 48.0f, colors::violet);
    spawn_text(world, panel, event.title, {assets.title_font, 28.0f, colors::violet});
    spawn_text(world, panel, event.text,
               {assets.body_font, 16.0f, colors::light, false, eng::text::Justify::Center});
    spawn_text(world, panel,
               std::to_string(run.lives) + " / " + std::to_string(run.max_lives) + " lives  \xC2\xB7  " +
                   std::to_string(run.renown) + " renown",
               {assets.body_font, 13.0f, colors::muted});
    // Only the first choice gets the primary style. The panel adds no button of its own, so an
    // event needs at least one choice to be answered.
    for (std::size_t i = 0; i < event.choices.size(); ++i)
        spawn_gauntlet_button(world, panel,
                              gauntlet_button(GauntletAction{Kind::ChooseEvent, i},
                                              i == 0 ? ButtonKind::Primary : ButtonKind::Secondary,
                                              event.choices[i].label, assets, 560.0f));
}

// Makes the framed 640 px column and leaves its contents to fill_event_panel, whose 560 px buttons
// fit inside the 28 px padding on both sides.
void build_event_panel(eng::World& world, eng::Entity content, const run::RunState& run,
                       const run::RunEvent& event, const UiAssets& assets) {
    eng::ui::Node n = column_node(14.0f);
    n.width = px(640.0f);
    n.padding = eng::ui::UiRect::all(px(28.0f));
    n.align_items = eng::ui::AlignItems::Center;
    const eng::Entity panel = spawn_panel(world, content, n);
    world.insert(panel, eng::ui::BorderColor::all(ui_colors::with_alpha(colors::violet, 0.7f)));
    fill_event_panel(world, panel, assets, event, run);
}

// Fills a panel the caller has already made. Either answer is sent as an action, and the run goes
// on until ConfirmAbandon is handled.
void fill_abandon_prompt(eng::World& world, eng::Entity panel, const UiAssets& assets) {
    spawn_text(world, panel, "Abandon this run?", {assets.title_font, 26.0f, colors::red});
    spawn_text(world, panel, "The run ends here and is scored as it stands.",
               {assets.body_font, 15.0f, colors::light});
    const eng::Entity row = spawn_node(world, panel, row_node(12.0f));
    spawn_gauntlet_button(world, row,
                          gauntlet_button(GauntletAction{Kind::ConfirmAbandon, {}}, ButtonKind::Primary,
                                          "Abandon", assets, 180.0f));
    spawn_gauntlet_button(world, row,
                          gauntlet_button(GauntletAction{Kind::KeepGoing, {}}, ButtonKind::Secondary,
                                          "Keep Going", assets, 180.0f));
}

} // namespace ew
