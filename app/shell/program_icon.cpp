/*
 * Renders one embedded SVG separately at 16, 32, 48 and 64 pixels, so no icon size is scaled from
 * another.
 */
#include "app/shell/program_icon.h"

#include "program_icon_svg.h"

wxBitmapBundle ProgramIcon(int size) {
  return wxBitmapBundle::FromSVG(kProgramIconSvg, wxSize(size, size));
}

wxIconBundle ProgramIconBundle() {
  wxIconBundle icons;
  for (const int size : {16, 32, 48, 64}) {
    wxIcon icon;
    icon.CopyFromBitmap(ProgramIcon(size).GetBitmap(wxSize(size, size)));
    icons.AddIcon(icon);
  }
  return icons;
}
