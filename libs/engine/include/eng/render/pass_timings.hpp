#pragma once
// Milliseconds per render pass, summed over the frames drawn while this resource exists. The
// renderer waits for the GPU after every pass to take them, which slows the frame: insert it
// only to profile.

#include <array>
#include <cstdint>

#include "eng/render/renderer.hpp"

namespace eng {

struct RenderPassTimings {
    std::array<double, kRenderPassCount> total_ms{}; // by RenderPass
    double gather_ms = 0.0; // collecting the scene from the world and syncing GPU assets
    std::uint64_t frames = 0;
};

const char* render_pass_name(RenderPass pass);

} // namespace eng
