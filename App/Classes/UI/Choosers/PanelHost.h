#pragma once

// The one place a chooser's or panel's report becomes an edit of the open
// document: each accepted report is exactly one step of the document's
// undo history, made through the engine's edit operations (the page view
// only redraws); a read-only document, a bad value or an object deleted
// since the panel was bound refuses the report with one message and
// changes nothing.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kelmo {

class CoreTextScrollView;
class DocumentBase;
class DocumentPosition;
class FloatingItem;
class KelmoFillStyle;
class KelmoObjectBase;
class UIImage;

namespace wp {
struct TableProperties;
}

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
};

class PanelHost {
public:
    // The longest title kept (UTF-16 units); a longer one is cut there.
    static constexpr size_t kMaxTitleLength = 1024;
    static constexpr double kMaxFontSize = 1638;

    // view (optional) is the page view showing document: its selection is
    // what text reports change, and it is redrawn after each step.
    PanelHost(DocumentBase& document, CoreTextScrollView* view, bool readOnly);
    ~PanelHost();
    PanelHost(const PanelHost&) = delete;
    PanelHost& operator=(const PanelHost&) = delete;

    // Binds drawing object index (the document's floating items in order);
    // false, with the refusal, for an index past the last or negative.
    bool bindObject(int64_t index);
    FloatingItem* boundObject() const;
    // The bound object's own fill style (made when it has none), for a
    // chooser that edits it in place; none without a bound shape.
    KelmoFillStyle* boundFillStyle();
    // The bound object's fill was just changed in place (by a chooser
    // editing boundFillStyle): the change becomes one undo step of the
    // document and the page redraws. A change to nothing is no step.
    bool commitObjectFill();

    // Applies the report as one undo step; false (with lastRefusal) when
    // refused. A report that changes nothing is accepted without a step.
    bool apply(const PanelReport& report);
    const std::string& lastRefusal() const { return m_refusal; }
    // Called once for each refusal, with its message.
    std::function<void(const std::string&)> refused;
    // Called after each step made, undone or redone.
    std::function<void()> changed;

    // The insert chooser's picks, each one undo step at the caret (none
    // without a page view). A picture is turned into a copy at most
    // kMaxPictureWidth points wide; where the container does not allow
    // inserting pictures it is refused with kPicturesDisabled. A table
    // takes the record's rows, columns and colours. A shape is a floating
    // copy of the example (its kind and properties), kShapeSide inches on
    // its longer side, at (kShapeX, kShapeY) inches from the page's corner:
    // in the text area's lower half on a letter or A4 page, clear of what
    // opens a page. What is handed over stays the caller's.
    static constexpr double kMaxPictureWidth = 500;
    static constexpr double kShapeSide = 1.5;
    static constexpr double kShapeX = 4.5;
    static constexpr double kShapeY = 7.0;
    static constexpr const char* kPicturesDisabled = "IMPORT_PHOTOS_DISABLED";
    bool insertPicture(const UIImage& picture);
    bool insertTable(const wp::TableProperties& properties);
    bool insertShape(KelmoObjectBase& example);

    // One step back or forward through the document's history.
    bool undo();
    bool redo();

    // The document's title now (UTF-8), empty without one.
    std::string title() const;
    bool readOnly() const { return m_readOnly; }

private:
    bool refuse(std::string message);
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
    void redraw(bool layout);

    DocumentBase& m_document;
    CoreTextScrollView* m_view;
    bool m_readOnly;
    RefPtr<FloatingItem> m_object;
    // The bound object's fill as the document's history last left it.
    FillState m_fillBefore;
    std::string m_refusal;
};

} // namespace kelmo
