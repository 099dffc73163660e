/*
 * Builds the 48 preview shapes of the chooser and passes taps on them outwards. The builders make
 * an engine object without a parent, tie it to a preview frame through bindExample, then copy
 * colours and line settings onto it from two shared style objects. createShapePageWithLineStyle
 * calls them in display order and recolours the shared fill between pages, which works because
 * earlier shapes already have their own copy of the colour. A tap comes in through
 * frameViewWasSelected and goes to PageableShapeChooserView, which hands it to its own delegate.
 */
#include "App/Classes/UI/Choosers/ShapeChooserView.h"

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/UI/Frames/ExampleFrameViews.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Platform/UI/UIScreen.h"

#include <cmath>

namespace kelmo {

// Order here is cell order on page 4. The header fixes the length at 12: with fewer names the
// remaining entries would be null, and Name cannot build a string view from null.
const char16_t* const ShapeChooserView::kPresetNames[12] = { u"rightArrow", u"upArrow", u"leftRightArrow",
    u"curvedLeftArrow", u"curvedRightArrow", u"chevron", u"leftArrowCallout", u"notchedRightArrow", u"upArrowCallout",
    u"wedgeEllipseCallout", u"lightningBolt", u"sun" };

namespace {

constexpr double kDefaultFontSize = 18;
constexpr int32_t kMiddle = 1;

Ref<String> Name(const char16_t* name)
{
    return String::Create(std::u16string_view(name));
}

KelmoGraphicObjectBase* Shape(BaseOfficeDocumentFrameView& example)
{
    return DynamicCast<KelmoGraphicObjectBase>(example.GetDorvelObjectBase());
}

// A solid fill of the colour; its alpha byte becomes the fill's opacity.
void SetFillColor(KelmoGraphicObjectBase& shape, uint32_t color)
{
    KelmoFillStyle* fill = shape.GetOrCreateFillStyle();
    fill->SetFillType_(KelmoFillStyle::kFillSolid);
    QuvAdaptors::setColorWithOpacity(*fill, color);
}

void SetLineStyles(KelmoGraphicObjectBase& shape, uint32_t color, double thickness, int dash)
{
    KelmoLineStyle* line = shape.GetLineStyle();
    QuvAdaptors::setColorWithOpacity(*line, color);
    line->SetThickness_(thickness);
    line->SetStyle_(dash);
}

void SetHasLine(KelmoGraphicObjectBase& shape, bool on)
{
    shape.GetLineStyle()->SetHasLine_(on);
}

// Step 5 of every builder but the line's.
void ApplyStyles(KelmoGraphicObjectBase& shape, KelmoFillStyle* fillStyle, KelmoLineStyle* lineStyle)
{
    // A null fill style gives the see-through colour. A null line style still writes the default
    // colour and thickness 1, but the line itself is switched off. The dash is 0 whatever the
    // source style says.
    SetFillColor(shape, fillStyle ? QuvAdaptors::colorWithOpacity(*fillStyle) : ShapeChooserView::kSeeThroughColor);
    SetLineStyles(shape, lineStyle ? QuvAdaptors::colorWithOpacity(*lineStyle) : ShapeChooserView::kDefaultLineColor,
        lineStyle ? lineStyle->GetThickness() : 1, 0);
    SetHasLine(shape, lineStyle && lineStyle->GetHasLine());
}

} // namespace

ShapeChooserView::ShapeChooserView(GraphicsRect frame) : ExampleGridChooserView(frame, kShapeChooserGrid) { }

Ref<ShapeChooserView> ShapeChooserView::initWithFrame(GraphicsRect frame)
{
    // The end point has to be settled before the examples are built, as bindExample copies it into
    // each object; changing it later would move nothing already made.
    Ref<ShapeChooserView> view = adoptRef(new ShapeChooserView(frame));
    if (IsiPhoneApp()) {
        const double width = UIScreen::mainScreen().bounds().width;
        // An unusable screen width keeps the unscaled end point.
        if (std::isfinite(width) && width > 0 && width <= AbstractPageableChooserView::kMaxChooserSide) {
            // Scales the end point with the screen while the start stays at 10: an accepted width
            // of 480 gives 78 * 480 / 320 = 117, and 320 gives 78 again.
            view->m_shapeEndX = kShapeEnd * width / kMinimumScreenWidth;
            view->m_shapeEndY = kShapeEnd * width / kMinimumScreenWidth;
        }
    }
    Ref<KelmoLineStyle> line = KelmoLineStyle::Create(nullptr);
    QuvAdaptors::setColorWithOpacity(*line, kDefaultLineColor);
    line->SetThickness_(1);
    line->SetHasLine_(true);
    Ref<KelmoFillStyle> fill = KelmoFillStyle::Create(nullptr);
    fill->SetFillType_(KelmoFillStyle::kFillSolid);
    QuvAdaptors::setColorWithOpacity(*fill, kDefaultFillColor);
    // These are the same two objects the builders read from. The fill changes colour while the
    // pages are built and ends at kDefaultFillColor again, because page 4 sets it back.
    view->m_defaultLineStyle = line.get();
    view->m_defaultFillStyle = fill.get();
    view->createShapePageWithLineStyle(line.get(), fill.get());
    return view;
}

ShapeChooserView::~ShapeChooserView()
{
    m_shapeViewDelegate = nullptr;
    // A preview may outlive the chooser (an animation or a caller holding
    // it).
    for (const Ref<BaseOfficeDocumentFrameView>& example : m_examples)
        example->setDelegate(nullptr);
}

std::vector<BaseOfficeDocumentFrameView*> ShapeChooserView::examples() const
{
    std::vector<BaseOfficeDocumentFrameView*> out;
    for (const Ref<BaseOfficeDocumentFrameView>& example : m_examples)
        out.push_back(example.get());
    return out;
}

void ShapeChooserView::bindExample(BaseOfficeDocumentFrameView& example, KelmoObjectBase& object)
{
    // Gives every object the same box, (10, 10) to (78, 78) unscaled. GetObjectBaseRect reports
    // that box from the same values, so the two must change together.
    object.SetPosition(kShapeStart, kShapeStart);
    object.SetEnd(m_shapeEndX, m_shapeEndY);
    example.setDelegate(this);
    example.setParentFrame(&example);
    example.SetDorvelObjectBase(&object);
    example.setClipsToBounds(true);
    // An example's text view is made at binding: the styling that follows
    // goes through it.
    if (auto* shape = dynamic_cast<ShapeFrameView*>(&example))
        shape->shapeTextView();
}

void ShapeChooserView::addExample(Ref<BaseOfficeDocumentFrameView> example)
{
    // Added to the tree before the move, which leaves example empty. m_examples grows in call
    // order, and that is the order examples() returns.
    addSubview(*example);
    m_examples.push_back(std::move(example));
}

void ShapeChooserView::SetupDefaultStyleForShape(BaseOfficeDocumentFrameView& example)
{
    // Previews that are not a ShapeFrameView are left as they are. A missing text view or document
    // skips just the font, and the vertical alignment is still set.
    auto* shape = dynamic_cast<ShapeFrameView*>(&example);
    if (!shape)
        return;
    if (ShapeTextView* text = shape->GetShapeTextView())
        if (DocumentBase* document = text->GetDocument()) {
            Ref<CharacterStyle> style = CharacterStyle::Create();
            style->SetFontSize(kDefaultFontSize);
            style->SetFontName(Name(u"Helvetica").get());
            document->SetDefaultCharacterStyle(style.get());
        }
    shape->SetVerticalAlign(kMiddle);
}

Ref<BaseOfficeDocumentFrameView> ShapeChooserView::createShape(Ref<BaseOfficeDocumentFrameView> example,
    KelmoObjectBase& object, KelmoFillStyle* fillStyle, KelmoLineStyle* lineStyle)
{
    // Binding comes first: it makes the text view whose document gets the default font, and it
    // attaches the object that Shape reads back for styling.
    bindExample(*example, object);
    SetupDefaultStyleForShape(*example);
    if (KelmoGraphicObjectBase* shape = Shape(*example))
        ApplyStyles(*shape, fillStyle, lineStyle);
    return example;
}

Ref<BaseOfficeDocumentFrameView> ShapeChooserView::createRectangle(
    bool rounded, KelmoFillStyle* fillStyle, KelmoLineStyle* lineStyle)
{
    Ref<DorvelRectangle> object = DorvelRectangle::Create(nullptr, Name(rounded ? u"roundRect" : u"rect").get());
    Ref<BaseOfficeDocumentFrameView> example = createShape(ExampleRectangle::init(), *object, fillStyle, lineStyle);
    if (rounded)
        object->SetCornerRadiusRatio_(true, 0.1);
    return example;
}

Ref<BaseOfficeDocumentFrameView> ShapeChooserView::createTriangleWithName(
    const char16_t* name, KelmoFillStyle* fillStyle, KelmoLineStyle* lineStyle, float apexRatio)
{
    Ref<String> preset = Name(name);
    Ref<DorvelTriangle> object = DorvelTriangle::Create(nullptr, preset.get());
    Ref<BaseOfficeDocumentFrameView> example = createShape(ExampleTriangle::init(), *object, fillStyle, lineStyle);
    object->SetApexRatio_(apexRatio);
    object->SetIsRightTriangle_(preset->View() == u"rtTriangle");
    // createNineShapes asks for rtTriangle twice, with apex 0 and apex 1, and the second is
    // mirrored. The exact comparison works because a float holds 1 exactly.
    if (apexRatio == 1)
        object->SetFlipX(true);
    return example;
}

Ref<BaseOfficeDocumentFrameView> ShapeChooserView::createLineWithConnectorType(
    int connectorType, int startStyle, int endStyle, KelmoLineStyle* lineStyle)
{
    // Lines skip createShape: they get no default text style, and their fill takes the line's
    // colour instead of a fill style's. A null lineStyle sets the default colour and thickness 1
    // but turns the line off.
    Ref<ExampleLine> example = ExampleLine::init();
    Ref<KelmoLine> object = KelmoLine::Create(nullptr, connectorType);
    bindExample(*example, *object);
    const uint32_t color = lineStyle ? QuvAdaptors::colorWithOpacity(*lineStyle) : kDefaultLineColor;
    SetFillColor(*object, color);
    SetLineStyles(*object, color, lineStyle ? lineStyle->GetThickness() : 1, 0);
    SetHasLine(*object, lineStyle && lineStyle->GetHasLine());
    object->SetStartArrowheadStyle_(startStyle);
    object->SetEndArrowheadStyle_(endStyle);
    object->SetStartArrowLength_(kArrowheadSize);
    object->SetStartArrowWidth_(kArrowheadSize);
    object->SetEndArrowLength_(kArrowheadSize);
    object->SetEndArrowWidth_(kArrowheadSize);
    object->SetConnectorType_(connectorType);
    if (connectorType != 0)
        object->SetConnectionPoint_(0.5);
    return example;
}

Ref<BaseOfficeDocumentFrameView> ShapeChooserView::complexShapeWithStyle(
    KelmoLineStyle* lineStyle, KelmoFillStyle* fillStyle, const char16_t* presetName)
{
    // The line style comes before the fill style in this parameter list, unlike in
    // createRectangle. The font size goes through the text view here, not through a default
    // character style as in createShape.
    Ref<ExampleComplexShape> example = ExampleComplexShape::init();
    Ref<KelmoComplexShape> object = KelmoComplexShape::Create(nullptr, Name(presetName).get());
    bindExample(*example, *object);
    // The preset's text holder gets its own copy of the document the text
    // view shows, so the example's text never shares the view's.
    if (RefPtr<KelmoDocumentObject> text = QuvAdaptors::embeddedText(*object, true))
        if (ShapeTextView* view = example->GetShapeTextView())
            if (DocumentBase* shown = view->document123())
                if (RefPtr<Object> copy = CopyOfShapeText(*shown))
                    text->SetEmbeddedDocument_(copy.get());
    example->SetVerticalAlign(kMiddle);
    if (ShapeTextView* view = example->GetShapeTextView())
        if (view->documentInfo())
            view->setFontSize(kDefaultFontSize);
    ApplyStyles(*object, fillStyle, lineStyle);
    QuvAdaptors::applyDefaultInset(*object);
    return example;
}

void ShapeChooserView::createNineShapes(KelmoFillStyle* fillStyle, KelmoLineStyle* lineStyle)
{
    // Two rectangles, an ellipse, three triangles and three polygons. Pages 1 to 3 put three cells
    // in front of these nine to fill a page of 12, so one more shape here would shift all later
    // pages.
    addExample(createRectangle(false, fillStyle, lineStyle));
    addExample(createRectangle(true, fillStyle, lineStyle));
    {
        Ref<KelmoComplexShape> ellipse = KelmoComplexShape::Create(nullptr, Name(u"ellipse").get());
        addExample(createShape(ExampleEllipse::init(), *ellipse, fillStyle, lineStyle));
    }
    addExample(createTriangleWithName(u"rtTriangle", fillStyle, lineStyle, 0));
    addExample(createTriangleWithName(u"triangle", fillStyle, lineStyle, 0.5f));
    addExample(createTriangleWithName(u"rtTriangle", fillStyle, lineStyle, 1));
    for (const char16_t* name : { u"diamond", u"pentagon", u"hexagon" }) {
        Ref<KelmoComplexShape> polygon = KelmoComplexShape::Create(nullptr, Name(name).get());
        addExample(createShape(ExamplePolygon::init(), *polygon, fillStyle, lineStyle));
    }
}

// Examples are appended, so a second call adds 48 more instead of replacing the first ones: 12 for
// page 1, 2 * 12 for the connector pages and 12 presets.
void ShapeChooserView::createShapePageWithLineStyle(KelmoLineStyle* lineStyle, KelmoFillStyle* fillStyle)
{
    // Page 1: the text box, two straight lines, the nine shapes.
    {
        // The text box takes nothing from the two styles passed in: it has no fill, a line of
        // thickness 0, and a default character style with a font name but no size set.
        Ref<ExampleTextBox> example = ExampleTextBox::init();
        Ref<DorvelRectangle> box = DorvelRectangle::Create(nullptr, Name(u"rect").get());
        bindExample(*example, *box);
        box->SetFillType_(KelmoFillStyle::kFillNone);
        QuvAdaptors::setColorWithOpacity(*box->GetLineStyle(), kDefaultLineColor);
        box->GetLineStyle()->SetThickness_(0);
        box->GetLineStyle()->SetStyle_(0);
        box->SetTextBox_(true);
        if (ShapeTextView* view = example->GetShapeTextView())
            if (DocumentBase* document = view->GetDocument()) {
                Ref<CharacterStyle> style = CharacterStyle::Create();
                style->SetFontName(Name(u"Helvetica").get());
                document->SetDefaultCharacterStyle(style.get());
            }
        addExample(example);
    }
    addExample(createLineWithConnectorType(0, kNoArrowhead, kNoArrowhead, lineStyle));
    addExample(createLineWithConnectorType(0, kNoArrowhead, kTriangleArrowhead, lineStyle));
    createNineShapes(fillStyle, lineStyle);

    // Writes into the caller's style object. With a null fillStyle nothing is stored, and
    // ApplyStyles makes its shapes see-through on every page.
    const auto setFill = [fillStyle](uint32_t color) {
        if (fillStyle)
            QuvAdaptors::setColorWithOpacity(*fillStyle, color);
    };
    // Pages 2 and 3: connectors of types 2 and 1.
    for (const auto& [type, color] : { std::pair { 2, kPage2FillColor }, std::pair { 1, kSeeThroughColor } }) {
        setFill(color);
        addExample(createLineWithConnectorType(type, kNoArrowhead, kNoArrowhead, lineStyle));
        addExample(createLineWithConnectorType(type, kNoArrowhead, kTriangleArrowhead, lineStyle));
        addExample(createLineWithConnectorType(type, kTriangleArrowhead, kTriangleArrowhead, lineStyle));
        createNineShapes(fillStyle, lineStyle);
    }
    // Page 4: the twelve presets.
    setFill(kDefaultFillColor);
    for (const char16_t* name : kPresetNames)
        addExample(complexShapeWithStyle(lineStyle, fillStyle, name));
}

bool ShapeChooserView::answersFrameMessage(FrameDelegateMessage message) const
{
    // Selection is the one message acted on; the move question is answered too, and
    // frameMayBeMoved says no.
    return message == FrameDelegateMessage::kFrameViewWasSelected || message == FrameDelegateMessage::kFrameMayBeMoved;
}

GraphicsRect ShapeChooserView::GetObjectBaseRect(KelmoObjectBase*)
{
    // The argument is ignored because all examples share one box. Unscaled, that is 78 - 10 = 68 a
    // side; with the end point at 117 it is 107.
    return { kShapeStart, kShapeStart, m_shapeEndX - kShapeStart, m_shapeEndY - kShapeStart };
}

void ShapeChooserView::frameViewWasSelected(BaseOfficeDocumentFrameView* frame)
{
    if (!frame || !m_shapeViewDelegate)
        return;
    if (KelmoObjectBase* object = frame->GetDorvelObjectBase()) {
        // Keeps the object alive until the delegate returns, even if its handler lets go of the
        // chooser.
        Ref<KelmoObjectBase> keep(*object);
        m_shapeViewDelegate->exampleShapeWasSelected(*object);
    }
}

void ShapeChooserView::reportContentSize(GraphicsSize size)
{
    if (m_shapeViewDelegate)
        m_shapeViewDelegate->shapeChooserViewContentSizeDidChange(size);
}

// ---- PageableShapeChooserView ----

PageableShapeChooserView::PageableShapeChooserView(Ref<ShapeChooserView> chooser)
    : PageableExampleGridView(chooser),
      m_shapeChooser(*chooser)
{
}

Ref<PageableShapeChooserView> PageableShapeChooserView::init(GraphicsRect frame)
{
    Ref<PageableShapeChooserView> view = adoptRef(new PageableShapeChooserView(ShapeChooserView::initWithFrame({})));
    // The base name must be spelled out: plain init() would find this class's static init, whose
    // argument has a default, and so build another view without end.
    view->AbstractPageableChooserView::init();
    view->initWrapper();
    // A size reported before this line is dropped by reportContentSize, so the real frame is set
    // after it.
    view->m_shapeChooser.setViewDelegate(view.get());
    view->setFrame(frame);
    return view;
}

PageableShapeChooserView::~PageableShapeChooserView()
{
    m_delegate = nullptr;
    m_shapeChooser.setViewDelegate(nullptr);
}

void PageableShapeChooserView::shapeChooserViewContentSizeDidChange(GraphicsSize size)
{
    exampleGridContentSizeDidChange(m_shapeChooser, size);
}

void PageableShapeChooserView::exampleShapeWasSelected(KelmoObjectBase& object)
{
    if (m_delegate)
        m_delegate->shapeWasSelected(object);
}

} // namespace kelmo
