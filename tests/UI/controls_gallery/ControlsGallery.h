/*
 * Lays the controls out from top to bottom in a window, using a running y that each group moves
 * on, and ties them to one log callback. Button, switch, slider, segment and page events pass
 * through a shared report closure. Field edits build their own line, and scroll, field and text
 * view callbacks arrive at small delegate classes owned by the returned Gallery. Keyboard
 * notifications are observed under the Gallery's address, which its destructor uses to remove
 * them. The string helpers put the JSON together by hand. An empty log silences the output, but
 * the same views are still built.
 */
#pragma once

// The controls gallery: every control in each of its states, in one view
// tree, each action written as one JSON line to the log. The gallery
// program shows it in an X11 window; headless tests build the same tree.

#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UIPageControl.h"
#include "Platform/UI/UIProgressView.h"
#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UISlider.h"
#include "Platform/UI/UISwitch.h"
#include "Platform/UI/UITextField.h"
#include "Platform/UI/UITextView.h"
#include "Platform/UI/UIWindow.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelmo::ControlsGallery {

using Log = std::function<void(const std::string& json)>;

inline std::string Quoted(const std::string& utf8)
{
    std::string out = "\"";
    // The loop variable must be unsigned: as a signed char, the bytes of é would be negative, fall
    // under the 0x20 test and be escaped.
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// Six significant digits without trailing zeros: 13 gives 13, a third gives 0.333333, and 1234567
// gives 1.23457e+06, still a JSON number. The value must be finite, as nan and inf are not JSON.
inline std::string Number(double value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", value);
    return buf;
}

// Tags of the controls a script drives.
enum Tag : long {
    // No tag is 0, because Add takes 0 to mean untagged. The values also stay clear of those in
    // TablesGallery, which start at 201.
    kButton = 101,
    kToggle = 102,
    kSlider = 103,
    kSegments = 104,
    kPages = 105,
    kProgress = 106,
    kSpinner = 107,
    kField = 108,
    kSecureField = 109,
    kTextView = 110,
    kStrip = 111,
};

// A tag of 0 leaves the view's own tag untouched. Build's local Refs end with their scopes, so
// after that the view tree is what has to keep the control alive.
inline void Add(UIView& parent, UIView& view, long tag = 0)
{
    if (tag)
        view.setTag(tag);
    parent.addSubview(view);
}

// What the gallery's logging needs while it shows: its delegates and its
// keyboard observers, which go with it.
struct Gallery {
    // The views get raw pointers to these delegates, so the Gallery must last as long as they can
    // call back. Holding each by unique_ptr keeps its address fixed when a vector grows.
    std::vector<std::unique_ptr<UIScrollViewDelegate>> scrollDelegates;
    std::vector<std::unique_ptr<UITextViewDelegate>> textViewDelegates;
    std::vector<std::unique_ptr<UITextFieldDelegate>> fieldDelegates;
    Gallery() = default;
    // The object's address is the key of its observers, so it must not be duplicated or relocated.
    // Declaring the copy operations deleted also leaves the type without implicit moves.
    Gallery(const Gallery&) = delete;
    Gallery& operator=(const Gallery&) = delete;
    // Must pass the same pointer that Build registers with, gallery.get(). One call covers the
    // four registrations.
    ~Gallery() { NotificationCenter::Default().RemoveObserver(this); }
};

// Order is x, y, width, height, so a rect at 0, 451 of 375 by 216 becomes [0,451,375,216].
inline std::string Frame(const GraphicsRect& r)
{
    return "[" + Number(r.x) + "," + Number(r.y) + "," + Number(r.width) + "," + Number(r.height) + "]";
}

// Fills the window's 375 x 667 points; keep what it returns while the
// gallery shows.
[[nodiscard]] inline std::unique_ptr<Gallery> Build(UIWindow& window, const Log& log)
{
    // Made first because the observers below need its address. Returning the unique_ptr at the end
    // hands over the pointer and leaves the object in place, so the key stays valid.
    auto gallery = std::make_unique<Gallery>();
    // The keyboard's notifications, with their end frames.
    const struct {
        const String* name;
        const char* what;
    } kKeyboard[] = { { &UIKeyboard::kWillShowNotification(), "will show" },
        { &UIKeyboard::kDidShowNotification(), "did show" }, { &UIKeyboard::kWillHideNotification(), "will hide" },
        { &UIKeyboard::kDidHideNotification(), "did hide" } };
    for (const auto& each : kKeyboard) {
        // A copy for the closure, which outlives this table. It goes into the JSON without Quoted,
        // so these texts must need no escaping.
        const std::string what = each.what;
        NotificationCenter::Default().AddObserver(
            gallery.get(), each.name, nullptr, [log, what](const Notification& n) {
                GraphicsRect end;
                UIRectValue::Get(n.UserInfo(), UIKeyboard::kFrameEndUserInfoKey, end);
                if (log)
                    log("{\"keyboard\":\"" + what + "\",\"end\":" + Frame(end) + "}");
            });
    }
    window.setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    // The value has to be finished JSON, such as null, true or a Number, since only the control's
    // name is quoted here. The closure holds its own copy of log, and each target below copies the
    // closure in turn.
    auto report = [log](const std::string& control, unsigned event, const std::string& value) {
        // Compares for equality, so a mask with several event bits set is named "event".
        const char* name = event == kUIControlEventValueChanged ? "changed"
            : event == kUIControlEventTouchUpInside             ? "up-inside"
            : event == kUIControlEventTouchDown                 ? "down"
                                                                : "event";
        if (log)
            log("{\"control\":" + Quoted(control) + ",\"event\":\"" + name + "\",\"value\":" + value + "}");
    };

    // Buttons: system, custom with a background, disabled, highlighted, detail.
    double y = 10;
    // The index ties each title to the state set for it in the loop. Frames start at x 10, 100,
    // 190 and 280, so the last ends at 365, inside the 375 points.
    const char16_t* titles[] = { u"System", u"Highlighted", u"Disabled", u"Selected" };
    for (int i = 0; i < 4; ++i) {
        Ref<UIButton> button = UIButton::buttonWithType(UIButtonType::kSystem);
        button->setTitle(titles[i]);
        button->setFrame({ 10 + 90.0 * i, y, 85, 30 });
        if (i == 1)
            button->setHighlighted(true);
        if (i == 2)
            button->setEnabled(false);
        if (i == 3) {
            button->setSelected(true);
            button->setTitleColor(GraphicsColor { 0.8, 0.1, 0.1, 1 }, kUIControlStateSelected);
        }
        // Only the first button gets the tag, so a lookup by kButton means the plain enabled one.
        Add(window, button, i == 0 ? long(kButton) : 0L);
        // A press carries no value, hence the null. The four buttons share the name "button", so
        // the line does not tell which was pressed.
        button->addTarget([report](UIControl&, UIEvent*) { report("button", kUIControlEventTouchUpInside, "null"); },
            kUIControlEventTouchUpInside);
    }
    y += 40;
    Ref<UIButton> custom = UIButton::buttonWithType(UIButtonType::kCustom);
    custom->setTitle(u"Custom");
    custom->setFrame({ 10, y, 120, 36 });
    custom->setBackgroundColor(GraphicsColor { 0.2, 0.5, 0.3, 1 });
    custom->setContentEdgeInsets({ 0, 10, 0, 10 });
    Add(window, custom);
    Ref<UIButton> detail = UIButton::buttonWithType(UIButtonType::kDetailDisclosure);
    // 7 is (36 - 22) / 2, which centres the 22-point button on the custom one beside it.
    detail->setFrame({ 150, y + 7, 22, 22 });
    Add(window, detail);

    // Switches: off, on, disabled on.
    y += 50;
    for (int i = 0; i < 3; ++i) {
        Ref<UISwitch> toggle = UISwitch::Create({ 10 + 70.0 * i, y });
        // State is set before the target is added, here and for the controls below, so building
        // them cannot write change lines to the log.
        toggle->setOn(i > 0);
        if (i == 2)
            toggle->setEnabled(false);
        Add(window, toggle, i == 0 ? long(kToggle) : 0L);
        // A raw pointer on purpose: the control stores the closure, and a Ref inside it would make
        // the control keep itself alive.
        UISwitch* raw = toggle.get();
        toggle->addTarget(
            [report, raw](UIControl&, UIEvent*) {
                report("switch", kUIControlEventValueChanged, raw->isOn() ? "true" : "false");
            },
            kUIControlEventValueChanged);
    }

    // Sliders: 1 ... 25 at 13, and a disabled one.
    y += 45;
    Ref<UISlider> slider = UISlider::Create({ 10, y, 250, 31 });
    slider->setMinimumValue(1);
    slider->setMaximumValue(25);
    // Follows the limits, so that 13 is already in range when it is set. It is the middle of 1 to
    // 25, which puts the thumb halfway.
    slider->setValue(13);
    Add(window, slider, kSlider);
    UISlider* rawSlider = slider.get();
    slider->addTarget([report, rawSlider](UIControl&,
                          UIEvent*) { report("slider", kUIControlEventValueChanged, Number(rawSlider->value())); },
        kUIControlEventValueChanged);
    y += 36;
    Ref<UISlider> disabledSlider = UISlider::Create({ 10, y, 250, 31 });
    disabledSlider->setValue(0.3);
    disabledSlider->setEnabled(false);
    Add(window, disabledSlider);

    // Segments: three titles with one selected; 120 and 40 wide with a
    // disabled segment; momentary.
    y += 45;
    Ref<UISegmentedControl> segments
        = UISegmentedControl::CreateWithTitles({ u"Day", u"Week", u"Month" }, { 10, y, 300, 29 });
    segments->setSelectedSegmentIndex(0);
    Add(window, segments, kSegments);
    UISegmentedControl* rawSegments = segments.get();
    segments->addTarget(
        [report, rawSegments](UIControl&, UIEvent*) {
            report("segments", kUIControlEventValueChanged, std::to_string(rawSegments->selectedSegmentIndex()));
        },
        kUIControlEventValueChanged);
    y += 39;
    Ref<UISegmentedControl> sized
        = UISegmentedControl::CreateWithTitles({ u"Wide", u"Off", u"Rest" }, { 10, y, 300, 30 });
    sized->setSegmentedControlStyle(UISegmentedControlStyle::kBar);
    // Arguments are the width, then the segment's index. The third segment gets no width of its
    // own.
    sized->setWidth(120, 0);
    sized->setWidth(40, 1);
    sized->setEnabledForSegmentAtIndex(false, 1);
    sized->setSelectedSegmentIndex(2);
    sized->setTintColor({ 0.55, 0.27, 0.07, 1 });
    Add(window, sized);

    // Page controls: 5 pages at the second on grey; 13.132's colours.
    y += 45;
    Ref<UIView> strip = UIView::Create({ 0, y, 375, 37 });
    strip->setBackgroundColor(GraphicsColor { 0.35, 0.35, 0.4, 1 });
    Add(window, strip);
    // Sits inside the strip, so its frame is in the strip's coordinates and starts at 0, not at y.
    Ref<UIPageControl> pages = UIPageControl::Create({ 0, 0, 375, 37 });
    pages->setNumberOfPages(5);
    // Pages count from 0, so 1 is the second, and the page count is set first so that this page
    // exists.
    pages->setCurrentPage(1);
    Add(strip, pages, kPages);
    UIPageControl* rawPages = pages.get();
    pages->addTarget(
        [report, rawPages](UIControl&, UIEvent*) {
            report("pages", kUIControlEventValueChanged, std::to_string(rawPages->currentPage()));
        },
        kUIControlEventValueChanged);
    y += 42;
    Ref<UIPageControl> colored = UIPageControl::Create({ 0, y, 375, 37 });
    colored->setNumberOfPages(3);
    // Dividing by 255.0 keeps the fractions: 141 / 255.0 is about 0.553, where integer division
    // would give 0.
    colored->setPageIndicatorTintColor({ 141 / 255.0, 203 / 255.0, 150 / 255.0, 1 });
    colored->setCurrentPageIndicatorTintColor(UIControlColors::kWhite);
    colored->setBackgroundColor(GraphicsColor { 0.1, 0.3, 0.15, 1 });
    Add(window, colored);

    // Progress: default at a third, bar style full; spinners of each style.
    y += 50;
    Ref<UIProgressView> progress = UIProgressView::Create(UIProgressViewStyle::kDefault, { 10, y, 250, 2 });
    progress->setProgress(1.0 / 3);
    Add(window, progress, kProgress);
    y += 12;
    Ref<UIProgressView> bar = UIProgressView::Create(UIProgressViewStyle::kBar, { 10, y, 250, 2 });
    bar->setProgress(1);
    bar->setProgressTintColor({ 0.8, 0.3, 0.1, 1 });
    Add(window, bar);
    y += 14;
    // A strip of three pages (the spinners on the first), paged.
    Ref<UIScrollView> dark = UIScrollView::Create({ 0, y, 375, 50 });
    dark->setBackgroundColor(GraphicsColor { 0.2, 0.2, 0.25, 1 });
    // Three widths of 375 give 1125 points. The height equals the view's own, so the content
    // extends beyond it only sideways.
    dark->setContentSize({ 375 * 3, 50 });
    dark->setPagingEnabled(true);
    for (int page = 1; page < 3; ++page) {
        // Page 0 is left to the spinners. The blocks start at 395 and 770, and with a width of 335
        // they leave 20 points free on both sides of their page.
        Ref<UIView> block = UIView::Create({ 375.0 * page + 20, 10, 335, 30 });
        // Gives 0.3, 0.5, 0.6 on page 1 and 0.6, 0.5, 0.3 on page 2, so a screenshot shows which
        // page is in view.
        block->setBackgroundColor(GraphicsColor { 0.3 * page, 0.5, 0.9 - 0.3 * page, 1 });
        dark->addSubview(block);
    }
    Add(window, dark, kStrip);
    class StripLog final : public UIScrollViewDelegate {
    public:
        explicit StripLog(Log log) : m_log(std::move(log)) { }
        // Only x is logged, as the strip has no extra height to scroll. Resting on the second page
        // gives the value 375.
        void scrollViewDidScroll(UIScrollView& view) override
        {
            if (m_log)
                m_log(
                    "{\"control\":\"strip\",\"event\":\"scrolled\",\"value\":" + Number(view.contentOffset().x) + "}");
        }

    private:
        Log m_log;
    };
    // The gallery takes ownership first, then the view gets the raw pointer from back().
    gallery->scrollDelegates.push_back(std::make_unique<StripLog>(log));
    dark->setDelegate(gallery->scrollDelegates.back().get());
    const UIActivityIndicatorViewStyle styles[]
        = { UIActivityIndicatorViewStyle::kWhiteLarge, UIActivityIndicatorViewStyle::kWhite };
    for (int i = 0; i < 2; ++i) {
        Ref<UIActivityIndicatorView> spinner = UIActivityIndicatorView::Create(styles[i]);
        // Centres are in the strip's content, at x 30 and 90 and half its height of 50, so the
        // spinners scroll away with the first page.
        spinner->setCenter({ 30 + 60.0 * i, 25 });
        Add(dark, spinner, i == 0 ? long(kSpinner) : 0L);
        spinner->startAnimating();
    }
    // Text fields: each border with a placeholder or text, secure entry,
    // the clear button.
    y += 60;
    class FieldLog final : public UITextFieldDelegate {
    public:
        FieldLog(Log log, int index) : m_log(std::move(log)), m_index(index) { }
        void textFieldDidBeginEditing(UITextField&) override { note("did begin"); }
        void textFieldDidEndEditing(UITextField&) override { note("did end"); }
        // The comma operator writes the line first and then returns true, the answer to whether
        // Return may proceed.
        bool textFieldShouldReturn(UITextField&) override { return note("should return"), true; }

    private:
        // The index tells the fields apart, as field0 to field3. The call's name is not escaped,
        // so it must stay plain text.
        void note(const char* what)
        {
            if (m_log)
                m_log("{\"delegate\":\"field" + std::to_string(m_index) + "\",\"call\":\"" + what + "\"}");
        }
        Log m_log;
        int m_index;
    };
    const UITextBorderStyle borders[] = { UITextBorderStyle::kRoundedRect, UITextBorderStyle::kLine,
        UITextBorderStyle::kBezel, UITextBorderStyle::kNone };
    for (int i = 0; i < 4; ++i) {
        // Two columns 180 apart and two rows 40 apart: i = 3 gives column 1, row 1, so x 190 and y
        // + 40.
        Ref<UITextField> field = UITextField::Create({ 10 + 180.0 * (i % 2), y + 40.0 * (i / 2), 170, 31 });
        field->setBorderStyle(borders[i]);
        if (i == 0)
            field->setPlaceholder(u"Placeholder");
        else if (i == 1)
            field->setText(u"h\u00e9llo w\u00f6rld \u20ac");
        else if (i == 2) {
            field->setText(u"secret");
            field->setSecureTextEntry(true);
        } else {
            field->setText(u"Clear me");
            field->setClearButtonMode(UITextFieldViewMode::kAlways);
        }
        Add(window, field, i == 0 ? long(kField) : i == 2 ? long(kSecureField) : 0L);
        gallery->fieldDelegates.push_back(std::make_unique<FieldLog>(log, i));
        field->setDelegate(gallery->fieldDelegates.back().get());
        UITextField* raw = field.get();
        // Unlike the delegate lines, these carry no index: the four fields all log as "field". The
        // text is UTF-16 and must be encoded to UTF-8 before Quoted escapes it byte by byte.
        field->addTarget(
            [log, raw](UIControl&, UIEvent*) {
                if (log)
                    log("{\"control\":\"field\",\"event\":\"changed\",\"value\":"
                        + Quoted(Unicode::EncodeUTF8(raw->text())) + "}");
            },
            kUIControlEventEditingChanged);
    }
    // A text view of three lines.
    Ref<UITextView> textView = UITextView::Create({ 10, y + 85, 355, 80 });
    textView->setText(u"12\n34\n56");
    textView->setBackgroundColor(GraphicsColor { 0.96, 0.96, 0.98, 1 });
    Add(window, textView, kTextView);
    class TextViewLog final : public UITextViewDelegate {
    public:
        explicit TextViewLog(Log log) : m_log(std::move(log)) { }
        void textViewDidChange(UITextView& view) override { note(view, "changed"); }
        void textViewDidChangeSelection(UITextView& view) override { note(view, "selection"); }

    private:
        // Both callbacks log the whole text and the selection as [location, length], so each line
        // can be read without the ones before it.
        void note(UITextView& view, const char* event)
        {
            if (m_log)
                m_log("{\"control\":\"textview\",\"event\":\"" + std::string(event)
                    + "\",\"value\":" + Quoted(Unicode::EncodeUTF8(view.text())) + ",\"selection\":["
                    + std::to_string(view.selectedLocation()) + "," + std::to_string(view.selectedLength()) + "]}");
        }
        Log m_log;
    };
    gallery->textViewDelegates.push_back(std::make_unique<TextViewLog>(log));
    textView->setDelegate(gallery->textViewDelegates.back().get());
    // Goes back to the top of the paged strip, undoing the step made for the fields. The grey
    // spinner then lands 18 points above it, to the right of the progress bars, which end at x
    // 260.
    y -= 60;

    Ref<UIActivityIndicatorView> grey = UIActivityIndicatorView::Create(UIActivityIndicatorViewStyle::kGray);
    grey->setCenter({ 330, y - 18 });
    Add(window, grey);
    grey->startAnimating();
    return gallery;
}

} // namespace kelmo::ControlsGallery
