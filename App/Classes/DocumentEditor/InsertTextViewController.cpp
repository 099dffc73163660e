/*
 * Puts up a text view with a Done button and reports back to a delegate when Done is tapped.
 * loadView builds the views and routes the button to didInsertTextItem, which passes the
 * controller itself, so the typed text and the stored range can be read during that call. No
 * member points at the text view: textView finds it by tag each time, and GetText goes through it.
 */
#include "App/Classes/DocumentEditor/InsertTextViewController.h"

#include "Engine/Document/Tree/DocumentPosition.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITextView.h"

namespace kelmo {

InsertTextViewController::~InsertTextViewController() = default;

void InsertTextViewController::SetSelectionRange(const DocumentRange& range)
{
    m_pRange = range.Clone();
}

UITextView* InsertTextViewController::textView()
{
    // Asking isViewLoaded first keeps a mere read of the text from reaching for a view that has
    // not been made yet.
    return isViewLoaded() ? dynamic_cast<UITextView*>(view()->viewWithTag(kTextViewTag)) : nullptr;
}

std::u16string InsertTextViewController::GetText()
{
    UITextView* text = textView();
    // An empty result means either no view or nothing typed; the caller cannot tell which.
    return text ? text->text() : std::u16string();
}

void InsertTextViewController::loadView()
{
    GraphicsSize size = contentSizeForViewInPopover();
    // The popover size counts only on a pad and only with both sides positive: 320 by 0 falls back
    // to the screen's bounds.
    if (DeviceInfo::Idiom() != DeviceInfo::InterfaceIdiom::Pad || !(size.width > 0 && size.height > 0))
        size = { UIScreen::mainScreen().bounds().width, UIScreen::mainScreen().bounds().height };
    Ref<UIView> root = UIView::Create({ 0, 0, size.width, size.height });
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    InsertTextViewController* self = this;
    Ref<UIBarButtonItem> done = UIBarButtonItem::itemWithBarButtonSystemItem(
        kUIBarButtonSystemItemDone, [self](UIBarButtonItem&) { self->didInsertTextItem(); });
    setNavigationItemRightBarButtonItem(done.get());
    // Starts 2 points down and is 2 shorter, so its bottom still meets the root's.
    Ref<UITextView> text = UITextView::Create({ 0, 2, size.width, size.height - 2 });
    text->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    text->setTag(kTextViewTag);
    text->setFont(Font::CreateWithUTF8("ArialMT", kFontSize));
    root->addSubview(*text);
    setView(root);
    // The keyboard comes up with the panel.
    text->becomeFirstResponder();
}

void InsertTextViewController::didInsertTextItem()
{
    // The delegate may let go of the last outside reference, and the members are still read after
    // its call.
    Ref<InsertTextViewController> protect(*this);
    if (m_delegate)
        m_delegate->didInsertTextItem(*this);
    // Shown modally in its navigation controller (the phone): that goes.
    UIViewController* shown = navigationController() ? static_cast<UIViewController*>(navigationController()) : this;
    // Without a presenter nothing is dismissed here; telling the delegate is then the whole
    // effect.
    if (UIViewController* presenter = shown->presentingViewController())
        presenter->dismissViewControllerAnimated(true);
}

void InsertTextViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // Now in a window: the keyboard comes up with the panel.
    if (UITextView* text = textView())
        text->becomeFirstResponder();
}

} // namespace kelmo
