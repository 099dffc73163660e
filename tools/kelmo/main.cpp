// kelmo-full: the whole command-line program of Kelmo Office, every command
// and the drawing, window and GL libraries they use. The kelmo program
// (Front/FrontMain.cpp) runs the commands that draw nothing itself and
// starts this one for the others.

#include "Command.h"
#include "ProcessEnd.h"
#include "ProgramStart.h"

#if KELMO_HAVE_DIGIT_HOST
#include "App/Classes/Adaptors/DigitExtentHost.h"
#endif

#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // The front's mark of its hand-over is for it alone, not for programs
    // this one starts.
    unsetenv("KELMO_HANDED_OVER");
    kelmo::tool::StartCommandProcess();
#if KELMO_HAVE_DIGIT_HOST
    // Column widths from the digits of the faces the pages draw.
    kelmo::DigitExtentHost::Install();
#endif
    const int status = kelmo::tool::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    return kelmo::tool::EndProcessIfLeaving(status);
}
