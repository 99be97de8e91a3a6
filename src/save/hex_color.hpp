#pragma once
// The colour reader moved to ew_core so that the plain terrain library shares it; the save code
// keeps including it by its old name.

#include "ew/core/hex_color.hpp"
