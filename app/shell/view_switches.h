#pragma once

#include <span>

#include "app/view_settings.h"

class wxConfigBase;

// Where the profile keeps each of the view's switches below.
inline constexpr const char* kInputOwnScaleSetting = "/Ansicht/EingangEigeneSkala";
inline constexpr const char* kImpedancesSetting = "/Ansicht/Impedanzen";
inline constexpr const char* kMeasurementsSetting = "/Ansicht/Messwerte";
inline constexpr const char* kPolesZerosSetting = "/Ansicht/PolNullstellen";
inline constexpr const char* kSensitivitiesSetting = "/Ansicht/Empfindlichkeiten";

// A switch of the view in the Ansicht menu: its check item, where the profile keeps it and the
// view's setting it turns on and off. Each only redraws; the file never sets one, and a run of
// a file keeps it.
struct ViewSwitch {
  int menuId;
  const char* profileKey;
  bool ViewSettings::*setting;
};

// "Eingang eigene Skala", "Impedanzen", "Messwerte", "Pol-Nullstellen", "Empfindlichkeiten".
std::span<const ViewSwitch> ViewSwitches();
// The switch of a menu id; nullptr for any other id.
const ViewSwitch* FindViewSwitch(int menuId);

// A switch's value in the profile: off where it has none, and without a profile, to which
// nothing is written then.
bool ReadViewSwitch(const wxConfigBase* profile, const char* profileKey);
void WriteViewSwitch(wxConfigBase* profile, const char* profileKey, bool enabled);
