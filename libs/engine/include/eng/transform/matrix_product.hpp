#pragma once
// Products of 4 × 4 matrices a column at a time in vector registers. A column of a × b is the
// columns of a scaled by that column's entries of b, summed in glm's order; lane by lane that is
// glm's arithmetic, so the results are glm's to the last bit in a quarter of the instructions.
// The transform walk and the skin palettes make one per entity and joint every frame.

#include <cstring>

#include <glm/mat4x4.hpp>

namespace eng {
namespace matrix_columns {

// Four floats in one register (a GCC and Clang vector type): IEEE arithmetic in each lane.
using Column = float __attribute__((vector_size(16)));

inline Column load(const glm::mat4& m, int c) {
    Column v;
    std::memcpy(&v, &m[c][0], sizeof v);
    return v;
}

inline void store(glm::mat4& m, int c, Column v) {
    std::memcpy(&m[c][0], &v, sizeof v);
}

} // namespace matrix_columns

// a × b.
inline glm::mat4 matrix_product(const glm::mat4& a, const glm::mat4& b) {
    using namespace matrix_columns;
    const Column a0 = load(a, 0), a1 = load(a, 1), a2 = load(a, 2), a3 = load(a, 3);
    glm::mat4 out;
    for (int c = 0; c < 4; ++c)
        store(out, c, a0 * b[c][0] + a1 * b[c][1] + a2 * b[c][2] + a3 * b[c][3]);
    return out;
}

// a × b for affine matrices (bottom row 0 0 0 1): the bottom row is set rather than summed.
inline glm::mat4 affine_product(const glm::mat4& a, const glm::mat4& b) {
    using namespace matrix_columns;
    const Column a0 = load(a, 0), a1 = load(a, 1), a2 = load(a, 2), a3 = load(a, 3);
    glm::mat4 out;
    for (int c = 0; c < 4; ++c) {
        Column v = a0 * b[c][0] + a1 * b[c][1] + a2 * b[c][2];
        if (c == 3)
            v = v + a3;
        v[3] = c == 3 ? 1.0f : 0.0f;
        store(out, c, v);
    }
    return out;
}

} // namespace eng
