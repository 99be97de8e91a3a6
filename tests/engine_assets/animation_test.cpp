/*
 * Checks the animation path from single channels to skinning matrices. Channels are sampled at
 * known times, then players advance clips through a graph, transitions shift weights between
 * clips, and poses blend the weighted results per node. The player and transition tests share the
 * TwoClips fixture, whose clips move different axes so that each one's share can be read straight
 * from the blended translation. The last test multiplies joint matrices by their inverse binds
 * without using a player.
 */
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "eng/scene/animation_pose.hpp"
#include "eng/scene/animation_transitions.hpp"
#include "eng/scene/skin_palette.hpp"

namespace {

using eng::AnimationChannel;
using eng::ChannelProperty;
using eng::Interpolation;

AnimationChannel channel(ChannelProperty p, Interpolation i, std::vector<float> times,
                         std::vector<glm::vec4> values, std::uint32_t target = 0) {
    return AnimationChannel{target, p, i, std::move(times), std::move(values)};
}

// Compares all four components, so callers also pin down the unused fourth one of translations and
// scales. The failure text names the case and the component.
void expect_vec(const glm::vec4& got, const glm::vec4& want, const char* what, float tol = 1e-5f) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], tol) << what << " component " << i;
}

TEST(ClipSampling, LinearStepAndCubicAtKnownTimes) {
    // Keys are unevenly spaced on purpose: t = 2 is halfway between the keys at 1 and 3, so a
    // sampler that forgot to divide by the key spacing would miss the expected (3, 4, -1).
    auto lin = channel(ChannelProperty::Translation, Interpolation::Linear, {0.0f, 1.0f, 3.0f},
                       {{0, 0, 0, 0}, {2, 4, -2, 0}, {4, 4, 0, 0}});
    auto step =
        channel(ChannelProperty::Scale, Interpolation::Step, {0.5f, 1.0f}, {{1, 1, 1, 0}, {3, 3, 3, 0}});
    // Cubic: value 0 at t=0 and 1 at t=2 with zero tangents is smoothstep over the segment;
    // with an out-tangent of 1 the start leaves with slope 1.
    auto cubic_flat =
        channel(ChannelProperty::Translation, Interpolation::CubicSpline, {0.0f, 2.0f},
                {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 0}, {0, 0, 0, 0}});
    // Cubic keys take three values: in-tangent, value, out-tangent. The only nonzero entry is the
    // third, the first key's out-tangent, so whatever the sampler returns comes from the tangent
    // term alone.
    auto cubic_slope =
        channel(ChannelProperty::Translation, Interpolation::CubicSpline, {0.0f, 2.0f},
                {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    struct Case {
        const AnimationChannel* c;
        float t;
        glm::vec4 want;
        const char* what;
    };
    // The times outside the key range expect the nearest end key, without extrapolation. For the
    // cubic quarter, t = 0.5 over a 2 s segment gives u = 0.25, and 3 × 0.0625 - 2 × 0.015625 =
    // 0.15625.
    const Case cases[] = {
        {&lin, -1.0f, {0, 0, 0, 0}, "before the first key"},
        {&lin, 0.0f, {0, 0, 0, 0}, "on the first key"},
        {&lin, 0.25f, {0.5f, 1, -0.5f, 0}, "inside the first segment"},
        {&lin, 1.0f, {2, 4, -2, 0}, "on a middle key"},
        {&lin, 2.0f, {3, 4, -1, 0}, "inside the second segment"},
        {&lin, 3.0f, {4, 4, 0, 0}, "on the last key"},
        {&lin, 9.0f, {4, 4, 0, 0}, "after the last key"},
        {&step, 0.0f, {1, 1, 1, 0}, "step before"},
        {&step, 0.99f, {1, 1, 1, 0}, "step holds"},
        {&step, 1.0f, {3, 3, 3, 0}, "step jumps on the key"},
        {&cubic_flat, 1.0f, {0.5f, 0.5f, 0.5f, 0}, "cubic midpoint"},
        {&cubic_flat, 0.5f, {0.15625f, 0.15625f, 0.15625f, 0}, "cubic quarter (3u²-2u³)"},
        {&cubic_flat, 2.0f, {1, 1, 1, 0}, "cubic end value is the middle of the triplet"},
        // u = 0.5: (u³ - 2u² + u) × m0 with m0 = 1 × 2 s = 0.25
        {&cubic_slope, 1.0f, {0.25f, 0, 0, 0}, "cubic tangent scaled by key spacing"},
    };
    for (const auto& c : cases)
        expect_vec(eng::sample_channel(*c.c, c.t), c.want, c.what);
}

TEST(ClipSampling, RotationsSlerpTheShortWayAndComeOutNormalised) {
    glm::quat a = glm::angleAxis(0.0f, glm::vec3(0, 1, 0));
    glm::quat b = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    glm::quat b_neg = -b; // the same rotation written on the far hemisphere
    // Interpolating the raw values without flipping a sign would go the long way and land at -135
    // degrees, half a turn from the wanted 45, where the dot product below is 0.
    auto rot = channel(ChannelProperty::Rotation, Interpolation::Linear, {0.0f, 1.0f},
                       {eng::xyzw_from_quat(a), eng::xyzw_from_quat(b_neg)});
    glm::quat half = eng::quat_from_xyzw(eng::sample_channel(rot, 0.5f));
    glm::quat want = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    // The absolute value is needed because a quaternion and its negation are the same rotation,
    // and either sign is a correct answer.
    EXPECT_NEAR(std::abs(glm::dot(half, want)), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(half), 1.0f, 1e-6f);

    // A cubic rotation is normalised too; a step one not interpolated at all.
    auto unnormalised = channel(ChannelProperty::Rotation, Interpolation::Step, {0.0f}, {{0, 0, 2, 0}});
    expect_vec(eng::sample_channel(unnormalised, 0.0f), {0, 0, 1, 0}, "normalised step key");
    // A broken channel (fewer values than keys) gives the rest value.
    auto broken = channel(ChannelProperty::Scale, Interpolation::CubicSpline, {0.0f, 1.0f}, {{2, 2, 2, 0}});
    expect_vec(eng::sample_channel(broken, 0.5f), {1, 1, 1, 0}, "broken channel");
}

// Two clips aimed at node 0: A moves along x from 0 to 10 over 1 s, B holds y = 4 for 2 s.
struct TwoClips {
    eng::Assets<eng::AnimationClip> clips;
    eng::AnimationGraph graph;
    eng::AnimationNodeIndex a = 0, b = 0;

    TwoClips() {
        eng::AnimationClip ca{"A",
                              1.0f,
                              {channel(ChannelProperty::Translation, Interpolation::Linear, {0.0f, 1.0f},
                                       {{0, 0, 0, 0}, {10, 0, 0, 0}})}};
        eng::AnimationClip cb{"B",
                              2.0f,
                              {channel(ChannelProperty::Translation, Interpolation::Linear, {0.0f, 2.0f},
                                       {{0, 4, 0, 0}, {0, 4, 0, 0}})}};
        // Braced lists are evaluated left to right, so A is added first and nodes[0] belongs to
        // it.
        auto built = eng::graph_from_clips({clips.add(std::move(ca)), clips.add(std::move(cb))});
        graph = built.graph;
        a = built.nodes[0];
        b = built.nodes[1];
    }

    // Samples the player as it stands without advancing time, so a test can look at the pose
    // between steps. Both clips aim at node 0, hence exactly one touched node even while they
    // blend. An empty pose gives NaN, which fails the caller's comparison as well.
    glm::vec3 translation(const eng::AnimationPlayer& p) {
        eng::AnimationPose pose;
        eng::sample_player(p, graph, clips, pose);
        EXPECT_EQ(pose.touched().size(), 1u);
        return pose.touched().empty() ? glm::vec3(NAN) : pose.node(0).translation;
    }
};

TEST(AnimationPlayer, GraphNodesCountFromOneUnderTheRoot) {
    TwoClips f;
    EXPECT_EQ(f.a, 1u);
    EXPECT_EQ(f.b, 2u);
    // The root is node 0 and the clips are 1 and 2, so the blend takes 3 and the new clip 4.
    // Weights multiply down the tree: 0.5 × 0.5 = 0.25. An index outside the graph weighs 0.
    auto blend = f.graph.add_blend(0.5f);
    auto c = f.graph.add_clip(f.graph.nodes[1].clip, 0.5f, blend);
    EXPECT_EQ(c, 4u);
    EXPECT_FLOAT_EQ(f.graph.effective_weight(c), 0.25f);
    EXPECT_FLOAT_EQ(f.graph.effective_weight(99), 0.0f);
}

TEST(AnimationPlayer, RepeatModesAndSpeed) {
    TwoClips f;
    struct Case {
        const char* name;
        eng::RepeatMode mode;
        std::uint32_t count;
        float speed;
        int frames; // of 0.25 s
        float seek;
        bool finished;
        std::uint32_t completions;
    };
    // Clip A lasts 1 s. Five frames make 1.25 s, which wraps to 0.25 with one completion. Nine
    // frames make 2.25 s, past the two allowed plays, so the seek time stays at the end. Three
    // frames at double speed cover 1.5 s and wrap to 0.5.
    const Case cases[] = {
        {"once, midway", eng::RepeatMode::Never, 1, 1.0f, 2, 0.5f, false, 0},
        {"once holds the end", eng::RepeatMode::Never, 1, 1.0f, 6, 1.0f, true, 1},
        {"forever wraps", eng::RepeatMode::Forever, 1, 1.0f, 5, 0.25f, false, 1},
        {"twice, then holds", eng::RepeatMode::Count, 2, 1.0f, 9, 1.0f, true, 2},
        {"double speed", eng::RepeatMode::Forever, 1, 2.0f, 3, 0.5f, false, 1},
        {"zero speed stays", eng::RepeatMode::Forever, 1, 0.0f, 3, 0.0f, false, 0},
    };
    for (const auto& c : cases) {
        eng::AnimationPlayer p;
        p.play(f.a).set_repeat(c.mode, c.count).set_speed(c.speed);
        // Steps of 0.25 s are exact in binary, so the sums gather no rounding error before the
        // wrap or the end is reached.
        for (int i = 0; i < c.frames; ++i)
            eng::advance_player(p, f.graph, f.clips, 0.25f);
        const auto* a = p.animation(f.a);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_NEAR(a->seek_time, c.seek, 1e-6f) << c.name;
        EXPECT_EQ(a->finished, c.finished) << c.name;
        EXPECT_EQ(a->completions, c.completions) << c.name;
    }
    // Playing a node that plays keeps its place; a paused one does not move.
    eng::AnimationPlayer p;
    p.play(f.a).repeat();
    eng::advance_player(p, f.graph, f.clips, 0.5f);
    // play hands back the animation already running, so pausing it here keeps the seek time of 0.5
    // s, which is x = 5 on clip A.
    p.play(f.a).paused = true;
    eng::advance_player(p, f.graph, f.clips, 0.25f);
    EXPECT_FLOAT_EQ(p.animation(f.a)->seek_time, 0.5f);
    EXPECT_FLOAT_EQ(f.translation(p).x, 5.0f);
    // A clip that is not loaded holds its animation at the start.
    eng::AnimationGraph other;
    auto n = other.add_clip(eng::Handle<eng::AnimationClip>{eng::AssetId{12345}}, 1.0f);
    eng::AnimationPlayer q;
    q.play(n);
    eng::advance_player(q, other, f.clips, 0.5f);
    EXPECT_FLOAT_EQ(q.animation(n)->seek_time, 0.0f);
}

TEST(AnimationTransitions, CrossFadeBlendsByWeightAndStopsTheOldClip) {
    TwoClips f;
    eng::AnimationPlayer p;
    eng::AnimationTransitions t;
    t.play(p, f.a, 0.0f).repeat();
    // The transitions advance before the player in each step of this test, so the weights and seek
    // times sampled afterwards belong to the same moment.
    eng::advance_transitions(t, p, 0.5f);
    eng::advance_player(p, f.graph, f.clips, 0.5f);
    EXPECT_EQ(f.translation(p), glm::vec3(5, 0, 0));

    t.play(p, f.b, 0.2f).repeat();
    EXPECT_EQ(f.translation(p), glm::vec3(5, 0, 0)) << "B starts at weight 0";
    // 0.1 s into a 0.2 s fade: A at 0.6 s gives x = 6, B gives y = 4, half of each.
    eng::advance_transitions(t, p, 0.1f);
    eng::advance_player(p, f.graph, f.clips, 0.1f);
    EXPECT_NEAR(p.animation(f.a)->weight, 0.5f, 1e-6f);
    EXPECT_NEAR(p.animation(f.b)->weight, 0.5f, 1e-6f);
    glm::vec3 mid = f.translation(p);
    EXPECT_NEAR(mid.x, 3.0f, 1e-5f);
    EXPECT_NEAR(mid.y, 2.0f, 1e-5f);
    // 0.05 s later: weights 0.25 / 0.75, A at 0.65 s.
    eng::advance_transitions(t, p, 0.05f);
    eng::advance_player(p, f.graph, f.clips, 0.05f);
    glm::vec3 late = f.translation(p);
    EXPECT_NEAR(late.x, 0.25f * 6.5f, 1e-5f);
    EXPECT_NEAR(late.y, 0.75f * 4.0f, 1e-5f);
    // Past the end of the fade A is stopped and B is at full weight.
    eng::advance_transitions(t, p, 0.1f);
    EXPECT_FALSE(p.is_playing_animation(f.a));
    EXPECT_FLOAT_EQ(p.animation(f.b)->weight, 1.0f);
    EXPECT_TRUE(t.fades.empty());
    // The player was not advanced in this last step; B's translation is constant, so its seek time
    // does not matter.
    EXPECT_EQ(f.translation(p), glm::vec3(0, 4, 0));
}

TEST(AnimationTransitions, SwitchingBackMidFadeTurnsRound) {
    TwoClips f;
    eng::AnimationPlayer p;
    eng::AnimationTransitions t;
    t.play(p, f.a, 0.0f).repeat();
    t.play(p, f.b, 1.0f);
    eng::advance_transitions(t, p, 0.25f); // A 0.75, B 0.25
    t.play(p, f.a, 1.0f);                  // A fades back in from 0.75, B out from 0.25
    // The two fades do not mirror each other. A gains the full 0.2 / 1 and reaches 0.95, while B
    // loses a fifth of the 0.25 it started from and reaches 0.2. Their sum is 1.15, so weights
    // during a reversed fade must not be assumed to add up to 1.
    eng::advance_transitions(t, p, 0.2f);
    EXPECT_NEAR(p.animation(f.a)->weight, 0.95f, 1e-6f);
    EXPECT_NEAR(p.animation(f.b)->weight, 0.2f, 1e-6f);
    eng::advance_transitions(t, p, 1.0f);
    EXPECT_FLOAT_EQ(p.animation(f.a)->weight, 1.0f);
    EXPECT_FALSE(p.is_playing_animation(f.b));
    EXPECT_EQ(t.main, f.a);
    // An instant switch stops everything else at once.
    t.play(p, f.b, 0.0f);
    EXPECT_EQ(p.active.size(), 1u);
    EXPECT_FLOAT_EQ(p.animation(f.b)->weight, 1.0f);
}

TEST(AnimationPose, RotationsBlendOnOneHemisphere) {
    eng::AnimationPose pose;
    glm::quat q = glm::angleAxis(glm::radians(40.0f), glm::vec3(1, 0, 0));
    pose.accumulate(3, ChannelProperty::Rotation, eng::xyzw_from_quat(q), 0.5f);
    // Adding q and -q at equal weight would cancel to zero; the second has to be flipped onto the
    // first one's side before it is added.
    pose.accumulate(3, ChannelProperty::Rotation, eng::xyzw_from_quat(-q), 0.5f);
    pose.accumulate(3, ChannelProperty::Scale, {2, 2, 2, 0}, 0.25f);
    // The scale gathered only 0.25 of weight, so its sum is 0.5; dividing by that weight restores
    // 2. Rotation and scale carry separate weights, 1 and 0.25 here.
    pose.finish();
    ASSERT_EQ(pose.touched().size(), 1u);
    const auto& n = pose.node(3);
    EXPECT_TRUE(n.has_rotation);
    EXPECT_FALSE(n.has_translation);
    EXPECT_NEAR(std::abs(glm::dot(n.rotation, q)), 1.0f, 1e-6f);
    EXPECT_EQ(n.scale, glm::vec3(2.0f)) << "a lone weight is normalised away";
    pose.clear();
    EXPECT_TRUE(pose.touched().empty());
}

TEST(SkinPalette, JointWorldTimesInverseBindExactly) {
    // Matrices with every entry distinct and a non-affine bottom row: a swapped index or a
    // dropped term in the product shows.
    auto filled = [](float base) {
        glm::mat4 m;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                m[c][r] = base + 0.37f * float(c * 4 + r) - 0.011f * float(r * r);
        return m;
    };
    // Three joints but only two inverse binds, so the last joint exercises the identity fallback
    // and the palette is expected to follow the number of joints.
    const std::vector<glm::mat4> world = {filled(1.0f), filled(-2.5f), filled(0.125f)};
    const std::vector<glm::mat4> inverse_binds = {filled(3.0f), filled(-0.75f)};
    std::vector<glm::mat4> palette;
    eng::skin_palette(world, inverse_binds, palette);
    ASSERT_EQ(palette.size(), 3u);
    // The comparison is exact, with no tolerance, so a change in the order of the floating-point
    // additions can fail it even when the formula is right.
    EXPECT_EQ(palette[0], world[0] * inverse_binds[0]);
    EXPECT_EQ(palette[1], world[1] * inverse_binds[1]);
    EXPECT_EQ(palette[2], world[2]) << "a joint without an inverse bind uses identity";
}

} // namespace
