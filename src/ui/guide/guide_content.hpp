#pragma once
// The field guide panel's content, rebuilt whole on every opening and page change: header with
// the level's summary and the close button, the entry list with the two help tabs, and the page.

#include <cstdint>
#include <optional>
#include <vector>

#include "eng/ecs/entity.hpp"
#include "ew/sim/config/game_config.hpp"
#include "state/field_guide.hpp"
#include "ui/guide/guide_entries.hpp"

namespace eng {
class World;
}

namespace ew {

struct UiAssets;
struct SaveData;

// The scrolling entry list.
struct GuideScroll {};

void spawn_guide_content(eng::World& world, eng::Entity panel, const UiAssets& assets,
                         const sim::GameConfig& config, std::uint64_t level,
                         const std::vector<GuideEntry>& entries, const sim::DifficultyConfig& difficulty,
                         const std::optional<GuidePage>& page, const SaveData& save, float health_mult);

} // namespace ew
