// Spelling suggestions of the plain-text view: the check after typing, the
// suggestion menu of a tapped misspelled word, and its replacement with
// undo.

#include "App/Classes/WordProcessor/Editor/DocumentView.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIMenuController.h"

namespace kelmo {

using namespace wp;

// Each call drops the waiting timer and starts a new one, so the check runs once, when
// kSpellCheckDelaySeconds have passed without another restart.
void DocumentView::restartSpellTimer()
{
    stopSpellTimer();
    // The timer holds a bare pointer and does not keep the view alive, so it must be stopped
    // before the view goes away.
    DocumentView* view = this;
    setSpellTimer(UIApplication::runLoop().ScheduleTimer(kSpellCheckDelaySeconds, false, [view](Timer&) {
        // The slot is emptied first, so the spent timer no longer counts as a waiting one.
        view->setSpellTimer(nullptr);
        view->spellCheckCurrentParagraph();
    }));
}

void DocumentView::stopSpellTimer()
{
    if (spellTimer())
        setSpellTimer(nullptr);
}

// Works from the caret, which has to stand at the tapped place already. A misspelling there is
// outlined and offered suggestions; tapping the same one again closes the menu.
void DocumentView::handlePossibleSpellErrorTouched()
{
    // Only the flag is cleared; the ends of the previous range stay for the comparison below.
    m_spellErrorSelectionRange.selected = false;
    std::optional<InsertionPoint> at = livePoint(m_insertionPoint);
    Paragraph* paragraph = at ? at->paragraph.get() : nullptr;
    const Paragraph::SpellingError* error = paragraph ? paragraph->spellErrorFromInsertionPoint(*at) : nullptr;
    if (!error) {
        // No word there: the next tap on any misspelling offers again.
        if (m_document) {
            InsertionPoint start;
            m_document->moveInsertionPointToStart(start);
            m_spellErrorSelectionRange.fromInsertionPoint(start);
        }
        setNeedsDisplay();
        return;
    }
    SelectionRange range = paragraph->selectionRangeOfSpellingError(*error);
    if (DocumentObjectContainer* c = containerOf(*at)) {
        c->updateInsertionPointPosition(range.ipstart);
        c->updateInsertionPointPosition(range.ipend);
    }
    // Has to come before the range is stored, or it would compare the word with itself. A first
    // tap on a word differs and opens the menu; a second matches and hides it, and further taps on
    // it still match until another place is tapped.
    const bool same = range.ipstart.isSameAs(m_spellErrorSelectionRange.ipstart)
        && range.ipend.isSameAs(m_spellErrorSelectionRange.ipend);
    m_spellErrorSelectionRange.fromSelectionRange(range);
    m_spellErrorSelectionRange.selected = !same;
    if (m_spellErrorSelectionRange.selected)
        showSpellCorrectionChoicesForErrorRange(m_spellErrorSelectionRange, *paragraph);
    else
        hideMenuIfShowing();
    setNeedsDisplay();
}

// Fills the shared menu at once but shows it after a delay. Each action name ends in the
// suggestion's position, so three guesses give spellCorrectionChosen0 to spellCorrectionChosen2.
void DocumentView::showSpellCorrectionChoicesForErrorRange(const SelectionRange& range, Paragraph& paragraph)
{
    auto* container = DynamicCast<DocumentObjectContainer>(paragraph.parent());
    std::vector<std::u16string> guesses;
    if (container)
        guesses = container->guessesForErrorRange(range, paragraph);
    std::vector<UIMenuItem> items;
    for (size_t k = 0; k < guesses.size() && k < kMaxSpellingSuggestions; ++k)
        items.push_back(
            UIMenuItem::itemWithTitle(String::Create(guesses[k])->UTF8(), "spellCorrectionChosen" + std::to_string(k)));
    // Reached without a container as well as without guesses; the menu then holds one item that
    // says so.
    if (items.empty())
        items.push_back(UIMenuItem::itemWithTitle(
            Bundle::LocalizedString(u"NO_REPLACEMENTS_FOUND", u"Quv_Localizable")->UTF8(), "noReplacementsFound"));
    UIMenuController::sharedMenuController().setMenuItems(std::move(items));
    // The plain responder step: no caret timer, no scrolling, no edit menu.
    if (!isFirstResponder())
        UIScrollView::becomeFirstResponder();
    DocumentView* view = this;
    replaceTimer(
        m_spellMenuTimer, UIApplication::runLoop().ScheduleTimer(kSpellMenuDelaySeconds, false, [view](Timer&) {
            view->replaceTimer(view->m_spellMenuTimer, nullptr);
            view->showSpellMenuAtInsertionPoint();
        }));
}

// Asks the flag again, since the range may have been dropped while the timer was waiting.
void DocumentView::showSpellMenuAtInsertionPoint()
{
    if (m_spellErrorSelectionRange.selected)
        showMenuAtInsertionPoint();
}

// Replaces the word by selecting it and writing the suggestion over it. The document must be
// editable and both ends of the remembered range still live; otherwise nothing changes.
void DocumentView::spellCorrectionChosen(const std::string& title)
{
    if (readOnly || viewOnly || !m_spellErrorSelectionRange.selected || !livePoint(m_spellErrorSelectionRange.ipstart)
        || !livePoint(m_spellErrorSelectionRange.ipend))
        return;
    m_selectedRange.fromSelectionRange(m_spellErrorSelectionRange);
    m_selectedRange.selected = true;
    // The caret has to agree with the new selection before the writing starts from it.
    m_insertionPoint = m_selectedRange.ipend;
    setNeedsDisplay();
    // The deletion and the typing: a step each.
    setUndoBoundary();
    const Ref<String> text = String::CreateFromUTF8Lossy(title);
    writeCharacterAtCurrentInsertionPoint(text->View());
    setUndoBoundary();
    m_selectedRange.selected = false;
    m_spellErrorSelectionRange.selected = false;
    hideMenuIfShowing();
    // Checks the paragraph again, so its list of errors reflects the new word.
    if (spellCheckEnabled)
        spellCheckCurrentParagraph();
    setNeedsDisplay();
}

// The suggestion's text is read back from the title of the shared menu's item. An index beyond the
// items or the suggestion limit is ignored.
void DocumentView::spellCorrectionChosenAt(size_t index)
{
    const std::vector<UIMenuItem>& items = UIMenuController::sharedMenuController().menuItems();
    if (index < items.size() && index < kMaxSpellingSuggestions)
        spellCorrectionChosen(items[index].title);
}

// Chosen from the menu's only item when there are no guesses: it removes the outline and the menu
// and leaves the text alone.
void DocumentView::noReplacementsFound()
{
    m_spellErrorSelectionRange.selected = false;
    hideMenuIfShowing();
    setNeedsDisplay();
}

} // namespace kelmo
