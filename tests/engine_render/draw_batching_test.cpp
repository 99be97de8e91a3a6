// Sorting and instancing of the frame's draws.

#include <gtest/gtest.h>

#include "eng/render/draw_batching.hpp"

using namespace eng;

namespace {

// The program comes last here so that it can default to 0, while DrawItem takes it before the
// depth.
DrawItem item(std::uint32_t instance, std::uint32_t mesh, std::uint32_t material, float depth,
              std::uint32_t program = 0) {
    return DrawItem{instance, MeshId{mesh}, MaterialId{material}, program, depth};
}

} // namespace

TEST(DrawBatching, OpaqueRepeatsBecomeOneInstancedDraw) {
    std::vector<DrawItem> items;
    // Meshes cycle through 1 to 3 and depths through 0 to 16, so neighbours in the input never
    // share a mesh and each mesh meets every depth. One material and one program leave the mesh as
    // the only reason to split.
    for (std::uint32_t i = 0; i < 2000; ++i)
        items.push_back(item(i, 1 + i % 3, 7, static_cast<float>(i % 17)));
    std::vector<DrawBatch> batches;
    batch_opaque(items, batches);
    ASSERT_EQ(batches.size(), 3u);
    std::uint32_t total = 0;
    // The items were sorted in place, and each batch is a range of them given by first and count.
    for (const DrawBatch& b : batches) {
        total += b.count;
        for (std::uint32_t k = b.first; k < b.first + b.count; ++k) {
            EXPECT_EQ(items[k].mesh, b.mesh);
            // The first item of a batch is not compared with the one before it, since depth may
            // start again from near at each new draw.
            if (k > b.first) {
                EXPECT_LE(items[k - 1].view_depth, items[k].view_depth) << "near to far inside a draw";
            }
        }
    }
    EXPECT_EQ(total, 2000u);
}

TEST(DrawBatching, OpaqueGroupsByProgramThenMaterial) {
    std::vector<DrawItem> items = {item(0, 1, 2, 5, 1), item(1, 1, 1, 1, 0), item(2, 1, 2, 3, 1),
                                   item(3, 1, 1, 2, 0)};
    std::vector<DrawBatch> batches;
    batch_opaque(items, batches);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].program, 0u);
    EXPECT_EQ(batches[0].count, 2u);
    EXPECT_EQ(batches[1].material, MaterialId{2});
}

TEST(DrawBatching, BlendedDrawsGoFarToNear) {
    struct Case {
        const char* name;
        std::vector<DrawItem> items;
        std::vector<std::uint32_t> order; // instances in draw order
        std::size_t batches;
    };
    // Only neighbours in depth order may share a draw. With depths 9, 8, 7 and materials 1, 2, 1,
    // joining the two items of material 1 would draw one of them on the wrong side of material 2,
    // so three batches remain.
    const Case cases[] = {
        {"reverse input", {item(0, 1, 1, 1), item(1, 1, 1, 5), item(2, 1, 1, 3)}, {1, 2, 0}, 1},
        {"interleaved materials stay interleaved",
         {item(0, 1, 1, 9), item(1, 1, 2, 8), item(2, 1, 1, 7)},
         {0, 1, 2},
         3},
        {"ties keep input order", {item(0, 1, 1, 4), item(1, 2, 1, 4), item(2, 1, 1, 4)}, {0, 1, 2}, 3},
        {"empty", {}, {}, 0},
    };
    // One list of batches for every case, as the renderer keeps one from frame to frame: each
    // call starts it afresh.
    std::vector<DrawBatch> batches;
    // Each case is copied because the call reorders its items and the table is const.
    for (Case c : cases) {
        batch_transparent(c.items, batches);
        EXPECT_EQ(batches.size(), c.batches) << c.name;
        std::vector<std::uint32_t> order;
        for (const DrawItem& it : c.items)
            order.push_back(it.instance);
        EXPECT_EQ(order, c.order) << c.name;
    }
}
