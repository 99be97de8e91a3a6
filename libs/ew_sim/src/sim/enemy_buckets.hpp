#pragma once
// A uniform grid over the enemies' positions, to find the few enemies near a point without
// testing every one. It only narrows the search: callers still apply their exact range test, and
// get the candidates in list order, so results are the same as a walk over the whole list.

#include <cstdint>
#include <vector>

#include "ew/sim/grid/vec2.hpp"
#include "ew/sim/sim/sim_enemy.hpp"

namespace ew::sim {

class EnemyBuckets {
public:
    // Indexes the current positions of every enemy in the list; valid until one of them moves or
    // the list changes. cell is the side of a bucket in world units.
    void build(const std::vector<SimEnemy>& enemies, float cell);

    // Replaces out with the indices, ascending, of every enemy that may lie within radius of p:
    // a superset of those for which the battle's range test holds.
    void candidates(Vec2 p, float radius, std::vector<std::uint32_t>& out) const;

    // Calls visit(index, position) for the same candidates, in no particular order, for callers
    // whose result does not depend on the order of the enemies they touch. The position is the
    // enemy's as indexed, kept beside the index so range tests need not reach into the list.
    template <typename Visit>
    void for_each_candidate(Vec2 p, float radius, Visit&& visit) const {
        Span s = span(p, radius);
        if (s.everyone) {
            for (std::uint32_t i = 0; i < count_; ++i)
                visit(i, all_positions_[i]);
            return;
        }
        for (std::int64_t cz = s.z0; cz <= s.z1; ++cz) {
            std::size_t row = static_cast<std::size_t>(cz * columns_);
            std::uint32_t end = starts_[row + static_cast<std::size_t>(s.x1) + 1];
            for (std::uint32_t k = starts_[row + static_cast<std::size_t>(s.x0)]; k < end; ++k)
                visit(indices_[k], positions_[k]);
        }
    }

private:
    // The bucket rectangle a query covers; empty when x0 > x1.
    struct Span {
        bool everyone = false;
        std::int64_t x0 = 0, x1 = -1, z0 = 0, z1 = -1;
    };
    Span span(Vec2 p, float radius) const;

    std::uint32_t count_ = 0;
    bool everyone_ = true; // positions the buckets cannot hold: every enemy is a candidate
    float min_x_ = 0.0f, min_z_ = 0.0f, inv_cell_ = 0.0f, slack_ = 0.0f;
    std::int64_t columns_ = 0, rows_ = 0;
    std::vector<std::uint32_t> starts_;           // per bucket, into indices_; one extra at the end
    std::vector<std::uint32_t> indices_;          // enemy indices grouped by bucket, ascending within one
    std::vector<Vec2> positions_;                 // their positions, in the same order
    std::vector<Vec2> all_positions_;             // every enemy's position, in list order
    std::vector<std::uint32_t> bucket_of_, fill_; // working space of build, kept for the next one
};

} // namespace ew::sim
