#pragma once

// The pad's master pane: the file browser, whose open requests go to the
// detail pane. While something is open a request waits (the newest only)
// and the open thing is asked to close with its save prompt; the request
// is carried out when the detail pane reports the close. Every browser
// screen of one popover shares one queue, so a request made on a folder
// screen and a close reported to another cannot leave a stale one.

#include "CustomSplitViewController.h"

#include "App/Classes/UI/Browser/RootViewController.h"

#include <memory>

namespace kelmo {

class DetailViewController2;

class MasterViewController final : public RootViewController, public UIRotationCallbacks {
public:
    // The first screen (the nib's), over the detail pane (not held: the
    // application delegate keeps both).
    static Ref<MasterViewController> initWithNibName(DetailViewController2* detail);
    ~MasterViewController() override;

    struct Queue {
        RefPtr<SpreadSheetObject> sheetQueuedToOpen;
        RefPtr<SpreadSheetObject> sheetQueuedToView;
        RefPtr<SpreadSheetObject> sheetQueuedToWatch;
        void clear() { *this = Queue(); }
    };
    SpreadSheetObject* sheetQueuedToOpen() const { return m_queue->sheetQueuedToOpen.get(); }
    SpreadSheetObject* sheetQueuedToView() const { return m_queue->sheetQueuedToView.get(); }
    SpreadSheetObject* sheetQueuedToWatch() const { return m_queue->sheetQueuedToWatch.get(); }
    bool isFileQueuedWaitingToOpen() const { return m_queue->sheetQueuedToOpen != nullptr; }
    DetailViewController2* detailViewController() const { return m_detail; }

    // The open requests, to the detail pane (queued while something is
    // open). Options: kKelmoAPI_ViewOnly / kKelmoAPI_ReadOnly mapped to
    // kKelmoAPI_Yes; a missing key or another value or type is NO.
    void editSheet(SpreadSheetObject& entry, const Dictionary* options) override;
    using RootViewController::editSheet;
    void viewSheet(SpreadSheetObject& entry) override;
    void playMovie(SpreadSheetObject& entry) override;
    // The browser's own bookkeeping, then the first waiting request (else
    // the empty pane), then the list reloaded.
    void documentWasClosed(SpreadSheetObject& entry) override;
    Ref<RootViewController> makeBrowserScreen() const override;

    // Observers of the detail pane's full screen.
    void didFullScreen();
    void didRestoreScreen();

    // Presented from the split controller instead (the popover dismissed
    // first / after).
    void presentModalViewController(UIViewController& controller, bool animated);
    void presentViewController(UIViewController& controller, bool animated);
    void dismissModalViewControllerAnimated(bool animated);
    void presentCopyOrMoveViewController(UIViewController& controller);
    // A rotation takes the master popover away first.
    void willRotateToInterfaceOrientation(int orientation, double duration) override;
    void didRotateFromInterfaceOrientation(int fromOrientation) override
    {
        RootViewController::didRotateFromInterfaceOrientation(fromOrientation);
    }
    // The browser keeps its toolbar where it is on the pad.
    void repositionToolbar() { }

private:
    MasterViewController(bool nib, DetailViewController2* detail, std::shared_ptr<Queue> queue);
    void observe();
    // Whether something is open in the detail pane.
    bool somethingOpen() const;

    DetailViewController2* m_detail;
    std::shared_ptr<Queue> m_queue;
};

} // namespace kelmo
