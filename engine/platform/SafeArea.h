#pragma once

#include <string>

#include "engine/base/Result.h"
#include "engine/platform/Screen.h"

namespace engine {

// Parses "left,bottom,right,top" insets in whole pixels (each 0 to 10000) into a Rect of
// insets as Screen::safeAreaInset holds them (x = left, y = bottom, width = right,
// height = top).
Result<Rect> ParseSafeAreaInset(const std::string& text);

// Reads KEEPFALL_SAFE_AREA (to try notched layouts on a desktop) into Screen::safeAreaInset.
// Unset: the whole screen is safe. A malformed value is reported and ignored.
void ApplySafeAreaFromEnvironment();

}  // namespace engine
