#pragma once
// How hard the camera shakes: raised by heavy moments of the battle, worn off by the camera.

namespace ew {

struct CameraShake {
    float trauma = 0.0f; // 0 calm, at most 1
};

} // namespace ew
