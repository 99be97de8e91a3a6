/*
 * Checks the bucket lookup that narrows down which enemies could be within a radius of a point.
 * Each test builds buckets from a list of positions and compares the candidates with a plain scan
 * over the whole list. Extra candidates are allowed, since callers can still test the distance; a
 * missing one is a failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "sim/enemy_buckets.hpp"

namespace ew::sim {
namespace {

std::vector<SimEnemy> at(const std::vector<Vec2>& points) {
    std::vector<SimEnemy> enemies(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        enemies[i].position = points[i];
    return enemies;
}

// The reference answer, found without buckets by the exact range test. Indices come out ascending.
std::vector<std::uint32_t> in_range(const std::vector<SimEnemy>& enemies, Vec2 p, float r) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = 0; i < enemies.size(); ++i)
        if (within_radius(p, enemies[i].position, r))
            out.push_back(i);
    return out;
}

// Every enemy in range must be among the candidates, and the candidates come in list order.
void expect_covers(const std::vector<SimEnemy>& enemies, const EnemyBuckets& buckets, Vec2 p, float r) {
    std::vector<std::uint32_t> got;
    buckets.candidates(p, r, got);
    // Order is part of the contract, and the binary search below also depends on it.
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
    for (std::uint32_t i : in_range(enemies, p, r))
        EXPECT_TRUE(std::binary_search(got.begin(), got.end(), i))
            << "enemy " << i << " near " << p.x << "," << p.z;
}

TEST(EnemyBuckets, CoverEveryEnemyInRange) {
    // A fixed seed repeats the same points and queries on every run with the same library.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coord(-20.0f, 20.0f), radius(0.0f, 6.0f);
    std::vector<Vec2> points;
    for (int i = 0; i < 400; ++i)
        points.push_back({coord(random), coord(random)});
    auto enemies = at(points);
    for (float cell : {0.25f, 1.0f, 3.0f}) {
        EnemyBuckets buckets;
        buckets.build(enemies, cell);
        for (int q = 0; q < 300; ++q)
            expect_covers(enemies, buckets, {coord(random), coord(random)}, radius(random));
        // Exactly on the rim, and with a negative radius (the range test squares it).
        expect_covers(enemies, buckets, {points[3].x + 2.0f, points[3].z}, 2.0f);
        expect_covers(enemies, buckets, points[5], -3.0f);
    }
}

TEST(EnemyBuckets, OddPositionsAndRadii) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Positions ten million units apart with a cell of 1 rule out storage that grows with the
    // covered area. The point (3, 4) lies exactly 5 from the origin, on the rim of the first
    // query.
    auto spread = at({{0.0f, 0.0f}, {1e7f, -1e7f}, {3.0f, 4.0f}});
    EnemyBuckets buckets;
    buckets.build(spread, 1.0f);
    expect_covers(spread, buckets, {0.0f, 0.0f}, 5.0f);
    expect_covers(spread, buckets, {1e7f, -1e7f}, 0.5f);
    expect_covers(spread, buckets, {0.0f, 0.0f}, inf);
    std::vector<std::uint32_t> none;
    // A NaN centre is within range of nothing, so the result must be empty.
    buckets.candidates({nan, 0.0f}, 5.0f, none);
    EXPECT_TRUE(none.empty());

    // Enemies at infinite or NaN positions must not keep the one at the origin from being found.
    auto broken = at({{0.0f, 0.0f}, {inf, 0.0f}, {nan, 1.0f}});
    buckets.build(broken, 1.0f);
    expect_covers(broken, buckets, {0.0f, 0.0f}, 1.0f);
    buckets.build(at({{1.0f, 1.0f}}), 0.0f); // no usable bucket size: everyone is a candidate
    std::vector<std::uint32_t> all;
    buckets.candidates({50.0f, 50.0f}, 1.0f, all);
    EXPECT_EQ(all, std::vector<std::uint32_t>{0});
}

} // namespace
} // namespace ew::sim
