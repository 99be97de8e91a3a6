#pragma once
// Builders take engine colours (already linear) and work in linear RGB without alpha.

#include <glm/vec3.hpp>

#include "eng/render/color.hpp"

namespace ew::flora {

inline glm::vec3 linear_rgb(eng::Color c) {
    return {c.r, c.g, c.b};
}

} // namespace ew::flora
