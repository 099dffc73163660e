#pragma once

// The autosave copies of open documents: ".autosaved." followed by the
// file's name, in "/Documents" whatever folder the file is in. The editor
// writes the copy every minute and removes every copy when it closes, so a
// copy found at start belongs to a run that ended with the document open:
// it is renamed "NAME (Recovered).EXT" and the user is told.

#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/String.h"

#include <string>
#include <vector>

namespace kelmo {

class UIAlertView;

class AutoSaveFileHandler final {
public:
    AutoSaveFileHandler() = delete;

    static constexpr std::u16string_view kPrefix = u".autosaved.";

    // "/Documents/.autosaved." + the path's last component.
    static Ref<String> GetAutoSaveFilename(const String& path);
    // The name a left-over copy is recovered under, unique in the folder's
    // names (ignoring case); null for a name that is not a copy.
    static RefPtr<String> RecoveredNameFor(std::u16string_view autosaveName, const Array* folderNames);

    // Renames every left-over copy (regular files only) and answers the
    // new names in listing order. A copy whose rename failed is kept under
    // its name, is not answered, and is not removed by RemoveAutoSaveFiles
    // in this run (the next start tries again).
    static std::vector<Ref<String>> RecoverAutoSaveFiles();
    // The first copy recovered, or null.
    static RefPtr<String> GetFirstRecoveredAutoSaveFilename();

    // The notice of the recovered names: "Recovered file" and the text of
    // "UNSAVED_FILE_FAILED_TO_CLOSE" with the names.
    struct Notice {
        std::string title;
        std::string message;
        std::string button;
    };
    static Notice NoticeFor(const std::vector<Ref<String>>& names);
    // Recovers every copy and shows one notice naming them all; YES when
    // one was recovered. alert (when given) receives the alert shown.
    static bool handleAutoSaveFilesExisting(RefPtr<UIAlertView>* alert = nullptr);

    // Removes every autosave copy of the Documents folder: regular files
    // only (a folder of that name is the user's), and none that failed to
    // be recovered in this run.
    static void RemoveAutoSaveFiles();
};

} // namespace kelmo
