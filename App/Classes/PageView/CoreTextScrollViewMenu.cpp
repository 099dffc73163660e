// CoreTextScrollView: the edit menu — its own items, the rules that decide
// which actions it offers, where and when it shows — and the selection
// commands it offers.

#include "App/Classes/PageView/CoreTextScrollView.h"

#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIMenuController.h"

#include <string_view>

namespace kelmo {

namespace {

// Decides which edit actions the view offers and places the shared menu by the caret, the
// selection or a table region. addCustomMenuItems fills the menu, canPerformAction rules on each
// action, and a chosen one arrives at performAction, which maps its name to a method. Action names
// are the link between these steps, so a renamed one must change wherever it appears. The end of a
// scroll brings the menu back from the current selection, while select and selectAll schedule it
// after a short delay.
constexpr double kMenuDelaySeconds = 0.4;
constexpr double kMenuTargetSide = 10;

struct CustomItem {
    const char16_t* titleKey;
    const char* action;
};

// Titles are keys into the string table, while the actions are the names canPerformAction tests. A
// new entry needs a rule there too, since a name without one is refused.
constexpr CustomItem kCustomItems[] = {
    { u"Footnote", "insertFootnote" },
    { u"Endnote", "insertEndnote" },
    { u"Comment", "insertComment" },
    { u"Tab", "insertTab" },
    { u"Page Break", "insertPageBreak" },
    { u"Column Break", "insertColumnBreak" },
    { u"Section Break", "insertSectionBreak" },
    { u"Go to", "openFieldURL" },
    { u"Accept", "acceptSelectedChange" },
    { u"Reject", "rejectSelectedChange" },
    { u"More...", "ShowTrackChangeReviewPane" },
};

// Actions are named with or without the platform's trailing colon.
std::string_view ActionName(const std::string& action)
{
    // The result points into the caller's string, so that string must outlive it. "copy:" gives
    // "copy", and ":" alone gives an empty name.
    std::string_view name(action);
    if (!name.empty() && name.back() == ':')
        name.remove_suffix(1);
    return name;
}

bool IsSpellingAction(std::string_view name)
{
    if (name == "noReplacementsFound")
        return true;
    constexpr std::string_view kChosen = "spellCorrectionChosen";
    // The length test lets exactly one character follow: "spellCorrectionChosen3" passes,
    // "spellCorrectionChosen10" is one too long. The digits 0 to 6 have to stay in step with
    // kSpellActionCount, which limits the numbers spellMenuItemsForGuesses hands out.
    return name.size() == kChosen.size() + 1 && name.substr(0, kChosen.size()) == kChosen && name.back() >= '0'
        && name.back() <= '6';
}

} // namespace

// ---- The menu's items and rules ----

void CoreTextScrollView::addCustomMenuItems()
{
    std::vector<UIMenuItem> items;
    for (const CustomItem& item : kCustomItems)
        items.push_back(UIMenuItem::itemWithTitle(
            Unicode::EncodeUTF8(Bundle::LocalizedString(item.titleKey, u"Quv_Localizable")->View()), item.action));
    // This replaces the shared controller's whole list, including spelling guesses put there
    // earlier, which is why showMenu fills it anew each time.
    UIMenuController::sharedMenuController().setMenuItems(std::move(items));
}

// State is tested in a fixed order: a selected misspelling, then a field or link, then a tracked
// change, then the ordinary selection. Each of the first three gives a final answer, so a rule
// added below them has no effect while one of them holds.
bool CoreTextScrollView::canPerformAction(const std::string& action, Object*)
{
    if (!m_documentInfo)
        return false;
    const std::string_view name = ActionName(action);
    if (m_spellErrorSelectionRange)
        return IsSpellingAction(name);
    // The link is looked up for openFieldURL alone. Over a plain link the other actions therefore
    // still reach the rules below, whereas a selected field refuses everything but opening.
    Object* link
        = name == "openFieldURL" && m_hasValidLastEventPosition ? getHyperlinkAtPoint(m_lastEventPosition) : nullptr;
    if (m_fieldSelected || link) {
        if (name != "openFieldURL" || !link || !m_documentDelegate)
            return false;
        return IsOpenableHyperlink(*link) && m_documentDelegate->isHyperlinkSupported(link);
    }
    if (m_selectedTrackChange) {
        if (name == "acceptSelectedChange" || name == "rejectSelectedChange")
            return true;
        return name == "ShowTrackChangeReviewPane" && m_showCommentsPanel;
    }
    // With plain text selected in an editable view and no table or frame involved, all five are
    // false: copy and cut are offered, while select, delete and the breaks are not. A bare caret
    // makes S true, which offers select and the breaks and withdraws copy and cut.
    const bool S = m_documentInfo->GetSelectionRange().IsEmpty();
    const bool A = isTableCellRowOrColumnSelected();
    const bool C = IsTableColumnSelected();
    const bool O = TableSelectionOverlayVisible();
    const bool F = activeFloatingFrameView() != nullptr;
    if (name == "select" || name == "selectAll")
        return !F && !A && S;
    if (name == "copy")
        return (F || O || A || !S) && !C;
    // A read-only view offers nothing that edits.
    if (readOnly)
        return false;
    if (name == "paste")
        return !F && !C;
    if (name == "cut")
        return (A || !S) && !C;
    if (name == "delete")
        return F || O;
    if (name == "insertTab" || name == "insertPageBreak" || name == "insertColumnBreak" || name == "insertSectionBreak")
        return S && !O;
    if (name == "insertFootnote" || name == "insertEndnote" || name == "insertComment")
        return !S && !O;
    const bool toRTL = name == "_setRtoLTextDirection" || name == "makeTextWritingDirectionRightToLeft";
    const bool toLTR = name == "_setLtoRTextDirection" || name == "makeTextWritingDirectionLeftToRight";
    if (toRTL || toLTR) {
        if (!InputLanguageIsRTL())
            return false;
        Paragraph1* paragraph = m_documentInfo->insertionPoint().GetParagraph();
        if (!paragraph)
            return false;
        // The direction the paragraph lacks is the one offered: in a right-to-left paragraph toRTL
        // gives false and toLTR gives true.
        return toRTL ? !paragraph->GetRTL() : paragraph->GetRTL();
    }
    return false;
}

// Returns true once a name matches, even when the method finds nothing to do, because the commands
// return nothing. Unmatched names go on to the base class.
bool CoreTextScrollView::performAction(const std::string& action, Object* sender)
{
    using Command = void (CoreTextScrollView::*)();
    static constexpr std::pair<std::string_view, Command> kCommands[] = {
        { "copy", &CoreTextScrollView::copy },
        { "cut", &CoreTextScrollView::cut },
        { "delete", &CoreTextScrollView::deleteSelection },
        { "paste", &CoreTextScrollView::paste },
        { "select", &CoreTextScrollView::select },
        { "selectAll", &CoreTextScrollView::selectAll },
        { "insertFootnote", &CoreTextScrollView::insertFootnote },
        { "insertEndnote", &CoreTextScrollView::insertEndnote },
        { "insertComment", &CoreTextScrollView::insertComment },
        { "insertTab", &CoreTextScrollView::insertTab },
        { "insertPageBreak", &CoreTextScrollView::insertPageBreak },
        { "insertColumnBreak", &CoreTextScrollView::insertColumnBreak },
        { "insertSectionBreak", &CoreTextScrollView::insertSectionBreak },
        { "openFieldURL", &CoreTextScrollView::openFieldURL },
        { "ShowTrackChangeReviewPane", &CoreTextScrollView::ShowTrackChangeReviewPane },
        { "makeTextWritingDirectionRightToLeft", &CoreTextScrollView::makeTextWritingDirectionRightToLeft },
        { "_setRtoLTextDirection", &CoreTextScrollView::makeTextWritingDirectionRightToLeft },
        { "makeTextWritingDirectionLeftToRight", &CoreTextScrollView::makeTextWritingDirectionLeftToRight },
        { "_setLtoRTextDirection", &CoreTextScrollView::makeTextWritingDirectionLeftToRight },
    };
    const std::string_view name = ActionName(action);
    for (const auto& [command, method] : kCommands) {
        if (command == name) {
            (this->*method)();
            return true;
        }
    }
    return FixScrollView::performAction(action, sender);
}

// ---- Showing and hiding ----

void CoreTextScrollView::showMenu()
{
    if (readOnly || !m_documentInfo)
        return;
    addCustomMenuItems();
    becomeFirstResponder();
    if (m_documentInfo->GetSelectionRange().IsEmpty())
        showMenuAtInsertionPoint();
    else
        showMenuAtSelectedRange();
    m_willShowMenu = false;
}

// The choice between caret and range is made when showMenu runs, so it follows the selection at
// that time, not at the time of this call. m_willShowMenu marks the wait, and showMenu clears it
// after showing the menu.
void CoreTextScrollView::showMenuWithDelay()
{
    UIApplication::runLoop().PerformAfterDelay(
        *this, "showMenu", kMenuDelaySeconds, [](Object& view) { static_cast<CoreTextScrollView&>(view).showMenu(); });
    m_willShowMenu = true;
}

// Needs a document, which showMenu has checked. The target is a strip kMenuTargetSide wide and one
// line high, so the menu is placed around the caret's whole line.
void CoreTextScrollView::showMenuAtInsertionPoint()
{
    DocumentInfo& info = *m_documentInfo;
    const GraphicsPoint p = pointFromDocumentPosition(info.insertionPoint());
    const double h = TextUnitsToPixels(info.lineHeightAtDocumentPosition(info.insertionPoint(), false));
    UIMenuController& menu = UIMenuController::sharedMenuController();
    menu.setTargetRect({ p.x, p.y, kMenuTargetSide, h }, this);
    menu.setMenuVisible(true, true);
}

void CoreTextScrollView::showMenuAtSelectedRange()
{
    DocumentRange& selection = m_documentInfo->GetSelectionRange();
    const GraphicsPoint a = pointFromDocumentPosition(*selection.GetStart(), true);
    const GraphicsPoint b = pointFromDocumentPosition(*selection.GetEnd());
    UIMenuController& menu = UIMenuController::sharedMenuController();
    menu.setTargetRect(getTargetRectFromPoint(a, b), this);
    menu.setMenuVisible(true, true);
}

// A selected field uses the last touch instead of its two ends. Otherwise the target is the
// midpoint, without size: (100, 200) and (300, 240) give (200, 220).
GraphicsRect CoreTextScrollView::getTargetRectFromPoint(GraphicsPoint a, GraphicsPoint b) const
{
    if (m_fieldSelected)
        return { m_lastEventPosition.x, m_lastEventPosition.y, 0, 0 };
    return { (a.x + b.x) / 2, (a.y + b.y) / 2, 0, 0 };
}

void CoreTextScrollView::showMenuForTable()
{
    const std::optional<TableOverlaySelection> overlay = tableOverlaySelection();
    if (!overlay)
        return;
    // The region is measured from the overlay's origin, so the frame's origin is added. With the
    // frame at (50, 100), a whole row at (0, 40) and 20 high gives a target at (50, 140), 10 wide
    // and 20 high. A region that is neither whole nor one cell aims at the middle of the overlay.
    const GraphicsRect& r = overlay->regionRect;
    const GraphicsRect& f = overlay->frame;
    GraphicsRect target;
    if (overlay->wholeRow)
        target = { f.x + r.x, f.y + r.y, kMenuTargetSide, r.height };
    else if (overlay->wholeColumn)
        target = { f.x + r.x, f.y + r.y, r.width, kMenuTargetSide };
    else if (overlay->isOneCell())
        target = { f.x + r.x, f.y + r.y, kMenuTargetSide, kMenuTargetSide };
    else
        target = { f.x + f.width / 2, f.y, kMenuTargetSide, f.height };
    UIMenuController& menu = UIMenuController::sharedMenuController();
    menu.setTargetRect(target, this);
    menu.setMenuVisible(true, true);
}

void CoreTextScrollView::hideMenu(bool animated)
{
    UIMenuController::sharedMenuController().setMenuVisible(false, animated);
}

void CoreTextScrollView::hideMenuIfShowing()
{
    if (UIMenuController::sharedMenuController().isMenuVisible())
        hideMenu(false);
}

// ---- Scrolling ----

void CoreTextScrollView::scrollViewDidScroll()
{
    // Only a scroll under the finger hides the menu; one started by code leaves it up.
    if (isTracking())
        hideMenu();
}

void CoreTextScrollView::scrollViewDidEndDragging(bool willDecelerate)
{
    // When the view will still coast, showing is left to scrollViewDidEndDecelerating, so the
    // target is not measured while the pages move.
    if (m_documentInfo && !m_documentInfo->GetSelectionRange().IsEmpty() && !willDecelerate && isFirstResponder())
        showMenu();
}

void CoreTextScrollView::scrollViewDidEndDecelerating()
{
    if (m_documentInfo && !m_documentInfo->GetSelectionRange().IsEmpty() && isFirstResponder())
        showMenu();
}

void CoreTextScrollView::scrollViewDidEndScrollingAnimation()
{
    if (m_reshowMenuAfterScroll) {
        showMenu();
        m_reshowMenuAfterScroll = false;
    }
}

// ---- Selection commands ----

void CoreTextScrollView::select()
{
    if (!m_documentInfo)
        return;
    hideSelectionOverlayForTable(false);
    selectWordAtInsertionPoint();
    showMenuWithDelay();
    m_documentInfo->setFavoursStartOfLine(true);
    updateCursorPosition();
}

void CoreTextScrollView::selectAll()
{
    if (!m_documentInfo)
        return;
    hideSelectionOverlayForTable(false);
    SelectDocument();
    showMenuWithDelay();
    m_documentInfo->setFavoursStartOfLine(true);
}

void CoreTextScrollView::moveCaretToEnd()
{
    if (!m_documentInfo)
        return;
    RefPtr<DocumentPosition> start = m_documentInfo->document().GetStartPosition();
    if (!start)
        return;
    Ref<DocumentRange> range = DocumentRange::Create(*start, *start);
    // Both ends are moved so the range stays empty; with the start left behind, the whole document
    // would be selected.
    range->GetStart()->MoveToEnd();
    range->GetEnd()->MoveToEnd();
    doSetSelectedTextRange(*CoreTextRange::initWithDocumentRange(*range), false);
    m_documentInfo->setFavoursStartOfLine(true);
    updateCursorPosition();
}

} // namespace kelmo
