/*
 * Routes the browser's open, view and movie requests to the detail pane. With nothing open a
 * request goes straight through; otherwise it is put in the shared queue and the pane is told to
 * close, and documentWasClosed later carries it out. Screens made by makeBrowserScreen share this
 * screen's pane and queue. Modal controllers are presented from the pane's split controller, and
 * two notifications hide and show the browser around full screen.
 */
#include "MasterViewController.h"

#include "DetailViewController2.h"

#include "App/Classes/Files/SpreadSheetObject.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"

namespace kelmo {

namespace {

bool OptionIsYes(const Dictionary* options, std::u16string_view key)
{
    const String* text = options ? DynamicCast<String>(options->Find(key)) : nullptr;
    return text && text->View() == kKelmoAPI_Yes;
}

} // namespace

MasterViewController::MasterViewController(bool nib, DetailViewController2* detail, std::shared_ptr<Queue> queue)
    : RootViewController(nib),
      m_detail(detail),
      m_queue(std::move(queue))
{
    observe();
}

Ref<MasterViewController> MasterViewController::initWithNibName(DetailViewController2* detail)
{
    Ref<MasterViewController> master = adoptRef(new MasterViewController(true, detail, std::make_shared<Queue>()));
    // The first screen is titled with the application's name from the
    // start (the browser's once-per-process set-up may have run for
    // another shell).
    master->title = Bundle::LocalizedString(u"APP_NAME", u"AppSpecific")->UTF8();
    // A lookup that hands back the key itself has found no text, so the fixed name is used.
    if (master->title == "APP_NAME")
        master->title = "Kelmo Office";
    return master;
}

Ref<RootViewController> MasterViewController::makeBrowserScreen() const
{
    return adoptRef(new MasterViewController(false, m_detail, m_queue));
}

MasterViewController::~MasterViewController()
{
    // The handlers set in observe capture this as a bare pointer, so they must be gone before the
    // object is.
    NotificationCenter::Default().RemoveObserver(this);
    // The first screen goes with the shell: its queue with it.
    if (m_queue.use_count() == 1)
        m_queue->clear();
}

void MasterViewController::observe()
{
    NotificationCenter& center = NotificationCenter::Default();
    center.AddObserver(this, String::Create(kDetailViewDidFullScreen).get(), nullptr,
        [this](const Notification&) { didFullScreen(); });
    center.AddObserver(this, String::Create(kDetailViewDidRestoreScreen).get(), nullptr,
        [this](const Notification&) { didRestoreScreen(); });
}

bool MasterViewController::somethingOpen() const
{
    return RootViewController::openSheet() != nullptr;
}

void MasterViewController::editSheet(SpreadSheetObject& entry, const Dictionary* options)
{
    if (!m_detail)
        return;
    // Closing or opening may come back into documentWasClosed, so the screen and the entry are
    // held until the call returns.
    Ref<MasterViewController> protect(*this);
    Ref<SpreadSheetObject> keep(entry);
    const bool viewOnly = OptionIsYes(options, kKelmoAPI_ViewOnly);
    // View-only implies read-only: ViewOnly set to Yes with no ReadOnly key makes both flags true.
    const bool readOnly = viewOnly || OptionIsYes(options, kKelmoAPI_ReadOnly);
    m_detail->masterViewController = this;
    m_detail->viewOnly = viewOnly;
    m_detail->readOnly = readOnly;
    if (SpreadSheetObject* open = RootViewController::openSheet()) {
        Ref<SpreadSheetObject> closing(*open);
        // The request is queued before closeSheet, so a close reported during that call already
        // finds it. Clearing first leaves at most one slot filled: with B waiting to open, a
        // request to view C drops B.
        m_queue->clear();
        m_queue->sheetQueuedToOpen = &entry;
        m_detail->closeSheet(closing.get());
        return;
    }
    m_detail->openSheet(entry);
}

void MasterViewController::viewSheet(SpreadSheetObject& entry)
{
    if (!m_detail)
        return;
    Ref<SpreadSheetObject> keep(entry);
    m_detail->masterViewController = this;
    if (SpreadSheetObject* open = RootViewController::openSheet()) {
        Ref<SpreadSheetObject> closing(*open);
        m_queue->clear();
        // The slot chosen here tells documentWasClosed which pane method to call: this one leads
        // to viewSheet.
        m_queue->sheetQueuedToView = &entry;
        m_detail->closeSheet(closing.get());
        return;
    }
    m_detail->viewSheet(entry);
}

void MasterViewController::playMovie(SpreadSheetObject& entry)
{
    if (!m_detail)
        return;
    Ref<SpreadSheetObject> keep(entry);
    m_detail->masterViewController = this;
    if (SpreadSheetObject* open = RootViewController::openSheet()) {
        Ref<SpreadSheetObject> closing(*open);
        m_queue->clear();
        m_queue->sheetQueuedToWatch = &entry;
        m_detail->closeSheet(closing.get());
        return;
    }
    m_detail->playMovie(entry);
}

void MasterViewController::documentWasClosed(SpreadSheetObject& entry)
{
    Ref<MasterViewController> protect(*this);
    RootViewController::documentWasClosed(entry);
    if (!m_detail)
        return;
    // m_detail is not an owning pointer, so the pane is held here while the request runs.
    Ref<DetailViewController2> detail = *m_detail;
    // The queue is emptied before the request runs: a request that itself
    // closes or fails cannot run twice.
    Queue queued = *m_queue;
    // The copy holds its own references, so the queued entry survives the clear.
    m_queue->clear();
    if (queued.sheetQueuedToOpen) {
        detail->openSheet(*queued.sheetQueuedToOpen);
    } else if (queued.sheetQueuedToView) {
        detail->viewSheet(*queued.sheetQueuedToView);
    } else if (queued.sheetQueuedToWatch) {
        detail->SetEmpty();
        detail->playMovie(*queued.sheetQueuedToWatch);
    } else {
        // Nothing was waiting: the pane is emptied and the browser's record of an open sheet is
        // cleared, so the next request goes straight through.
        detail->SetEmpty();
        RootViewController::setOpenSheet(nullptr);
    }
    reloadData();
}

void MasterViewController::didFullScreen()
{
    // viewIfLoaded leaves an unloaded view alone, so the notification does not load one just to
    // hide it.
    if (UIView* own = viewIfLoaded())
        own->setAlpha(0);
    if (UINavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(true);
        navigation->setToolbarHidden(true);
    }
}

void MasterViewController::didRestoreScreen()
{
    if (UIView* own = viewIfLoaded())
        own->setAlpha(1);
    if (UINavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false);
        navigation->setToolbarHidden(true);
    }
}

void MasterViewController::presentModalViewController(UIViewController& controller, bool animated)
{
    if (!m_detail)
        return;
    // Held across dismissPopover, which runs before the controller is presented. With no split
    // controller the popover is still dismissed and nothing is presented.
    Ref<UIViewController> keep(controller);
    m_detail->dismissPopover();
    if (CustomSplitViewController* split = m_detail->splitController())
        split->presentViewController(controller, animated);
}

void MasterViewController::presentViewController(UIViewController& controller, bool animated)
{
    if (!m_detail)
        return;
    Ref<UIViewController> keep(controller);
    if (CustomSplitViewController* split = m_detail->splitController())
        split->presentViewController(controller, animated);
    m_detail->dismissPopover();
}

void MasterViewController::dismissModalViewControllerAnimated(bool animated)
{
    if (m_detail)
        if (CustomSplitViewController* split = m_detail->splitController())
            split->dismissViewControllerAnimated(animated);
}

void MasterViewController::presentCopyOrMoveViewController(UIViewController& controller)
{
    // The form-sheet style is the platform's centred modal here.
    presentModalViewController(controller, true);
}

void MasterViewController::willRotateToInterfaceOrientation(int, double)
{
    if (m_detail)
        m_detail->dismissPopover();
}

} // namespace kelmo
