#pragma once
// Blended surfaces drawn at half the scene's size: into their own image over a copy of the
// scene's depth, then laid over the scene's image in one full-screen pass.

#include "eng/render/screen_rect.hpp"
#include "renderer_state.hpp"
#include "scene_passes.hpp"
#include "view_targets.hpp"

namespace eng {

// Draws the frame's half-size list into its own image over a copy of `t`'s depth, as soon as
// the opaque surfaces are in it: the blended ones write no depth, so the layer is the same
// whenever it is drawn, and software GL fills it while the main pass's blended surfaces are
// still being set up. Returns the scene's pixels the layer can reach (empty when there is
// nothing to lay over); afterwards the scene's framebuffer, its outputs, its viewport and the
// depth test are as they were.
ew::Result<PixelRect, std::string> draw_half_resolution_layers(RendererState& s, const PreparedFrame& f,
                                                               ViewTargets& t, FrameStats& stats);

// Lays the layer drawn into `over` over `t`'s HDR image, after the main pass (over its
// full-size blended surfaces too, as if drawn last). Nothing happens when `over` is empty.
void lay_over_half_resolution_layers(RendererState& s, ViewTargets& t, const PixelRect& over,
                                     FrameStats& stats);

} // namespace eng
