#include "app/view_settings.h"

ViewSettings ViewSettingsFromFile(const NetworkDescription& network) {
  ViewSettings settings;
  settings.displayMode = network.displayMode;
  return settings;
}

// compat: W5 above 2 becomes 0, negative counts up
void SwitchDisplayMode(ViewSettings& settings) {
  settings.displayMode += 1;
  if (settings.displayMode > 2) settings.displayMode = 0;
}
