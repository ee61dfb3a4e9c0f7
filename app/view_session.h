#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "draw/layout.h"

// What survives from one repaint to the next.
struct ViewSession {
  // The client size and the scale factors, taken anew at every repaint.
  ScreenLayout layout;
  // The file waiting to be analysed; a present but empty path is still pending.
  std::optional<std::string> pendingPath;
  // compat: W17 path any length
  std::string lastLoadedPath;
  bool loaded = false;  // set by the first completed run, never cleared
  std::int32_t runCount = 0;
};
