/*
 * Turns what the ruler reports into paragraph-style edits on the document. A change callback
 * creates a fresh style, fills in one property from the ruler's edited copy, passes it to apply()
 * for the selected range, then calls relayout() so that the page shows it. updateRuler() carries
 * data the other way, from the paragraph at the selection's start to the ruler. The will and did
 * callbacks place undo boundaries around these edits.
 */
#include "App/Classes/DocumentEditor/DocumentRulerEditor.h"

#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/DocumentBase/DocumentBase.h"

#include <algorithm>

namespace kelmo {

// Does nothing without a document info or on a read-only page, yet callers still relayout
// afterwards. Offsets are clamped before the unsigned casts: a start of -1 becomes 0 rather than a
// huge number, and an end before the start becomes the start, so the range is never reversed.
void DocumentRulerEditor::apply(const ParagraphStyleBase& style)
{
    DocumentInfo* info = m_page.documentInfo();
    if (!info || m_page.readOnly)
        return;
    DocumentRange& selection = info->GetSelectionRange();
    const int64_t start = std::max<int64_t>(0, selection.GetStart()->GetGlyphOffset());
    const int64_t end = std::max<int64_t>(start, selection.GetEnd()->GetGlyphOffset());
    m_document.SetParagraphStyle(uint32_t(start), uint32_t(end), style);
}

// With false, the cursor is repositioned without informing the page's delegate; the ruler
// callbacks here all pass false.
void DocumentRulerEditor::relayout(bool tellDelegate)
{
    m_page.relayoutVisiblePages();
    if (tellDelegate)
        m_page.updateCursorPosition();
    else
        m_page.updateCursorPositionWithoutInformingDelegate();
}

void DocumentRulerEditor::paragraphFirstLineIndentStyleChangedByRuler(DocumentRuler& ruler)
{
    RefPtr<ParagraphStyleBase> style = m_document.CreateParagraphStyle();
    ParagraphStyleBase* from = ruler.GetParagraphStyle();
    double offset = 0;
    // A false result means the style has no first-line offset to pass on, so no edit is made.
    if (!style || !from || !from->GetFirstLineOffset(&offset))
        return;
    style->SetFirstLineOffset_(offset);
    apply(*style);
    relayout(false);
}

void DocumentRulerEditor::paragraphLeftIndentStyleChangedByRuler(DocumentRuler& ruler)
{
    RefPtr<ParagraphStyleBase> style = m_document.CreateParagraphStyle();
    ParagraphStyleBase* from = ruler.GetParagraphStyle();
    MarginInfo* margins = from ? from->GetMarginInfo() : nullptr;
    if (!style || !margins)
        return;
    style->GetMarginInfoForWriting()->SetLeftMargin_(margins->GetLeftMargin());
    apply(*style);
    relayout(false);
}

void DocumentRulerEditor::paragraphRightIndentStyleChangedByRuler(DocumentRuler& ruler)
{
    RefPtr<ParagraphStyleBase> style = m_document.CreateParagraphStyle();
    ParagraphStyleBase* from = ruler.GetParagraphStyle();
    MarginInfo* margins = from ? from->GetMarginInfo() : nullptr;
    if (!style || !margins)
        return;
    style->GetMarginInfoForWriting()->SetRightMargin_(margins->GetRightMargin());
    apply(*style);
    relayout(false);
}

void DocumentRulerEditor::paragraphTabStyleChangedByRuler(DocumentRuler& ruler, TabStop1*)
{
    RefPtr<ParagraphStyleBase> style = m_document.CreateParagraphStyle();
    ParagraphStyleBase* from = ruler.GetParagraphStyle();
    TabInfo* tabs = from ? from->GetTabInfo() : nullptr;
    if (!style)
        return;
    // The whole set, so a moved or removed stop replaces the old one.
    TabInfo* into = style->GetTabInfoForWriting();
    // Creates the set even when the loop adds nothing, so that removing the last stop still yields
    // a style with an empty tab set.
    into->GetOrCreateTabStops();
    if (tabs)
        for (uint32_t j = 0; j < tabs->GetTabStopCount(); ++j)
            if (TabStop1* stop = tabs->GetTabStop(j))
                into->AddTabStop_(stop->GetPosition(), stop->GetTabStopType(), stop->GetLeaderType());
    apply(*style);
    relayout(false);
}

void DocumentRulerEditor::tabStopInsertedAt(double position)
{
    if (!std::isfinite(position))
        return;
    RefPtr<ParagraphStyleBase> style = m_document.CreateParagraphStyle();
    if (!style)
        return;
    TabInfo* into = style->GetTabInfoForWriting();
    // The new stop, with type and leader 0, is added ahead of the ruler's existing ones: inserting
    // at 100 beside stops at 72 and 144 adds 100, 72, 144.
    into->AddTabStop_(position, 0, 0);
    if (m_ruler && m_ruler->GetParagraphStyle())
        if (TabInfo* tabs = m_ruler->GetParagraphStyle()->GetTabInfo())
            for (uint32_t j = 0; j < tabs->GetTabStopCount(); ++j)
                if (TabStop1* stop = tabs->GetTabStop(j))
                    into->AddTabStop_(stop->GetPosition(), stop->GetTabStopType(), stop->GetLeaderType());
    apply(*style);
    relayout(false);
    if (m_ruler) {
        // The ruler shows the new stop from the paragraph's own style.
        m_ruler->clearCache();
        // Must follow apply(), because it reads the style back from the document.
        updateRuler(*m_ruler);
        m_ruler->setNeedsDisplay();
    }
    SetUndoBoundary();
}

void DocumentRulerEditor::rulerBarWillChange()
{
    SetUndoBoundary();
}

void DocumentRulerEditor::rulerBarDidChange()
{
    // A bare caret skips this full redraw and gets just the undo boundary.
    if (DocumentInfo* info = m_page.documentInfo(); info && !info->GetSelectionRange().IsEmpty()) {
        m_page.invalidateAllPages();
        m_page.relayoutVisiblePages();
    }
    SetUndoBoundary();
}

// Ends the current undo group and at once opens the next, so edits made between two calls belong
// together.
void DocumentRulerEditor::SetUndoBoundary()
{
    m_document.StopUndoTethering(nullptr);
    m_document.StartUndoTethering();
}

void DocumentRulerEditor::updateRuler(DocumentRuler& ruler)
{
    DocumentInfo* info = m_page.documentInfo();
    Paragraph1* paragraph = info ? info->GetSelectionRange().GetStart()->GetParagraph() : nullptr;
    ParagraphStyleBase* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    // A paragraph without a style of its own shows (and edits from) an
    // empty one.
    if (paragraph && !style) {
        // Kept in a member so that the style outlives this call.
        m_emptyStyle = m_document.CreateParagraphStyle();
        style = m_emptyStyle.get();
    }
    // The style is null when there is no document info or paragraph, which leaves the ruler
    // without markers to edit.
    ruler.SetParagraphStyle(style);
}

} // namespace kelmo
