// The shadow caster tables' flat map: it must agree with a node-based map through inserts,
// growth, repeated keys, key 0, keys that differ only in their high bits, and erasures.

#include <cstdint>
#include <random>
#include <unordered_map>

#include <gtest/gtest.h>

#include "flat_u64_map.hpp"

using namespace eng;

namespace {

void expect_same(const FlatU64Map<std::uint32_t>& flat,
                 const std::unordered_map<std::uint64_t, std::uint32_t>& ref, const char* when) {
    EXPECT_EQ(flat.size(), ref.size()) << when;
    for (const auto& [key, value] : ref) {
        const std::uint32_t* found = flat.find(key);
        ASSERT_NE(found, nullptr) << when << ": key " << key;
        EXPECT_EQ(*found, value) << when << ": key " << key;
    }
}

} // namespace

TEST(FlatU64Map, AgreesWithANodeMapThroughGrowthAndSweeps) {
    FlatU64Map<std::uint32_t> flat;
    std::unordered_map<std::uint64_t, std::uint32_t> ref;
    std::mt19937_64 rng(7);
    // Hash-like keys, keys counting up from 0, and keys apart only above bit 32 (where a
    // multiply by a weak constant would put them all in one place).
    std::vector<std::uint64_t> keys;
    for (std::uint64_t i = 0; i < 3000; ++i) {
        keys.push_back(rng());
        keys.push_back(i);
        keys.push_back(i << 40);
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto value = static_cast<std::uint32_t>(i);
        auto [found, made] = flat.try_emplace(keys[i], value);
        auto [it, ref_made] = ref.try_emplace(keys[i], value);
        EXPECT_EQ(made, ref_made) << "key " << keys[i];
        EXPECT_EQ(*found, it->second) << "key " << keys[i];
        if (i % 7 == 0)
            *found = it->second = value + 1; // written through the pointer
    }
    expect_same(flat, ref, "after inserting");
    EXPECT_FALSE(flat.contains(0xDEADBEEFCAFEull)) << "never inserted";

    // A repeated key makes nothing and keeps its value.
    auto [again, made] = flat.try_emplace(keys[5], 999u);
    EXPECT_FALSE(made);
    EXPECT_NE(*again, 999u);

    flat.erase_if([](std::uint64_t, std::uint32_t v) { return v % 3 == 0; });
    std::erase_if(ref, [](const auto& e) { return e.second % 3 == 0; });
    expect_same(flat, ref, "after erasing a third");
    for (std::uint64_t key : keys)
        if (!ref.count(key))
            EXPECT_FALSE(flat.contains(key)) << "erased key " << key;

    flat.erase_if([](std::uint64_t, std::uint32_t) { return true; });
    EXPECT_EQ(flat.size(), 0u);
    EXPECT_FALSE(flat.contains(keys[1]));
    flat.try_emplace(0, 4u);
    EXPECT_EQ(*flat.find(0), 4u) << "usable again after emptying";
}

TEST(FlatU64Map, ClearEmptiesAndFindOnAnEmptyMapFindsNothing) {
    FlatU64Map<std::uint32_t> flat;
    EXPECT_EQ(flat.find(0), nullptr);
    EXPECT_EQ(flat.find(123), nullptr);
    for (std::uint64_t k = 0; k < 100; ++k)
        flat.try_emplace(k, 1u);
    flat.clear(10);
    EXPECT_EQ(flat.size(), 0u);
    for (std::uint64_t k = 0; k < 100; ++k)
        EXPECT_FALSE(flat.contains(k));
    for (std::uint64_t k = 0; k < 100; ++k)
        flat.try_emplace(k * 3, 2u); // grows past what clear sized it for
    EXPECT_EQ(flat.size(), 100u);
    EXPECT_TRUE(flat.contains(297));
    flat.clear();
    EXPECT_EQ(flat.find(297), nullptr);
}
