#include <gtest/gtest.h>

#include "audio/sfx_player.hpp"
#include "audio/sound_files.hpp"

namespace ew {
namespace {

TEST(SfxFiles, NamesFollowTheKindAndVariant) {
    EXPECT_EQ(sfx_file(SfxKind::arrow, 3), "audio/sfx/arrow_3.ogg");
    EXPECT_EQ(sfx_file(SfxKind::war_horn, 1), "audio/sfx/war_horn_1.ogg");
    EXPECT_STREQ(music_files()[3], "audio/music_boss.ogg");
}

// Ten requests of a kind within 0.1 s play the kind's limit; the limit is its own column.
TEST(SfxLimiter, TenRequestsInATenthPlayTheLimit) {
    struct Case {
        SfxKind kind;
        int plays;
    };
    const Case cases[] = {{SfxKind::arrow_hit, 3},
                          {SfxKind::stone_impact, 2},
                          {SfxKind::ui_click, 3},
                          {SfxKind::sell, 1},
                          {SfxKind::enemy_death, 2}};
    for (const Case& c : cases) {
        SfxLimiter limiter;
        int played = 0;
        for (int i = 0; i < 10; ++i)
            played += admit_sfx(limiter, c.kind, 5.0f + 0.009f * float(i)) ? 1 : 0;
        EXPECT_EQ(played, c.plays) << int(c.kind);
    }
}

TEST(SfxLimiter, AStartCountsForATenthOfASecondOnly) {
    SfxLimiter limiter;
    for (int i = 0; i < 10; ++i)
        admit_sfx(limiter, SfxKind::arrow_hit, 1.0f);
    EXPECT_FALSE(admit_sfx(limiter, SfxKind::arrow_hit, 1.09f));
    EXPECT_TRUE(admit_sfx(limiter, SfxKind::arrow_hit, 1.1f)); // 0.1 s after the first three
    EXPECT_EQ(limiter.recent[SfxKind::arrow_hit].size(), 1u);
    // Kinds are held apart.
    EXPECT_TRUE(admit_sfx(limiter, SfxKind::leak, 1.1f));
    EXPECT_FALSE(admit_sfx(limiter, SfxKind::leak, 1.15f));
}

TEST(SfxPlayback, SpeedAndVolume) {
    EXPECT_EQ(sfx_speed(0.0f, 0.0f), 1.0f); // kinds without jitter always play at speed 1
    EXPECT_EQ(sfx_speed(0.0f, 0.99f), 1.0f);
    EXPECT_FLOAT_EQ(sfx_speed(0.05f, 0.0f), 0.95f);
    EXPECT_FLOAT_EQ(sfx_speed(0.05f, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(sfx_volume(0.8f, SfxKind::arrow), 0.8f * 0.32f);
}

} // namespace
} // namespace ew
