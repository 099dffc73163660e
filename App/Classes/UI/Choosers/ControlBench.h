#pragma once

// The control bench: one named panel shown over a document's screen in a
// 320 x 480 pane (on the pad a popover, on the phone a page over the
// whole window), its reports turned into the document's edits by the
// panel host. "busy" shows the busy overlay over work run off the
// window's loop (a load, each save); "alert" a text alert whose text
// becomes the document's title; "cells" a pane of one field cell whose
// text, on Return, becomes the title; "quick-colours" the quick palette,
// whose colour becomes the bound drawing object's fill or the selection's
// text colour; "fonts" the font picker, whose family and size on Done
// become the selection's; "colours" the further-colours grid, whose colour
// on leaving (the popover dismissed, Done on the phone) is reported as the
// quick colours' is; "fill" the paged fill chooser on the bound drawing
// object's own fill (--object), each pick one undo step of the document;
// "fill-color" the fill colour screen, whose pick becomes the selection's
// paragraphs' shading, or on a workbook the selected cells' fill;
// "highlight" the further-colours grid whose colour becomes the selection's
// highlight (the text background of plain text); on the pad's plain-text
// screen "colours" holds both grids, switched by segments ("Text" and
// "Highlight"), and the text under the pane still takes touches, so a word
// can be selected while the pane shows; a grid left at the colour it last
// reported (or was shown with) makes no step; "shapes" the shape
// chooser, each pick a copy of its example inserted at the centre of the
// visible page; "tables" the table chooser, each pick restyling the table
// under the caret; "insert" the insert-object chooser with its three pages
// (pictures of the container, tables, shapes), each pick inserted at the
// caret as one undo step, the chooser staying open for the next; "tabs" a
// segments navigation controller of three titled pages; "border" the
// bound object's line page, "arrowheads" the arrowhead page of a bound
// line and "effects" its opacity page (ControlBenchLine.cpp), each in a
// one-page tabbed panel whose container pushes their pages, each report one
// undo step (a slider drag, from touch down to touch up, one step);
// "paragraph" the paragraph style panel (Style, List, Layout) on the page view's selection
// with the columns shown and state-showing buttons, or with --object on a
// deck on that shape's text without the columns (on a plain text, the
// plain-text view's selection without them); "text" the shape style
// panel's Text page, the Style page with its alignment controls, on the
// same text (ControlBenchParagraph.cpp); "size" the font size stepper
// and "list" the paragraph panel's List page (its rows and indent
// buttons), each step one report to the host (ControlBenchSizeList.cpp).
// "shape-style", "picture-style", "chart-style", "style" and "arrange" the
// bound object's style panels, wrap options shown on a word-processing
// document (ControlBenchStyle.cpp). On a deck the
// objects are the slide on show's shapes, on a workbook the sheet's drawing
// objects.

#include "App/Classes/Animations/Jub/PopoverClasses.h"
#include "App/Classes/UI/Choosers/PanelHost.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/UIView.h"
#include "Platform/UI/UIWindow.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kelmo {

class CoreTextScrollView;
class DocumentBase;
class PresentationDocument;
class Slide;
class Workbook;
class ArrowheadViewController;
class BaseOfficeDocumentFrameView;
class DorvelStylePanelBase;
class FloatingItemContainerView;
class BorderChooserView;
class EffectsChooserView;
class SwitchableViewController;
class ColorChooserViewController;
class FillColorViewController;
class FontPicker;
class KelmoObjectBase;
class NewNoteObjectViewController;
class PageableFillChooserView;
class PageableShapeChooserView;
class PageableTableChooserView;
class SegmentsNavigationController;
class NumberUpDownView;
class ParagraphLayoutViewDelegate;
class ParagraphListView;
class ParagraphStyleView;
class ParagraphStyleViewController;
class UINavigationController;
class UISlider;
namespace wp {
struct TableProperties;
}

// Work run on a thread of its own while the window's loop goes on turning
// under the busy overlay; done runs on the loop once the work has ended.
class BusyWork {
public:
    static constexpr double kPollSeconds = 0.02;

    BusyWork(ActivityScreen& overlay, std::string text, std::function<void()> work, std::function<void()> done);
    // Waits for the work (never leaves a thread running).
    ~BusyWork();
    BusyWork(const BusyWork&) = delete;
    BusyWork& operator=(const BusyWork&) = delete;

    bool finished() const { return m_finished; }
    // The loop's turns (polls) seen while the work ran.
    uint64_t turns() const { return m_turns; }

private:
    void poll();

    Ref<ActivityScreen> m_overlay;
    std::function<void()> m_done;
    std::atomic<bool> m_workEnded { false };
    bool m_finished = false;
    uint64_t m_turns = 0;
    RefPtr<Timer> m_timer;
    std::thread m_thread;
};

class ControlBench {
public:
    enum class Idiom { kPad, kPhone };
    static constexpr GraphicsSize kPaneSize { 320, 480 };
    static constexpr long kPaneTag = 12105;
    static constexpr long kCellTag = 12106;
    static constexpr long kDoneTag = 12107;
    // The size pane's height in the pad's popover (the stepper's row).
    static constexpr double kSizePaneHeight = 110;

    // The names --panel takes here, in the order the help lists them.
    static const std::vector<std::string>& panelNames();
    static bool knowsPanel(const std::string& name);

    struct Setup {
        std::string panel;
        Idiom idiom = Idiom::kPad;
        UIWindow* window = nullptr;
        // The document: a word-processing document (with its page view), a
        // deck (with the slide on show) or a workbook (with the sheet on
        // show and its selection); exactly one.
        DocumentBase* document = nullptr;
        // The page view showing the document (its selection), or none.
        CoreTextScrollView* view = nullptr;
        PresentationDocument* deck = nullptr;
        std::function<Slide*()> slide;
        Workbook* workbook = nullptr;
        std::function<PanelSheetSelection()> selection;
        // Told after each step, undo and redo: the editor shows its screen
        // again (the page view redraws itself) and counts the document
        // unsaved.
        std::function<void()> redraw;
        // A screen that takes the reports itself (the plain-text editor),
        // in place of document and view.
        PanelTextTarget* text = nullptr;
        // A view that keeps taking touches while the pad's pane shows (the
        // plain-text screen's text).
        UIView* passThrough = nullptr;
        bool readOnly = false;
        // The drawing object the panel is bound to; -1 for the selection.
        int64_t object = -1;
        // A member of that object's group instead: its index among its
        // group's members at each level ("3/2" is object 3, member 2).
        std::vector<int64_t> members;
        // Saves the document; the busy panel runs it under the overlay.
        std::function<bool()> save;
        // Where the host shows an alert in its window (an editor's alert
        // panel), and takes it away once a button was pressed; none: the
        // alert is only on the application's list.
        std::function<void(UIAlertView&)> presentAlert;
        std::function<void()> alertEnded;
        // Each line the bench reports (a refusal, a step, a save).
        std::function<void(const std::string&)> said;
        // The text view of a shape on show (its frame's), asked anew before
        // each paragraph panel step; none once the shape has no frame.
        std::function<ParagraphLayoutViewDelegate*(KelmoObjectBase& shape)> shapeText;
    };

    // Null (with the reason in error) for a panel this bench does not know
    // or an object index out of range.
    static std::unique_ptr<ControlBench> open(Setup setup, std::string* error);
    // A drawing object's address: "N", or "N/M/..." for a member of group
    // N (M its index among the group's members, a further number a level
    // deeper), each a decimal number from 0 without a sign, at most
    // kMaxMemberDepth levels; false, leaving both unset, otherwise.
    static constexpr size_t kMaxMemberDepth = 64;
    static bool ParseObjectAddress(const std::string& text, int64_t& object, std::vector<int64_t>& members);
    ~ControlBench();

    PanelHost& host() { return m_host; }
    // Binds the panel to another drawing object (the fill chooser then
    // edits its fill); false, with the refusal said, when it cannot be.
    bool bindObject(int64_t object);
    // The pane's view (the popover's content on the pad), or none for a
    // panel that shows no pane (busy, alert).
    UIView* pane() const { return m_pane.get(); }
    // A panel the bench's host shows itself (the command and find bars).
    void setPane(RefPtr<UIView> pane) { m_pane = std::move(pane); }
    BasePopoverController* popover() const { return m_popover.get(); }
    ActivityScreen* overlay() const { return m_overlay.get(); }
    UIAlertView* alert() const { return m_alert.get(); }
    LabelTextViewCell* cell() const { return m_cell.get(); }
    FontPicker* fontPicker() const { return m_fontPicker.get(); }
    PageableFillChooserView* fillChooser() const;
    PageableShapeChooserView* shapeChooser() const { return m_shapeChooser.get(); }
    PageableTableChooserView* tableChooser() const { return m_tableChooser.get(); }
    NewNoteObjectViewController* insertChooser() const { return m_insertChooser.get(); }
    SegmentsNavigationController* segments() const { return m_segments.get(); }
    // The line pages (none for another panel).
    BorderChooserView* borderChooser() const;
    EffectsChooserView* effectsChooser() const;
    ArrowheadViewController* arrowheadPage() const;
    SwitchableViewController* linePanel() const;
    UINavigationController* navigationPane() const { return m_navigationPane.get(); }
    ParagraphStyleViewController* paragraphPanel() const { return m_paragraphPanel.get(); }
    ParagraphStyleView* textPage() const { return m_textPage.get(); }
    // The style panel (none for another panel) and its frames.
    DorvelStylePanelBase* stylePanel() const { return m_stylePanel.get(); }
    FloatingItemContainerView* styleFrames() const { return m_styleFrames.get(); }
    // The size pane's stepper and the list pane's page (none for another
    // panel).
    NumberUpDownView* sizeStepper() const { return m_sizeStepper.get(); }
    ParagraphListView* listPage() const { return m_listPage.get(); }

    // Shows the panel (the alert shown, the pane presented, the busy
    // overlay ready).
    void begin();
    // Saves through setup.save: under the busy overlay, off the loop, for
    // the busy panel; at once otherwise. done (optional) hears the answer.
    void save(std::function<void(bool)> done = {});
    // Runs work off the loop under the overlay (the busy panel's load).
    void runBusy(const std::string& text, std::function<void()> work, std::function<void()> done);
    BusyWork* busyWork() const { return m_busy.get(); }

private:
    explicit ControlBench(Setup setup);
    static PanelHost makeHost(const Setup& setup);
    void say(const std::string& line);
    void showPane(Ref<UIView> content, UIViewController* owner = nullptr);
    void showAlert();
    void showCells();
    void showQuickColours();
    void showFonts();
    void showColourGrid();
    void fontDone();
    void showFill();
    void showFillColour();
    void fillPicked(PageableFillChooserView& chooser);
    // Whether the colour became a step.
    bool colourPicked(uint32_t colour, bool more, bool highlight = false);
    // A further-colours grid of this bench.
    Ref<ColorChooserViewController> makeColourGrid(uint32_t shownWith);
    // A grid left the screen: its colour, when it is a new one, is the
    // report (the text colour, or the highlight for the highlight grid).
    void colourGridLeft(ColorChooserViewController& grid);
    void showTextAndHighlightGrids();
    void showShapes();
    void showTables();
    void shapePicked(const KelmoObjectBase& example);
    void tablePicked(const wp::TableProperties& record);
    class ColourTarget;
    class FillTarget;
    class ChooserTarget;
    void showInsert();
    void showTabs();
    // A navigation controller as the pane: in the pad's popover, or over
    // the whole window on the phone, told that it appears.
    void showNavigationPane(UINavigationController& navigation, GraphicsSize popoverSize);
    void insertPicturePicked(UIImage& picture);
    void insertTablePicked(const wp::TableProperties& properties);
    void insertShapePicked(KelmoObjectBase& example);
    void showPicturesDisabled();
    class InsertTarget;
    // The line pages (ControlBenchLine.cpp).
    static bool IsLinePanel(const std::string& panel);
    // Why the bound object cannot be shown on the line page; empty: it can.
    std::string linePanelRefusal() const;
    void showLinePanel();
    void lineChanged(uint32_t mask);
    void lineSliderEnded();
    void showLineRefused();
    // The pages turned to the object the host was just bound to; refused
    // (the host bound back) for one the panel cannot edit.
    bool rebindLinePages(int64_t object);
    void opacityChanged(double value, bool dragging);
    void hookLineSliders();
    void forgetLinePages();
    class LineTarget;
    // The style panels (ControlBenchStyle.cpp).
    static bool IsStylePanel(const std::string& panel);
    std::string stylePanelRefusal() const;
    void showStylePanel();
    void forgetStylePanel();
    void stylePropertiesChanged(uint32_t mask);
    void styleStackingChanged(uint32_t position, BaseOfficeDocumentFrameView& frame);
    void styleWrapChanged(bool floating, int32_t wrapType, BaseOfficeDocumentFrameView& frame);
    class StyleTarget;
    struct LinePages;
    struct LinePagesGone {
        void operator()(LinePages* pages) const;
    };
    // The paragraph panels (ControlBenchParagraph.cpp).
    class ParagraphTarget;
    void showParagraph(bool textPage);
    // The panels' pages report to nobody once the bench goes.
    void forgetParagraphPanels();
    // The size and list panes (ControlBenchSizeList.cpp).
    class SizeListTarget;
    void showSize();
    void showList();
    void forgetSizeAndListPanes();

    Setup m_setup;
    PanelHost m_host;
    RefPtr<UIView> m_pane;
    RefPtr<UIViewController> m_content;
    RefPtr<BasePopoverController> m_popover;
    RefPtr<ActivityScreen> m_overlay;
    RefPtr<UIAlertView> m_alert;
    RefPtr<LabelTextViewCell> m_cell;
    std::unique_ptr<BusyWork> m_busy;
    RefPtr<ColourTarget> m_colourTarget;
    RefPtr<FontPicker> m_fontPicker;
    RefPtr<ColorChooserViewController> m_chooser;
    // The plain-text screen's highlight grid, beside m_chooser.
    RefPtr<ColorChooserViewController> m_highlightChooser;
    // The colour each grid last reported or was shown with.
    uint32_t m_chooserColour = 0;
    uint32_t m_highlightColour = 0;
    RefPtr<FillTarget> m_fillTarget;
    RefPtr<PageableFillChooserView> m_fillChooser;
    RefPtr<FillColorViewController> m_fillColour;
    RefPtr<ChooserTarget> m_chooserTarget;
    RefPtr<PageableShapeChooserView> m_shapeChooser;
    RefPtr<PageableTableChooserView> m_tableChooser;
    RefPtr<InsertTarget> m_insertTarget;
    RefPtr<NewNoteObjectViewController> m_insertChooser;
    RefPtr<UINavigationController> m_navigationPane;
    RefPtr<SegmentsNavigationController> m_segments;
    std::unique_ptr<LinePages, LinePagesGone> m_line;
    // The target held as an object (its class is ControlBenchStyle.cpp's).
    RefPtr<Object> m_styleTargetHeld;
    StyleTarget* m_styleTarget = nullptr;
    RefPtr<FloatingItemContainerView> m_styleFrames;
    RefPtr<DorvelStylePanelBase> m_stylePanel;
    std::shared_ptr<ParagraphTarget> m_paragraphTarget;
    RefPtr<ParagraphStyleViewController> m_paragraphPanel;
    RefPtr<ParagraphStyleView> m_textPage;
    std::shared_ptr<SizeListTarget> m_sizeListTarget;
    RefPtr<NumberUpDownView> m_sizeStepper;
    RefPtr<ParagraphListView> m_listPage;
};

} // namespace kelmo
