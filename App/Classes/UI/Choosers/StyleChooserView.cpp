/*
 * Fills a table's section header with styled clones of the selected object, copies a tapped
 * clone's look back, and builds the tabbed pages for finer changes. clearShapes raises a flag; the
 * next layoutSubviews clones the object through addVariations, dresses each clone with varyShape
 * and places it. Because the examples are clones, varying them leaves the selected object alone
 * until frameViewWasSelected copies line, fill and text look across. That method then tells the
 * delegate and starts a bulge that animationDidStop finishes. StyleViewController needs its pages
 * and its tab titles added in the same order.
 */
#include "App/Classes/UI/Choosers/StyleChooserView.h"

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/UI/Choosers/EffectsChooserView.h"
#include "App/Classes/UI/Choosers/FillChooserView.h"
#include "App/Classes/UI/Frames/ComplexShapeWithLineFrameView.h"
#include "App/Classes/UI/Frames/ExampleFrameViews.h"
#include "App/Classes/UI/Frames/ImageFrameView.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "App/Classes/UI/Frames/ShapeTextView.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UITableViewCell.h"
#include "Platform/UI/UIViewController.h"

namespace kelmo {

namespace {

// Callers use View() within the same expression, while the temporary Ref still holds the string; a
// view kept past that statement would outlive its owner.
Ref<String> StyleText(const char16_t* key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable");
}

// The whole text of a shape's text view takes the style.
void StyleWholeText(ShapeTextView& text, const CharacterStyle& style)
{
    DocumentBase* document = text.GetDocument();
    if (!document)
        return;
    // The length is read at the time of the call, so text has to be inserted before it is styled
    // or the new glyphs miss the style.
    text.SetTextStyle(0, document->GetGlyphLength(), style);
}

// These names link the two halves of the bulge: animationDidStop compares the finished animation's
// name with them to choose the next step, and ignores other names.
constexpr const char* kGrowAnimation = "grow";
constexpr const char* kShrinkAnimation = "shrink";

} // namespace

StyleChooserView::StyleChooserView(GraphicsRect frame) : UITableView(frame, UITableViewStyle::kGrouped) { }

StyleChooserView::~StyleChooserView()
{
    // Examples still on the header must not report to a freed chooser.
    if (m_sectionHeader)
        for (UIView* view : m_sectionHeader->subviews())
            if (auto* example = DynamicCast<BaseOfficeDocumentFrameView>(view))
                example->setDelegate(nullptr);
}

Ref<StyleChooserView> StyleChooserView::initWithFrame(GraphicsRect frame, UITableViewStyle)
{
    Ref<StyleChooserView> view = adoptRef(new StyleChooserView(frame));
    view->setDataSource(view.get());
    view->setTableDelegate(view.get());
    view->m_needsLayout = true;
    return view;
}

// Made on first use, by the table asking for its header or by the first layout, whichever comes
// first. The width is taken from the bounds at that moment, and clearShapes empties this view but
// keeps it.
BaseOfficeDocumentFrameView* StyleChooserView::sectionHeader()
{
    if (!m_sectionHeader) {
        m_sectionHeader = BaseOfficeDocumentFrameView::initWithFrame({ 0, 0, bounds().width, kHeaderHeight });
        m_sectionHeader->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
        m_sectionHeader->setOpaque(false);
    }
    return m_sectionHeader.get();
}

void StyleChooserView::clearShapes()
{
    if (m_sectionHeader)
        for (UIView* view : m_sectionHeader->subviews()) {
            // The delegate goes before the view is removed, because something else, such as a
            // running bulge that holds the view as its context, may keep the example alive after
            // it leaves the header.
            if (auto* example = DynamicCast<BaseOfficeDocumentFrameView>(view))
                example->setDelegate(nullptr);
            view->removeFromSuperview();
        }
    // Removal alone would leave an empty header: layoutSubviews makes new examples when this flag
    // is set, and the layout request gets it called.
    m_needsLayout = true;
    setNeedsLayout();
}

bool StyleChooserView::frameStillShown() const
{
    // Both parts matter: the chooser's reference keeps the frame alive even after its object is
    // gone. Callers rely on a true result before they dereference m_shapeFrameView.
    return m_shapeFrameView && m_shapeFrameView->GetDorvelObjectBase();
}

// Clones the object, wraps the clone in an example frame reporting to this chooser, places it,
// then adds sample text if the source shows text. Null means no example can be made, and
// addVariations stops there.
RefPtr<BaseOfficeDocumentFrameView> StyleChooserView::exampleShapeFromShape(BaseOfficeDocumentFrameView& frame, UIView*)
{
    KelmoObjectBase* source = frame.GetDorvelObjectBase();
    if (!source)
        return nullptr;
    // A look picked for an embedded object's bare preview could not be saved.
    if (auto* picture = DynamicCast<KelmoImage>(source); picture && picture->m_bEmbeddedObjectPreview)
        return nullptr;
    RefPtr<KelmoObjectBase> copy = QuvAdaptors::newCloneInternal(*source);
    if (!copy)
        return nullptr;
    RefPtr<BaseOfficeDocumentFrameView> example = MakeExampleFrame(*copy, this);
    if (!example)
        return nullptr;
    // The picture already held by the source's frame is handed to the example, provided both
    // frames are picture frames.
    if (auto* image = DynamicCast<ExampleImage>(example.get()))
        if (auto* from = DynamicCast<ImageFrameView>(&frame))
            image->CopyImageFromImageFrameView(*from);
    // Pictures are tested first because they would also pass the KelmoGraphicObjectBase test
    // below. They start at the origin, other kinds at (10, 5), and an object that is not a graphic
    // object gets a position but no end.
    if (DynamicCast<KelmoImage>(copy.get())) {
        copy->SetPosition(0, 0);
        copy->SetEnd(110, 95);
    } else {
        copy->SetPosition(10, 5);
        if (DynamicCast<KelmoGraphicObjectBase>(copy.get()))
            copy->SetEnd(100, 90);
    }
    QuvAdaptors::applyDefaultInset(*copy);
    // Bound again so the frame reads the placed copy.
    example->SetDorvelObjectBase(copy.get());
    PossiblyAddTextToExampleShape(*example, frame);
    return example;
}

// Each check can end in null: a frame that is not a shape, a shape without embedded text, a
// missing document or an empty one. It serves source frames and examples alike, so a non-null
// result means there is text to restyle.
ShapeTextView* StyleChooserView::shownText(BaseOfficeDocumentFrameView& frame)
{
    auto* shape = DynamicCast<ShapeFrameView>(&frame);
    if (!shape || !shape->SupportsEmbeddedText())
        return nullptr;
    ShapeTextView* text = shape->GetShapeTextView();
    DocumentBase* document = text ? text->GetDocument() : nullptr;
    return document && !document->IsEmpty() ? text : nullptr;
}

void StyleChooserView::PossiblyAddTextToExampleShape(
    BaseOfficeDocumentFrameView& example, BaseOfficeDocumentFrameView& source)
{
    // The source decides whether there is sample text, but the text goes into the example, whose
    // own text view and document are checked separately.
    if (!shownText(source))
        return;
    auto* frame = DynamicCast<ShapeFrameView>(&example);
    ShapeTextView* text = frame ? frame->GetShapeTextView() : nullptr;
    if (!text || !text->GetDocument())
        return;
    text->SelectDocument();
    text->insertTextAtCurrentInsertionPoint(StyleText(u"TEXT")->View());
    Ref<CharacterStyle> look = CharacterStyle::Create();
    look->SetFontSize(kTextSize);
    look->SetTextColor(0x000000FF);
    look->SetFontName(KSTR("ArialMT"));
    StyleWholeText(*text, *look);
    frame->DoPositionShapeTextView(true);
}

// Restyles a clone in place. Lines, pictures, shapes with text and shapes without each have their
// own six looks; a variation outside 0 to 5, or an object lacking a line or fill style, is left as
// it was.
void StyleChooserView::varyShape(BaseOfficeDocumentFrameView& example, int v)
{
    auto* object = DynamicCast<KelmoGraphicObjectBase>(example.GetDorvelObjectBase());
    if (!object || v < 0 || v >= kVariations)
        return;
    KelmoLineStyle* L = object->GetLineStyle();
    KelmoFillStyle* S = object->GetOrCreateFillStyle();
    if (!L || !S)
        return;
    if (DynamicCast<KelmoLine>(object)) {
        L->SetColor(0x000000FF);
        L->SetThickness(1);
        L->SetStyle(0);
        static constexpr struct {
            uint32_t colour;
            double thickness;
            int dash;
        } kLines[kVariations] = { { 0x000000FF, 1, 0 }, { 0x808080FF, 1, 0 }, { 0x808080FF, 3, 0 },
            { 0x000000FF, 5, 4 }, { 0x000000FF, 5, 2 }, { 0x000000FF, 5, 1 } };
        L->SetColor(kLines[v].colour);
        L->SetThickness(kLines[v].thickness);
        L->SetStyle(kLines[v].dash);
        return;
    }
    if (DynamicCast<KelmoImage>(object)) {
        // Variation 0 has a thickness of 1 but no line, so it shows the picture without a border;
        // the other five switch the line on.
        static constexpr struct {
            double thickness;
            bool hasLine;
            int dash;
        } kBorders[kVariations]
            = { { 1, false, 0 }, { 5, true, 0 }, { 10, true, 0 }, { 5, true, 4 }, { 5, true, 1 }, { 5, true, 2 } };
        L->SetColor(0x000000FF);
        L->SetThickness(kBorders[v].thickness);
        L->SetHasLine(kBorders[v].hasLine);
        L->SetStyle(kBorders[v].dash);
        return;
    }
    // The clone arrives with the selected object's own outline. Clearing it first lets the
    // variations below that set no line come out without a border.
    L->SetColor(0x000000FF);
    L->SetThickness(0);
    L->SetHasLine(false);
    L->SetStyle(0);
    if (ShapeTextView* text = shownText(example)) {
        Ref<CharacterStyle> look = CharacterStyle::Create();
        switch (v) {
        // This look spells out each attribute it wants plain, including a highlight of zero
        // opacity. Variations 1 to 3 set one attribute each over the sample text's existing look,
        // and the last two leave the text alone and change the border or fill.
        case 0:
            look->SetFontSize(kTextSize);
            look->SetTextColor(0x000000FF);
            look->SetFontName(KSTR("ArialMT"));
            look->SetHighlightColor(0xFFFFFF00);
            look->SetBold(false);
            look->SetItalic(false);
            look->SetUnderlineStyle(0);
            break;
        case 1:
            look->SetBold(true);
            break;
        case 2:
            look->SetItalic(true);
            break;
        case 3:
            look->SetTextColor(kTextGrey);
            break;
        case 4:
            L->SetThickness(3);
            L->SetHasLine(true);
            L->SetColor(0xFFFFFFFF);
            break;
        default:
            // White with no opacity: a clear fill (the colour's own
            // setter would drop the alpha and fill the shape white).
            S->SetFillType(KelmoFillStyle::kFillSolid);
            S->SetColorWithAlpha(0xFFFFFF00);
            L->SetThickness(1);
            L->SetHasLine(true);
            L->SetColor(0x000000FF);
            break;
        }
        StyleWholeText(*text, *look);
        return;
    }
    static constexpr uint32_t kFills[4] = { 0x008080FF, 0x008000FF, 0x800000FF, 0x8040C8FF };
    // The bound keeps the index inside the four fills: variation 2 takes 0x800000FF, a dark red,
    // with no outline thanks to the reset above.
    if (v < 4) {
        S->SetColor(kFills[v]);
        S->SetFillType(KelmoFillStyle::kFillSolid);
    } else if (v == 4) {
        // No colour is set here, so the clone's fill keeps the colour it already holds and gains a
        // thick white border.
        L->SetThickness(3);
        L->SetHasLine(true);
        L->SetColor(0xFFFFFFFF);
        S->SetFillType(KelmoFillStyle::kFillSolid);
    } else {
        L->SetThickness(1);
        L->SetHasLine(true);
        L->SetColor(0x000000FF);
        S->SetFillType(KelmoFillStyle::kFillNone);
    }
}

// Adds to the header without removing earlier examples, so clearShapes has to come first when they
// are remade. The order of adding is the variation number, which layoutSubviews turns into a grid
// place.
void StyleChooserView::addVariations()
{
    if (!m_shapeFrameView)
        return;
    BaseOfficeDocumentFrameView* header = sectionHeader();
    for (int v = 0; v < kVariations; ++v) {
        // Each variation starts from a fresh clone; reusing one would carry the border or bold of
        // one look into the next.
        RefPtr<BaseOfficeDocumentFrameView> example = exampleShapeFromShape(*m_shapeFrameView, header);
        if (!example)
            return;
        varyShape(*example, v);
        header->addSubview(*example);
    }
}

// The pointers are not owned and hold good while the examples stay in the header. Before a header
// exists the list is empty, and asking does not create one.
std::vector<BaseOfficeDocumentFrameView*> StyleChooserView::examples()
{
    std::vector<BaseOfficeDocumentFrameView*> out;
    if (m_sectionHeader)
        for (UIView* view : m_sectionHeader->subviews())
            if (auto* example = DynamicCast<BaseOfficeDocumentFrameView>(view))
                out.push_back(example);
    return out;
}

// Runs on each layout pass but builds and places the examples once per raised flag. The flag drops
// even when no example could be made, so another attempt waits for clearShapes.
void StyleChooserView::layoutSubviews()
{
    UITableView::layoutSubviews();
    if (!m_needsLayout)
        return;
    addVariations();
    m_needsLayout = false;
    // Cut to a whole number: a table 325 wide gives (325 - 90) / 2 = 117.5, so each example is 117
    // wide.
    const double width = double(int(shapeWidth()));
    size_t i = 0;
    for (UIView* view : sectionHeader()->subviews()) {
        // Two columns, three rows. With a width of 115, example 3 has row 1 and column 1, so it
        // sits at x = 145 + 30 = 175 and y = 127 + 27 = 154.
        const size_t k = i++ % kVariations;
        const double r = double(k / 2), c = double(k % 2);
        view->setFrame({ c * (width + kGapX) + kGapX, r * (kExampleHeight + kGapY) + kGapY, width, kExampleHeight });
        // The squeeze to a fifth of the width is set outside the animation block, so it applies at
        // once; the return to full width inside the block is what gets animated.
        view->setTransform(GraphicsTransform::Scaling(kSpringScale, 1));
    }
    UIView::beginAnimations();
    UIView::setAnimationBeginsFromCurrentState(true);
    for (UIView* view : sectionHeader()->subviews())
        view->setTransform(GraphicsTransform::Identity());
    UIView::commitAnimations();
}

void StyleChooserView::frameViewWasSelected(BaseOfficeDocumentFrameView* picked)
{
    if (!picked || !frameStillShown())
        return;
    // The delegate call below may drop the last outside reference to this chooser, and the bulge
    // is still started on it afterwards.
    Ref<StyleChooserView> keep(*this);
    auto* example = DynamicCast<KelmoGraphicObjectBase>(picked->GetDorvelObjectBase());
    auto* target = DynamicCast<KelmoGraphicObjectBase>(m_shapeFrameView->GetDorvelObjectBase());
    if (!example || !target)
        return;
    KelmoLineStyle* from = example->GetLineStyle();
    KelmoLineStyle* to = target->GetLineStyle();
    KelmoFillStyle* fromFill = example->GetOrCreateFillStyle();
    KelmoFillStyle* toFill = target->GetOrCreateFillStyle();
    if (!from || !to || !fromFill || !toFill)
        return;
    // These four line settings are the ones a pick carries over; anything else the target's line
    // style holds is not written here.
    to->SetThickness(from->GetThickness());
    to->SetColor(from->GetColor());
    to->SetStyle(from->GetStyle());
    to->SetHasLine(from->GetHasLine());
    // An example that keeps the fill (a text look's, a picture's) leaves a
    // gradient or picture fill as it is; a solid fill's opacity is written
    // again once the fill is solid.
    const uint32_t fillColour = QuvAdaptors::colorWithOpacity(*fromFill);
    // Nothing is written when type and colour already agree. Picking the teal example on a
    // gradient shape differs in type, so colour, type and then opacity are all set.
    if (toFill->GetFillType() != fromFill->GetFillType() || QuvAdaptors::colorWithOpacity(*toFill) != fillColour) {
        QuvAdaptors::setColorWithOpacity(*toFill, fillColour);
        toFill->SetFillType(fromFill->GetFillType());
        if (fromFill->GetFillType() == KelmoFillStyle::kFillSolid)
            toFill->SetOpacity(fromFill->GetOpacity());
    }
    // The example's look over the selected shape's text, its sizes kept.
    ShapeTextView* fromText = shownText(*picked);
    auto* targetFrame = DynamicCast<ShapeFrameView>(m_shapeFrameView.get());
    ShapeTextView* toText = targetFrame ? targetFrame->GetShapeTextView() : nullptr;
    DocumentBase* fromDocument = fromText ? fromText->GetDocument() : nullptr;
    // The style at the first position can stand for the whole example, since varyShape styles its
    // text from end to end.
    RefPtr<DocumentPosition> start = fromDocument ? fromDocument->GetStartPosition() : nullptr;
    if (toText && toText->GetDocument() && start && start->GetCharacterStyle()) {
        const CharacterStyle& shown = *start->GetCharacterStyle();
        Ref<CharacterStyle> look = CharacterStyle::Create();
        look->CopyStyles(shown);
        // What the example shows, even where its style says nothing: a
        // plain example makes bold text plain.
        bool bold = false, italic = false;
        int32_t underline = 0;
        shown.GetBold(&bold);
        shown.GetItalic(&italic);
        shown.GetUnderlineStyle(&underline);
        look->SetBold(bold);
        look->SetItalic(italic);
        look->SetUnderlineStyle(underline);
        // No size: each run keeps its own. The size at the caret would
        // flatten runs of several sizes to one, and a size the shape
        // inherits from its layout reads there as the default.
        look->SetFontSize_(0, 1);
        StyleWholeText(*toText, *look);
    }
    m_shapeFrameView->setNeedsDisplay();
    // Told after line, fill and text are all in place, so the delegate sees the finished object.
    // The mask is the same for each pick, even if the fill did not change.
    if (m_viewDelegate)
        m_viewDelegate->propertiesChangedInBorderChooserView(*this, kStyleMask);
    animateBulgeForView(*picked);
}

// Starts the growing half, 0.2 seconds up to 1.2 times the size. The Ref passed as context comes
// back in animationDidStop, which needs it to know which view to shrink.
void StyleChooserView::animateBulgeForView(UIView& view)
{
    UIView::beginAnimations(kGrowAnimation, Ref<UIView>(view));
    UIView::setAnimationDuration(kBulgeSeconds);
    UIView::setAnimationDelegate(this);
    view.setTransform(GraphicsTransform::Scaling(kBulgeScale, kBulgeScale));
    UIView::commitAnimations();
}

// Whether the animation finished is ignored on purpose of the sequence: a growth cut short still
// leads to the shrink, so the view does not stay enlarged. The shrink ends with a redraw and
// starts nothing further.
void StyleChooserView::animationDidStop(const std::string& animationID, bool, Object* context)
{
    auto* view = DynamicCast<UIView>(context);
    if (!view)
        return;
    if (animationID == kGrowAnimation) {
        UIView::beginAnimations(kShrinkAnimation, Ref<UIView>(*view));
        UIView::setAnimationDuration(kBulgeSeconds);
        UIView::setAnimationDelegate(this);
        view->setTransform(GraphicsTransform::Identity());
        UIView::commitAnimations();
    } else if (animationID == kShrinkAnimation) {
        view->setNeedsDisplay();
    }
}

bool StyleChooserView::answersFrameMessage(FrameDelegateMessage message) const
{
    // Besides selection, the question about moving is declared as answered, and frameMayBeMoved
    // replies no, so an example stays in its grid place.
    return message == FrameDelegateMessage::kFrameViewWasSelected || message == FrameDelegateMessage::kFrameMayBeMoved;
}

RefPtr<UIView> StyleChooserView::viewForHeaderInSection(UITableView&, long section)
{
    if (section != 0)
        return nullptr;
    return RefPtr<UIView>(sectionHeader());
}

std::optional<double> StyleChooserView::heightForHeaderInSection(UITableView&, long section)
{
    // The same constant sizes the header view: three rows of 100 and four gaps of 27 make 408,
    // which fits the grid exactly.
    return section == 0 ? kHeaderHeight : 0;
}

RefPtr<UITableViewCell> StyleChooserView::cellForRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    RefPtr<UITableViewCell> cell = table.dequeueCellForIndexPath(path, UITableViewCellStyle::kValue1, 17, 2);
    if (path.section == 0 && path.row == 0) {
        cell->textLabel().setText(std::u16string(StyleText(u"Style Options")->View()));
        cell->setAccessoryType(UITableViewCellAccessoryType::kDisclosureIndicator);
    }
    return cell;
}

void StyleChooserView::didSelectRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    // Pushing the tabs may take this chooser out of its container, yet the row is still deselected
    // afterwards.
    Ref<StyleChooserView> keep(*this);
    // With the selected object gone there is nothing to edit, so a tap just deselects the row. The
    // same happens when the superview is not a SwitchableViewContainer.
    if (path.section == 0 && path.row == 0 && frameStillShown()) {
        Ref<StyleViewController> tabs
            = StyleViewController::initWithDorvelShapeFrameView(*m_shapeFrameView, m_viewDelegate);
        if (auto* container = DynamicCast<SwitchableViewContainer>(superview()); container && IsIPadTarget())
            container->pushViewController(*tabs, true);
        else if (auto* container = DynamicCast<SwitchableViewContainer>(superview()))
            container->pushViewController(*tabs, true);
    }
    table.deselectRowAtIndexPath(path, true);
}

// Builds the pages in the order fill, border, effects, leaving fill out for pictures and lines. A
// frame whose object is not a graphic object still gets its pages, with null in place of the
// styles.
Ref<StyleViewController> StyleViewController::initWithDorvelShapeFrameView(
    BaseOfficeDocumentFrameView& frame, BorderChooserViewDelegate* delegate)
{
    Ref<StyleViewController> tabs = adoptRef(new StyleViewController());
    tabs->m_pFrameView = &frame;
    tabs->preferredContentSize = { 320, 480 };
    auto* object = DynamicCast<KelmoGraphicObjectBase>(frame.GetDorvelObjectBase());
    const GraphicsRect box { 0, 0, 320, 480 };
    const unsigned stretch = kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight;
    const bool picture = DynamicCast<ImageFrameView>(&frame) != nullptr;
    const bool line = DynamicCast<LineFrameView>(&frame) != nullptr;
    if (!picture && !line) {
        Ref<PageableFillChooserView> fill = PageableFillChooserView::init(box);
        fill->SetFillStyle(object ? object->GetOrCreateFillStyle() : nullptr);
        fill->setAutoresizesSubviews(true);
        fill->setAutoresizingMask(stretch);
        // The cast yields null when the delegate does not also implement the fill page's
        // interface, and likewise for the effects page below.
        fill->setViewDelegate(dynamic_cast<PageableFillChooserViewDelegate*>(delegate));
        tabs->appendView(*fill);
        // loadView reads this to decide on a "Fill" title; out of step with the pages, each title
        // would open its neighbour's page.
        tabs->m_hasFill = true;
    }
    Ref<BorderChooserView> border = BorderChooserView::initWithFrame(box);
    border->SetLineStyle(object ? object->GetLineStyle() : nullptr);
    border->setHandleArrowHeads(object && DynamicCast<KelmoLine>(object));
    border->setAutoresizesSubviews(true);
    border->setAutoresizingMask(stretch);
    border->setViewDelegate(delegate);
    tabs->appendView(*border);
    Ref<EffectsChooserView> effects = EffectsChooserView::initWithFrame(box);
    effects->SetKelmoGraphicObjectBase(object);
    effects->setAutoresizesSubviews(true);
    effects->setAutoresizingMask(stretch);
    effects->setViewDelegate(dynamic_cast<EffectsViewDelegate*>(delegate));
    tabs->appendView(*effects);
    return tabs;
}

void StyleViewController::loadView()
{
    SwitchableViewController::loadView();
    // Titles are numbered as the pages were appended: fill 0, border 1, effects 2, or border 0 and
    // effects 1 without a fill page. Index 0 therefore has a page in both cases.
    long index = 0;
    if (m_hasFill)
        GetSegmentedControl()->insertSegmentWithTitle(std::u16string(StyleText(u"Fill")->View()), index++);
    GetSegmentedControl()->insertSegmentWithTitle(std::u16string(StyleText(u"Border")->View()), index++);
    GetSegmentedControl()->insertSegmentWithTitle(std::u16string(StyleText(u"Effects")->View()), index++);
    setSelectedPageIndex(0);
    switchToViewAtIndex(0);
}

} // namespace kelmo
