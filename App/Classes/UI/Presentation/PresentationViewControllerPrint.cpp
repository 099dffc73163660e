// The presentation screen's printout: Print and the PDF export reach the
// deck through a print view of its own, two slides a page at the ratio of
// the slide on show.

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/Printing/SlideHandoutPrintView.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Platform/UI/Print/UIPrintInfo.h"
#include "Platform/UI/Print/UIPrintInteractionController.h"

#include <cmath>

namespace kelmo {

UIView* PresentationViewController::printableObject()
{
    // The entry, not the screen: a print job may outlive the screen, and
    // the deck read again after an undo is the entry's new document.
    RefPtr<SpreadSheetObject> entry = sheet;
    double ratio = 0;
    if (_singleSlideView) {
        const GraphicsRect frame = _singleSlideView->frame();
        if (std::isfinite(frame.width) && std::isfinite(frame.height) && frame.width > 0 && frame.height > 0)
            ratio = frame.width / frame.height;
    }
    m_printView = SlideHandoutPrintView::Create(
        [entry]() -> PresentationDocument* {
            return entry && entry->workbook ? entry->workbook->GetPresentation() : nullptr;
        },
        [ratio] { return ratio; });
    return m_printView.get();
}

bool PresentationViewController::presentPrintInteractionController(UIPrintInteractionController& controller)
{
    // Two slides stack on an upright page: a job marked landscape (the
    // screen's way) would turn the pages on the paper.
    if (controller.printInfo)
        controller.printInfo->orientation = UIPrintInfo::Orientation::kPortrait;
    return AbstractOfficeDocumentViewController::presentPrintInteractionController(controller);
}

} // namespace kelmo
