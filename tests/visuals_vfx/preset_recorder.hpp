#pragma once
// A Vfx that also keeps every emit call as it was asked for, so preset tests read specs rather
// than drawn particles.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "visuals/vfx/vfx_state.hpp"

namespace ew {

struct RecordingVfx {
    Vfx vfx;
    std::vector<EmitCall> log;

    RecordingVfx() { vfx.emit_log = &log; }
    RecordingVfx(const RecordingVfx&) = delete;
    RecordingVfx& operator=(const RecordingVfx&) = delete;

    // Whether the effect left any trace at all.
    bool silent() const {
        return log.empty() && vfx.glow.empty() && vfx.smoke.empty() && vfx.frame_glow.empty() &&
               vfx.frame_smoke.empty() && vfx.beams.empty() && vfx.lights.empty() && vfx.debris.empty() &&
               vfx.trails.empty() && vfx.shake == 0.0f;
    }

    std::vector<std::uint8_t> sprites() const {
        std::vector<std::uint8_t> out;
        for (const EmitCall& call : log)
            out.push_back(call.spec.sprite);
        return out;
    }

    // The calls drawing a sprite in a mode, in order.
    std::vector<EmitCall> with(std::uint8_t sprite, SpriteMode mode) const {
        std::vector<EmitCall> out;
        for (const EmitCall& call : log)
            if (call.spec.sprite == sprite && call.spec.mode == static_cast<std::uint8_t>(mode))
                out.push_back(call);
        return out;
    }

    void clear() {
        log.clear();
        vfx.glow.clear();
        vfx.smoke.clear();
        vfx.frame_glow.clear();
        vfx.frame_smoke.clear();
        vfx.beams.clear();
        vfx.lights.clear();
        vfx.debris.clear();
        vfx.trails.clear();
        vfx.shake = 0.0f;
    }
};

} // namespace ew
