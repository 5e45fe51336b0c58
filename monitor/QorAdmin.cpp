// Program entry: hands the login dialog and the dialogs of the windows' layer
// to the start-up, which runs everything else.
#include <windows.h>

#include "ProgramParts.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    ProgramParts parts;
    return StartUp(parts.startUp);
}
