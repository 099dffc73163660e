/*
 * Shows the print choices and keeps them consistent while the user changes them. loadView builds
 * the buttons and the list, whose closures call the controller's setters; these check the new
 * value, store it and end in refresh, which writes the stored state back to the labels and
 * buttons. Changes that affect layout pass through recount first, which asks the page counter for
 * a new total and cuts the page range to it. A change of destination also reloads the papers. The
 * setters work before the view is loaded, since refresh then does nothing and loadView ends with
 * its own call.
 */
#include "Platform/UI/Print/UIPrintPanel.h"

#include "Platform/Foundation/Unicode.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

constexpr GraphicsColor kTint { 0.0, 0.44, 0.85, 1 };
constexpr GraphicsColor kButtonFill { 0.93, 0.94, 0.96, 1 };
constexpr GraphicsColor kDisabledText { 0.6, 0.6, 0.6, 1 };
constexpr GraphicsColor kText { 0.1, 0.1, 0.1, 1 };
constexpr GraphicsColor kDetailText { 0.45, 0.45, 0.45, 1 };
constexpr GraphicsColor kSeparator { 0.85, 0.85, 0.87, 1 };
constexpr GraphicsColor kSelectedRow { 0.88, 0.93, 1.0, 1 };

// The decoding is lossy, so a title with malformed UTF-8 still gives text to draw.
std::u16string U16(const std::string& s)
{
    return Unicode::DecodeUTF8Lossy(s);
}

Ref<UILabel> MakeLabel(UIView& parent, GraphicsRect frame, const std::string& text, double size, long tag = 0)
{
    Ref<UILabel> label = UILabel::Create(frame);
    label->setFont(Font::SystemFont(size));
    label->setTextColor(kText);
    label->setText(U16(text));
    label->setTag(tag);
    parent.addSubview(*label);
    return label;
}

} // namespace

// ---- UIPrintPanelButton ----

Ref<UIPrintPanelButton> UIPrintPanelButton::Create(
    GraphicsRect frame, std::string title, long tag, std::function<void()> action)
{
    Ref<UIPrintPanelButton> button = adoptRef(new UIPrintPanelButton(frame, std::move(title), std::move(action)));
    button->setTag(tag);
    return button;
}

UIPrintPanelButton::UIPrintPanelButton(GraphicsRect frame, std::string title, std::function<void()> action)
    : UIView(frame),
      m_title(std::move(title)),
      m_label(UILabel::Create({ 0, 0, frame.width, frame.height })),
      m_action(std::move(action))
{
    setBackgroundColor(kButtonFill);
    setCornerRadius(6);
    m_label->setFont(Font::SystemFont(15));
    m_label->setTextColor(kTint);
    m_label->setTextAlignment(StringDrawing::Alignment::kCenter);
    m_label->setText(U16(m_title));
    // Without this the label, which covers the whole button, could take the touches meant for
    // touchesEnded below.
    m_label->setUserInteractionEnabled(false);
    addSubview(*m_label);
}

void UIPrintPanelButton::setTitle(std::string title)
{
    m_title = std::move(title);
    m_label->setText(U16(m_title));
}

// Only the flag and the text colour change here; touchesEnded is what holds the action back.
void UIPrintPanelButton::setEnabled(bool enabled)
{
    m_enabled = enabled;
    m_label->setTextColor(enabled ? kTint : kDisabledText);
}

void UIPrintPanelButton::touchesEnded(const UITouchSet& touches, UIEvent*)
{
    if (!m_enabled || touches.empty() || !m_action)
        return;
    // The place where the touch ends decides, in the button's own coordinates: a finger that
    // slides off before lifting does nothing. The edges count as inside.
    const GraphicsPoint at = touches.front()->locationInView(this);
    const GraphicsRect b = bounds();
    if (at.x >= b.x && at.y >= b.y && at.x <= b.MaxX() && at.y <= b.MaxY()) {
        // The action may close the panel and with it this button.
        Ref<UIPrintPanelButton> keep(*this);
        // The call runs on a copy, so it does not depend on m_action staying unchanged until the
        // action returns.
        std::function<void()> action = m_action;
        action();
    }
}

// ---- UIPrintPanelList ----

Ref<UIPrintPanelList> UIPrintPanelList::Create(GraphicsRect frame)
{
    return adoptRef(new UIPrintPanelList(frame));
}

UIPrintPanelList::UIPrintPanelList(GraphicsRect frame) : UIScrollView(frame)
{
    setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
}

// Replaces the rows and keeps the selection where it can: row 5 selected becomes row 2 when only
// three titles come in, and 0 when none do.
void UIPrintPanelList::setRows(std::vector<std::string> titles, std::vector<std::string> details)
{
    m_titles = std::move(titles);
    m_details = std::move(details);
    // drawRect indexes both vectors by the same row, so missing details become empty strings and
    // surplus ones are dropped.
    m_details.resize(m_titles.size());
    // The empty case is tested first because size() - 1 would wrap round to a huge unsigned value.
    m_selected = std::min(m_selected, m_titles.empty() ? 0 : m_titles.size() - 1);
    setContentSize({ bounds().width, double(m_titles.size()) * kRowHeight });
    setNeedsDisplay();
}

// Moves the highlight without calling onSelect. The controller relies on that: its onSelect
// handler calls back into this method, which would otherwise recurse. A row past the end leaves
// the selection as it was.
void UIPrintPanelList::setSelectedRow(size_t row)
{
    if (row >= m_titles.size())
        return;
    m_selected = row;
    setNeedsDisplay();
}

GraphicsRect UIPrintPanelList::rectForRow(size_t row) const
{
    return { 0, double(row) * kRowHeight, bounds().width, kRowHeight };
}

// With duplicate titles the first row wins.
std::optional<size_t> UIPrintPanelList::rowTitled(const std::string& title) const
{
    for (size_t i = 0; i < m_titles.size(); ++i)
        if (m_titles[i] == title)
            return i;
    return std::nullopt;
}

void UIPrintPanelList::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    const GraphicsRect b = bounds();
    const Ref<Font> font = Font::SystemFont(16);
    const Ref<Font> small = Font::SystemFont(12);
    // The bounds' origin is the scroll offset and can be negative when the list is pulled past its
    // top; a negative value must not reach the cast to size_t.
    const double top = std::max(0.0, b.y);
    const size_t first = static_cast<size_t>(top / kRowHeight);
    // Starts at the row cut by the top edge and stops at the first one wholly below. With an
    // offset of 100 and a height of 200, rows 2 to 6 are drawn, as row 7 would start at 308.
    for (size_t row = first; row < m_titles.size() && double(row) * kRowHeight < b.MaxY(); ++row) {
        const GraphicsRect r = rectForRow(row);
        if (row == m_selected) {
            context->SetFillColor(kSelectedRow);
            context->FillRect(r);
        }
        context->SetFillColor(kText);
        // The text ends 40 from the right edge and the check mark begins at 36, so a long title
        // cannot run under it.
        StringDrawing::DrawInRect(*context, *font, U16(m_titles[row]), { 16, r.y + 4, r.width - 56, 22 });
        if (!m_details[row].empty()) {
            context->SetFillColor(kDetailText);
            StringDrawing::DrawInRect(*context, *small, U16(m_details[row]), { 16, r.y + 25, r.width - 56, 16 });
        }
        if (row == m_selected) {
            context->SetFillColor(kTint);
            StringDrawing::DrawInRect(*context, *font, u"\u2713", { r.width - 36, r.y + 11, 24, 22 });
        }
        context->SetFillColor(kSeparator);
        context->FillRect({ 16, r.MaxY() - 0.5, r.width - 16, 0.5 });
    }
}

void UIPrintPanelList::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    // The scroll view gets the event first, even when the set is empty, so that its own handling
    // of the touch can finish.
    UIScrollView::touchesEnded(touches, event);
    if (touches.empty())
        return;
    const GraphicsPoint at = touches.front()->locationInView(this);
    // Written as a negated comparison so that NaN is refused along with negatives. Infinity is
    // caught by the second test; none of these may be cast to size_t.
    if (!(at.y >= 0) || !std::isfinite(at.y))
        return;
    // The position is in the scrolled content, as in rectForRow: y 100 falls in row 2, which spans
    // 88 to 132.
    const size_t row = static_cast<size_t>(at.y / kRowHeight);
    if (row < m_titles.size()) {
        setSelectedRow(row);
        if (onSelect)
            onSelect(row);
    }
}

// ---- UIPrintPanelViewController ----

Ref<UIPrintPanelViewController> UIPrintPanelViewController::Create(std::vector<PrintDestination> destinations,
    int64_t pageCount, UIPrintInfo::Orientation orientation, PaperSource papers,
    std::optional<GraphicsSize> preferredPaper)
{
    return adoptRef(new UIPrintPanelViewController(std::move(destinations), pageCount,
        orientation == UIPrintInfo::Orientation::kLandscape, std::move(papers), preferredPaper));
}

UIPrintPanelViewController::UIPrintPanelViewController(std::vector<PrintDestination> destinations, int64_t pageCount,
    bool landscape, PaperSource papers, std::optional<GraphicsSize> preferredPaper)
    : m_destinations(std::move(destinations)),
      m_pageCount(std::max<int64_t>(pageCount, 1)),
      m_paperSource(std::move(papers)),
      m_preferredPaper(preferredPaper),
      m_to(std::max<int64_t>(pageCount, 1)),
      m_landscape(landscape)
{
    title = "Print";
    // selectedDestination indexes the vector unchecked, so it must hold an entry before loadPapers
    // asks for the selected one.
    if (m_destinations.empty()) {
        PrintDestination save;
        save.kind = PrintDestination::Kind::kSaveAsPDF;
        save.name = save.title = "Save as PDF";
        m_destinations.push_back(save);
    }
    loadPapers();
}

// Fills m_papers for the selected destination and picks the paper anew, so a paper chosen by hand
// for the former destination is not carried over. Afterwards the list is not empty if
// SaveAsPDFPapers gives entries, which paper() needs for its unchecked index.
void UIPrintPanelViewController::loadPapers()
{
    std::optional<PrintPaper> chosen;
    m_papers = m_paperSource ? m_paperSource(selectedDestination(), &chosen) : std::vector<PrintPaper>();
    if (m_papers.empty()) {
        m_papers = PrintPapers::SaveAsPDFPapers();
        // A default reported alongside an empty list does not belong to the substitute papers.
        chosen.reset();
    }
    m_paper = 0;
    // The document's own paper when the destination has it, else the
    // destination's default.
    // Of the entries of the document's size: the standard name itself
    // (with margins first), then a variant of it ("_borderless", with
    // margins first), then any. A queue may list the borderless variant
    // first, with the same margins: it is not what a print asks for.
    bool matched = false;
    // Each pass scans the whole list with a looser rule than the one before, so a better name
    // beats an earlier position. Given a borderless variant, then the standard name without
    // margins, then the standard name with margins, pass 0 takes the third. Once matched is set
    // the remaining passes do nothing.
    for (const int pass : { 0, 1, 2, 3, 4 })
        for (size_t i = 0; m_preferredPaper && i < m_papers.size() && !matched; ++i) {
            const PrintPaper& p = m_papers[i];
            const bool hasBorder = p.left > 0 || p.top > 0 || p.right > 0 || p.bottom > 0;
            const std::string standardName = PrintPapers::NameForSize(p.size);
            const bool exact = p.name == standardName;
            // True when the name begins with the standard name, which includes the standard name
            // itself.
            const bool variant = p.name.rfind(standardName, 0) == 0;
            const bool wanted = pass == 0 ? exact && hasBorder
                : pass == 1               ? exact
                : pass == 2               ? variant && hasBorder
                : pass == 3               ? variant
                                          : true;
            // Sizes agree when each side differs by less than one point, so 595.28 matches 595.
            if (wanted && std::abs(p.size.width - m_preferredPaper->width) < 1
                && std::abs(p.size.height - m_preferredPaper->height) < 1) {
                m_paper = i;
                matched = true;
            }
        }
    // The default is looked up by name, since the source returns it as a separate value and not as
    // an index. If no entry bears the name, index 0 stands.
    if (!matched && chosen)
        for (size_t i = 0; i < m_papers.size(); ++i)
            if (m_papers[i].name == chosen->name)
                m_paper = i;
}

// Gives null for an unknown tag and before loadView has made the buttons, so callers test the
// result.
UIPrintPanelButton* UIPrintPanelViewController::button(long tag)
{
    for (const Ref<UIPrintPanelButton>& b : m_buttons)
        if (b->tag() == tag)
            return b.get();
    return nullptr;
}

void UIPrintPanelViewController::loadView()
{
    const UIWindow* window = UIWindow::keyWindow();
    // Without a key window the layout falls back to a fixed size, so the panel can still be built.
    const GraphicsRect screen = window ? window->bounds() : GraphicsRect { 0, 0, 320, 480 };
    Ref<UIView> root = UIView::Create({ 0, 0, screen.width, screen.height });
    root->setBackgroundColor(GraphicsColor { 0.96, 0.96, 0.97, 1 });
    setView(root);
    const double w = screen.width;
    // Adds a button to the root and also to m_buttons, where button() and refresh find it. The
    // actions capture a plain this: a counted reference would form a cycle, as the controller
    // holds the buttons.
    const auto add = [&](GraphicsRect frame, std::string text, long tag, std::function<void()> action) {
        Ref<UIPrintPanelButton> b = UIPrintPanelButton::Create(frame, std::move(text), tag, std::move(action));
        root->addSubview(*b);
        m_buttons.push_back(b);
    };
    Ref<UILabel> heading = MakeLabel(*root, { 0, 10, w, 24 }, "Printer Options", 17);
    heading->setTextAlignment(StringDrawing::Alignment::kCenter);
    add({ 8, 6, 80, 32 }, "Cancel", kTagCancel, [this] {
        if (onCancel)
            onCancel();
    });
    add({ w - 88, 6, 80, 32 }, "Print", kTagPrint, [this] {
        if (onPrint && !m_running)
            onPrint();
    });
    const double controls = 44 + 4 * 40;
    // The list takes the height left by the top bar, four control rows of 40 and 60 for gaps and
    // status, but at least two rows. A screen 480 high gives 480 - 204 - 60 = 216, so the controls
    // start at 268 and the status line at 428.
    const double listHeight = std::max(88.0, screen.height - controls - 60);
    m_list = UIPrintPanelList::Create({ 0, 44, w, listHeight });
    m_list->setTag(kTagPrinterList);
    root->addSubview(*m_list);
    std::vector<std::string> titles, details;
    for (const PrintDestination& d : m_destinations) {
        titles.push_back(d.title);
        // A printer's detail joins the default mark, its state and its info with middle dots,
        // leaving out the parts that do not apply. Other kinds get an empty detail, which drawRect
        // skips.
        details.push_back(d.kind == PrintDestination::Kind::kPrinter
                ? std::string(d.isDefault ? "Default \xC2\xB7 " : "") + PrintDestination::StateTitle(d.state)
                    + (d.info.empty() ? std::string() : " \xC2\xB7 " + d.info)
                : std::string());
    }
    m_list->setRows(std::move(titles), std::move(details));
    // Must follow setRows, as a row beyond the current titles is refused. The selection may
    // already have moved before the view was loaded.
    m_list->setSelectedRow(m_selected);
    m_list->onSelect = [this](size_t row) { selectDestination(row); };

    double y = 44 + listHeight + 8;
    m_copiesLabel = MakeLabel(*root, { 16, y + 6, w - 140, 24 }, "", 15, kTagCopies);
    // The steppers do no range check of their own: at one copy this asks for 0, which setCopies
    // refuses.
    add({ w - 116, y, 50, 32 }, "\xE2\x88\x92", kTagCopiesLess, [this] { setCopies(m_copies - 1); });
    add({ w - 58, y, 50, 32 }, "+", kTagCopiesMore, [this] { setCopies(m_copies + 1); });
    y += 40;
    m_rangeLabel = MakeLabel(*root, { 16, y + 6, w - 250, 24 }, "", 15, kTagPageRange);
    add({ w - 232, y, 50, 32 }, "All", kTagAllPages, [this] { setAllPages(); });
    // The steps start from firstPage and lastPage, which cover the whole document while all pages
    // are chosen. With 10 pages, raising the start from there gives 2 to 10, while lowering it
    // asks for page 0 and is refused, leaving all pages chosen.
    add({ w - 174, y, 40, 32 }, "<", kTagFromLess, [this] { setPageRange(firstPage() - 1, lastPage()); });
    add({ w - 130, y, 40, 32 }, ">", kTagFromMore, [this] { setPageRange(firstPage() + 1, lastPage()); });
    add({ w - 86, y, 36, 32 }, "<", kTagToLess, [this] { setPageRange(firstPage(), lastPage() - 1); });
    add({ w - 46, y, 36, 32 }, ">", kTagToMore, [this] { setPageRange(firstPage(), lastPage() + 1); });
    y += 40;
    add({ 16, y, w - 32, 32 }, "", kTagPaper, [this] {
        if (!m_papers.empty()) {
            // Steps through the papers and wraps round: with three of them, index 2 is followed by
            // 0.
            m_paper = (m_paper + 1) % m_papers.size();
            recount();
        }
    });
    y += 40;
    add({ 16, y, w - 32, 32 }, "", kTagOrientation, [this] { setLandscape(!m_landscape); });
    y += 40;
    m_status = MakeLabel(*root, { 16, y, w - 32, 20 }, "", 13, kTagStatus);
    // The range, copies, paper and orientation texts were created empty and are filled here.
    refresh();
}

void UIPrintPanelViewController::setPageCounter(std::function<int64_t()> counter)
{
    m_pageCounter = std::move(counter);
    recount();
}

void UIPrintPanelViewController::recount()
{
    if (!m_pageCounter)
        return;
    m_pageCount = std::max<int64_t>(m_pageCounter(), 1);
    // The end is cut before the start, because the start is then cut to the new end. A range of 3
    // to 8 becomes 3 to 5 when the count drops to 5, and 2 to 2 when it drops to 2.
    m_to = m_allPages ? m_pageCount : std::min(m_to, m_pageCount);
    m_from = std::min(m_from, m_to);
    refresh();
}

bool UIPrintPanelViewController::selectDestination(size_t index)
{
    if (index >= m_destinations.size() || m_running)
        return false;
    // The index is stored first because loadPapers reads it through selectedDestination.
    m_selected = index;
    loadPapers();
    if (m_list)
        m_list->setSelectedRow(index);
    recount();
    // recount returns without refreshing when no page counter is set, so the new paper's title
    // needs this call.
    refresh();
    return true;
}

// The first entry whose title or name matches is tried. False can mean no match or, while a job
// runs, a refused selection.
bool UIPrintPanelViewController::selectDestinationTitled(const std::string& wanted)
{
    for (size_t i = 0; i < m_destinations.size(); ++i)
        if (m_destinations[i].title == wanted || m_destinations[i].name == wanted)
            return selectDestination(i);
    return false;
}

bool UIPrintPanelViewController::setCopies(int copies)
{
    if (copies < 1 || copies > kMaxCopies || m_running)
        return false;
    m_copies = copies;
    refresh();
    return true;
}

bool UIPrintPanelViewController::setPageRange(int64_t from, int64_t to)
{
    if (from < 1 || to < from || to > m_pageCount || m_running)
        return false;
    // A range that spans the whole document still counts as a chosen range; only setAllPages turns
    // m_allPages back on.
    m_allPages = false;
    m_from = from;
    m_to = to;
    refresh();
    return true;
}

void UIPrintPanelViewController::setAllPages()
{
    if (m_running)
        return;
    m_allPages = true;
    m_from = 1;
    m_to = m_pageCount;
    refresh();
}

// Either the shown title or the paper's name will do, and the first match wins. Another paper can
// change how many pages there are, hence the recount.
bool UIPrintPanelViewController::selectPaperTitled(const std::string& wanted)
{
    for (size_t i = 0; i < m_papers.size(); ++i)
        if (m_papers[i].title == wanted || m_papers[i].name == wanted) {
            m_paper = i;
            recount();
            return true;
        }
    return false;
}

void UIPrintPanelViewController::setLandscape(bool landscape)
{
    if (m_running)
        return;
    m_landscape = landscape;
    // Turning the page changes the content's shape, so the count is asked for again.
    recount();
}

void UIPrintPanelViewController::setStatus(const std::string& text)
{
    // The label is the only place the status is kept: text set before loadView is dropped, and
    // status() returns an empty string until then.
    if (m_status)
        m_status->setText(U16(text));
}

std::string UIPrintPanelViewController::status() const
{
    return m_status ? Unicode::EncodeUTF8(m_status->text()) : std::string();
}

void UIPrintPanelViewController::setJobRunning(bool running)
{
    // The flag does two jobs: several setters refuse changes while it is set, and refresh uses it
    // to disable the controls.
    m_running = running;
    refresh();
}

void UIPrintPanelViewController::refresh()
{
    // The labels and the list are null until loadView has run.
    if (!isViewLoaded())
        return;
    m_copiesLabel->setText(U16(m_copies == 1 ? "1 Copy" : std::to_string(m_copies) + " Copies"));
    m_rangeLabel->setText(U16(m_allPages ? "All Pages (" + std::to_string(m_pageCount) + ")"
                                         : "Pages " + std::to_string(m_from) + " to " + std::to_string(m_to)));
    if (UIPrintPanelButton* b = button(kTagPaper))
        b->setTitle("Paper: " + paper().title);
    if (UIPrintPanelButton* b = button(kTagOrientation))
        b->setTitle(m_landscape ? "Landscape" : "Portrait");
    for (const Ref<UIPrintPanelButton>& b : m_buttons)
        b->setEnabled(b->tag() == kTagCancel || !m_running);
    // The list is not among m_buttons, so it has to be switched off separately.
    m_list->setUserInteractionEnabled(!m_running);
}

} // namespace kelmo
