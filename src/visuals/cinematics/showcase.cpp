/*
 * Fills the board behind the main menu with display towers and eases the camera towards the keep.
 * showcase_build drives it: free cells near the path are collected, ordered and thinned into
 * sites, build_showcase issues ordinary simulation commands on them, and the resulting towers are
 * given entities. Construction happens once per request and only on a battle without towers, while
 * the camera step runs on every call that passes the menu checks. The event count must be taken
 * before building, so that only the synergy links caused by the display are erased.
 */
#include "visuals/cinematics/showcase.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <limits>

#include "battle/map_layout.hpp"
#include "battle/sim_bridge.hpp"
#include "battle/tower_entity.hpp"
#include "eng/app/state.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/time/time.hpp"
#include "state/battle_resources.hpp"
#include "state/cinematics.hpp"
#include "state/game_state.hpp"
#include "state/level_loading.hpp"

namespace ew {

namespace {

float length(float dx, float dz) {
    return std::sqrt(dx * dx + dz * dz);
}

// Takes the smallest distance to any segment of the polyline. With fewer than two points it
// returns the largest float, so the caller's nearness test fails.
float distance_to_path(sim::Vec2 c, const std::vector<sim::Vec2>& path) {
    if (path.size() < 2)
        return std::numeric_limits<float>::max();
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 1; i < path.size(); ++i) {
        const sim::Vec2 a = path[i - 1];
        const sim::Vec2 b = path[i];
        const float abx = b.x - a.x;
        const float abz = b.z - a.z;
        // Projects the point onto the segment and clamps to its ends. From (0,0) to (4,0) with c
        // at (5,3), t is 20/16 = 1.25, held to 1, giving a distance of about 3.16 from the end
        // point. The 1e-6 floor avoids dividing by zero when two points coincide; t is then 0.
        const float t = std::clamp(
            ((c.x - a.x) * abx + (c.z - a.z) * abz) / std::max(abx * abx + abz * abz, 1e-6f), 0.0f, 1.0f);
        best = std::min(best, length(c.x - (a.x + t * abx), c.z - (a.z + t * abz)));
    }
    return best;
}

} // namespace

void forget_synergy_links(std::vector<sim::SimEvent>& events, std::size_t from) {
    // An index past the end is pulled back to the end, leaving nothing to erase. Events before the
    // index stay, synergy links included.
    const auto first = events.begin() + static_cast<std::ptrdiff_t>(std::min(from, events.size()));
    events.erase(std::remove_if(first, events.end(),
                                [](const sim::SimEvent& e) {
                                    return std::holds_alternative<sim::SimEvent::SynergyLinked>(e.payload);
                                }),
                 events.end());
}

std::optional<ShowcaseCell> path_distance(const sim::Grid& grid, const std::vector<sim::Vec2>& path,
                                          sim::Vec2 keep, std::uint64_t x, std::uint64_t y) {
    // Bounds are checked against the stored columns rather than width and depth, so a short column
    // yields no candidate instead of an invalid read.
    if (x >= grid.kinds.size() || y >= grid.kinds[x].size() || grid.kinds[x][y] != sim::CellKind::Free)
        return std::nullopt;
    const float s = grid.cell_size;
    // Centre of the cell on a board centred at the origin. With 10 columns of size 2, column 0
    // lies at 0 + 1 − 10 = −9 and column 9 at 18 + 1 − 10 = 9.
    const sim::Vec2 c{static_cast<float>(x) * s + s / 2.0f - static_cast<float>(grid.width) * s / 2.0f,
                      static_cast<float>(y) * s + s / 2.0f - static_cast<float>(grid.depth) * s / 2.0f};
    // The limit scales with the cell: 3.2 units for cells of size 2, the limit itself excluded.
    // Written as a negation so that a NaN distance is rejected too.
    if (!(distance_to_path(c, path) < 1.6f * s))
        return std::nullopt;
    return ShowcaseCell{x, y, length(c.x - keep.x, c.z - keep.z)};
}

std::vector<ShowcaseCell> collect_free_cells(const sim::Grid& grid, const std::vector<sim::Vec2>& path,
                                             sim::Vec2 keep) {
    std::vector<ShowcaseCell> out;
    // This loop order is the tie-break for cells equally far from the keep, since showcase_sites
    // sorts stably.
    for (std::uint64_t x = 0; x < grid.width; ++x)
        for (std::uint64_t y = 0; y < grid.depth; ++y)
            if (auto cell = path_distance(grid, path, keep, x, y))
                out.push_back(*cell);
    return out;
}

std::vector<ShowcaseCell> showcase_sites(std::vector<ShowcaseCell> candidates) {
    // strong_order gives a total order over floats, NaN included, so the comparator stays valid
    // for any input.
    std::stable_sort(candidates.begin(), candidates.end(), [](const ShowcaseCell& a, const ShowcaseCell& b) {
        return std::strong_order(a.d, b.d) < 0;
    });
    std::vector<ShowcaseCell> sites;
    // Taking every second candidate thins out the sites: distances 1, 2, 3, 4, 5 give 2 and 4. A
    // single candidate gives no site.
    for (std::size_t i = 1; i < candidates.size(); i += 2)
        sites.push_back(candidates[i]);
    return sites;
}

std::vector<std::uint32_t> build_showcase(sim::Sim& battle, const std::vector<ShowcaseCell>& sites,
                                          std::uint64_t kinds) {
    // The gold is overwritten, not added to, and whatever the builds leave over stays in the
    // battle.
    battle.gold = showcase_gold;
    std::vector<std::uint32_t> built;
    std::uint64_t attempt = 0;
    for (const ShowcaseCell& site : sites) {
        if (built.size() >= showcase_tower_count)
            break;
        // A site tries each kind at most once and is then given up. With zero kinds the body never
        // runs, so the remainder below cannot divide by zero.
        for (std::uint64_t tries = 0; tries < kinds; ++tries) {
            const std::uint64_t kind = attempt % kinds;
            // Counted for refusals too and never reset between sites. With 3 kinds, if the first
            // site refuses kind 0 and takes kind 1, the next site begins with kind 2.
            ++attempt;
            const sim::CommandResult result =
                battle.apply_command({sim::SimCommand::Build{kind, sim::Cell{site.x, site.y}}});
            if (result.kind != sim::CommandResult::Kind::DoneWithId)
                continue;
            // Only the first upgrade can succeed; the others are refused and change nothing.
            for (int i = 0; i < 3; ++i)
                battle.apply_command({sim::SimCommand::Upgrade{result.id}});
            // The count is read before this tower is added, so the first gets branch 0, the second
            // branch 1, the third 0 again.
            battle.apply_command({sim::SimCommand::ChooseBranch{result.id, built.size() % 2}});
            built.push_back(result.id);
            break;
        }
    }
    return built;
}

MainCamera showcase_camera_step(MainCamera camera, glm::vec3 keep, float dt) {
    // Share of the remaining gap closed this frame: 0.025 at 1/60 s. The cap at 1 makes a long
    // frame land on the target instead of overshooting it.
    const float k = std::min(1.5f * dt, 1.0f);
    // Aims slightly short of the keep, towards the board's centre, and 0.6 higher: a keep at (10,
    // 0, 0) gives (8.2, 0.6, 0).
    const glm::vec3 target(0.82f * keep.x, 0.82f * keep.y + 0.6f, 0.82f * keep.z);
    camera.focus += (target - camera.focus) * k;
    camera.distance += (13.0f - camera.distance) * k;
    camera.pitch += (0.42f - camera.pitch) * k;
    return camera;
}

void showcase_build(eng::World& world) {
    const auto* state = world.get_resource<const eng::State<GameState>>();
    const auto* loading = world.get_resource<const LevelLoading>();
    const auto* board = world.get_resource<const MapGrid>();
    auto* cinematics = world.get_resource<Cinematics>();
    if (state == nullptr || state->current != GameState::MainMenu ||
        (loading != nullptr && loading->active) || board == nullptr || board->path.size() < 2 ||
        cinematics == nullptr)
        return;
    const glm::vec3 keep = board->path.back();
    // Repeated on each call in the menu. Clearing the level as well means that the next intro
    // request finds it new, even if it was flown before.
    cinematics->intro_requested = false;
    cinematics->intro_level.reset();

    auto* battle = world.get_resource<SimResource>();
    // The request stays raised until all of this holds. The empty tower list keeps the display,
    // and its change of gold, off a battle that already has towers.
    if (cinematics->showcase_requested && battle != nullptr && battle->towers.empty() && battle->config) {
        cinematics->showcase_requested = false;
        const sim::Grid& grid = battle->grid;
        const auto sites = showcase_sites(collect_free_cells(grid, grid.main_path, {keep.x, keep.z}));
        const std::size_t events_before = battle->events.size();
        const auto ids = build_showcase(*battle, sites, battle->config->towers.size());
        forget_synergy_links(battle->events, events_before);
        auto* entities = world.get_resource<SimEntities>();
        eng::Commands commands = world.commands();
        for (const std::uint32_t id : ids) {
            const sim::SimTower* tower = battle->tower_by_id(id);
            // An id without a tower in the battle is skipped, since the entity is made from the
            // tower's data.
            if (tower == nullptr)
                continue;
            const eng::Entity e = spawn_tower_entity(commands, *tower, *battle->config, *board);
            if (entities != nullptr)
                entities->towers[id] = e;
        }
    }

    // Reached whether or not anything was built in this call, so the easing continues from frame
    // to frame.
    const auto cameras = world.query<eng::Entity, eng::With<MainCamera>>().entities();
    if (cameras.size() != 1)
        return;
    const auto* time = world.get_resource<const eng::Time>();
    MainCamera* camera = world.get<MainCamera>(cameras.front());
    *camera = showcase_camera_step(*camera, keep, time != nullptr ? time->delta_secs() : 0.0f);
}

} // namespace ew
