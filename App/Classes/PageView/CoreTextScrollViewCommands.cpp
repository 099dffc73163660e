// CoreTextScrollView's formatting commands: character formatting of the
// selection (or of the cells the table overlay selects) with the getters
// the toolbars read, paragraph formatting, lists, indents and section
// columns, named styles, and the header and footer counts of the selected
// table.

#include "App/Classes/PageView/CoreTextScrollView.h"

#include "App/Classes/WordProcessor/TableProperties.h"
#include "App/Classes/iPhone/FontManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"

#include <cmath>
#include <algorithm>

namespace kelmo {

namespace {

// Stands in for both the text and the background colour when no style is found.
constexpr uint32_t kDefaultColour = 0x000000FF;
// Also used when a style's size is not a finite number.
constexpr int32_t kDefaultFontSize = 11;
// Shared by indentLeft and indentRight, so both move by the same amount.
constexpr double kIndentStep = 0.5;

// This and the two below are plain functions so that CharacterTraitFromInsertionPoint can take
// them as pointers and share one walk over the text.
bool BoldOf(const CharacterStyle& style)
{
    return style.GetBold();
}
bool ItalicOf(const CharacterStyle& style)
{
    return style.GetItalic();
}
bool UnderlineOf(const CharacterStyle& style)
{
    // Any underline kind counts as underlined, not just the kind 1 that performUnderline sets.
    return style.GetUnderlineStyle() != 0;
}

} // namespace

// ---- Applying styles ----

void CoreTextScrollView::SetTextStyle(
    const DocumentPosition& start, const DocumentPosition& end, const CharacterStyle& style)
{
    // Applies a style to text, or, when both positions are the same, keeps it as the pending style
    // for what is typed next. No text changes in that second case.
    if (!m_documentInfo)
        return;
    DocumentBase& document = m_documentInfo->document();
    // The tether is ended before the change and started again after it, so the formatting is not
    // joined to typing before or after.
    document.StopUndoTethering(nullptr);
    if (start.Compare(end) != 0)
        document.SetTextStyleAt(start, end, style, false);
    document.StartUndoTethering();
    if (start.Compare(end) == 0)
        m_documentInfo->SetNextCharacterStyle(&style);
}

// Called after character formatting has been applied. The relayout has to come before the caret
// and handles are placed, since it can move the text under them.
void CoreTextScrollView::characterStyleDidChange()
{
    invalidateAllPages();
    relayoutVisiblePages();
    if (isFirstResponder()) {
        // Both are switched on here, and setCursorPosition below hides the one that does not suit:
        // the caret for a range, the handles for a caret.
        selectionRangeController().SetVisible(true);
        cursorController().SetVisible(true);
    }
    // A view without the focus gets here only if its caret was already showing. The last argument
    // keeps selectionChanged from being sent, as the selection is the same.
    if (m_documentInfo && cursorController().GetVisible())
        setCursorPosition(m_documentInfo->GetSelectionRange(), true, false);
    if (m_viewDelegate)
        m_viewDelegate->characterStyleDidChange();
}

void CoreTextScrollView::paragraphStyleDidChange()
{
    invalidateAllPages();
    relayoutVisiblePages();
    // Runs after the relayout so the caret lands on the new lines. Passing false does not turn on
    // a caret or handles that are hidden.
    updateCursorPosition(false);
}

// The common end of the character commands for text outside the table overlay. The style should
// carry just the attributes to change, since it is laid over the whole selection.
void CoreTextScrollView::applyCharacterStyle(const CharacterStyle& style)
{
    if (!m_documentInfo || readOnly)
        return;
    DocumentRange& selection = m_documentInfo->GetSelectionRange();
    SetTextStyle(*selection.GetStart(), *selection.GetEnd(), style);
    characterStyleDidChange();
}

// ---- Trait getters ----

CharacterStyle* CoreTextScrollView::CharacterStyleAtPosition(const DocumentPosition& at)
{
    // Finds the style typing would continue at this position: that of the glyph before it, or of
    // the first glyph when it stands at the paragraph's start. A negative offset or missing
    // paragraph gives null.
    const int64_t offset = at.GetGlyphOffset();
    Paragraph1* paragraph = offset >= 0 ? at.GetParagraph() : nullptr;
    if (!paragraph)
        return nullptr;
    const int64_t start = paragraph->GetGlyphOffset();
    // In a paragraph starting at 100, offset 105 looks at glyph 104, while offset 100 looks at
    // glyph 100 and not at the previous paragraph.
    const int64_t target = offset > start ? offset - 1 : offset;
    TextRun* found = nullptr;
    // Children are taken in rising offset order, which lets the walk stop at the first one past
    // the target. Empty slots are skipped.
    for (uint32_t i = 0; i < paragraph->GetChildSlotCount(); ++i) {
        BaseChildObject1* child = paragraph->GetChildSlot(i);
        if (!child)
            continue;
        const int64_t from = child->GetGlyphOffset();
        const int64_t length = child->GetGlyphLength();
        if (from > target)
            break;
        // Whether this child covers the target. Earlier runs are remembered as well: with text at
        // 100 to 102, another object at 103 and the caret at 104, the run before the object
        // supplies the style.
        const bool holds = target < from + length;
        BaseChildObject1* object = child;
        // A field's result holds its own runs.
        if (holds && child->IsKind(NodeKind::Field)) {
            // If no inner object is found the field itself stays, and not being a text run it
            // leaves the earlier result in place.
            if (BaseChildObject1* inner
                = paragraph->DoGetParagraphObjectAtOffsetEx(uint32_t(target), true, nullptr, true))
                object = inner;
        }
        // At the paragraph's start only a run holding the first glyph;
        // after it the nearest run at or before the glyph before the caret.
        if (object->IsKind(NodeKind::TextRun) && length > 0 && (offset > start || holds))
            found = static_cast<TextRun*>(object);
        // At the paragraph's start the first match is final; later on the loop goes on to find a
        // nearer run.
        if (found && offset == start)
            break;
    }
    if (found)
        return found->GetCharacterStyleEx(true);
    // Without a usable run, as in an empty paragraph, the paragraph's initial style comes first
    // and then the inherited one.
    if (CharacterStyle* initial = paragraph->GetInitialCharacterStyle())
        return initial;
    return paragraph->GetInheritedCharacterStyle();
}

// With atStart set, a range is read like a caret at its start, so the glyph before it decides when
// there is one in the paragraph. The font size and font name getters pass false, the colour
// getters true.
CharacterStyle* CoreTextScrollView::styleForGetters(bool atStart)
{
    if (!m_documentInfo)
        return nullptr;
    DocumentInfo& info = *m_documentInfo;
    DocumentRange& selection = info.GetSelectionRange();
    if (selection.IsEmpty() || atStart)
        return CharacterStyleAtPosition(*selection.GetStart());
    // The style of the first selected glyph.
    Ref<DocumentPosition> probe = selection.GetStart()->Clone();
    // CharacterStyleAtPosition looks one glyph back, so a selection starting at 10 needs a probe
    // at 11 to read glyph 10. The clone keeps the selection in place.
    probe->Move(1);
    return CharacterStyleAtPosition(*probe);
}

// Answers 1 when the trait is on throughout, 0 when it is off throughout and -1 when the text is
// mixed or there is nothing to judge. The commands treat 0 and -1 differently, so the two must
// stay apart.
int32_t CoreTextScrollView::CharacterTraitFromInsertionPoint(bool (*getter)(const CharacterStyle&))
{
    if (!m_documentInfo)
        return -1;
    DocumentInfo& info = *m_documentInfo;
    DocumentRange& selection = info.GetSelectionRange();
    if (selection.IsEmpty()) {
        // The pending style comes from formatting chosen with just a caret, and it takes priority
        // over the text's own style.
        const CharacterStyle* next = info.GetNextCharacterStyle();
        const CharacterStyle* here = CharacterStyleAtPosition(*selection.GetStart());
        const CharacterStyle* style = next ? next : here;
        // Text without formatting of its own has none of the traits.
        if (!style)
            return 0;
        // The pending style holds only what was set: the rest is the caret's.
        if (next) {
            // The caret's style goes in first and the pending one over it. With bold text and just
            // italic pending, the merge then reports both; in the other order the pending choice
            // could be overridden.
            Ref<CharacterStyle> merged = CharacterStyle::Create();
            if (const CharacterStyle* at = here)
                merged->ModifyStyle(at, true);
            merged->ModifyStyle(next, false);
            return getter(*merged) ? 1 : 0;
        }
        return getter(*style) ? 1 : 0;
    }
    const DocumentPosition& end = *selection.GetEnd();
    // Every text run the selection touches, across paragraphs, must agree.
    int32_t answer = -2;
    // The clone walks from run to run. The loop relies on Compare being positive while the walker
    // is still before the end. The guard bounds it: a selection 10 to 14 allows at most 5 rounds.
    Ref<DocumentPosition> at = selection.GetStart()->Clone();
    for (int64_t guard = end.GetGlyphOffset() - at->GetGlyphOffset() + 1; guard > 0 && at->Compare(end) > 0; --guard) {
        const int64_t before = at->GetGlyphOffset();
        if (TextRun* run = at->GetTextRunAtDocumentPosition()) {
            // An empty run shows no text: it votes for nothing.
            if (run->GetGlyphLength() > 0) {
                const CharacterStyle* style = run->GetCharacterStyleEx(true);
                // A run without a style counts as not having the trait.
                const int32_t value = style && getter(*style) ? 1 : 0;
                // -2 means that no run has voted yet. The first vote sets the answer, and the
                // first one to differ ends the walk as mixed.
                if (answer == -2)
                    answer = value;
                else if (answer != value)
                    return -1;
            }
            // Added in 64 bits so that the offset plus the length can't overflow. From position
            // 103 in a run of 8 glyphs at 100 the end is 108, and the walk moves on by 5.
            const int64_t runEnd = static_cast<int64_t>(run->GetGlyphOffset()) + run->GetGlyphLength();
            // A move forward keeps the paragraph found while it holds the
            // run's end: no lookup from the text's start for every run.
            if (runEnd > before)
                at->Move(static_cast<int32_t>(std::min<int64_t>(runEnd - before, INT32_MAX)));
        }
        // Without a run here, or when the move got nowhere, one glyph is stepped over.
        if (at->GetGlyphOffset() <= before)
            at->Move(1);
        // If even that makes no progress, the walk ends instead of spinning.
        if (at->GetGlyphOffset() <= before)
            break;
    }
    // A range in which no text run voted gives the same -1 as a mixed one.
    return answer == -2 ? -1 : answer;
}

// While the table overlay is up, the selected cells decide and not the text selection. One
// representative style is read there, so mixed cells are not detected, and -1 means that no style
// was found.
int32_t CoreTextScrollView::boldFromInsertionPoint()
{
    if (TableSelectionOverlayVisible()) {
        RefPtr<CharacterStyle> style = GetCharacterStyleFromTableOverlaySelection();
        return style ? (style->GetBold() ? 1 : 0) : -1;
    }
    return CharacterTraitFromInsertionPoint(BoldOf);
}

int32_t CoreTextScrollView::italicFromInsertionPoint()
{
    if (TableSelectionOverlayVisible()) {
        RefPtr<CharacterStyle> style = GetCharacterStyleFromTableOverlaySelection();
        return style ? (style->GetItalic() ? 1 : 0) : -1;
    }
    return CharacterTraitFromInsertionPoint(ItalicOf);
}

// Follows the same order as the bold and italic getters: the overlay's style first, otherwise the
// run by run vote.
int32_t CoreTextScrollView::underlineFromInsertionPoint()
{
    if (TableSelectionOverlayVisible()) {
        RefPtr<CharacterStyle> style = GetCharacterStyleFromTableOverlaySelection();
        return style ? (style->GetUnderlineStyle() != 0 ? 1 : 0) : -1;
    }
    return CharacterTraitFromInsertionPoint(UnderlineOf);
}

int32_t CoreTextScrollView::fontSizeFromInsertionPoint()
{
    // Held in a RefPtr because the overlay path hands back a counted reference while the other
    // returns a raw pointer.
    RefPtr<CharacterStyle> style
        = TableSelectionOverlayVisible() ? GetCharacterStyleFromTableOverlaySelection() : styleForGetters(false);
    if (!style)
        return kDefaultFontSize;
    const double size = style->GetFontSize();
    // The fraction is cut off, so 10.5 reads as 10. The finite test comes first because converting
    // NaN or infinity to an integer is undefined.
    return std::isfinite(size) ? static_cast<int32_t>(size) : kDefaultFontSize;
}

int32_t CoreTextScrollView::fontIndexFromInsertionPoint()
{
    RefPtr<CharacterStyle> style
        = TableSelectionOverlayVisible() ? GetCharacterStyleFromTableOverlaySelection() : styleForGetters(false);
    if (!style)
        return FontManager::defaultFontIndex();
    return FontIndexOfDisplayName(style->GetFontName());
}

uint32_t CoreTextScrollView::textColorFromInsertionPoint()
{
    // Passing true reads the style at the selection's start, see styleForGetters.
    RefPtr<CharacterStyle> style
        = TableSelectionOverlayVisible() ? GetCharacterStyleFromTableOverlaySelection() : styleForGetters(true);
    return style ? style->GetTextColor() : kDefaultColour;
}

uint32_t CoreTextScrollView::backgroundColorFromInsertionPoint()
{
    RefPtr<CharacterStyle> style
        = TableSelectionOverlayVisible() ? GetCharacterStyleFromTableOverlaySelection() : styleForGetters(true);
    return style ? style->GetHighlightColor() : kDefaultColour;
}

// Reading may create a paragraph style on the paragraph, so the getters built on this are not
// purely passive.
ParagraphStyleBase* CoreTextScrollView::paragraphStyleAtInsertionPoint()
{
    if (!m_documentInfo)
        return nullptr;
    Paragraph1* paragraph = m_documentInfo->insertionPoint().GetParagraph();
    return paragraph ? paragraph->GetOrCreateParagraphStyle() : nullptr;
}

// The value uses the codes the align commands set, 0 being left. Without a style or a stored
// alignment it is 0 too.
int32_t CoreTextScrollView::textAlignmentFromInsertionPoint()
{
    int32_t alignment = 0;
    ParagraphStyleBase* style = paragraphStyleAtInsertionPoint();
    if (!style || !style->GetAlignment(&alignment))
        return 0;
    return alignment;
}

double CoreTextScrollView::lineSpacingMultiplierFromInsertionPoint()
{
    ParagraphStyleBase* style = paragraphStyleAtInsertionPoint();
    LineSpacing* spacing = style ? style->GetLineSpacing() : nullptr;
    // Only type 0, the type setLineSpacingMultiplier writes, holds a multiplier. Other types would
    // return a number with another meaning, so they read as 1.0.
    if (!spacing || spacing->GetLineSpacingType() != 0)
        return 1.0;
    return spacing->GetMultipler();
}

double CoreTextScrollView::paragraphTopMarginFromInsertionPoint()
{
    ParagraphStyleBase* style = paragraphStyleAtInsertionPoint();
    MarginInfo* margins = style ? style->GetMarginInfo() : nullptr;
    // Margins are stored in units of 72 points: a stored 0.5 reads as 36. setParagraphTopMargin
    // divides by the same 72.
    return margins ? margins->GetTopMargin() * 72 : 0;
}

double CoreTextScrollView::paragraphBottomMarginFromInsertionPoint()
{
    ParagraphStyleBase* style = paragraphStyleAtInsertionPoint();
    MarginInfo* margins = style ? style->GetMarginInfo() : nullptr;
    return margins ? margins->GetBottomMargin() * 72 : 0;
}

// Returns 0 for a paragraph outside any list. bulletOrNumberWithToggle sets 1 for bullets and 2
// for numbers.
int32_t CoreTextScrollView::GetListStyle()
{
    ParagraphStyleBase* style = paragraphStyleAtInsertionPoint();
    return style && style->IsList() ? style->GetListStyle() : 0;
}

uint32_t CoreTextScrollView::columnCountAtInsertionPoint()
{
    if (!m_documentInfo)
        return 1;
    // The section is checked by type, and anything that is not a Section1 counts as one column.
    auto* section = dynamic_cast<Section1*>(m_documentInfo->insertionPoint().GetSection());
    return section ? section->GetColumnCount() : 1;
}

// ---- Character commands ----

void CoreTextScrollView::performBold()
{
    // The present state is read before anything changes, since it decides the new one.
    const int32_t bold = boldFromInsertionPoint();
    if (TableSelectionOverlayVisible()) {
        // In a table only a clear 0 turns bold on, so an unknown state (-1) turns it off. For text
        // below, -1 turns it on, which makes a mixed selection all bold first.
        const bool on = bold == 0;
        PerformActionOnTable(
            [on](TableRow1& row) { row.SetTextBold(on); }, [on](TableCell1& cell) { cell.SetTextBold(on); });
        relayoutVisiblePages();
        return;
    }
    Ref<CharacterStyle> style = CharacterStyle::Create();
    // The other two traits go along below when they are on throughout, so a style that becomes
    // pending at a caret still carries them. A mixed answer leaves them unset, so their
    // differences within a range are not flattened.
    style->SetBold(bold != 1);
    if (italicFromInsertionPoint() == 1)
        style->SetItalic(true);
    if (underlineFromInsertionPoint() == 1)
        style->SetUnderlineStyle(1);
    applyCharacterStyle(*style);
}

// Mirrors performBold with the roles exchanged, including the different treatment of -1 in tables
// and in text.
void CoreTextScrollView::performItalic()
{
    const int32_t italic = italicFromInsertionPoint();
    if (TableSelectionOverlayVisible()) {
        const bool on = italic == 0;
        PerformActionOnTable(
            [on](TableRow1& row) { row.SetTextItalic(on); }, [on](TableCell1& cell) { cell.SetTextItalic(on); });
        relayoutVisiblePages();
        return;
    }
    Ref<CharacterStyle> style = CharacterStyle::Create();
    style->SetItalic(italic != 1);
    if (boldFromInsertionPoint() == 1)
        style->SetBold(true);
    if (underlineFromInsertionPoint() == 1)
        style->SetUnderlineStyle(1);
    applyCharacterStyle(*style);
}

void CoreTextScrollView::performUnderline()
{
    const int32_t underline = underlineFromInsertionPoint();
    if (TableSelectionOverlayVisible()) {
        // As with bold, an unknown state in a table clears the underline, while a mixed text
        // selection gets it.
        const int32_t kind = underline == 0 ? 1 : 0;
        PerformActionOnTable([kind](TableRow1& row) { row.SetTextUnderline(kind); },
            [kind](TableCell1& cell) { cell.SetTextUnderline(kind); });
        relayoutVisiblePages();
        return;
    }
    Ref<CharacterStyle> style = CharacterStyle::Create();
    style->SetUnderlineStyle(underline != 1 ? 1 : 0);
    if (boldFromInsertionPoint() == 1)
        style->SetBold(true);
    if (italicFromInsertionPoint() == 1)
        style->SetItalic(true);
    applyCharacterStyle(*style);
}

void CoreTextScrollView::setFontSize(double points)
{
    // Zero, negative, infinite and NaN sizes are refused before a style is made.
    if (!std::isfinite(points) || points <= 0)
        return;
    Ref<CharacterStyle> style = CharacterStyle::Create();
    style->SetFontSize(points);
    if (TableSelectionOverlayVisible()) {
        // Capturing the style by reference works because PerformActionOnTable runs the callbacks
        // before it returns.
        PerformActionOnTable([&](TableRow1& row) { row.SetTextCharacterStyle(*style); },
            [&](TableCell1& cell) { cell.SetTextCharacterStyle(*style); });
        relayoutVisiblePages();
        return;
    }
    applyCharacterStyle(*style);
}

void CoreTextScrollView::setFontFace(const String* name)
{
    if (!name)
        return;
    Ref<CharacterStyle> style = CharacterStyle::Create();
    style->SetFontName(name);
    if (TableSelectionOverlayVisible()) {
        // No relayout is needed here, as SetTableOverlayStyle does it at its end.
        SetTableOverlayStyle(*style);
        return;
    }
    applyCharacterStyle(*style);
}

// Takes an index as returned by fontIndexFromInsertionPoint. An index without a display name
// changes nothing.
void CoreTextScrollView::setFontIndex(int32_t index)
{
    const String* name = FontDisplayNameFromIndex(index);
    if (!name)
        return;
    if (TableSelectionOverlayVisible()) {
        PerformActionOnTable([name](TableRow1& row) { row.SetTextFontName(name); },
            [name](TableCell1& cell) { cell.SetTextFontName(name); });
        relayoutVisiblePages();
        return;
    }
    Ref<CharacterStyle> style = CharacterStyle::Create();
    style->SetFontName(name);
    applyCharacterStyle(*style);
}

void CoreTextScrollView::setTextColor(uint32_t colour)
{
    if (TableSelectionOverlayVisible()) {
        PerformActionOnTable([colour](TableRow1& row) { row.SetTextColor(colour); },
            [colour](TableCell1& cell) { cell.SetTextColor(colour); });
        relayoutVisiblePages();
        return;
    }
    Ref<CharacterStyle> style = CharacterStyle::Create();
    style->SetTextColor(colour);
    applyCharacterStyle(*style);
}

// The same command means two things: selected cells or a row get a background colour, while text
// gets a highlight behind its glyphs.
void CoreTextScrollView::setTextBackgroundColor(uint32_t colour)
{
    if (TableSelectionOverlayVisible()) {
        PerformActionOnTable([colour](TableRow1& row) { row.SetBackgroundColor(colour); },
            [colour](TableCell1& cell) { cell.SetBackgroundColor(colour); });
        relayoutVisiblePages();
        return;
    }
    Ref<CharacterStyle> style = CharacterStyle::Create();
    style->SetHighlightColor(colour);
    applyCharacterStyle(*style);
}

// ---- Paragraph commands ----

void CoreTextScrollView::applyParagraphStyle(const std::function<void(ParagraphStyleBase&)>& fill)
{
    // Shared path of the alignment, spacing and margin commands. A new paragraph style is handed
    // to fill, which sets just the wanted fields, and is then applied from the first to the last
    // selected paragraph in one document edit.
    if (!m_documentInfo || readOnly)
        return;
    DocumentBase& document = m_documentInfo->document();
    RefPtr<ParagraphStyleBase> style = document.CreateParagraphStyle();
    if (!style)
        return;
    fill(*style);
    DocumentRange& selection = m_documentInfo->GetSelectionRange();
    Paragraph1* first = selection.GetStart()->GetParagraph();
    Paragraph1* last = selection.GetEnd()->GetParagraph();
    if (first && !last && !selection.IsEmpty()) {
        // A selection to the very end of the text (the last mark in it):
        // its last paragraph is the one before the end.
        Ref<DocumentPosition> before = selection.GetEnd()->Clone();
        // One glyph back from the end lies inside the last paragraph. This is done for a range
        // only, since a caret there has no selected paragraph before it.
        before->Move(-1);
        last = before->GetParagraph();
    }
    if (!first || !last)
        return;
    // A selection ending at the very start of a later paragraph leaves
    // that paragraph out.
    if (last != first && selection.GetEnd()->IsAtStartOfParagraph()) {
        // With paragraphs at 0 to 10 and 10 to 20, a selection 3 to 10 ends at the start of the
        // second. Stepping back to 9 makes the first paragraph the last one changed.
        Ref<DocumentPosition> before = selection.GetEnd()->Clone();
        before->Move(-1);
        // If the lookup fails, the original last paragraph is kept.
        if (Paragraph1* previous = before->GetParagraph())
            last = previous;
    }
    document.SetParagraphStyle(*first, *last, *style);
    paragraphStyleDidChange();
}

// The four align commands differ only in the code they pass: 0 left, 1 centred, 2 right and 3
// justified.
void CoreTextScrollView::leftAlign()
{
    applyParagraphStyle([](ParagraphStyleBase& style) { style.SetAlignment_(0); });
}

void CoreTextScrollView::centerAlign()
{
    applyParagraphStyle([](ParagraphStyleBase& style) { style.SetAlignment_(1); });
}

void CoreTextScrollView::rightAlign()
{
    applyParagraphStyle([](ParagraphStyleBase& style) { style.SetAlignment_(2); });
}

void CoreTextScrollView::justifyAlign()
{
    applyParagraphStyle([](ParagraphStyleBase& style) { style.SetAlignment_(3); });
}

void CoreTextScrollView::setLineSpacingMultiplier(double multiple)
{
    // A multiplier of 0 is refused because it would leave the lines no height.
    if (!std::isfinite(multiple) || multiple <= 0)
        return;
    applyParagraphStyle([multiple](ParagraphStyleBase& style) {
        // The second argument, 0, is the spacing type that lineSpacingMultiplierFromInsertionPoint
        // requires before it reports a multiplier.
        style.GetLineSpacingForWriting()->SetLineSpacingMultiplier_(multiple, 0);
    });
}

void CoreTextScrollView::setParagraphTopMargin(double points)
{
    // Unlike line spacing, a margin of 0 is valid and removes the gap. A value of 36 points is
    // stored as 0.5.
    if (!std::isfinite(points) || points < 0)
        return;
    applyParagraphStyle(
        [points](ParagraphStyleBase& style) { style.GetMarginInfoForWriting()->SetTopMargin_(points / 72); });
}

void CoreTextScrollView::setParagraphBottomMargin(double points)
{
    if (!std::isfinite(points) || points < 0)
        return;
    applyParagraphStyle(
        [points](ParagraphStyleBase& style) { style.GetMarginInfoForWriting()->SetBottomMargin_(points / 72); });
}

void CoreTextScrollView::bulletOrNumberWithToggle(bool toggle, bool bullet)
{
    if (!m_documentInfo || readOnly)
        return;
    // Comes before the list edit, so undoing it does not take earlier typing along.
    SetUndoBoundary();
    ParagraphStyleBase* current = paragraphStyleAtInsertionPoint();
    // Toggling inside a list of either kind removes it: asking for numbers in a bulleted paragraph
    // gives 0, not 2. With toggle false the same request switches it to numbers. Only the
    // insertion point's paragraph is asked, even when the selection spans several.
    const int32_t list = toggle && current && current->IsList() ? 0 : (bullet ? 1 : 2);
    DocumentRange& selection = m_documentInfo->GetSelectionRange();
    m_documentInfo->document().SetParagraphsListStyle(static_cast<uint32_t>(selection.GetStart()->GetGlyphOffset()),
        static_cast<uint32_t>(selection.GetEnd()->GetGlyphOffset()), list);
    paragraphStyleDidChange();
}

void CoreTextScrollView::clearBulleting()
{
    // Only through the undoable edit: a style changed in place first would
    // leave undo nothing to bring back.
    if (!m_documentInfo || readOnly)
        return;
    DocumentRange& selection = m_documentInfo->GetSelectionRange();
    // List style 0 stands for no list, the same value that bulletOrNumberWithToggle uses to switch
    // one off.
    m_documentInfo->document().SetParagraphsListStyle(static_cast<uint32_t>(selection.GetStart()->GetGlyphOffset()),
        static_cast<uint32_t>(selection.GetEnd()->GetGlyphOffset()), 0);
    paragraphStyleDidChange();
}

void CoreTextScrollView::indentLeft()
{
    if (!m_documentInfo || readOnly)
        return;
    SetUndoBoundary();
    DocumentRange& selection = m_documentInfo->GetSelectionRange();
    // Works on the two glyph offsets and not on the paragraph objects, so the trimming of the last
    // paragraph in applyParagraphStyle does not take place here.
    m_documentInfo->document().OutdentParagraphs(static_cast<uint32_t>(selection.GetStart()->GetGlyphOffset()),
        static_cast<uint32_t>(selection.GetEnd()->GetGlyphOffset()), kIndentStep);
    paragraphStyleDidChange();
}

void CoreTextScrollView::indentRight()
{
    if (!m_documentInfo || readOnly)
        return;
    // Each press is kept apart from what came before it for undo.
    SetUndoBoundary();
    DocumentRange& selection = m_documentInfo->GetSelectionRange();
    m_documentInfo->document().IndentParagraphs(static_cast<uint32_t>(selection.GetStart()->GetGlyphOffset()),
        static_cast<uint32_t>(selection.GetEnd()->GetGlyphOffset()), kIndentStep);
    paragraphStyleDidChange();
}

void CoreTextScrollView::setColumnCountAtInsertionPoint(uint32_t count)
{
    if (!m_documentInfo || readOnly)
        return;
    SetUndoBoundary();
    const auto at = static_cast<uint32_t>(m_documentInfo->insertionPoint().GetGlyphOffset());
    // The same offset is passed as start and end, so the change addresses the section at the
    // insertion point and not the ones a selection may reach into.
    m_documentInfo->document().SetSectionColumns(at, at, count);
    invalidateAllPages();
    paragraphStyleDidChange();
}

// ---- Named styles ----

void CoreTextScrollView::paragraphStyleChooserViewDidChooseNamedStyle(NamedStyle* named)
{
    if (!m_documentInfo || readOnly || !named)
        return;
    // A paragraph or table style may carry no character formatting.
    CharacterStyle* style = named->GetCharacterStyle();
    if (!style)
        return;
    DocumentRange& selection = m_documentInfo->GetSelectionRange();
    // A range restyles just the selected text, while a caret restyles its whole paragraph. In both
    // cases only the named style's character formatting is applied here.
    if (!selection.IsEmpty()) {
        SetTextStyle(*selection.GetStart(), *selection.GetEnd(), *style);
    } else {
        RefPtr<DocumentRange> paragraph = m_documentInfo->insertionPoint().GetParagraphRange();
        if (!paragraph)
            return;
        // If the paragraph's range is empty, SetTextStyle keeps the style as the pending one
        // instead.
        SetTextStyle(*paragraph->GetStart(), *paragraph->GetEnd(), *style);
    }
    characterStyleDidChange();
}

// ---- Table commands ----

namespace {

// A negative count becomes 0; cast directly, -1 would turn into 4294967295.
uint32_t CountOf(int32_t value)
{
    return value > 0 ? static_cast<uint32_t>(value) : 0;
}

} // namespace

// The counts come from the properties calculated for the table under the overlay, and without such
// a table they are 0.
uint32_t CoreTextScrollView::GetHeaderRowCount()
{
    TableFrame* frame = tableOverlayFrame();
    return frame ? CountOf(frame->calculatedTableProperties().numberOfHeaderRows) : 0;
}

uint32_t CoreTextScrollView::GetHeaderColumnCount()
{
    TableFrame* frame = tableOverlayFrame();
    return frame ? CountOf(frame->calculatedTableProperties().numberOfHeaderColumns) : 0;
}

uint32_t CoreTextScrollView::GetFooterRowCount()
{
    TableFrame* frame = tableOverlayFrame();
    return frame ? CountOf(frame->calculatedTableProperties().numberOfFooterRows) : 0;
}

// Each setter copies the calculated properties, changes one field and sends the whole set back, so
// the other settings go along unchanged. The count is capped at INT32_MAX because a larger one
// would turn negative in the signed field.
#define KELMO_TABLE_COUNT_SETTER(Name, field)                                                                          \
    void CoreTextScrollView::Name(uint32_t count)                                                                      \
    {                                                                                                                  \
        TableFrame* frame = tableOverlayFrame();                                                                       \
        if (!frame || !frame->table() || !m_documentInfo || readOnly)                                                  \
            return;                                                                                                    \
        wp::TableProperties properties = frame->calculatedTableProperties();                                           \
        properties.field = static_cast<int32_t>(std::min<uint32_t>(count, INT32_MAX));                                 \
        m_documentInfo->updateTable(*frame->table(), properties);                                                      \
        relayoutVisiblePages();                                                                                        \
    }
KELMO_TABLE_COUNT_SETTER(SetHeaderRowCount, numberOfHeaderRows)
KELMO_TABLE_COUNT_SETTER(SetHeaderColumnCount, numberOfHeaderColumns)
KELMO_TABLE_COUNT_SETTER(SetFooterRowCount, numberOfFooterRows)
#undef KELMO_TABLE_COUNT_SETTER

void CoreTextScrollView::tableWasSelected(const wp::TableProperties& properties)
{
    // Takes a complete set of properties and applies it as given, where the setters above change
    // one field of the current set.
    TableFrame* frame = tableOverlayFrame();
    if (!frame || !frame->table() || !m_documentInfo || readOnly)
        return;
    m_documentInfo->updateTable(*frame->table(), properties);
    relayoutVisiblePages();
}

bool CoreTextScrollView::isTableCellRowOrColumnSelected() const
{
    if (!TableSelectionOverlayVisible())
        return false;
    const TableOverlayRegion r = currentTableOverlayRegion();
    // A single cell qualifies, and so does a full row or column. A block of two cells that is
    // neither does not.
    return r.wholeRow || r.wholeColumn || (r.rowSpan == 1 && r.columnSpan == 1);
}

std::optional<TableOverlaySelection> CoreTextScrollView::tableOverlaySelection()
{
    // Needs both the overlay and its table; otherwise there is no selection to describe.
    if (!TableSelectionOverlayVisible() || !m_tableOverlayTable)
        return std::nullopt;
    const TableOverlayRegion region = currentTableOverlayRegion();
    TableOverlaySelection selection;
    selection.table = m_tableOverlayTable.get();
    selection.wholeRow = region.wholeRow;
    selection.wholeColumn = region.wholeColumn;
    // Negative spans become 0 before the cast to unsigned.
    selection.rowSpan = uint32_t(std::max(region.rowSpan, 0));
    selection.columnSpan = uint32_t(std::max(region.columnSpan, 0));
    selection.frame = m_tableOverlayRect;
    // Marks a row or column that could not be determined, since 0 is a valid index.
    constexpr uint32_t kMissing = UINT32_MAX;
    selection.row = kMissing;
    selection.column = region.column >= 0 ? uint32_t(region.column) : kMissing;
    TableFrame* frame = tableOverlayFrame();
    const auto* rows = frame ? &frame->rows() : nullptr;
    const bool rowShown = rows && region.row >= 0 && size_t(region.row) < rows->size();
    // region.row indexes the rows of this frame, while the result carries the row number the row
    // frame itself records. A whole column has no row of its own and reports 0.
    if (rowShown)
        selection.row = (*rows)[size_t(region.row)]->rowIndex;
    else if (region.wholeColumn)
        selection.row = 0;
    // The region's rectangle in the overlay's frame, for the menu's target.
    if (frame) {
        const GraphicsRect table = textRectToPixelRect(frame->rect);
        // Moves a rectangle from the page to the overlay, whose content starts one margin in. A
        // cell at x 120 in a table at x 50 lands at 70 plus the margin.
        auto inOverlay = [&](const GraphicsRect& rect) {
            const GraphicsRect r = textRectToPixelRect(rect);
            return GraphicsRect { r.x - table.x + kTableOverlayMargin, r.y - table.y + kTableOverlayMargin, r.width,
                r.height };
        };
        if (rowShown && region.wholeRow) {
            selection.regionRect = inOverlay((*rows)[size_t(region.row)]->rect);
        } else if (rowShown && region.column >= 0
            && size_t(region.column) < (*rows)[size_t(region.row)]->cells().size()) {
            selection.regionRect
                = inOverlay((*rows)[size_t(region.row)]->cells()[size_t(region.column)]->containerFrameRect);
        } else if (region.wholeColumn && !rows->empty() && region.column >= 0
            && size_t(region.column) < rows->front()->cells().size()) {
            // The first row's cell gives the column's x and width. Its y and height are replaced
            // below, so that the rectangle runs the full height between the overlay's margins.
            GraphicsRect column = inOverlay(rows->front()->cells()[size_t(region.column)]->containerFrameRect);
            column.y = kTableOverlayMargin;
            column.height = m_tableOverlayRect.height - 2 * kTableOverlayMargin;
            selection.regionRect = column;
        }
    }
    return selection;
}

void CoreTextScrollView::PerformActionOnTable(
    const std::function<void(TableRow1&)>& onRow, const std::function<void(TableCell1&)>& onCell)
{
    // Runs onRow once for a whole row and onCell for cells otherwise. The read-only test here
    // covers the table branch of the formatting commands, which do not test it themselves.
    TableFrame* frame = tableOverlayFrame();
    if (!frame || readOnly)
        return;
    const TableOverlayRegion region = currentTableOverlayRegion();
    const auto& rows = frame->rows();
    // Indexes come from the overlay: any outside the frame's rows and cells
    // are ignored.
    auto cellAt = [&](size_t r, int32_t c) -> TableCell1* {
        if (c < 0 || r >= rows.size())
            return nullptr;
        const auto& cells = rows[r]->cells();
        return static_cast<size_t>(c) < cells.size() ? cells[static_cast<size_t>(c)]->cell : nullptr;
    };
    if (region.wholeRow) {
        if (region.row >= 0 && static_cast<size_t>(region.row) < rows.size())
            if (TableRow1* row = rows[static_cast<size_t>(region.row)]->row)
                onRow(*row);
    } else if (region.wholeColumn) {
        // A row with fewer cells than the column index is passed over and the rest are still
        // changed.
        for (size_t r = 0; r < rows.size(); ++r)
            if (TableCell1* cell = cellAt(r, region.column))
                onCell(*cell);
    } else if (region.row >= 0) {
        // A region that is neither a whole row nor a whole column reaches the one cell at its row
        // and column.
        if (TableCell1* cell = cellAt(static_cast<size_t>(region.row), region.column))
            onCell(*cell);
    }
}

// Applies a style through the text and not through the row or cell setters: the object's glyph
// span becomes two positions that SetTextStyle can work on.
void CoreTextScrollView::SetTableOverlayStyle(const CharacterStyle& style)
{
    if (!m_documentInfo)
        return;
    BaseChildObject1* story = m_documentInfo->mainStory();
    auto styleObject = [&](BaseChildObject1& object) {
        // A cell at glyph 200 with length 12 is styled from 200 to 212, its entire span.
        const auto start = static_cast<int32_t>(object.GetGlyphOffset());
        Ref<DocumentPosition> from = DocumentPosition::Create(story, start);
        Ref<DocumentPosition> to
            = DocumentPosition::Create(story, start + static_cast<int32_t>(object.GetGlyphLength()));
        SetTextStyle(*from, *to, style);
    };
    // For a whole column this calls SetTextStyle cell by cell, and the relayout waits until all of
    // them are done.
    PerformActionOnTable([&](TableRow1& row) { styleObject(row); }, [&](TableCell1& cell) { styleObject(cell); });
    relayoutVisiblePages();
}

// Picks one row or cell to speak for the region and returns the style at its first glyph. Null
// means that there is no overlay frame, no matching object or no style.
RefPtr<CharacterStyle> CoreTextScrollView::GetCharacterStyleFromTableOverlaySelection()
{
    TableFrame* frame = tableOverlayFrame();
    if (!frame || !m_documentInfo)
        return nullptr;
    const TableOverlayRegion region = currentTableOverlayRegion();
    const auto& rows = frame->rows();
    BaseChildObject1* object = nullptr;
    if (region.wholeRow) {
        if (region.row >= 0 && static_cast<size_t>(region.row) < rows.size())
            object = rows[static_cast<size_t>(region.row)]->row;
    } else if (region.wholeColumn) {
        // The first row holding a cell of that column.
        for (const Ref<TableRowFrame>& row : rows) {
            // Rows too short to reach the column are skipped, so a later row can still answer.
            if (region.column >= 0 && static_cast<size_t>(region.column) < row->cells().size()) {
                object = row->cells()[static_cast<size_t>(region.column)]->cell;
                break;
            }
        }
    } else if (region.row >= 0 && static_cast<size_t>(region.row) < rows.size() && region.column >= 0
        && static_cast<size_t>(region.column) < rows[static_cast<size_t>(region.row)]->cells().size()) {
        object = rows[static_cast<size_t>(region.row)]->cells()[static_cast<size_t>(region.column)]->cell;
    }
    if (!object)
        return nullptr;
    // One past the object's start, so the position lies behind its first glyph and not on the
    // border with what precedes it.
    Ref<DocumentPosition> at
        = DocumentPosition::Create(m_documentInfo->mainStory(), static_cast<int32_t>(object->GetGlyphOffset()) + 1);
    CharacterStyle* style = at->GetCharacterStyle();
    return style ? RefPtr<CharacterStyle>(style) : nullptr;
}

} // namespace kelmo
