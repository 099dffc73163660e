// Golden renders of the plain-text screen on the pad and the phone: bold,
// coloured, underlined and highlighted runs, a list of three levels, a
// selected picture with its handles, a table with shaded cells; the same
// with the keyboard up, the view-only screen, and the round loupe of a
// held finger. KELMO_UPDATE_GOLDENS=1
// writes them anew (look at each before committing it).

#include "PlainTextEditorSupport.h"

#include "App/Classes/WordProcessor/Fonts/PlatformDocumentView.h"
#include "App/Classes/WordProcessor/ImageBlock.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Pictures/GraphicsPictures.h"
#include "App/Classes/WordProcessor/StyleObject.h"
#include "App/Classes/WordProcessor/Table.h"

#include <cstdlib>
#include <filesystem>

namespace kelmo::ptetest {
namespace {

using wp::Paragraph;
using wp::StyleChange;

// Colours are packed as red, green, blue, alpha from the high byte down: 0xCC0000FF is an opaque
// dark red. The default back, 0xFFFFFF00, is white with alpha 0, so a run gets a visible highlight
// only when the caller passes an opaque back such as 0xFFFF00FF.
Ref<StyleChange> Style(bool bold, bool underline, uint32_t colour, uint32_t back = 0xFFFFFF00, double size = 10)
{
    return StyleChange::initWithBold(bold, false, underline, 0, size, colour, back);
}

// Draws the picture in code, so the golden needs no image file. The 30 by 30 ellipse at (15, 5)
// leaves 15 on the left and right and 5 above and below in the 60 by 40 canvas, which makes it a
// centred circle.
Ref<wp::GraphicsPicture> Picture()
{
    RefPtr<GraphicsContext> canvas = GraphicsContext::CreateImageContext({ 60, 40 }, 1);
    canvas->Clear({ 0.2, 0.5, 0.8, 1 });
    canvas->SetFillColor({ 1, 0.8, 0.1, 1 });
    canvas->FillEllipse({ 15, 5, 30, 30 });
    return wp::GraphicsPicture::Create(*canvas->CreateImageSnapshot());
}

// The document of every kind of thing the view draws.
Ref<wp::Document> Showcase(wp::ImageBlock** picture)
{
    // The block handed back through picture is a raw pointer into this document, so the caller has
    // to keep the returned Ref for as long as it uses the block.
    Ref<wp::Document> document = wp::Document::Create();
    Paragraph& runs = document->makeParagraph();
    runs.addTextBlockWithText(u"Bold ", Style(true, false, 0x000000FF).get(), true);
    runs.addTextBlockWithText(u"red ", Style(false, false, 0xCC0000FF).get(), true);
    runs.addTextBlockWithText(u"underlined ", Style(false, true, 0x000000FF).get(), true);
    runs.addTextBlockWithText(u"highlighted", Style(false, false, 0x000000FF, 0xFFFF00FF).get(), true);
    runs.addTextBlockWithText(u" and plain text.", Style(false, false, 0x000000FF).get(), true);
    const std::u16string items[] = { u"First level", u"Second level", u"Third level" };
    for (int level = 1; level <= 3; ++level) {
        Paragraph& item = document->makeParagraph();
        item.addTextBlockWithText(items[level - 1], Style(false, false, 0x000000FF).get(), true);
        item.setBulletedNumber(true, 1);
        item.SetLevel(level);
        // The margin grows with the level, 20, 40 and 60, so the three items step to the right.
        item.leftMargin = 20 * level;
    }
    Paragraph& withPicture = document->makeParagraph();
    withPicture.addTextBlockWithText(u"A picture: ", Style(false, false, 0x000000FF).get(), true);
    wp::InsertionPoint end;
    withPicture.moveInsertionPointToEnd(end);
    withPicture.insertImage(Picture(), end, 1000);
    // The paragraph's own block (it may hold a copy of the one made).
    for (const Ref<wp::BaseChildObject>& node : withPicture.objects())
        if (auto* block = DynamicCast<wp::ImageBlock>(node.get()))
            *picture = block;
    wp::Table& table = document->makeTable();
    for (int r = 0; r < 2; ++r) {
        wp::TableRow& row = table.addRow();
        for (int c = 0; c < 3; ++c) {
            wp::TableCell& cell = row.addCell();
            const std::string text = "Cell " + std::to_string(r) + "." + std::to_string(c);
            // Copying char by char into UTF-16 is enough here because the cell text is plain
            // ASCII.
            cell.addDocumentObject(Paragraph::paragraphWithText(std::u16string(text.begin(), text.end())));
            // A checkerboard: cells 0.0, 0.2 and 1.1 are shaded, the other three keep their
            // default background.
            if ((r + c) % 2 == 0)
                cell.SetCellBackgroundColor(0xD0E0FFFF);
        }
        // Runs once the row has its three cells, so that the widths take them all into account.
        row.updateCellWidths();
    }
    document->addDocumentObject(Paragraph::paragraphWithText(u"After the table."));
    return document;
}

// Builds a new screen and document for each call, so no selection or keyboard state carries over
// between goldens. The options come by value, and setting pad here leaves the caller's copy alone.
void Render(bool pad, ScreenOptions options, const std::string& name, bool keyboard)
{
    options.pad = pad;
    ScreenFixture screen("x\n", options);
    wp::ImageBlock* picture = nullptr;
    Ref<wp::Document> document = Showcase(&picture);
    DocumentView& view = *screen.editor->documentView();
    view.setDocument(document.get());
    // Must follow setDocument, since the block belongs to the document that the view now shows.
    view.setSelectedImageBlock(picture);
    if (keyboard)
        screen.showKeyboard(pad ? 264 : 216);
    // Harness time moves on after the document, selection and keyboard are set, so the render
    // shows the screen after that step.
    screen.harness->advance(0.1);
    RefPtr<GraphicsContext> image = screen.harness->render(1);
    ASSERT_TRUE(image);
    // The suffix keeps the two devices apart: "showcase" gives showcase_phone and showcase_pad.
    ExpectGolden(*image, name + (pad ? "_pad" : "_phone"));
    // Locals are destroyed in reverse order, so document goes before screen; the view lets go of
    // it first.
    view.setDocument(nullptr);
}

TEST(PlainTextGolden, TheShowcase)
{
    for (bool pad : { false, true })
        Render(pad, {}, "showcase", false);
}

TEST(PlainTextGolden, TheKeyboardUp)
{
    for (bool pad : { false, true })
        Render(pad, {}, "keyboard", true);
}

TEST(PlainTextGolden, ViewOnly)
{
    ScreenOptions options;
    options.viewOnly = true;
    for (bool pad : { false, true })
        Render(pad, options, "view_only", false);
}

TEST(PlainTextGolden, TheRoundLoupeOfAHeldFinger)
{
    // The app's fonts before the text is read, as at the app's start.
    wp::RegisterAppFontList();
    for (bool pad : { false, true }) {
        ScreenOptions options;
        options.pad = pad;
        ScreenFixture screen(
            "A hold of half a second over these words shows the round loupe above the finger.\n"
            "Second line of the text.\nThird line.\nFourth line, where the finger holds.\nFifth line.\n",
            options);
        DocumentView& view = *screen.editor->documentView();
        view.becomeFirstResponder();
        UITestHarness& h = *screen.harness;
        // The point is given in the view's own coordinates and converted for the harness; the
        // release below uses the same point, so the finger never moves.
        h.touchDown(1, h.pointInView(view, { 60, 100 }));
        // Just over the half second of the hold.
        h.advance(0.55);
        // Checked before the render, so a hold that was not recognised fails here and not as a
        // puzzling image difference.
        ASSERT_TRUE(view.longPress);
        RefPtr<GraphicsContext> image = h.render(1);
        ASSERT_TRUE(image);
        ExpectGolden(*image, std::string("loupe") + (pad ? "_pad" : "_phone"));
        // The finger lifts only after the image is taken, because the loupe belongs to the held
        // touch.
        h.touchUp(1, h.pointInView(view, { 60, 100 }));
    }
}

} // namespace
} // namespace kelmo::ptetest
