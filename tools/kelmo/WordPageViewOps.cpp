// kelmo edit operations that work through the page view, as a user's touch
// does: move-object drags a floating object by its frame and drops it on a
// page; type-in-shape edits a shape's text where a double tap lands.

#include "Command.h"
#include "EditOperationWords.h"
#include "WordEditOps.h"

#if KELMO_HAVE_APP
#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/PageLayout/PageItemRecords.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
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
    // The words and the document are checked first, because laying out the pages is the costly
    // part and a malformed operation should fail before it.
    const auto& words = operation.words;
    if (words.size() != 5)
        RefuseEditOperation(operation, "the form is move-object N PAGE X Y");
    auto* file = dynamic_cast<Document1*>(&document);
    if (!file || !DocumentService::ReadyForDrawingEdits(*file))
        RefuseEditOperation(operation, "the document has no DOCX package to write into");
    // N is resolved to a floating item of the document, and its graphic is the key for every later
    // lookup: the page that holds it, the frame that shows it and the rectangle that moves.
    FloatingItem& item = FloatingAt(document, operation, words[1]);
    KelmoObjectBase* graphic = item.GetGraphic();
    const uint32_t pageNumber = ReadOperationCount(operation, words[2], "PAGE");
    const double x = ReadOperationLength(operation, words[3], "X");
    const double y = ReadOperationLength(operation, words[4], "Y");
    if (!graphic)
        RefuseEditOperation(operation, "floating item " + words[1] + " has no drawing to drag");

    // This has to be set before the page view is created, since the layout is made under it;
    // WordLayoutStateFor sets the same flag, so both lay paragraphs out under the same rule.
    LayoutPolicy::sharedInstance().shouldParagraphFirstLineRecogniseSpaceBefore = true;
    Ref<CoreTextScrollView> view
        = DocumentScreens::pageView(document, { .frame = { 0, 0, 1000, 800 }, .loadedPages = -1 });
    DocumentInfo& info = *view->documentInfo();
    // PAGE can be checked only now, as the page count comes from the layout. Users count pages
    // from 1 and the view counts from 0, hence the pageNumber - 1 below: PAGE 3 is page index 2.
    if (pageNumber < 1 || pageNumber > info.pageCount())
        RefuseEditOperation(
            operation, "PAGE is from 1 to " + std::to_string(info.pageCount()) + ", not " + std::to_string(pageNumber));
    // The drag starts on the page where the item stands now, which need not be PAGE.
    CoreTextPageInfo* source = info.FindPageInfoContainingKelmoObjectBase(graphic);
    if (!source)
        RefuseEditOperation(operation, "floating item " + words[1] + " is on no page");
    const int64_t from = source->pageIndex;
    view->setPage(from);
    // Frames are looked up on a loaded page view, so the source page is shown and loaded before
    // the lookup. A page that fails to load leaves frame null and ends in the same refusal as a
    // missing frame.
    CoreTextPageView* page = view->loadPage(from);
    BaseOfficeDocumentFrameView* frame = page ? page->documentFrameViewFromKelmoObject(graphic) : nullptr;
    if (!frame) {
        // With no single frame for the graphic, the page is asked for the list of its frames and
        // the first one is dragged.
        const BaseOfficeDocumentFrameView::FrameList members
            = page ? page->documentFrameViewsFromKelmoObject(graphic) : BaseOfficeDocumentFrameView::FrameList {};
        frame = members.empty() ? nullptr : members.front().get();
    }
    if (!frame)
        RefuseEditOperation(operation, "floating item " + words[1] + " shows no frame to drag");
    // The drag: the object's corner follows the finger to (x, y) of the
    // target page, in this page view's coordinates.
    const double dy = view->yFromPage(pageNumber - 1) - view->yFromPage(from);
    // Only the corner changes in a move, so the old rectangle is read for its width and height.
    const GraphicsRect was = page->GetObjectBaseRect(graphic);
    // The corner is given in the source page's coordinates even when the target is another page.
    // If the source starts at 0 and the target at 1600, dy is 1600, and a Y that converts to 72
    // becomes 1672. On the same page dy is 0.
    const GraphicsPoint corner { view->LogicalUnitToUnit(x), view->LogicalUnitToUnit(y) + dy };
    page->SetObjectBaseRect(graphic, { corner.x, corner.y, was.width, was.height });
    // The drop, where the finger lifts.
    page->setLastTouchPoint(corner);
    // The call is given the frame and a flag but no position, so the new rectangle and the touch
    // point must both be set on the page before it.
    page->HandleFloatingObjectPositionExtentChanged(*frame, true);
}

// A new paragraph is Enter, as typed.
constexpr TextBreaks kShapeText { 0, u'\r', "a shape's typed text" };

// The shape's frame gets a double tap at (x, y) from its text frame's top
// left, the text is typed there and the edit ends, which writes the text
// back into the shape once.
void TypeInShape(DocumentBase& document, const EditOperation& operation)
{
    const auto& words = operation.words;
    if (words.size() != 5)
        RefuseEditOperation(operation, "the form is type-in-shape N X Y TEXT");
    auto* file = dynamic_cast<Document1*>(&document);
    if (!file || !DocumentService::ReadyForDrawingEdits(*file))
        RefuseEditOperation(operation, "the document has no DOCX package to write into");
    FloatingItem& item = FloatingAt(document, operation, words[1]);
    KelmoObjectBase* graphic = item.GetGraphic();
    // X and Y are offsets from the text frame's top left, not from the page as in move-object.
    const double x = ReadOperationLength(operation, words[2], "X");
    const double y = ReadOperationLength(operation, words[3], "Y");
    LayoutPolicy::sharedInstance().shouldParagraphFirstLineRecogniseSpaceBefore = true;
    Ref<CoreTextScrollView> view
        = DocumentScreens::pageView(document, { .frame = { 0, 0, 1000, 800 }, .loadedPages = -1 });
    // An item without a graphic gives a null source here and shares the refusal of an item that is
    // on no page.
    CoreTextPageInfo* source = graphic ? view->documentInfo()->FindPageInfoContainingKelmoObjectBase(graphic) : nullptr;
    if (!source)
        RefuseEditOperation(operation, "floating item " + words[1] + " is on no page");
    view->setPage(source->pageIndex);
    CoreTextPageView* page = view->loadPage(source->pageIndex);
    // The one check on text below covers four cases: the page did not load, the graphic has no
    // frame on it, the frame is not a shape's, or the shape has no text view.
    auto* frame = dynamic_cast<ShapeFrameView*>(page ? page->documentFrameViewFromKelmoObject(graphic) : nullptr);
    ShapeTextView* text = frame ? frame->shapeTextView() : nullptr;
    if (!text)
        RefuseEditOperation(operation, "floating item " + words[1] + " shows no shape text");
    const GraphicsRect box = frame->GetTextFrame();
    // The text frame's corner is added to the converted offset: a box at x 100 and an X that
    // converts to 36 give a tap at 136.
    const GraphicsPoint tapped { box.x + view->LogicalUnitToUnit(x), box.y + view->LogicalUnitToUnit(y) };
    // The tap is computed in the frame's coordinates but the text view expects its own, hence the
    // conversion.
    frame->EditShapeTextAtPoint(frame->convertPointToView(tapped, text));
    // The edit call returns nothing that is looked at, so the frame's state tells whether editing
    // really began; text must not be set before that is known.
    if (!frame->IsEditingText())
        RefuseEditOperation(operation, "the shape's text cannot be edited");
    text->SetText(ReadOperationText(operation, words[4], kShapeText));
    // Giving up first responder is what ends the edit, so it has to follow SetText; without it the
    // new text would not be written back into the shape.
    text->resignFirstResponder();
}

#endif

// Answers false for other verbs so that another hook can take them. The verbs are recognised in a
// build without the page views too, so the user is told why they don't work instead of getting an
// unknown verb.
bool ApplyPageViewOperation(DocumentBase& document, const EditOperation& operation)
{
    const std::string& verb = operation.words[0];
    if (verb != "move-object" && verb != "type-in-shape")
        return false;
#if KELMO_HAVE_APP
    if (verb == "move-object")
        MoveObject(document, operation);
    else
        TypeInShape(document, operation);
    return true;
#else
    // RefuseEditOperation raises CommandError, so this path needs no return value.
    RefuseEditOperation(operation, "this kelmo is built without the page views");
#endif
}

// Constructing this object at program start registers the hook and its help, in either build.
WordOperationRegistration s_pageView(ApplyPageViewOperation,
    "  move-object N PAGE X Y   floating item N (from 0, in drawing order) dragged by\n"
    "                           its frame and dropped with its corner at X Y (inches,\n"
    "                           or pt or cm) of page PAGE (from 1), as a long press does\n"
    "  type-in-shape N X Y TEXT floating item N's text edited where a double tap at X Y\n"
    "                           (inches, or pt or cm, from its text box's top left)\n"
    "                           lands: TEXT typed there, then the edit ended\n");

} // namespace

} // namespace kelmo::tool
