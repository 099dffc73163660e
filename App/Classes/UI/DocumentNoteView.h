#pragma once

// A note: a transparent text box that never scrolls and grows its frame to
// fit its content, within a width its host allows. A tab moves through
// table cells and turns a paragraph into a table of two cells; a return at
// the end of the last cell adds a row. It draws coloured text ranges, each
// in its own colour, under the text.

#include "App/Classes/WordProcessor/Editor/ColorSelectionRange.h"
#include "App/Classes/WordProcessor/Editor/EncapsulatedDocumentView.h"

#include <optional>

namespace kelmo {

class DocumentNoteView;

// What the note tells or asks its host. The operations a host need not
// answer are called only when respondsToNoteOperation says it does; a host
// that does not answer availableNoteWidth sets the note no width limit.
class DocumentNoteViewDelegate {
public:
    enum class Operation {
        kBoundsDidChange,
        kAvailableNoteWidth,
        kViewWasSelected,
        kShiftFrameBy,
        kInsertionPointChanged,
        kPossibleScrollCaret,
    };
    virtual ~DocumentNoteViewDelegate() = default;
    virtual bool respondsToNoteOperation(Operation) const { return true; }
    virtual void boundsDidChange(DocumentNoteView&) { }
    // The widest frame, whole points, the host allows the note.
    virtual int32_t availableNoteWidth(DocumentNoteView&) { return 0; }
    virtual bool isWidthFixed(DocumentNoteView&) { return false; }
    virtual void viewWasSelected(DocumentNoteView&) { }
    virtual void viewLostFocus(DocumentNoteView&) { }
    virtual GraphicsPoint GetContentOffset(DocumentNoteView&) { return {}; }
    virtual void shiftFrameBy(DocumentNoteView&, GraphicsPoint) { }
    virtual void insertionPointChanged(DocumentNoteView&) { }
    virtual void possibleScrollCaret(DocumentNoteView&) { }
};

class DocumentNoteView : public EncapsulatedDocumentView {
public:
    // Asked of the host after a paragraph became a table.
    static constexpr GraphicsPoint kShiftAfterTable { -25, -25 };

    static Ref<DocumentNoteView> initWithFrame(GraphicsRect frame);
    ~DocumentNoteView() override;

    // ---- Fields ----
    // The host, not owned (the note has no scroll-view delegate).
    DocumentNoteViewDelegate* delegate() const noexcept { return m_delegate; }
    void setDelegate(DocumentNoteViewDelegate* delegate) noexcept { m_delegate = delegate; }
    int32_t additionalBottomSpace() const noexcept { return m_additionalBottomSpace; }
    void setAdditionalBottomSpace(int32_t space) noexcept { m_additionalBottomSpace = space; }
    bool frameHasFocus() const noexcept { return m_frameHasFocus; }
    void setFrameHasFocus(bool on) noexcept { m_frameHasFocus = on; }
    bool needsReflow() const noexcept { return m_bNeedsReflow; }
    bool hideSelectionWhenLostFocus() const override { return m_bHideSelectionWhenLostFocus; }
    void SetHideSelectionWhenLostFocus(bool on) noexcept { m_bHideSelectionWhenLostFocus = on; }
    // The coloured ranges the host fills; drawn each in its own colour.
    std::vector<ColorSelectionRange>& textSelections() noexcept { return m_colorSelections; }
    void SortTextSelections() { ColorSelectionRange::SortTextSelections(m_colorSelections); }

    // ---- Geometry ----
    static double getInitialScaleFactor() { return 1.5; }
    static double GetDefaultScreenwrapLeftMargin() { return 0; }
    // The host passes 1 for the normal size; kept within the view's zoom
    // limits, and a factor that is no positive number changes nothing.
    void setScaleFactor(double factor) override;
    double leftMargin() const noexcept { return 10 * scaleFactor(); }
    double rightMargin() const noexcept { return 10 * scaleFactor(); }
    double topMargin() const noexcept { return 2 * scaleFactor(); }
    double bottomMargin() const noexcept { return 15 * scaleFactor(); }
    // The note never scrolls.
    void setContentOffset(GraphicsPoint) { }
    void setContentOffset(GraphicsPoint, bool) { }
    void SetupDocumentDimensions() override;
    int32_t GetHeight();
    // Room kept right of the first line: 0 before a table, 140 with text,
    // else 5.
    int32_t GetAdditionalRightSpace();
    bool hasContent() { return hasText(); }
    void updateDocumentSize() override;
    void updateDocumentHeightIfNecessary();
    void updateDocumentWidthIfNecessary(bool force);
    void updateDocumentWidthIfNecessary() { updateDocumentWidthIfNecessary(false); }
    void increaseFrameWidthIfPossibleBy(double width);
    void handleDocumentViewResized();
    // The host's limit less both margins, whole points; none without a host
    // that answers it, or for a limit of no positive width.
    std::optional<int32_t> widthLimit();

    // ---- Formatting that changes the size ----
    void setLineSpacingMultiplier(double multiplier) override;
    void setParagraphTopMargin(double margin) override;
    void setParagraphBottomMargin(double margin) override;
    void setFontSize(double size) override;
    wp::ImageBlock* insertImage(wp::Picture* picture) override;
    int32_t GetAvailableWidthForImageInsert() override;
    static Ref<wp::StyleChange> defaultParagraphStyle();

    // ---- Typing ----
    bool handleSpecialCharacters(std::u16string_view text) override;
    bool handleTab();
    bool handleReturn();
    void createOrMoveToNextTableCellFromInsertionPoint(wp::InsertionPoint& ip);
    void createTableBySplittingParagraph(wp::Paragraph& paragraph, wp::InsertionPoint& ip);
    void AddRowToTable(wp::Table& table);
    void textChanged() override;
    void pasteFinished() override;
    void scrollCaretIntoViewForce(bool force) override;

    // ---- The owner's answers ----
    void fontChanged() override { updateDocumentHeightIfNecessary(); }
    void insertionPointChanged() override;
    GraphicsRect getAppRect() override { return frame(); }

    // ---- Focus, touches, the menu and the loupe ----
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool canPerformAction(const std::string& action, Object* sender) override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void tableTouched() override;
    void viewTouched();
    GraphicsPoint GetLoupeOffset() const override;
    void willShowLoupe() override;
    void didHideLoupe() override;
    void drawTextSelections() override;

protected:
    explicit DocumentNoteView(GraphicsRect frame);

private:
    bool answers(DocumentNoteViewDelegate::Operation operation) const
    {
        return m_delegate && m_delegate->respondsToNoteOperation(operation);
    }
    void tellBoundsDidChange();
    void setFrameWidth(double width);
    // The caret's and the selection's view points from the layout.
    void updateInsertionPointOrSelectionRangePosition();

    DocumentNoteViewDelegate* m_delegate = nullptr;
    int32_t m_additionalBottomSpace = 5;
    bool m_frameHasFocus = false;
    bool m_bNeedsReflow = true;
    bool m_bHideSelectionWhenLostFocus = true;
    // Inside a fit: the relayout a fit asks for fits again, once.
    bool m_fitting = false;
    std::vector<ColorSelectionRange> m_colorSelections;
};

} // namespace kelmo
