#pragma once

// Printing a printable view: the process-wide flag that lets the page
// renderer drive the view, the presentation of the print panel on either
// idiom, the renderer itself, and the PDF a view draws page by page.

#include "App/Classes/PageView/CoreTextScrollView.h"
#include "Platform/UI/Print/UIPrintInteractionController.h"
#include "Platform/UI/Print/UIPrintPageRenderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

class UIAlertView;
class UIBarButtonItem;
class UIPrintInfo;
class UIView;

// Where the "allowPrinting" policy sends a print: nowhere (printing off,
// 0, or a value no route serves), the print panel (1), or the container's
// secure print route alone (2).
enum class PolicyPrintRoute { kRefused, kPanel, kSecure };
PolicyPrintRoute PrintRouteUnderPolicy();
// What a refused print shows: "Feature disabled", "PRINT_FEATURE_DISABLED".
Ref<UIAlertView> PrintDisabledAlert();
// A general, one-sided job named jobName in the screen's orientation.
Ref<UIPrintInfo> GeneralPrintInfo(const std::string& jobName);

// Class operations only. The flag is read and written on the main thread:
// a call from another thread waits for the main loop to run it.
namespace QuvPrintManager {
void setShouldAllowPrintProcessing(bool allow);
bool shouldAllowPrintProcessing();
// Presents the panel (animated) from the window's top controller, then sets
// the flag. A missing controller is reported; the flag is set anyway.
// Answers whether the panel went up (a second print while one is up is
// refused by the service).
bool iPhonePresentPrintController(UIPrintInteractionController* controller);
bool iPadPresentPrintController(UIPrintInteractionController& controller, UIBarButtonItem& item);
// The completion both use: a job that did not complete clears the flag.
void printCompleted(UIPrintInteractionController&, bool completed, const UIPrintError*);
// Whether the calling thread is the main thread.
bool isMainThread();
} // namespace QuvPrintManager

// The print service's renderer over a printable view: nothing reaches the
// view while the flag is NO.
class OfficeDocumentPrintPageRenderer final : public UIPrintPageRenderer {
public:
    // view must implement OfficeDocumentPrintingProtocol to be drawn.
    static Ref<OfficeDocumentPrintPageRenderer> initWithView(UIView* view);
    ~OfficeDocumentPrintPageRenderer() override;

    UIView* printView() const { return m_view.get(); }
    void setPrintView(UIView* view);

    // The printable height less the bands, cut toward zero (0 when the
    // bands take it all).
    int32_t pageHeight() const;
    int64_t numberOfPages() override;
    void prepareForDrawingPages(UIPageRange range) override;
    // A page whose own paper is the other way round from the printer's.
    bool isPageTurnedAtIndex(int64_t index) override;
    void drawContentForPageAtIndex(int64_t index, const GraphicsRect& contentRect) override;
    void finishedPrinting() override;

private:
    OfficeDocumentPrintPageRenderer() = default;
    OfficeDocumentPrintingProtocol* printable() const;
    RefPtr<UIView> m_view;
};

// The PDF a printable view draws, page by page, each page's box its own
// paper (or the PDF's default page where the view gives none), a page of
// other paper laid out at its own height. Null
// printable: one empty page; a printable that prints nothing without pages
// and has none: no bytes, and notice says so. notice gets a line when the pages are cut at
// kMaxPrintPages. Empty when the PDF could not be made.
std::vector<uint8_t> DrawPrintableAsPDF(OfficeDocumentPrintingProtocol* printable, std::string* notice = nullptr);

} // namespace kelmo
