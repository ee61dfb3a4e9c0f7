#include "app/shell/pelu1_app.h"

wxIMPLEMENT_APP(CPelu1App);
