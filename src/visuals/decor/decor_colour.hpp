#pragma once
// The colour steps the decoration props are painted with: a colour moved towards black or white
// until its luminance has changed by an amount, and a straight blend. Engine colours hold
// linear RGBA; these work on the sRGB values the props are written in.

#include <string_view>

#include "eng/render/color.hpp"

namespace ew::decor {

// "#RRGGBB" as an opaque engine colour.
eng::Color hex(std::string_view text);

// Luminance lowered (darker) or raised (lighter) by `amount`, held to 0..1, by mixing towards
// black or white; a negative amount works the other way. Alpha is kept.
eng::Color darker(eng::Color c, float amount);
eng::Color lighter(eng::Color c, float amount);
// Every sRGB component and alpha: a × (1 − t) + b × t.
eng::Color mix(eng::Color a, eng::Color b, float t);

} // namespace ew::decor
