/*
 * Turns the constant EV100 into a linear exposure, halved per stop.
 */
#include "eng/render/lights.hpp"

#include <cmath>

namespace eng {

float camera_exposure() {
    return 1.0f / (1.2f * std::exp2(kCameraEv100));
}

} // namespace eng
