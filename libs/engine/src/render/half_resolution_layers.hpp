#pragma once
// Blended surfaces drawn at half the scene's size: into their own image over a copy of the
// scene's depth, then laid over the scene's image in one full-screen pass.

#include "renderer_state.hpp"
#include "scene_passes.hpp"
#include "view_targets.hpp"

namespace eng {

// Draws the frame's half-size list and lays it over `t`'s HDR image, after the main pass (over
// its full-size blended surfaces too, as if drawn last); afterwards the scene's framebuffer,
// its outputs and its viewport are as they were. Nothing happens when the list is empty.
ew::Result<ew::Unit, std::string> draw_half_resolution_layers(RendererState& s, const PreparedFrame& f,
                                                              ViewTargets& t, FrameStats& stats);

} // namespace eng
