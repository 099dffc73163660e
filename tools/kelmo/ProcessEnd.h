#pragma once

// A command run as the whole process leaves the documents it opened for the
// process's end: the kernel takes the address space back at once, where
// freeing a million-cell workbook object by object costs a tenth of the
// run. Commands run inside a longer-lived process (a batch's in-process
// jobs, tests) free as usual, as does a build with the address sanitizer,
// whose leak check wants every object freed.

#include "Platform/Foundation/Object.h"

namespace kelmo::tool {

// Whether documents are left from now on (off by default).
void SetLeavingAtProcessEnd(bool leave) noexcept;
// Keeps the object alive until the process ends, when leaving is on.
void LeaveAtProcessEnd(Object& object);
// Ends the process with status once something was left (streams flushed,
// no destructors run); else answers status for an ordinary return.
int EndProcessIfLeaving(int status);

} // namespace kelmo::tool
