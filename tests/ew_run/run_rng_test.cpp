/*
 * Pins the run generator to exact numbers, so that even a one-bit change in its arithmetic fails a
 * test. A RunRng is set up from its state alone, and drawing from it moves that state on. Several
 * cases therefore check the state left behind as well as the results, because it shows how many
 * steps were taken, rejected draws included, and so what later draws will give.
 */
#include <gtest/gtest.h>

#include <bit>
#include <numeric>

#include "ew/run/run_rng.hpp"

namespace ew::run {
namespace {

TEST(RunRng, FinaliserAndSeedDerivationsMatchReferenceValues) {
    EXPECT_EQ(mix64(0), 0u);
    EXPECT_EQ(mix64(1), 0x5692161d100b05e5u);
    EXPECT_EQ(mix64(0x0123456789ABCDEFu), 0xb2c058e4ebb5112cu);

    EXPECT_EQ(node_seed(123456789, 0), 0x186c768e47eee9b7u);
    EXPECT_EQ(node_seed(123456789, 1), 0xd989116504f430e6u);
    EXPECT_EQ(node_seed(123456789, 27), 0x17004ac1d3718c89u);

    EXPECT_EQ(draw_stream(123456789, 0).state, 0x522f6d9135654815u);
    EXPECT_EQ(draw_stream(123456789, 1).state, 0x1e8e9f3e7c454fcau);
    EXPECT_EQ(draw_stream(123456789, 5).state, 0xbc32742473db5ae9u);
}

TEST(RunRng, StepsUseTheFullProduct) {
    struct Case {
        std::uint64_t state;
        std::uint64_t outputs[4];
    };
    const Case cases[] = {
        {0, {0x9a45cd888d59f0d6u, 0x1445b6a189663f5u, 0x1842218b97e7a496u, 0x4dda1bc7277a55f9u}},
        {42, {0xca71d87c76983989u, 0x7e5ba61552085fc6u, 0xcdf101e3bab88b9fu, 0xa3825ad73267808u}},
    };
    for (const Case& c : cases) {
        RunRng rng{c.state};
        for (std::uint64_t expected : c.outputs)
            EXPECT_EQ(rng.next_u64(), expected) << "state " << c.state;
    }
}

TEST(RunRng, BelowIsUniformByMultiplyHighWithRejection) {
    RunRng one{7};
    EXPECT_EQ(one.below(1), 0u);
    EXPECT_EQ(one.state, 0x2d358dccaa6c78acu) << "below(1) still takes a step";

    RunRng ten{7};
    for (std::uint64_t expected : {7, 2, 7, 4, 1, 1, 7, 0})
        EXPECT_EQ(ten.below(10), expected);
    // The state is 7 plus eight times the advance seen for below(1) above, modulo 2^64: eight
    // draws took eight steps, with none rejected.
    EXPECT_EQ(ten.state, 0x69ac6e655363c52fu);

    RunRng six{99};
    for (std::uint64_t expected : {1, 1, 2, 1, 0, 4, 0, 3})
        EXPECT_EQ(six.below(6), expected);

    // With n just above 2^63 almost half the draws are thrown away; from state 1 the first three are.
    RunRng big{1};
    EXPECT_EQ(big.below((1ull << 63) + 1), 0x63b1ef3b26b7f0d8u);
    RunRng stepped{1};
    // Three rejected draws and the accepted fourth make four steps, so a rejected draw must move
    // the state on too.
    for (int i = 0; i < 4; ++i)
        stepped.next_u64();
    EXPECT_EQ(big.state, stepped.state);
}

TEST(RunRng, UnitFloatsAreBelowOne) {
    RunRng rng{5};
    // Comparing bit patterns leaves no room for rounding differences; 1043438792, for instance, is
    // about 0.173.
    for (std::uint32_t bits : {1043438792u, 1046911130u, 1057783435u, 1049044339u, 1062435123u})
        EXPECT_EQ(std::bit_cast<std::uint32_t>(rng.unit_f32()), bits);

    // The first step from this state is 0xffffffd9ae490e57, whose top 63 bits round to 2^63: it is
    // thrown away and the second step gives the value.
    RunRng edge{2912851};
    float u = edge.unit_f32();
    EXPECT_LT(u, 1.0f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(u), 1060611189u);
    EXPECT_EQ(edge.state, 0x5a6b1b995505639du);
}

TEST(RunRng, CoinAndShuffle) {
    RunRng coins{11};
    for (int expected : {1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0})
        EXPECT_EQ(coins.coin(), expected == 1);

    RunRng rng{2024};
    std::vector<int> list(10);
    std::iota(list.begin(), list.end(), 0);
    rng.shuffle(list);
    EXPECT_EQ(list, (std::vector<int>{9, 5, 4, 1, 7, 8, 2, 3, 0, 6}));
    // Ten items cost nine steps, since the last item left has nowhere else to go.
    EXPECT_EQ(rng.state, 0x96e1fc31fdd045b5u);

    // A one-item list must skip the draw altogether, because below(1) would still move the state.
    for (std::size_t size : {0u, 1u}) {
        RunRng untouched{2024};
        std::vector<int> small(size, 3);
        untouched.shuffle(small);
        EXPECT_EQ(untouched.state, 2024u) << "a list of " << size << " takes no step";
    }
}

} // namespace
} // namespace ew::run
