/*
 * Looks up the app's localized texts, turns a character style into a platform font, and puts up
 * alerts and the PDF documents the program carries. The licence, privacy and open-source entries
 * hand a title key and a resource name to PushPDFFileOnViewController, which presents the viewer
 * or, when the bytes are absent, shows an alert and returns false. The user guide goes the same
 * way when its PDF is present and to the help pages otherwise.
 */
#include "App/Classes/UI/Shell/InformationScreens.h"

#include "App/Classes/Adaptors/QuvWordAdaptors.h"
#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/UI/Shell/SettingsViewController.h"
#include "App/Classes/UI/SmallShell/HelpViewController.h"
#include "App/Classes/iPhone/QuvPDFViewController.h"
#include "App/Classes/iPhone/SharedHelpers.h"

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIAlertView.h"

namespace kelmo {

namespace {

std::string InformationText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

} // namespace

Ref<String> AppCopyrightString()
{
    return Bundle::LocalizedString(u"COPYRIGHT_NOTICE", u"Quv_Localizable");
}

// The size goes in by address, so the name lookup can change it, and the font is made with
// whatever size comes back. A null name becomes an empty one, so Font::Create gets a string in
// either case.
Ref<Font> fontFromCharacterStyle(const CharacterStyle& style)
{
    float size = float(style.GetFontSize());
    RefPtr<String> name
        = iPhoneFontNameFromIndexAndStyle(QuvAdaptors::fontIndex(style), style.GetBold(), style.GetItalic(), &size);
    return Font::Create(name ? name.get() : String::Create(u"").get(), size);
}

void ShowMessage(const std::string& title, const std::string& message)
{
    // Looked up on the first call and kept for the life of the process.
    static const std::string kOK = InformationText(u"OK");
    UIAlertView::alertWithTitle(title, message, nullptr, &kOK, {})->show();
}

bool PushPDFFileOnViewController(
    UIViewController& controller, std::u16string_view titleKey, const std::string& resourceName)
{
    std::optional<std::string_view> bytes = SettingsViewController::LegalDocumentBytes(resourceName);
    if (!bytes) {
        ShowMessage(InformationText(titleKey), InformationText(u"The document is not part of this build."));
        return false;
    }
    Ref<QuvPDFViewController> viewer = QuvPDFViewController::initWithData(
        Data::Create(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size())));
    Ref<BaseNavigationController> navigation = BaseNavigationController::controllerWithRootViewController(*viewer);
    modernStyle(*navigation);
    setCustomNavTitle(String::CreateFromUTF8Lossy(InformationText(titleKey)).get(), viewer->navigationItem(),
        GraphicsColor { 1, 1, 1, 1 });
    viewer->title = InformationText(titleKey);
    // Done takes the document down again.
    UIViewController* shown = navigation.get();
    // The handler holds a bare pointer, so the button does not keep the navigation controller
    // alive.
    Ref<UIBarButtonItem> done = UIBarButtonItem::itemWithBarButtonSystemItem(
        kUIBarButtonSystemItemDone, [shown](UIBarButtonItem&) { shown->dismissViewControllerAnimated(true); });
    viewer->navigationItem().setRightBarButtonItem(done.get());
    // The bar was made by the style above: it shows the items set since.
    navigation->navigationBar().reloadItems();
    controller.presentViewController(*navigation, true);
    return true;
}

bool ShowEULA(UIViewController& controller)
{
    return PushPDFFileOnViewController(controller, u"End User License Agreement", "eula");
}

bool ShowPrivacyPolicy(UIViewController& controller)
{
    return PushPDFFileOnViewController(controller, u"Privacy Policy", "privacy");
}

bool ShowUserGuide(UIViewController& controller)
{
    // Asked first so that a missing guide leads to the help pages without the alert
    // PushPDFFileOnViewController would show.
    if (SettingsViewController::LegalDocumentBytes("User guide"))
        return PushPDFFileOnViewController(controller, u"User Guide", "User guide");
    return ShowHelp(controller);
}

bool ShowOpenSourceStatement(UIViewController& controller)
{
    return PushPDFFileOnViewController(controller, u"Open Source Statement", "oss");
}

} // namespace kelmo
