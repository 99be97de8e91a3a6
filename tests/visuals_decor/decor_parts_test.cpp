// The primitive-shape props: the colour steps they are painted with, the part counts of each
// prop and the merge that joins the parts.

#include <gtest/gtest.h>

#include "visuals/decor/decor_colour.hpp"
#include "visuals/decor/decor_parts.hpp"

using namespace ew::decor;

namespace {

// The three weights sum to 1, so white measures 1 and black 0. The expected deltas in the colour
// tests are steps on this scale.
float luminance(eng::Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

} // namespace

// The comparisons are exact, so a zero amount has to give back the very same channels, not merely
// close ones. Black cannot go darker and white cannot go lighter, so both come back unchanged too.
TEST(DecorColour, ZeroAmountsAndTheEndsOfTheRangeLeaveColoursAlone) {
    const eng::Color c = hex("#6B7440");
    EXPECT_EQ(lighter(c, 0.0f), c);
    EXPECT_EQ(ew::decor::darker(c, 0.0f), c);
    EXPECT_EQ(ew::decor::darker(eng::Color::black(), 0.3f), eng::Color::black());
    EXPECT_EQ(lighter(eng::Color::white(), 0.2f), eng::Color::white());
    EXPECT_EQ(mix(c, hex("#5A4028"), 0.0f).to_srgb(), c.to_srgb());
}

TEST(DecorColour, StepsMoveTheLuminanceByTheAmountAndKeepAlpha) {
    const eng::Color c = eng::Color::srgb(0.4f, 0.5f, 0.3f, 0.7f);
    // A negative amount turns the step round: lighter by -0.0064 darkens, darker by -0.1 lightens.
    // The base colour measures about 0.187, so darker by 0.05 should leave about 0.137.
    const struct {
        eng::Color got;
        float delta;
    } cases[] = {{ew::decor::darker(c, 0.05f), -0.05f},
                 {lighter(c, 0.04f), 0.04f},
                 {lighter(c, -0.0064f), -0.0064f}, // the fourth floating pad darkens a little
                 {ew::decor::darker(c, -0.1f), 0.1f}};
    for (const auto& k : cases) {
        EXPECT_NEAR(luminance(k.got), luminance(c) + k.delta, 1e-5f) << k.delta;
        EXPECT_EQ(k.got.a, 0.7f);
    }
    // An amount far past the range stops at black or white, so no channel goes below 0 or above 1.
    EXPECT_NEAR(luminance(ew::decor::darker(c, 5.0f)), 0.0f, 1e-7f);
    EXPECT_NEAR(luminance(lighter(c, 5.0f)), 1.0f, 1e-5f);
    // The blend is taken on the sRGB values: halfway from 0.2 to 0.6 is 0.4. Averaging the linear
    // values instead would come out near 0.46 in sRGB and fail.
    const auto halfway =
        mix(eng::Color::srgb(0.2f, 0.4f, 0.6f), eng::Color::srgb(0.6f, 0.4f, 0.2f), 0.5f).to_srgb();
    EXPECT_NEAR(halfway[0], 0.4f, 1e-5f);
    EXPECT_NEAR(halfway[2], 0.4f, 1e-5f);
}

TEST(DecorParts, EachPropHasItsPartsAndTheMergeAddsThemUp) {
    const eng::Color c = hex("#7A746C");
    const struct {
        const char* name;
        std::vector<eng::Mesh> parts;
        std::size_t count;
    } props[] = {
        {"reeds", reed_cluster_parts(c, hex("#5A4028")), 12},
        {"pads", pad_cluster_parts(c), 4},
        {"mushrooms", mushroom_cluster_parts(), 8},
        {"crystals", crystal_cluster_parts(), 3},
        {"obelisk", obelisk_parts(c), 3},
        {"pebbles", pebble_cluster_parts(c), 3},
        {"crypt", crypt_parts(), 8},
    };
    for (const auto& p : props) {
        EXPECT_EQ(p.parts.size(), p.count) << p.name;
        std::size_t vertices = 0, indices = 0;
        for (const eng::Mesh& part : p.parts) {
            vertices += part.positions.size();
            indices += part.indices.size();
            // The merge stops on parts whose attributes differ, so each part must carry one
            // colour, normal and uv0 per vertex and no tangents.
            EXPECT_EQ(part.colors.size(), part.positions.size()) << p.name;
            EXPECT_EQ(part.normals.size(), part.positions.size()) << p.name;
            EXPECT_EQ(part.uv0.size(), part.positions.size()) << p.name;
            EXPECT_TRUE(part.tangents.empty()) << p.name;
        }
        const eng::Mesh merged = merge_decor_parts(p.parts);
        EXPECT_EQ(merged.positions.size(), vertices) << p.name;
        EXPECT_EQ(merged.indices.size(), indices) << p.name;
        // An index at or past the vertex count would read outside the joined arrays. The assert
        // ends the test at the first bad one instead of reporting them by the hundred.
        for (std::uint32_t i : merged.indices)
            ASSERT_LT(i, merged.positions.size()) << p.name;
    }
}

TEST(DecorParts, ReedStemsStartAtTheStemColourAndStandOnTheGround) {
    const eng::Color stem = hex("#6B7440");
    // Stem 3 is part 4 because one head is listed before it, and stem 6 is part 8 because two are.
    // A change in the order of the parts breaks these positions.
    const std::vector<eng::Mesh> parts = reed_cluster_parts(stem, hex("#5A4028"));
    // Stems 0, 3 and 6 come before their heads: parts 0, 4 and 8.
    for (std::size_t at : {0u, 4u, 8u})
        EXPECT_EQ(parts[at].colors.front(), stem.to_vec4()) << at;
    float lowest = 1.0f;
    for (const glm::vec3& p : parts[0].positions)
        lowest = std::min(lowest, p.y);
    EXPECT_NEAR(lowest, 0.0f, 0.02f) << "the cone's base sits on the ground point";
}

TEST(DecorParts, TheObeliskRisesToThreeUnitsOnItsPlinth) {
    const eng::Mesh m = obelisk_mesh(hex("#1C1818"));
    // The two start values lie on the wrong side of the expected 3 and 0, so a mesh without
    // vertices fails both checks.
    float top = 0.0f, bottom = 1.0f;
    for (const glm::vec3& p : m.positions) {
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
    }
    EXPECT_NEAR(top, 3.0f, 1e-5f);
    EXPECT_NEAR(bottom, 0.0f, 1e-5f);
}

TEST(DecorParts, MergingOnePartReturnsItUnchanged) {
    std::vector<eng::Mesh> one = pebble_cluster_parts(hex("#77736A"));
    one.resize(1);
    // The copy is taken before the merge, so the expected values do not depend on what the merge
    // does with its argument.
    const eng::Mesh copy = one.front();
    const eng::Mesh merged = merge_decor_parts(one);
    EXPECT_EQ(merged.positions, copy.positions);
    EXPECT_EQ(merged.indices, copy.indices);
    EXPECT_EQ(merged.colors, copy.colors);
}

TEST(DecorPartsDeath, EmptyOrMismatchedPartListsStop) {
    // The death checks run the call in a child process and match the text it prints, so the stop
    // does not end the test run.
    EXPECT_DEATH(merge_decor_parts({}), "at least one mesh part");
    std::vector<eng::Mesh> parts = pad_cluster_parts(hex("#4E6A34"));
    // Only uv0 of the second part is emptied, so a mismatch in that one attribute must be enough
    // to stop the merge.
    parts[1].uv0.clear();
    EXPECT_DEATH(merge_decor_parts(parts), "decoration parts must share attributes");
}
