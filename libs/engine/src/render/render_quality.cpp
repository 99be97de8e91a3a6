/*
 * Maps a quality level to renderer settings; High lists only its first eight values, so the
 * struct's defaults fill the rest, as they do for unlisted levels.
 */
#include "eng/render/render_quality.hpp"

namespace eng {

QualitySettings quality_settings(RenderQuality quality) {
    switch (quality) {
    case RenderQuality::Low:
        return QualitySettings{1024, 1, 16, 2, 4, true, 4, 4, false, false, false, 0.5f, true};
    case RenderQuality::Medium:
        return QualitySettings{1024, 1, 16, 2, 4, true, 8, 2, false, false, false, 2.0f / 3.0f, true};
    case RenderQuality::High:
        return QualitySettings{2048, 4, 32, 6, 2, false, 16, 1};
    }
    return QualitySettings{};
}

} // namespace eng
