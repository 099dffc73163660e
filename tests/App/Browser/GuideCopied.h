#pragma once

// A container whose user guide this version already wrote into Documents
// (and the user may have deleted since): the browser's tests list only the
// entries they made. The guide's own writing is tested with the settings.

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Platform/Foundation/String.h"

namespace kelmo::browser_test {

// Called once the delegate (and so the container's file manager) exists.
inline void GuideCopiedBefore()
{
    OfficeFileManager& files = OfficeFileManager::defaultManager();
    files.setBoolSetting(true, *String::Create(u"user_guide_copied"));
    files.setObject(String::CreateFromUTF8Lossy(appVersion()).get(), *String::Create(u"app_version"));
}

} // namespace kelmo::browser_test
