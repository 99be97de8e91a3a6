/*
 * Supplies the looks, text trimming and node helpers from which the Gauntlet panels are put
 * together. Buttons are made in two steps: gauntlet_button only describes one, and
 * spawn_gauntlet_button turns that description into entities. Trimming works on whole UTF-8
 * characters, so it never cuts one in half.
 */
#include "ui/gauntlet/gauntlet_kit.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace ew {

using eng::ui::px;
namespace colors = gauntlet_colors;

NodeKindLook node_kind_look(run::NodeKind kind) {
    switch (kind) {
    case run::NodeKind::Battle:
        return {"Battle", "challenge", colors::light};
    case run::NodeKind::Elite:
        return {"Elite Battle", "trait_rage", colors::red};
    case run::NodeKind::Shop:
        return {"Merchant", "gold", colors::gold};
    case run::NodeKind::Event:
        return {"Encounter", "info", colors::violet};
    case run::NodeKind::Boss:
        return {"Grimarch", "trait_boss", colors::red};
    }
    // Reached only by a value outside the enumeration, which is then shown as an ordinary battle.
    return {"Battle", "challenge", colors::light};
}

namespace {

// U+200B, the zero-width space, lies just past the range ending at U+200A and therefore counts as
// text.
bool white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// The code point starting at `at` and its length in bytes; a malformed byte counts as one
// character that is not white space.
std::pair<char32_t, std::size_t> decode(std::string_view s, std::size_t at) {
    const auto b = static_cast<unsigned char>(s[at]);
    // The leading bits give the length: 0xE3 shifted right by 4 is 0xE, so three bytes. Stray
    // continuation bytes match nothing and get 0.
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || at + len > s.size())
        return {0xFFFD, 1};
    // The mask keeps the payload bits of the first byte, 0x0F for three bytes. E3 80 80 thus grows
    // from 0x3 to 0xC0 to 0x3000, the ideographic space.
    char32_t c = len == 1 ? b : static_cast<char32_t>(b & (0x7F >> len));
    for (std::size_t i = 1; i < len; ++i) {
        const auto cont = static_cast<unsigned char>(s[at + i]);
        // Stepping a single byte after a broken sequence lets decoding resume at the next byte,
        // which may start a valid character.
        if ((cont >> 6) != 0x2)
            return {0xFFFD, 1};
        c = (c << 6) | (cont & 0x3F);
    }
    return {c, len};
}

} // namespace

std::string trimmed_text(std::string_view text) {
    // Walk the characters once, remembering where the first and after the last non-blank lie.
    std::size_t begin = text.size();
    // These starting values make blank or empty text end with begin >= end, hence an empty result.
    // For two spaces, "ab" and a space, begin becomes 2 and end 4, giving "ab"; blanks between
    // words are kept.
    std::size_t end = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto [c, len] = decode(text, at);
        if (!white_space(c)) {
            begin = std::min(begin, at);
            end = at + len;
        }
        at += len;
    }
    return begin >= end ? std::string() : std::string(text.substr(begin, end - begin));
}

GauntletButton gauntlet_button(GauntletAction action, ButtonKind kind, std::string label,
                               const UiAssets& fonts, float width) {
    eng::ui::Node node;
    node.width = px(width);
    node.padding = eng::ui::UiRect::axes(px(18.0f), px(11.0f));
    return {button_bundle(UiAction::Gauntlet{std::move(action)}, kind, node), std::move(label),
            TextLook{fonts.heading_font, 18.0f, colors::light, false, eng::text::Justify::Center}};
}

// The label becomes a child of the button, and the returned entity is the button itself.
eng::Entity spawn_gauntlet_button(eng::World& world, eng::Entity parent, GauntletButton button) {
    const eng::Entity e = spawn_button(world, parent, std::move(button.bundle));
    spawn_text(world, e, std::move(button.label), button.look);
    return e;
}

void spawn_gauntlet_title(eng::World& world, eng::Entity parent, const UiAssets& fonts, std::string tagline) {
    spawn_text(world, parent, "THE GAUNTLET", {fonts.title_font, 44.0f, colors::gold, true});
    spawn_text(world, parent, std::move(tagline),
               {fonts.heading_font, 16.0f, colors::muted, false, eng::text::Justify::Center});
}

eng::ui::Node column_node(float row_gap) {
    eng::ui::Node n;
    n.flex_direction = eng::ui::FlexDirection::Column;
    n.row_gap = px(row_gap);
    return n;
}

eng::ui::Node row_node(float column_gap) {
    eng::ui::Node n;
    n.column_gap = px(column_gap);
    return n;
}

void spawn_spacer(eng::World& world, eng::Entity parent, float height) {
    eng::ui::Node n;
    n.height = px(height);
    // Keeps the full height when the column runs short of room; otherwise the layout could squeeze
    // the gap away.
    n.flex_shrink = 0.0f;
    spawn_node(world, parent, n);
}

} // namespace ew
