/*
 * Writes each renderer warning as one prefixed line to stderr.
 */
#include "render_log.hpp"

#include <cstdio>

namespace eng {

void render_warning(const std::string& message) {
    std::fprintf(stderr, "WARN render: %s\n", message.c_str());
}

} // namespace eng
