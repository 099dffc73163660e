/*
 * Shows the app's menu toolbar or its search bar over a document page and reports, line by line
 * through the setup's said callback, where the controls are and what they did. open builds the
 * State, which creates the bar, wires it to the page and hands it to the bench as its pane.
 * Toolbar items call the page directly; the search bar posts notifications, which State turns into
 * searches, steps and replacements on the document. Matches live in m_results and m_current, and
 * an edit makes them stale, so the replace methods search again or drop them. MenuPanels::step
 * feeds scripted touches to the harness.
 */
#include "MenuPanels.h"

#if KELMO_HAVE_APP
#include "App/Classes/DocumentEditor/DocumentSearchFilter.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/UI/Choosers/ControlBench.h"
#include "App/Classes/UI/Choosers/MenuToolbar.h"
#include "App/Classes/UI/Choosers/SearchBarView.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIPopoverController.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>
#endif

namespace kelmo::tool {

#if KELMO_HAVE_APP

namespace menupanels {

// A key missing from the string table stands for itself, so labels and the reported item names are
// never empty for want of a translation.
std::u16string Localized(std::u16string_view key)
{
    RefPtr<String> text = Bundle::LocalizedString(key, u"Quv_Localizable");
    return text ? std::u16string(text->View()) : std::u16string(key);
}

// Whole points for the report lines, halves away from zero: 12.5 gives 13.
std::string Points(double value)
{
    return std::to_string(long(std::lround(value)));
}

// The middle of the view in window coordinates (a null target view means the window), so the point
// can be fed back as a touch.
std::string Centre(const UIView& view)
{
    const GraphicsRect bounds = view.bounds();
    const GraphicsPoint at = view.convertPointToView({ bounds.width / 2, bounds.height / 2 }, nullptr);
    return Points(at.x) + " " + Points(at.y);
}

std::string Box(const UIView& view)
{
    const GraphicsRect box = view.convertRectToView(view.bounds(), nullptr);
    return Points(box.x) + " " + Points(box.y) + " " + Points(box.width) + " " + Points(box.height);
}

// The keyboard's height on the phone: the pop-ups must fit above it.
constexpr double kPhoneKeyboardHeight = 216;

} // namespace menupanels

using namespace menupanels;

class MenuPanels::State {
public:
    explicit State(Setup setup) : m_setup(std::move(setup)) { }
    ~State()
    {
        *m_alive = false;
        // The observers' actions hold this, so they are taken off before the bars are removed; a
        // notification posted while a bar goes then finds nobody.
        NotificationCenter::Default().RemoveObserver(this);
        if (m_search)
            UIApplication::runLoop().CancelPerforms(*m_search);
        if (m_bar) {
            m_bar->cancelPendingActions();
            m_bar->removeFromSuperview();
        }
        if (m_search) {
            UIApplication::runLoop().CancelPerforms(*m_search);
            m_search->removeFromSuperview();
        }
    }

    UIView* showToolbar();
    UIView* showSearch();

private:
    void say(const std::string& line)
    {
        if (m_setup.said)
            m_setup.said(line);
    }
    Document1& document() { return *m_setup.document; }
    CoreTextScrollView& page() { return *m_setup.view; }
    DocumentSearchFilter::Options options() const;
    std::u16string text() const { return m_search ? m_search->searchString() : std::u16string(); }
    void begin();
    void step(bool forward);
    void show(DocSearchResult& match);
    void replaceOne();
    void replaceAll();
    void edited();
    void sayReplaceRow()
    {
        // After a remove notification m_search is still set but no longer in a window, and there
        // is no place to report.
        if (!m_search || !m_search->window())
            return;
        say("bar " + Box(*m_search));
        // With the row hidden the bar's new box is still reported, but not the controls in it.
        if (!m_search->isReplaceVisible())
            return;
        say("field replace " + Centre(m_search->replaceTextField()));
        say("button replace " + Centre(m_search->replaceButton()));
        say("button replace-all " + Centre(m_search->replaceAllButton()));
    }

    Setup m_setup;
    RefPtr<VorlanToolbar> m_bar;
    RefPtr<SearchBarView> m_search;
    // The matches as searched, before the filter options are applied; null when there is no search
    // or the needle is empty.
    RefPtr<DocSearchResults> m_results;
    // The match now selected, whose m_uiIndex is its place in m_results. It can be null while
    // m_results is set, for instance when no match passes the filter; the next step then searches
    // afresh.
    RefPtr<DocSearchResult> m_current;
    // Each paragraph's first glyph offset; made again after an edit.
    std::vector<uint32_t> m_paragraphs;
    // False once the panel is gone: a deferred report then says nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

UIView* MenuPanels::State::showToolbar()
{
    UIWindow& window = *m_setup.window;
    const GraphicsRect screen = window.bounds();
    Ref<VorlanToolbar> bar
        = VorlanToolbar::initWithFrame({ 0, screen.height - SlidingToolbar::kBarHeight, screen.width, 44 });
    m_bar = bar;
    window.addSubview(*bar);
    const double keyboard = m_setup.phone ? kPhoneKeyboardHeight : 0;
    // The room the pop-ups may use, above the bar and, on the phone, above the keyboard: a phone
    // screen 480 high leaves 264 less the bar's height. The max keeps a very low screen from
    // giving a negative height.
    bar->setViewRect({ 0, 0, screen.width, std::max(0.0, screen.height - SlidingToolbar::kBarHeight - keyboard) });

    // The items' actions keep this bare pointer, so the page must outlive the bar.
    CoreTextScrollView* view = m_setup.view;
    auto command = [view](const char* image, const char16_t* label, void (CoreTextScrollView::*op)()) {
        return MenuItem::itemWithImageNamed(image, Localized(label), UIBarButtonItem::Style::kPlain, view,
            [view, op](UIBarButtonItem&) { (view->*op)(); });
    };
    // A parent has no target and no action of its own; it serves to hold the items added under it
    // below.
    auto parent = [](const char* image, const char16_t* label) {
        return MenuItem::itemWithImageNamed(image, Localized(label), UIBarButtonItem::Style::kPlain, nullptr, nullptr);
    };
    Ref<MenuItem> style = parent("menu_style.png", u"Style");
    Ref<MenuItem> align = parent("menu_align.png", u"Align");
    Ref<MenuItem> insert = parent("menu_insert.png", u"Insert");
    bar->startMenuDefinition();
    bar->addMenuItems({ command("menu_bold.png", u"Bold", &CoreTextScrollView::performBold),
                          command("menu_italic.png", u"Italic", &CoreTextScrollView::performItalic),
                          command("menu_underline.png", u"Underline", &CoreTextScrollView::performUnderline) },
        style.get());
    bar->addMenuItems({ command("menu_alignleft.png", u"Left", &CoreTextScrollView::leftAlign),
                          command("menu_aligncenter.png", u"Centre", &CoreTextScrollView::centerAlign),
                          command("menu_alignright.png", u"Right", &CoreTextScrollView::rightAlign),
                          command("menu_alignjustify.png", u"Justify", &CoreTextScrollView::justifyAlign) },
        align.get());
    bar->addMenuItem(*command("menu_pagebreak.png", u"Page break", &CoreTextScrollView::insertPageBreak), insert.get());
    // Five a page: the parents and the clipboard on the first, the
    // character traits and the centring at one touch on the second.
    UIBarButtonItemList top { style, align, insert, command("cut.png", u"Cut", &CoreTextScrollView::cut),
        command("copy.png", u"Copy", &CoreTextScrollView::copy),
        command("paste.png", u"Paste", &CoreTextScrollView::paste),
        command("menu_bold.png", u"Bold", &CoreTextScrollView::performBold),
        command("menu_italic.png", u"Italic", &CoreTextScrollView::performItalic),
        command("menu_underline.png", u"Underline", &CoreTextScrollView::performUnderline),
        command("menu_aligncenter.png", u"Centre", &CoreTextScrollView::centerAlign) };
    bar->addMenuItems(top);
    bar->endMenuDefinition();
    // Lays the items out before their places are reported, since the centres are read from the
    // views' frames.
    bar->layoutIfNeeded();
    say("bar " + Box(*bar));
    for (const Ref<UIBarButtonItem>& item : top) {
        // The cast holds because top is filled solely from command and parent, which both make
        // MenuItems.
        const auto* menu = static_cast<const MenuItem*>(item.get());
        if (menu->view() && menu->label())
            say("item " + String::Create(*menu->label())->UTF8() + " " + Centre(*menu->view()));
    }
    return bar.get();
}

UIView* MenuPanels::State::showSearch()
{
    UIWindow& window = *m_setup.window;
    const GraphicsRect screen = window.bounds();
    Ref<SearchBarView> bar = SearchBarView::initWithFrame(screen);
    m_search = bar;
    bar->setReadOnly(m_setup.readOnly);
    bar->setSearchBarViewFrameWithinParentFrame(screen, 0);
    Ref<Dictionary> filters = Dictionary::Create();
    // The keys are section numbers, and options() reads the choices back by index. The order of
    // the labels is therefore part of the contract: "Case sensitive" must stay at 1 in section 0,
    // and the four search types at 0 to 3 in section 1.
    filters->Set(u"0",
        SearchFilterObject::Create(
            Localized(u"Case Sensitivity"), { Localized(u"Case insensitive"), Localized(u"Case sensitive") }));
    filters->Set(u"1",
        SearchFilterObject::Create(Localized(u"Search Type"),
            { Localized(u"Contains"), Localized(u"Begins With"), Localized(u"Ends With"), Localized(u"Whole Word") }));
    bar->setSearchFilterSections(2, filters);

    NotificationCenter& center = NotificationCenter::Default();
    auto observe = [&](const String& name, std::function<void()> action) {
        // Registered under this, so the destructor's single RemoveObserver call takes them all
        // off.
        center.AddObserver(this, &name, nullptr, [action](const Notification&) { action(); });
    };
    observe(SearchBarView::kBeginSearch(), [this] {
        say("begin-search");
        begin();
    });
    observe(SearchBarView::kSearchNext(), [this] { step(true); });
    observe(SearchBarView::kSearchPrevious(), [this] { step(false); });
    observe(SearchBarView::kReplaceNext(), [this] { replaceOne(); });
    observe(SearchBarView::kReplaceAll(), [this] { replaceAll(); });
    // A changed filter makes the old position meaningless, so the search starts over from the
    // first match.
    observe(SearchBarView::kSearchFilterChanged(), [this] { begin(); });
    // Drops the matches but leaves the bar up; a later next or previous finds no current match and
    // begins again.
    observe(SearchBarView::kFinishedSearching(), [this] {
        m_results = nullptr;
        m_current = nullptr;
        say("finished");
    });
    observe(SearchBarView::kRemove(), [this] {
        say("removed");
        if (m_search) {
            // A replace-row report may still be waiting on the bar; it is cancelled with the bar's
            // removal.
            UIApplication::runLoop().CancelPerforms(*m_search);
            m_search->removeFromSuperview();
        }
    });
    window.addSubview(*bar);
    bar->layoutIfNeeded();
    // Where the options table shows, once the button has opened it.
    bar->searchTypeButton().addTarget(
        this,
        [this](UIControl&, UIEvent*) {
            // Put off to a later turn of the loop, when the touch has been dealt with and the
            // table can be measured. The copy of m_alive outlives the State, so it is tested
            // before anything is reached through this.
            UIApplication::runLoop().Perform([this, alive = m_alive] {
                if (*alive && m_search && m_search->popOver() && m_search->popOver()->isPopoverVisible())
                    if (UIView* table = m_search->popOver()->contentViewController().viewIfLoaded())
                        if (table->window())
                            say("options " + Box(*table));
            });
        },
        kUIControlEventTouchUpInside);
    // Where the replace row's controls are once it has shown (or gone).
    bar->showHideReplaceButton().addTarget(
        this,
        [this](UIControl&, UIEvent*) {
            if (m_search)
                UIApplication::runLoop().PerformAfterDelay(*m_search, "menu-panels-replace-row",
                    SearchBarView::kRelayoutSeconds + 0.05, [this](Object&) { sayReplaceRow(); });
        },
        kUIControlEventTouchUpInside);
    say("bar " + Box(*bar));
    say("field search " + Centre(bar->searchTextField()));
    const GraphicsRect segments = bar->prevNextControl().convertRectToView(bar->prevNextControl().bounds(), nullptr);
    // Previous and next are the halves of one control, so their middles lie at a quarter and three
    // quarters of its width: at x 200 and 80 wide, 220 and 260.
    say("button previous " + Points(segments.x + segments.width / 4) + " " + Points(segments.y + segments.height / 2));
    say("button next " + Points(segments.x + segments.width * 3 / 4) + " " + Points(segments.y + segments.height / 2));
    say("button options " + Centre(bar->searchTypeButton()));
    say("button toggle " + Centre(bar->showHideReplaceButton()));
    bar->setFocus();
    return bar.get();
}

// Reads the filter choices from the bar at each call, so a search uses what is selected now. A
// section without a filter counts as its first choice; "Whole Word" chosen in section 1 gives type
// 3.
DocumentSearchFilter::Options MenuPanels::State::options() const
{
    DocumentSearchFilter::Options options;
    if (!m_search)
        return options;
    auto selected = [this](long section) {
        SearchFilterObject* filter = m_search->searchTypeViewController().filter(section);
        return filter ? filter->selectedIndex : 0;
    };
    options.caseSensitive = selected(0) == 1;
    options.type = std::clamp<int32_t>(selected(1), 0, 3);
    return options;
}

// Searches from the top, says how many matches pass the filter and shows the first of them. An
// empty needle is not searched for and says "found 0".
void MenuPanels::State::begin()
{
    const std::u16string needle = text();
    m_current = nullptr;
    m_results = needle.empty() ? nullptr : document().Search(String::Create(needle).get());
    const size_t count
        = m_results ? DocumentSearchFilter::ValidResults(document(), *m_results, needle, options()).size() : 0;
    say("found " + std::to_string(count));
    if (count == 0)
        return;
    // Starts at raw match 0 but may land further on: if match 0 fails "Whole Word" and match 1
    // passes, match 1 is shown, under its raw index. A count above 0 guarantees that m_results is
    // set and has a match 0.
    if (RefPtr<DocSearchResult> first
        = DocumentSearchFilter::GetValidResult(document(), *m_results, m_results->GetDocResultAt(0), needle, options()))
        show(*first);
}

void MenuPanels::State::step(bool forward)
{
    if (!m_results || !m_current) {
        begin();
        return;
    }
    const std::u16string needle = text();
    const uint32_t at = m_current->m_uiIndex;
    RefPtr<DocSearchResult> found;
    // The index walks the raw matches and the filter skips the unfit ones. With five matches and
    // the current one at 4, 4 + 1 < 5 fails and nothing is looked up; going back from 0 fails
    // likewise, and both end in begin(), which says "found" again and shows the first match, not
    // the last.
    if (forward && at + 1 < m_results->GetResultCount())
        found = DocumentSearchFilter::GetValidResult(
            document(), *m_results, m_results->GetDocResultAt(at + 1), needle, options());
    else if (!forward && at > 0)
        found = DocumentSearchFilter::GetValidResultBackward(
            document(), *m_results, m_results->GetDocResultAt(at - 1), needle, options());
    if (!found) {
        // Past either end: from the first match again.
        begin();
        return;
    }
    show(*found);
}

void MenuPanels::State::show(DocSearchResult& match)
{
    // Takes a reference, so the match stays alive after the caller's own pointer is gone.
    m_current = &match;
    uint32_t start = 0, end = 0;
    DocumentSearchFilter::MatchOffsets(document(), match, start, end);
    page().selectRange(*DocumentRange::Create(document().GetDocumentContent(), int32_t(start), int32_t(end)));
    page().scrollCaretIntoView(true, false, true, 20 + (m_search ? m_search->frame().height : 0));
    // And where it is as `kelmo find` says it: paragraph, offset in it.
    if (m_paragraphs.empty())
        DocSearchResults::BuildSearchText(document(), &m_paragraphs);
    // The paragraph is the last one starting at or before the match. With starts 0, 12 and 30 and
    // a match at 15, upper_bound stops at 30, index 2, so the paragraph is 1 and the offset 15 -
    // 12 = 3; a match at 12 itself gives paragraph 1, offset 0.
    auto after = std::upper_bound(m_paragraphs.begin(), m_paragraphs.end(), start);
    const size_t paragraph = after == m_paragraphs.begin() ? 0 : size_t(after - m_paragraphs.begin()) - 1;
    const uint32_t offset = m_paragraphs.empty() ? start : start - m_paragraphs[paragraph];
    say("match " + std::to_string(match.m_uiIndex) + " " + std::to_string(start) + " " + std::to_string(end) + " "
        + std::to_string(paragraph) + " " + std::to_string(offset));
}

void MenuPanels::State::replaceOne()
{
    if (m_setup.readOnly || !m_search) {
        say("refused: read-only");
        return;
    }
    // With no current match the first is looked up and then replaced in the same go; if there is
    // none, begin() has already said "found 0".
    if (!m_current)
        begin();
    if (!m_current)
        return;
    uint32_t start = 0, end = 0;
    DocumentSearchFilter::MatchOffsets(document(), *m_current, start, end);
    // A boundary on each side keeps this replacement apart from the edits before and after it in
    // the undo history.
    page().SetUndoBoundary();
    page().ReplaceTextInRange(*DocumentRange::Create(document().GetDocumentContent(), int32_t(start), int32_t(end)),
        m_search->replaceString());
    page().SetUndoBoundary();
    say("replaced 1");
    edited();
    // The next match after the replaced text, found in the changed text.
    const std::u16string needle = text();
    m_results = document().Search(String::Create(needle).get());
    m_current = nullptr;
    // Matches inside the new text are passed over, or replacing "ab" with "abab" would find its
    // own output: done at 10, after is 10 + 4 = 14, and a match at 12 is skipped. If no match
    // follows, m_current stays null and the next command starts from the top.
    const uint32_t after = start + uint32_t(m_search->replaceString().size());
    if (m_results)
        for (const Ref<DocSearchResult>& match :
            DocumentSearchFilter::ValidResults(document(), *m_results, needle, options())) {
            uint32_t s = 0, e = 0;
            DocumentSearchFilter::MatchOffsets(document(), *match, s, e);
            if (s >= after) {
                show(*match);
                return;
            }
        }
}

void MenuPanels::State::replaceAll()
{
    if (m_setup.readOnly || !m_search) {
        say("refused: read-only");
        return;
    }
    const std::u16string needle = text();
    RefPtr<DocSearchResults> results = needle.empty() ? nullptr : document().Search(String::Create(needle).get());
    // The offsets are collected before the first edit, as the match objects describe the unchanged
    // text.
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    if (results)
        for (const Ref<DocSearchResult>& match :
            DocumentSearchFilter::ValidResults(document(), *results, needle, options())) {
            uint32_t start = 0, end = 0;
            DocumentSearchFilter::MatchOffsets(document(), *match, start, end);
            ranges.emplace_back(start, end);
        }
    m_results = nullptr;
    m_current = nullptr;
    // Back to front, so no replacement moves a range still to come; the
    // whole command one step of the history.
    const std::u16string replacement = m_search->replaceString();
    uint32_t replaced = 0;
    page().SetUndoBoundary();
    // With ranges 3-5 and 10-12 and a replacement of four, going forward would push the second
    // range to 12-14; from the back, 3-5 is still right after 10-12 has changed.
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
        // Empty ranges, and those whose end is not below the current glyph count, are passed over
        // and not counted.
        if (it->first >= it->second || it->second >= document().GetGlyphLength())
            continue;
        Ref<DocumentRange> range
            = DocumentRange::Create(document().GetDocumentContent(), int32_t(it->first), int32_t(it->second));
        if (document().ReplaceContent(*range->GetStart(), *range->GetEnd(), replacement))
            ++replaced;
    }
    page().SetUndoBoundary();
    // The loop edits the document directly, not through the page as replaceOne does, so the
    // selection, the layout and the drawn pages are brought up to date here. The caret goes to the
    // first match's start, held to the last glyph in case the text has become shorter.
    if (replaced && page().documentInfo()) {
        const int32_t at = int32_t(std::min<uint64_t>(ranges.front().first, document().GetGlyphLength() - 1));
        page().documentInfo()->SetSelectionRange(*DocumentRange::Create(document().GetDocumentContent(), at, at));
        page().documentInfo()->invalidateLayoutFrom(0);
        page().InvalidateAllPages();
    }
    say("replaced " + std::to_string(replaced));
    edited();
}

// Follows each replace command. The paragraph starts are cleared first because an edit shifts
// them; show() builds them again when it next needs them, so replaceOne must call this before it
// shows the following match.
void MenuPanels::State::edited()
{
    m_paragraphs.clear();
    page().relayoutVisiblePages();
    page().CollapseSelectionRange();
    if (page().viewDelegate())
        page().viewDelegate()->contentAdded();
}

MenuPanels::MenuPanels(std::unique_ptr<State> state) : m_state(std::move(state)) { }

// Takes one scripted touch, such as "press" with "40 700". False means an unknown verb or
// coordinates that are missing or not finite, and then no touch is sent.
bool MenuPanels::step(UITestHarness& harness, const std::string& verb, const std::string& rest)
{
    if (verb == "release") {
        // A release carries no place of its own; it lifts the touch where the last press or move
        // left it.
        harness.touchUp(0, m_held);
        return true;
    }
    if (verb != "press" && verb != "move")
        return false;
    std::istringstream words(rest);
    double x = 0, y = 0;
    if (!(words >> x >> y) || !std::isfinite(x) || !std::isfinite(y))
        return false;
    m_held = { x, y };
    if (verb == "press")
        harness.touchDown(0, m_held);
    else
        harness.touchMove(0, m_held);
    return true;
}

// Defaulted here, where State is a complete type, as the unique_ptr needs to delete it.
MenuPanels::~MenuPanels() = default;

// Gives null for a panel it doesn't show or when the window, document or view is missing. The
// State is on the heap and stays put when its owner moves, which the actions that captured its
// address rely on.
std::unique_ptr<MenuPanels> MenuPanels::open(Setup setup, ControlBench& bench)
{
    if (!shows(setup.panel) || !setup.window || !setup.document || !setup.view)
        return nullptr;
    // Read before the setup is moved into the State on the next line.
    const bool toolbar = setup.panel == "toolbar";
    auto state = std::make_unique<State>(std::move(setup));
    UIView* pane = toolbar ? state->showToolbar() : state->showSearch();
    bench.setPane(pane);
    return std::unique_ptr<MenuPanels>(new MenuPanels(std::move(state)));
}

#endif

} // namespace kelmo::tool
