#pragma once

// The one place a chooser's or panel's report becomes an edit of the open
// document: each accepted report is exactly one step of the document's
// undo history, made through the engine's edit operations (the page view
// only redraws); a read-only document, a bad value or an object deleted
// since the panel was bound refuses the report with one message and
// changes nothing. It serves a word-processing document in its page view,
// a deck in the presentation editor's slide view (the selected slide's
// shapes are the bindable objects; the deck's undo manager keeps the
// steps) and a workbook in the sheet editor's grid (the selection is what
// cell reports change, the current sheet's drawing objects are bindable;
// the workbook's own undo stack keeps the steps). The deck's and the
// workbook's parts are PanelHostDeck.cpp and PanelHostWorkbook.cpp.

#include "Engine/Spreadsheet/WorksheetRegion.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kelmo {

class CoreTextScrollView;
struct DrawingMemberLook;
class DocumentBase;
class DocumentPosition;
class FloatingItem;
class KelmoFillStyle;
class KelmoLineStyle;
class KelmoObjectBase;
class UIImage;
namespace wp {
struct TableProperties;
}
class KelmoGraphicObjectBase;
class KelmoObjectBase;
class KelmoObjectGroup;
class KelmoTable;
class OfficeDocument;
class ParagraphLayoutViewDelegate;
class PresentationDocument;
class Slide;
class Workbook;
class Worksheet;

struct PanelReport {
    enum class Kind {
        kTitle, // text: the document's title (core properties)
        kTextColor, // colour: the selection's text colour
        kHighlightColor, // colour: the selection's highlight
        kFontFace, // text: the selection's font family
        kFontSize, // size: the selection's font size in points
        kFont, // text and size: family and size together (a picker's Done)
        kObjectFill, // colour: the bound drawing object's solid fill
        kParagraphShading, // colour: the selection's paragraphs' shading (0xFFFFFF00: none)
        kCellFill, // colour: the selected cells' solid fill (alpha 0: no fill)
        kList, // size: the selection's paragraphs' list (0 none, 1 bullets, 2 numbering)
        kAlignment, // size: the selection's paragraphs' alignment (0 left, 1 centre, 2 right, 3 justified)
        kIndent, // size: the selection's paragraphs one step in (1) or out (-1)
    };
    Kind kind = Kind::kTitle;
    std::string text;
    // Engine RGBA (0xRRGGBBAA).
    uint32_t colour = 0;
    double size = 0;

    static PanelReport Title(std::string text) { return { Kind::kTitle, std::move(text), 0, 0 }; }
    static PanelReport TextColor(uint32_t colour) { return { Kind::kTextColor, {}, colour, 0 }; }
    static PanelReport HighlightColor(uint32_t colour) { return { Kind::kHighlightColor, {}, colour, 0 }; }
    static PanelReport FontFace(std::string name) { return { Kind::kFontFace, std::move(name), 0, 0 }; }
    static PanelReport FontSize(double points) { return { Kind::kFontSize, {}, 0, points }; }
    static PanelReport ObjectFill(uint32_t colour) { return { Kind::kObjectFill, {}, colour, 0 }; }
    static PanelReport Font(std::string name, double points) { return { Kind::kFont, std::move(name), 0, points }; }
    static PanelReport ParagraphShading(uint32_t colour) { return { Kind::kParagraphShading, {}, colour, 0 }; }
    static PanelReport CellFill(uint32_t colour) { return { Kind::kCellFill, {}, colour, 0 }; }
    static PanelReport List(int kind) { return { Kind::kList, {}, 0, double(kind) }; }
    static PanelReport Alignment(int code) { return { Kind::kAlignment, {}, 0, double(code) }; }
    static PanelReport Indent(int direction) { return { Kind::kIndent, {}, 0, double(direction) }; }
};

// A screen that edits a model of its own (the plain-text editor): the host
// hands it each report, which it makes one step of its own undo history.
class PanelTextTarget {
public:
    virtual ~PanelTextTarget() = default;
    // False, with the message, for a report the screen refuses.
    virtual bool applyPanelReport(const PanelReport& report, std::string& refusal) = 0;
    virtual bool undoPanelStep() = 0;
    virtual bool redoPanelStep() = 0;
    // What the size and list panes show first: the font size at the caret
    // (0 without a caret) and its paragraph's list (0 none, 1 bullets,
    // 2 numbering; -1 without a caret).
    virtual double panelFontSize() = 0;
    virtual int32_t panelListStyle() = 0;
    // The text the paragraph panels read and format, as they do a page
    // view's: each change one step of the screen's own history.
    virtual ParagraphLayoutViewDelegate* panelParagraphText() = 0;
};

// What a workbook's cell reports change: the sheet on show and its
// selected cells (whole rows or columns included).
struct PanelSheetSelection {
    Worksheet* sheet = nullptr;
    WorksheetRegion region;
};

class PanelHost {
public:
    // The longest title kept (UTF-16 units); a longer one is cut there.
    static constexpr size_t kMaxTitleLength = 1024;
    static constexpr double kMaxFontSize = 1638;

    // view (optional) is the page view showing document: its selection is
    // what text reports change, and it is redrawn after each step.
    PanelHost(DocumentBase& document, CoreTextScrollView* view, bool readOnly);
    // A deck: slide answers the slide on show (none: no slide); its own
    // top-level shapes, in the shape tree's order, are the objects.
    PanelHost(PresentationDocument& deck, std::function<Slide*()> slide, bool readOnly);
    // A workbook: selection answers the sheet on show and its selection;
    // that sheet's drawing objects, in its drawings' order, are the
    // objects.
    PanelHost(Workbook& workbook, std::function<PanelSheetSelection()> selection, bool readOnly);
    // Over a screen that takes the reports itself (PanelHostPlainText.cpp):
    // it binds no drawing object and has no title.
    PanelHost(PanelTextTarget& target, bool readOnly);
    ~PanelHost();
    PanelHost(const PanelHost&) = delete;
    PanelHost& operator=(const PanelHost&) = delete;

    // Binds drawing object index (the document's floating items in order);
    // false, with the refusal, for an index past the last or negative.
    // members, when given, leads into the object's group: a member's index
    // among its group's members at each level ("3/2": object 3's member
    // 2), refused past a group's last member or below a shape.
    bool bindObject(int64_t index, const std::vector<int64_t>& members = {});
    // The bound group member (a word-processing group's, which has no item
    // of its own); none when a whole object is bound.
    KelmoGraphicObjectBase* boundMember() const { return m_member.get(); }
    // The member of top that members leads to; none, with why, when it
    // leads nowhere.
    static KelmoObjectBase* GroupMemberAt(KelmoObjectBase* top, const std::vector<int64_t>& members, std::string& why);
    // Where object sits under objects: its own index there, or its
    // outermost group's with the member path down to it; false when it is
    // not under objects (within 64 levels).
    static bool AddressOf(
        const KelmoObjectGroup& objects, const KelmoObjectBase& object, int64_t& index, std::vector<int64_t>& members);
    // The word-processing document's bound floating item; none on a deck
    // or a workbook, whose bound object is a shape (boundShape).
    FloatingItem* boundObject() const;
    KelmoGraphicObjectBase* boundShape() const { return m_shape.get(); }
    bool hasBoundObject() const { return m_object || m_shape; }
    // More cells than this in one cell report are refused (the step keeps
    // each cell's fill before it).
    static constexpr uint64_t kMaxCellsInStep = 1u << 20;
    // Whether a cell report's region lies in the sheet (whole lines along
    // their one side, a range along both); kept: how many values a step
    // keeps for it (one a line, one a cell).
    static bool SelectionInsideSheet(const WorksheetRegion& region, uint64_t& kept);
    // A cell report's font: a name of at most this many UTF-8 bytes, a size
    // of 1 to 409 points.
    static constexpr size_t kMaxCellFontNameBytes = 1024;
    static constexpr double kMaxCellFontSize = 409;
    // The bound object's own fill style (made when it has none), for a
    // chooser that edits it in place; none without a bound shape.
    KelmoFillStyle* boundFillStyle();
    // The bound object's fill was just changed in place (by a chooser
    // editing boundFillStyle): the change becomes one undo step of the
    // document and the page redraws. A change to nothing is no step.
    bool commitObjectFill();
    // ---- The border, arrowhead and effects pages (PanelHostLine.cpp) ----
    // The bound object's line style, for a page that edits it in place
    // (none without a bound shape). Its outline, arrowheads and fill
    // opacity as the document's history last left them are kept.
    KelmoLineStyle* boundLineStyle();
    // The bound object's own fill opacity set in place, through the fill's
    // public setters; false (refused) without a fill of its own.
    bool setObjectOpacityInPlace(double opacity);
    // What a page changed in place becomes one undo step of the document
    // (a refusal takes it back); a change to nothing is no step.
    bool commitObjectLook();
    // The document changed outside the host (the editor's own undo): the
    // pages edit on from what it holds now.
    void documentChanged();
    // ---- The style and arrange pages (PanelHostStyle.cpp) ----
    // A style pick changed the bound object's line and fill in place: both
    // become one undo step of the document (a refusal takes them back).
    bool commitObjectStyle();
    // The bound object's place in the stacking order of its page or slide
    // (0 the back) among count objects; false without a bound object.
    bool stackingPlace(uint32_t& index, uint32_t& count) const;
    // The drawing objects of the bound object's page or slide, from the
    // back to the front (the word-processing items' graphics).
    std::vector<KelmoObjectBase*> stackedObjects() const;
    // The bound object moved to position (kept within the objects) as one
    // undo step: the word-processing items' orders renumbered from the
    // back, or the slide's shape tree reordered.
    bool setStackingPosition(uint32_t position);
    // The bound word-processing item's wrap (FloatingItem::WrapType);
    // -1 without one (a deck's shapes do not wrap).
    int32_t objectWrapType() const;
    // Wrap types 0 to 2, one undo step; anything else is refused.
    bool setObjectWrapType(int32_t wrapType);
    // The bound item put in line with the text at its anchor, one undo
    // step; the host then has no bound object.
    bool makeObjectInline();
    // The outline, arrowheads and fill opacity of the bound object.
    struct LookState {
        bool hasLine = false;
        uint32_t colour = 0x000000FF; // engine RGBA
        double thickness = 0;
        int dash = 0;
        double lineOpacity = 1;
        bool line = false; // has arrowheads
        int startArrow = 0;
        int endArrow = 0;
        bool hasFill = false;
        double fillOpacity = 1;
        bool same(const LookState& other) const;
    };
    LookState lookState() const;

    // Applies the report as one undo step; false (with lastRefusal) when
    // refused. A report that changes nothing is accepted without a step.
    bool apply(const PanelReport& report);
    const std::string& lastRefusal() const { return m_refusal; }
    // Called once for each refusal, with its message.
    std::function<void(const std::string&)> refused;
    // Called after each step made, undone or redone.
    std::function<void()> changed;

    // The insert chooser's picture and table, each one undo step at the
    // caret of a word-processing document's page view. A picture is turned
    // into a copy at most kMaxPictureWidth points wide; where the container
    // does not allow inserting pictures it is refused with
    // kPicturesDisabled. A table takes the record's rows, columns and
    // colours. What is handed over stays the caller's.
    static constexpr double kMaxPictureWidth = 500;
    static constexpr const char* kPicturesDisabled = "IMPORT_PHOTOS_DISABLED";
    bool insertPicture(const UIImage& picture);
    bool insertTable(const wp::TableProperties& properties);
    // A copy of the chooser's example inserted as a floating drawing of its
    // size (points) centred on the visible part of the page (the first
    // page without a view), as one undo step; the example itself is never
    // put into the document. The new item is drawing object count - 1.
    // An anchor that would fall in a table goes after the table: an anchor
    // in a cell puts the shape in that cell for some readers.
    bool insertShape(const KelmoObjectBase& example);
    // The table holding the caret restyled by the record through the page
    // view, as one undo step; the record is only read. On a deck the bound
    // slide table is restyled, or without one a new table of the record's
    // rows and columns is inserted in its style at the middle of the slide
    // and bound (PanelHostDeckTables.cpp).
    bool applyTableStyle(const wp::TableProperties& record);
    // The bound slide table's cell (from 0, counting cells merged away)
    // holds text (UTF-8, a paragraph a line), as one undo step.
    bool setTableCellText(int64_t row, int64_t column, const std::string& text);
    // A new slide table's size, in inches a cell, and its largest counts.
    static constexpr double kSlideTableCellWidth = 1.2;
    static constexpr double kSlideTableCellHeight = 0.4;
    static constexpr int64_t kMaxSlideTableRows = 1000;
    static constexpr int64_t kMaxSlideTableColumns = 63;

    // What the size and list panes show first over a screen that takes
    // the reports itself (its answers), or a page view (its caret's size;
    // no list known, -1); 0 and -1 elsewhere.
    double fontSizeShown() const;
    int32_t listStyleShown() const;

    // One step back or forward through the document's history.
    bool undo();
    bool redo();

    // The document's title now (UTF-8), empty without one.
    std::string title() const;
    bool readOnly() const { return m_readOnly; }

private:
    enum class Host { kWordDocument, kDeck, kWorkbook };
    bool refuse(std::string message);
    // ---- Decks and sheets (PanelHostDeck.cpp, PanelHostWorkbook.cpp) ----
    bool bindDeckObject(int64_t index, const std::vector<int64_t>& members);
    bool bindSheetObject(int64_t index);
    // Binds objects[index] when it is a shape, home where it lives ("where"
    // names it in the refusal).
    bool bindShape(const std::vector<KelmoObjectBase*>& objects, int64_t index, const char* where, Object* home,
        const std::vector<int64_t>& members = {});
    // The graphic the line and effects pages edit: the bound shape, else
    // the bound member, else the bound item's graphic.
    KelmoGraphicObjectBase* boundGraphic() const;
    bool shapeStillPresent() const;
    bool deckShapeStillPresent() const;
    // A copy of a chooser's example on the slide on show or the sheet, one
    // step of the deck's or the workbook's history.
    bool insertSlideShape(const KelmoObjectBase& example);
    bool insertSheetShape(const KelmoObjectBase& example);
    bool applySlideTableStyle(const wp::TableProperties& record);
    // The bound slide table, found again by its place when a step read it
    // anew; none.
    KelmoTable* boundSlideTable(Slide& slide);
    void bindSlideTable(Slide& slide, KelmoTable& table);
    int64_t m_tableIndex = -1;
    // The copy a pick inserts: a see-through fill (alpha 0) and a line's
    // fill become no fill, which every reader takes as nothing drawn.
    static RefPtr<KelmoObjectBase> InsertedCopy(const KelmoObjectBase& example);
    // The size a copy is inserted at, in inches: the example's extent (in
    // points), or an inch square for an extent of no usable size.
    static std::pair<double, double> InsertedSizeInches(KelmoObjectBase& copy);
    bool sheetShapeStillPresent() const;
    bool commitShapeLook();
    void putBackLook();
    // The bound member's group item takes look as one undo step (the model
    // holds the look before); the page redraws.
    bool putMemberLook(const DrawingMemberLook& look);
    // Runs edit as one undo step of the word-processing document.
    void inOneStep(const std::function<void()>& edit);
    bool commitShapeFill();
    bool applyShapeFill(uint32_t colour);
    bool applyCellFill(uint32_t colour);
    // A text colour or font of the selected cells (PanelHostCells.cpp).
    bool applyCellCharacters(const PanelReport& report);
    bool undoDeckOrWorkbook(bool redo);
    OfficeDocument& office() const;
    bool applyTitle(const std::string& text);
    bool applyCharacterStyle(const PanelReport& report);
    bool applyObjectFill(uint32_t colour);
    bool applyParagraphShading(uint32_t colour);
    bool objectStillPresent() const;
    // The caret (the selection's start) as a new position; none.
    RefPtr<DocumentPosition> caret() const;
    // Refused unless the document can take a drawing now.
    bool readyForDrawing();
    struct FillState {
        int type = 0;
        uint32_t colour = 0;
        double opacity = 1;
        bool operator==(const FillState&) const = default;
    };
    FillState fillState() const;
    // The shape's fill put from before to after through the fill's public
    // setters (so the format's part follows), recorded as one step of the
    // deck's or the workbook's history.
    void recordShapeStep(const FillState& before, const FillState& after);
    void redraw(bool layout);

    // The screen's own model, when it takes the reports (the plain-text
    // editor); m_document is then an empty document of the host's own,
    // with no object to bind.
    bool applyToTextTarget(const PanelReport& report);
    PanelTextTarget* m_text = nullptr;
    RefPtr<DocumentBase> m_ownDocument;
    Host m_host = Host::kWordDocument;
    DocumentBase* m_document = nullptr;
    CoreTextScrollView* m_view = nullptr;
    PresentationDocument* m_deck = nullptr;
    std::function<Slide*()> m_slide;
    Workbook* m_workbook = nullptr;
    std::function<PanelSheetSelection()> m_selection;
    bool m_readOnly;
    RefPtr<FloatingItem> m_object;
    RefPtr<KelmoGraphicObjectBase> m_member;
    RefPtr<KelmoGraphicObjectBase> m_shape;
    // Where the bound shape lives: the slide (a deck) or the sheet.
    RefPtr<Object> m_shapeHome;
    // The bound shape's properties as its part holds them now (a copy), or
    // none where the format keeps none.
    RefPtr<Object> m_keptBefore;
    // The bound object's fill as the document's history last left it.
    FillState m_fillBefore;
    // The bound object's look as the document's history last left it.
    LookState m_lookBefore;
    // A copy of the bound deck shape's text as the history last left it;
    // none without text.
    RefPtr<Object> m_textBefore;
    void keepTextBefore();
    std::string m_refusal;
};

} // namespace kelmo
