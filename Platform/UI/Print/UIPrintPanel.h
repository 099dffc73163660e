#pragma once

// The print panel: the destinations (the server's printers, the default
// first with its state, then "Save as PDF"), copies, the page range, the
// paper, the orientation, Cancel and Print. Flat views found by tag; the
// destination list draws only its visible rows, so a server's thousands of
// queues scroll without a view each.

#include "Platform/UI/Print/PrintServer.h"
#include "Platform/UI/Print/UIPrintInfo.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UIViewController.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

// A flat button: a title on a tinted rounded rectangle; the action runs
// when a touch ends inside it while enabled.
class UIPrintPanelButton final : public UIView {
public:
    static Ref<UIPrintPanelButton> Create(
        GraphicsRect frame, std::string title, long tag, std::function<void()> action);
    const std::string& title() const { return m_title; }
    void setTitle(std::string title);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    UIPrintPanelButton(GraphicsRect frame, std::string title, std::function<void()> action);
    std::string m_title;
    Ref<UILabel> m_label;
    std::function<void()> m_action;
    bool m_enabled = true;
};

class UIPrintPanelList final : public UIScrollView {
public:
    static constexpr double kRowHeight = 44;
    static Ref<UIPrintPanelList> Create(GraphicsRect frame);
    void setRows(std::vector<std::string> titles, std::vector<std::string> details);
    size_t rowCount() const { return m_titles.size(); }
    size_t selectedRow() const { return m_selected; }
    void setSelectedRow(size_t row);
    // The row's rectangle in the list's content; its index by title.
    GraphicsRect rectForRow(size_t row) const;
    std::optional<size_t> rowTitled(const std::string& title) const;
    std::function<void(size_t)> onSelect;
    void drawRect(const GraphicsRect& dirty) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    explicit UIPrintPanelList(GraphicsRect frame);
    std::vector<std::string> m_titles;
    std::vector<std::string> m_details;
    size_t m_selected = 0;
};

class UIPrintPanelViewController final : public UIViewController {
public:
    enum Tag : long {
        kTagCancel = 7401,
        kTagPrint = 7402,
        kTagPrinterList = 7410,
        kTagCopies = 7420,
        kTagCopiesLess = 7421,
        kTagCopiesMore = 7422,
        kTagPageRange = 7430,
        kTagAllPages = 7431,
        kTagFromLess = 7432,
        kTagFromMore = 7433,
        kTagToLess = 7434,
        kTagToMore = 7435,
        kTagPaper = 7440,
        kTagOrientation = 7450,
        kTagStatus = 7460,
    };
    static constexpr int kMaxCopies = 99;

    // A destination's papers and default (Save as PDF's own for others).
    using PaperSource = std::function<std::vector<PrintPaper>(const PrintDestination&, std::optional<PrintPaper>*)>;
    static Ref<UIPrintPanelViewController> Create(std::vector<PrintDestination> destinations, int64_t pageCount,
        UIPrintInfo::Orientation orientation, PaperSource papers, std::optional<GraphicsSize> preferredPaper);

    const std::vector<PrintDestination>& destinations() const { return m_destinations; }
    const PrintDestination& selectedDestination() const { return m_destinations[m_selected]; }
    bool selectDestination(size_t index);
    bool selectDestinationTitled(const std::string& title);

    int copies() const { return m_copies; }
    // Refused (false, unchanged) outside 1 to kMaxCopies.
    bool setCopies(int copies);
    bool allPages() const { return m_allPages; }
    // From 1; refused unless 1 <= from <= to <= the page count.
    bool setPageRange(int64_t from, int64_t to);
    void setAllPages();
    int64_t firstPage() const { return m_allPages ? 1 : m_from; }
    int64_t lastPage() const { return m_allPages ? m_pageCount : m_to; }

    const std::vector<PrintPaper>& papers() const { return m_papers; }
    const PrintPaper& paper() const { return m_papers[m_paper]; }
    bool selectPaperTitled(const std::string& title);
    bool isLandscape() const { return m_landscape; }
    void setLandscape(bool landscape);

    // Asked for the page count whenever the paper or orientation changes
    // (and at once); a page range past the new count is cut to it.
    void setPageCounter(std::function<int64_t()> counter);
    int64_t pageCount() const { return m_pageCount; }

    void setStatus(const std::string& text);
    std::string status() const;
    // While a job runs only Cancel works.
    void setJobRunning(bool running);
    bool isJobRunning() const { return m_running; }

    std::function<void()> onCancel;
    std::function<void()> onPrint;

    UIPrintPanelList& list() { return *m_list; }
    void loadView() override;

private:
    UIPrintPanelViewController(std::vector<PrintDestination> destinations, int64_t pageCount, bool landscape,
        PaperSource papers, std::optional<GraphicsSize> preferredPaper);
    void loadPapers();
    void recount();
    void refresh();
    UIPrintPanelButton* button(long tag);

    std::vector<PrintDestination> m_destinations;
    int64_t m_pageCount;
    PaperSource m_paperSource;
    std::function<int64_t()> m_pageCounter;
    std::optional<GraphicsSize> m_preferredPaper;
    size_t m_selected = 0;
    int m_copies = 1;
    bool m_allPages = true;
    int64_t m_from = 1;
    int64_t m_to = 1;
    std::vector<PrintPaper> m_papers;
    size_t m_paper = 0;
    bool m_landscape = false;
    bool m_running = false;
    RefPtr<UIPrintPanelList> m_list;
    RefPtr<UILabel> m_copiesLabel;
    RefPtr<UILabel> m_rangeLabel;
    RefPtr<UILabel> m_status;
    std::vector<Ref<UIPrintPanelButton>> m_buttons;
};

} // namespace kelmo
