// Objects and backgrounds of the slide shown, set on the presentation
// screen from its choosers' answers, on a PPTX and a PPT deck of the
// corpus, headless: a picture (shrunk to 500 pixels, half the view wide)
// and an ellipse (a quarter of the view, centred) inserted, the picture
// restacked, the background set to a colour, to none and to a picture,
// each read back from the saved bytes, each one undoable step whose undo
// gives back the saved file from before. The policy that forbids photos,
// the background chooser's pages and colours, the rulers shown while an
// object is pressed, and a picture's size in twips for a 16-bit field.

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/Animations/Jub/ToastLabel.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "App/Classes/UI/Choosers/DorvelImageStyleViewController.h"
#include "App/Classes/UI/Choosers/DorvelShapeStyleViewController.h"
#include "App/Classes/UI/Choosers/NewNoteObjectViewController.h"
#include "App/Classes/UI/Choosers/PanelHost.h"
#include "App/Classes/UI/Choosers/ParagraphStyleView.h"
#include "App/Classes/UI/Choosers/StyleChooserView.h"
#include "App/Classes/UI/Frames/BaseOfficeDocumentFrameView.h"
#include "App/Classes/UI/Frames/FloatingItemContainerView.h"
#include "App/Classes/UI/Presentation/BackgroundImageOrColorViewController.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "App/Classes/UI/Presentation/ScrollingSlideList.h"
#include "App/Classes/UI/Presentation/SlideRuler.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/Controls/CorpusSweep.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Shapes/DorvelEllipse.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIScrollView.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#include "tests/CorpusSupport.h"
#include "tests/Graphics/RasterCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <fstream>
#include <filesystem>
#include <sys/wait.h>
#include <vector>

namespace kelmo {
namespace slide_objects_test {

struct Case {
    const char* name;
    UIScreenProfile screen;
    bool landscape;
    const char* deck;
    bool ppt;
};

const Case kCases[] = {
    { "pad pptx", UIScreenProfile::Tablet(), true, "generated/gen-pptx-lo-shapes.pptx", false },
    { "pad ppt", UIScreenProfile::Tablet(), true, "generated/gen-pptx-lo.ppt", true },
    { "phone pptx", UIScreenProfile::Phone(), false, "generated/gen-pptx-lo-shapes.pptx", false },
};

RefPtr<UIImage> Picture(int w, int h)
{
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 0x20;
        rgba[i + 1] = 0x80;
        rgba[i + 2] = 0xC0;
        rgba[i + 3] = 0xFF;
    }
    RefPtr<GraphicsImage> image = GraphicsImage::CreateFromRGBA(w, h, std::move(rgba));
    return image ? RefPtr<UIImage>(UIImage::Create(*image)) : nullptr;
}

// A ZIP package's bytes with every entry's modification time cleared (a
// part written anew takes the clock's time); other bytes as they are.
std::vector<uint8_t> WithoutZipTimes(std::vector<uint8_t> bytes)
{
    auto u16 = [&](size_t at) { return at + 2 <= bytes.size() ? uint32_t(bytes[at] | bytes[at + 1] << 8) : 0u; };
    auto u32 = [&](size_t at) { return at + 4 <= bytes.size() ? u16(at) | u16(at + 2) << 16 : 0u; };
    auto clear = [&](size_t at) {
        for (size_t i = at; i < at + 4 && i < bytes.size(); ++i)
            bytes[i] = 0;
    };
    if (bytes.size() < 22)
        return bytes;
    size_t end = bytes.size() - 22;
    while (end > 0 && u32(end) != 0x06054b50)
        --end;
    if (u32(end) != 0x06054b50)
        return bytes;
    size_t at = u32(end + 16);
    for (uint32_t n = u16(end + 10); n > 0 && u32(at) == 0x02014b50; --n) {
        clear(at + 12);
        const size_t local = u32(at + 42);
        if (u32(local) == 0x04034b50)
            clear(local + 10);
        at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
    }
    return bytes;
}

// What the saved deck's slide holds: its own top-level objects in order
// and its own background.
struct SavedSlide {
    struct Object {
        std::string kind;
        double left = 0, top = 0, right = 0, bottom = 0;
        int pictureWidth = 0, pictureHeight = 0;
        int fillType = -1;
        uint32_t fillColour = 0;
        bool hasLine = false;
        uint32_t lineColour = 0;
        double lineThickness = 0;
    };
    std::vector<Object> objects;
    bool ownBackground = false;
    int fillType = -1;
    uint32_t colour = 0;
    int backgroundPictureWidth = 0;
    double slideWidth = 0;
};

class ObjectsScreen {
public:
    explicit ObjectsScreen(const Case& c) : m_harness(c.screen), m_path((test::CorpusRoot() / c.deck).string())
    {
        DeviceInfo::SetIdiom(c.screen.idiom == UIUserInterfaceIdiom::kPad ? DeviceInfo::InterfaceIdiom::Pad
                                                                          : DeviceInfo::InterfaceIdiom::Phone);
        ResetCachedSystemChecks();
        UIScreen::mainScreen().setOrientation(
            c.landscape ? UIInterfaceOrientation::kLandscapeLeft : UIInterfaceOrientation::kPortrait);
        m_harness.window().setFrame(UIScreen::mainScreen().bounds());
        SetApplicationPolicyValue("enableInsertPhoto", 1);
        PresentationViewController::Setup setup;
        const std::string path = m_path;
        setup.open = [path](const String*) {
            DocumentService::OpenRequest request;
            request.name = path;
            request.password = []() { return RefPtr<String>(); };
            return DocumentService::OpenFile(path, request);
        };
        m_editor = PresentationViewController::initWithSetup(std::move(setup));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"deck");
        m_editor->sheet = entry;
        m_editor->supportsAutoSave = false;
        m_harness.window().setRootViewController(m_editor.get());
        m_harness.advance(1.2);
        m_editor->selectSlideAtIndex(1);
        m_harness.advance(0.1);
    }
    ~ObjectsScreen()
    {
        m_harness.window().setRootViewController(nullptr);
        m_harness.advance(1);
        UIMenuController::sharedMenuController().reset();
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
        DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
    }
    PresentationViewController& editor() { return *m_editor; }
    SingleSlideView& slide() { return *m_editor->_singleSlideView; }
    UITestHarness& harness() { return m_harness; }
    // The bytes Control+S writes, entry times cleared.
    std::vector<uint8_t> savedBytes()
    {
        ServiceDocument* document = m_editor->sheet ? m_editor->sheet->workbook.get() : nullptr;
        if (!document)
            return {};
        DocumentSaveResult written = DocumentService::Write(*document, DocumentWriteFormat::Same);
        return written.bytes ? WithoutZipTimes(written.bytes->Vector()) : std::vector<uint8_t> {};
    }
    // The saved deck read back by our reader: slide 2.
    SavedSlide saved()
    {
        std::vector<uint8_t> bytes = savedBytes();
        SavedSlide out;
        DocumentService::OpenRequest request;
        request.name = m_path;
        request.password = []() { return RefPtr<String>(); };
        DocumentOpenResult back = DocumentService::OpenData(Data::Create(std::move(bytes)), request);
        PresentationDocument* deck = back.document ? back.document->GetPresentation() : nullptr;
        Slide* slide = deck ? deck->FindSlideByIndex(1) : nullptr;
        if (!slide)
            return out;
        out.slideWidth = deck->GetSlideWidth();
        KelmoObjectGroup* top = slide->GetObjects();
        for (uint32_t i = 0; top && i < top->GetSubObjectCount(); ++i) {
            KelmoObjectBase* object = top->GetObjectAtIndex(i);
            SavedSlide::Object o;
            auto* complex = dynamic_cast<KelmoComplexShape*>(object);
            const String* preset = complex ? complex->GetPresetShapeType() : nullptr;
            o.kind = dynamic_cast<KelmoImage*>(object)                                            ? "picture"
                : dynamic_cast<DorvelEllipse*>(object) || (preset && preset->UTF8() == "ellipse") ? "ellipse"
                                                                                                  : "other";
            object->GetExtent(&o.left, &o.top, &o.right, &o.bottom);
            if (auto* graphic = dynamic_cast<KelmoGraphicObjectBase*>(object)) {
                if (KelmoFillStyle* fill = graphic->GetFillStyle()) {
                    o.fillType = fill->GetFillType();
                    o.fillColour = fill->GetColor_();
                }
                if (KelmoLineStyle* line = graphic->GetLineStyle()) {
                    o.hasLine = line->GetHasLine();
                    o.lineColour = line->GetColor_();
                    o.lineThickness = line->GetThickness();
                }
            }
            if (auto* image = dynamic_cast<KelmoImage*>(object))
                if (ImageAttributes1* a = image->GetImageAttributes(); a && a->GetData()) {
                    ImageDecoder::Result r = ImageDecoder::Decode(a->GetData()->Span());
                    o.pictureWidth = r.width;
                    o.pictureHeight = r.height;
                }
            out.objects.push_back(o);
        }
        if (KelmoFillStyle* own = slide->GetOwnBackground_()) {
            out.ownBackground = true;
            out.fillType = own->GetFillType();
            out.colour = own->GetColor_();
            if (ImageAttributes1* a = own->GetImage(); a && a->GetData())
                out.backgroundPictureWidth = ImageDecoder::Decode(a->GetData()->Span()).width;
        }
        return out;
    }
    void undo() { m_harness.pressKey("z", kUIKeyModifierControl); }

private:
    UITestHarness m_harness;
    std::string m_path;
    RefPtr<PresentationViewController> m_editor;
};

class SlideObjects : public testing::TestWithParam<Case> { };

// The Format panel's fill and border pages' picks: the fill chooser on the
// bound object's fill, the border page's setters on its line, then its
// reports (thickness, colour).
void PickFill(PresentationViewController& editor, uint32_t colour)
{
    KelmoFillStyle* fill = editor.formatHost() ? editor.formatHost()->boundFillStyle() : nullptr;
    ASSERT_TRUE(fill && editor.formatPanel());
    Ref<PageableFillChooserView> chooser = PageableFillChooserView::init();
    chooser->SetFillStyle(fill);
    chooser->setViewDelegate(editor.formatPanel());
    chooser->colorWasChosen(colour);
}

void PickLine(PresentationViewController& editor, uint32_t colour, double points)
{
    KelmoLineStyle* line = editor.formatHost() ? editor.formatHost()->boundLineStyle() : nullptr;
    DorvelStylePanelBase* panel = editor.formatPanel();
    ASSERT_TRUE(line && panel);
    line->SetHasLine(true);
    line->SetThickness(points);
    panel->propertiesChangedInBorderChooserView(*panel->arrangePage(), BorderChooserView::kMaskThickness);
    line = editor.formatHost() ? editor.formatHost()->boundLineStyle() : nullptr;
    ASSERT_TRUE(line);
    QuvAdaptors::setColor(*line, colour, 1);
    panel->propertiesChangedInBorderChooserView(*panel->arrangePage(), BorderChooserView::kMaskColor);
}

void PressFormat(ObjectsScreen& screen)
{
    PresentationViewController& editor = screen.editor();
    ASSERT_TRUE(editor._infoButtonItem && editor._infoButtonItem->action);
    ASSERT_TRUE(editor._infoButtonItem->isEnabled());
    editor._infoButtonItem->action(*editor._infoButtonItem);
    screen.harness().advance(0.3);
}

TEST_P(SlideObjects, InsertedAndRestackedObjectsAreSavedAndUndone)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ObjectsScreen screen(GetParam());
    PresentationViewController& editor = screen.editor();
    const std::vector<uint8_t> original = screen.savedBytes();
    const SavedSlide before = screen.saved();
    ASSERT_FALSE(original.empty());

    // A picture 2,000 x 1,500: 500 pixels in the file, half the view wide.
    RefPtr<UIImage> picture = Picture(2000, 1500);
    editor.imageAdded(*picture);
    EXPECT_FALSE(editor.presentedAlert());
    const std::vector<uint8_t> withPicture = screen.savedBytes();
    SavedSlide s = screen.saved();
    ASSERT_EQ(s.objects.size(), before.objects.size() + 1);
    const SavedSlide::Object& added = s.objects.back();
    EXPECT_EQ(added.kind, "picture");
    EXPECT_EQ(added.pictureWidth, 500);
    EXPECT_EQ(added.pictureHeight, 375);
    EXPECT_NEAR(added.right - added.left, s.slideWidth / 2, 0.01);
    EXPECT_NEAR((added.bottom - added.top) / (added.right - added.left), 0.75, 0.01);
    EXPECT_NEAR((added.left + added.right) / 2, s.slideWidth / 2, 0.01);

    // An ellipse from the insert button's chooser (on the pad in its
    // popover: pictures and shapes, no table page): a quarter of the view
    // wide, square, centred.
    Ref<DorvelEllipse> ellipse = DorvelEllipse::Create(nullptr, String::Create(u"ellipse").get());
    ASSERT_TRUE(editor._insertPictureButtonItem && editor._insertPictureButtonItem->action);
    EXPECT_TRUE(editor._insertPictureButtonItem->isEnabled());
    editor._insertPictureButtonItem->action(*editor._insertPictureButtonItem);
    screen.harness().advance(0.3);
    auto* wrapper = editor.popOverController
        ? dynamic_cast<UINavigationController*>(&editor.popOverController->contentViewController())
        : nullptr;
    auto* chooser = wrapper ? dynamic_cast<NewNoteObjectViewController*>(wrapper->topViewController()) : nullptr;
    if (GetParam().screen.idiom == UIUserInterfaceIdiom::kPad) {
        ASSERT_TRUE(chooser);
        EXPECT_EQ(chooser->GetSegmentedControl()->numberOfSegments(), 2u);
        chooser->shapeWasSelected(*ellipse);
        EXPECT_FALSE(editor.popOverController) << "the answer closes the chooser";
    } else {
        editor.shapeChosen(*ellipse);
    }
    s = screen.saved();
    ASSERT_EQ(s.objects.size(), before.objects.size() + 2);
    const SavedSlide::Object& round = s.objects.back();
    EXPECT_EQ(round.kind, "ellipse");
    EXPECT_NEAR(round.right - round.left, s.slideWidth / 4, 0.01);
    EXPECT_NEAR(round.bottom - round.top, s.slideWidth / 4, 0.01);
    EXPECT_NEAR((round.left + round.right) / 2, s.slideWidth / 2, 0.01);
    const std::vector<uint8_t> withEllipse = screen.savedBytes();

    // Restacking the ellipse behind the picture: the frame's index among
    // the slide view's children counts the layout's and master's frames,
    // the object moves among the slide's own objects.
    BaseOfficeDocumentFrameView* active = screen.slide().activeFrameView();
    ASSERT_TRUE(active);
    EXPECT_FALSE(editor.SetZOrder(-1, active)) << "a negative index is refused";
    EXPECT_EQ(screen.savedBytes(), withEllipse);
    std::vector<UIView*> children = screen.slide().subviews();
    size_t pictureAt = 0;
    for (size_t i = 0; i < children.size(); ++i)
        if (auto* f = dynamic_cast<BaseOfficeDocumentFrameView*>(children[i]);
            f && dynamic_cast<KelmoImage*>(f->GetDorvelObjectBase()) && f != active)
            pictureAt = i;
    ASSERT_TRUE(editor.SetZOrder(int64_t(pictureAt), active));
    s = screen.saved();
    ASSERT_EQ(s.objects.size(), before.objects.size() + 2);
    EXPECT_EQ(s.objects[s.objects.size() - 2].kind, "ellipse");
    EXPECT_EQ(s.objects.back().kind, "picture");
    // Past the end: the last place.
    ASSERT_TRUE(editor.SetZOrder(100000, active));
    EXPECT_EQ(screen.saved().objects.back().kind, "ellipse");

    // Each edit one step: back to the file from before.
    screen.undo();
    screen.undo();
    EXPECT_EQ(screen.savedBytes(), withEllipse);
    screen.undo();
    EXPECT_EQ(screen.savedBytes(), withPicture);
    screen.undo();
    EXPECT_EQ(screen.savedBytes(), original);
    EXPECT_EQ(screen.saved().objects.size(), before.objects.size());
}

// The Format button with the inserted ellipse selected: its shape panel,
// whose fill and line pages change the ellipse in place and report; each
// report is one step, saved to the file and undone back to the bytes
// from before.
TEST_P(SlideObjects, FormatPanelFillAndLineAreSavedAndUndone)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ObjectsScreen screen(GetParam());
    PresentationViewController& editor = screen.editor();
    ASSERT_TRUE(editor._infoButtonItem && editor._infoButtonItem->action);
    EXPECT_FALSE(editor._infoButtonItem->isEnabled()) << "nothing selected";
    Ref<DorvelEllipse> ellipse = DorvelEllipse::Create(nullptr, String::Create(u"ellipse").get());
    editor.shapeChosen(*ellipse);
    screen.harness().advance(0.3);
    const std::vector<uint8_t> inserted = screen.savedBytes();
    PressFormat(screen);
    auto* panel = dynamic_cast<DorvelShapeStyleViewController*>(editor.formatPanel());
    ASSERT_TRUE(panel);
    ASSERT_TRUE(editor.formatHost());
    EXPECT_TRUE(panel->textPage()) << "an ellipse holds text: its panel has the Text page";
    if (GetParam().screen.idiom == UIUserInterfaceIdiom::kPad) {
        EXPECT_TRUE(editor.popOverController) << "the pad shows the panel in a popover";
    }

    PickFill(editor, 0x00AA00FF);
    const std::vector<uint8_t> filled = screen.savedBytes();
    SavedSlide s = screen.saved();
    ASSERT_FALSE(s.objects.empty());
    EXPECT_EQ(s.objects.back().kind, "ellipse");
    EXPECT_EQ(s.objects.back().fillColour, 0x00AA00FFu);

    PickLine(editor, 0xFF0000FF, 3);
    s = screen.saved();
    ASSERT_FALSE(s.objects.empty());
    EXPECT_EQ(s.objects.back().fillColour, 0x00AA00FFu);
    EXPECT_TRUE(s.objects.back().hasLine);
    EXPECT_EQ(s.objects.back().lineColour, 0xFF0000FFu);
    EXPECT_NEAR(s.objects.back().lineThickness, 3, 0.01);

    // One step each report (the line's thickness, its colour, the fill);
    // the undo closes the panel, whose object the deck read again no
    // longer holds.
    screen.undo();
    EXPECT_FALSE(editor.formatPanel());
    screen.undo();
    EXPECT_EQ(screen.savedBytes(), filled);
    screen.undo();
    EXPECT_EQ(screen.savedBytes(), inserted);

    // A picture selected: the picture's panel, which has no Text page.
    editor.imageAdded(*Picture(200, 100));
    PressFormat(screen);
    RefPtr<DorvelStylePanelBase> kept = editor.formatPanel();
    ASSERT_TRUE(dynamic_cast<DorvelImageStyleViewController*>(kept.get()));
    // A report after the panel closed changes nothing.
    const std::vector<uint8_t> withPicture = screen.savedBytes();
    editor.closeFormatPanel();
    kept->TransparencyChanged(0.5, *EffectsChooserView::initWithFrame({ 0, 0, 320, 200 }));
    EXPECT_EQ(screen.savedBytes(), withPicture);
}

TEST_P(SlideObjects, BackgroundsAreSavedAndUndone)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ObjectsScreen screen(GetParam());
    PresentationViewController& editor = screen.editor();
    const std::vector<uint8_t> original = screen.savedBytes();

    // The slide's own menu offers "Set background" alone; it opens the
    // chooser on its picture page.
    const GraphicsRect area = screen.slide().slideRect();
    screen.slide().showMenuAtPoint({ area.x + 2, area.y + area.height - 2 });
    std::vector<UIMenuItem> items = UIMenuController::sharedMenuController().visibleItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].title, "Set background");
    ASSERT_TRUE(UIMenuController::sharedMenuController().tapItemWithTitle("Set background"));
    screen.harness().advance(0.5);
    BackgroundImageOrColorViewController* chooser = editor.backgroundChooser();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->pageOnShow(), chooser->imagePickerController()->view());

    struct Colour {
        uint32_t value;
        int fillType;
        uint32_t stored;
    };
    for (const Colour& c :
        { Colour { 0x0000FFFF, 1, 0x0000FFFF }, Colour { 0xFFFFFFFF, 1, 0xFFFFFFFF }, Colour { 0xFFFFFF00, 0, 0 } }) {
        SCOPED_TRACE(c.value);
        editor.colorChosenFromBackgroundChooser(c.value);
        EXPECT_FALSE(editor.backgroundChooser()) << "the answer closes the chooser";
        const SavedSlide s = screen.saved();
        // None: the file keeps no background of the slide's own, so the
        // layout's shows again.
        EXPECT_EQ(s.ownBackground, c.fillType == 1);
        if (c.fillType == 1) {
            EXPECT_EQ(s.fillType, c.fillType);
            EXPECT_EQ(s.colour, c.stored);
        }
    }

    // A picture: shrunk to 500 pixels wide.
    editor.imageAddedFromBackgroundChooser(*Picture(800, 3000));
    SavedSlide s = screen.saved();
    EXPECT_EQ(s.backgroundPictureWidth, 500);
    const std::vector<uint8_t> withPicture = screen.savedBytes();

    // With the policy off the picture is refused and nothing changes.
    SetApplicationPolicyValue("enableInsertPhoto", 0);
    editor.imageAddedFromBackgroundChooser(*Picture(300, 200));
    ASSERT_TRUE(editor.presentedAlert());
    EXPECT_EQ(editor.presentedAlert()->title(), "Feature disabled");
    screen.harness().tapAlertButton(0);
    screen.harness().advance(0.1);
    EXPECT_EQ(screen.savedBytes(), withPicture);
    SetApplicationPolicyValue("enableInsertPhoto", 1);

    // None after the picture: the layout's background shows again.
    editor.colorChosenFromBackgroundChooser(0xFFFFFF00);
    EXPECT_FALSE(screen.saved().ownBackground);
    screen.undo();
    EXPECT_EQ(screen.savedBytes(), withPicture);

    for (int i = 0; i < 4; ++i)
        screen.undo();
    EXPECT_EQ(screen.savedBytes(), original) << "four steps undone";
}

TEST_P(SlideObjects, PressingASelectedShapeShowsTheRulersAtItsEdges)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ObjectsScreen screen(GetParam());
    Ref<DorvelEllipse> ellipse = DorvelEllipse::Create(nullptr, String::Create(u"ellipse").get());
    screen.editor().shapeChosen(*ellipse);
    BaseOfficeDocumentFrameView* active = screen.slide().activeFrameView();
    ASSERT_TRUE(active);
    const GraphicsRect inner = active->GetInnerFrame();
    const GraphicsPoint centre
        = screen.harness().pointInView(*active->superview(), { inner.x + inner.width / 2, inner.y + inner.height / 2 });
    screen.harness().touchDown(0, centre);
    screen.harness().advance(BaseOfficeDocumentFrameView::kDraggingTimerInterval + 0.01);
    SlideRuler* vertical = screen.editor().verticalRuler();
    SlideRuler* horizontal = screen.editor().horizontalRuler();
    ASSERT_TRUE(vertical && horizontal);
    screen.harness().advance(0.1);
    EXPECT_EQ(vertical->tag(), 20005);
    EXPECT_EQ(horizontal->tag(), 20006);
    EXPECT_DOUBLE_EQ(vertical->alpha(), 1);
    EXPECT_DOUBLE_EQ(horizontal->alpha(), 1);
    EXPECT_DOUBLE_EQ(vertical->frame().width, 18);
    EXPECT_DOUBLE_EQ(horizontal->frame().height, 18);
    // The lines at the shape's edges and centre, in each ruler's units.
    auto h = horizontal->shapeEdgeMarkers();
    auto v = vertical->shapeEdgeMarkers();
    ASSERT_TRUE(h && v);
    const GraphicsPoint oh = horizontal->GetViewOffset(), ov = vertical->GetViewOffset();
    const GraphicsRect now = active->GetInnerFrame();
    EXPECT_DOUBLE_EQ(h->first, oh.x + now.x);
    EXPECT_DOUBLE_EQ(h->second, oh.x + now.x + now.width);
    EXPECT_DOUBLE_EQ(h->centre, oh.x + now.x + now.width / 2);
    EXPECT_DOUBLE_EQ(v->first, ov.y + now.y);
    EXPECT_DOUBLE_EQ(v->second, ov.y + now.y + now.height);
    screen.harness().touchUp(0, centre);
    screen.harness().advance(0.3);
    EXPECT_TRUE(screen.editor().verticalRuler()) << "still fading out";
    screen.harness().advance(0.3);
    EXPECT_FALSE(screen.editor().verticalRuler());
    EXPECT_FALSE(screen.editor().horizontalRuler());
}

// The headline's steps on slide 2: an ellipse filled 00AA00 with a 3 pt
// red line from the Format button's panel, a 2,000 x 1,500 picture,
// the picture restacked behind the ellipse, a blue background. With
// KELMO_SLIDE_OBJECTS_OUT set the saved deck is written there for the peer
// check (tests/interop/slide_objects_peers.sh).
TEST_P(SlideObjects, TheDressedSlideForThePeers)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ObjectsScreen screen(GetParam());
    PresentationViewController& editor = screen.editor();
    const size_t own = screen.saved().objects.size();
    Ref<DorvelEllipse> ellipse = DorvelEllipse::Create(nullptr, String::Create(u"ellipse").get());
    editor.shapeChosen(*ellipse);
    RefPtr<BaseOfficeDocumentFrameView> round = screen.slide().activeFrameView();
    ASSERT_TRUE(round);
    PressFormat(screen);
    PickFill(editor, 0x00AA00FF);
    PickLine(editor, 0xFF0000FF, 3);
    editor.closeFormatPanel();
    editor.imageAdded(*Picture(2000, 1500));
    BaseOfficeDocumentFrameView* picture = screen.slide().activeFrameView();
    ASSERT_TRUE(picture && picture != round.get());
    std::vector<UIView*> children = screen.slide().subviews();
    const auto at = std::find(children.begin(), children.end(), round.get());
    ASSERT_NE(at, children.end());
    ASSERT_TRUE(editor.SetZOrder(at - children.begin(), picture));
    editor.colorChosenFromBackgroundChooser(0x0000FFFF);
    const SavedSlide s = screen.saved();
    ASSERT_EQ(s.objects.size(), own + 2);
    EXPECT_EQ(s.objects[own].kind, "picture");
    EXPECT_EQ(s.objects[own + 1].kind, "ellipse");
    EXPECT_EQ(s.objects[own + 1].fillColour, 0x00AA00FFu);
    EXPECT_EQ(s.objects[own + 1].lineColour, 0xFF0000FFu);
    EXPECT_TRUE(s.ownBackground);
    EXPECT_EQ(s.colour, 0x0000FFFFu);
    if (const char* out = std::getenv("KELMO_SLIDE_OBJECTS_OUT")) {
        ServiceDocument* document = editor.sheet->workbook.get();
        DocumentSaveResult written = DocumentService::Write(*document, DocumentWriteFormat::Same);
        ASSERT_TRUE(written.bytes);
        std::string base = GetParam().name;
        std::replace(base.begin(), base.end(), ' ', '_');
        const std::string name = std::string(out) + "/" + base + (GetParam().ppt ? ".ppt" : ".pptx");
        std::FILE* file = std::fopen(name.c_str(), "wb");
        ASSERT_TRUE(file) << name;
        const size_t put = std::fwrite(written.bytes->Bytes(), 1, written.bytes->Length(), file);
        std::fclose(file);
        ASSERT_EQ(put, written.bytes->Length());
    }
}

// The window turned from wider than tall to taller than wide: the screen's
// orientation follows and the editor lays out again, a snap waiting is
// dropped; nothing turns while a show plays. A memory warning during a
// pinch settles it.
TEST(SlideObjectsScreen, TheWindowTurnedTurnsTheEditor)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ObjectsScreen screen(kCases[0]);
    PresentationViewController& editor = screen.editor();
    ASSERT_TRUE(editor._scrollingSlideList->isVertical());
    auto turn = [&](UIInterfaceOrientation to) {
        UIScreen::mainScreen().setOrientation(to);
        screen.harness().window().setFrame(UIScreen::mainScreen().bounds());
        NotificationCenter::Default().Post(UIScreenOrientationDidChangeNotification(), &UIScreen::mainScreen());
        screen.harness().advance(0.1);
    };
    // A settled 0.95 waits to snap to the fit; the turn drops the wait.
    editor._scrollView->setZoomScale(0.95, false);
    turn(UIInterfaceOrientation::kPortrait);
    EXPECT_FALSE(editor._scrollingSlideList->isVertical()) << "the strip runs along the bottom";
    const double portraitWidth = editor._singleSlideView->frame().width;
    EXPECT_LT(portraitWidth, UIScreen::mainScreen().bounds().width + 0.5);
    screen.harness().advance(1.5);
    EXPECT_DOUBLE_EQ(editor._scrollView->zoomScale(), 1);

    // Playing: the screen turns, the editor does not.
    editor._playState = 1;
    turn(UIInterfaceOrientation::kLandscapeLeft);
    EXPECT_FALSE(editor._scrollingSlideList->isVertical());
    editor._playState = 0;
    editor.screenOrientationChanged();
    EXPECT_TRUE(editor._scrollingSlideList->isVertical());

    // A pinch at 1.5 under way when memory runs short: settled at once.
    const double settled = editor.settledZoom();
    const double width = editor._singleSlideView->frame().width;
    editor._scrollView->setZoomScale(1.5, false);
    editor.didReceiveMemoryWarning();
    EXPECT_DOUBLE_EQ(editor._scrollView->zoomScale(), 1);
    EXPECT_NEAR(editor.settledZoom(), settled * 1.5, 1e-9);
    EXPECT_NEAR(editor._singleSlideView->frame().width, 1.5 * width, 1);
}

// Pictures at the edge: a strip 10 x 32,000 (the tallest side a picture
// may have; one of 40,000 never decodes, the picker refuses its file) goes
// in 10 wide with its height kept; a refused file shows its reason and
// changes nothing.
TEST(SlideObjectsScreen, HostilePictures)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ObjectsScreen screen(kCases[0]);
    PresentationViewController& editor = screen.editor();
    const size_t own = screen.saved().objects.size();
    EXPECT_FALSE(Picture(10, 40000));
    RefPtr<UIImage> strip = Picture(10, 32000);
    ASSERT_TRUE(strip);
    editor.imageAdded(*strip);
    EXPECT_FALSE(editor.presentedAlert());
    SavedSlide s = screen.saved();
    ASSERT_EQ(s.objects.size(), own + 1);
    EXPECT_EQ(s.objects.back().pictureWidth, 10);
    EXPECT_EQ(s.objects.back().pictureHeight, 32000);
    const std::vector<uint8_t> before = screen.savedBytes();
    editor.imageRefused("/Pictures/huge.png", "The picture is larger than 64 MB.");
    ASSERT_TRUE(editor.presentedAlert());
    EXPECT_EQ(editor.presentedAlert()->message(), "The picture is larger than 64 MB.");
    screen.harness().tapAlertButton(0);
    screen.harness().advance(0.1);
    EXPECT_EQ(screen.savedBytes(), before);
}

// A transparency from the style panel is a change like the others: the
// deck is dirty (closing asks, autosave takes it) and the saved file has
// it; a value that is no number changes nothing.
// The frame showing object, among view's frames (the slide's groups show
// as their leaves); none.
BaseOfficeDocumentFrameView* FrameShowing(UIView& view, const KelmoObjectBase* object)
{
    for (UIView* child : view.subviews()) {
        auto* frame = dynamic_cast<BaseOfficeDocumentFrameView*>(child);
        if (frame && frame->GetDorvelObjectBase() == object)
            return frame;
        if (BaseOfficeDocumentFrameView* found = FrameShowing(*child, object))
            return found;
    }
    return nullptr;
}

// A group's member tapped on the slide is what the Format panel edits: its
// line reaches that member of the saved group (lxml) and nothing else, and
// the undo puts the deck back.
TEST(SlideObjectsScreen, AGroupMemberTappedTakesTheFormatPanelsLine)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ObjectsScreen screen({ "pad group", UIScreenProfile::Tablet(), true, "poi/slideshow/63200.pptx", false });
    PresentationViewController& editor = screen.editor();
    editor.selectSlideAtIndex(0);
    screen.harness().advance(0.3);
    ServiceDocument* opened = editor.sheet ? editor.sheet->workbook.get() : nullptr;
    PresentationDocument* deck = opened ? opened->GetPresentation() : nullptr;
    Slide* slide = deck ? deck->FindSlideByIndex(0) : nullptr;
    auto* group = slide ? DynamicCast<KelmoObjectGroup>(slide->GetObjects()->GetObjectAtIndex(0)) : nullptr;
    ASSERT_TRUE(group && group->GetSubObjectCount() >= 2);
    KelmoObjectBase* member = group->GetObjectAtIndex(1);
    BaseOfficeDocumentFrameView* frame = FrameShowing(screen.slide(), member);
    ASSERT_TRUE(frame);
    const std::vector<uint8_t> original = screen.savedBytes();
    const GraphicsRect b = frame->bounds();
    screen.harness().tap(screen.harness().pointInView(*frame, { b.width / 2, b.height / 2 }));
    screen.harness().advance(0.5);
    ASSERT_EQ(screen.slide().selectedObjects().size(), 1u);
    EXPECT_EQ(screen.slide().selectedObjects().front()->GetDorvelObjectBase(), member);
    PressFormat(screen);
    ASSERT_TRUE(editor.formatHost());
    EXPECT_EQ(editor.formatHost()->boundShape(), member);
    PickLine(editor, 0xC00000FF, 7);
    const std::filesystem::path folder = std::filesystem::path(KELMO_BINARY_DIR) / "slide-objects";
    std::filesystem::create_directories(folder);
    auto write = [&folder](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    write("group-source.pptx", original);
    write("group-member.pptx", screen.savedBytes());
    std::string printed;
    const int status = corpus_sweep::RunChecker("check_group_member_lines.py",
        (folder / "group-member.pptx").string() + " " + (folder / "group-source.pptx").string()
            + " 0 1 width=88900 colour=C00000",
        printed);
    if (status == 77)
        GTEST_SKIP() << printed;
    EXPECT_EQ(status, 0) << printed;
    editor.closeFormatPanel();
    screen.undo();
    screen.undo();
    EXPECT_EQ(screen.savedBytes(), original);
}

TEST(SlideObjectsScreen, TransparencyIsAChange)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ObjectsScreen screen(kCases[0]);
    PresentationViewController& editor = screen.editor();
    Ref<DorvelEllipse> ellipse = DorvelEllipse::Create(nullptr, String::Create(u"ellipse").get());
    editor.shapeChosen(*ellipse);
    BaseOfficeDocumentFrameView* active = screen.slide().activeFrameView();
    ASSERT_TRUE(active);
    editor.markClean();
    const std::vector<uint8_t> before = screen.savedBytes();
    editor.TransparencyChanged(std::nan(""), active);
    EXPECT_FALSE(editor.IsDirty());
    EXPECT_EQ(screen.savedBytes(), before);
    editor.TransparencyChanged(0.5, active);
    EXPECT_TRUE(editor.IsDirty());
    EXPECT_NE(screen.savedBytes(), before);
}

INSTANTIATE_TEST_SUITE_P(Decks, SlideObjects, testing::ValuesIn(kCases), [](const testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name;
});

TEST(SlideObjectParts, TheBackgroundChooserAndItsColours)
{
    // Opacity 0.5 sends 127 in the low byte.
    Ref<KelmoFillStyle> fill = KelmoFillStyle::Create(nullptr);
    fill->SetColor_(0x336699FF);
    fill->SetOpacity_(0.5);
    EXPECT_EQ(BackgroundImageOrColorViewController::colorWithOpacity(*fill), 0x3366997Fu);
    fill->SetOpacity_(1);
    EXPECT_EQ(BackgroundImageOrColorViewController::colorWithOpacity(*fill), 0x336699FFu);

    struct Heard final : BackgroundImageOrColorViewControllerDelegate {
        int pictures = 0;
        std::vector<uint32_t> colours;
        void imageAddedFromBackgroundChooser(UIImage&) override { ++pictures; }
        void colorChosenFromBackgroundChooser(uint32_t colour) override { colours.push_back(colour); }
        void imageRefusedFromBackgroundChooser(const std::string&, const std::string& reason) override
        {
            refused = reason;
        }
        std::string refused;
    } heard;
    Ref<BackgroundImageOrColorViewController> chooser = BackgroundImageOrColorViewController::init();
    chooser->setDelegate(&heard, nullptr);
    chooser->view();
    EXPECT_DOUBLE_EQ(chooser->contentSizeForViewInPopover().width, 320);
    EXPECT_DOUBLE_EQ(chooser->contentSizeForViewInPopover().height, 460);
    ASSERT_EQ(chooser->GetSegmentedControl()->numberOfSegments(), 2);
    // Switching pages keeps the one picker.
    UIView* picker = chooser->imagePickerController()->view();
    EXPECT_EQ(chooser->pageOnShow(), picker);
    chooser->switchToViewAtIndex(1);
    EXPECT_EQ(chooser->pageOnShow(), chooser->fillChooser());
    chooser->switchToViewAtIndex(0);
    EXPECT_EQ(chooser->pageOnShow(), picker);

    // The library and the saved photos are accepted, the camera is not.
    UIImagePickerInfo info;
    info.originalImage = Picture(4, 3);
    UIImagePickerController& pickerController = *chooser->imagePickerController();
    for (auto source : { UIImagePickerControllerSourceType::kPhotoLibrary,
             UIImagePickerControllerSourceType::kSavedPhotosAlbum, UIImagePickerControllerSourceType::kCamera }) {
        pickerController.sourceType = source;
        chooser->imagePickerControllerDidFinishPickingMediaWithInfo(pickerController, info);
    }
    EXPECT_EQ(heard.pictures, 2);
    // A file the picker refuses (too large to decode) reaches the delegate
    // with its reason.
    chooser->imagePickerControllerDidRefuse(pickerController, "/Pictures/huge.png", "too large");
    EXPECT_EQ(heard.refused, "too large");

    // A colour tapped reaches the delegate with its opacity.
    chooser->backgroundFillStyle()->SetColor_(0x00AA00FF);
    chooser->propertiesChangedInPageableFillChooserView(*chooser->fillChooser());
    ASSERT_EQ(heard.colours.size(), 1u);
    EXPECT_EQ(heard.colours[0], 0x00AA00FFu);
    chooser->setDelegate(nullptr, nullptr);
}

TEST(SlideObjectParts, PictureSizesFitTheirSixteenBitFields)
{
    struct Row {
        int64_t w, h;
        int16_t tw, th;
    };
    for (const Row& r : { Row { 500, 375, 7500, 5625 }, Row { 500, 2184, 7500, 32760 }, Row { 500, 3000, 5461, 32767 },
             Row { 10, 40000, 8, 32767 }, Row { 0, 0, 0, 0 } }) {
        SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h));
        const auto [tw, th] = PresentationViewController::PictureSizeInTwips(r.w, r.h);
        EXPECT_EQ(tw, r.tw);
        EXPECT_EQ(th, r.th);
        EXPECT_GE(tw, 0);
        EXPECT_GE(th, 0);
    }
}

// A container whose objects all lie at one rectangle.
class FixedContainer final : public FloatingItemContainerView {
public:
    static Ref<FixedContainer> Create(GraphicsRect frame, GraphicsRect objects)
    {
        Ref<FixedContainer> view = adoptRef(new FixedContainer(frame));
        view->m_objects = objects;
        return view;
    }
    GraphicsRect GetObjectBaseRect(KelmoObjectBase*) override { return m_objects; }

private:
    explicit FixedContainer(GraphicsRect frame) : FloatingItemContainerView(frame) { }
    GraphicsRect m_objects;
};

// A selected object on the slide shows handles 6 points across and a thin
// dotted outline: the slide's scale is view points per inch, not the
// handles' scale (drawn at it, one handle covered the whole object).
TEST(SlideObjectsScreen, TheSelectedObjectsHandlesKeepTheirSize)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ObjectsScreen screen(kCases[0]);
    Ref<DorvelEllipse> ellipse = DorvelEllipse::Create(nullptr, String::Create(u"ellipse").get());
    screen.editor().shapeChosen(*ellipse);
    screen.harness().advance(0.5);
    BaseOfficeDocumentFrameView* active = screen.slide().activeFrameView();
    ASSERT_TRUE(active);
    const GraphicsRect box = active->convertRectToView(active->bounds(), nullptr);
    RefPtr<GraphicsContext> shown = screen.harness().render(1);
    ASSERT_TRUE(shown);
    const RasterCompare::RGBImage image = RasterCompare::FromContext(*shown);
    int handle = 0, dark = 0, all = 0;
    for (int y = std::max(0, int(box.y)); y < std::min(image.height, int(box.y + box.height)); ++y)
        for (int x = std::max(0, int(box.x)); x < std::min(image.width, int(box.x + box.width)); ++x) {
            const auto& p = image.At(x, y);
            ++all;
            handle += RasterCompare::Within(p, { 200, 200, 220 }, 3) ? 1 : 0;
            dark += RasterCompare::Within(p, { 85, 85, 85 }, 3) ? 1 : 0;
        }
    ASSERT_GT(all, 10000);
    // Eight handles of 12 x 12 at most; the outline one point wide.
    EXPECT_GT(handle, 8 * 40);
    EXPECT_LT(handle, 8 * 13 * 13);
    EXPECT_LT(dark, all / 20);
}

TEST(SlideObjectParts, TheSlideRulerMarksTheActiveObject)
{
    // The plain constructor is refused.
    EXPECT_FALSE(SlideRuler::initWithFrame(GraphicsRect { 0, 0, 300, 18 }));
    Ref<UIView> root = UIView::Create({ 0, 0, 400, 400 });
    Ref<FixedContainer> slideView = FixedContainer::Create({ 30, 40, 300, 200 }, { 10, 20, 100, 50 });
    root->addSubview(*slideView);
    Ref<SlideRuler> horizontal = SlideRuler::initWithFrame({ 0, 0, 400, 18 }, 3);
    Ref<SlideRuler> vertical = SlideRuler::initWithFrame({ 0, 0, 18, 400 }, 3);
    vertical->SetVertical(true);
    for (SlideRuler* ruler : { horizontal.get(), vertical.get() }) {
        root->addSubview(*ruler);
        ruler->setAssociatedView(slideView.get());
        EXPECT_FALSE(ruler->shapeEdgeMarkers()) << "no active object";
    }
    RefPtr<BaseOfficeDocumentFrameView> frame = BaseOfficeDocumentFrameView::initWithFrame({ 0, 0, 1, 1 });
    ASSERT_TRUE(frame);
    frame->setDelegate(slideView.get());
    slideView->addSubview(*frame);
    slideView->setActiveFrameView(frame.get());
    auto h = horizontal->shapeEdgeMarkers();
    ASSERT_TRUE(h);
    EXPECT_DOUBLE_EQ(h->first, 40);
    EXPECT_DOUBLE_EQ(h->second, 140);
    EXPECT_DOUBLE_EQ(h->centre, 90);
    auto v = vertical->shapeEdgeMarkers();
    ASSERT_TRUE(v);
    EXPECT_DOUBLE_EQ(v->first, 60);
    EXPECT_DOUBLE_EQ(v->second, 110);
    EXPECT_DOUBLE_EQ(v->centre, 85);
    slideView->setActiveFrameView(nullptr);
    frame->setDelegate(nullptr);
}

TEST(SlideObjectParts, TheZoomLabelFitsItsTextWithMargins)
{
    Ref<ZoomLabel> label = ZoomLabel::initWithFrame({});
    label->setText(u"150%");
    EXPECT_DOUBLE_EQ(label->font().pointSize(), 18);
    EXPECT_DOUBLE_EQ(label->layer().cornerRadius(), 6);
    const GraphicsSize text = label->textSize();
    const GraphicsSize fits = label->sizeThatFits({});
    EXPECT_DOUBLE_EQ(fits.width, text.width + 20);
    EXPECT_DOUBLE_EQ(fits.height, text.height + 10);
}

} // namespace slide_objects_test
} // namespace kelmo
