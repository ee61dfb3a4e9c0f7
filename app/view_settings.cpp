#include "app/view_settings.h"

ViewSettings ViewSettingsFromFile(const NetworkDescription& network) {
  ViewSettings settings;
  settings.displayMode = network.displayMode;
  return settings;
}

void SwitchDisplayMode(ViewSettings& settings) {
  settings.displayMode += 1;
  if (settings.displayMode > 2) settings.displayMode = 0;
}
