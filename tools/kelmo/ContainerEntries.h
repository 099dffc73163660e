#pragma once

// The app's file entries of a container, for the verbs that work on them
// (kelmo container ls/resave..., kelmo view --container).

#if KELMO_HAVE_APP
#include "PasswordInput.h"

#include "App/Classes/Files/SpreadSheetObject.h"

#include <string>

namespace kelmo::tool {

// Opens (and makes) the container root at the host path as the app does and
// points the app's file manager at it for the rest of the process; throws
// CommandError when the root is refused.
void UseContainerRoot(const std::string& hostPath);
// The entry of an existing container file (not a folder), loaded through
// SpreadSheetObject::load, asking for the password as decrypt does when
// the file needs one; throws CommandError (exit 3 password required, 5
// wrong password, 1 otherwise).
Ref<SpreadSheetObject> LoadContainerEntry(const std::string& containerPath, const PasswordOptions& options);

} // namespace kelmo::tool
#endif
