#include "eng/ecs.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Hit {
    int id = 0;
};

// A message stays readable for the frame it was sent in and the next one, whichever side of
// the sender a reader runs on; every reader sees it exactly once.
TEST(Messages, TwoReadersOnEitherSideOfTheSender) {
    eng::App app;
    app.add_message<Hit>();
    int frame = 0;
    std::vector<std::vector<int>> early, late;
    auto collect = [](std::vector<std::vector<int>>& into) {
        return [&into](eng::MessageReader<Hit> r) {
            std::vector<int> ids;
            for (const Hit* h : r.read()) {
                ids.push_back(h->id);
            }
            into.push_back(ids);
        };
    };
    app.add_systems(
           eng::Update, collect(early),
           [&](eng::MessageWriter<Hit> w) {
               if (frame == 0) {
                   w.send(Hit{1});
                   w.send(Hit{2});
               } else if (frame == 1) {
                   w.send(Hit{3});
               }
               ++frame;
           },
           collect(late))
        .chain();
    for (int i = 0; i < 4; ++i) {
        app.update();
    }
    using V = std::vector<std::vector<int>>;
    EXPECT_EQ(early, (V{{}, {1, 2}, {3}, {}}));
    EXPECT_EQ(late, (V{{1, 2}, {3}, {}, {}}));
}

// A reader that skips frames loses what is older than two updates.
TEST(Messages, DroppedAfterTwoUpdates) {
    eng::Messages<Hit> m;
    eng::MessageCursor<Hit> slow;
    m.send(Hit{1});
    m.update();
    m.send(Hit{2});
    EXPECT_EQ(slow.count_unread(m), 2u);
    m.update();
    m.update();
    m.send(Hit{3});
    auto got = slow.read(m);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->id, 3);
    EXPECT_TRUE(slow.read(m).empty());
}

TEST(Messages, SendingAnUnregisteredTypeFails) {
    eng::World w;
    EXPECT_THROW(w.send(Hit{1}), eng::MissingResource);
}

} // namespace
