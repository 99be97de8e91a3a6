// Hand-computed flexbox cases: each builds a small tree and checks every node's rectangle.

#include "eng/ui/layout_tree.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace eng::ui;

// A stand-in for text: every character is 10 px wide, a line is 20 px high, and lines break
// at spaces when the room is definite.
glm::vec2 measure_fixed_pitch(const std::string& text, const MeasureQuery& q) {
    // Holds the width of each word. The last one is pushed after the loop, so an empty text still
    // gives one word of width 0 and one line.
    std::vector<float> words;
    float w = 0.0f;
    for (char c : text) {
        if (c == ' ') {
            words.push_back(w);
            w = 0.0f;
        } else {
            w += 10.0f;
        }
    }
    words.push_back(w);
    // A known width wins over the available one. Min-content uses 0, which breaks at every space
    // and makes the longest word the width; max-content keeps the huge limit and so stays on one
    // line.
    float limit = 1e30f;
    if (!std::isnan(q.known_width)) {
        limit = q.known_width;
    } else if (q.available_width.kind == AvailableKind::Definite) {
        limit = q.available_width.value;
    } else if (q.available_width.kind == AvailableKind::MinContent) {
        limit = 0.0f;
    }
    // Negative means no word is on the line yet, so the first word is placed even when it is wider
    // than the limit.
    float line = -1.0f;
    float widest = 0.0f;
    int lines = 1;
    for (float word : words) {
        if (line < 0.0f) {
            line = word;
        } else if (line + 10.0f + word <= limit) {
            // The extra 10 is the space. For "aaaa bbbb cccc" at limit 100, 40 + 10 + 40 = 90 fits
            // but 140 does not, which gives two lines and a size of 90 by 40.
            line += 10.0f + word;
        } else {
            widest = std::max(widest, line);
            line = word;
            ++lines;
        }
    }
    // The loop measures a line only when the next one begins, so the last line is counted here.
    widest = std::max(widest, line);
    return {widest, 20.0f * static_cast<float>(lines)};
}

// Builds a tree whose nodes are known by creation order: 0 is the first node made, and both parent
// arguments and expected rectangles use these numbers. The ids vector turns them into the tree's
// own ids.
struct Builder {
    LayoutTree tree;
    std::vector<LayoutId> ids;
    std::vector<std::string> texts;
    std::vector<LayoutId> roots;

    int node(const Style& s, int parent = -1) {
        LayoutId id = tree.create(s);
        if (parent < 0) {
            roots.push_back(id);
        } else {
            tree.append_child(ids[static_cast<std::size_t>(parent)], id);
        }
        ids.push_back(id);
        // Texts are indexed by the tree's id, not by creation order, because the measure callback
        // receives only that id.
        if (texts.size() <= id) {
            texts.resize(id + 1);
        }
        return static_cast<int>(ids.size()) - 1;
    }
    int text(const Style& s, int parent, const std::string& t) {
        int i = node(s, parent);
        // Marks the node as one whose size comes from the measure callback; its text must be
        // stored before run() is called.
        tree.set_measured(ids[static_cast<std::size_t>(i)], true);
        texts[ids[static_cast<std::size_t>(i)]] = t;
        return i;
    }
    void run(glm::vec2 viewport = {800.0f, 600.0f}, float scale = 1.0f) {
        compute_layout(tree, roots, {viewport, scale}, [this](LayoutId id, const MeasureQuery& q) {
            return measure_fixed_pitch(texts[id], q);
        });
    }
};

// An expected rectangle for the node with this creation number. The position is relative to the
// parent, so a child in its parent's corner is at 0, 0 wherever the parent lies.
struct Rect {
    int node;
    float x, y, w, h;
};

struct LayoutCase {
    const char* name;
    std::function<void(Builder&)> build;
    // Nodes may be left out; only the listed ones are checked.
    std::vector<Rect> expect;
    glm::vec2 viewport{800.0f, 600.0f};
    float scale = 1.0f;
};

Style sized(float w, float h) {
    Style s;
    s.width = px(w);
    s.height = px(h);
    return s;
}
// Takes the style by value and returns the changed copy, so a case can adjust a ready-made style
// inside an expression.
Style with(Style s, const std::function<void(Style&)>& f) {
    f(s);
    return s;
}
Style column(float w, float h) {
    return with(sized(w, h), [](Style& s) { s.flex_direction = FlexDirection::Column; });
}
// With a basis of 0 the item's content adds nothing to its starting size, so the room is shared by
// the grow factors alone, subject to minimum and maximum sizes.
Style grow_basis0(float grow) {
    Style s;
    s.flex_grow = grow;
    s.flex_basis = px(0.0f);
    return s;
}
Style absolute_node() {
    Style s;
    s.position_type = PositionType::Absolute;
    return s;
}

// Three 50 px children leave 150 px of the 300 free, and the justify cases differ only in where
// that goes.
Style justified(JustifyContent j) {
    return with(sized(300, 50), [j](Style& s) { s.justify_content = j; });
}
Style aligned(AlignItems a) {
    return with(sized(300, 100), [a](Style& s) { s.align_items = a; });
}

// Attaches to node 0, so the root must have been added already.
void three_50s(Builder& b) {
    b.node(sized(50, 50), 0);
    b.node(sized(50, 50), 0);
    b.node(sized(50, 50), 0);
}

std::vector<LayoutCase> cases() {
    return {
        {"row places fixed children side by side",
         [](Builder& b) {
             b.node(sized(300, 100));
             b.node(sized(50, 20), 0);
             b.node(sized(60, 30), 0);
         },
         {{0, 0, 0, 300, 100}, {1, 0, 0, 50, 20}, {2, 50, 0, 60, 30}}},
        {"column stacks and stretches across",
         [](Builder& b) {
             b.node(column(200, 300));
             b.node(with({}, [](Style& s) { s.height = px(50); }), 0);
             b.node(with({}, [](Style& s) { s.height = px(70); }), 0);
         },
         {{1, 0, 0, 200, 50}, {2, 0, 50, 200, 70}}},
        {"grow with basis 0 shares by factor",
         [](Builder& b) {
             // All 300 px are free and split 1 to 2, giving 100 and 200.
             b.node(sized(300, 40));
             b.node(grow_basis0(1), 0);
             b.node(grow_basis0(2), 0);
         },
         {{1, 0, 0, 100, 40}, {2, 100, 0, 200, 40}}},
        {"grow with basis 0 ignores content widths",
         [](Builder& b) {
             // Even thirds would be 133.3 each. The first item is held at its minimum of 240, and
             // the other two share the remaining 160.
             b.node(sized(400, 40));
             b.text(grow_basis0(1), 0, "aaaaaaaaaaaaaaaaaaaaaaaa");
             b.text(grow_basis0(1), 0, "b");
             b.node(with(grow_basis0(1), [](Style& s) { s.overflow = Overflow::clip(); }), 0);
         },
         // The first text's single long word is its minimum, 240; the clipping node may go to 0.
         {{1, 0, 0, 240, 40}, {2, 240, 0, 80, 40}, {3, 320, 0, 80, 40}}},
        {"grow with auto basis adds free space to content sizes",
         [](Builder& b) {
             // The bases take 150 of 350, so each item gains half of the 200 left over: 50 + 100
             // and 100 + 100.
             b.node(sized(350, 40));
             b.node(with(sized(50, 10), [](Style& s) { s.flex_grow = 1; }), 0);
             b.node(with(sized(100, 10), [](Style& s) { s.flex_grow = 1; }), 0);
         },
         {{1, 0, 0, 150, 10}, {2, 150, 0, 200, 10}}},
        {"shrink is weighted by base size",
         [](Builder& b) {
             // The items are 200 px too wide together. Weighted 100 to 300, they give up 50 and
             // 150, so both end at half their size.
             b.node(sized(200, 40));
             b.node(sized(100, 10), 0);
             b.node(sized(300, 10), 0);
         },
         {{1, 0, 0, 50, 10}, {2, 50, 0, 150, 10}}},
        {"shrink 0 keeps its size and overflows",
         [](Builder& b) {
             b.node(sized(200, 40));
             b.node(with(sized(150, 10), [](Style& s) { s.flex_shrink = 0; }), 0);
             b.node(with(sized(150, 10), [](Style& s) { s.flex_shrink = 0; }), 0);
         },
         {{1, 0, 0, 150, 10}, {2, 150, 0, 150, 10}}},
        {"wrap with gaps",
         [](Builder& b) {
             // Two items and a gap take 170; a third would need 260, more than 250, so it wraps.
             // Three lines of 40 with two row gaps of 5 make the height 130.
             b.node(with({}, [](Style& s) {
                 s.width = px(250);
                 s.flex_wrap = FlexWrap::Wrap;
                 s.column_gap = px(10);
                 s.row_gap = px(5);
             }));
             for (int i = 0; i < 5; ++i) {
                 b.node(sized(80, 40), 0);
             }
         },
         {{0, 0, 0, 250, 130},
          {1, 0, 0, 80, 40},
          {2, 90, 0, 80, 40},
          {3, 0, 45, 80, 40},
          {4, 90, 45, 80, 40},
          {5, 0, 90, 80, 40}}},
        {"fractional gaps",
         [](Builder& b) {
             // The second child starts at 10 + 2.5 = 12.5, so positions must not be rounded to
             // whole pixels.
             b.node(with(column(100, 200), [](Style& s) { s.row_gap = px(2.5f); }));
             b.node(sized(10, 10), 0);
             b.node(sized(10, 10), 0);
             b.node(sized(10, 10), 0);
         },
         {{1, 0, 0, 10, 10}, {2, 0, 12.5f, 10, 10}, {3, 0, 25, 10, 10}}},
        {"justify start",
         [](Builder& b) {
             b.node(justified(JustifyContent::Start));
             three_50s(b);
         },
         {{1, 0, 0, 50, 50}, {2, 50, 0, 50, 50}, {3, 100, 0, 50, 50}}},
        {"justify center",
         [](Builder& b) {
             // Half of the free 150 px goes before the first item, so it starts at 75.
             b.node(justified(JustifyContent::Center));
             three_50s(b);
         },
         {{1, 75, 0, 50, 50}, {2, 125, 0, 50, 50}, {3, 175, 0, 50, 50}}},
        {"justify end",
         [](Builder& b) {
             b.node(justified(JustifyContent::End));
             three_50s(b);
         },
         {{1, 150, 0, 50, 50}, {2, 200, 0, 50, 50}, {3, 250, 0, 50, 50}}},
        {"justify space-between",
         [](Builder& b) {
             // The free 150 px make two gaps of 75, so the second item starts at 50 + 75 = 125.
             b.node(justified(JustifyContent::SpaceBetween));
             three_50s(b);
         },
         {{1, 0, 0, 50, 50}, {2, 125, 0, 50, 50}, {3, 250, 0, 50, 50}}},
        {"justify space-around",
         [](Builder& b) {
             // Each item gets 50 px of free space, half on either side: 25 before the first and 25
             // + 25 between neighbours.
             b.node(justified(JustifyContent::SpaceAround));
             three_50s(b);
         },
         {{1, 25, 0, 50, 50}, {2, 125, 0, 50, 50}, {3, 225, 0, 50, 50}}},
        {"justify space-between with one child stays at the start",
         [](Builder& b) {
             // A single item has no gap to widen, so the free space must stay behind it and the
             // division by the number of gaps must not go wrong.
             b.node(justified(JustifyContent::SpaceBetween));
             b.node(sized(50, 50), 0);
         },
         {{1, 0, 0, 50, 50}}},
        {"align items start, center, end and stretch",
         [](Builder& b) {
             // Four rows of 100 fill the column exactly, so none of them shrinks. In a row 100
             // high a 20 px child has 80 free: centred it sits at 40, at the end at 80.
             b.node(column(400, 400));
             int a = b.node(aligned(AlignItems::Start), 0);
             b.node(sized(50, 20), a);
             int c = b.node(aligned(AlignItems::Center), 0);
             b.node(sized(50, 20), c);
             int e = b.node(aligned(AlignItems::End), 0);
             b.node(sized(50, 20), e);
             int s = b.node(aligned(AlignItems::Stretch), 0);
             // No height is set here; a definite one would keep the item from stretching to 100.
             b.node(with({}, [](Style& st) { st.width = px(50); }), s);
         },
         {{2, 0, 0, 50, 20}, {4, 0, 40, 50, 20}, {6, 0, 80, 50, 20}, {8, 0, 0, 50, 100}}},
        {"align self overrides the parent",
         [](Builder& b) {
             b.node(aligned(AlignItems::Start));
             // The parent asks for start, which would put both at y = 0; the items' own settings
             // give 100 - 20 = 80 and 80 / 2 = 40.
             b.node(with(sized(50, 20), [](Style& s) { s.align_self = AlignSelf::End; }), 0);
             b.node(with(sized(50, 20), [](Style& s) { s.align_self = AlignSelf::Center; }), 0);
         },
         {{1, 0, 80, 50, 20}, {2, 50, 40, 50, 20}}},
        {"align content center and stretch",
         [](Builder& b) {
             b.node(column(800, 600));
             // Each 100 px item fills a line of its own. The two lines take 80 of 200, and half of
             // the free 120 puts the first at 60.
             int c = b.node(with(sized(100, 200),
                                 [](Style& s) {
                                     s.flex_wrap = FlexWrap::Wrap;
                                     s.align_content = AlignContent::Center;
                                 }),
                            0);
             b.node(sized(100, 40), c);
             b.node(sized(100, 40), c);
             int st = b.node(with(sized(100, 200), [](Style& s) { s.flex_wrap = FlexWrap::Wrap; }), 0);
             b.node(sized(100, 40), st);
             b.node(with({}, [](Style& s) { s.width = px(100); }), st);
         },
         // Stretched lines share the free 160 px: 40 + 80 and 0 + 80.
         {{2, 0, 60, 100, 40}, {3, 0, 100, 100, 40}, {5, 0, 0, 100, 40}, {6, 0, 120, 100, 80}}},
        {"max clamps a growing item, the rest goes to its sibling",
         [](Builder& b) {
             b.node(sized(300, 20));
             // Equal shares would be 150 each. The first is cut to 100 and the 50 it cannot use
             // goes to the second, making 200.
             b.node(with(grow_basis0(1), [](Style& s) { s.max_width = px(100); }), 0);
             b.node(grow_basis0(1), 0);
         },
         {{1, 0, 0, 100, 20}, {2, 100, 0, 200, 20}}},
        {"min keeps a shrinking item wide",
         [](Builder& b) {
             b.node(sized(200, 20));
             // Shrinking evenly would leave 100 each. The first stops at 140, so the second must
             // absorb the rest and ends at 60.
             b.node(with(sized(150, 20), [](Style& s) { s.min_width = px(140); }), 0);
             b.node(sized(150, 20), 0);
         },
         {{1, 0, 0, 140, 20}, {2, 140, 0, 60, 20}}},
        {"min beats max and width",
         [](Builder& b) {
             b.node(sized(300, 100));
             b.node(with(sized(50, 20),
                         [](Style& s) {
                             // The maximum is applied before the minimum: 50 stays under 60, then
                             // is raised to 80. The height has no minimum set, so it is cut from
                             // 20 to 10.
                             s.min_width = px(80);
                             s.max_width = px(60);
                             s.max_height = px(10);
                         }),
                    0);
         },
         {{1, 0, 0, 80, 10}}},
        {"percent of the parent's content box",
         [](Builder& b) {
             // Padding takes 20 from each direction and leaves 380 by 180, of which 50% is 190 and
             // 25% is 45.
             b.node(with(sized(400, 200), [](Style& s) { s.padding = UiRect::all(px(10)); }));
             b.node(with({},
                         [](Style& s) {
                             s.width = percent(50);
                             s.height = percent(25);
                         }),
                    0);
         },
         {{1, 10, 10, 190, 45}}},
        {"percent and viewport units at the root",
         [](Builder& b) {
             // A root takes its percentages from the viewport: 10% of 600 is 60. The smaller
             // viewport side is also 600, so vmin(10) shifts the node by 60.
             b.node(with({}, [](Style& s) {
                 s.width = vw(50);
                 s.height = percent(10);
                 s.left = vmin(10);
             }));
         },
         {{0, 60, 0, 400, 60}}},
        {"padding and border push children in; sizes include them",
         [](Builder& b) {
             b.node(with({}, [](Style& s) {
                 // The sides are given as left, right, top, bottom. The width is 30 + 4 + 6 + 2 =
                 // 42 and the height 10 + 3 + 5 + 2 = 20, while the child starts at 4 + 1 and 3 +
                 // 1.
                 s.padding = UiRect{px(4), px(6), px(3), px(5)};
                 s.border = UiRect::all(px(1));
             }));
             b.node(sized(30, 10), 0);
         },
         {{0, 0, 0, 42, 20}, {1, 5, 4, 30, 10}}},
        {"negative padding and border count as zero",
         [](Builder& b) {
             b.node(with({}, [](Style& s) {
                 s.padding = UiRect::all(px(-10));
                 s.border = UiRect::all(px(-3));
             }));
             b.node(sized(30, 10), 0);
         },
         {{0, 0, 0, 30, 10}, {1, 0, 0, 30, 10}}},
        {"margins between items, a negative one pulls back",
         [](Builder& b) {
             b.node(sized(400, 100));
             // The first item takes 5 + 100 + 5 = 110 px along the row, and the next one's margin
             // of -20 pulls it back to 90.
             b.node(with(sized(100, 20), [](Style& s) { s.margin = UiRect::axes(px(5), px(7)); }), 0);
             b.node(with(sized(100, 20), [](Style& s) { s.margin.left = px(-20); }), 0);
         },
         {{1, 5, 7, 100, 20}, {2, 90, 0, 100, 20}}},
        {"relative offsets move a node after layout",
         [](Builder& b) {
             b.node(sized(400, 100));
             b.node(with(sized(100, 20),
                         [](Style& s) {
                             // Only the finished position moves: the sibling still starts at 100.
                             // An offset from the bottom pushes upwards, so y becomes -10.
                             s.left = px(-5);
                             s.bottom = px(10);
                         }),
                    0);
             b.node(sized(100, 20), 0);
         },
         {{1, -5, -10, 100, 20}, {2, 100, 0, 100, 20}}},
        {"absolute with right and bottom inside the padding box",
         [](Builder& b) {
             // Absolute children are placed against the box inside the border, 396 by 296 starting
             // at 2, and the padding of 20 plays no part.
             b.node(with(sized(400, 300), [](Style& s) {
                 s.border = UiRect::all(px(2));
                 s.padding = UiRect::all(px(20));
             }));
             b.node(with(absolute_node(),
                         [](Style& s) {
                             // Counted from the far edges: x = 400 - 2 - 10 - 50 = 338 and y = 300
                             // - 2 - 20 - 40 = 238.
                             s.right = px(10);
                             s.bottom = px(20);
                             s.width = px(50);
                             s.height = px(40);
                         }),
                    0);
             b.node(with(absolute_node(),
                         [](Style& s) {
                             // With both sides pinned and no width set, the node spans the full
                             // 396. Its top is 2 plus 10% of 296, which is 31.6.
                             s.left = px(0);
                             s.right = px(0);
                             s.top = percent(10);
                             s.height = px(10);
                         }),
                    0);
         },
         {{1, 338, 238, 50, 40}, {2, 2, 31.6f, 396, 10}}},
        {"absolute centred by a negative margin",
         [](Builder& b) {
             b.node(with(absolute_node(), [](Style& s) {
                 s.left = px(0);
                 s.right = px(0);
                 s.top = px(0);
                 s.bottom = px(0);
             }));
             b.node(with(absolute_node(),
                         [](Style& s) {
                             // Half of 800 is 400, and the margin of minus half the node's width
                             // brings it to 230. From the bottom, y = 600 - 160 - 40 = 400.
                             s.left = percent(50);
                             s.bottom = px(160);
                             s.width = px(340);
                             s.height = px(40);
                             s.margin.left = px(-170);
                         }),
                    0);
         },
         {{0, 0, 0, 800, 600}, {1, 230, 400, 340, 40}}},
        {"absolute without horizontal offsets follows the parent's alignment",
         [](Builder& b) {
             // In a column the alignment acts horizontally, so the absolute child is centred at
             // (200 - 50) / 2 = 75. It takes no room in the column, and the child after it still
             // starts at y = 0.
             b.node(with(column(200, 100), [](Style& s) { s.align_items = AlignItems::Center; }));
             b.node(with(absolute_node(),
                         [](Style& s) {
                             s.top = px(38);
                             s.width = px(50);
                             s.height = px(10);
                         }),
                    0);
             b.node(sized(20, 20), 0);
         },
         {{1, 75, 38, 50, 10}, {2, 90, 0, 20, 20}}},
        {"display none takes no space",
         [](Builder& b) {
             b.node(with({}, [](Style& s) { s.column_gap = px(10); }));
             b.node(sized(50, 50), 0);
             // The hidden node adds neither width nor a gap: 50 + 10 + 50 = 110. Its own child
             // takes number 3, so the last node is 4.
             int hidden = b.node(with(sized(50, 50), [](Style& s) { s.display = Display::None; }), 0);
             b.node(sized(20, 20), hidden);
             b.node(sized(50, 50), 0);
         },
         {{0, 0, 0, 110, 50}, {1, 0, 0, 50, 50}, {2, 0, 0, 0, 0}, {4, 60, 0, 50, 50}}},
        {"wrapped text takes its height at a max width",
         [](Builder& b) {
             // Aligned to the start, the text takes its widest line of 90 rather than the full
             // 100. The next child begins at 40, below both lines.
             b.node(with(column(300, 300), [](Style& s) { s.align_items = AlignItems::Start; }));
             b.text(with({}, [](Style& s) { s.max_width = px(100); }), 0, "aaaa bbbb cccc");
             b.node(sized(10, 10), 0);
         },
         {{1, 0, 0, 90, 40}, {2, 0, 40, 10, 10}}},
        {"text shrinks beside a fixed sibling and wraps",
         [](Builder& b) {
             // The text wants 190 px on one line but gets 150 beside the fixed sibling. Its height
             // has to be measured again at that width: two lines, which also set the root's height
             // of 40.
             b.node(with({}, [](Style& s) { s.width = px(250); }));
             b.node(with(sized(100, 10), [](Style& s) { s.flex_shrink = 0; }), 0);
             b.text({}, 0, "aaaa bbbb cccc dddd");
         },
         {{0, 0, 0, 250, 40}, {2, 100, 0, 150, 40}}},
        {"text in a stretched column wraps at the column width",
         [](Builder& b) {
             // Padding leaves 100 px. The text wraps there, and stretching makes the node 100 wide
             // although its widest line is 90.
             b.node(with(column(120, 300), [](Style& s) { s.padding = UiRect::all(px(10)); }));
             b.text({}, 0, "aaaa bbbb cccc");
         },
         {{1, 10, 10, 100, 40}}},
        {"auto-sized root shrinks to content",
         [](Builder& b) {
             // The widest child gives the width of 60; the heights and one gap give 10 + 4 + 10 =
             // 24.
             b.node(with({}, [](Style& s) {
                 s.flex_direction = FlexDirection::Column;
                 s.row_gap = px(4);
             }));
             b.node(sized(30, 10), 0);
             b.node(sized(60, 10), 0);
         },
         {{0, 0, 0, 60, 24}, {1, 0, 0, 30, 10}}},
        {"px lengths follow the layout scale",
         [](Builder& b) {
             // At scale 2 the root is 200 by 100 with padding of 10. The child's 50% is taken from
             // the scaled content width of 180, giving 90, and must not be scaled a second time.
             b.node(with(sized(100, 50), [](Style& s) {
                 s.left = px(10);
                 s.padding = UiRect::all(px(5));
             }));
             b.node(with({}, [](Style& s) { s.width = percent(50); }), 0);
         },
         {{0, 20, 0, 200, 100}, {1, 10, 10, 90, 80}},
         {800.0f, 600.0f},
         2.0f},
    };
}

// GoogleTest finds this overload by argument type and prints the case's name in its messages in
// place of the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class FlexLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FlexLayout, MatchesHandComputedRects) {
    const LayoutCase& c = GetParam();
    Builder b;
    c.build(b);
    b.run(c.viewport, c.scale);
    for (const Rect& r : c.expect) {
        const ComputedLayout& l = b.tree.layout(b.ids[static_cast<std::size_t>(r.node)]);
        // Adds the node's number to any failure below, since the four checks alone would not tell
        // which rectangle is off.
        SCOPED_TRACE("node " + std::to_string(r.node));
        EXPECT_NEAR(l.position.x, r.x, 1e-3f);
        EXPECT_NEAR(l.position.y, r.y, 1e-3f);
        EXPECT_NEAR(l.size.x, r.w, 1e-3f);
        EXPECT_NEAR(l.size.y, r.h, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FlexLayout, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs unique names, so two case names may not differ in punctuation
                             // alone.
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p) {
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return n;
                         });

TEST(FlexLayoutContent, ScrollingColumnReportsItsContentSize) {
    Builder b;
    b.node(with(column(100, 100), [](Style& s) {
        // Scrolling lets the 100 px rows exceed the 94 px inside the padding without being
        // squeezed.
        s.overflow = Overflow::scroll_y();
        s.padding = UiRect::all(px(3));
    }));
    for (int i = 0; i < 5; ++i) {
        b.text({}, 0, "row");
    }
    b.run();
    const ComputedLayout& l = b.tree.layout(b.ids[0]);
    EXPECT_FLOAT_EQ(l.size.y, 100.0f);
    // The content size includes the padding on both ends: 106, which is 6 more than the box shows.
    EXPECT_FLOAT_EQ(l.content_size.y, 3.0f + 5 * 20.0f + 3.0f);
    // Rows keep their text height rather than shrinking into the box.
    EXPECT_FLOAT_EQ(b.tree.layout(b.ids[5]).position.y, 83.0f);
}

// The steps build on each other: each layout starts from the results cached by the one before, so
// their order cannot change.
TEST(FlexLayoutCache, UnchangedTreeKeepsResultsAndChangesPropagate) {
    Builder b;
    b.node(column(200, 200));
    int row = b.node(with({}, [](Style& s) { s.column_gap = px(5); }), 0);
    b.node(sized(20, 20), row);
    int t = b.text({}, row, "abc");
    int calls = 0;
    auto measure = [&](LayoutId id, const MeasureQuery& q) {
        ++calls;
        return measure_fixed_pitch(b.texts[id], q);
    };
    compute_layout(b.tree, b.roots, {{800, 600}, 1.0f}, measure);
    EXPECT_GT(calls, 0);
    calls = 0;
    // With the same tree and viewport, the cached sizes must answer everything without a single
    // measurement.
    compute_layout(b.tree, b.roots, {{800, 600}, 1.0f}, measure);
    EXPECT_EQ(calls, 0);

    b.texts[b.ids[static_cast<std::size_t>(t)]] = "abcdef";
    // The text is kept outside the tree, so the tree cannot notice the change; without this call
    // the cached width of 30 would stay.
    b.tree.mark_dirty(b.ids[static_cast<std::size_t>(t)]);
    compute_layout(b.tree, b.roots, {{800, 600}, 1.0f}, measure);
    EXPECT_GT(calls, 0);
    EXPECT_FLOAT_EQ(b.tree.layout(b.ids[static_cast<std::size_t>(t)]).size.x, 60.0f);

    // A new viewport re-resolves everything, even nodes whose constraints look the same.
    Style s = b.tree.style(b.ids[2]);
    s.width = vw(10);
    b.tree.set_style(b.ids[2], s);
    compute_layout(b.tree, b.roots, {{800, 600}, 1.0f}, measure);
    EXPECT_FLOAT_EQ(b.tree.layout(b.ids[2]).size.x, 80.0f);
    // Nothing in the tree has changed since the last layout, only the viewport. The 10vw node
    // grows from 80 to 100, and the text beside it moves to 100 + 5 = 105.
    compute_layout(b.tree, b.roots, {{1000, 600}, 1.0f}, measure);
    EXPECT_FLOAT_EQ(b.tree.layout(b.ids[2]).size.x, 100.0f);
    EXPECT_FLOAT_EQ(b.tree.layout(b.ids[static_cast<std::size_t>(t)]).position.x, 105.0f);
}

TEST(FlexLayoutContent, HidingANodeZeroesItsWholeSubtree) {
    Builder b;
    b.node(column(200, 200));
    int panel = b.node(sized(100, 100), 0);
    int inner = b.node(sized(50, 50), panel);
    b.run();
    EXPECT_FLOAT_EQ(b.tree.layout(b.ids[static_cast<std::size_t>(inner)]).size.x, 50.0f);
    // Hides first the node's parent and then the root, so the zeroing has to reach one and two
    // levels down. Each round restores the display and checks that the old size returns, which the
    // next round relies on.
    for (int hidden : {panel, 0}) {
        Style s = b.tree.style(b.ids[static_cast<std::size_t>(hidden)]);
        s.display = Display::None;
        b.tree.set_style(b.ids[static_cast<std::size_t>(hidden)], s);
        b.run();
        EXPECT_EQ(b.tree.layout(b.ids[static_cast<std::size_t>(hidden)]).size, glm::vec2(0.0f));
        EXPECT_EQ(b.tree.layout(b.ids[static_cast<std::size_t>(inner)]).size, glm::vec2(0.0f));
        s.display = Display::Flex;
        b.tree.set_style(b.ids[static_cast<std::size_t>(hidden)], s);
        b.run();
        EXPECT_FLOAT_EQ(b.tree.layout(b.ids[static_cast<std::size_t>(inner)]).size.x, 50.0f);
    }
}

TEST(FlexLayoutTree, RemovingASubtreeFreesItsSlots) {
    LayoutTree tree;
    LayoutId root = tree.create();
    LayoutId a = tree.create();
    LayoutId b = tree.create();
    tree.append_child(root, a);
    tree.append_child(a, b);
    // Removing a node also takes its descendants and detaches it from its parent, so ids kept for
    // either node are no longer valid.
    tree.remove(a);
    EXPECT_TRUE(tree.children(root).empty());
    EXPECT_FALSE(tree.contains(a));
    EXPECT_FALSE(tree.contains(b));
    LayoutId c = tree.create();
    // A freed id is handed out again, in no promised order. Data kept by id outside the tree can
    // therefore come to belong to a new node.
    EXPECT_TRUE(c == a || c == b);
}

} // namespace
