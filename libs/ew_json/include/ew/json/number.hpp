#pragma once
// A JSON number, classified from its text: a whole number without sign (up to 64 bits), a
// negative whole number (down to the 64-bit signed minimum), or a float (written with a fraction
// or an exponent, and also -0 and whole numbers outside both 64-bit ranges).

#include <cstdint>

namespace ew::json {

enum class NumberKind : std::uint8_t {
    Unsigned,
    Signed,
    Float,
};

struct Number {
    NumberKind kind = NumberKind::Unsigned;
    union {
        std::uint64_t u = 0;
        std::int64_t i;
        double f;
    };

    static Number from_unsigned(std::uint64_t v) {
        Number n;
        n.kind = NumberKind::Unsigned;
        n.u = v;
        return n;
    }
    static Number from_signed(std::int64_t v) {
        Number n;
        n.kind = NumberKind::Signed;
        n.i = v;
        return n;
    }
    static Number from_float(double v) {
        Number n;
        n.kind = NumberKind::Float;
        n.f = v;
        return n;
    }

    // Nearest 32-bit float. Whole numbers convert directly (not through a double, which could
    // round twice); floats beyond the 32-bit range become infinities of their sign.
    float to_f32() const {
        switch (kind) {
        case NumberKind::Unsigned:
            return static_cast<float>(u);
        case NumberKind::Signed:
            return static_cast<float>(i);
        case NumberKind::Float:
            break;
        }
        return static_cast<float>(f);
    }

    friend bool operator==(const Number& a, const Number& b) {
        if (a.kind != b.kind)
            return false;
        switch (a.kind) {
        case NumberKind::Unsigned:
            return a.u == b.u;
        case NumberKind::Signed:
            return a.i == b.i;
        case NumberKind::Float:
            break;
        }
        return a.f == b.f;
    }
};

} // namespace ew::json
