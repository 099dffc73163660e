/*
 * Checks how drawings sit in a document model: floating items hung on anchors, and inline items
 * standing in the text. Most tests build a Page, change an item through its setters or the
 * document's insert calls, then compare three things: the model's values, the length of the undo
 * list, and the calls that reached RecordingModifier, which stands where the DOCX backing would.
 * DOC-backed cases look at the anchor record or the stored item edits instead. Expected calls are
 * compared as text, so Num's number format and the order of recorded values are part of each
 * expectation. Baselines are taken after setup, because setup may itself mirror or record.
 */
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/DOC/DOCDocument.h"
#include "Engine/Document/Tree/DocSerializeHelper.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/DocumentTextFrameProperties.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/DocumentBase/DocumentModifier.h"
#include "Engine/OfficeBinary/OfficeArtSpContainer.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "tools/kelmo/DocumentViews.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Index that appends. Page passes it for its section, paragraphs and text runs, so the tree grows
// in the order of the given texts.
constexpr uint32_t kFloatingAtEnd = BaseChildObject1::kAppend;

// Prints with the stream's default six significant digits: 0.25 gives "0.25", 1.0 gives "1" and a
// bool gives "1" or "0". Larger integers lose digits: 0x336699FF is 862362111 and prints as
// "8.62362e+08", so two nearby colours can give the same text.
std::string Num(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// Records what reaches the DOCX backing, as "Name(offset,values...)", with
// the element each call was addressed to.
class RecordingModifier final : public DocumentModifier {
public:
    // Takes over the reference the new object starts with. The constructor is private, so
    // instances come from here and are reference counted from the start.
    static Ref<RecordingModifier> Create() { return adoptRef(new RecordingModifier()); }
    // Runs in step with elements: Record adds one entry to both, so calls[i] was addressed to
    // elements[i].
    std::vector<std::string> calls;
    std::vector<const Object*> elements;
    // Grows on MoveContent alone, so its indexes don't match those of calls. Right after a single
    // move, back() is that move's destination.
    std::vector<const Object*> destinations;

    bool HasBacking() const override { return true; }
// Needs parameters named element and offset in the method that uses it, and turns the method name
// into the recorded text. It expands to two statements ending in a return, so it has to be the
// last thing in a body, and anything placed after it would not run. With no values the list is
// empty, as in "DeleteFloatingItem(4)".
#define KELMO_FLOATING_RECORD(NAME, ...)                                                                               \
    Record(element, #NAME, offset, { __VA_ARGS__ });                                                                   \
    return true
    bool SetFloatingItemRotation(Object* element, uint32_t offset, double v) override
    {
        KELMO_FLOATING_RECORD(SetFloatingItemRotation, Num(v));
    }
    bool SetFloatingItemFlipX(Object* element, uint32_t offset, bool v) override
    {
        KELMO_FLOATING_RECORD(SetFloatingItemFlipX, Num(v));
    }
    bool SetFloatingItemFlipY(Object* element, uint32_t offset, bool v) override
    {
        KELMO_FLOATING_RECORD(SetFloatingItemFlipY, Num(v));
    }
    // Values are written in parameter order. At offset 4 with c 255, t 0.75, s 0 and a 1 the text
    // is "SetFloatingItemBorder(4,255,0.75,0,1)", which is what showing a rectangle's border is
    // expected to give.
    bool SetFloatingItemBorder(Object* element, uint32_t offset, uint32_t c, double t, int s, double a) override
    {
        KELMO_FLOATING_RECORD(SetFloatingItemBorder, Num(c), Num(t), Num(s), Num(a));
    }
    bool RemoveFloatingItemBorder(Object* element, uint32_t offset) override
    {
        KELMO_FLOATING_RECORD(RemoveFloatingItemBorder);
    }
    bool SetFloatingItemOpacity(Object* element, uint32_t offset, double v) override
    {
        KELMO_FLOATING_RECORD(SetFloatingItemOpacity, Num(v));
    }
    bool SetFloatingItemFillType(Object* element, uint32_t offset, int t, uint32_t c, double a) override
    {
        KELMO_FLOATING_RECORD(SetFloatingItemFillType, Num(t), Num(c), Num(a));
    }
    bool SetFloatingItemFillColor(Object* element, uint32_t offset, uint32_t c) override
    {
        KELMO_FLOATING_RECORD(SetFloatingItemFillColor, Num(c));
    }
    // The first three values belong to the start of the line and the last three to its end.
    // Setting end style 2 on a new line gives "(4,0,0.2,0.2,2,0.2,0.2)", with the 2 in fourth
    // place.
    bool SetFloatingItemArrows(
        Object* element, uint32_t offset, int ss, double sl, double sw, int es, double el, double ew) override
    {
        KELMO_FLOATING_RECORD(SetFloatingItemArrows, Num(ss), Num(sl), Num(sw), Num(es), Num(el), Num(ew));
    }
    bool SetFloatingLineConnectorType(Object* element, uint32_t offset, int v) override
    {
        KELMO_FLOATING_RECORD(SetFloatingLineConnectorType, Num(v));
    }
    bool SetFloatingLineConnectionPoint(Object* element, uint32_t offset, double v) override
    {
        KELMO_FLOATING_RECORD(SetFloatingLineConnectionPoint, Num(v));
    }
    bool SetFloatingRectangleRoundedCorners(Object* element, uint32_t offset, bool f, double r) override
    {
        KELMO_FLOATING_RECORD(SetFloatingRectangleRoundedCorners, Num(f), Num(r));
    }
    bool SetFloatingTriangleApexRatio(Object* element, uint32_t offset, double v) override
    {
        KELMO_FLOATING_RECORD(SetFloatingTriangleApexRatio, Num(v));
    }
    bool SetFloatingShapeTextAlignment(Object* element, uint32_t offset, int v) override
    {
        KELMO_FLOATING_RECORD(SetFloatingShapeTextAlignment, Num(v));
    }
    // The text object is left out of the record, since a pointer has no stable printed form. A
    // test can see that the call came, not which text it carried.
    bool SetFloatingShapeText(Object* element, uint32_t offset, Object*) override
    {
        KELMO_FLOATING_RECORD(SetFloatingShapeText);
    }
    bool SetFloatingRectangleTextBox(Object* element, uint32_t offset, bool v) override
    {
        KELMO_FLOATING_RECORD(SetFloatingRectangleTextBox, Num(v));
    }
    // The four right-to-left setters report failure and record nothing, so such a call leaves no
    // trace in calls.
    bool SetSectionRTL(Object*, bool) override
    {
        return false;
    }
    bool SetParagraphRTL(Object*, bool) override
    {
        return false;
    }
    bool SetTableRTL(Object*, bool) override
    {
        return false;
    }
    bool SetParagraphTextRTL(Object*, uint32_t, uint32_t, bool) override
    {
        return false;
    }

    bool SetFloatingItemAnchorHorizontalAlignment(Object* element, uint32_t offset, int a, int r) override
    {
        KELMO_FLOATING_RECORD(SetFloatingItemAnchorHorizontalAlignment, Num(a), Num(r));
    }
    bool SetFloatingItemAnchorVerticalAlignment(Object* element, uint32_t offset, int a, int r) override
    {
        KELMO_FLOATING_RECORD(SetFloatingItemAnchorVerticalAlignment, Num(a), Num(r));
    }
    bool SetFloatingItemAnchorAbsoluteLeft(Object* element, uint32_t offset, double x, int r) override
    {
        KELMO_FLOATING_RECORD(SetFloatingItemAnchorAbsoluteLeft, Num(x), Num(r));
    }
    bool SetFloatingItemAnchorAbsoluteTop(Object* element, uint32_t offset, double x, int r) override
    {
        KELMO_FLOATING_RECORD(SetFloatingItemAnchorAbsoluteTop, Num(x), Num(r));
    }
    // Carries the fraction, what it is relative to, and the resulting length in inches. A quarter
    // of a 6 inch text width is recorded as "(4,0.25,1,1.5)".
    bool SetFloatingItemAnchorPercentageLeft(Object* element, uint32_t offset, double f, int r, double x) override
    {
        KELMO_FLOATING_RECORD(SetFloatingItemAnchorPercentageLeft, Num(f), Num(r), Num(x));
    }
    bool SetFloatingItemAnchorPercentageTop(Object* element, uint32_t offset, double f, int r, double x) override
    {
        KELMO_FLOATING_RECORD(SetFloatingItemAnchorPercentageTop, Num(f), Num(r), Num(x));
    }
    bool SetFloatingItemAnchorAbsoluteWidth(Object* element, uint32_t offset, double x) override
    {
        KELMO_FLOATING_RECORD(SetFloatingItemAnchorAbsoluteWidth, Num(x));
    }
    bool SetFloatingItemAnchorAbsoluteHeight(Object* element, uint32_t offset, double x) override
    {
        KELMO_FLOATING_RECORD(SetFloatingItemAnchorAbsoluteHeight, Num(x));
    }
    bool SetFloatingItemAnchorPercentageWidth(Object* element, uint32_t offset, double f, int r, double x) override
    {
        KELMO_FLOATING_RECORD(SetFloatingItemAnchorPercentageWidth, Num(f), Num(r), Num(x));
    }
    bool SetFloatingItemAnchorPercentageHeight(Object* element, uint32_t offset, double f, int r, double x) override
    {
        KELMO_FLOATING_RECORD(SetFloatingItemAnchorPercentageHeight, Num(f), Num(r), Num(x));
    }
    bool SetFloatingItemWrapType(Object* element, uint32_t offset, int w, int t) override
    {
        KELMO_FLOATING_RECORD(SetFloatingItemWrapType, Num(w), Num(t));
    }
    bool SetFloatingItemBelowText(Object* element, uint32_t offset, bool b) override
    {
        KELMO_FLOATING_RECORD(SetFloatingItemBelowText, Num(b));
    }
    bool SetFloatingItemZOrder(Object* element, uint32_t offset, uint32_t z, bool b) override
    {
        KELMO_FLOATING_RECORD(SetFloatingItemZOrder, Num(z), Num(b));
    }
    bool DeleteFloatingItem(Object* element, uint32_t offset) override
    {
        KELMO_FLOATING_RECORD(DeleteFloatingItem);
    }
    // The image object isn't recorded. The expectation for a new inline picture is therefore just
    // its offset, "InsertImage(2)".
    bool InsertImage(Object* element, uint32_t offset, Object*) override
    {
        KELMO_FLOATING_RECORD(InsertImage);
    }
    bool AddFloatingImage(Object* element, uint32_t offset, double l, double t, Object*) override
    {
        KELMO_FLOATING_RECORD(AddFloatingImage, Num(l), Num(t));
    }
    bool SetImageWidth(Object* element, uint32_t offset, double x) override
    {
        KELMO_FLOATING_RECORD(SetImageWidth, Num(x));
    }
    // The inline flag follows the type and prints as 1 or 0. An inline shape of type 8 reads
    // "(2,8,1,0,0,1.5,0.5)" with zeros for its place, while a floating one carries its real left
    // and top.
    bool AddShape(
        Object* element, uint32_t offset, int type, bool isInline, double l, double t, double w, double h) override
    {
        KELMO_FLOATING_RECORD(AddShape, Num(type), Num(isInline), Num(l), Num(t), Num(w), Num(h));
    }
    // Drops the second object and the second offset and keeps the count, so the text tells how
    // much was deleted and from where it started.
    bool DeleteContent(Object* element, uint32_t offset, Object*, uint32_t, uint32_t count) override
    {
        KELMO_FLOATING_RECORD(DeleteContent, Num(count));
    }
    // The destination element is kept apart, beside the source's.
    bool MoveContent(Object* element, uint32_t offset, Object* to, uint32_t toOffset, uint32_t count) override
    {
        // Has to come before the macro, which returns from the method.
        destinations.push_back(to);
        KELMO_FLOATING_RECORD(MoveContent, Num(toOffset), Num(count));
    }
#undef KELMO_FLOATING_RECORD

    // The calls since the last look, cleared.
    std::vector<std::string> Take()
    {
        // Empties all three lists together. Clearing calls alone would shift the pairing of
        // calls[i] with elements[i] for whatever is recorded next. A test that needs the elements
        // has to read them before calling this.
        std::vector<std::string> taken;
        taken.swap(calls);
        elements.clear();
        destinations.clear();
        return taken;
    }

private:
    RecordingModifier() = default;
    // Joins offset and values with commas and no spaces: offset 4 with "2" and "0" becomes
    // "SetFloatingItemWrapType(4,2,0)". Expected strings have to follow this spacing exactly.
    void Record(Object* element, const char* name, uint32_t offset, std::vector<std::string> values)
    {
        std::string call = std::string(name) + "(" + std::to_string(offset);
        for (const std::string& value : values)
            call += "," + value;
        calls.push_back(call + ")");
        elements.push_back(element);
    }
};

// Picks which backing Page attaches to its document; None attaches neither.
enum class Backing { None, DOC, DOCX };

// One section on 8.5 x 11 in paper with 1.25 in side margins and 1 in top
// and 0.75 in bottom margins, holding paragraphs of text; anchors and
// inline items are added into them. Each paragraph has its DOCX element.
struct Page {
    // With the default texts each paragraph is five glyphs long, four letters and the paragraph's
    // end, so the second one starts at document offset 5. Several expected offsets below rest on
    // that count.
    explicit Page(Backing backing = Backing::None, std::vector<std::u16string> texts = { u"abcd", u"efgh" })
    {
        section = content->NewSection_(kFloatingAtEnd);
        PaperInfo* paper = section->GetOrCreatePaperInfo();
        paper->SetWidth_(8.5);
        paper->SetHeight_(11);
        // The margins leave a text width of 8.5 - 1.25 - 1.25 = 6 inches. Top and bottom differ,
        // so a vertical result shows which of the two margins was used.
        MarginInfo* margins = section->GetMarginInfoForWriting();
        margins->SetLeftMargin_(1.25);
        margins->SetRightMargin_(1.25);
        margins->SetTopMargin_(1);
        margins->SetBottomMargin_(0.75);
        // '|' separates runs.
        for (const std::u16string& text : texts) {
            Paragraph1* paragraph = section->NewParagraph(kFloatingAtEnd);
            size_t from = 0;
            // For "ab|cd" the first pass cuts "ab" with the bar at 2, the second finds no bar and
            // takes "cd" up to 5, and from then becomes 6 and ends the loop. The test is <= rather
            // than <, so an empty text still gets one empty run and a trailing bar gives an empty
            // last run.
            for (size_t bar = text.find(u'|'); from <= text.size(); bar = text.find(u'|', from)) {
                size_t to = bar == std::u16string::npos ? text.size() : bar;
                paragraph->AddObject_(TextRun::Create(text.substr(from, to - from)), kFloatingAtEnd);
                from = to + 1;
            }
            // A separate blank object for each paragraph. Its content is unused; tests compare its
            // address to tell which paragraph a mirrored call was sent to.
            paragraph->m_pDOCXDocumentObject_ = MutableData::Create();
            paragraphs.push_back(paragraph);
        }
        // The tree was built by direct inserts, so the content's cache is dropped before offsets
        // or anchors are looked up. Float and Inline do the same after their own inserts.
        content->ClearCache();
        // Both backings exist in every Page, but just the chosen one is attached. With DOC or None
        // the recorder is unreachable from the document and its list stays empty.
        if (backing == Backing::DOC)
            document->m_pDOCDocument = doc.get();
        else if (backing == Backing::DOCX)
            document->m_pOfficeDocumentModifier = docx.get();
    }

    // A floating item with the graphic (none: without one) at index of the
    // paragraph.
    FloatingItem& Float(uint32_t paragraph, uint32_t index, RefPtr<KelmoObjectBase> graphic, uint32_t z = 0)
    {
        // The index counts the paragraph's children, not glyphs. Index 1 in "abcd" lies behind the
        // single run, at glyph offset 4; in "ab|cd" it lies between the runs, at offset 2.
        Ref<ObjectAnchor> anchor = ObjectAnchor::Create();
        Ref<FloatingItem> item = FloatingItem::Create(anchor.get());
        if (graphic)
            item->SetGraphic_(graphic.get());
        // Anchor and item are linked both ways: the item was created with the anchor, and the
        // anchor is now given the item. Graphic and z-order are also in place before the anchor
        // enters the paragraph, so the tree never holds a half-built one.
        anchor->SetFloatingItem_(item.get());
        anchor->SetZOrder_(z);
        paragraphs[paragraph]->AddObject_(anchor.get(), index);
        content->ClearCache();
        // The local references end here. The returned item lives on because the paragraph keeps
        // the anchor and the anchor keeps the item.
        return *item;
    }
    // Takes the same kind of child index as Float, but the item goes into the paragraph itself,
    // with no anchor and no z-order.
    InlineItem& Inline(uint32_t paragraph, uint32_t index, RefPtr<KelmoObjectBase> graphic)
    {
        Ref<InlineItem> item = InlineItem::Create();
        if (graphic)
            item->SetGraphic_(graphic.get());
        paragraphs[paragraph]->AddObject_(item.get(), index);
        content->ClearCache();
        return *item;
    }
    // The measure for "recorded one step": an edit adds to it, undo lowers it again and redo
    // raises it. Comparing it with an earlier reading avoids counting the steps of the setup.
    uint32_t UndoCount() const { return document->GetUndoManager()->GetUndoListLength(); }
    bool Undo() { return document->GetUndoManager()->Undo(nullptr); }
    bool Redo() { return document->GetUndoManager()->Redo(nullptr); }

    // Declared before content, which is read from it. Members are initialised in declaration
    // order, so swapping the two would read an unset document.
    Ref<Document1> document = Document1::CreateEmpty();
    DocumentContent* content = document->GetDocumentContent();
    Section1* section = nullptr;
    // Plain pointers in the order of the given texts; the section holds the paragraphs. Tests use
    // the index here as the paragraph number.
    std::vector<Paragraph1*> paragraphs;
    Ref<DOCDocument> doc = DOCDocument::Create();
    Ref<RecordingModifier> docx = RecordingModifier::Create();
};

// Makes a new graphic on each call, so two items never share one. The preset name "rect" matters
// to the case that sets it again as "RECT" and expects no change.
Ref<KelmoObjectBase> Rectangle()
{
    return DorvelRectangle::Create(nullptr, KSTR("rect"));
}

// One inch square at full scale: sizes are in twips, 1,440 to the inch, and the ratio is in
// thousandths. A ratio of 500 means the picture is shown at half its original size.
Ref<KelmoImage> Picture(uint16_t ratio = 1000)
{
    Ref<KelmoImage> picture = KelmoImage::Create(nullptr, KSTR("rect"));
    ImageAttributes1* image = picture->GetImageAttributes();
    image->m_usXRatio = ratio;
    image->m_usYRatio = ratio;
    image->m_uiOriginalWidth = 1440;
    image->m_uiOriginalHeight = 1440;
    return picture;
}

} // namespace

// ---- Placement ----

TEST(FloatingItems, PlacementGettersFollowAlignmentRelativeToAndPaper)
{
    // Expected values are inches as the getters return them, whether the setter was given a
    // length, a fraction or an alignment.
    struct Case {
        const char* what;
        std::function<void(FloatingItem&)> set;
        double left, top, width, height;
    };
    const Case cases[] = {
        { "a new item", [](FloatingItem&) {}, 0, 0, 0, 0 },
        { "centre ignores the stored offset",
            [](FloatingItem& f) {
                // The offset is stored first and then overruled, so a left of 0 shows that the
                // alignment decides and the 3 is not returned.
                f.SetAbsoluteOrPercentageLeft_(3);
                f.SetHorizontalAlignment_(FloatingItem::kAlignCenter);
            },
            0, 0, 0, 0 },
        { "absolute offsets and size in inches",
            [](FloatingItem& f) {
                // The second argument, 2, measures from the page. Absolute values come back
                // unchanged, whatever the paper size.
                f.DoSetAbsoluteLeft(1.5, 2);
                f.DoSetAbsoluteTop(2.5, 2);
                f.DoSetAbsoluteWidth(3);
                f.DoSetAbsoluteHeight(4);
            },
            1.5, 2.5, 3, 4 },
        { "a quarter of the text width, from the margin", [](FloatingItem& f) { f.DoSetPercentageLeft(0.25, 1); }, 1.5,
            0, 0, 0 },
        { "percentages of the page",
            [](FloatingItem& f) {
                // Fractions of the 8.5 x 11 page: 0.5 x 11 = 5.5 for the top, 0.5 x 8.5 = 4.25 for
                // the width and 0.1 x 11 = 1.1 for the height.
                f.DoSetPercentageTop(0.5, 2);
                f.DoSetPercentageWidth(0.5, 2);
                f.DoSetPercentageHeight(0.1, 2);
            },
            0, 5.5, 4.25, 1.1 },
        { "column and character measure nothing",
            [](FloatingItem& f) {
                // These two references have no length to take a fraction of, so half of either is
                // 0.
                f.DoSetPercentageLeft(0.5, 3);
                f.DoSetPercentageTop(0.5, 4);
            },
            0, 0, 0, 0 },
        // Inside margin: the right margin for the left position, the left
        // for the width; outside margin: the top margin for the top, the
        // bottom for the height.
        { "inside and outside margins",
            [](FloatingItem& f) {
                // The fraction is 1, so each result is the whole margin. The side margins are both
                // 1.25, so left and width agree; vertically the margins differ, and the top gives
                // 1 where the height gives 0.75.
                f.DoSetPercentageLeft(1, 7);
                f.DoSetPercentageWidth(1, 7);
                f.DoSetPercentageTop(1, 8);
                f.DoSetPercentageHeight(1, 8);
            },
            1.25, 1, 1.25, 0.75 },
        { "inside margin vertically is the bottom one", [](FloatingItem& f) { f.DoSetPercentageTop(1, 7); }, 0, 0.75, 0,
            0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new page for each case, so a value set by one row can't reach the next.
        Page page;
        FloatingItem& item = page.Float(0, 1, Rectangle());
        c.set(item);
        // Compared with a tolerance of a few last digits, because a product such as 0.1 x 11 has
        // no exact binary value.
        EXPECT_DOUBLE_EQ(item.GetLeft(), c.left);
        EXPECT_DOUBLE_EQ(item.GetTop(), c.top);
        EXPECT_DOUBLE_EQ(item.GetWidth(), c.width);
        EXPECT_DOUBLE_EQ(item.GetHeight(), c.height);
        // The right edge is not stored in the cases. It has to follow from left and width, also
        // when those come from percentages.
        EXPECT_DOUBLE_EQ(item.GetRight(), c.left + c.width);
    }

    Page page;
    FloatingItem& item = page.Float(0, 1, Rectangle());
    // Starting values that other tests lean on: setting wrap type 1 or below-text false on a new
    // item counts as no change. Alignment 6 is also what SetAbsoluteExtent leaves behind.
    EXPECT_EQ(item.GetWrapType(), 1);
    EXPECT_FALSE(item.GetBelowText());
    EXPECT_EQ(item.GetHorizontalAlignment(), 6);
    EXPECT_EQ(item.GetVerticalAlignment(), 6);
    EXPECT_EQ(item.GetHorizontalRelativeTo(), 3);
    EXPECT_EQ(item.GetVerticalRelativeTo(), 3);
    EXPECT_EQ(item.GetWidthType(), 0);
    // Percentages report 0 as absolute values and the other way round.
    item.DoSetPercentageLeft(0.25, 1);
    // The fraction must not leak out as a length: 0.25 is not a quarter of an inch.
    EXPECT_EQ(item.GetAbsoluteLeft(), 0);
    EXPECT_EQ(item.GetPercentageLeft(), 0.25);
    // A page of size 0 gives 0, not a division by it.
    page.section->GetOrCreatePaperInfo()->SetWidth_(0);
    // Both side margins go to 0 as well, so the text width is 0 - 0 - 0 = 0. With the old margins
    // it would be -2.5, and a quarter of that is not 0.
    page.section->GetMarginInfoForWriting()->SetLeftMargin_(0);
    page.section->GetMarginInfoForWriting()->SetRightMargin_(0);
    EXPECT_EQ(item.GetLeft(), 0);
}

TEST(FloatingItems, PercentagePlacementMirrorsTheFractionAndTheLength)
{
    Page page(Backing::DOCX);
    // Placed in the second paragraph on purpose: in the document the anchor is at 5 + 4 = 9, but
    // the backing has to be given 4, counted from its own paragraph.
    FloatingItem& item = page.Float(1, 1, Rectangle());
    // The mirrored length is the fraction worked out: 0.25 x 6 = 1.5 here and 0.5 x 8.5 = 4.25 for
    // the width. The alignment call has no length to send.
    item.DoSetPercentageLeft(0.25, 1);
    item.DoSetHorizontalAlignment(3, 2);
    item.DoSetPercentageWidth(0.5, 2);
    // The anchor sits 4 glyphs into its paragraph.
    EXPECT_EQ(page.docx->Take(),
        (std::vector<std::string> { "SetFloatingItemAnchorPercentageLeft(4,0.25,1,1.5)",
            "SetFloatingItemAnchorHorizontalAlignment(4,3,2)", "SetFloatingItemAnchorPercentageWidth(4,0.5,2,4.25)" }));
    // Take above cleared the elements along with the calls.
    EXPECT_EQ(page.docx->elements.size(), 0u);
    // A DOC-backed document keeps these in the model only.
    Page docPage(Backing::DOC);
    // For DOC the setter still changes the value the getter returns, but leaves no entry among the
    // document's item edits.
    FloatingItem& other = docPage.Float(0, 1, Rectangle());
    other.DoSetAbsoluteLeft(1, 1);
    EXPECT_TRUE(docPage.doc->GetItemEdits().empty());
    EXPECT_EQ(other.GetLeft(), 1);
}

TEST(FloatingItems, DOCAnchorRectangleIsInTwipsHeldToSixteenBits)
{
    struct Case {
        // Input is left, top, width and height in inches, while the record holds edges. Right is
        // therefore left plus width and bottom is top plus height.
        double left, top, width, height;
        int16_t l, t, r, b;
    };
    // In the first row, left 1 and width 2 give a right edge of 3 x 1440 = 4320. In the second,
    // 0.0003 inch is 0.432 twip, under half a twip, so right equals left. In the third, 30 x 1440
    // = 43,200 is past 32,767; wrapped to 16 bits it would read -22,336.
    const Case cases[] = {
        { 1, 0.5, 2, 1, 1440, 720, 4320, 2160 },
        { -0.5, 0, 0.0003, 0, -720, 0, -720, 0 },
        // Beyond what the record holds: kept at its limit, never wrapped.
        { 30, 1, 30, 1, 32767, 1440, 32767, 2880 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        Page page(Backing::DOC);
        FloatingItem& item = page.Float(0, 2, Rectangle());
        // The record has to exist at the anchor's DOC offset before the edit, so it is added by
        // hand. The lookup after the edit uses the same offset.
        page.doc->AddShapeAnchor_(item.GetObjectAnchor()->GetDOCOffset(), {});
        // Passes the anchor's present offset, so the anchor stays where it is and the edit comes
        // down to the rectangle.
        item.SetAbsoluteExtent(item.GetObjectAnchor()->GetGlyphOffset(), c.left, c.top, c.width, c.height);
        auto* spa = page.doc->FindMainDocumentSpa(item.GetObjectAnchor()->GetDOCOffset());
        // Fatal, because the lines after it read through the pointer.
        ASSERT_NE(spa, nullptr);
        EXPECT_EQ(spa->left, c.l);
        EXPECT_EQ(spa->top, c.t);
        EXPECT_EQ(spa->right, c.r);
        EXPECT_EQ(spa->bottom, c.b);
        EXPECT_EQ(spa->bx, 2);
        EXPECT_EQ(spa->by, 2);
    }
}

// ---- Edits, undo and mirrors ----

TEST(FloatingItems, WrapAndBelowTextRecordAndMirrorOnlyChanges)
{
    Page page(Backing::DOCX);
    FloatingItem& item = page.Float(0, 1, Rectangle());
    uint32_t before = page.UndoCount();
    // Both values equal the starting ones, so neither a step nor a mirrored call may appear.
    // Without that check, repeating a setting would fill the undo list with steps that do nothing.
    item.SetWrapType(1);
    item.SetBelowText(false);
    EXPECT_EQ(page.UndoCount(), before);
    EXPECT_TRUE(page.docx->Take().empty());

    item.SetWrapType(2);
    item.SetBelowText(true);
    EXPECT_EQ(page.UndoCount(), before + 2);
    EXPECT_EQ(page.docx->Take(),
        (std::vector<std::string> { "SetFloatingItemWrapType(4,2,0)", "SetFloatingItemBelowText(4,1)" }));
    // The two undos run in reverse order, so the backing sees below-text restored first and the
    // wrap type second.
    ASSERT_TRUE(page.Undo());
    ASSERT_TRUE(page.Undo());
    EXPECT_EQ(item.GetWrapType(), 1);
    EXPECT_FALSE(item.GetBelowText());
    EXPECT_EQ(page.docx->Take(),
        (std::vector<std::string> { "SetFloatingItemBelowText(4,0)", "SetFloatingItemWrapType(4,1,0)" }));
    // Redoes just the older of the two steps: the wrap type is 2 again while below-text is still
    // off.
    ASSERT_TRUE(page.Redo());
    EXPECT_EQ(item.GetWrapType(), 2);

    // DOC: the anchor record's wr code and flag.
    Page docPage(Backing::DOC);
    FloatingItem& docItem = docPage.Float(0, 1, Rectangle());
    docPage.doc->AddShapeAnchor_(docItem.GetObjectAnchor()->GetDOCOffset(), {});
    auto* spa = docPage.doc->FindMainDocumentSpa(docItem.GetObjectAnchor()->GetDOCOffset());
    // Each pair is an item's wrap type and the code expected in the record. The order counts: a
    // new item has wrap type 1, so going 0, 2, 1 makes every call a real change. Starting with 1
    // would be a no-op and write nothing.
    const std::pair<int32_t, int32_t> codes[] = { { 0, 3 }, { 2, 1 }, { 1, 2 } };
    for (auto [wrap, wr] : codes) {
        docItem.SetWrapType(wrap);
        EXPECT_EQ(spa->wr, wr) << wrap;
    }
    docItem.SetBelowText(true);
    EXPECT_TRUE(spa->fBelowText);
}

TEST(FloatingItems, AbsoluteExtentMovesTheAnchorWithinAndAcrossParagraphs)
{
    struct Case {
        const char* what;
        // Counted with the anchor already taken from its old place. Moving to 4 in "ab*cd" ends as
        // "abcd*"; before the move that gap is at 5, since the anchor itself still takes up
        // position 2, and so the package's call says 5.
        uint32_t to;
        // Paragraph texts with the anchor as '*', after the move.
        std::u16string first, second;
        // The package's move: from the anchor's place in paragraph 0 to
        // the paragraph and offset counted before the move; "" for none.
        const char* move;
        // Names the paragraph whose element must be the destination. Offset 7 is 5 glyphs for
        // "abcd" and its end plus 2 more, so the anchor lands in paragraph 1 and the package's
        // call has the local offset 2.
        uint32_t toParagraph;
    };
    // The anchor starts at offset 2 ("ab*cd"); the offset is the anchor's
    // own after the move.
    const Case cases[] = {
        { "the same place", 2, u"ab*cd", u"efgh", "", 0 },
        { "earlier in the paragraph", 1, u"a*bcd", u"efgh", "MoveContent(2,1,1)", 0 },
        { "later in the paragraph", 4, u"abcd*", u"efgh", "MoveContent(2,5,1)", 0 },
        { "into the next paragraph", 7, u"abcd", u"ef*gh", "MoveContent(2,2,1)", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two runs, so child index 1 falls between them and the anchor starts at glyph offset 2.
        // The assertion after it guards that start, as all the expected moves count from it.
        Page page(Backing::DOCX, { u"ab|cd", u"efgh" });
        FloatingItem& item = page.Float(0, 1, Rectangle());
        ASSERT_EQ(item.GetObjectAnchor()->GetGlyphOffset(), 2u);
        // Leaves a percentage in place, so the later left of 1 proves that the extent replaced it
        // and not merely that nothing was there before.
        item.DoSetPercentageLeft(0.5, 1);
        uint32_t before = page.UndoCount();
        // Drops the setter's own mirrored call. From here on, calls holds what the extent edit
        // writes.
        page.docx->Take();
        ObjectAnchor* anchor = item.SetAbsoluteExtent(c.to, 1, 2, 3, 0.5);
        std::vector<std::string> moves;
        // Walks by index because the element is found at the same place in its own list. Other
        // calls, such as those for position and size, are let through unchecked; this loop looks
        // at names that start with MoveContent.
        for (size_t i = 0; i < page.docx->calls.size(); ++i) {
            if (page.docx->calls[i].rfind("MoveContent", 0) == 0) {
                moves.push_back(page.docx->calls[i]);
                EXPECT_EQ(page.docx->elements[i], page.paragraphs[0]->m_pDOCXDocumentObject_.get());
                EXPECT_EQ(page.docx->destinations.back(), page.paragraphs[c.toParagraph]->m_pDOCXDocumentObject_.get());
            }
        }
        // An empty expected text means no move at all: staying at the same offset must not move
        // the drawing in the package.
        EXPECT_EQ(moves, *c.move ? std::vector<std::string> { c.move } : std::vector<std::string> {});
        // The returned anchor must be the one the item now hangs on, also after a change of
        // paragraph.
        ASSERT_EQ(anchor, item.GetObjectAnchor());
        EXPECT_EQ(anchor->GetGlyphOffset(), c.to);
        // Move, position and size count as one step, so a single undo below restores them
        // together.
        EXPECT_EQ(page.UndoCount(), before + 1);
        // Renders a paragraph with '*' for an anchor and the text of its runs. Runs are joined
        // without a mark, so how the move splits them doesn't affect the comparison.
        auto text = [](Paragraph1* p) {
            std::u16string out;
            for (uint32_t i = 0; i < p->GetObjectCount(); ++i) {
                BaseChildObject1* child = p->GetObject(i);
                if (child->IsKind(NodeKind::ObjectAnchor))
                    out += u'*';
                else if (child->IsKind(NodeKind::TextRun))
                    out += static_cast<TextRun*>(child)->GetText_()->View();
            }
            return out;
        };
        EXPECT_EQ(text(page.paragraphs[0]), c.first);
        EXPECT_EQ(text(page.paragraphs[1]), c.second);
        // The alignments are back at 6 and the left reads as an absolute inch value; the
        // percentage set earlier no longer has a say.
        EXPECT_EQ(item.GetHorizontalAlignment(), 6);
        EXPECT_EQ(item.GetVerticalAlignment(), 6);
        EXPECT_EQ(item.GetLeft(), 1);
        EXPECT_EQ(item.GetHeight(), 0.5);
        double l, t, r, b;
        // The graphic's extent starts at (0, 0) although the item stands at (1, 2). Only width and
        // height pass on to it, counted from the item's own corner.
        item.GetGraphic()->GetExtent(&l, &t, &r, &b);
        EXPECT_EQ(l, 0);
        EXPECT_EQ(t, 0);
        EXPECT_DOUBLE_EQ(r, 3);
        EXPECT_DOUBLE_EQ(b, 0.5);
        // The anchor list must show the moved anchor once, not at both its old and its new place.
        EXPECT_EQ(page.content->GetObjectAnchors().size(), 1u);

        // Clears the forward move, so the count below covers the undo's calls alone.
        page.docx->Take();
        ASSERT_TRUE(page.Undo());
        EXPECT_EQ(text(page.paragraphs[0]), u"ab*cd");
        // Undo moves the drawing back in the package too.
        size_t back = 0;
        // Counts calls whose text begins with MoveContent; each comparison adds 1 or 0. A case
        // that moved nothing must not move anything back either.
        for (const std::string& call : page.docx->calls)
            back += call.rfind("MoveContent", 0) == 0;
        EXPECT_EQ(back, *c.move ? 1u : 0u);
        EXPECT_EQ(item.GetObjectAnchor()->GetGlyphOffset(), 2u);
    }
    // No paragraph at the offset: nothing.
    Page page;
    FloatingItem& item = page.Float(0, 1, Rectangle());
    uint32_t before = page.UndoCount();
    // Offset 500 lies beyond the text. The refusal has to come before any change, so the step
    // count is the same and the width is still 0.
    EXPECT_EQ(item.SetAbsoluteExtent(500, 1, 1, 1, 1), nullptr);
    EXPECT_EQ(page.UndoCount(), before);
    EXPECT_EQ(item.GetWidth(), 0);
}

TEST(FloatingItems, ZOrderMovesAndTheSortedAnchorList)
{
    Page page(Backing::DOCX);
    // Offset 4 in the first paragraph. The next two stand behind each other in the second, b at
    // offset 4 and c at 5, which is how the mirrored calls below can be told apart.
    FloatingItem& a = page.Float(0, 1, Rectangle(), 1);
    FloatingItem& b = page.Float(1, 1, Rectangle(), 2);
    FloatingItem& c = page.Float(1, 3, Rectangle(), 3);
    auto orders = [&] { return std::vector<uint32_t> { a.GetZOrder(), b.GetZOrder(), c.GetZOrder() }; };
    // Gives the items in the order of the content's anchor list, which is the drawing order, as
    // plain pointers for comparing identity.
    auto list = [&] {
        std::vector<const FloatingItem*> items;
        for (const Ref<ObjectAnchor>& anchor : page.content->GetObjectAnchors())
            items.push_back(anchor->GetFloatingItem());
        return items;
    };
    uint32_t before = page.UndoCount();
    // One above the highest order in use: 3 + 1 = 4. The others keep theirs, so 2 is left as a gap
    // and the orders are not renumbered.
    b.MoveToFront();
    EXPECT_EQ(orders(), (std::vector<uint32_t> { 1, 4, 3 }));
    EXPECT_EQ(list(), (std::vector<const FloatingItem*> { &a, &c, &b }));
    // The graphic carries its own copy of the order, which has to follow the anchor's.
    EXPECT_EQ(b.GetGraphic()->GetZOrder_(), 4u);
    // Every anchor's order went to the backing, in drawing order.
    EXPECT_EQ(page.docx->Take(),
        (std::vector<std::string> {
            "SetFloatingItemZOrder(4,1,0)", "SetFloatingItemZOrder(5,3,0)", "SetFloatingItemZOrder(4,4,0)" }));
    // With order 1, a is already behind the others, so these two calls record nothing and the
    // count still shows the one step from b.
    a.MoveToBack();
    a.MoveBackward();
    EXPECT_EQ(page.UndoCount(), before + 1);
    // Raises the order by one, from 1 to 2. That fills the gap and passes nobody: c is at 3, so a
    // is still behind it.
    a.MoveForward();
    EXPECT_EQ(orders(), (std::vector<uint32_t> { 2, 4, 3 }));
    // Below-text anchors come first, each group by ascending z-order.
    c.SetBelowText(true);
    // The highest order of the three, yet c is listed first, because being below the text outranks
    // the number.
    c.SetZOrder(5);
    EXPECT_EQ(list(), (std::vector<const FloatingItem*> { &c, &a, &b }));
    // Takes back the order alone. Setting below-text was a step of its own and still holds, so c
    // keeps first place with order 3.
    ASSERT_TRUE(page.Undo());
    EXPECT_EQ(c.GetZOrder(), 3u);
    EXPECT_EQ(list(), (std::vector<const FloatingItem*> { &c, &a, &b }));

    // At the top of the range the item stays there, the records' signed
    // top as the whole range's.
    for (uint32_t top : { FloatingItem::kTopZOrder, std::numeric_limits<uint32_t>::max() }) {
        // Puts c at the limit. One more than the highest would then be out of range, and for the
        // 32-bit limit it would wrap to 0 and send the item to the back.
        c.SetZOrder(top);
        a.MoveToFront();
        EXPECT_EQ(a.GetZOrder(), top);
        // The highest order in the document is the limit itself, shared by a and c.
        EXPECT_EQ(a.GetMaxZOrder_(), top);
    }
    // With both at the limit, moving either one to the front leaves its order as it is, even when
    // the item already held the highest value.
    c.SetZOrder(std::numeric_limits<uint32_t>::max());
    c.MoveToFront();
    a.MoveToFront();
    EXPECT_EQ(c.GetZOrder(), std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(a.GetZOrder(), std::numeric_limits<uint32_t>::max());
}

// ---- Delete, conversion and inline size ----

TEST(FloatingItems, DeleteAndConversionAreOneUndoableEditEach)
{
    // Pins both masks to exact values, compared as unsigned so the sign of the enum's type plays
    // no part. They differ in the single bit 0x80.
    EXPECT_EQ(static_cast<uint32_t>(kPictureCopyMask), 0xFFFFFD7Cu);
    EXPECT_EQ(static_cast<uint32_t>(kShapeCopyMask), 0xFFFFFDFCu);

    // Deleting an inline item records one step; undo puts it back.
    {
        Page page(Backing::DOCX);
        InlineItem& item = page.Inline(0, 1, Picture());
        // Holds the item while it is out of the tree; without this reference the checks after the
        // deletion could read a destroyed object.
        Ref<InlineItem> keep(item);
        uint32_t before = page.UndoCount();
        item.Delete();
        EXPECT_EQ(page.UndoCount(), before + 1);
        EXPECT_EQ(item.GetParent(), nullptr);
        // Back to five glyphs, the four letters and the paragraph's end: the item had taken up one
        // of its own.
        EXPECT_EQ(page.paragraphs[0]->GetGlyphLength(), 5u);
        ASSERT_TRUE(page.Undo());
        EXPECT_EQ(item.GetParent(), page.paragraphs[0]);
        EXPECT_EQ(item.GetGlyphOffset(), 4u);
    }
    // A floating shape to an inline one and back.
    {
        Page page(Backing::DOCX);
        Ref<KelmoObjectBase> shape = Rectangle();
        // Gives the shape a line colour and a flip that differ from the defaults, so the checks on
        // the new item show that they were carried over.
        static_cast<KelmoGraphicObjectBase&>(*shape).GetLineStyle()->SetColor_(0x336699FF);
        shape->SetFlipX_(true);
        FloatingItem& item = page.Float(0, 1, shape);
        item.DoSetAbsolutePosition(1, 1, 2, 0.5);
        // Keeps the old anchor alive past the conversion, which takes it out of the paragraph; its
        // parent is read afterwards and again after the undo.
        Ref<ObjectAnchor> anchor(*item.GetObjectAnchor());
        page.docx->Take();
        uint32_t before = page.UndoCount();
        // The floating item's size of 2 x 0.5 becomes the inline item's size. Its position of (1,
        // 1) has no meaning in the text and is dropped, so the mirrored AddShape carries 0,0.
        InlineItem* made = item.ConvertToInlineItem();
        ASSERT_NE(made, nullptr);
        // Greater than, not plus one: the conversion may show as several entries. What counts is
        // that one undo, below, brings the number back to where it was.
        EXPECT_GT(page.UndoCount(), before);
        EXPECT_EQ(anchor->GetParent(), nullptr);
        EXPECT_EQ(page.content->GetObjectAnchors().size(), 0u);
        EXPECT_EQ(made->GetParent(), page.paragraphs[0]);
        EXPECT_EQ(made->GetWidth(), 2);
        EXPECT_EQ(made->GetHeight(), 0.5);
        EXPECT_TRUE(made->GetFlipX());
        EXPECT_EQ(made->GetBorderColor_(), 0x336699FFu);
        // The new element takes the look the model carried over: the
        // border colour is not written while no border shows, and the
        // border is taken off, as a new shape's element draws one.
        EXPECT_EQ(page.docx->Take(),
            (std::vector<std::string> { "DeleteFloatingItem(4)", "AddShape(4,8,1,0,0,2,0.5)",
                "SetFloatingItemFlipX(4,1)", "RemoveFloatingItemBorder(4)" }));
        // One undo takes the whole conversion back.
        ASSERT_TRUE(page.Undo());
        EXPECT_EQ(page.UndoCount(), before);
        EXPECT_EQ(anchor->GetParent(), page.paragraphs[0]);
        EXPECT_EQ(made->GetParent(), nullptr);
        EXPECT_EQ(page.content->GetObjectAnchors().size(), 1u);

        // The undo took this item out of its paragraph. With no parent there is no place for an
        // anchor, and the result is null.
        ObjectAnchor* back = made->ConvertToFloatingItem(0.5, 0.25);
        EXPECT_EQ(back, nullptr) << "a detached item converts nothing";
    }
    // A picture keeps its image; a chart is refused before anything goes.
    {
        Page page;
        InlineItem& item = page.Inline(1, 0, Picture());
        item.SetWidth_(1);
        item.SetHeight_(2);
        // The arguments are the new left and top in inches. Width and height come from the inline
        // item, hence the height of 2 below.
        ObjectAnchor* anchor = item.ConvertToFloatingItem(0.5, 0.25);
        ASSERT_NE(anchor, nullptr);
        FloatingItem* floating = anchor->GetFloatingItem();
        EXPECT_EQ(floating->GetLeft(), 0.5);
        EXPECT_EQ(floating->GetHeight(), 2);
        // No other floating item exists on this page, so the new one gets order 1.
        EXPECT_EQ(floating->GetZOrder(), 1u);
        auto* picture = DynamicCast<KelmoImage>(floating->GetGraphic());
        ASSERT_NE(picture, nullptr);
        // The picture's attributes come along with it: the original width is the one Picture set,
        // not one derived from the item's width of 1 inch.
        EXPECT_EQ(picture->GetImageAttributes()->m_uiOriginalWidth, 1440);

        // Charts are turned away in both directions. The result is null, no step is recorded, and
        // the item keeps its parent, so a refused conversion never loses the chart.
        FloatingItem& chart = page.Float(0, 1, KelmoBarChart::Create(nullptr));
        uint32_t before = page.UndoCount();
        EXPECT_EQ(chart.ConvertToInlineItem(), nullptr);
        EXPECT_EQ(page.UndoCount(), before);
        EXPECT_NE(chart.GetObjectAnchor()->GetParent(), nullptr);
        InlineItem& inlineChart = page.Inline(0, 0, KelmoBarChart::Create(nullptr));
        EXPECT_EQ(inlineChart.ConvertToFloatingItem(0, 0), nullptr);
        EXPECT_NE(inlineChart.GetParent(), nullptr);
    }
}

// A resize has to reach four places at once: the item, the graphic's extent, the picture's
// original size, and the backing where there is one.
TEST(FloatingItems, InlineResizeChangesDrawingBackingAndStoredSize)
{
    struct Case {
        const char* what;
        Backing backing;
        uint16_t ratio;
        // Worked back from the new width of 2 inches, 2,880 twips: at ratio 500 the original has
        // to be 2880 x 1000 / 500 = 5760 to be shown at that width, and at ratio 1000 it is 2880.
        // Ratio 0 leaves the 1,440 that Picture set.
        int16_t originalWidth;
        std::string mirrored;
    };
    const Case cases[] = {
        { "half scale, DOCX", Backing::DOCX, 500, 5760, "SetImageWidth(4,2)" },
        { "full scale, no backing", Backing::None, 1000, 2880, "" },
        // A ratio of 0 would give an infinite original width: kept.
        { "ratio 0, DOC", Backing::DOC, 0, 1440, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page page(c.backing);
        Ref<KelmoImage> picture = Picture(c.ratio);
        // Starts at 0.5 rather than 0 to show which edge moves: growing from 1 to 2 inches keeps
        // the left edge and takes the right from 1.5 to 2.5.
        picture->SetExtent_(0.5, 0.5, 1.5, 1.5);
        InlineItem& item = page.Inline(0, 1, picture);
        // Brings the item's width in line with the extent before the baseline is taken.
        item.SetWidth_(1);
        uint32_t before = page.UndoCount();
        item.SetWidth(2);
        EXPECT_EQ(page.UndoCount(), before + 1);
        EXPECT_EQ(item.GetWidth(), 2);
        EXPECT_EQ(picture->GetImageAttributes()->m_uiOriginalWidth, c.originalWidth);
        double l, t, r, b;
        picture->GetExtent(&l, &t, &r, &b);
        EXPECT_DOUBLE_EQ(r, 2.5);
        if (!c.mirrored.empty()) {
            EXPECT_EQ(page.docx->Take(), std::vector<std::string> { c.mirrored });
        }
        // The DOC backing gets one edit with the shown width, 2 x 1440 = 2880 twips. It is written
        // even though the ratio of 0 kept the original width from changing.
        if (c.backing == Backing::DOC) {
            ASSERT_EQ(page.doc->GetItemEdits().size(), 1u);
            EXPECT_EQ(page.doc->GetItemEdits()[0].value, 2880);
        }
        // One step covers item and graphic, so both return to the old size together.
        ASSERT_TRUE(page.Undo());
        EXPECT_EQ(item.GetWidth(), 1);
        picture->GetExtent(&l, &t, &r, &b);
        EXPECT_DOUBLE_EQ(r, 1.5);
    }
}

TEST(FloatingItems, CopiesCarryZOrderAndInlineSize)
{
    Page page;
    FloatingItem& item = page.Float(0, 1, Rectangle(), 7);
    item.DoSetAbsolutePosition(1, 2, 3, 4);
    item.SetWrapType_(2);
    // The target starts as an anchor with no floating item. Copying has to create one in it, which
    // is why cloned is checked for null before use.
    Ref<ObjectAnchor> copy = ObjectAnchor::Create();
    item.GetObjectAnchor()->Copy_(*copy, nullptr);
    FloatingItem* cloned = copy->GetFloatingItem();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(copy->GetZOrder(), 7u);
    // The copied item has to point at the new anchor. If it still pointed at the source, edits to
    // the copy would act on the original's place.
    EXPECT_EQ(cloned->GetObjectAnchor(), copy.get());
    // A copy gets a number of its own and remembers the source's as its original, so it can be
    // traced back without being mistaken for it.
    EXPECT_EQ(cloned->GetOriginalObjectNumber(), item.GetObjectNumber());
    EXPECT_NE(cloned->GetObjectNumber(), item.GetObjectNumber());
    EXPECT_EQ(cloned->GetWrapType(), 2);
    EXPECT_EQ(cloned->GetAbsoluteWidth(), 3);
    ASSERT_NE(cloned->GetGraphic(), nullptr);
    // A separate graphic, not a shared one; otherwise changing the copy's look would change the
    // source too.
    EXPECT_NE(cloned->GetGraphic(), item.GetGraphic());

    InlineItem& inlineItem = page.Inline(1, 0, Picture());
    inlineItem.SetWidth_(1.5);
    inlineItem.SetHeight_(0.5);
    // The inline copy has its size checked as well as its graphic, since the width and height were
    // set on the item and not on the picture.
    Ref<InlineItem> inlineCopy = InlineItem::Create();
    inlineItem.Copy_(*inlineCopy, nullptr);
    EXPECT_EQ(inlineCopy->GetWidth(), 1.5);
    EXPECT_EQ(inlineCopy->GetHeight(), 0.5);
    EXPECT_NE(inlineCopy->GetGraphic(), nullptr);
}

// ---- Look ----

TEST(FloatingItems, LookSettersCallTheWrapperAndRecordForFloatingItemsOnly)
{
    struct Case {
        const char* what;
        // A function and not a ready graphic, because each case needs two: one for the floating
        // item and one for the inline item.
        std::function<RefPtr<KelmoObjectBase>()> graphic;
        // Applied to either kind of item.
        std::function<void(DocumentItemLook<FloatingItem>*, DocumentItemLook<InlineItem>*)> set;
        // The DOCX call, "-" for a change that writes none, "" for no change.
        std::string call;
    };
    auto rect = [] { return RefPtr<KelmoObjectBase>(Rectangle()); };
    auto line = [] { return RefPtr<KelmoObjectBase>(KelmoLine::Create(nullptr)); };
// Builds a function that runs the same setter on the floating item and then on the inline one.
// That order is what makes calls[0] the floating item's call. The parameters are auto because the
// two pointers have different types.
#define KELMO_BOTH(EXPR)                                                                                               \
    [](auto* f, auto* i) {                                                                                             \
        f->EXPR;                                                                                                       \
        i->EXPR;                                                                                                       \
    }
    // A new rectangle has border opacity 1, so 1.5 is clamped to 1 and counts as no change, while
    // -0.2 becomes 0 and does. Setters that don't fit the graphic, such as an arrow on a
    // rectangle, are also expected to do nothing.
    const Case cases[] = {
        { "rotation", rect, KELMO_BOTH(SetRotation(1)), "SetFloatingItemRotation(4,1)" },
        { "flip", rect, KELMO_BOTH(SetFlipY(true)), "SetFloatingItemFlipY(4,1)" },
        { "border", rect, KELMO_BOTH(SetBorder(true)), "SetFloatingItemBorder(4,255,0.75,0,1)" },
        { "border opacity over 1 is 1, and changes nothing", rect, KELMO_BOTH(SetBorderOpacity(1.5)), "" },
        // A shape without a shown border writes no line element.
        { "border opacity below 0 is 0", rect, KELMO_BOTH(SetBorderOpacity(-0.2)), "-" },
        { "fill opacity", rect, KELMO_BOTH(SetOpacity(0.5)), "SetFloatingItemOpacity(4,0.5)" },
        { "end arrow on a line", line, KELMO_BOTH(SetEndArrowheadStyle(2)),
            "SetFloatingItemArrows(4,0,0.2,0.2,2,0.2,0.2)" },
        { "arrow on a rectangle", rect, KELMO_BOTH(SetEndArrowheadStyle(2)), "" },
        { "apex on a rectangle", rect, KELMO_BOTH(SetTriangleApexRatio(0.2)), "" },
        { "rounded corners", rect, KELMO_BOTH(SetRectangleRoundedCorners(true)),
            "SetFloatingRectangleRoundedCorners(4,1,0)" },
        { "text alignment, even unchanged", rect, KELMO_BOTH(SetTextAlignment(0)),
            "SetFloatingShapeTextAlignment(4,0)" },
        { "text alignment of a picture", [] { return RefPtr<KelmoObjectBase>(Picture()); },
            KELMO_BOTH(SetTextAlignment(2)), "" },
        { "preset by another case", rect, KELMO_BOTH(SetComplexShapeType(KSTR("RECT"))), "" },
    };
#undef KELMO_BOTH
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page page(Backing::DOCX);
        FloatingItem& floating = page.Float(0, 1, c.graphic());
        // Stands in the second paragraph at glyph offset 4, the same local offset as the floating
        // item in the first.
        InlineItem& inlineItem = page.Inline(1, 1, c.graphic());
        uint32_t before = page.UndoCount();
        c.set(&floating, &inlineItem);
        std::vector<std::string> calls = page.docx->Take();
        bool acts = !c.call.empty();
        // One step although two items changed: the inline item's setter changes the model and
        // mirrors, but registers no undo step.
        EXPECT_EQ(page.UndoCount(), before + (acts ? 1 : 0));
        if (c.call == "-") {
            EXPECT_TRUE(calls.empty());
        } else if (acts) {
            // The floating item's call, then the inline item's.
            ASSERT_EQ(calls.size(), 2u);
            // The inline item's call is counted but its text isn't compared.
            EXPECT_EQ(calls[0], c.call);
            // Undo puts the old value back through the same operation.
            ASSERT_TRUE(page.Undo());
            // One call and not two, because the undone step belongs to the floating item alone.
            EXPECT_EQ(page.docx->Take().size(), 1u);
        } else {
            EXPECT_TRUE(calls.empty());
        }
    }

    // The clamped values reach the model.
    Page page(Backing::DOCX);
    FloatingItem& floating = page.Float(0, 1, Rectangle());
    // Moves away from the starting value of 1 first. Otherwise the clamp of 1.5 would be a no-op
    // and prove nothing.
    floating.SetBorderOpacity(0.5);
    floating.SetBorderOpacity(1.5);
    EXPECT_EQ(floating.GetBorderOpacity(), 1);
    floating.SetBorderOpacity(-0.2);
    EXPECT_EQ(floating.GetBorderOpacity(), 0);
    uint32_t before = page.UndoCount();
    // -1 is clamped to 0, which is already the value. The comparison has to use the clamped
    // number, or a step without effect would be recorded.
    floating.SetBorderOpacity(-1);
    EXPECT_EQ(page.UndoCount(), before);
    // Border details: one undo for all four.
    floating.SetBorderDetails(true, 0x00FF0000, 2, 1);
    // Several entries are allowed here as well; the single undo below has to return the count to
    // its baseline.
    EXPECT_GT(page.UndoCount(), before);
    EXPECT_EQ(floating.GetBorderWidth(), 2);
    ASSERT_TRUE(page.Undo());
    EXPECT_EQ(page.UndoCount(), before);
    // The border was never shown before these details were set, and its width was 0.75, so the
    // undo restores both.
    EXPECT_FALSE(floating.GetBorder());
    EXPECT_EQ(floating.GetBorderWidth(), 0.75);
}

TEST(FloatingItems, AHeaderDrawingIsAddressedInItsOwnParagraph)
{
    Page page(Backing::DOCX);
    HeaderFooter1* header = page.section->GetOrCreateDefaultHeader();
    Paragraph1* headerParagraph = header->NewParagraph(kFloatingAtEnd);
    headerParagraph->AddObject_(TextRun::Create(u"xy"), kFloatingAtEnd);
    // The header paragraph gets an element of its own, since Page gives one just to the paragraphs
    // it builds.
    headerParagraph->m_pDOCXDocumentObject_ = MutableData::Create();
    Ref<ObjectAnchor> anchor = ObjectAnchor::Create();
    Ref<FloatingItem> item = FloatingItem::Create(anchor.get());
    item->SetGraphic_(Rectangle().get());
    anchor->SetFloatingItem_(item.get());
    // Appended behind "xy", so the anchor is at offset 2, counted in the header paragraph and not
    // in the body text.
    headerParagraph->AddObject_(anchor.get(), kFloatingAtEnd);
    page.content->ClearCache();
    item->SetFlipX(true);
    item->SetWrapType(0);
    // Reads calls directly and not through Take, which would also clear the elements the loop
    // below goes through.
    EXPECT_EQ(
        page.docx->calls, (std::vector<std::string> { "SetFloatingItemFlipX(2,1)", "SetFloatingItemWrapType(2,0,0)" }));
    // Both calls must name the header paragraph's element. A lookup by offset in the body would
    // find offset 2 inside "abcd" and address the wrong paragraph.
    for (const Object* element : page.docx->elements)
        EXPECT_EQ(element, headerParagraph->m_pDOCXDocumentObject_.get());
}

// ---- Forms ----

TEST(FloatingItems, FormsRoundTripAndRefuseShortInput)
{
    Ref<DocSerializeHelper> context = DocSerializeHelper::Create(nullptr, false);
    // Returns the node's bytes. The check inside is a non-fatal one, since a fatal assertion can't
    // be used in a function that returns a value.
    auto write = [&](BaseChildObject1& node) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(DocSerializeHelper::WriteNode(node, *context, bytes));
        return bytes;
    };
    // Uses a new helper, set to reading, for each call, so one failed read can't affect the next.
    // The kind is passed beside the bytes rather than found in them.
    auto read = [](const std::vector<uint8_t>& bytes, uint8_t kind) {
        Ref<DocSerializeHelper> reading = DocSerializeHelper::Create(nullptr, true);
        return DocSerializeHelper::ReadNode(bytes.data(), bytes.size(), kind, *reading);
    };
    // The kind bytes are asked from throwaway nodes, so the test holds no numbers of its own for
    // them.
    const uint8_t anchorKind = DocSerializeHelper::KindOf(ObjectAnchor::Create().get());
    const uint8_t inlineKind = DocSerializeHelper::KindOf(InlineItem::Create().get());
    // Without a drawing: the paragraph object's form plus 57 (anchor) or 6
    // zero bytes (inline item).
    Ref<BaseChildObject1> plainObject = PageBreak::Create();
    // A page break adds nothing to the form that paragraph objects share, so its length is the
    // base from which the other two are counted.
    size_t base = write(*plainObject).size();
    Ref<ObjectAnchor> anchor = ObjectAnchor::Create();
    Ref<FloatingItem> item = FloatingItem::Create(anchor.get());
    anchor->SetFloatingItem_(item.get());
    item->DoSetPercentageLeft(0.25, 7);
    item->DoSetAbsoluteHeight(2);
    item->SetWrapType_(2);
    item->SetBelowText_(true);
    std::vector<uint8_t> anchorBytes = write(*anchor);
    EXPECT_EQ(anchorBytes.size(), base + 57);
    // The length the item reports must equal the bytes it adds; the two are worked out separately
    // and could drift apart.
    EXPECT_EQ(item->GetLength(), 57u);
    Ref<InlineItem> inlineItem = InlineItem::Create();
    std::vector<uint8_t> inlineBytes = write(*inlineItem);
    ASSERT_EQ(inlineBytes.size(), base + 6);
    // With no drawing, the six bytes are two for the shape type and four for the drawing's length,
    // all 0.
    EXPECT_EQ(std::vector<uint8_t>(inlineBytes.end() - 6, inlineBytes.end()), std::vector<uint8_t>(6, 0));

    RefPtr<BaseChildObject1> readAnchor = read(anchorBytes, anchorKind);
    // Fatal on a null or wrong node, because the cast on the next line checks nothing.
    ASSERT_TRUE(readAnchor && readAnchor->IsKind(NodeKind::ObjectAnchor));
    FloatingItem* back = static_cast<ObjectAnchor&>(*readAnchor).GetFloatingItem();
    ASSERT_NE(back, nullptr);
    // A missing drawing has to come back as missing, not as an empty graphic.
    EXPECT_EQ(back->GetGraphic(), nullptr);
    EXPECT_EQ(back->GetPercentageLeft(), 0.25);
    EXPECT_EQ(back->GetHorizontalRelativeTo(), 7);
    EXPECT_EQ(back->GetAbsoluteHeight(), 2);
    EXPECT_EQ(back->GetWrapType(), 2);
    EXPECT_TRUE(back->GetBelowText());

    // With a drawing, through the node reader; the inline size comes from
    // the drawing's extent.
    Ref<InlineItem> withPicture = InlineItem::Create();
    Ref<KelmoImage> picture = Picture();
    // The item's own width and height are never set here, so 1.25 and 0.5 after reading can have
    // come from nowhere but this extent.
    picture->SetExtent_(0, 0, 1.25, 0.5);
    withPicture->SetGraphic_(picture.get());
    std::vector<uint8_t> pictureBytes = write(*withPicture);
    RefPtr<BaseChildObject1> node = read(pictureBytes, inlineKind);
    ASSERT_TRUE(node && node->IsKind(NodeKind::InlineItem));
    auto& readInline = static_cast<InlineItem&>(*node);
    ASSERT_NE(DynamicCast<KelmoImage>(readInline.GetGraphic()), nullptr);
    EXPECT_DOUBLE_EQ(readInline.GetWidth(), 1.25);
    EXPECT_DOUBLE_EQ(readInline.GetHeight(), 0.5);

    // Cut anywhere, or with a drawing longer than what is left: a failed
    // read, never a crash.
    const std::pair<const std::vector<uint8_t>*, uint8_t> forms[]
        = { { &anchorBytes, anchorKind }, { &pictureBytes, inlineKind } };
    for (auto [form, kind] : forms) {
        // Tries each shorter length, from no bytes at all to one byte less than the whole. The
        // number printed on failure is the length that was wrongly accepted.
        for (size_t cut = 0; cut < form->size(); ++cut) {
            std::vector<uint8_t> shortForm(form->begin(), form->begin() + static_cast<ptrdiff_t>(cut));
            EXPECT_FALSE(read(shortForm, kind)) << cut;
        }
    }
    std::vector<uint8_t> lying = pictureBytes;
    // The drawing length sits after the shape type, before the drawing.
    size_t lengthAt = base + 2;
    // Sets the highest byte of the four-byte length, so the drawing claims at least 0x7F000000
    // bytes, far more than follow. The reader has to compare the length with what is left before
    // using it.
    lying[lengthAt + 3] = 0x7F;
    EXPECT_FALSE(read(lying, inlineKind));
}

TEST(FloatingItems, TextFrameRoundTripsItsSixtyOneBytes)
{
    // The starting values are not all zero, so a property whose field was skipped in reading could
    // still look right. The setters below move several fields away from them.
    Ref<DocumentTextFrameProperties> frame = DocumentTextFrameProperties::Create();
    EXPECT_EQ(frame->GetDropCapType(), 2);
    EXPECT_EQ(frame->GetHAnchor(), 1);
    EXPECT_EQ(frame->GetHeightRuleType(), 1);
    EXPECT_EQ(frame->GetLines(), 1);
    frame->SetAnchorLock(true);
    frame->SetDropCapType(0);
    frame->SetHeight(1.5);
    frame->SetLines(3);
    frame->SetWidth(2.25);
    frame->SetHasWidth(true);
    frame->SetWrapType(5);
    frame->SetYAlign(6);
    // Negative and fractional, so the sign and the fraction both have to survive the trip.
    frame->SetX(-0.5);
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(61);
    ASSERT_TRUE(frame->Write(*out));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    ASSERT_EQ(count, 61u);
    Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes, count);
    Ref<DocumentTextFrameProperties> back = DocumentTextFrameProperties::Create();
    ASSERT_TRUE(back->Read(*in));
    EXPECT_TRUE(back->Match(*frame));
    // One byte short of the fixed 61, the closest miss. The read has to report failure and not
    // return a partly filled frame as good.
    Ref<MemoryInputStream> cut = MemoryInputStream::Create(bytes, 60);
    EXPECT_FALSE(DocumentTextFrameProperties::Create()->Read(*cut));
}

// ---- The tree view ----

TEST(FloatingItems, TreeViewPrintsEachItemsPlacement)
{
    Page page;
    FloatingItem& absolute = page.Float(0, 1, Rectangle(), 2);
    absolute.DoSetAbsolutePosition(1, 0.5, 2, 1);
    absolute.SetBelowText_(true);
    FloatingItem& relative = page.Float(1, 1, Picture(), 3);
    relative.DoSetPercentageLeft(0.25, 1);
    // Mixes the kinds of placement in one item: a fraction for left and width, an alignment
    // vertically and an absolute height, so the printed tree shows each form beside the others.
    relative.DoSetVerticalAlignment(3, 2);
    relative.DoSetPercentageWidth(0.5, 2);
    relative.DoSetAbsoluteHeight(1.5);
    relative.SetWrapType_(0);
    // Goes to index 0 of the second paragraph, in front of its text, and so is printed ahead of
    // the floating item added there before it.
    InlineItem& inlineItem = page.Inline(1, 0, KelmoLine::Create(nullptr));
    inlineItem.SetWidth_(1);
    inlineItem.SetHeight_(0.25);
    page.content->ClearCache();
    // Opened as binary, so line ends are compared byte for byte. If the file can't be opened,
    // golden stays empty and the comparison fails against any printed tree.
    std::ifstream in(std::string(KELMO_TEST_SOURCE_DIR) + "/Document/golden/floating_tree.txt", std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(tool::DumpTree(*page.content), golden.str());
}

// ---- New pictures and shapes ----

namespace {

// Names the latest step, the last in the list. An empty list or a step without a description both
// give "", so a missing name shows as a plain mismatch and not as a crash.
std::string LastStepName(Document1& document)
{
    OfficeUndoManager& manager = *document.GetUndoManager();
    uint32_t n = manager.GetUndoListLength();
    UndoAction* action = n ? manager.GetUndoActionAt(n - 1) : nullptr;
    return action && action->GetDescription() ? action->GetDescription()->UTF8() : "";
}

// Makes the attributes alone, without a graphic around them. Width and height are twips and the
// ratio is in thousandths; the expected sizes come from these numbers, and the data merely has to
// be there.
Ref<ImageAttributes1> PictureBytes(int16_t width, int16_t height, uint16_t ratio)
{
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    picture->m_type = ImageAttributes1::kImagePNG;
    picture->m_uiOriginalWidth = width;
    picture->m_uiOriginalHeight = height;
    picture->m_usXRatio = ratio;
    picture->m_usYRatio = ratio;
    picture->SetData(Data::Create(std::vector<uint8_t> { 0x89, 'P', 'N', 'G', 1, 2, 3 }).get());
    return picture;
}

} // namespace

TEST(FloatingItems, NewDrawingsAreOneStepMirroredAndUndoneWithTheirGraphic)
{
    struct Case {
        const char* name;
        // Returns the node that was put into the paragraph: the anchor for a floating drawing, the
        // item itself for an inline one.
        std::function<BaseChildObject1*(Document1&, DocumentPosition&)> insert;
        const char* step;
        std::string mirror;
        double width, height; // the item's size, inches
        // Measured from the item's corner, so it starts at 0, 0 even for a drawing placed at (1,
        // 2).
        double extent[4]; // the graphic's left, top, right, bottom
        // Has to agree with what insert returns, because the test casts the node by this flag
        // without checking its kind.
        bool floating;
    };
    // In the first row, 2880 x 500 / 1000 = 1,440 twips is 1 inch wide, and 1440 x 500 / 1000 =
    // 720 is half an inch high. The floating picture has ratio 1000, so 2160 / 1440 = 1.5 inches.
    const std::vector<Case> cases = {
        { "a picture shown at its scale (2,880 twips at 500)",
            [](Document1& d, DocumentPosition& p) { return d.InsertImage(p, *PictureBytes(2880, 1440, 500)); },
            "Insert Image", "InsertImage(2)", 1, 0.5, { 0, 0, 1, 0.5 }, false },
        { "an inline shape", [](Document1& d, DocumentPosition& p) { return d.InsertShape(p, 8, 1.5, 0.5); },
            "Insert Image", "AddShape(2,8,1,0,0,1.5,0.5)", 1.5, 0.5, { 0, 0, 1.5, 0.5 }, false },
        // The item holds the place; its graphic lies at the item's corner,
        // as a shape's does and as every reader makes it.
        { "a floating picture from (0, 0)",
            [](Document1& d, DocumentPosition& p) {
                return d.AddFloatingImage(p, 0.25, 0.5, *PictureBytes(2160, 1440, 1000));
            },
            "Add Floating Image", "AddFloatingImage(2,0.25,0.5)", 1.5, 1, { 0, 0, 1.5, 1 }, true },
        { "a floating line from (0, 0)",
            [](Document1& d, DocumentPosition& p) { return d.AddFloatingShape(3, p, 1, 2, 1.5, 0.25); },
            "Add Floating Shape", "AddShape(2,3,0,1,2,1.5,0.25)", 1.5, 0.25, { 0, 0, 1.5, 0.25 }, true },
        { "a floating star preset",
            [](Document1& d, DocumentPosition& p) { return d.AddFloatingShape(20, p, 0, 0, 1, 1); },
            "Add Floating Shape", "AddShape(2,20,0,0,0,1,1)", 1, 1, { 0, 0, 1, 1 }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page page(Backing::DOCX);
        // Offset 2 lies inside the run "abcd", which forces the insert to split it.
        RefPtr<DocumentPosition> at = page.document->GetOffsetPosition(2);
        uint32_t before = page.UndoCount();
        BaseChildObject1* made = c.insert(*page.document, *at);
        ASSERT_NE(made, nullptr);
        // Keeps the node alive after the undo removes it from the paragraph, as its parent and
        // offset are read then and again after the redo.
        Ref<BaseChildObject1> node(*made);
        // A single call has to describe the whole insert; separate calls for size or position
        // would fail here.
        EXPECT_EQ(page.docx->Take(), std::vector<std::string> { c.mirror });
        EXPECT_EQ(page.UndoCount(), before + 1);
        EXPECT_EQ(LastStepName(*page.document), c.step);
        // The run is cut and the new glyph stands between its halves.
        EXPECT_EQ(made->GetParent(), page.paragraphs[0]);
        EXPECT_EQ(made->GetGlyphOffset(), 2u);
        EXPECT_EQ(page.paragraphs[0]->GetGlyphLength(), 6u);
        // The caller's position moves past the new glyph, so inserting again at the same object
        // puts the next drawing behind this one.
        EXPECT_EQ(at->GetGlyphOffset(), 3);
        KelmoObjectBase* graphic = nullptr;
        if (c.floating) {
            FloatingItem* item = static_cast<ObjectAnchor*>(made)->GetFloatingItem();
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->GetWidth(), c.width);
            EXPECT_EQ(item->GetHeight(), c.height);
            graphic = item->GetGraphic();
            EXPECT_EQ(page.content->GetObjectAnchors().size(), 1u);
        } else {
            auto* item = static_cast<InlineItem*>(made);
            EXPECT_EQ(item->GetWidth(), c.width);
            EXPECT_EQ(item->GetHeight(), c.height);
            graphic = item->GetGraphic();
        }
        ASSERT_NE(graphic, nullptr);
        double extent[4] = {};
        graphic->GetExtent(&extent[0], &extent[1], &extent[2], &extent[3]);
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(extent[i], c.extent[i]) << i;
        // Holds the graphic itself for the identity check at the end. With the reference kept, its
        // address can't be given to a different graphic in the meantime.
        Ref<KelmoObjectBase> kept(*graphic);

        // Undo takes the one glyph away, from the backing too; redo puts
        // the same drawing back, and a floating one rejoins the anchors.
        ASSERT_TRUE(page.Undo());
        EXPECT_EQ(node->GetParent(), nullptr);
        EXPECT_EQ(page.paragraphs[0]->GetGlyphLength(), 5u);
        EXPECT_EQ(page.content->GetObjectAnchors().size(), 0u);
        // One backing call for the undo; which one is not compared.
        EXPECT_EQ(page.docx->Take().size(), 1u);
        ASSERT_TRUE(page.Redo());
        EXPECT_EQ(node->GetParent(), page.paragraphs[0]);
        EXPECT_EQ(node->GetGlyphOffset(), 2u);
        // The redo has to send the same text as the first insert, so the package ends up as it was
        // before the undo.
        EXPECT_EQ(page.docx->Take(), std::vector<std::string> { c.mirror });
        EXPECT_EQ(page.content->GetObjectAnchors().size(), c.floating ? 1u : 0u);
        KelmoObjectBase* back = c.floating ? static_cast<ObjectAnchor&>(*node).GetFloatingItem()->GetGraphic()
                                           : static_cast<InlineItem&>(*node).GetGraphic();
        // Compares addresses: the redo must return the very graphic made at first, not an equal
        // new one.
        EXPECT_EQ(back, kept.get());
    }
}

// A refusal has to leave everything as it was: no step, no extra glyph, no mirrored call, and a
// position that hasn't moved. Checks on kind and size must therefore come before the first change.
TEST(FloatingItems, NewDrawingsRefuseWhatNoFileHolds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Backing backing;
        // Returns true if something was made, so false is the wanted result throughout. The limits
        // are in twips: 23 inches is 33,120, over 32,767. The DOC anchor's left of 20 and width of
        // 5 would each fit, but its right edge at 25 inches is 36,000.
        std::function<bool(Document1&, DocumentPosition&)> insert;
    };
    const std::vector<Case> cases = {
        { "the picture kind as a shape", Backing::DOCX,
            [](Document1& d, DocumentPosition& p) { return d.AddFloatingShape(10, p, 0, 0, 1, 1) != nullptr; } },
        { "the free form", Backing::DOCX,
            [](Document1& d, DocumentPosition& p) { return d.InsertShape(p, 15, 1, 1) != nullptr; } },
        { "a group", Backing::DOCX,
            [](Document1& d, DocumentPosition& p) { return d.AddFloatingShape(2, p, 0, 0, 1, 1) != nullptr; } },
        { "past the presets", Backing::DOCX,
            [](Document1& d, DocumentPosition& p) { return d.InsertShape(p, 53, 1, 1) != nullptr; } },
        { "0 x 0", Backing::DOCX,
            [](Document1& d, DocumentPosition& p) { return d.InsertShape(p, 8, 0, 0) != nullptr; } },
        { "NaN size", Backing::DOCX,
            [nan](Document1& d, DocumentPosition& p) { return d.InsertShape(p, 8, nan, 1) != nullptr; } },
        { "NaN place", Backing::DOCX,
            [nan](Document1& d, DocumentPosition& p) { return d.AddFloatingShape(8, p, nan, 0, 1, 1) != nullptr; } },
        { "wider than 32,767 twips", Backing::DOCX,
            [](Document1& d, DocumentPosition& p) { return d.InsertShape(p, 8, 23, 1) != nullptr; } },
        { "a picture of no kind", Backing::DOCX,
            [](Document1& d, DocumentPosition& p) {
                Ref<ImageAttributes1> none = PictureBytes(1440, 1440, 1000);
                none->m_type = ImageAttributes1::kImageNone;
                return d.InsertImage(p, *none) != nullptr;
            } },
        { "a picture of no size", Backing::DOCX,
            [](Document1& d, DocumentPosition& p) {
                // A width of 0 is enough to be refused, even with a good height.
                return d.InsertImage(p, *PictureBytes(0, 1440, 1000)) != nullptr;
            } },
        { "a GIF picture, which no DOC blip holds", Backing::DOC,
            [](Document1& d, DocumentPosition& p) {
                Ref<ImageAttributes1> gif = PictureBytes(1440, 1440, 1000);
                // The picture is otherwise complete, so the kind is the sole reason for the
                // refusal.
                gif->m_type = ImageAttributes1::kImageGIF;
                return d.InsertImage(p, *gif) != nullptr;
            } },
        { "a DOC anchor rectangle past 16-bit twips", Backing::DOC,
            [](Document1& d, DocumentPosition& p) { return d.AddFloatingShape(8, p, 20, 0, 5, 1) != nullptr; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page page(c.backing);
        RefPtr<DocumentPosition> at = page.document->GetOffsetPosition(2);
        uint32_t before = page.UndoCount();
        EXPECT_FALSE(c.insert(*page.document, *at));
        EXPECT_EQ(page.UndoCount(), before);
        EXPECT_EQ(page.paragraphs[0]->GetGlyphLength(), 5u);
        EXPECT_TRUE(page.docx->Take().empty());
        // Still 2: a position advanced by a failed insert would put the next one in the wrong
        // place.
        EXPECT_EQ(at->GetGlyphOffset(), 2);
    }
    // A picture scaled past the limit is held at 32,767 twips.
    Page page(Backing::DOCX);
    RefPtr<DocumentPosition> at = page.document->GetOffsetPosition(0);
    // 30000 x 2000 / 1000 = 60,000 twips is held at 32,767, about 22.75 inches. A shape asked for
    // at 23 inches is refused above, while a picture that is too wide through its scale is made at
    // the limit.
    InlineItem* big = page.document->InsertImage(*at, *PictureBytes(30000, 1440, 2000));
    ASSERT_NE(big, nullptr);
    EXPECT_DOUBLE_EQ(big->GetWidth(), 32767.0 / 1440);
}

TEST(FloatingItems, PropertyStepsUndoAndRedoInModelAndBackingWithoutNewSteps)
{
    struct Case {
        const char* what;
        std::function<void(FloatingItem&)> set;
        // The model's value, printed.
        std::function<std::string(FloatingItem&)> read;
        // 0 leaves the number open: the extent case may send several calls, so it is just checked
        // that some came.
        size_t undoCalls; // backing calls of one undo or redo
    };
    auto where = [](FloatingItem& item) {
        ObjectAnchor* anchor = item.GetObjectAnchor();
        return std::to_string(anchor->GetGlyphOffset()) + "@" + Num(item.GetLeft()) + "," + Num(item.GetTop()) + ","
            + Num(item.GetWidth()) + "," + Num(item.GetHeight());
    };
    const std::vector<Case> cases = {
        { "rotation", [](FloatingItem& i) { i.SetRotation(0.5); }, [](FloatingItem& i) { return Num(i.GetRotation()); },
            1 },
        { "flip x", [](FloatingItem& i) { i.SetFlipX(true); }, [](FloatingItem& i) { return Num(i.GetFlipX()); }, 1 },
        { "flip y", [](FloatingItem& i) { i.SetFlipY(true); }, [](FloatingItem& i) { return Num(i.GetFlipY()); }, 1 },
        { "border", [](FloatingItem& i) { i.SetBorder(true); }, [](FloatingItem& i) { return Num(i.GetBorder()); }, 1 },
        { "extent moving the anchor to the next paragraph",
            [](FloatingItem& i) { ASSERT_NE(i.SetAbsoluteExtent(7, 1, 2, 3, 0.5), nullptr); }, where, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page page(Backing::DOCX);
        FloatingItem& item = page.Float(0, 1, Rectangle());
        // Gives the item a place and size other than 0, so an undo that merely cleared the values
        // would not match.
        item.DoSetAbsolutePosition(0.5, 0.5, 1, 1);
        page.docx->Take();
        std::string before = c.read(item);
        uint32_t steps = page.UndoCount();
        c.set(item);
        std::string after = c.read(item);
        // Fatal, because if the setter changed nothing, the undo and redo comparisons below would
        // pass without proving anything.
        ASSERT_NE(after, before);
        EXPECT_EQ(page.UndoCount(), steps + 1);
        EXPECT_FALSE(page.docx->Take().empty());
        ASSERT_TRUE(page.Undo());
        EXPECT_EQ(c.read(item), before);
        EXPECT_EQ(page.UndoCount(), steps);
        // Taken after the undo and again after the redo, so each direction has to reach the
        // backing by itself and not just the model.
        std::vector<std::string> undone = page.docx->Take();
        EXPECT_FALSE(undone.empty());
        if (c.undoCalls) {
            EXPECT_EQ(undone.size(), c.undoCalls);
        }
        ASSERT_TRUE(page.Redo());
        EXPECT_EQ(c.read(item), after);
        EXPECT_EQ(page.UndoCount(), steps + 1) << "the replay registers no step of its own";
        EXPECT_FALSE(page.docx->Take().empty());
    }
}
