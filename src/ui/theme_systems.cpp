/*
 * Loads the fonts and icons into UiAssets, then keeps what is drawn in step with load results,
 * pointer state and button state. load_ui_assets has to come first, since settle_missing_icons
 * returns early until UiAssets exists. style_buttons writes a HoverScale on the buttons it
 * restyles, and animate_hover_scale then moves their UiTransform toward that value run by run
 * through eased_hover_scale. update_pointer_over_ui works apart from these and reduces the
 * Interaction of BlocksWorldInput elements to one flag.
 */
#include "ui/theme_systems.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_set>
#include <vector>

#include "eng/assets/asset_server.hpp"
#include "eng/assets/assets.hpp"
#include "eng/diagnostics/log.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/time/time.hpp"
#include "state/battle_resources.hpp"
#include "ui/icon_files.hpp"
#include "ui/theme.hpp"

namespace ew {

using eng::ui::Interaction;

void load_ui_assets(eng::World& world) {
    UiAssets assets;
    auto& images = world.resource<eng::Assets<eng::Image>>();
    // The placeholder goes straight into the image store, so it exists even without an asset
    // server. Its handle later serves settle_missing_icons as the mark of an icon that was already
    // replaced.
    assets.fallback_icon = images.add(fallback_icon_image());
    const auto* server = world.get_resource<const eng::AssetServer>();
    if (server != nullptr) {
        assets.heading_font = server->load<eng::FontData>("fonts/Cinzel-Bold.ttf");
        assets.title_font = server->load<eng::FontData>("fonts/Cinzel-Black.ttf");
        assets.body_font = server->load<eng::FontData>("fonts/Inter-Medium.ttf");
        assets.bold_font = server->load<eng::FontData>("fonts/Inter-Bold.ttf");
    }
    const auto* config = world.get_resource<const ConfigResource>();
    // The error_code overload keeps is_directory from throwing; a check that fails counts as
    // having no folder.
    std::error_code ec;
    const bool have_folder =
        server != nullptr && std::filesystem::is_directory(server->folder() / "icons", ec);
    if (server != nullptr && !have_folder)
        eng::log_warn(world, "no icons folder under the assets: every icon is drawn as a placeholder");
    if (have_folder && config != nullptr && config->config) {
        for (const std::string& name : icon_names(*config->config)) {
            // A rejected name gets no entry in the map at all, so settle_missing_icons never sees
            // it.
            const auto path = icon_file_path(name);
            if (!path) {
                eng::log_warn(world, "icon name \"" + name +
                                         "\" would leave the icon folder; a placeholder is drawn");
                continue;
            }
            assets.icons[name] = server->load<eng::Image>(*path);
        }
    }
    world.insert_resource(std::move(assets));
}

void settle_missing_icons(eng::World& world, eng::Local<bool> settled) {
    const auto* current = world.get_resource<const UiAssets>();
    const auto* server = world.get_resource<const eng::AssetServer>();
    // Leaving here because a resource is absent does not set the flag, so the check is repeated on
    // the next run.
    if (*settled || current == nullptr || server == nullptr)
        return;
    bool loading = false;
    // A run that finds a failure does not settle. With one failed icon and the rest loaded, the
    // first run swaps it; the second skips it as a fallback, sees no failure and settles.
    bool any_failed = false;
    for (const auto& [name, handle] : current->icons) {
        if (handle == current->fallback_icon)
            continue;
        const eng::LoadState state = server->load_state(handle);
        loading = loading || state == eng::LoadState::Loading;
        any_failed = any_failed || state == eng::LoadState::Failed;
    }
    // Once nothing is loading and every failure is swapped, there is nothing left to watch.
    *settled = !loading && !any_failed;
    if (!any_failed)
        return;
    UiAssets* assets = world.get_resource<UiAssets>();
    // Images on screen hold their own handles, so changing the map does not reach them. The failed
    // ids are kept to find those images below.
    std::unordered_set<std::uint64_t> failed;
    for (auto& [name, handle] : assets->icons) {
        if (handle != assets->fallback_icon && server->load_state(handle) == eng::LoadState::Failed) {
            failed.insert(handle.id.value);
            handle = assets->fallback_icon;
        }
    }
    const eng::Handle<eng::Image> fallback = assets->fallback_icon;
    world.query<eng::Mut<eng::ui::UiImage>>().each([&](eng::Mut<eng::ui::UiImage> image) {
        if (failed.count(image.get().image.id.value) != 0)
            image->image = fallback;
    });
}

void update_pointer_over_ui(eng::World& world) {
    bool over = false;
    world
        .query<const eng::ui::ComputedNode, const Interaction, eng::Opt<const eng::ui::Node>,
               eng::With<BlocksWorldInput>>()
        .each([&](const eng::ui::ComputedNode& computed, const Interaction& interaction,
                  const eng::ui::Node* node) {
            // An element without a Node counts as shown. A hidden or zero-width one is ignored
            // whatever its Interaction says.
            const bool shown = node == nullptr || node->display != eng::ui::Display::None;
            if (shown && computed.size.x > 0.0f && interaction != Interaction::None)
                over = true;
        });
    eng::Mut<PointerOverUi> flag = world.resource_mut<PointerOverUi>();
    if (flag)
        flag.set_if_neq(PointerOverUi{over});
}

// At dt = 1/60, f is 0.3, so a scale of 1.0 with target 1.1 goes to 1.03. From dt = 1/18 s upwards
// f is capped at 1, which lands on the target instead of overshooting it. Within the tolerance the
// value comes back unchanged, which the caller uses to skip its write.
float eased_hover_scale(float current, float target, float dt) {
    if (std::fabs(current - target) <= 0.001f)
        return current;
    const float f = std::min(dt * 18.0f, 1.0f);
    return current + (target - current) * f;
}

void animate_hover_scale(eng::World& world) {
    const auto* real = world.get_resource<const eng::RealTime>();
    // Without a real clock dt is 0, so every scale holds where it is.
    const float dt = real != nullptr ? real->delta_secs() : 0.0f;
    world.query<eng::Mut<eng::ui::UiTransform>, const HoverScale>().each(
        [&](eng::Mut<eng::ui::UiTransform> transform, const HoverScale& hover) {
            // The x scale stands for both axes: a write sets y to the same value.
            const float x = transform.get().scale.x;
            const float next = eased_hover_scale(x, hover.value, dt);
            if (next != x)
                transform->scale = glm::vec2(next);
        });
}

void style_buttons(eng::World& world, eng::Local<std::unordered_set<eng::Entity>> was_disabled) {
    // A button enabled again since the previous run gets its kind's colours back even when the
    // pointer did not move.
    std::unordered_set<eng::Entity> disabled_now;
    // Entities are gathered first and restyled afterwards, so no component is inserted while the
    // query is being walked.
    std::vector<eng::Entity> restyle;
    world.query<eng::Entity, eng::Ref<Interaction>, eng::Opt<const Disabled>, eng::With<ButtonKind>>().each(
        [&](eng::Entity e, eng::Ref<Interaction> interaction, const Disabled* disabled) {
            const bool was = was_disabled->count(e) != 0;
            if (disabled != nullptr)
                disabled_now.insert(e);
            // Comparing with the previous run's set catches both directions, newly disabled and
            // newly enabled. The set is replaced as a whole each run, so entities that are gone
            // drop out of it.
            if (interaction.is_changed() || (disabled != nullptr) != was)
                restyle.push_back(e);
        });
    *was_disabled = std::move(disabled_now);
    for (eng::Entity e : restyle) {
        const ButtonLook look =
            button_look(*world.get<ButtonKind>(e), *world.get<Interaction>(e), world.has<Disabled>(e));
        world.insert(e, vertical_gradient(look.colors.top, look.colors.bottom),
                     eng::ui::BorderColor::all(look.colors.border), HoverScale{look.scale});
    }
}

} // namespace ew
