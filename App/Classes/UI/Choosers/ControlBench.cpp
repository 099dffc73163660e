/*
 * Opens one panel, chosen by name, over a single open document and turns what is picked in it into
 * changes asked of a PanelHost, which may refuse them. Control runs from open, which checks the
 * setup and binds the object, through begin, which builds the panel for its name, to showPane,
 * which lays it over the window on the phone or puts it in a popover on the pad. Choosers call
 * small target objects, which pass the pick to the bench until forget clears their back pointer.
 * Saves of the "busy" panel go through BusyWork, a worker thread that a run loop timer polls.
 */
#include "App/Classes/UI/Choosers/ControlBench.h"

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/UI/Choosers/DorvelShapeStyleViewController.h"
#include "App/Classes/UI/Choosers/FillChooserView.h"
#include "App/Classes/UI/Choosers/FillColorViewController.h"
#include "App/Classes/UI/Choosers/NewNoteObjectViewController.h"
#include "App/Classes/UI/Choosers/ParagraphListView.h"
#include "App/Classes/UI/Choosers/ParagraphStyleView.h"
#include "App/Classes/UI/Choosers/StyleChooserView.h"
#include "App/Classes/UI/Frames/FloatingItemContainerView.h"
#include "App/Classes/UI/Choosers/ParagraphStyleViewController.h"
#include "App/Classes/UI/Choosers/SegmentsNavigationController.h"
#include "App/Classes/WordProcessor/TableProperties.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Shapes/KelmoShapeTypeNames.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UILabel.h"
#include "App/Classes/UI/Choosers/ShapeChooserView.h"
#include "App/Classes/UI/Choosers/TableChooserView.h"
#include "App/Classes/UI/Choosers/QuickColorView.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "App/Classes/iPhone/ColorChooserViewController.h"
#include "App/Classes/iPhone/FontPicker.h"
#include "Platform/UI/UIButton.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UITextField.h"
#include "Platform/UI/UIViewController.h"

#include <algorithm>
#include <cstdio>

namespace kelmo {

namespace {

// Returns the text of a key from the Quv_Localizable table as UTF-8, the form that alert titles,
// page titles and say lines take here; button titles are converted back to UTF-16 where they are
// set.
std::string BenchText(const char16_t* key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// The navigation bar holding a pane's segments.
constexpr double kSegmentsBarHeight = 44;

std::string UTF8Of(const std::u16string& text)
{
    return String::Create(text)->UTF8();
}

} // namespace

// ---- BusyWork ----

BusyWork::BusyWork(ActivityScreen& overlay, std::string text, std::function<void()> work, std::function<void()> done)
    : m_overlay(overlay),
      m_done(std::move(done))
{
    // The overlay may lie under a pane added after it, and the parent may have changed size since
    // the overlay was made, so it is raised and fitted again each time work starts. An overlay
    // with no parent keeps its frame.
    if (UIView* parent = overlay.superview()) {
        parent->bringSubviewToFront(overlay);
        overlay.setFrame(parent->bounds());
    }
    overlay.setActionText(text);
    overlay.setHidden(false);
    overlay.setNeedsDisplay();
    // Only poll, called by this repeating timer, hides the overlay and calls done, so the worker
    // thread never touches a view. The closure holds a bare this, which is why the destructor has
    // to invalidate the timer.
    m_timer = UIApplication::runLoop().ScheduleTimer(kPollSeconds, true, [this](Timer&) { poll(); });
    // The work is moved into the thread's own closure, so the caller's function need not outlive
    // the constructor. An empty work just sets the flag, and the next poll finishes as usual. The
    // work must not throw: an exception leaving a thread's function ends the program.
    m_thread = std::thread([this, work = std::move(work)] {
        if (work)
            work();
        m_workEnded = true;
    });
}

// Stops the timer, then waits for the worker, which uses this object's flag; destroying a
// std::thread that is still joinable would end the program. The wait lasts as long as the work
// does, and done is not called for work cut short this way.
BusyWork::~BusyWork()
{
    if (m_timer)
        m_timer->Invalidate();
    if (m_thread.joinable())
        m_thread.join();
}

// Runs on each timer tick and does nothing but count until the worker has set its flag. The tick
// that sees the flag finishes the job once: m_finished turns later calls away before they could
// join the thread a second time.
void BusyWork::poll()
{
    if (m_finished)
        return;
    ++m_turns;
    if (!m_workEnded)
        return;
    // The flag is the last thing the worker sets, so this join returns almost at once. It also
    // makes everything the work wrote visible to done, such as the result that save shares between
    // the two.
    m_thread.join();
    m_finished = true;
    if (m_timer) {
        m_timer->Invalidate();
        m_timer = nullptr;
    }
    m_overlay->setHidden(true);
    m_overlay->setNeedsDisplay();
    if (m_done) {
        // Moved to a local before the call because done may start new work through runBusy, which
        // destroys this BusyWork. The function being run then still lives on this stack frame, and
        // no member is touched after it returns.
        const std::function<void()> done = std::move(m_done);
        done();
    }
}

// ---- ControlBench ----

// The palette reports to an object: this one hands the colour on to the
// bench, which makes it the bound object's fill or the selection's text
// colour.
class ControlBench::ColourTarget final : public Object, public QuickColorViewDelegate {
public:
    explicit ColourTarget(ControlBench& bench) : m_bench(&bench) { }
    // Called by the bench's destructor. A chooser may still hold the target after that, so its
    // calls must find a null bench and do nothing. The other targets below follow the same rule.
    void forget() { m_bench = nullptr; }
    // The palette takes a plain function and an Object pointer, so the target arrives untyped. The
    // static cast is right only because showQuickColours sets a ColourTarget as the palette's
    // target together with this action.
    static void picked(Object* target, QuickColorView& sender)
    {
        auto* self = static_cast<ColourTarget*>(target);
        if (self && self->m_bench)
            self->m_bench->colourPicked(sender.color(), sender.moreColors());
    }
    void colorSelectionCancelled() override
    {
        if (m_bench)
            m_bench->say("cancelled");
    }
    void gridLeft(ColorChooserViewController& grid)
    {
        if (m_bench)
            m_bench->colourGridLeft(grid);
    }

private:
    ControlBench* m_bench;
};

// The fill choosers report to a delegate: this one hands the chooser on to
// the bench, and is forgotten (never told again) when the bench goes.
class ControlBench::FillTarget final : public Object, public PageableFillChooserViewDelegate {
public:
    explicit FillTarget(ControlBench& bench) : m_bench(&bench) { }
    void forget() { m_bench = nullptr; }
    void propertiesChangedInPageableFillChooserView(PageableFillChooserView& chooser) override
    {
        if (m_bench)
            m_bench->fillPicked(chooser);
    }

private:
    ControlBench* m_bench;
};

// The shape and table choosers' picks, handed on to the bench until it
// goes.
class ControlBench::ChooserTarget final : public Object,
                                          public PageableShapeChooserViewDelegate,
                                          public PageableTableChooserViewDelegate {
public:
    explicit ChooserTarget(ControlBench& bench) : m_bench(&bench) { }
    void forget() { m_bench = nullptr; }
    void shapeWasSelected(KelmoObjectBase& object) override
    {
        if (m_bench)
            m_bench->shapePicked(object);
    }
    void tableWasSelected(const wp::TableProperties& record) override
    {
        if (m_bench)
            m_bench->tablePicked(record);
    }

private:
    ControlBench* m_bench;
};

// The insert chooser reports to its delegate, which it holds: this one
// hands each pick on to the bench, and is forgotten when the bench goes.
class ControlBench::InsertTarget final : public Object, public NewNoteObjectViewControllerDelegate {
public:
    explicit InsertTarget(ControlBench& bench) : m_bench(&bench) { }
    void forget() { m_bench = nullptr; }
    void imageAdded(UIImage& image) override
    {
        if (m_bench)
            m_bench->insertPicturePicked(image);
    }
    void tableChosen(const wp::TableProperties& properties) override
    {
        if (m_bench)
            m_bench->insertTablePicked(properties);
    }
    void shapeChosen(KelmoObjectBase& example) override
    {
        if (m_bench)
            m_bench->insertShapePicked(example);
    }
    // A refused image never reaches the host, so the target writes the refusal line itself, in the
    // same "refused: " form that open gives to the host's messages.
    void imageRefused(const std::string& path, const std::string& reason) override
    {
        if (m_bench)
            m_bench->say("refused: " + path + ": " + reason);
    }

private:
    ControlBench* m_bench;
};

// The names that open accepts; begin matches against the same spellings. A new panel needs its
// name here, or open turns it down, and a branch in begin, or it opens with nothing shown.
const std::vector<std::string>& ControlBench::panelNames()
{
    static const std::vector<std::string> names { "busy", "alert", "cells", "quick-colours", "colours", "fonts", "fill",
        "fill-color", "highlight", "shapes", "tables", "insert", "tabs", "toolbar", "search", "border", "arrowheads",
        "effects", "paragraph", "text", "size", "list", "shape-style", "picture-style", "chart-style", "style",
        "arrange" };
    return names;
}

bool ControlBench::knowsPanel(const std::string& name)
{
    const std::vector<std::string>& names = panelNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Returns a bench ready for begin, or null with the reason in error when error is not null. The
// checks go from cheap to dear: the name, the window and document, the object's binding, then what
// the particular panel needs of that object.
std::unique_ptr<ControlBench> ControlBench::open(Setup setup, std::string* error)
{
    auto fail = [error](std::string reason) {
        if (error)
            *error = std::move(reason);
        return nullptr;
    };
    if (!knowsPanel(setup.panel))
        return fail("no panel \"" + setup.panel + "\"");
    // Exactly one document has to be set. With none, makeHost would fall through to dereferencing
    // a null document; with two, say a deck and a workbook, it would take the deck and ignore the
    // other.
    const int documents
        = (setup.document ? 1 : 0) + (setup.deck ? 1 : 0) + (setup.workbook ? 1 : 0) + (setup.text ? 1 : 0);
    if (!setup.window || documents != 1)
        return fail("the panel needs a window and one document");
    // setup is moved from here on, so the later checks read bench->m_setup. A failure after this
    // line destroys the bench, and its destructor takes the overlay off the window again.
    std::unique_ptr<ControlBench> bench(new ControlBench(std::move(setup)));
    // A negative object number means that no object was asked for, so nothing is bound and colour
    // picks go to the selection instead.
    if (bench->m_setup.object >= 0 && !bench->m_host.bindObject(bench->m_setup.object, bench->m_setup.members))
        return fail(bench->m_host.lastRefusal());
    if (bench->m_setup.panel == "fill" && !bench->m_host.boundFillStyle())
        return fail(bench->m_setup.object < 0
                ? "the fill panel needs a drawing object (--object N)"
                : "drawing object " + std::to_string(bench->m_setup.object) + " has no fill to choose");
    if (IsLinePanel(bench->m_setup.panel))
        if (std::string why = bench->linePanelRefusal(); !why.empty())
            return fail(why);
    if (IsStylePanel(bench->m_setup.panel))
        if (std::string why = bench->stylePanelRefusal(); !why.empty())
            return fail(why);
    ControlBench* held = bench.get();
    // Set only after the checks, so a refusal while opening reaches the caller through error and
    // not through say. The bare pointer is enough because the host is a member of the bench and
    // cannot outlive it.
    bench->m_host.refused = [held](const std::string& message) { held->say("refused: " + message); };
    if (bench->m_setup.redraw)
        bench->m_host.changed = bench->m_setup.redraw;
    return bench;
}

// Reads an address of decimal numbers split by slashes: the first is the object, the rest lead
// down through its members. "3/0/2" gives object 3 and members 0, 2; "3" gives no members. An
// empty text, a trailing slash, a sign or a space makes it return false, with object at -1 and
// members empty.
bool ControlBench::ParseObjectAddress(const std::string& text, int64_t& object, std::vector<int64_t>& members)
{
    object = -1;
    members.clear();
    std::vector<int64_t> numbers;
    size_t at = 0;
    while (true) {
        const size_t slash = text.find('/', at);
        const std::string part = text.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        // Eighteen digits stay below the limit of int64_t, about 9.2 times 10 to the 18th, so
        // std::stoll cannot throw. The depth is tested before the push, which lets through the
        // object plus kMaxMemberDepth members and refuses one more.
        if (part.empty() || part.size() > 18 || numbers.size() > kMaxMemberDepth
            || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        numbers.push_back(std::stoll(part));
        if (slash == std::string::npos)
            break;
        at = slash + 1;
    }
    object = numbers.front();
    members.assign(numbers.begin() + 1, numbers.end());
    return true;
}

// Moves an open panel to another top-level object, which is why the member path is cleared once
// the host has taken it. Line panels finish in rebindLinePages; otherwise an open fill chooser is
// given the new object's fill style.
bool ControlBench::bindObject(int64_t object)
{
    if (!m_host.bindObject(object))
        return false;
    m_setup.members.clear();
    if (IsLinePanel(m_setup.panel))
        return rebindLinePages(object);
    KelmoFillStyle* fill = m_host.boundFillStyle();
    if (m_setup.panel == "fill" && !fill) {
        say("refused: drawing object " + std::to_string(object) + " has no fill to choose");
        return false;
    }
    m_setup.object = object;
    if (m_fillChooser)
        m_fillChooser->SetFillStyle(fill);
    say("object " + std::to_string(object));
    return true;
}

// Picks the host's constructor by which document is set. The last return dereferences
// setup.document unchecked and relies on open having counted exactly one document.
PanelHost ControlBench::makeHost(const Setup& setup)
{
    if (setup.text)
        return PanelHost(*setup.text, setup.readOnly);
    if (setup.deck)
        return PanelHost(*setup.deck, setup.slide, setup.readOnly);
    if (setup.workbook)
        return PanelHost(*setup.workbook, setup.selection, setup.readOnly);
    return PanelHost(*setup.document, setup.view, setup.readOnly);
}

// makeHost reads m_setup, not the parameter, which has been moved from by then. This needs m_setup
// to be declared ahead of m_host, since members are initialised in the order of their declaration.
ControlBench::ControlBench(Setup setup) : m_setup(std::move(setup)), m_host(makeHost(m_setup))
{
    // The overlay is every panel's: saves and loads show it.
    UIWindow& window = *m_setup.window;
    m_overlay = ActivityScreen::initWithFrame(window.bounds());
    window.addSubview(*m_overlay);
}

// Cuts the reporting paths first and takes the views down after, since dismissing the popover can
// make a chooser report that it was left. The targets are told to forget the bench, and choosers
// that the bench still holds lose their delegate, so a late call from either side finds nothing.
ControlBench::~ControlBench()
{
    // Going away is no report: the grid leaving now tells nobody.
    if (m_colourTarget)
        m_colourTarget->forget();
    if (m_fillTarget)
        m_fillTarget->forget();
    if (m_fillChooser)
        m_fillChooser->setViewDelegate(nullptr);
    if (m_chooserTarget)
        m_chooserTarget->forget();
    if (m_shapeChooser)
        m_shapeChooser->setDelegate(nullptr);
    if (m_tableChooser)
        m_tableChooser->setDelegate(nullptr);
    if (m_insertTarget)
        m_insertTarget->forget();
    if (m_insertChooser)
        m_insertChooser->setDelegate(nullptr);
    forgetLinePages();
    forgetStylePanel();
    forgetParagraphPanels();
    forgetSizeAndListPanes();
    // Waits for a running save to end. It has to come before the overlay is removed and the host
    // goes, as the worker and its poll belong to this bench.
    m_busy.reset();
    if (m_popover)
        m_popover->dismissPopoverAnimated(false);
    if (m_alert && m_alert->isVisible())
        m_alert->dismiss();
    if (m_pane)
        m_pane->removeFromSuperview();
    // On the phone, showNavigationPane sent the appearance calls by hand, so the matching
    // disappearance is sent by hand too. A stack that is not visible gets none.
    if (m_navigationPane && m_setup.idiom == Idiom::kPhone && m_navigationPane->isVisible()) {
        m_navigationPane->beginAppearanceTransition(false, false);
        m_navigationPane->endAppearanceTransition();
    }
    if (m_overlay)
        m_overlay->removeFromSuperview();
    // The cell's closure holds this bench, and the cell may live on in a view someone else still
    // holds.
    if (m_cell)
        m_cell->returned = nullptr;
}

void ControlBench::say(const std::string& line)
{
    if (m_setup.said)
        m_setup.said(line);
}

// Builds the panel that open has checked, and is to be called once the bench is in its owner's
// hands. A name that matches no branch shows nothing, and the bench then serves only its overlay,
// host and save.
void ControlBench::begin()
{
    if (m_setup.panel == "alert")
        showAlert();
    else if (m_setup.panel == "cells")
        showCells();
    else if (m_setup.panel == "quick-colours")
        showQuickColours();
    else if (m_setup.panel == "fonts")
        showFonts();
    else if (m_setup.panel == "colours" || m_setup.panel == "highlight")
        showColourGrid();
    else if (m_setup.panel == "fill")
        showFill();
    else if (m_setup.panel == "fill-color")
        showFillColour();
    else if (m_setup.panel == "shapes")
        showShapes();
    else if (m_setup.panel == "tables")
        showTables();
    else if (m_setup.panel == "insert")
        showInsert();
    else if (m_setup.panel == "tabs")
        showTabs();
    else if (IsStylePanel(m_setup.panel))
        showStylePanel();
    else if (IsLinePanel(m_setup.panel))
        showLinePanel();
    else if (m_setup.panel == "paragraph" || m_setup.panel == "text")
        showParagraph(m_setup.panel == "text");
    else if (m_setup.panel == "size")
        showSize();
    else if (m_setup.panel == "list")
        showList();
}

void ControlBench::showShapes()
{
    m_chooserTarget = adoptRef(new ChooserTarget(*this));
    const GraphicsSize size = m_setup.idiom == Idiom::kPhone
        ? GraphicsSize { m_setup.window->bounds().width, m_setup.window->bounds().height }
        : kPaneSize;
    Ref<PageableShapeChooserView> chooser = PageableShapeChooserView::init({ 0, 0, size.width, size.height });
    chooser->setDelegate(m_chooserTarget.get());
    m_shapeChooser = chooser;
    showPane(chooser);
}

void ControlBench::showTables()
{
    m_chooserTarget = adoptRef(new ChooserTarget(*this));
    const GraphicsSize size = m_setup.idiom == Idiom::kPhone
        ? GraphicsSize { m_setup.window->bounds().width, m_setup.window->bounds().height }
        : kPaneSize;
    Ref<PageableTableChooserView> chooser = PageableTableChooserView::init({ 0, 0, size.width, size.height });
    chooser->setDelegate(m_chooserTarget.get());
    m_tableChooser = chooser;
    showPane(chooser);
}

// The example's own preset name goes into the line; a shape without one, or an object that is not
// a KelmoComplexShape, reads "shape inserted". Nothing is said here when the host refuses.
void ControlBench::shapePicked(const KelmoObjectBase& example)
{
    const auto* shape = DynamicCast<KelmoComplexShape>(&example);
    const String* preset = shape ? shape->GetPresetShapeType() : nullptr;
    if (m_host.insertShape(example))
        say("shape " + (preset ? preset->UTF8() : std::string("inserted")));
}

void ControlBench::tablePicked(const wp::TableProperties& record)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", record.headerRowColor);
    if (m_host.applyTableStyle(record))
        say(std::string("table style ") + hex);
}

// Shows a navigation stack in the popover or over the whole window. The pad's size is set before
// showPane because showPane copies preferredContentSize into the popover. The phone has no popover
// to drive the appearance calls, so they are sent here, one before the view joins the window and
// one after.
void ControlBench::showNavigationPane(UINavigationController& navigation, GraphicsSize popoverSize)
{
    m_navigationPane = &navigation;
    if (m_setup.idiom == Idiom::kPad) {
        navigation.preferredContentSize = popoverSize;
        showPane(*navigation.view(), &navigation);
        return;
    }
    // Pushed over the document: the stack covers the window.
    navigation.beginAppearanceTransition(true, false);
    showPane(*navigation.view());
    navigation.endAppearanceTransition();
}

void ControlBench::showInsert()
{
    m_insertTarget = adoptRef(new InsertTarget(*this));
    Ref<NewNoteObjectViewController> chooser = NewNoteObjectViewController::init();
    // A word-processing document takes tables.
    chooser->setShowTableTab(true);
    m_insertChooser = chooser;
    Ref<TintedNavigationController> wrapper = TintedNavigationController::controllerWithRootViewController(*chooser);
    showNavigationPane(*wrapper, chooser->contentSizeForViewInPopover());
    chooser->setSelectedPageIndex(0);
    chooser->switchToViewAtIndex(0);
    // Set last, so that choosing the first page and switching to it cannot reach the bench as a
    // pick.
    chooser->setDelegate(m_insertTarget.get());
}

void ControlBench::insertPicturePicked(UIImage& picture)
{
    if (!m_host.insertPicture(picture)) {
        // Only the refusal for disabled pictures earns an alert; any other ends here without one.
        if (m_host.lastRefusal() == PanelHost::kPicturesDisabled)
            showPicturesDisabled();
        return;
    }
    say("picture " + std::to_string(picture.GetCGImage().GetWidth()) + "x"
        + std::to_string(picture.GetCGImage().GetHeight()));
}

void ControlBench::showPicturesDisabled()
{
    const std::string ok = BenchText(u"OK");
    m_alert = UIAlertView::alertWithTitle(
        BenchText(u"Feature disabled"), BenchText(u"IMPORT_PHOTOS_DISABLED"), nullptr, &ok, {});
    // OK is the only button, so the handler ignores the index and just tells the owner that the
    // alert has ended.
    m_alert->setHandler([this](UIAlertView&, long) {
        if (m_setup.alertEnded)
            m_setup.alertEnded();
    });
    m_alert->show();
    if (m_setup.presentAlert)
        m_setup.presentAlert(*m_alert);
    say("alert " + m_alert->title());
}

void ControlBench::insertTablePicked(const wp::TableProperties& properties)
{
    if (!m_host.insertTable(properties))
        return;
    // The record's counts and colours (0xRRGGBBAA), for whoever checks the
    // saved table against them.
    char line[200];
    // One header row, three normal rows and no footer read "rows 1+3+0". With each 32-bit count at
    // its longest, 11 characters, the line comes to 170 characters, which fits the buffer. A
    // longer text or one more field has to be checked against the 200.
    std::snprintf(line, sizeof line,
        "table rows %d+%d+%d columns %d+%d header %08X column %08X row %08X alternate %08X footer %08X%s",
        properties.numberOfHeaderRows, properties.numberOfNormalRows, properties.numberOfFooterRows,
        properties.numberOfHeaderColumns, properties.numberOfNormalColumns, properties.headerRowColor,
        properties.headerColumnColor, properties.rowColor, properties.rowColorAlternate, properties.footerColor,
        properties.alternatingRowColors ? " alternating" : "");
    say(line);
}

void ControlBench::insertShapePicked(KelmoObjectBase& example)
{
    if (!m_host.insertShape(example))
        return;
    // The kind and the preset name it is saved under.
    const int type = example.GetQuvShapeType();
    const auto* complex = DynamicCast<KelmoComplexShape>(&example);
    // The shape's own preset name wins; without one, the name is looked up from the type number.
    // When neither exists, the line carries the number alone, as in "shape 12".
    const String* preset = complex && complex->GetPresetShapeType() ? complex->GetPresetShapeType()
                                                                    : KelmoShapeTypeNames::PrstFromShapeType(type);
    say("shape " + std::to_string(type) + (preset ? " " + preset->UTF8() : std::string()));
}

void ControlBench::showTabs()
{
    std::vector<Ref<UIViewController>> pages;
    const GraphicsColor colours[] = { { 1, 0.9, 0.8, 1 }, { 0.8, 0.9, 1, 1 }, { 0.85, 1, 0.85, 1 } };
    const char16_t* titles[] = { u"Fill", u"Line", u"Text" };
    for (size_t i = 0; i < 3; ++i) {
        Ref<UIViewController> page = UIViewController::Create();
        page->title = String::Create(titles[i])->UTF8();
        UIView& view = *page->view();
        view.setBackgroundColor(colours[i]);
        Ref<UILabel> label = UILabel::Create({ 20, 20, 240, 30 });
        label->setText(std::u16string(titles[i]) + u" page");
        view.addSubview(label);
        pages.push_back(page);
    }
    m_segments = SegmentsNavigationController::initWithViewControllers(pages);
    SegmentsNavigationController* segments = m_segments.get();
    // The closure holds the controller by bare pointer: a counted one, kept by the controller's
    // own control, would keep the controller alive for good. m_segments is what holds it.
    segments->segmentedControl().addTarget(
        this,
        [this, segments](UIControl&, UIEvent*) {
            if (UIViewController* top = segments->topViewController())
                say("tab " + top->title);
        },
        kUIControlEventValueChanged);
    showNavigationPane(*m_segments, kPaneSize);
}

// The chooser of whichever fill panel is open: the "fill" panel's own, else the one inside the
// "fill-color" screen, else null.
PageableFillChooserView* ControlBench::fillChooser() const
{
    if (m_fillChooser)
        return m_fillChooser.get();
    return m_fillColour ? m_fillColour->chooserView() : nullptr;
}

void ControlBench::showFill()
{
    m_fillTarget = adoptRef(new FillTarget(*this));
    const GraphicsSize size = m_setup.idiom == Idiom::kPhone
        ? GraphicsSize { m_setup.window->bounds().width, m_setup.window->bounds().height }
        : kPaneSize;
    Ref<PageableFillChooserView> chooser = PageableFillChooserView::init({ 0, 0, size.width, size.height });
    // open has refused a "fill" panel without a fill style, so this one is there. It is loaded
    // before the delegate is set, so loading cannot come back as a pick.
    chooser->SetFillStyle(m_host.boundFillStyle());
    chooser->setViewDelegate(m_fillTarget.get());
    m_fillChooser = chooser;
    showPane(chooser);
}

// Opens the colour screen on the shading the selection has now. Colours are 0xRRGGBBAA, and alpha
// 0 stands for no shading, so the starting value is white at alpha 0. An automatic colour, or a
// missing link anywhere from the view to the shading, leaves it there.
void ControlBench::showFillColour()
{
    m_fillTarget = adoptRef(new FillTarget(*this));
    Ref<FillColorViewController> screen = FillColorViewController::Create();
    m_fillColour = screen;
    // The colour the selection's paragraph is shaded in now, or none.
    uint32_t now = 0xFFFFFF00;
    if (m_setup.view && m_setup.view->documentInfo())
        if (Paragraph1* paragraph = m_setup.view->documentInfo()->GetSelectionRange().GetStart()->GetParagraph())
            if (const ParagraphStyleBase* style = paragraph->GetParagraphStyle())
                if (const DocumentShading* shading = style->GetBackgroundShading())
                    if (const KelmoColor* back = shading->GetBackgroundColor(); back && !back->GetIsAuto())
                        now = back->GetColor_() | 0xFF;
    if (m_setup.workbook && m_setup.selection) {
        const PanelSheetSelection selected = m_setup.selection();
        uint32_t colour = 0;
        // An alpha of 0 becomes the screen's "none"; any other is raised to full, so 0x33669980 is
        // shown as 0x336699FF.
        if (selected.sheet && selected.sheet->GetRegionBackgroundColor_(selected.region, &colour))
            now = (colour & 0xFF) == 0 ? 0xFFFFFF00 : colour | 0xFF;
    }
    screen->SetPageableFillChooserViewDelegate(m_fillTarget.get());
    screen->SetColor(now);
    if (m_setup.idiom == Idiom::kPad) {
        showPane(*screen->view(), screen.get());
        return;
    }
    showPane(*screen->view());
}

// Sends one pick to the place its panel edits. The "fill" panel commits the bound object's fill, a
// call that takes no colour, while the workbook's cells and the paragraph's shading get the colour
// in a report. The line is said only when the host took the change.
void ControlBench::fillPicked(PageableFillChooserView& chooser)
{
    KelmoFillStyle* fill = chooser.GetFillStyle();
    if (!fill)
        return;
    const uint32_t colour = QuvAdaptors::colorWithOpacity(*fill);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", colour);
    if (m_setup.panel == "fill") {
        if (m_host.commitObjectFill())
            say(std::string("fill ") + hex);
        return;
    }
    if (m_setup.workbook) {
        if (m_host.apply(PanelReport::CellFill(colour)))
            say(std::string("cells ") + hex);
        return;
    }
    if (m_host.apply(PanelReport::ParagraphShading(colour)))
        say(std::string("shading ") + hex);
}

// The grid tells its target each time it leaves the screen (the popover
// dismissed, Done on the phone's page, another segment chosen); the colour
// it holds then is the report.
Ref<ColorChooserViewController> ControlBench::makeColourGrid(uint32_t shownWith)
{
    // Made once and shared by the two grids of the text pane; colourGridLeft tells them apart by
    // the sender.
    if (!m_colourTarget)
        m_colourTarget = adoptRef(new ColourTarget(*this));
    Ref<ColorChooserViewController> chooser = ColorChooserViewController::object();
    chooser->setColor(shownWith);
    chooser->setExitPageTarget(m_colourTarget.get());
    chooser->setExitPageAction([](Object* target, ColorChooserViewController& sender) {
        if (auto* self = static_cast<ColourTarget*>(target))
            self->gridLeft(sender);
    });
    return chooser;
}

// Applies a grid's colour only if it differs from the last one taken from that grid. Opened on
// black, left on red, the grid applies red and remembers it; left again on red, it does nothing.
// The "highlight" panel's single grid is m_chooser, so it compares with m_chooserColour yet still
// reports a highlight.
void ControlBench::colourGridLeft(ColorChooserViewController& grid)
{
    const bool highlight = m_setup.panel == "highlight" || &grid == m_highlightChooser.get();
    uint32_t& last = &grid == m_highlightChooser.get() ? m_highlightColour : m_chooserColour;
    const uint32_t colour = grid.color();
    // Left without a new pick (a dismissal, a switch of segments): the
    // selection keeps its colours.
    if (colour == last)
        return;
    // A refused colour is not remembered, so leaving the grid again with it asks the host once
    // more.
    if (colourPicked(colour, false, highlight))
        last = colour;
}

void ControlBench::showColourGrid()
{
    if (m_setup.text && m_setup.panel == "colours" && m_setup.idiom == Idiom::kPad) {
        showTextAndHighlightGrids();
        return;
    }
    // A fresh chooser is made just to read its default colour. The grid starts on that value and
    // m_chooserColour remembers it, so a grid left untouched reports nothing.
    m_chooserColour = ColorChooserViewController::object()->color();
    Ref<ColorChooserViewController> chooser = makeColourGrid(m_chooserColour);
    m_chooser = chooser;
    if (m_setup.idiom == Idiom::kPad) {
        chooser->preferredContentSize = { kPaneSize.width, ColorChooserViewController::kPopoverHeight };
        showPane(*chooser->view(), chooser.get());
        return;
    }
    Ref<UIView> page = UIView::Create(m_setup.window->bounds());
    page->setBackgroundColor(GraphicsColor { 0.94, 0.94, 0.96, 1 });
    UIView& grid = *chooser->view();
    grid.setFrame({ 0, 0, page->bounds().width, ColorChooserViewController::kPopoverHeight });
    page->addSubview(grid);
    Ref<UIButton> done = UIButton::Create(
        { page->bounds().width - 90, ColorChooserViewController::kPopoverHeight + 10, 80, 36 }, UIButtonType::kSystem);
    done->setTitle(std::u16string(String::CreateFromUTF8Lossy(BenchText(u"Done"))->View()));
    done->setTag(kDoneTag);
    done->addTarget(
        page.get(),
        [this](UIControl&, UIEvent*) {
            // Done sends the grid the call it would get on leaving the screen, which runs the exit
            // action and so colourGridLeft. It goes through m_chooser, so a bench that no longer
            // holds the grid does nothing.
            if (m_chooser)
                m_chooser->viewWillDisappear(false);
        },
        kUIControlEventTouchUpInside);
    page->addSubview(*done);
    showPane(page);
}

// The text colour and highlight grids as two segments of one pane: a
// switch of segments reports the grid left, as a dismissal does.
void ControlBench::showTextAndHighlightGrids()
{
    m_chooserColour = ColorChooserViewController::object()->color();
    // The highlight grid starts on "none" whatever the selection has, so leaving it untouched
    // never clears a highlight.
    m_highlightColour = kNoneColor;
    Ref<ColorChooserViewController> text = makeColourGrid(m_chooserColour);
    Ref<ColorChooserViewController> highlight = makeColourGrid(m_highlightColour);
    text->title = BenchText(u"Text");
    highlight->title = BenchText(u"Highlight");
    m_chooser = text;
    m_highlightChooser = highlight;
    m_segments = SegmentsNavigationController::initWithViewControllers({ text, highlight });
    showNavigationPane(
        *m_segments, { kPaneSize.width, ColorChooserViewController::kPopoverHeight + kSegmentsBarHeight });
}

void ControlBench::showFonts()
{
    const GraphicsSize size = m_setup.idiom == Idiom::kPhone
        ? GraphicsSize { m_setup.window->bounds().width, m_setup.window->bounds().height }
        : kPaneSize;
    Ref<UIView> content = UIView::Create({ 0, 0, size.width, size.height });
    content->setBackgroundColor(GraphicsColor { 0.94, 0.94, 0.96, 1 });
    Ref<FontPicker> picker = FontPicker::pickerWithParent(*content);
    m_fontPicker = picker;
    Ref<UIButton> done = UIButton::Create({ size.width - 90, 10, 80, 36 }, UIButtonType::kSystem);
    done->setTitle(std::u16string(String::CreateFromUTF8Lossy(BenchText(u"Done"))->View()));
    done->setTag(kDoneTag);
    done->addTarget(
        content.get(), [this](UIControl&, UIEvent*) { fontDone(); }, kUIControlEventTouchUpInside);
    content->addSubview(*done);
    showPane(content);
}

void ControlBench::fontDone()
{
    // A null picker gives a null name, so the one test below covers both, and picker can be used
    // freely after it. The name is copied into a string before the host changes anything.
    FontPicker* picker = m_fontPicker.get();
    const String* name = picker ? picker->selectedFontName() : nullptr;
    if (!name) {
        say("refused: no font to pick");
        return;
    }
    const std::string family = name->UTF8();
    const int points = picker->selectedFontSize();
    if (m_host.apply(PanelReport::Font(family, points)))
        say("font " + family + " " + std::to_string(points));
}

void ControlBench::showQuickColours()
{
    m_colourTarget = adoptRef(new ColourTarget(*this));
    const GraphicsSize size = m_setup.idiom == Idiom::kPhone
        ? GraphicsSize { m_setup.window->bounds().width, m_setup.window->bounds().height }
        : kPaneSize;
    Ref<QuickColorView> palette = QuickColorView::initWithFrame({ 0, 0, size.width, size.height });
    palette->setTarget(m_colourTarget.get());
    palette->setViewController(m_colourTarget.get());
    palette->setColorSelectedAction(&ColourTarget::picked);
    showPane(palette);
}

// Applies a colour to the highlight, the bound object's fill or the selection's text, in that
// order of choice. The result tells colourGridLeft whether to remember the colour. A request for
// more colours carries no pick, so it is only announced and returns false.
bool ControlBench::colourPicked(uint32_t colour, bool more, bool highlight)
{
    if (more) {
        say("more colours");
        return false;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", colour);
    if (highlight) {
        if (!m_host.apply(PanelReport::HighlightColor(colour)))
            return false;
        say(std::string("highlight ") + hex);
        return true;
    }
    const bool object = m_host.hasBoundObject();
    if (!m_host.apply(object ? PanelReport::ObjectFill(colour) : PanelReport::TextColor(colour)))
        return false;
    say(std::string(object ? "fill " : "colour ") + hex);
    return true;
}

// Puts a panel on screen and keeps it in m_pane for the destructor. On the phone the content is
// stretched over the window and the overlay raised above it, so that a save still covers it. On
// the pad a caller may pass the controller that owns the view; without one, a plain controller of
// kPaneSize is made.
void ControlBench::showPane(Ref<UIView> content, UIViewController* owner)
{
    UIWindow& window = *m_setup.window;
    content->setTag(kPaneTag);
    m_pane = content;
    if (m_setup.idiom == Idiom::kPhone) {
        // The phone pushes a page: the pane covers the window.
        content->setFrame(window.bounds());
        window.addSubview(*content);
        window.bringSubviewToFront(*m_overlay);
        return;
    }
    RefPtr<UIViewController> controller = owner;
    if (!controller) {
        controller = UIViewController::Create();
        controller->setView(content);
        controller->preferredContentSize = kPaneSize;
    }
    m_content = controller;
    m_popover = UIPopoverController1::popoverWithContentViewController(*controller);
    m_popover->setPopoverContentSize(controller->preferredContentSize);
    if (m_setup.passThrough)
        m_popover->popover().passthroughViews.push_back(m_setup.passThrough);
    // Pointed at the window's top right corner, where an editor's bar puts
    // its panel button.
    const GraphicsRect bounds = window.bounds();
    // In a window 1024 wide the anchor runs from x 964 to 1008, which leaves 16 points to the
    // right edge.
    const GraphicsRect anchor { bounds.width - 60, 0, 44, 44 };
    if (!m_popover->presentPopoverFromRect(anchor, window, kUIPopoverArrowDirectionUp, false))
        say("refused: the pane could not be shown");
}

void ControlBench::showAlert()
{
    const std::string cancel = BenchText(u"Cancel");
    m_alert = UITextAlert::initWithTitle(
        BenchText(u"Title"), BenchText(u"The document's title"), nullptr, &cancel, { BenchText(u"OK") });
    // The title now shows as the empty field's placeholder.
    if (UITextField* field = UITextAlert::textField(*m_alert))
        field->setPlaceholder(std::u16string(String::CreateFromUTF8Lossy(m_host.title())->View()));
    m_alert->setHandler([this](UIAlertView& alert, long index) {
        // Called before the button is looked at, so the owner hears that the alert has ended on
        // Cancel as well as on OK.
        if (m_setup.alertEnded)
            m_setup.alertEnded();
        if (index == alert.cancelButtonIndex()) {
            say("cancelled");
            return;
        }
        UITextField* field = UITextAlert::textField(alert);
        const std::string text = field ? UTF8Of(field->text()) : std::string();
        // Says the title the host now holds, not the text that was typed. The text of an untouched
        // field is empty, since the old title is only its placeholder.
        if (m_host.apply(PanelReport::Title(text)))
            say("title " + m_host.title());
    });
    m_alert->show();
    if (m_setup.presentAlert)
        m_setup.presentAlert(*m_alert);
}

void ControlBench::showCells()
{
    const GraphicsSize size = m_setup.idiom == Idiom::kPhone
        ? GraphicsSize { m_setup.window->bounds().width, m_setup.window->bounds().height }
        : kPaneSize;
    Ref<UIView> content = UIView::Create({ 0, 0, size.width, size.height });
    content->setBackgroundColor(GraphicsColor { 0.94, 0.94, 0.96, 1 });
    m_cell = LabelTextViewCell::initWithStyle(UITableViewCellStyle::kDefault, "title");
    m_cell->setTag(kCellTag);
    m_cell->setFrame({ 0, 20, size.width, 44 });
    m_cell->setLabel(BenchText(u"Title"));
    // Runs when the cell reports its text entered. The closure holds this bench, so the destructor
    // clears it.
    m_cell->returned = [this](LabelTextViewCell& cell) {
        if (m_host.apply(PanelReport::Title(UTF8Of(cell.textField().text()))))
            say("title " + m_host.title());
    };
    content->addSubview(*m_cell);
    showPane(content);
    // Shown now: the field takes the keys from the page.
    m_cell->setFocus();
}

void ControlBench::runBusy(const std::string& text, std::function<void()> work, std::function<void()> done)
{
    // Destroying the old work first waits for its thread, so two works never run at once.
    // Assigning the new one directly would start its thread before the old one was joined. The
    // done of unfinished work is dropped.
    m_busy.reset();
    m_busy = std::make_unique<BusyWork>(*m_overlay, text, std::move(work), std::move(done));
}

// Saves through the owner's function and hands the result to done, which may be empty. Panels
// other than "busy" save at once on the calling thread and leave the telling to done. The "busy"
// panel saves on a worker under the overlay; asked again while that runs, it starts nothing and
// does not call the new done.
void ControlBench::save(std::function<void(bool)> done)
{
    if (!m_setup.save) {
        say("not saved: nothing to save to");
        if (done)
            done(false);
        return;
    }
    if (m_setup.panel != "busy") {
        const bool saved = m_setup.save();
        if (done)
            done(saved);
        return;
    }
    if (m_busy && !m_busy->finished())
        return;
    // Shared because save has returned long before the worker writes the result and done reads it.
    // It needs no lock: poll joins the worker before it calls done. The save function is copied as
    // well, so the worker does not read m_setup.
    auto saved = std::make_shared<bool>(false);
    std::function<bool()> work = m_setup.save;
    runBusy(
        BenchText(u"Saving..."), [work, saved] { *saved = work(); },
        [this, saved, done] {
            say(*saved ? "saved" : "not saved");
            if (done)
                done(*saved);
        });
}

} // namespace kelmo
