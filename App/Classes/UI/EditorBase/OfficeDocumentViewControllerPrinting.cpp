// The editor base's printing under the print policy, and its PDF export.

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/EditorBase/EditorBaseLimits.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentPrinting.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Print/UIPrintInfo.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"

namespace kelmo {

namespace {

std::string PrintText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

std::u16string PrintExtensionOf(const String* path)
{
    if (!path)
        return {};
    const std::u16string_view whole = path->View();
    const size_t slash = whole.rfind(u'/');
    const std::u16string_view last = slash == std::u16string_view::npos ? whole : whole.substr(slash + 1);
    const size_t dot = last.rfind(u'.');
    return dot == std::u16string_view::npos || dot == 0 ? std::u16string() : std::u16string(last.substr(dot + 1));
}

} // namespace

PolicyPrintRoute PrintRouteUnderPolicy()
{
    if (!IsFeatureEnabled(kFeaturePrinting))
        return PolicyPrintRoute::kRefused;
    switch (ApplicationPolicyValue("allowPrinting")) {
    case 1:
        return PolicyPrintRoute::kPanel;
    case 2:
        return PolicyPrintRoute::kSecure;
    default:
        // Off, or a value no route serves: the person is told rather than
        // left with a Print that does nothing.
        return PolicyPrintRoute::kRefused;
    }
}

Ref<UIAlertView> PrintDisabledAlert()
{
    const std::string ok = PrintText(u"OK");
    return UIAlertView::alertWithTitle(
        PrintText(u"Feature disabled"), PrintText(u"PRINT_FEATURE_DISABLED"), nullptr, &ok, {});
}

Ref<UIPrintInfo> GeneralPrintInfo(const std::string& jobName)
{
    Ref<UIPrintInfo> info = UIPrintInfo::printInfo();
    info->outputType = UIPrintInfo::OutputType::kGeneral;
    info->jobName = jobName;
    info->duplex = UIPrintInfo::Duplex::kNone;
    const UIInterfaceOrientation orientation = UIScreen::mainScreen().orientation();
    info->orientation = orientation == UIInterfaceOrientation::kLandscapeLeft
            || orientation == UIInterfaceOrientation::kLandscapeRight
        ? UIPrintInfo::Orientation::kLandscape
        : UIPrintInfo::Orientation::kPortrait;
    return info;
}

// The print panel's delegate: the bars darken while the printer options
// show and lighten after, each change on a later pass of the loop.
class AbstractOfficeDocumentViewController::PrintTint final : public UIPrintInteractionControllerDelegate {
public:
    explicit PrintTint(AbstractOfficeDocumentViewController& editor) : m_editor(editor) { }
    // The shared print service outlives the editor: it forgets this delegate.
    ~PrintTint() override
    {
        UIPrintInteractionController& controller = UIPrintInteractionController::sharedPrintController();
        if (controller.delegate == this)
            controller.delegate = nullptr;
    }
    void printInteractionControllerWillPresentPrinterOptions(UIPrintInteractionController&) override
    {
        tint(GraphicsColor { 0, 0, 0, 1 });
    }
    void printInteractionControllerDidDismissPrinterOptions(UIPrintInteractionController&) override
    {
        tint(GraphicsColor { 1, 1, 1, 1 });
    }

private:
    void tint(GraphicsColor color)
    {
        Ref<AbstractOfficeDocumentViewController> editor(m_editor);
        UIApplication::runLoop().Perform([editor, color] {
            if (UINavigationController* navigation = editor->navigationController())
                navigation->navigationBar().setTintColor(color);
        });
    }
    AbstractOfficeDocumentViewController& m_editor;
};

void AbstractOfficeDocumentViewController::printView(UIView* view)
{
    Ref<AbstractOfficeDocumentViewController> protect(*this);
    m_printNotice.clear();
    const PolicyPrintRoute route = PrintRouteUnderPolicy();
    if (route == PolicyPrintRoute::kRefused) {
        presentAlert(*PrintDisabledAlert());
        dismissExistingPopovers();
        hideKeyboard();
        return;
    }
    if (route == PolicyPrintRoute::kPanel) {
        UIPrintInteractionController& controller = UIPrintInteractionController::sharedPrintController();
        // A print already up is left as it is: the new one is refused.
        if (controller.isPresented() || controller.isJobRunning())
            return;
        Ref<UIPrintInfo> info = GeneralPrintInfo(title);
        controller.printInfo = info.get();
        controller.printFormatter = nullptr;
        Ref<OfficeDocumentPrintPageRenderer> renderer = OfficeDocumentPrintPageRenderer::initWithView(view);
        // The document's first paper, chosen where the printer has it (the
        // printer's default otherwise).
        if (auto* printable = dynamic_cast<OfficeDocumentPrintingProtocol*>(view)) {
            const GraphicsSize inches = printable->GetPageSize(0);
            const double width = inches.width * 72;
            const double height = inches.height * 72;
            if (std::isfinite(width) && std::isfinite(height) && width >= 1 && height >= 1)
                renderer->preferredPaperSize
                    = GraphicsSize { std::min(width, kMaxPrintPagePoints), std::min(height, kMaxPrintPagePoints) };
        }
        controller.printPageRenderer = renderer.get();
        // "Save as PDF" (the panel's one destination without a print
        // server) writes into the container's Documents, unless the host
        // named a folder of its own.
        if (controller.saveAsPDFFolder().empty()) {
            const std::string root = OfficeFileManager::defaultManager().Root();
            if (!root.empty())
                controller.setSaveAsPDFFolder(root + "/Documents");
        }
        if (!m_printTint)
            m_printTint = std::make_shared<PrintTint>(*this);
        controller.delegate = m_printTint.get();
        presentPrintInteractionController(controller);
        return;
    }
    // The container's secure print app: a copy written with autosave
    // semantics (the document stays dirty), handed to the root controller.
    if (!sheet || !sheet->isLoaded()) {
        dismissExistingPopovers();
        return;
    }
    Ref<SpreadSheetObject> entry = *sheet;
    auto* root = dynamic_cast<OfficeDocumentRootCallbacks*>(rootViewController);
    // No secure print route to hand a copy to (an editor with no browser):
    // said, as for a value no route serves, rather than nothing at all.
    if (!root) {
        presentAlert(*PrintDisabledAlert());
        dismissExistingPopovers();
        hideKeyboard();
        return;
    }
    if (entry->isDataRef()) {
        if (RefPtr<Data> data = entry->saveWorkbookToDataWithType(entry->dataType.get(), true))
            root->shouldShowPrintInterfaceForData(*data);
    } else {
        const std::u16string extension = PrintExtensionOf(entry->filename.get());
        OfficeFileManager& manager = OfficeFileManager::defaultManager();
        // A container that has not made its temporary folder yet gets it
        // now: the copy has nowhere else to go.
        Ref<String> folder = GetTempFolder();
        bool directory = false;
        if (!manager.fileExistsAtPath(*folder, &directory))
            manager.createDirectoryAtPath(*folder);
        RefPtr<String> temporary = CreateTemporaryFilenameWithExtension(*String::Create(extension));
        if (temporary && entry->saveWorkbookToFilename(temporary.get(), true)) {
            root->shouldShowPrintInterfaceForPath(*temporary);
        } else {
            // The person asked to print: a copy that could not be made is
            // said, not silently dropped.
            saveFailed();
        }
        // The route has sent or copied the file by now.
        if (temporary)
            OfficeFileManager::defaultManager().removeItemAtPath(*temporary);
    }
    dismissExistingPopovers();
}

bool AbstractOfficeDocumentViewController::presentPrintInteractionController(UIPrintInteractionController& controller)
{
    return QuvPrintManager::iPhonePresentPrintController(&controller);
}

bool AbstractOfficeDocumentViewController::saveInPDFFormat(const String& path)
{
    if (!saveAllowed())
        return false;
    Ref<AbstractOfficeDocumentViewController> protect(*this);
    RefPtr<UIView> view = printableObject();
    auto* printable = dynamic_cast<OfficeDocumentPrintingProtocol*>(view.get());
    m_printNotice.clear();
    const std::vector<uint8_t> bytes = DrawPrintableAsPDF(printable, &m_printNotice);
    if (bytes.empty())
        return false;
    return OfficeFileManager::defaultManager().writeSecureFile(path, bytes);
}

} // namespace kelmo
