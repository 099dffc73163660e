// The browser's answers to an editor's Save As into another kind and to
// its print through the container's print app.

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Browser/RootViewController.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIApplication.h"

namespace kelmo {

namespace {
// Past the close's and the form's transitions.
constexpr double kReopenDelay = 0.5;
} // namespace

void RootViewController::documentTypeChanged(const Notification& notification)
{
    auto* editor = dynamic_cast<AbstractOfficeDocumentViewController*>(notification.Sender());
    if (!editor || editor->rootViewController != this)
        return;
    Ref<AbstractOfficeDocumentViewController> keep(*editor);
    // The picked-document mode names the new entry; otherwise the editor's
    // own entry, renamed, is opened again.
    RefPtr<SpreadSheetObject> entry = editor->sheet;
    if (Dictionary* info = notification.UserInfo())
        if (auto* picked = dynamic_cast<SpreadSheetObject*>(info->Find(u"sheet")))
            entry = picked;
    if (!entry)
        return;
    editor->closeSheet();
    Ref<RootViewController> self(*this);
    Ref<SpreadSheetObject> reopen = *entry;
    // After the close has run its course (the editor off the stack); as a
    // tap would open it (a PDF in the viewer).
    UIApplication::runLoop().PerformAfterDelay(*self, "reopenAfterTypeChange", kReopenDelay,
        [reopen](Object& browser) { static_cast<RootViewController&>(browser).editOrViewSheet(*reopen); });
}

bool RootViewController::shouldShowPrintInterfaceForPath(const String& path)
{
    SpreadSheetAppDelegate* delegate = appDelegate();
    return delegate && delegate->shouldShowVeskPrintInterfaceForPath(path.UTF8());
}

} // namespace kelmo
