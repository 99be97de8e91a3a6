#pragma once
// Pressed / just-pressed / just-released state of a set of buttons (keys or mouse buttons).

#include <algorithm>
#include <vector>

namespace eng {

template <typename T>
class ButtonInput {
public:
    // A press of a button already held (key repeat) does not count as "just pressed" again.
    void press(T button) {
        if (!contains(pressed_, button)) {
            pressed_.push_back(button);
            just_pressed_.push_back(button);
        }
    }
    void release(T button) {
        if (erase(pressed_, button))
            just_released_.push_back(button);
    }
    // Releases every held button, e.g. when the window loses focus and the release events
    // would go to another program.
    void release_all() {
        for (T b : pressed_)
            just_released_.push_back(b);
        pressed_.clear();
    }

    bool pressed(T button) const { return contains(pressed_, button); }
    bool just_pressed(T button) const { return contains(just_pressed_, button); }
    bool just_released(T button) const { return contains(just_released_, button); }
    bool any_pressed(std::initializer_list<T> buttons) const {
        return std::any_of(buttons.begin(), buttons.end(), [&](T b) { return pressed(b); });
    }
    bool any_just_pressed(std::initializer_list<T> buttons) const {
        return std::any_of(buttons.begin(), buttons.end(), [&](T b) { return just_pressed(b); });
    }
    const std::vector<T>& get_pressed() const { return pressed_; }
    const std::vector<T>& get_just_pressed() const { return just_pressed_; }
    const std::vector<T>& get_just_released() const { return just_released_; }

    // Called once at the start of every frame before the new events are applied.
    void clear_just() {
        just_pressed_.clear();
        just_released_.clear();
    }

private:
    static bool contains(const std::vector<T>& v, T b) { return std::find(v.begin(), v.end(), b) != v.end(); }
    static bool erase(std::vector<T>& v, T b) {
        auto it = std::find(v.begin(), v.end(), b);
        if (it == v.end())
            return false;
        v.erase(it);
        return true;
    }

    std::vector<T> pressed_;
    std::vector<T> just_pressed_;
    std::vector<T> just_released_;
};

} // namespace eng
