#pragma once
// The theme kit every screen is built from: a themed panel, a themed button in three kinds, a
// two-colour vertical gradient, four fonts and a map of icon images. Builders call these and
// never set button colours themselves; the styling system restyles buttons by pointer state.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "eng/assets/asset_id.hpp"
#include "eng/assets/font_data.hpp"
#include "eng/assets/image.hpp"
#include "eng/ecs/entity.hpp"
#include "eng/ui/ui_components.hpp"
#include "state/selection.hpp"
#include "ui/ui_action.hpp"

namespace eng {
class World;
}

namespace ew {

enum class ButtonKind : std::uint8_t { Primary = 0, Secondary = 1, Plain = 2 };

// The scale the button's node transform is eased toward.
struct HoverScale {
    float value = 1.0f;
};

// The button cannot be used now.
struct Disabled {};

// The pointer over this node must not act on the battlefield.
struct BlocksWorldInput {};

// PointerOverUi (state/selection.hpp) is set while the pointer is over a visible BlocksWorldInput
// node.

// The fonts and icon images of every screen. A missing icon name gives `fallback_icon`.
struct UiAssets {
    eng::Handle<eng::FontData> heading_font; // Cinzel Bold: headings, button labels
    eng::Handle<eng::FontData> title_font;   // Cinzel Black: large titles, banners
    eng::Handle<eng::FontData> body_font;    // Inter Medium: body text, row labels
    eng::Handle<eng::FontData> bold_font;    // Inter Bold: values, emphasised text
    std::unordered_map<std::string, eng::Handle<eng::Image>> icons;
    eng::Handle<eng::Image> fallback_icon;
};

// The gradient top, bottom and border of a button.
struct ButtonColors {
    eng::ui::Color top;
    eng::ui::Color bottom;
    eng::ui::Color border;
    friend bool operator==(const ButtonColors&, const ButtonColors&) = default;
};

// A button's look for one pointer state: its colours and the scale it eases toward.
struct ButtonLook {
    ButtonColors colors;
    float scale = 1.0f;
};

ButtonColors button_base_colors(ButtonKind kind);
ButtonColors disabled_button_colors();
ButtonLook button_look(ButtonKind kind, eng::ui::Interaction interaction, bool disabled);

// Lightens (k > 0) or darkens (k < 0) by moving the relative luminance by k, mixing the linear
// channels toward white or black; alpha is kept.
eng::ui::Color shift_lightness(eng::ui::Color srgb, float k);

// One linear gradient drawn top to bottom from `top` to `bottom`.
eng::ui::BackgroundGradient vertical_gradient(eng::ui::Color top, eng::ui::Color bottom);

struct PanelBundle {
    eng::ui::Node node;
    eng::ui::BackgroundGradient gradient;
    eng::ui::BorderColor border_color;
    eng::ui::BorderRadius radius;
    eng::ui::BoxShadow shadow;
    eng::ui::Interaction interaction = eng::ui::Interaction::None;
};

// The node as a themed panel: a 1.5 px border when the caller set none, 8 px corners, the
// panel gradient, bronze border and a soft shadow.
PanelBundle panel_style(eng::ui::Node node);

struct ButtonBundle {
    eng::ui::Node node;
    UiAction action;
    ButtonKind kind = ButtonKind::Secondary;
    eng::ui::BackgroundGradient gradient;
    eng::ui::BorderColor border_color;
    eng::ui::BorderRadius radius;
    eng::ui::UiTransform transform;
    HoverScale hover;
};

// The node as a themed button carrying `action`: a 1.5 px border unless Plain or set, 6 px
// corners, contents centred where the caller left the defaults, the kind's colours.
ButtonBundle button_bundle(UiAction action, ButtonKind kind, eng::ui::Node node);

// The image stored under exactly `name`, or the fallback icon.
eng::Handle<eng::Image> icon(const UiAssets& assets, std::string_view name);

// Spawning the bundles and the plain pieces builders repeat, each as a child of `parent` (none
// for a root).
eng::Entity spawn_panel(eng::World& world, eng::Entity parent, eng::ui::Node node);
eng::Entity spawn_button(eng::World& world, eng::Entity parent, ButtonBundle bundle);
eng::Entity spawn_node(eng::World& world, eng::Entity parent, eng::ui::Node node);
// A node laid over the whole of its parent (the window for a root), out of the flex flow.
eng::ui::Node full_screen_node();

struct TextLook {
    eng::Handle<eng::FontData> font;
    float size = 16.0f;
    eng::ui::Color color = eng::ui::kWhite;
    bool shadow = false;
    eng::text::Justify justify = eng::text::Justify::Left;
};
eng::Entity spawn_text(eng::World& world, eng::Entity parent, std::string text, const TextLook& look);
// The icon as an image `size` px square tinted `tint`.
eng::Entity spawn_icon(eng::World& world, eng::Entity parent, const UiAssets& assets, std::string_view name,
                       float size, eng::ui::Color tint);

} // namespace ew
