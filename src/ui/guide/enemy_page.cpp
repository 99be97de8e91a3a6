/*
 * Builds the node tree for one enemy's page: a header row, a row of stat chips, and a body with
 * traits and waves on the left and tower ratings on the right. spawn_enemy_page looks up the enemy
 * and level once and works out the flying flag and bounty factor, then hands them to helpers that
 * spawn under the parent they are given and keep no state of their own. Health, speed, bounty and
 * verdict texts come from the rule functions, so this code decides only layout and colour. The
 * enemy and level indices are used unchecked and must be in range for the config passed in.
 */
#include <limits>

#include "eng/ecs/world.hpp"
#include "ui/guide/enemy_page_rules.hpp"
#include "ui/guide/guide_look.hpp"
#include "ui/guide/guide_pages.hpp"
#include "ui/hud/enemy_traits_table.hpp"
#include "ui/hud/hud_numbers.hpp"
#include "ui/hud/spawn_hud.hpp"
#include "ui/theme.hpp"

namespace ew {

namespace gc = guide_colors;
using eng::ui::Node;
using eng::ui::px;

namespace {

// A zero basis makes siblings share the width by their grow factors, not by how long their texts
// are. The body's two columns grow by 1.2 and 1.0, so the left one gets about 55% of what the gap
// leaves.
Node grown_column(float gap, float grow) {
    Node n = guide_column(gap);
    n.flex_basis = px(0.0f);
    n.flex_grow = grow;
    return n;
}

// Two things recolour the header: a boss gets a gold portrait border and a gold name, and a flyer
// gets a sky-coloured icon and kind line. The portrait's fill and glow use the enemy's own
// configured colour at low alpha, so the icon stays readable on top.
void spawn_header(eng::World& world, eng::Entity row, const sim::EnemyConfig& enemy, const GuideEntry& entry,
                  bool flying, const UiAssets& a) {
    const eng::ui::Color colour = hud_hex_color(enemy.color_hex);
    Node portrait;
    portrait.width = portrait.height = px(84.0f);
    portrait.border = eng::ui::UiRect::all(px(2.0f));
    portrait.align_items = eng::ui::AlignItems::Center;
    portrait.justify_content = eng::ui::JustifyContent::Center;
    // Without this a long description could squeeze the portrait's width and leave it no longer
    // square.
    portrait.flex_shrink = 0.0f;
    const eng::Entity p = spawn_node(world, row, portrait);
    eng::ui::BoxShadow shadow;
    shadow.shadows.push_back({with_alpha(colour, 0.35f), px(0.0f), px(0.0f), px(0.0f), px(16.0f)});
    // The largest float as radius asks for corners as round as the box allows, so the portrait's
    // size can change without touching this value.
    world.insert(p, eng::ui::BorderColor::all(enemy.boss ? gc::gold : gc::bronze),
                 eng::ui::BorderRadius::all(px(std::numeric_limits<float>::max())),
                 eng::ui::BackgroundColor{with_alpha(colour, 0.16f)}, std::move(shadow));
    spawn_icon(world, p, a, "enemy_" + enemy.id, 54.0f, flying ? gc::sky : gc::bone);

    const eng::Entity text = spawn_node(world, row, grown_column(4.0f, 1.0f));
    const eng::Entity name = spawn_node(world, text, guide_row(10.0f));
    spawn_text(world, name, enemy.name, {a.title_font, 28.0f, enemy.boss ? gc::gold : gc::bone});
    if (entry.is_new)
        new_badge(world, name, a);
    const eng::Entity kind = spawn_node(world, text, guide_row(6.0f));
    if (flying) {
        spawn_icon(world, kind, a, "flying", 16.0f, gc::sky);
        spawn_text(world, kind, "Flying  \u00b7  only anti-air towers can hit it",
                   {a.bold_font, 13.0f, gc::sky});
    } else {
        spawn_text(world, kind, "Ground  \u00b7  walks the path", {a.bold_font, 13.0f, gc::muted});
    }
    if (enemy.description) {
        const eng::Entity d = spawn_text(world, text, *enemy.description, {a.body_font, 14.0f, gc::bone});
        // spawn_text creates the node itself, so the margin can only be set on the entity it
        // returns.
        world.get<Node>(d)->margin.top = px(4.0f);
    }
}

// Zero basis with equal growth gives the chips in a row the same width, although their labels
// differ a lot in length. The value is taken by value and moved into the text, while the label is
// a view and has to be copied.
void spawn_stat_chip(eng::World& world, eng::Entity row, std::string_view icon_name, eng::ui::Color colour,
                     std::string_view label, std::string value, const UiAssets& a) {
    Node n = guide_row(10.0f);
    n.padding = eng::ui::UiRect::axes(px(12.0f), px(8.0f));
    n.flex_basis = px(0.0f);
    n.flex_grow = 1.0f;
    const eng::Entity chip =
        spawn_framed(world, row, n, with_alpha(gc::bronze, 0.5f), {0.0f, 0.0f, 0.0f, 0.25f}, 6.0f);
    spawn_icon(world, chip, a, icon_name, 22.0f, colour);
    const eng::Entity col = spawn_node(world, chip, guide_column(0.0f));
    spawn_text(world, col, std::string(label), {a.body_font, 11.0f, gc::muted});
    spawn_text(world, col, std::move(value), {a.bold_font, 16.0f, gc::bone});
}

// Fills the left column from top to bottom: the traits, the waves the enemy appears in, then the
// enemies that release it. The last two are independent, so an enemy can have wave pills and
// releasers at once.
void spawn_traits_and_waves(eng::World& world, eng::Entity body, const sim::GameConfig& config,
                            const sim::EnemyConfig& enemy, float health_mult, const GuideEntry& entry,
                            const UiAssets& a) {
    const eng::Entity left = spawn_node(world, body, grown_column(10.0f, 1.2f));
    spawn_text(world, left, "Traits", {a.heading_font, 13.0f, gc::gold});
    const std::vector<TraitRow> traits = enemy_traits_table(config, enemy, health_mult);
    if (traits.empty())
        spawn_text(world, left, "No tricks: only its health and speed stand in your way.",
                   {a.body_font, 13.0f, gc::muted});
    for (const TraitRow& t : traits) {
        Node r = guide_row(12.0f);
        // Top alignment keeps the icon level with the title when the description wraps over
        // several lines.
        r.align_items = eng::ui::AlignItems::Start;
        const eng::Entity row = spawn_node(world, left, r);
        spawn_icon_box(world, row, a, t.icon_name, t.colour, 32.0f, 20.0f);
        const eng::Entity col = spawn_node(world, row, grown_column(0.0f, 1.0f));
        spawn_text(world, col, std::string(t.title), {a.bold_font, 14.0f, t.colour});
        spawn_text(world, col, t.description, {a.body_font, 13.0f, gc::bone});
    }
    spawn_text(world, left, "When it comes", {a.heading_font, 13.0f, gc::gold});
    if (!entry.appearances.empty()) {
        Node wrap = guide_row(6.0f);
        // An enemy may come in more waves than fit on one line; the pills then wrap, and row_gap
        // spaces the lines as the column gap spaces the pills.
        wrap.flex_wrap = eng::ui::FlexWrap::Wrap;
        wrap.row_gap = px(6.0f);
        const eng::Entity pills = spawn_node(world, left, wrap);
        // Sums the counts over all waves. Wave 3 with 5 and wave 7 with 8 give two pills and then
        // "13 in all".
        std::uint64_t total = 0;
        for (const auto& [wave, count] : entry.appearances) {
            Node p;
            p.padding = eng::ui::UiRect::axes(px(8.0f), px(3.0f));
            const eng::Entity pill =
                spawn_framed(world, pills, p, with_alpha(gc::bronze, 0.6f), {0.0f, 0.0f, 0.0f, 0.25f}, 4.0f);
            spawn_text(world, pill,
                       filled("Wave {}  \u00b7  x{}", {std::to_string(wave), std::to_string(count)}),
                       {a.bold_font, 12.0f, gc::bone});
            total += count;
        }
        // Spawned in the same wrapping row, so the sum follows directly after the last pill.
        spawn_text(world, pills, std::to_string(total) + " in all", {a.body_font, 12.0f, gc::muted});
    } else {
        // Ends in a colon because the releaser rows below complete the sentence.
        spawn_text(world, left, "Not in the waves themselves:", {a.body_font, 13.0f, gc::muted});
    }
    // Each value is an index into config.enemies, not an id, so the entry must have been built
    // from this same config.
    for (std::uint64_t releaser : entry.released_by) {
        const sim::EnemyConfig& r = config.enemies[releaser];
        const eng::Entity row = spawn_node(world, left, guide_row(8.0f));
        spawn_icon(world, row, a, "enemy_" + r.id, 20.0f, gc::bone);
        spawn_text(world, row, "Also released by the " + r.name, {a.body_font, 13.0f, gc::bone});
    }
}

// Adds one row per tower in the order collect_buildable_towers returns, which is best first. With
// no buildable tower, just the heading and the footnote remain.
void spawn_tower_ratings(eng::World& world, eng::Entity body, const sim::GameConfig& config,
                         std::uint64_t level, const sim::EnemyConfig& enemy, bool flying, const UiAssets& a) {
    const eng::Entity right = spawn_node(world, body, grown_column(8.0f, 1.0f));
    spawn_text(world, right, "Your towers against it", {a.heading_font, 13.0f, gc::gold});
    for (const TowerRating& rating : collect_buildable_towers(config.towers, level, enemy)) {
        // The words and the colour come from the verdict, while the bar's length comes from the
        // effectiveness itself. For a tower that can reach the enemy, 0.72 fills 72% of the track
        // in gold.
        const Verdict verdict = tower_verdict(rating, flying);
        const eng::Entity row = spawn_node(world, right, guide_row(10.0f));
        spawn_icon(world, row, a, "tower_" + rating.tower->id, 26.0f, hud_hex_color(rating.tower->color_hex));
        Node c = guide_column(3.0f);
        c.flex_grow = 1.0f;
        const eng::Entity col = spawn_node(world, row, c);
        Node line;
        line.justify_content = eng::ui::JustifyContent::SpaceBetween;
        const eng::Entity l = spawn_node(world, col, line);
        spawn_text(world, l, rating.tower->name, {a.bold_font, 13.0f, gc::bone});
        spawn_text(world, l, verdict.text, {a.bold_font, 12.0f, verdict.colour});
        Node track;
        track.height = px(5.0f);
        const eng::Entity t = spawn_node(world, col, track);
        world.insert(t, eng::ui::BorderRadius::all(px(3.0f)),
                     eng::ui::BackgroundColor{{1.0f, 1.0f, 1.0f, 0.08f}});
        Node fill;
        // The fill is a child of the track, so the percentage is taken of the track's width and
        // the bar scales with the column.
        fill.width = eng::ui::percent(rating.effectiveness * 100.0f);
        world.insert(spawn_node(world, t, fill), eng::ui::BorderRadius::all(px(3.0f)),
                     eng::ui::BackgroundColor{verdict.colour});
    }
    const eng::Entity foot =
        spawn_text(world, right,
                   "Share of each tower's damage that lands, after resistances, armour, dodging and flight.",
                   {a.body_font, 11.0f, gc::muted});
    world.get<Node>(foot)->margin.top = px(4.0f);
}

} // namespace

// Kept outside the unnamed namespace because the guide's entry list puts the same badge on its
// rows. Returns the frame, not the text inside it.
eng::Entity new_badge(eng::World& world, eng::Entity parent, const UiAssets& a) {
    Node n;
    n.padding = eng::ui::UiRect::axes(px(6.0f), px(2.0f));
    const eng::Entity badge = spawn_framed(world, parent, n, gc::gold, with_alpha(gc::gold, 0.14f), 4.0f);
    spawn_text(world, badge, "NEW", {a.bold_font, 10.0f, gc::gold});
    return badge;
}

// health_mult must already hold the difficulty's and the level's health factors, as rebuild_guide
// computes it; applying difficulty.enemy_hp_mult here again would count it twice. The speed and
// gold factors are still separate and are taken from difficulty here.
void spawn_enemy_page(eng::World& world, eng::Entity container, const sim::GameConfig& config,
                      std::uint64_t level, const sim::DifficultyConfig& difficulty, float health_mult,
                      const GuideEntry& entry, const UiAssets& a) {
    const sim::EnemyConfig& enemy = config.enemies[entry.enemy];
    const sim::LevelConfig& l = config.levels[level];
    const bool flying = enemy.is_flying.value_or(false);
    // A level without its own reward factor counts as 1. With factors 1.2 and 1.5 the product is
    // 1.8, so a reward of 10 is shown as 18 gold.
    const float bounty_mult = difficulty.gold_reward_mult * l.reward_mult.value_or(1.0f);

    Node header = guide_row(18.0f);
    spawn_header(world, spawn_node(world, container, header), enemy, entry, flying, a);

    Node chips;
    chips.column_gap = px(10.0f);
    const eng::Entity c = spawn_node(world, container, chips);
    spawn_stat_chip(world, c, "lives", gc::red, "Health",
                    guide_health_text(enemy.health, health_mult, l, entry), a);
    spawn_stat_chip(world, c, "speed", gc::bone, "Speed",
                    guide_speed_text(enemy.speed, difficulty.enemy_speed_mult), a);
    spawn_stat_chip(world, c, "castle", gc::red, "Lives lost if it gets through",
                    std::to_string(enemy.damage_to_base), a);
    spawn_stat_chip(world, c, "gold", gc::gold, "Bounty",
                    std::to_string(guide_bounty(enemy.gold_reward, bounty_mult)) + " gold", a);

    Node b;
    b.column_gap = px(24.0f);
    b.flex_grow = 1.0f;
    // Lets the body become shorter than its content, so a long trait list does not force the
    // column to grow past its container.
    b.min_height = px(0.0f);
    const eng::Entity body = spawn_node(world, container, b);
    spawn_traits_and_waves(world, body, config, enemy, health_mult, entry, a);
    spawn_tower_ratings(world, body, config, level, enemy, flying, a);
}

} // namespace ew
