// The control bench's reports on the plain-text view: colours, font and
// size, lists and alignment at the selection or caret, each one step of the
// view's undo history.

#include "App/Classes/WordProcessor/Editor/DocumentView.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/StyleObject.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

using namespace wp;

// Returns true only if the report added an undo step. Otherwise it returns false with the reason
// in refusal. The meaning of report.size depends on the kind: points, a list code, an alignment or
// an indent direction.
bool DocumentView::applyPanelReport(const PanelReport& report, std::string& refusal)
{
    if (!m_document || readOnly || viewOnly) {
        refusal = "the document is read-only: nothing was changed";
        return false;
    }
    // Taken before the edit and compared at the end, which is how a change that had nothing to act
    // on is noticed.
    const size_t before = m_undoManager2->undoCount();
    // Closes whatever edit was open, so that undoing the report doesn't take earlier typing with
    // it.
    setUndoBoundary();
    switch (report.kind) {
    case PanelReport::Kind::kTextColor:
        setTextColor(report.colour);
        break;
    case PanelReport::Kind::kHighlightColor:
        setTextBackgroundColor(report.colour);
        break;
    case PanelReport::Kind::kFontFace:
    case PanelReport::Kind::kFontSize:
    case PanelReport::Kind::kFont: {
        // Family and size together are one change of the runs.
        Ref<StyleChange> change = StyleChange::Create();
        // The mask names the fields of the change that count. A face report sets kFont, a size
        // report kSize, and kFont reports pass both tests below and set both.
        int32_t mask = 0;
        if (report.kind != PanelReport::Kind::kFontSize) {
            const Ref<String> name = String::CreateFromUTF8Lossy(report.text);
            const int32_t index = StyleObject::fontIndexOfDisplayName(name.get());
            const String* listed = wp::FontDisplayNameFromIndex(index);
            // The index is turned back into a name and compared with the request. A lookup that
            // ends at no font, or at one of another name, is refused instead of applying a
            // different font.
            if (!listed || listed->UTF8() != report.text) {
                refusal = "no font \"" + report.text + "\" in the font list";
                return false;
            }
            change->fontNameIndex = index;
            mask |= StyleChange::kFont;
        }
        if (report.kind != PanelReport::Kind::kFontFace) {
            // The finite test comes first because NaN compares false with both limits and would
            // pass them.
            if (!std::isfinite(report.size) || report.size < kMinimumFontSize || report.size > kMaximumFontSize) {
                refusal = "a font size is 1 to 1638 points";
                return false;
            }
            // Fractions are dropped after the range test: 12.7 becomes 12, while a size just over
            // the maximum is refused, not cut down to it.
            change->fontSize = std::trunc(report.size);
            mask |= StyleChange::kSize;
        }
        change->setMask(mask);
        applyStyle(*change);
        break;
    }
    case PanelReport::Kind::kList:
        // The codes match what panelListStyle returns. In setBullet the second argument chooses
        // numbering and the third is the toggle flag, off here because the report names the wanted
        // state outright.
        if (report.size == 0)
            clearBulleting();
        else if (report.size == 1)
            setBullet(true, false, false);
        else if (report.size == 2)
            setBullet(true, true, false);
        else {
            refusal = "a list is none (0), bullets (1) or numbering (2)";
            return false;
        }
        break;
    case PanelReport::Kind::kAlignment:
        // Written as a negated range so that NaN fails it too. The second test refuses fractions
        // such as 1.5, and the cast below then gets a whole number from 0 to 3.
        if (!(report.size >= 0 && report.size <= 3) || report.size != std::trunc(report.size)) {
            refusal = "an alignment is 0 left, 1 centre, 2 right or 3 justified";
            return false;
        }
        setAlignment(int32_t(report.size));
        break;
    case PanelReport::Kind::kIndent:
        if (report.size != 1 && report.size != -1) {
            refusal = "an indent is one step in (1) or out (-1)";
            return false;
        }
        // Only 1 and -1 get this far, so the sign alone gives the direction.
        setIndent(report.size > 0);
        break;
    // This kind and the three after it name things plain text lacks. They return before any edit,
    // each with its own reason.
    case PanelReport::Kind::kTitle:
        refusal = "a plain text has no title";
        return false;
    case PanelReport::Kind::kObjectFill:
        refusal = "a plain text has no drawing objects";
        return false;
    case PanelReport::Kind::kParagraphShading:
        refusal = "a plain text has no paragraph shading";
        return false;
    case PanelReport::Kind::kCellFill:
        refusal = "a plain text has no cells to fill";
        return false;
    }
    // Ends the report's step, so that what is typed next is undone separately.
    setUndoBoundary();
    // A report that changed nothing (no caret) made no step, and says so.
    if (m_undoManager2->undoCount() == before) {
        refusal = "there is no selection or caret to change";
        return false;
    }
    return true;
}

double DocumentView::panelFontSize()
{
    return double(fontSizeFromInsertionPoint());
}

// Gives 0 for no list, 1 for bullets, 2 for numbering and -1 when there is no live point in a
// paragraph. A selection answers for the paragraph at its start only, even if later ones differ.
int32_t DocumentView::panelListStyle()
{
    const InsertionPoint& at = m_selectedRange.selected ? m_selectedRange.ipstart : m_insertionPoint;
    // The point is checked for being live before its paragraph is read.
    if (!livePoint(at) || !at.paragraph)
        return -1;
    const Paragraph& paragraph = *at.paragraph;
    return !paragraph.isBulleted() ? 0 : paragraph.numbering() ? 2 : 1;
}

// The paragraph panels' pages over the view: each change one step of its
// history. Plain text has one column and no vertical alignment (-1), so
// the panels show no control for either.
class DocumentView::PanelParagraphText final : public ParagraphLayoutViewDelegate {
public:
    // Keeps a reference to the view, which also owns this object through m_panelParagraphText.
    explicit PanelParagraphText(DocumentView& view) : m_view(view) { }

    // Like the other setters here, it forwards to the view inside step(), so one change in the
    // panel is one undo. The getters forward directly, as reading needs no boundary.
    void setFontIndex(int32_t index) override
    {
        step([&] { m_view.setFontIndex(index); });
    }
    void setFontSize(double points) override
    {
        step([&] { m_view.setFontSize(points); });
    }
    void setTextColor(uint32_t colour) override
    {
        step([&] { m_view.setTextColor(colour); });
    }
    void setTextBackgroundColor(uint32_t colour) override
    {
        step([&] { m_view.setTextBackgroundColor(colour); });
    }
    void performBold() override
    {
        step([&] { m_view.performBold(); });
    }
    void performItalic() override
    {
        step([&] { m_view.performItalic(); });
    }
    void performUnderline() override
    {
        step([&] { m_view.performUnderline(); });
    }
    uint32_t textColorFromInsertionPoint() override { return m_view.textColorFromInsertionPoint(); }
    uint32_t backgroundColorFromInsertionPoint() override { return m_view.backgroundColorFromInsertionPoint(); }
    int32_t fontIndexFromInsertionPoint() override { return m_view.fontIndexFromInsertionPoint(); }
    int32_t boldFromInsertionPoint() override { return m_view.boldFromInsertionPoint(); }
    int32_t italicFromInsertionPoint() override { return m_view.italicFromInsertionPoint(); }
    int32_t underlineFromInsertionPoint() override { return m_view.underlineFromInsertionPoint(); }
    int32_t fontSizeFromInsertionPoint() override { return m_view.fontSizeFromInsertionPoint(); }
    // The four alignments pass the same numbers as an alignment report: 0 left, 1 centre, 2 right,
    // 3 justified.
    void leftAlign() override
    {
        step([&] { m_view.setAlignment(0); });
    }
    void centerAlign() override
    {
        step([&] { m_view.setAlignment(1); });
    }
    void rightAlign() override
    {
        step([&] { m_view.setAlignment(2); });
    }
    void justifyAlign() override
    {
        step([&] { m_view.setAlignment(3); });
    }
    void topAlign() override { }
    void middleAlign() override { }
    void bottomAlign() override { }
    int32_t verticalAlignment() const override { return -1; }
    int32_t textAlignmentFromInsertionPoint() override { return m_view.textAlignmentFromInsertionPoint(); }
    void setLineSpacingMultiplier(double multiple) override
    {
        step([&] { m_view.setLineSpacingMultiplier(multiple); });
    }
    void setParagraphTopMargin(double points) override
    {
        step([&] { m_view.setParagraphTopMargin(points); });
    }
    void setParagraphBottomMargin(double points) override
    {
        step([&] { m_view.setParagraphBottomMargin(points); });
    }
    void indentLeft() override
    {
        step([&] { m_view.setIndent(false); });
    }
    void indentRight() override
    {
        step([&] { m_view.setIndent(true); });
    }
    void bulletOrNumberWithToggle(bool toggle, bool bullet) override
    {
        // The panel's flag says bullets and the view's says numbering, hence the negation: bullet
        // true gives setBullet(true, false, toggle).
        step([&] { m_view.setBullet(true, !bullet, toggle); });
    }
    void clearBulleting() override
    {
        step([&] { m_view.clearBulleting(); });
    }
    bool answersListStyle() const override { return true; }
    // The view's -1 for no caret becomes 0, so the panel shows no list instead of an unknown code.
    int32_t GetListStyle() override { return std::max(m_view.panelListStyle(), 0); }
    double lineSpacingMultiplierFromInsertionPoint() override
    {
        return m_view.lineSpacingMultiplierFromInsertionPoint();
    }
    double paragraphTopMarginFromInsertionPoint() override { return m_view.paragraphTopMarginFromInsertionPoint(); }
    double paragraphBottomMarginFromInsertionPoint() override
    {
        return m_view.paragraphBottomMarginFromInsertionPoint();
    }
    uint32_t columnCountAtInsertionPoint() override { return 1; }
    void setColumnCountAtInsertionPoint(uint32_t) override { }

private:
    // Runs the edit at once between two boundaries: the first parts it from earlier typing, the
    // second from what follows. The lambdas may therefore capture the setters' arguments by
    // reference. A new setter that changes the document should go through here as well.
    template <class Edit> void step(Edit edit)
    {
        m_view.setUndoBoundary();
        edit();
        m_view.setUndoBoundary();
    }

    DocumentView& m_view;
};

// The delete stands here because the class is defined in this file, and deleting it needs the
// complete type.
void DocumentView::PanelParagraphTextGone::operator()(PanelParagraphText* text) const
{
    delete text;
}

// Made on first use and kept, so each call returns the same object. The view owns it: callers must
// not delete it or use it after the view is gone.
ParagraphLayoutViewDelegate* DocumentView::panelParagraphText()
{
    if (!m_panelParagraphText)
        m_panelParagraphText.reset(new PanelParagraphText(*this));
    return m_panelParagraphText.get();
}

// Returns false, with nothing changed, when the view can't be edited or the history has no step to
// undo. True means performUndo was called.
bool DocumentView::undoPanelStep()
{
    if (readOnly || viewOnly || !m_undoManager2->canUndo())
        return false;
    performUndo();
    return true;
}

// The same for redo, with the same read-only tests, since redoing changes the text as much as an
// edit does.
bool DocumentView::redoPanelStep()
{
    if (readOnly || viewOnly || !m_undoManager2->canRedo())
        return false;
    performRedo();
    return true;
}

} // namespace kelmo
