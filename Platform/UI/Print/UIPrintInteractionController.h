#pragma once

// The shared print service the editors print through: it presents the
// print panel (a full-screen sheet on the phone; from a bar button item or
// a rectangle on the pad), and on Print draws the renderer's chosen pages
// as PDF, page by page on the main run loop, while a worker thread sends
// them to the printer or saves them into the Save-as-PDF folder. The
// completion comes on the main loop once: (completed YES) when the
// destination accepted the whole job; (NO, no error) on Cancel; (NO,
// error) when the job failed, with the server's message.
//
// Delegate calls come in this order: will and did present the printer
// options, will and did dismiss them (on Print or Cancel), will start the
// job, did finish it. While the job runs a progress sheet with Cancel is
// up; Cancel stops the job after the page in hand.
//
// Policies (whether printing is allowed) are the caller's: it judges them
// before it reaches this controller, or hands a permission check to
// setPrintingPermission, which this controller only asks.

#include "Platform/UI/Print/PrintServer.h"
#include "Platform/UI/Print/UIPrintFormatter.h"
#include "Platform/UI/Print/UIPrintInfo.h"
#include "Platform/UI/Print/UIPrintPageRenderer.h"
#include "Platform/UI/Print/UIPrintPanel.h"
#include "Platform/UI/UIViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelmo {

class UIPrintInteractionController;
class UIPrintProgressViewController;

struct UIPrintError {
    std::string domain = "Print";
    std::string message;
};

class UIPrintInteractionControllerDelegate {
public:
    virtual ~UIPrintInteractionControllerDelegate() = default;
    // The controller to present from; null: the window's top controller.
    virtual UIViewController* printInteractionControllerParentViewController(UIPrintInteractionController&)
    {
        return nullptr;
    }
    virtual void printInteractionControllerWillPresentPrinterOptions(UIPrintInteractionController&) { }
    virtual void printInteractionControllerDidPresentPrinterOptions(UIPrintInteractionController&) { }
    virtual void printInteractionControllerWillDismissPrinterOptions(UIPrintInteractionController&) { }
    virtual void printInteractionControllerDidDismissPrinterOptions(UIPrintInteractionController&) { }
    virtual void printInteractionControllerWillStartJob(UIPrintInteractionController&) { }
    virtual void printInteractionControllerDidFinishJob(UIPrintInteractionController&) { }
};

class UIPrintInteractionController final : public Object {
public:
    using CompletionHandler = std::function<void(UIPrintInteractionController&, bool completed, const UIPrintError*)>;

    static UIPrintInteractionController& sharedPrintController();
    // YES ("Save as PDF" is always there) unless the caller's permission
    // check says no.
    static bool isPrintingAvailable();

    RefPtr<UIPrintInfo> printInfo;
    RefPtr<UIPrintPageRenderer> printPageRenderer;
    // Used when there is no renderer: its pages from the first.
    RefPtr<UIPrintFormatter> printFormatter;
    UIPrintInteractionControllerDelegate* delegate = nullptr;

    // Answer NO, presenting nothing, while a panel is up or a job runs,
    // when the permission check says no, or with nothing to present from.
    bool presentAnimated(bool animated, CompletionHandler completion);
    bool presentFromBarButtonItem(UIBarButtonItem& item, bool animated, CompletionHandler completion);
    bool presentFromRect(GraphicsRect rect, UIView& view, bool animated, CompletionHandler completion);
    // Closes the panel as Cancel does; during a job it cancels the job.
    void dismissAnimated(bool animated);

    bool isPresented() const { return m_panel != nullptr; }
    bool isJobRunning() const { return m_run != nullptr; }
    UIPrintPanelViewController* panel() const { return m_panel.get(); }
    UIPrintProgressViewController* progress() const { return m_progress.get(); }
    // The anchor of the last pad presentation (window coordinates).
    GraphicsRect presentationAnchor() const { return m_anchor; }

    // ---- The platform's hooks ----
    // Asked before presenting; null allows.
    void setPrintingPermission(std::function<bool()> allowed) { m_permission = std::move(allowed); }
    // Where "Save as PDF" writes (the container's Documents folder).
    void setSaveAsPDFFolder(std::string folder) { m_saveFolder = std::move(folder); }
    const std::string& saveAsPDFFolder() const { return m_saveFolder; }
    // Or a writer of the caller's (the container's own write): given the
    // cleaned base name (no path separators, no leading dots), it answers
    // the job's sink, which the worker thread drives; null fails the job.
    using SaveAsPDFWriter
        = std::function<std::unique_ptr<PrintJobSink>(const std::string& baseName, const PrintJobOptions& options)>;
    void setSaveAsPDFWriter(SaveAsPDFWriter writer) { m_saveWriter = std::move(writer); }
    // A destination "Test Spool" that writes each job's PDF and a JSON
    // line of its options (jobs.jsonl) into folder; empty removes it.
    void installSpoolDestination(std::string folder) { m_spoolFolder = std::move(folder); }
    // Replaces the server's list (a test's hostile one); null: the server.
    void setDestinationSource(std::function<std::vector<PrintDestination>()> source)
    {
        m_destinationSource = std::move(source);
    }
    // Back to its first state: a job stopped (its worker joined), the
    // panel dropped without callbacks, the hooks and properties cleared.
    // For a harness that ends while a print is up.
    void reset();

    // Seconds of the run loop between pages drawn.
    static constexpr double kStepSeconds = 0.01;
    static constexpr const char* kSpoolTitle = "Test Spool";
    static constexpr const char* kSaveAsPDFTitle = "Save as PDF";
    static constexpr const char* kSpoolLog = "jobs.jsonl";

private:
    struct JobRun;
    UIPrintInteractionController() = default;
    bool present(bool animated, CompletionHandler completion, GraphicsRect anchor);
    UIPrintPageRenderer* renderer();
    std::vector<PrintDestination> destinations();
    void cancelPanel(bool animated);
    void startJob();
    void step();
    void finishJob(bool completed, std::string error);
    void complete(bool completed, const std::string& error);

    std::function<bool()> m_permission;
    std::string m_saveFolder;
    SaveAsPDFWriter m_saveWriter;
    std::string m_spoolFolder;
    std::function<std::vector<PrintDestination>()> m_destinationSource;
    CompletionHandler m_completion;
    RefPtr<UIPrintPanelViewController> m_panel;
    RefPtr<UIPrintProgressViewController> m_progress;
    RefPtr<UIViewController> m_parent;
    RefPtr<UIPrintPageRenderer> m_formatterRenderer;
    GraphicsRect m_anchor;
    std::unique_ptr<JobRun> m_run;
};

// The sheet up while a job runs: what is being done, and Cancel.
class UIPrintProgressViewController final : public UIViewController {
public:
    static Ref<UIPrintProgressViewController> Create() { return adoptRef(new UIPrintProgressViewController()); }
    std::function<void()> onCancel;
    void setStatus(const std::string& text);
    std::string status() const;
    void loadView() override;

private:
    UIPrintProgressViewController() = default;
    RefPtr<UILabel> m_status;
    std::string m_text;
};

} // namespace kelmo
