#pragma once
// The UI plugin's private state, kept in one world resource: the fonts, the retained document
// mirroring the node entities, and the GL side once drawing starts.

#include "eng/assets/asset_id.hpp"
#include "eng/ecs/entity.hpp"
#include "eng/text/font_library.hpp"
#include "eng/ui/ui_components.hpp"
#include "eng/ui/ui_document.hpp"
#include "eng/ui/ui_renderer.hpp"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace eng::ui {

struct UiState {
    text::FontLibrary fonts;
    std::optional<text::FontId> default_font;
    std::unordered_map<AssetId, text::FontId> font_ids;
    UiDocument doc;
    std::unordered_map<Entity, LayoutId> ids;
    std::vector<Entity> entity_of;         // by LayoutId
    std::vector<std::uint32_t> seen_frame; // by LayoutId
    std::vector<Handle<Image>> image_of;   // by LayoutId
    std::uint32_t frame = 0;
    std::unique_ptr<UiRenderer> renderer;
    bool renderer_failed = false;
    std::unordered_map<AssetId, std::uint32_t> textures;
    UiDrawList draw_list;
};

struct UiContext {
    std::unique_ptr<UiState> state;
};

} // namespace eng::ui
