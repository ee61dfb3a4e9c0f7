#include "app/shell/view_switches.h"

#include <wx/config.h>

#include <array>

#include "app/shell/shell_resources.h"

std::span<const ViewSwitch> ViewSwitches() {
  static constexpr std::array<ViewSwitch, 5> kSwitches = {{
      // compat: W61 "Eingang eigene Skala" redraws only, and is remembered in the profile
      {kIdInputOwnScale, kInputOwnScaleSetting, &ViewSettings::inputOwnScale},
      // compat: W62 "Impedanzen" redraws only, and is remembered in the profile
      {kIdImpedances, kImpedancesSetting, &ViewSettings::impedances},
      // compat: W66 "Messwerte" redraws only, and is remembered in the profile
      {kIdMeasurements, kMeasurementsSetting, &ViewSettings::measurements},
      // compat: W68 "Pol-Nullstellen" redraws only, and is remembered in the profile
      {kIdPolesZeros, kPolesZerosSetting, &ViewSettings::polesZeros},
      // compat: W78 "Empfindlichkeiten" redraws only, and is remembered in the profile
      {kIdSensitivities, kSensitivitiesSetting, &ViewSettings::sensitivities},
  }};
  return kSwitches;
}

const ViewSwitch* FindViewSwitch(int menuId) {
  for (const ViewSwitch& viewSwitch : ViewSwitches()) {
    if (viewSwitch.menuId == menuId) return &viewSwitch;
  }
  return nullptr;
}

bool ReadViewSwitch(const wxConfigBase* profile, const char* profileKey) {
  return profile != nullptr && profile->ReadBool(profileKey, false);
}

void WriteViewSwitch(wxConfigBase* profile, const char* profileKey, bool enabled) {
  if (profile == nullptr) return;
  profile->Write(profileKey, enabled);
  profile->Flush();
}
