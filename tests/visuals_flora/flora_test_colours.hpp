/*
 * Copies a colour's red, green and blue, dropping alpha.
 */
#pragma once
#include <glm/vec3.hpp>

#include "eng/render/color.hpp"

inline glm::vec3 linear_rgb_of(eng::Color c) {
    return {c.r, c.g, c.b};
}
