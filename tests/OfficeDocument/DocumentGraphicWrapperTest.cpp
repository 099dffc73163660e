/*
 * Drives edits through the wrapper that joins a host item to its graphic, and checks that each
 * lands in the model, in the DOC records or as a DOCX call, and in the dirty flags. A World builds
 * a small document with the chosen backing, and a table of cases runs through it once per backing.
 * Separate tests cover setups the table cannot express, such as a missing paragraph, an inline
 * host or no host. The remaining tests check who owns and who parents a graphic as hosts come and
 * go, then the DOC store and record helpers directly.
 */
#include "DrawingTestSupport.h"

#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/DOCXReaderWriter/DOCXDocumentModifier.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/OfficeDocumentHelper.h"
#include "Engine/Spreadsheet/Drawings/SpreadsheetGraphicWrapper.h"

#include <cmath>
#include <functional>
#include <numbers>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Records every floating-object edit the DOCX backing receives, as
// "Name(offset,values...)", and the element each was addressed to.
class RecordingDOCXDocument final : public DOCXDocument {
public:
    // The constructor is private, so a recorder can only come into being already held by a Ref.
    static Ref<RecordingDOCXDocument> Create() { return adoptRef(new RecordingDOCXDocument()); }

    // Grows in step with elements: Record appends to both, so calls[i] was addressed to
    // elements[i]. Tests compare whole strings, which makes the order and formatting of the values
    // part of the expectation.
    std::vector<std::string> calls;
    // Plain pointers kept for identity checks only. They hold no reference, so compare them while
    // the paragraph that owns the element is still alive.
    std::vector<const DOCXDocumentObject*> elements;

    bool SetFloatingItemRotation(DOCXDocumentObject* e, uint32_t o, double v) override
    {
        return Record(e, "SetFloatingItemRotation", o, { Text(v) });
    }
    bool SetFloatingItemFlipX(DOCXDocumentObject* e, uint32_t o, bool v) override
    {
        return Record(e, "SetFloatingItemFlipX", o, { Text(v) });
    }
    bool SetFloatingItemFlipY(DOCXDocumentObject* e, uint32_t o, bool v) override
    {
        return Record(e, "SetFloatingItemFlipY", o, { Text(v) });
    }
    // The four values travel together even when a single one was edited. A width edit to 1.5 on a
    // shape with a default border is recorded as (4,0x000000FF,1.5,0,1): colour, width, style,
    // opacity.
    bool SetFloatingItemBorder(DOCXDocumentObject* e, uint32_t o, uint32_t c, double t, int s, double a) override
    {
        return Record(e, "SetFloatingItemBorder", o, { Hex(c), Text(t), Text(s), Text(a) });
    }
    bool RemoveFloatingItemBorder(DOCXDocumentObject* e, uint32_t o) override
    {
        return Record(e, "RemoveFloatingItemBorder", o, {});
    }
    bool SetFloatingItemOpacity(DOCXDocumentObject* e, uint32_t o, double v) override
    {
        return Record(e, "SetFloatingItemOpacity", o, { Text(v) });
    }
    bool SetFloatingItemFillType(DOCXDocumentObject* e, uint32_t o, int t, uint32_t c, double a) override
    {
        return Record(e, "SetFloatingItemFillType", o, { Text(t), Hex(c), Text(a) });
    }
    bool SetFloatingItemFillColor(DOCXDocumentObject* e, uint32_t o, uint32_t c) override
    {
        return Record(e, "SetFloatingItemFillColor", o, { Hex(c) });
    }
    // Carries style, length and width of the start, then the same three of the end, so an edit to
    // one of them resends the other five from the model. The DOCX side gets the exact number,
    // while the DOC records hold coarse steps: a width of 0.1 is stored as 0, and widths of 0.3
    // and lengths of 0.75 as 2.
    bool SetFloatingItemArrows(
        DOCXDocumentObject* e, uint32_t o, int ss, double sl, double sw, int es, double el, double ew) override
    {
        return Record(e, "SetFloatingItemArrows", o, { Text(ss), Text(sl), Text(sw), Text(es), Text(el), Text(ew) });
    }
    bool SetFloatingLineConnectionPoint(DOCXDocumentObject* e, uint32_t o, double v) override
    {
        return Record(e, "SetFloatingLineConnectionPoint", o, { Text(v) });
    }
    // The flag and the ratio arrive in one call, so switching the corners on also hands over the
    // ratio the model already had, as in (4,true,0.25).
    bool SetFloatingRectangleRoundedCorners(DOCXDocumentObject* e, uint32_t o, bool f, double r) override
    {
        return Record(e, "SetFloatingRectangleRoundedCorners", o, { Text(f), Text(r) });
    }
    bool SetFloatingTriangleApexRatio(DOCXDocumentObject* e, uint32_t o, double v) override
    {
        return Record(e, "SetFloatingTriangleApexRatio", o, { Text(v) });
    }
    // The member path is not recorded, so a call with a path looks the same as one without. The
    // value is passed as given: an alignment of 7 shows up here as 7, while the DOC record for the
    // same edit holds 0.
    bool SetFloatingShapeTextAlignment(
        DOCXDocumentObject* e, uint32_t o, int v, const std::vector<uint32_t>* = nullptr) override
    {
        return Record(e, "SetFloatingShapeTextAlignment", o, { Text(v) });
    }
    // A null preset is a legal argument and is recorded as "none" instead of being dereferenced.
    bool SetFloatingItemPreset(DOCXDocumentObject* e, uint32_t o, const String* p) override
    {
        return Record(e, "SetFloatingItemPreset", o, { p ? p->UTF8() : "none" });
    }
    // Records whether a document was passed and whether it accepts internal calls at this very
    // moment. An ordinary edit gives "document,allowed", and a null document gives "none,closed".
    bool SetFloatingShapeText(
        DOCXDocumentObject* e, uint32_t o, Object* d, const std::vector<uint32_t>* member = nullptr) override
    {
        auto* document = DynamicCast<DocumentBase>(d);
        std::string path;
        // A null member list is replaced by an empty temporary that lives until the loop ends.
        // Indices are joined with dots, so {1,2} becomes "1.2"; the dot is skipped while the path
        // is still empty.
        for (uint32_t index : member ? *member : std::vector<uint32_t> {})
            path += (path.empty() ? "" : ".") + std::to_string(index);
        // InternalCallsAllowed has to be read here, during the call, because the shape text case
        // expects it to be false again once the edit has returned.
        std::vector<std::string> values { document ? "document" : "none",
            document && document->InternalCallsAllowed() ? "allowed" : "closed" };
        // Tests the pointer and not the path, so an empty list still leaves a "member " entry and
        // can be told from no list at all.
        if (member)
            values.push_back("member " + path);
        return Record(e, "SetFloatingShapeText", o, values);
    }
    bool SetFloatingRectangleTextBox(DOCXDocumentObject* e, uint32_t o, bool v) override
    {
        return Record(e, "SetFloatingRectangleTextBox", o, { Text(v) });
    }

private:
    RecordingDOCXDocument() = default;
    // Joins the offset and values with commas: offset 4 and {"0.25"} give
    // "SetFloatingItemOpacity(4,0.25)", and an empty list gives just
    // "RemoveFloatingItemBorder(4)". It returns true so that the caller sees a successful write.
    bool Record(DOCXDocumentObject* element, const char* name, uint32_t offset, std::vector<std::string> values)
    {
        std::string call = std::string(name) + "(" + std::to_string(offset);
        for (const std::string& value : values)
            call += "," + value;
        calls.push_back(call + ")");
        elements.push_back(element);
        return true;
    }
};

// None means a document with neither DOC nor DOCX data attached, where an edit can change nothing
// but the model and the dirty flags.
enum class Backing { None, DOC, DOCX };
// Chooses the graphic class a World creates. It has no effect on the shape container, which starts
// as type 1 for all three.
enum class Kind { Rectangle, Triangle, Line };

// Used in the trace message, so that a failing row of the table also tells which backing it ran
// with.
const char* Name(Backing backing)
{
    return backing == Backing::DOC ? "DOC" : backing == Backing::DOCX ? "DOCX" : "no backing";
}

// A document whose section holds two paragraphs, [0, 10) and [10, 30),
// built of runs so that their offsets are computed; the second holds the
// anchor of a floating item at offset 14, 4 into the paragraph. The item's
// graphic was read with an OfficeArt shape container (shape 1025, a
// rectangle with an anchor), whatever the backing, so that a backing that
// must not be written can be seen untouched.
struct World {
    // The members are initialised before this body runs, so the document, its content, the anchor
    // and the item already exist here. The body fills in the text, attaches the backing and
    // finally gives the item its graphic.
    explicit World(Backing backing, Kind kind)
    {
        Section1* section = content->NewSection_(BaseChildObject1::kAppend);
        Paragraph1* first = section->NewParagraph(BaseChildObject1::kAppend);
        // The runs hold 3 + 6 = 9 characters and the paragraph spans 10 positions, one more than
        // its runs. The second paragraph adds up the same way: 4 + 1 for the anchor + 14 = 19, in
        // a span of 20.
        first->AddObject_(TextRun::Create(u"abc"), BaseChildObject1::kAppend);
        first->AddObject_(TextRun::Create(u"defghi"), BaseChildObject1::kAppend);
        // Both paragraphs get an element of their own, whatever the backing, so that a test can
        // tell which paragraph an edit was addressed to.
        first->m_pDOCXDocumentObject_ = DOCXDocumentObject::Create(nullptr, nullptr);
        paragraph = section->NewParagraph(BaseChildObject1::kAppend);
        paragraph->AddObject_(TextRun::Create(u"four"), BaseChildObject1::kAppend);
        paragraph->AddObject_(anchor.get(), BaseChildObject1::kAppend);
        paragraph->AddObject_(TextRun::Create(u"fourteen chars"), BaseChildObject1::kAppend);
        paragraph->m_pDOCXDocumentObject_ = DOCXDocumentObject::Create(nullptr, nullptr);

        // The DOC side needs both objects: the first keeps shape texts by container, and the
        // second is what the record helpers take along when they write.
        if (backing == Backing::DOC) {
            document->m_pDOCDocument = DOCDocument::Create();
            document->m_pDocumentInfo = DocumentInfo_::Create();
        } else if (backing == Backing::DOCX) {
            // The recorder exists in every World but is attached only here. With the other
            // backings its call list must therefore stay empty.
            document->m_pOfficeDocumentModifier = DOCXDocumentModifier::Create(docx.get());
        }

        // Holds the new graphic until the item takes it over at the end of the constructor.
        // Without that hand-over the raw graphic pointer would outlive its object.
        RefPtr<KelmoGraphicObjectBase> shape;
        if (kind == Kind::Rectangle)
            shape = DorvelRectangle::Create(nullptr, KSTR("rect"));
        else if (kind == Kind::Triangle)
            shape = DorvelTriangle::Create(nullptr, KSTR("triangle"));
        else
            shape = KelmoLine::Create(nullptr);
        // The 1 is the shape type that DOCRecords prints as "type=1". Triangles and lines get it
        // too, so the expected DOC strings of those cases start with type=1 unless the edit itself
        // changes the type.
        Ref<OfficeArtFSP> fsp = OfficeArtFSP::Create(1);
        fsp->spid = 1025;
        fsp->fHaveAnchor = true;
        fsp->fHaveSpt = true;
        container->shapeProp = fsp.get();
        shape->m_pGroupOrShapeContainer = container.get();
        // Only a plain pointer is stored, so it stays valid just as long as the item, or someone
        // else, holds the graphic.
        graphic = shape.get();
        item->SetGraphic_(graphic);
    }

    // Dereferences without a check, so it is meant for the item of a World, which has a wrapper
    // from the start.
    DocumentGraphicWrapper& Wrapper() { return *item->GetGraphicWrapper(); }
    // The cast result is dereferenced unchecked: ask only for the class that matches the World's
    // Kind, or for one of its bases.
    template <typename T> T& As() { return *DynamicCast<T>(graphic); }

    // The container's shape type, flags and properties.
    std::string DOCRecords() const
    {
        // Properties follow in table order as " id=value" in hex, for example "type=1
        // flags=0x00000A00 0147=00001518". Without a property table the text ends after the flags.
        std::string text = "type=" + std::to_string(container->shapeProp->GetInstance())
            + " flags=" + Hex(container->shapeProp->GetFlags());
        if (const OfficeArtFOPT* table = container->GetShapePrimaryOptions()) {
            for (uint32_t i = 0; i < table->GetCount(); ++i) {
                // One entry takes a space, four digits, an equals sign and eight digits, 14
                // characters plus the terminator, so 32 bytes leave room to spare.
                char entry[32];
                std::snprintf(
                    entry, sizeof entry, " %04X=%08X", table->GetPropertyAt(i)->opid.opid, table->GetPropertyAt(i)->op);
                text += entry;
            }
        }
        return text;
    }

    // Declaration order matters from here on: content is taken from document, and item is built on
    // anchor, so neither pair may be swapped.
    Ref<Document1> document = Document1::CreateEmpty();
    Ref<DocumentContent> content = *document->GetDocumentContent();
    Paragraph1* paragraph = nullptr;
    Ref<ObjectAnchor> anchor = ObjectAnchor::Create();
    Ref<FloatingItem> item = FloatingItem::Create(anchor.get());
    Ref<RecordingDOCXDocument> docx = RecordingDOCXDocument::Create();
    Ref<OfficeArtSpContainer> container = OfficeArtSpContainer::Create();
    Ref<DocumentBase> textDocument = DocumentBase::Create();
    // Does not own the graphic. Once a test gives the item another graphic, this pointer and As
    // must no longer be used.
    KelmoObjectBase* graphic = nullptr;
};

// The container as every world makes it: a rectangle with fHaveAnchor and
// fHaveSpt, no properties.
const std::string kUntouched = "type=1 flags=0x00000A00";

// One row of the table. The functions run in the order prepare, edit, expectModel, on a fresh
// World for each backing, and the two strings are compared afterwards.
struct Case {
    const char* what;
    Kind kind;
    // Model state set up before the edit (model only, nothing recorded).
    std::function<void(World&)> prepare;
    // Should make one wrapper call, since the row has room for a single expected DOCX call.
    std::function<void(World&)> edit;
    // Runs with all three backings, so it may rely on the model alone and has to test for DOC or
    // DOCX data before touching it.
    std::function<void(World&)> expectModel;
    // What the DOC records hold afterwards.
    std::string doc;
    // The one DOCX call expected, or "" for none.
    std::string docx;
};

// Stands in for a row without preparation. An empty std::function would throw when the test calls
// it.
void Nothing(World&) { }

// Dereferences the line style, so it relies on GetLineStyle giving one even for a fresh shape, as
// BorderOn needs. Use HasLineStyle_ to find out whether a style exists.
KelmoLineStyle& Line(World& w)
{
    return *w.As<KelmoGraphicObjectBase>().GetLineStyle();
}

// Works on the line style directly, past the wrapper, so nothing is written to the backing. That
// is why the border rows list only the property they edit and not the 01FF entry that switching
// the border on produces.
void BorderOn(World& w)
{
    Line(w).SetHasLine_(true);
}

// The model and the DOCX call use radians, while the DOC record holds degrees in 16.16 fixed
// point: a quarter turn is 90 = 0x5A, stored as 0x005A0000.
const double kQuarterTurn = std::numbers::pi / 2;

// The DOC strings show each value in its stored unit. Opacity is scaled by 65536, so 0.5 is
// 0x8000. A width is in EMU, 12700 to the point, so 1.5 is 19050 = 0x4A6A. Adjust values are
// scaled by 21600, so 0.25 is 5400 = 0x1518. Colours change byte order: 0x336699FF ends up with
// 996633 in the low bytes. An empty DOCX string marks an edit that has to wait, such as an arrow
// length while that end has style 0.
const Case kCases[] = {
    { "rotation", Kind::Rectangle, Nothing, [](World& w) { w.Wrapper().InternalSetRotation(kQuarterTurn); },
        [](World& w) { EXPECT_DOUBLE_EQ(w.graphic->GetRotation(), kQuarterTurn); },
        "type=1 flags=0x00000A00 0004=005A0000", "SetFloatingItemRotation(4," + Text(kQuarterTurn) + ")" },
    { "flip x", Kind::Rectangle, Nothing, [](World& w) { w.Wrapper().InternalSetFlipX(true); },
        [](World& w) { EXPECT_TRUE(w.graphic->GetFlipX()); }, "type=1 flags=0x00000A40",
        "SetFloatingItemFlipX(4,true)" },
    { "flip y", Kind::Rectangle, Nothing, [](World& w) { w.Wrapper().InternalSetFlipY(true); },
        [](World& w) { EXPECT_TRUE(w.graphic->GetFlipY()); }, "type=1 flags=0x00000A80",
        "SetFloatingItemFlipY(4,true)" },
    { "border on writes all four values", Kind::Rectangle, [](World& w) { Line(w).SetColor_(0x336699FF); },
        [](World& w) { w.Wrapper().InternalSetBorder(true); }, [](World& w) { EXPECT_TRUE(Line(w).GetHasLine()); },
        "type=1 flags=0x00000A00 01FF=00080008", "SetFloatingItemBorder(4,0x336699FF,0.75,0,1)" },
    { "border off", Kind::Rectangle, BorderOn, [](World& w) { w.Wrapper().InternalSetBorder(false); },
        [](World& w) { EXPECT_FALSE(Line(w).GetHasLine()); }, "type=1 flags=0x00000A00 01FF=00080000",
        "RemoveFloatingItemBorder(4)" },
    { "border colour", Kind::Rectangle, BorderOn, [](World& w) { w.Wrapper().InternalSetBorderColor(0x33669900); },
        [](World& w) { EXPECT_EQ(Line(w).GetColor_(), 0x336699FFu); }, "type=1 flags=0x00000A00 01C0=04996633",
        "SetFloatingItemBorder(4,0x336699FF,0.75,0,1)" },
    { "border colour without a border", Kind::Rectangle, Nothing,
        [](World& w) { w.Wrapper().InternalSetBorderColor(0x336699FF); },
        [](World& w) { EXPECT_EQ(Line(w).GetColor_(), 0x336699FFu); }, "type=1 flags=0x00000A00 01C0=04996633", "" },
    { "border width", Kind::Rectangle, BorderOn, [](World& w) { w.Wrapper().InternalSetBorderWidth(1.5); },
        [](World& w) { EXPECT_EQ(Line(w).GetThickness(), 1.5); }, "type=1 flags=0x00000A00 01CB=00004A6A",
        "SetFloatingItemBorder(4,0x000000FF,1.5,0,1)" },
    { "border width without a border", Kind::Rectangle, Nothing,
        [](World& w) { w.Wrapper().InternalSetBorderWidth(1.5); },
        [](World& w) { EXPECT_EQ(Line(w).GetThickness(), 1.5); }, "type=1 flags=0x00000A00 01CB=00004A6A", "" },
    { "border style", Kind::Rectangle, BorderOn, [](World& w) { w.Wrapper().InternalSetBorderStyle(4); },
        [](World& w) { EXPECT_EQ(Line(w).GetStyle(), 4); }, "type=1 flags=0x00000A00 01CE=00000005 01D7=00000000",
        "SetFloatingItemBorder(4,0x000000FF,0.75,4,1)" },
    { "border opacity", Kind::Rectangle, BorderOn, [](World& w) { w.Wrapper().InternalSetBorderOpacity(0.5); },
        [](World& w) { EXPECT_EQ(Line(w).GetOpacity(), 0.5); }, "type=1 flags=0x00000A00 01C1=00008000",
        "SetFloatingItemBorder(4,0x000000FF,0.75,0,0.5)" },
    { "fill opacity", Kind::Rectangle, Nothing, [](World& w) { w.Wrapper().InternalSetOpacity(0.25); },
        [](World& w) { EXPECT_EQ(w.As<KelmoGraphicObjectBase>().GetFillStyle()->GetOpacity(), 0.25); },
        "type=1 flags=0x00000A00 0182=00004000", "SetFloatingItemOpacity(4,0.25)" },
    { "fill type none", Kind::Rectangle, [](World& w) { w.As<KelmoGraphicObjectBase>().SetFillType_(1); },
        [](World& w) { w.Wrapper().InternalSetFillType(0); },
        [](World& w) { EXPECT_EQ(w.As<KelmoGraphicObjectBase>().GetFillStyle()->GetFillType(), 0); },
        "type=1 flags=0x00000A00 01BF=00100000 033F=00010000", "SetFloatingItemFillType(4,0,0xFFFFFFFF,1)" },
    { "fill type solid carries colour and opacity", Kind::Rectangle,
        [](World& w) {
            // Colour and opacity are set in the model only, so the DOC string has no entry for
            // them. The DOCX call still carries 0x112233FF and 0.5, which shows that it reads them
            // from the model.
            w.As<KelmoGraphicObjectBase>().SetFillColor_(0x112233FF);
            w.As<KelmoGraphicObjectBase>().GetFillStyle()->SetOpacity_(0.5);
        },
        [](World& w) { w.Wrapper().InternalSetFillType(1); },
        [](World& w) { EXPECT_EQ(w.As<KelmoGraphicObjectBase>().GetFillStyle()->GetFillType(), 1); },
        "type=1 flags=0x00000A00 0180=00000000 01BF=00100010 033F=00010000",
        "SetFloatingItemFillType(4,1,0x112233FF,0.5)" },
    { "fill colour", Kind::Rectangle, Nothing, [](World& w) { w.Wrapper().InternalSetFillColor(0x336699FF); },
        [](World& w) { EXPECT_EQ(w.As<KelmoGraphicObjectBase>().GetFillStyle()->GetColor_(), 0x336699FFu); },
        "type=1 flags=0x00000A00 0180=00000000 0181=04996633 01BF=00100010 033F=00010000",
        "SetFloatingItemFillColor(4,0x336699FF)" },
    { "start arrowhead style", Kind::Line, Nothing, [](World& w) { w.Wrapper().InternalSetStartArrowheadStyle(6); },
        [](World& w) { EXPECT_EQ(w.As<KelmoLine>().GetStartArrowheadStyle(), 6); },
        "type=1 flags=0x00000A00 01D0=00000001",
        "SetFloatingItemArrows(4,6,0.20000000000000001,0.20000000000000001,0,0.20000000000000001,0."
        "20000000000000001)" },
    { "start arrow length", Kind::Line, [](World& w) { w.As<KelmoLine>().SetStartArrowheadStyle_(2); },
        [](World& w) { w.Wrapper().InternalSetStartArrowLength(0.75); },
        [](World& w) { EXPECT_EQ(w.As<KelmoLine>().GetStartArrowLength(), 0.75); },
        "type=1 flags=0x00000A00 01D3=00000002",
        "SetFloatingItemArrows(4,2,0.75,0.20000000000000001,0,0.20000000000000001,0.20000000000000001)" },
    { "start arrow length with start style 0", Kind::Line, Nothing,
        [](World& w) { w.Wrapper().InternalSetStartArrowLength(0.75); },
        [](World& w) { EXPECT_EQ(w.As<KelmoLine>().GetStartArrowLength(), 0.75); },
        "type=1 flags=0x00000A00 01D3=00000002", "" },
    { "start arrow width", Kind::Line, [](World& w) { w.As<KelmoLine>().SetStartArrowheadStyle_(2); },
        [](World& w) { w.Wrapper().InternalSetStartArrowWidth(0.1); },
        [](World& w) { EXPECT_EQ(w.As<KelmoLine>().GetStartArrowWidth(), 0.1); },
        "type=1 flags=0x00000A00 01D2=00000000",
        "SetFloatingItemArrows(4,2,0.20000000000000001,0.10000000000000001,0,0.20000000000000001,0."
        "20000000000000001)" },
    { "start arrow width with start style 0", Kind::Line, Nothing,
        [](World& w) { w.Wrapper().InternalSetStartArrowWidth(0.1); },
        [](World& w) { EXPECT_EQ(w.As<KelmoLine>().GetStartArrowWidth(), 0.1); },
        "type=1 flags=0x00000A00 01D2=00000000", "" },
    { "end arrowhead style", Kind::Line, Nothing, [](World& w) { w.Wrapper().InternalSetEndArrowheadStyle(1); },
        [](World& w) { EXPECT_EQ(w.As<KelmoLine>().GetEndArrowheadStyle(), 1); },
        "type=1 flags=0x00000A00 01D1=00000005",
        "SetFloatingItemArrows(4,0,0.20000000000000001,0.20000000000000001,1,0.20000000000000001,0."
        "20000000000000001)" },
    { "end arrow length", Kind::Line, [](World& w) { w.As<KelmoLine>().SetEndArrowheadStyle_(3); },
        [](World& w) { w.Wrapper().InternalSetEndArrowLength(0.75); },
        [](World& w) { EXPECT_EQ(w.As<KelmoLine>().GetEndArrowLength(), 0.75); },
        "type=1 flags=0x00000A00 01D5=00000002",
        "SetFloatingItemArrows(4,0,0.20000000000000001,0.20000000000000001,3,0.75,0.20000000000000001)" },
    { "end arrow length with end style 0", Kind::Line, Nothing,
        [](World& w) { w.Wrapper().InternalSetEndArrowLength(0.75); },
        [](World& w) { EXPECT_EQ(w.As<KelmoLine>().GetEndArrowLength(), 0.75); },
        "type=1 flags=0x00000A00 01D5=00000002", "" },
    { "end arrow width", Kind::Line, [](World& w) { w.As<KelmoLine>().SetEndArrowheadStyle_(3); },
        [](World& w) { w.Wrapper().InternalSetEndArrowWidth(0.3); },
        [](World& w) { EXPECT_EQ(w.As<KelmoLine>().GetEndArrowWidth(), 0.3); }, "type=1 flags=0x00000A00 01D4=00000002",
        "SetFloatingItemArrows(4,0,0.20000000000000001,0.20000000000000001,3,0.20000000000000001,0."
        "29999999999999999)" },
    { "end arrow width with end style 0", Kind::Line, Nothing,
        [](World& w) { w.Wrapper().InternalSetEndArrowWidth(0.3); },
        [](World& w) { EXPECT_EQ(w.As<KelmoLine>().GetEndArrowWidth(), 0.3); }, "type=1 flags=0x00000A00 01D4=00000002",
        "" },
    { "connector type", Kind::Line, Nothing, [](World& w) { w.Wrapper().InternalSetLineConnectorType(5); },
        [](World& w) { EXPECT_EQ(w.As<KelmoLine>().GetConnectorType(), 5); }, "type=38 flags=0x00000A00 0303=00000002",
        "SetFloatingItemPreset(4,curvedConnector3)" },
    { "connection point", Kind::Line, Nothing, [](World& w) { w.Wrapper().InternalSetLineConnectionPoint(0.5); },
        [](World& w) { EXPECT_EQ(w.As<KelmoLine>().GetConnectionPoint(), 0.5); },
        "type=1 flags=0x00000A00 0147=00002A30", "SetFloatingLineConnectionPoint(4,0.5)" },
    { "triangle apex", Kind::Triangle, Nothing, [](World& w) { w.Wrapper().InternalSetTriangleApexRatio(0.25); },
        [](World& w) { EXPECT_EQ(w.As<DorvelTriangle>().GetApexRatio(), 0.25); },
        "type=1 flags=0x00000A00 0147=00001518", "SetFloatingTriangleApexRatio(4,0.25)" },
    { "rounded corners keep the ratio", Kind::Rectangle,
        [](World& w) { w.As<DorvelRectangle>().SetCornerRadiusRatio_(false, 0.25); },
        [](World& w) { w.Wrapper().InternalSetRectangleRoundedCorners(true); },
        [](World& w) {
            // The ratio was set while the corners were square, and switching them on must not
            // reset it. In the DOC records this edit changes only the shape type, from 1 to 2, and
            // writes no adjust value.
            EXPECT_TRUE(w.As<DorvelRectangle>().GetHasCornerRadius());
            EXPECT_EQ(w.As<DorvelRectangle>().GetCornerRadiusRatio(), 0.25);
        },
        "type=2 flags=0x00000A00", "SetFloatingRectangleRoundedCorners(4,true,0.25)" },
    { "corner ratio of a rounded rectangle", Kind::Rectangle,
        [](World& w) { w.As<DorvelRectangle>().SetCornerRadiusRatio_(true, 0.1); },
        [](World& w) { w.Wrapper().InternalSetRectangleCornerRadiusRatio(0.25); },
        [](World& w) {
            // The DOC type stays 1 although the model is rounded, because the preparation bypassed
            // the wrapper and a ratio edit writes only the adjust value.
            EXPECT_TRUE(w.As<DorvelRectangle>().GetHasCornerRadius());
            EXPECT_EQ(w.As<DorvelRectangle>().GetCornerRadiusRatio(), 0.25);
        },
        "type=1 flags=0x00000A00 0147=00001518", "SetFloatingRectangleRoundedCorners(4,true,0.25)" },
    { "corner ratio without rounded corners", Kind::Rectangle, Nothing,
        [](World& w) { w.Wrapper().InternalSetRectangleCornerRadiusRatio(0.25); },
        [](World& w) {
            // A ratio alone must not round the corners. The model and the DOC record take it at
            // once, but DOCX gets no call while the rectangle is square.
            EXPECT_FALSE(w.As<DorvelRectangle>().GetHasCornerRadius());
            EXPECT_EQ(w.As<DorvelRectangle>().GetCornerRadiusRatio(), 0.25);
        },
        "type=1 flags=0x00000A00 0147=00001518", "" },
    { "text box", Kind::Rectangle, Nothing, [](World& w) { w.Wrapper().InternalSetRectangleTextBox(true); },
        [](World& w) { EXPECT_TRUE(w.As<DorvelRectangle>().GetTextBox()); }, "type=202 flags=0x00000A00",
        "SetFloatingRectangleTextBox(4,true)" },
    { "shape text", Kind::Rectangle, Nothing, [](World& w) { w.Wrapper().InternalSetShapeText(w.textDocument.get()); },
        [](World& w) {
            // The assertion on the next line leaves only this lambda when the text is missing,
            // which keeps the following checks from dereferencing null.
            RefPtr<KelmoDocumentObject> text = w.As<KelmoGraphicObjectBase>().GetEmbeddedText(false);
            ASSERT_TRUE(text);
            EXPECT_EQ(text->GetEmbeddedDocument(), w.textDocument.get());
            EXPECT_EQ(text->GetParent(), w.graphic);
            // Internal calls are open only during the edit: the recorded DOCX call says "allowed",
            // and here, after the return, they are closed again.
            EXPECT_FALSE(w.textDocument->InternalCallsAllowed());
            // Present only in the DOC-backed run. There the text is filed in the DOC document
            // under the shape's container, which is why the container's own records are expected
            // to be untouched.
            if (w.document->m_pDOCDocument) {
                EXPECT_EQ(w.document->m_pDOCDocument->GetShapeText(w.container.get()), w.textDocument.get());
            }
        },
        kUntouched, "SetFloatingShapeText(4,document,allowed)" },
    { "text alignment", Kind::Rectangle, Nothing, [](World& w) { w.Wrapper().InternalSetEmbeddedTextAlignment(2); },
        [](World& w) { EXPECT_EQ(w.As<KelmoGraphicObjectBase>().GetEmbeddedText(false)->GetTextAlignment(), 2); },
        "type=1 flags=0x00000A00 0087=00000002", "SetFloatingShapeTextAlignment(4,2)" },
    { "text alignment out of range", Kind::Rectangle, Nothing,
        [](World& w) { w.Wrapper().InternalSetEmbeddedTextAlignment(7); },
        [](World& w) { EXPECT_EQ(w.As<KelmoGraphicObjectBase>().GetEmbeddedText(false)->GetTextAlignment(), 7); },
        "type=1 flags=0x00000A00 0087=00000000", "SetFloatingShapeTextAlignment(4,7)" },
};

} // namespace

// Crosses the whole table with the three backings. The same model result and dirty flags are
// expected from each, while the written data must appear in the matching backing and nowhere else.
TEST(DocumentGraphicWrapper, EveryEditChangesTheModelMirrorsAndMarksDirty)
{
    for (const Case& c : kCases) {
        for (Backing backing : { Backing::DOC, Backing::DOCX, Backing::None }) {
            SCOPED_TRACE(std::string(c.what) + ", " + Name(backing));
            // A new World per run, so that no property or recorded call carries over from the row
            // before.
            World w(backing, c.kind);
            c.prepare(w);
            // Building and preparing may have marked the anchor dirty. Clearing it here makes sure
            // that the flags checked below come from the edit.
            w.anchor->SetDirty(false, true);
            // A precondition, not a result: if the document were dirty already, the check after
            // the edit would prove nothing.
            ASSERT_FALSE(w.document->IsDirty());

            c.edit(w);

            c.expectModel(w);
            EXPECT_TRUE(w.anchor->GetDirty());
            EXPECT_TRUE(w.document->IsDirty());
            // With DOCX or no backing the container must be exactly as it was built, even though
            // the graphic still points to it.
            EXPECT_EQ(w.DOCRecords(), backing == Backing::DOC ? c.doc : kUntouched);
            std::vector<std::string> expected;
            if (backing == Backing::DOCX && !c.docx.empty())
                expected.push_back(c.docx);
            // Compares the complete list, so a second call or a call under the wrong backing fails
            // as well as a missing one.
            EXPECT_EQ(w.docx->calls, expected);
            // The anchor sits in the second paragraph, so that paragraph's element is the right
            // address. When nothing was recorded the loop has no work.
            for (const DOCXDocumentObject* element : w.docx->elements)
                EXPECT_EQ(element, w.paragraph->m_pDOCXDocumentObject_.get());
        }
    }
}

// While the border is off, edits to its colour, width, style and opacity stay in the model.
// Switching it on then sends all four in a single call.
TEST(DocumentGraphicWrapper, BorderEditsWaitForTheBorderInDOCX)
{
    World w(Backing::DOCX, Kind::Rectangle);
    DocumentGraphicWrapper& wrapper = w.Wrapper();
    // Asking about the border of a shape without a line style makes none.
    EXPECT_FALSE(wrapper.GetBorder());
    // Checked before the first edit, because setting a colour or width needs a line style and
    // would create one.
    EXPECT_FALSE(w.As<KelmoGraphicObjectBase>().HasLineStyle_());
    wrapper.InternalSetBorderColor(0xAABBCCFF);
    wrapper.InternalSetBorderWidth(2);
    wrapper.InternalSetBorderStyle(3);
    wrapper.InternalSetBorderOpacity(0.5);
    EXPECT_TRUE(w.docx->calls.empty());
    // Setting border values must not switch the border on by itself.
    EXPECT_FALSE(wrapper.GetBorder());

    wrapper.InternalSetBorder(true);
    EXPECT_TRUE(wrapper.GetBorder());
    // Exactly one call, holding the four values set earlier and no defaults.
    EXPECT_EQ(w.docx->calls, std::vector<std::string>({ "SetFloatingItemBorder(4,0xAABBCCFF,2,3,0.5)" }));
}

// A DOCX write needs a chain of things: a paragraph above the anchor, its element, the content
// root and a package behind the modifier. With any one of them gone the edit must still change the
// model and mark the anchor dirty, without a call.
TEST(DocumentGraphicWrapper, WithoutAPlaceToWriteOnlyTheModelAndTheHostChange)
{
    struct Setup {
        const char* what;
        std::function<void(World&)> change;
    };
    // Each row breaks one link of that chain on an otherwise complete World.
    const Setup setups[] = {
        { "anchor outside any paragraph",
            [](World& w) {
                Ref<ObjectAnchor> kept = *w.anchor;
                w.anchor->DeleteObjectFromParent(true);
                // The paragraph's parent is the section, so the anchor stays in the document but
                // no longer has a paragraph above it.
                w.paragraph->GetParent()->AddObject_(kept.get(), BaseChildObject1::kAppend);
                // The anchor's position may have been computed before the move, so what it has
                // cached must be dropped.
                w.anchor->ClearCache();
            } },
        { "paragraph without its element", [](World& w) { w.paragraph->m_pDOCXDocumentObject_ = nullptr; } },
        { "no content root", [](World& w) { w.document->m_pDocumentContent = nullptr; } },
        { "modifier without a package",
            [](World& w) { w.document->m_pOfficeDocumentModifier = DOCXDocumentModifier::Create(nullptr); } },
    };
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.what);
        World w(Backing::DOCX, Kind::Rectangle);
        setup.change(w);
        w.Wrapper().InternalSetFillColor(0x336699FF);
        EXPECT_EQ(w.As<KelmoGraphicObjectBase>().GetFillStyle()->GetColor_(), 0x336699FFu);
        EXPECT_TRUE(w.anchor->GetDirty());
        EXPECT_TRUE(w.docx->calls.empty());
    }

    // A DOC-backed document whose shape has no container.
    World doc(Backing::DOC, Kind::Rectangle);
    // The container is the key under which a shape text is filed, so without it there is nowhere
    // to put the text and the count below stays at 0.
    doc.As<KelmoGraphicObjectBase>().m_pGroupOrShapeContainer = nullptr;
    doc.Wrapper().InternalSetShapeText(doc.textDocument.get());
    EXPECT_EQ(doc.document->m_pDOCDocument->GetShapeTextCount(), 0u);
    EXPECT_TRUE(doc.anchor->GetDirty());
}

TEST(DocumentGraphicWrapper, RotationOfAGraphicThatIsNotAShapeIsNotMirrored)
{
    World w(Backing::DOCX, Kind::Rectangle);
    // A text object is a valid graphic for an item, but it is not a shape. Its rotation belongs to
    // the model and has no DOCX counterpart here.
    Ref<KelmoDocumentObject> text = KelmoDocumentObject::Create(nullptr);
    // Replaces the rectangle, whose only holder was the item. From here on w.graphic must not be
    // used, so the checks go through text.
    w.item->SetGraphic_(text.get());
    // Taking a new graphic may itself mark the anchor dirty, so the flag is cleared before the
    // edit under test.
    w.anchor->SetDirty(false, true);
    w.Wrapper().InternalSetRotation(1);
    EXPECT_EQ(text->GetRotation(), 1);
    EXPECT_TRUE(w.anchor->GetDirty());
    EXPECT_TRUE(w.docx->calls.empty());
    // A graphic without a line style has no border, and asking for one must simply give false.
    EXPECT_FALSE(w.Wrapper().GetBorder());
}

TEST(DocumentGraphicWrapper, InlineItemsAddressByTheirOwnOffset)
{
    World w(Backing::DOCX, Kind::Rectangle);
    // Between the first paragraph's runs, the second one shortened by one.
    Ref<InlineItem> inlineItem = InlineItem::Create();
    BaseChildObject1* first = w.content->GetObject(0)->GetObject(0);
    // Index 1 puts the item after "abc" and moves the second run to index 2, where the next line
    // looks for it.
    first->AddObject_(inlineItem.get(), 1);
    // The item takes one position, so dropping one character keeps the paragraph at 3 + 1 + 5 = 9
    // within its span of 10. The second paragraph therefore still starts at 10.
    static_cast<TextRun*>(first->GetObject(2))->SetText_(*String::Create(u"defgh"));
    // The offset has to be computed anew after the item was inserted and the run changed.
    inlineItem->ClearCache();
    // Confirms that the anchor is still at 10 + 4 = 14, so the floating item's place is unaffected
    // by the insertion.
    ASSERT_EQ(w.anchor->GetGlyphOffset(), 14u);
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, KSTR("rect"));
    inlineItem->SetGraphic_(shape.get());
    DocumentGraphicWrapper& wrapper = *inlineItem->GetGraphicWrapper();
    EXPECT_EQ(wrapper.GetParent(), inlineItem.get());
    EXPECT_EQ(wrapper.GetDocument(), w.document.get());
    // Three characters, "abc", come before the item. The paragraph starts at 0, so this is its
    // offset both in the paragraph and in the document.
    EXPECT_EQ(wrapper.GetGlyphOffset(), 3u);

    wrapper.InternalSetFlipY(true);
    EXPECT_TRUE(shape->GetFlipY());
    EXPECT_TRUE(inlineItem->GetDirty());
    EXPECT_EQ(w.docx->calls, std::vector<std::string>({ "SetFloatingItemFlipY(3,true)" }));
    // Must hold before the element is indexed on the next line.
    ASSERT_EQ(w.docx->elements.size(), 1u);
    // The address is the first paragraph's element, since that is where the inline item sits. The
    // World's own anchor would have led to the second one.
    EXPECT_EQ(w.docx->elements[0], static_cast<Paragraph1*>(first)->m_pDOCXDocumentObject_.get());
}

TEST(DocumentGraphicWrapper, HostQueriesForOtherHosts)
{
    // The two wrappers stand for no host at all and for a host that is not part of a text
    // document. Both must answer with no document and offset 0.
    Ref<DocumentGraphicWrapper> orphan = DocumentGraphicWrapper::Create(nullptr);
    Ref<SpreadsheetGraphicWrapper> sheet = SpreadsheetGraphicWrapper::Create();
    Ref<DocumentGraphicWrapper> onSheet = DocumentGraphicWrapper::Create(sheet.get());
    for (DocumentGraphicWrapper* wrapper : { orphan.get(), onSheet.get() }) {
        EXPECT_EQ(wrapper->GetDocument(), nullptr);
        EXPECT_EQ(wrapper->GetGlyphOffset(), 0u);
        EXPECT_FALSE(wrapper->GetBorder());
        // No graphic, no host: every edit is a no-op that must not crash.
        wrapper->InternalSetRotation(1);
        wrapper->InternalSetFillColor(0x112233FF);
        wrapper->InternalSetShapeText(nullptr);
        // Without a document host there is nothing to mark: a null parent is skipped, and the
        // sheet must still be clean after the loop.
        wrapper->SetParentDirty();
        EXPECT_EQ(wrapper->GetGraphic(), nullptr);
    }
    EXPECT_FALSE(sheet->GetDirty());

    // A floating item's anchor in no document.
    Ref<ObjectAnchor> anchor = ObjectAnchor::Create();
    // A paragraph of its own is enough to compute an offset and to pass on the dirty flag. With no
    // document above it, the border edit has no backing to reach.
    Ref<Paragraph1> detached = Paragraph1::Create();
    detached->AddObject_(TextRun::Create(u"seven u"), BaseChildObject1::kAppend);
    detached->AddObject_(anchor.get(), BaseChildObject1::kAppend);
    Ref<FloatingItem> floating = FloatingItem::Create(anchor.get());
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, KSTR("rect"));
    floating->SetGraphic_(shape.get());
    floating->GetGraphicWrapper()->InternalSetBorder(true);
    EXPECT_TRUE(floating->GetGraphicWrapper()->GetBorder());
    // "seven u" is 7 characters long and the anchor follows it.
    EXPECT_EQ(floating->GetGraphicWrapper()->GetGlyphOffset(), 7u);
    EXPECT_TRUE(anchor->GetDirty());
}

// ---- GraphicWrapper ----

TEST(GraphicWrapper, SetGraphicTakesAndDrops)
{
    // Follows one item through no graphic, a first one, the same again, another and none, checking
    // parent and reference count at each step.
    Ref<ObjectAnchor> anchor = ObjectAnchor::Create();
    Ref<FloatingItem> item = FloatingItem::Create(anchor.get());
    GraphicWrapper& wrapper = *item->GetGraphicWrapper();
    EXPECT_EQ(wrapper.GetParent(), item.get());
    EXPECT_EQ(wrapper.GetGraphic(), nullptr);
    EXPECT_FALSE(wrapper.IsGroup());

    // The same graphic again keeps it: the wrapper's is its only reference.
    KelmoObjectBase* only = nullptr;
    {
        // The local reference ends with this block, which leaves the wrapper as the only holder.
        // The raw pointer stays usable for that reason alone.
        Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, KSTR("rect"));
        item->SetGraphic_(shape.get());
        only = shape.get();
    }
    ASSERT_EQ(only->RefCount(), 1u);
    // Setting the same graphic must not release it before taking it again: with a count of 1 the
    // object would be destroyed in between.
    item->SetGraphic_(only);
    EXPECT_EQ(only->RefCount(), 1u);
    EXPECT_EQ(only->GetParent(), item.get());
    EXPECT_EQ(item->GetGraphic(), only);

    // A new graphic: the old one, still held elsewhere, forgets the item.
    Ref<KelmoObjectBase> old = *only;
    // Created without a parent, so the parent seen below can only have come from the item.
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    item->SetGraphic_(group.get());
    EXPECT_TRUE(wrapper.IsGroup());
    EXPECT_EQ(old->GetParent(), nullptr);
    // The wrapper gave up its reference along with the parent link, so only the local one is left.
    EXPECT_EQ(old->RefCount(), 1u);
    EXPECT_EQ(group->GetParent(), item.get());

    // None is allowed.
    item->SetGraphic_(nullptr);
    EXPECT_EQ(wrapper.GetGraphic(), nullptr);
    EXPECT_EQ(group->GetParent(), nullptr);
    // Same rule as for a replacement: setting null clears the parent and drops the wrapper's
    // reference.
    EXPECT_EQ(group->RefCount(), 1u);
}

TEST(GraphicWrapper, HostDestructionKeepsTheWrapperAndGraphicSafe)
{
    struct Host {
        const char* what;
        // Creates a host holding the graphic, passes its wrapper out through the second argument
        // and returns the host. The caller's reference is then the last one, so the host dies with
        // it.
        std::function<Ref<Object>(KelmoObjectBase*, RefPtr<GraphicWrapper>*)> make;
    };
    Ref<Document1> document = Document1::Create();
    // The first child of the first section, a paragraph that Create has already put in place.
    BaseChildObject1* paragraph = document->GetDocumentContent()->GetObject(0)->GetObject(0);
    Ref<ObjectAnchor> anchor = ObjectAnchor::Create();
    paragraph->AddObject_(anchor.get(), BaseChildObject1::kAppend);
    const Host hosts[] = {
        { "floating item",
            [&](KelmoObjectBase* graphic, RefPtr<GraphicWrapper>* wrapper) -> Ref<Object> {
                // The anchor is shared and outlives the item, so destroying the host leaves the
                // document's own objects alone.
                Ref<FloatingItem> item = FloatingItem::Create(anchor.get());
                item->SetGraphic_(graphic);
                *wrapper = item->GetGraphicWrapper();
                return item;
            } },
        { "inline item",
            [&](KelmoObjectBase* graphic, RefPtr<GraphicWrapper>* wrapper) -> Ref<Object> {
                Ref<InlineItem> item = InlineItem::Create();
                item->SetGraphic_(graphic);
                *wrapper = item->GetGraphicWrapper();
                return item;
            } },
    };
    for (const Host& host : hosts) {
        SCOPED_TRACE(host.what);
        // An undo action may keep the wrapper past its host.
        RefPtr<GraphicWrapper> kept;
        // A plain pointer on purpose: after the block only the kept wrapper holds the graphic, so
        // the checks below depend on that reference.
        KelmoObjectBase* graphic = nullptr;
        {
            Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, KSTR("rect"));
            graphic = shape.get();
            // The returned host is held by this local alone and is destroyed at the end of the
            // block.
            Ref<Object> item = host.make(graphic, &kept);
            EXPECT_EQ(graphic->GetParent(), item.get());
        }
        // The host is gone: the wrapper and the graphic forgot it, and the
        // graphic lives on in the wrapper.
        ASSERT_TRUE(kept);
        // The wrapper must not point back to a destroyed host, since a later edit would go through
        // that pointer to mark it dirty.
        EXPECT_EQ(kept->GetParent(), nullptr);
        EXPECT_EQ(kept->GetGraphic(), graphic);
        EXPECT_EQ(graphic->GetParent(), nullptr);
        // The walk to the root has to end at the graphic itself now, with nothing left above it.
        EXPECT_EQ(graphic->GetRootParent(), nullptr);
        auto* documentWrapper = DynamicCast<DocumentGraphicWrapper>(kept.get());
        ASSERT_TRUE(documentWrapper);
        // An edit after the host is gone still changes the model and must skip the offset, the
        // backing and the dirty flag.
        documentWrapper->InternalSetRotation(1);
        EXPECT_EQ(graphic->GetRotation(), 1);
    }

    // A graphic kept past its host forgets the host.
    RefPtr<KelmoObjectBase> survivor;
    {
        Ref<InlineItem> item = InlineItem::Create();
        Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, KSTR("rect"));
        item->SetGraphic_(shape.get());
        // Taken before the block ends, so the graphic outlives both the item and the wrapper.
        survivor = shape.get();
    }
    EXPECT_EQ(survivor->GetParent(), nullptr);
    // The wrapper went with its item and released its reference, leaving only survivor.
    EXPECT_EQ(survivor->RefCount(), 1u);
}

TEST(GraphicWrapper, ReleaseFromParentAndDestruction)
{
    Ref<Object> host = DocumentBase::Create();
    Ref<GraphicWrapper> wrapper = GraphicWrapper::Create(host.get());
    // The graphic is created with the host as its parent, so the wrapper and the graphic start out
    // pointing to the same object.
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(host.get(), KSTR("rect"));
    wrapper->SetGraphic(shape.get());

    // Another object: neither link changes.
    Ref<Object> stranger = DocumentBase::Create();
    // Releasing is conditional on the parent matching, so an object that is not the host cannot
    // detach anything.
    wrapper->ReleaseFromParent(stranger.get());
    EXPECT_EQ(wrapper->GetParent(), host.get());
    EXPECT_EQ(shape->GetParent(), host.get());

    // Cuts the parent links of both the wrapper and its graphic, but not the ownership: the count
    // of 2 below is the local reference plus the wrapper's.
    wrapper->ReleaseFromParent(host.get());
    EXPECT_EQ(wrapper->GetParent(), nullptr);
    EXPECT_EQ(shape->GetParent(), nullptr);
    EXPECT_EQ(wrapper->GetGraphic(), shape.get());
    EXPECT_EQ(shape->RefCount(), 2u);

    // A sheet wrapper is its graphic's parent; destroying it clears that.
    Ref<DorvelRectangle> onSheet = DorvelRectangle::Create(nullptr, KSTR("rect"));
    {
        Ref<SpreadsheetGraphicWrapper> sheet = SpreadsheetGraphicWrapper::Create();
        // Here the sheet wrapper itself becomes the parent, unlike the document items, where the
        // item holding the wrapper does.
        sheet->SetGraphic_(onSheet.get());
        EXPECT_EQ(onSheet->GetParent(), sheet.get());
        EXPECT_EQ(onSheet->GetRootParent(), sheet.get());
    }
    // The graphic is still held by the test, so the dying sheet wrapper has to clear the link or
    // it would dangle.
    EXPECT_EQ(onSheet->GetParent(), nullptr);
    EXPECT_EQ(onSheet->RefCount(), 1u);

    // A graphic whose parent is someone else keeps that parent.
    Ref<DorvelRectangle> elsewhere = DorvelRectangle::Create(host.get(), KSTR("rect"));
    {
        // This wrapper holds the graphic without being its parent or sharing its host. Its
        // destruction may release the reference but must leave the parent as it was.
        Ref<GraphicWrapper> other = GraphicWrapper::Create(nullptr);
        other->SetGraphic(elsewhere.get());
    }
    EXPECT_EQ(elsewhere->GetParent(), host.get());
}

// ---- DOC backing ----

TEST(DOCDocument, ShapeTextIsKeptPerContainer)
{
    // Containers are compared by identity: a and b are both empty, yet each keeps its own text.
    Ref<DOCDocument> doc = DOCDocument::Create();
    Ref<OfficeArtSpContainer> a = OfficeArtSpContainer::Create();
    Ref<OfficeArtSpContainer> b = OfficeArtSpContainer::Create();
    Ref<DocumentBase> first = DocumentBase::Create();
    Ref<DocumentBase> second = DocumentBase::Create();

    doc->SetShapeText(a.get(), first.get());
    doc->SetShapeText(b.get(), first.get());
    // Replaces the text of a, so it adds no entry and releases the reference to first that a had.
    doc->SetShapeText(a.get(), second.get());
    // A null container is ignored, which is why the count is 2 and not 3.
    doc->SetShapeText(nullptr, second.get());
    EXPECT_EQ(doc->GetShapeTextCount(), 2u);
    EXPECT_EQ(doc->GetShapeText(a.get()), second.get());
    EXPECT_EQ(doc->GetShapeText(b.get()), first.get());
    // One reference is the test's and one is the entry for b.
    EXPECT_EQ(first->RefCount(), 2u);

    // A null text removes the entry instead of storing null, so the count falls to 1 and first is
    // released.
    doc->SetShapeText(b.get(), nullptr);
    EXPECT_EQ(doc->GetShapeText(b.get()), nullptr);
    EXPECT_EQ(doc->GetShapeTextCount(), 1u);
    EXPECT_EQ(first->RefCount(), 1u);
}

TEST(OfficeDocumentHelper, FillTypeConnectorAndConnectionPointRecords)
{
    Ref<DocumentInfo_> info = DocumentInfo_::Create();
    // Prints the properties as DOCRecords does, but without type and flags and without a space
    // before the first entry.
    auto properties = [](const OfficeArtSpContainer& container) {
        std::string text;
        if (const OfficeArtFOPT* table = container.GetShapePrimaryOptions()) {
            for (uint32_t i = 0; i < table->GetCount(); ++i) {
                char entry[32];
                std::snprintf(entry, sizeof entry, "%s%04X=%08X", text.empty() ? "" : " ",
                    table->GetPropertyAt(i)->opid.opid, table->GetPropertyAt(i)->op);
                text += entry;
            }
        }
        return text;
    };

    // Type 0 drops the fill type and colour entries and clears the low 0x10 of 01BF. The other
    // types keep the colour and write 0, 3 or 7 as the stored fill type. In all four rows 033F
    // goes from 3 to 0x00010002: the lowest bit is cleared and the next one is kept.
    const struct {
        int type;
        const char* expected;
    } fills[] = {
        // A solid shape with its colour, fill Booleans and fBackground set.
        { 0, "01BF=00100000 033F=00010002" },
        { 1, "0180=00000000 0181=00112233 01BF=00100010 033F=00010002" },
        { 2, "0180=00000003 0181=00112233 01BF=00100010 033F=00010002" },
        { 3, "0180=00000007 0181=00112233 01BF=00100010 033F=00010002" },
    };
    for (const auto& fill : fills) {
        SCOPED_TRACE(fill.type);
        Ref<OfficeArtSpContainer> container = OfficeArtSpContainer::Create();
        OfficeArtFOPT* table = container->GetOrCreateShapePrimaryOptions();
        // The table is filled from the highest id to the lowest, yet the expected text lists the
        // ids in rising order, so the result does not depend on the order of insertion.
        table->GetOrCreateProperty(OfficeBinaryHelper::kPropShapeBooleans, 0x3);
        table->GetOrCreateProperty(OfficeBinaryHelper::kPropFillStyleBooleans, 0x00100010);
        table->GetOrCreateProperty(OfficeBinaryHelper::kPropFillColor, 0x00112233);
        // Starts at 7 so that the rows for types 1 and 2 show the old value being overwritten.
        table->GetOrCreateProperty(OfficeBinaryHelper::kPropFillType, 7);
        OfficeDocumentHelper::SetShapeFillType(container.get(), fill.type, info.get());
        EXPECT_EQ(properties(*container), fill.expected);
    }

    // The connector type sets two things, the shape type and the connector style. Type 5 in the
    // table further up works the same way: 38 with style 2. Types 13 and -1 lie outside the known
    // ones and give shape type 1 with style 0.
    const struct {
        int type;
        uint16_t shapeType;
        uint32_t connectorStyle;
    } connectors[] = { { 0, 20, 0 }, { 1, 38, 2 }, { 2, 34, 1 }, { 3, 32, 0 }, { 7, 40, 2 }, { 8, 33, 1 },
        { 11, 36, 1 }, { 12, 20, 0 }, { 13, 1, 0 }, { -1, 1, 0 } };
    for (const auto& connector : connectors) {
        SCOPED_TRACE(connector.type);
        // The container starts without a shape record, so the call has to make one and take an id
        // for it. The ten rows move the next id from 2048 to 2058, and the fill runs above must
        // not have taken any.
        Ref<OfficeArtSpContainer> container = OfficeArtSpContainer::Create();
        OfficeDocumentHelper::SetLineConnectorType(container.get(), connector.type, info.get());
        ASSERT_TRUE(container->GetShapeProp());
        EXPECT_EQ(container->GetShapeProp()->GetInstance(), connector.shapeType);
        // The fallback of 99 is no expected style, so a property that was never written cannot
        // pass for a 0.
        EXPECT_EQ(
            OfficeBinaryHelper::GetShapePropertyValue(container.get(), OfficeBinaryHelper::kPropConnectorStyle, 99),
            connector.connectorStyle);
    }
    // The shape records made on the way took new ids, one each.
    EXPECT_EQ(info->GetNextContainerID(), 2048u + std::size(connectors));

    // The stored value is the point times 21600, so 0.5 gives 10800. Negative numbers and NaN
    // become 0 and huge ones the largest value, because converting such a double straight to an
    // unsigned integer is undefined in C++.
    const struct {
        double point;
        uint32_t value;
    } points[] = { { 0.5, 10800 }, { 1, 21600 }, { 0, 0 }, { -0.2, 0 }, { std::nan(""), 0 }, { 1e300, UINT32_MAX } };
    for (const auto& point : points) {
        SCOPED_TRACE(point.point);
        Ref<OfficeArtSpContainer> container = OfficeArtSpContainer::Create();
        OfficeDocumentHelper::SetLineConnectionPoint(container.get(), point.point, info.get());
        // Again 99 is the fallback, so the rows expecting 0 prove that a 0 was really written.
        EXPECT_EQ(OfficeBinaryHelper::GetShapePropertyValue(container.get(), OfficeBinaryHelper::kPropAdjustValue, 99),
            point.value);
    }
}
