#include "binning_throttle.hpp"

#include <algorithm>

namespace eng {

BinningThrottle::~BinningThrottle() {
    for (GLsync f : fences_)
        glDeleteSync(f);
}

void BinningThrottle::limit(std::uint64_t corners_per_fence, std::size_t fences_ahead,
                            std::uint64_t first_corners) {
    corners_per_fence_ = corners_per_fence;
    fences_ahead_ = fences_ahead;
    first_step_ = first_corners == 0 ? corners_per_fence : std::min(first_corners, corners_per_fence);
    begin_frame();
}

void BinningThrottle::begin_frame() {
    step_ = first_step_;
    since_fence_ = 0;
}

void BinningThrottle::drew(std::uint64_t corners) {
    if (corners_per_fence_ == 0)
        return;
    since_fence_ += corners;
    if (since_fence_ < step_)
        return;
    since_fence_ = 0;
    step_ = std::min(step_ * 2, corners_per_fence_);
    // The fence also hands what was binned so far to the rasteriser.
    if (GLsync f = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0))
        fences_.push_back(f);
    while (fences_.size() > fences_ahead_) {
        // A second at most: a fence that never signals must not hang the game.
        if (glClientWaitSync(fences_.front(), GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000) !=
            GL_ALREADY_SIGNALED)
            ++waits_;
        glDeleteSync(fences_.front());
        fences_.pop_front();
    }
}

} // namespace eng
