#pragma once

#include <wx/bmpbndl.h>
#include <wx/iconbndl.h>

// The program icon (icon 128) drawn from the program's own picture in the logo's colours.
wxBitmapBundle ProgramIcon(int size);
// The icon at the sizes a window manager asks for.
wxIconBundle ProgramIconBundle();
