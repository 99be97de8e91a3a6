#pragma once
// How far the frame loop may draw ahead of software GL's rasteriser. Software GL (llvmpipe)
// bins every triangle of a draw into memory of its own, which its rasteriser threads then draw
// from, and returns at once: left alone the frame loop bins the shadow cascades and the whole
// opaque pass while the first of them are still being drawn, over a hundred megabytes of binned
// triangles in the battle frame, and what software GL has binned into once it keeps for the
// next time, so the most ever binned ahead stays held. A fence after every `corners_per_fence`
// corners drawn, the frame loop waiting for the oldest fence while more than `fences_ahead` are
// open, keeps at most that many corners binned and not yet drawn: enough to keep the rasteriser
// busy, at a fraction of the memory. Only for software GL (a GPU driver's queue is its own
// business); the picture is the same either way.

#include <cstdint>
#include <deque>

#include "gl_objects.hpp"

namespace eng {

class BinningThrottle {
public:
    // Measured in the battle frame (deferred lighting): no limit 600-615 MB peak resident;
    // 200,000 x 2 about 560 MB for some 3% more CPU a frame (each fence starts a new binned
    // scene, whose state software GL sets up again); 50,000 x 4 about 535 MB for some 8% more.
    static constexpr std::uint64_t kCornersPerFence = 200'000;
    static constexpr std::size_t kFencesAhead = 2;
    // A frame starts with the rasteriser idle, and whatever is binned before the first fence
    // waits for all of it: so the first fence of a frame comes after this many corners and each
    // one after at twice the corners of the one before, up to kCornersPerFence. In the render
    // bench's battle frame (about 280,000 corners) the threads start on the shadow maps and the
    // G-buffer while the rest is binned, 4 to 9 % less time a frame on 8 cores; the game's
    // battle frame (over a million corners) gets three more fences, no change it shows.
    static constexpr std::uint64_t kFirstCornersPerFence = 12'500;

    BinningThrottle() = default;
    ~BinningThrottle();
    BinningThrottle(const BinningThrottle&) = delete;
    BinningThrottle& operator=(const BinningThrottle&) = delete;

    // On from now: a fence after `first_corners` corners of each frame, then at twice the
    // corners of the one before up to one every `corners_per_fence`, at most `fences_ahead`
    // open. `first_corners` 0 or above `corners_per_fence` means every fence at the full step.
    void limit(std::uint64_t corners_per_fence, std::size_t fences_ahead, std::uint64_t first_corners = 0);
    // A new frame: the next fence comes after the first step again.
    void begin_frame();
    // After a draw of `corners` corners (instances included); may wait for the rasteriser.
    void drew(std::uint64_t corners);
    // Fences placed and not yet waited for.
    std::size_t open_fences() const { return fences_.size(); }
    // Waits the frame loop made so far.
    std::uint64_t waits() const { return waits_; }
    // Off (the default): drew() does nothing.
    bool enabled() const { return corners_per_fence_ != 0; }

private:
    std::uint64_t corners_per_fence_ = 0;
    std::size_t fences_ahead_ = 0;
    std::uint64_t first_step_ = 0;
    std::uint64_t step_ = 0; // corners from the last fence to the next
    std::uint64_t since_fence_ = 0;
    std::uint64_t waits_ = 0;
    std::deque<GLsync> fences_;
};

} // namespace eng
