/*
 * Shows the crash offer as a box centred over a dimmed background, and turns a yes into a mail
 * that carries the stored crash record. setup builds the box, and the button handlers either empty
 * the record or start the mail; both ways end in removeMessageBox, which tells the owner through
 * removeDelegate. The record in the settings store is the state they share: a yes leaves it in
 * place until the composer finishes, a no empties it at once. The recorded file is looked up once
 * for the box and again for the mail.
 */
#include "App/Classes/UI/EditorBase/MessageView.h"

#include "App/Classes/Animations/Jub/FontAdditions.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/PageView/SelectionHandleImage.h"
#include "App/Classes/UI/EditorBase/EditorAlertPanel.h"
#include "App/Classes/UI/EditorBase/ExceptionHandler.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/OtherSources/EditionSwitches.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIWindow.h"

#include <map>

namespace kelmo {

namespace {

// Holds the one presenter that all message views share. It is empty until setComposerPresenter is
// called, and the mail then falls back to the key window.
std::function<UIViewController*()>& Presenter()
{
    static std::function<UIViewController*()> presenter;
    return presenter;
}

std::u16string Text(std::u16string_view key)
{
    return std::u16string(Bundle::LocalizedString(key, u"Quv_Localizable")->View());
}

RefPtr<UIImage> ReportImage(const std::string& name)
{
    static std::map<std::string, RefPtr<UIImage>> s_images;
    // Misses are cached too: a name that yields no image is stored as null, so the resource table
    // is not searched for it again.
    if (auto it = s_images.find(name); it != s_images.end())
        return it->second;
    RefPtr<UIImage> image;
    // The table ends at an entry without a name. The search also stops at the first image made, so
    // an entry that matches but cannot be decoded does not end it.
    for (const EmbeddedResource* r = GeneratedAppImages(); r && r->name && !image; ++r) {
        if (name == r->name)
            image = UIImage::CreateWithData(
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(r->data), r->size), 2);
    }
    s_images.emplace(name, image);
    return image;
}

bool IsPad()
{
    return UIScreen::mainScreen().idiom() == UIUserInterfaceIdiom::kPad;
}

Ref<Font> HelveticaNeue(double size, bool bold)
{
    return fontWithName(String::Create(u"Helvetica Neue").get(), size, bold ? 2u : 0u);
}

std::u16string LastComponent(std::u16string_view path)
{
    // "/Docs/a.docx" gives "a.docx", a path without a slash is returned whole, and one that ends
    // in a slash gives an empty name.
    const size_t slash = path.rfind(u'/');
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

constexpr GraphicsColor kBoxGray { 0.8, 0.8, 0.8, 1 };
constexpr GraphicsColor kTitleGray { 0.5, 0.5, 0.5, 1 };
constexpr GraphicsColor kWhite { 1, 1, 1, 1 };

} // namespace

MessageView::MessageView() : UIView(UIScreen::mainScreen().bounds()) { }

MessageView::~MessageView() = default;

Ref<MessageView> MessageView::init()
{
    Ref<MessageView> view = adoptRef(new MessageView());
    view->setup();
    return view;
}

void MessageView::setComposerPresenter(std::function<UIViewController*()> presenter)
{
    Presenter() = std::move(presenter);
}

const OfficeFileManager& MessageView::defaults() const
{
    return OfficeFileManager::defaultManager();
}

// Gives the recorded path if it is absolute, has no ".." component and names an existing file that
// is not a directory; otherwise null. setup uses it to decide on the check box, and the mail asks
// again because the file may have gone in the meantime.
RefPtr<String> MessageView::recordedFile() const
{
    RefPtr<String> path = defaults().stringForKey(String::Create(u"exception_filepath"));
    if (!path || path->View().empty() || path->View()[0] != u'/')
        return nullptr;
    // The record's own container path, never a file of the same name
    // elsewhere; ".." could name a file the record never held.
    const std::u16string_view view = path->View();
    // Whole components are compared, so "/a/../b" is refused at its third component, after "" and
    // "a", while "/a..b/c" passes.
    for (size_t start = 0; start <= view.size();) {
        const size_t end = std::min(view.find(u'/', start), view.size());
        if (view.substr(start, end - start) == u"..")
            return nullptr;
        start = end + 1;
    }
    bool isDirectory = false;
    if (!defaults().fileExistsAtPath(*path, &isDirectory) || isDirectory)
        return nullptr;
    return path;
}

void MessageView::setup()
{
    for (UIView* child : subviews())
        child->removeFromSuperview();
    // The box starts unticked, and m_checkBox stays null unless a recorded file is found below,
    // which is why checkboxClick tests it.
    isAttachmentSelected = false;
    m_checkBox = nullptr;
    setFrame(UIScreen::mainScreen().bounds());
    setBackgroundColor(std::nullopt);
    setShadowOffset({ 10, 15 });
    setShadowRadius(5);
    setShadowOpacity(0.2);
    setClipsToBounds(false);
    setAutoresizingMask(kUIViewAutoresizingFlexibleLeftMargin | kUIViewAutoresizingFlexibleTopMargin);

    m_bgView = UIView::Create(bounds());
    m_bgView->setBackgroundColor(GraphicsColor { 0.5, 0.5, 0.5, 0.3 });
    addSubview(*m_bgView);

    const bool pad = IsPad();
    // W and H are the box's size and M is the margin outside the two answer buttons. On a pad "No"
    // starts at 90 and "Yes" at 500 - 90 - 100 = 310; on a phone they start at 30 and 170.
    const double W = pad ? 500 : 300;
    const double H = pad ? 290 : 270;
    const double M = pad ? 90 : 30;
    m_messageBox = UIView::Create({ 0, 0, W, H });
    m_messageBox->setBackgroundColor(kBoxGray);
    addSubview(*m_messageBox);

    Ref<UILabel> title = UILabel::Create({ 0, 0, W, 40 });
    title->setTag(kTitleTag);
    title->setText(Text(u"Send Crash Report"));
    title->setFont(HelveticaNeue(18, true));
    title->setTextColor(kWhite);
    title->setTextAlignment(StringDrawing::Alignment::kCenter);
    title->setBackgroundColor(kTitleGray);
    m_messageBox->addSubview(*title);

    // The button is 28 wide and starts at W - 34, which leaves 6 at the right edge, the same as at
    // the top.
    Ref<UIButton> close = UIButton::Create({ W - 34, 6, 28, 28 });
    close->setTag(kCloseTag);
    close->setImage(ReportImage("i_close.png"));
    // The button lies inside this view, so its action holds a bare this; a counted reference would
    // make the view keep itself alive. The other buttons do the same.
    close->addTarget([this](UIControl&, UIEvent*) { closeClick(); }, kUIControlEventTouchUpInside);
    m_messageBox->addSubview(*close);

    const std::u16string app(AppName()->View());
    RefPtr<MutableString> message = MobileHelper::Replace(
        String::Create(
            Text(u"We’re sorry that {0} quit unexpectedly! Would you like to send a report to the {0} team?"))
            .get(),
        String::Create(u"{0}").get(), String::Create(app).get(), false);
    Ref<UILabel> text = UILabel::Create({ 20, 50, W - 40, 100 });
    text->setTag(kMessageTag);
    text->setText(message ? std::u16string(message->View()) : std::u16string());
    text->setFont(HelveticaNeue(17, false));
    text->setTextColor(kWhite);
    // The text is 460 wide on a pad but 260 on a phone, so the phone gets a fourth line.
    text->setNumberOfLines(pad ? 3 : 4);
    m_messageBox->addSubview(*text);

    if (RefPtr<String> file = recordedFile()) {
        m_checkBox = UIButton::Create({ 20, 160, 36, 36 });
        m_checkBox->setTag(kCheckBoxTag);
        m_checkBox->setImage(ReportImage("box.png"));
        m_checkBox->addTarget([this](UIControl&, UIEvent*) { checkboxClick(); }, kUIControlEventTouchUpInside);
        m_messageBox->addSubview(*m_checkBox);
        Ref<UILabel> label = UILabel::Create({ 70, 150, W - 70, 60 });
        label->setTag(kCheckBoxLabelTag);
        // The label shows the file's name without its folders.
        label->setText(Text(u"Also send the file that caused the crash") + u"\n(" + LastComponent(file->View()) + u")");
        label->setFont(HelveticaNeue(16, false));
        label->setTextColor(kWhite);
        label->setBackgroundColor(std::nullopt);
        label->setNumberOfLines(2);
        label->setAdjustsFontSizeToFitWidth(true);
        m_messageBox->addSubview(*label);
    }

    Ref<UIButton> no = UIButton::Create({ M, H - 50, 100, 40 });
    no->setTag(kNoTag);
    no->setTitle(Text(u"No, thanks"));
    no->addTarget([this](UIControl&, UIEvent*) { nothanksClick(); }, kUIControlEventTouchUpInside);
    m_messageBox->addSubview(*no);
    Ref<UIButton> yes = UIButton::Create({ W - M - 100, H - 50, 100, 40 });
    yes->setTag(kYesTag);
    yes->setTitle(Text(u"Yes"));
    yes->addTarget([this](UIControl&, UIEvent*) { sendClick(); }, kUIControlEventTouchUpInside);
    m_messageBox->addSubview(*yes);
    // Centres the box now, from the screen's bounds if there is no parent yet.
    layoutSubviews();
}

void MessageView::layoutSubviews()
{
    // The view follows its parent's size, and the box keeps its own size and is centred again: in
    // 1024 by 768 a 500 by 290 box lands at 262, 239.
    if (UIView* parent = superview())
        setFrame(parent->bounds());
    if (m_bgView)
        m_bgView->setFrame(bounds());
    if (m_messageBox) {
        const GraphicsRect box = m_messageBox->frame();
        m_messageBox->setFrame(
            { (bounds().width - box.width) / 2, (bounds().height - box.height) / 2, box.width, box.height });
    }
}

void MessageView::checkboxClick()
{
    isAttachmentSelected = !isAttachmentSelected;
    if (m_checkBox)
        m_checkBox->setImage(ReportImage(isAttachmentSelected ? "boxSelected.png" : "box.png"));
}

void MessageView::sendClick()
{
    // removeMessageBox may drop the last references to this view, from its parent or through
    // removeDelegate, so one is held to the end.
    Ref<MessageView> protect(*this);
    if (MFMailComposeViewController::canSendMail()) {
        displayComposerSheetWithAttachment(isAttachmentSelected);
    } else {
        static const std::string kOK = Bundle::LocalizedString(u"OK", u"Quv_Localizable")->UTF8();
        Ref<UIAlertView> alert
            = UIAlertView::alertWithTitle(Bundle::LocalizedString(u"COMPOSE_FAILED", u"Quv_Localizable")->UTF8(),
                Bundle::LocalizedString(u"FAIL_OPEN_COMPOSE_VIEW", u"Quv_Localizable")->UTF8(), nullptr, &kOK, {});
        EditorAlertPanel::TakeDown(m_alertCard);
        // The card goes onto the parent, and before removeMessageBox runs, because afterwards
        // superview() is null. The record is not emptied on this path, so the report can be
        // offered again.
        m_alertCard = EditorAlertPanel::Present(superview(), *alert);
        alert->setHandler([this](UIAlertView&, long) { EditorAlertPanel::TakeDown(m_alertCard); });
    }
    removeMessageBox();
}

void MessageView::nothanksClick()
{
    Ref<MessageView> protect(*this);
    // Emptying the record is what keeps a declined report from being offered again.
    resetExceptionDetails(&defaults());
    removeMessageBox();
}

void MessageView::closeClick()
{
    nothanksClick();
}

void MessageView::removeMessageBox()
{
    removeFromSuperview();
    // Calling an empty std::function throws, so a view without an owner's callback skips it. By
    // the time the callback runs, the view has left its parent.
    if (removeDelegate)
        removeDelegate();
}

void MessageView::displayComposerSheetWithAttachment(bool attach)
{
    const OfficeFileManager& store = defaults();
    Ref<MFMailComposeViewController> composer = MFMailComposeViewController::Create();
    composer->setMailComposeDelegate(this);
    composer->setSubject("Error Report for " + AppName()->UTF8() + " " + AppProductVersion(true)->UTF8());
    RefPtr<String> file = recordedFile();
    // The body ends its list with an open "- " for the person to fill in. With a recorded file the
    // list first gets "Opened file" and the file's name, whether or not the file is attached.
    std::u16string body = Text(u"Steps before application crashed:") + u"\n- ";
    if (file)
        body += Text(u"Opened file") + u" " + LastComponent(file->View()) + u"\n- ";
    // details is null when the record holds neither reason nor info, and the mail then ends after
    // the blank lines.
    RefPtr<String> details = exceptionDetails(&store, true);
    body += u"\n\n\n" + std::u16string(details ? details->View() : u"");
    composer->setMessageBody(String::Create(body)->UTF8(), false);
    if (attach && file) {
        // If the file cannot be read, the mail still goes up without the attachment.
        if (RefPtr<Data> bytes = store.readSecureFile(*file)) {
            // The MIME table's type for every extension, PDF included: a
            // PDF sent as text would show as bytes.
            Ref<String> type = MobileHelper::GetFileMimeType(file.get());
            composer->addAttachmentData(
                bytes->Span(), type->UTF8(), String::Create(LastComponent(file->View()))->UTF8());
        }
    }
    composer->setToRecipients({ GetFeedbackEmail(IsPad()) });
    m_composer = composer.get();
    // The presenter that was set comes first, then the key window's root controller. With neither,
    // nothing is shown and the record stays in the store.
    UIViewController* presenter = Presenter() ? Presenter()() : nullptr;
    if (!presenter) {
        UIWindow* window = UIWindow::keyWindow();
        presenter = window ? window->rootViewController() : nullptr;
    }
    if (presenter)
        presenter->presentViewController(*composer, true);
}

void MessageView::mailComposeController(
    MFMailComposeViewController& controller, MFMailComposeResult, const ContainerError*)
{
    Ref<MessageView> protect(*this);
    // m_composer may be the last reference to the controller and is cleared in the completion
    // below, so the controller is kept alive through its own dismissal.
    Ref<MFMailComposeViewController> keep(controller);
    // The completion holds its own reference to this view, since it may run after this method has
    // returned. The result is not consulted: a cancelled mail empties the record just as a sent
    // one does.
    controller.dismissViewControllerAnimated(true, [protect] {
        resetExceptionDetails(&protect->defaults());
        protect->m_composer = nullptr;
    });
}

} // namespace kelmo
