#pragma once
// Programming errors that no data can reach stop the program with a message, in every build
// type (an assert would vanish from release builds and leave undefined behaviour behind).

namespace ew::terrain {

[[noreturn]] void precondition_failed(const char* what);

inline void require(bool holds, const char* what) {
    if (!holds)
        precondition_failed(what);
}

} // namespace ew::terrain
