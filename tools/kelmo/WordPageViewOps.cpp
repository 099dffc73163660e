// kelmo edit operations that work through the page view, as a user's touch
// does: move-object drags a floating object by its frame and drops it on a
// page.

#include "Command.h"
#include "EditOperationWords.h"
#include "WordEditOps.h"

#if KELMO_HAVE_APP
#include "App/Classes/CoreTextScrollView.h"
#include "App/Classes/PageItemRecords.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/DocumentService/DocumentService.h"
#endif

#include <string>

namespace kelmo::tool {

namespace {

#if KELMO_HAVE_APP

// The document laid out as the editor lays it out, item's page shown.
void MoveObject(DocumentBase& document, const EditOperation& operation)
{
    const auto& words = operation.words;
    if (words.size() != 5)
        RefuseEditOperation(operation, "the form is move-object N PAGE X Y");
    auto* file = dynamic_cast<Document1*>(&document);
    if (!file || !DocumentService::ReadyForDrawingEdits(*file))
        RefuseEditOperation(operation, "the document has no DOCX package to write into");
    FloatingItem& item = FloatingAt(document, operation, words[1]);
    KelmoObjectBase* graphic = item.GetGraphic();
    const uint32_t pageNumber = ReadOperationCount(operation, words[2], "PAGE");
    const double x = ReadOperationLength(operation, words[3], "X");
    const double y = ReadOperationLength(operation, words[4], "Y");
    if (!graphic)
        RefuseEditOperation(operation, "floating item " + words[1] + " has no drawing to drag");

    LayoutPolicy::sharedInstance().shouldParagraphFirstLineRecogniseSpaceBefore = true;
    Ref<CoreTextScrollView> view = CoreTextScrollView::initWithFrame({ 0, 0, 1000, 800 });
    view->SetDocument(document);
    view->loadAllPages();
    DocumentInfo& info = *view->documentInfo();
    if (pageNumber < 1 || pageNumber > info.pageCount())
        RefuseEditOperation(
            operation, "PAGE is from 1 to " + std::to_string(info.pageCount()) + ", not " + std::to_string(pageNumber));
    CoreTextPageInfo* source = info.FindPageInfoContainingKelmoObjectBase(graphic);
    if (!source)
        RefuseEditOperation(operation, "floating item " + words[1] + " is on no page");
    const int64_t from = source->pageIndex;
    view->setPage(from);
    CoreTextPageView* page = view->loadPage(from);
    BaseOfficeDocumentFrameView* frame = page ? page->documentFrameViewFromKelmoObject(graphic) : nullptr;
    if (!frame) {
        const BaseOfficeDocumentFrameView::FrameList members
            = page ? page->documentFrameViewsFromKelmoObject(graphic) : BaseOfficeDocumentFrameView::FrameList {};
        frame = members.empty() ? nullptr : members.front().get();
    }
    if (!frame)
        RefuseEditOperation(operation, "floating item " + words[1] + " shows no frame to drag");
    // The drag: the object's corner follows the finger to (x, y) of the
    // target page, in this page view's coordinates.
    const double dy = view->yFromPage(pageNumber - 1) - view->yFromPage(from);
    const GraphicsRect was = page->GetObjectBaseRect(graphic);
    const GraphicsPoint corner { view->LogicalUnitToUnit(x), view->LogicalUnitToUnit(y) + dy };
    page->SetObjectBaseRect(graphic, { corner.x, corner.y, was.width, was.height });
    // The drop, where the finger lifts.
    page->setLastTouchPoint(corner);
    page->HandleFloatingObjectPositionExtentChanged(*frame, true);
}

#endif

bool ApplyPageViewOperation(DocumentBase& document, const EditOperation& operation)
{
    if (operation.words[0] != "move-object")
        return false;
#if KELMO_HAVE_APP
    MoveObject(document, operation);
    return true;
#else
    RefuseEditOperation(operation, "this kelmo is built without the page views");
#endif
}

WordOperationRegistration s_pageView(ApplyPageViewOperation,
    "  move-object N PAGE X Y   floating item N (from 0, in drawing order) dragged by\n"
    "                           its frame and dropped with its corner at X Y (inches,\n"
    "                           or pt or cm) of page PAGE (from 1), as a long press does\n");

} // namespace

} // namespace kelmo::tool
