#pragma once
// A general-purpose random source per thread, for looks that need not repeat (sparks, jitter):
// seeded from the system once per thread, never shared, so callers need no state of their own.

namespace eng {

// A uniform float in [0, 1) from the calling thread's generator.
float thread_unit();

} // namespace eng
