/*
 * Reads two environment variables as comma-separated lists of owners and applies them to the
 * meshes of the world. One query pass asks owner_of about each mesh and gathers the matches;
 * components are inserted only after the pass, so the world does not change while its query runs.
 * The variables are read anew on each call.
 */
#include "subsystem_switches.hpp"

#include <cstdlib>
#include <string>
#include <vector>

#include "corner_census.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/render_components.hpp"
#include "eng/transform/visibility.hpp"

namespace bench {
namespace {

// Empty items are dropped: "enemy,,flora" gives "enemy" at 0, nothing at 6 and "flora" at 7.
// Spaces stay part of the name.
std::vector<std::string> listed(const char* name) {
    std::vector<std::string> out;
    const char* value = std::getenv(name);
    if (value == nullptr)
        return out;
    std::string all = value;
    for (std::size_t at = 0; at <= all.size();) {
        const std::size_t comma = std::min(all.find(',', at), all.size());
        if (comma > at)
            out.push_back(all.substr(at, comma - at));
        at = comma + 1;
    }
    return out;
}

bool matches(const std::vector<std::string>& owners, const std::string& owner) {
    if (owner.empty())
        return false;
    // Without a space, find returns npos and kind is the whole name.
    const std::string kind = owner.substr(0, owner.find(' '));
    for (const std::string& o : owners)
        if (o == owner || o == kind)
            return true;
    return false;
}

} // namespace

bool subsystem_switches_set() {
    return std::getenv("BATTLE_BENCH_HIDE") != nullptr || std::getenv("BATTLE_BENCH_NO_SHADOW") != nullptr;
}

void apply_subsystem_switches(eng::World& world) {
    const std::vector<std::string> hide = listed("BATTLE_BENCH_HIDE");
    const std::vector<std::string> no_shadow = listed("BATTLE_BENCH_NO_SHADOW");
    std::vector<eng::Entity> hidden;
    std::vector<eng::Entity> not_casting;
    world.query<eng::Entity, const eng::Mesh3d>().each([&](eng::Entity e, const eng::Mesh3d& m) {
        const std::string owner = owner_of(world, e, m);
        // Hiding wins when both lists match.
        if (matches(hide, owner))
            hidden.push_back(e);
        else if (matches(no_shadow, owner))
            not_casting.push_back(e);
    });
    for (const eng::Entity e : hidden)
        world.insert(e, eng::InheritedVisibility{false});
    for (const eng::Entity e : not_casting)
        if (!world.get<const eng::NotShadowCaster>(e))
            world.insert(e, eng::NotShadowCaster{});
}

} // namespace bench
