#pragma once
// Small node styles shared by the UI tests.

#include "eng/ui/style.hpp"

namespace ui_test {

// An absolutely placed box: left, top, width and height in px.
inline eng::ui::Style box(float x, float y, float w, float h) {
    eng::ui::Style s;
    s.position_type = eng::ui::PositionType::Absolute;
    s.left = eng::ui::px(x);
    s.top = eng::ui::px(y);
    s.width = eng::ui::px(w);
    s.height = eng::ui::px(h);
    return s;
}

} // namespace ui_test
