// kelmo play: a slide show. In a window, a click, Space, Right or Page Down
// is the tap (the slide's next build while one is pending, else the next
// shown slide), Left or Page Up the previous slide, a double click or
// Escape ends. Headless (-o OUT.png or --json), the slide after K taps on
// the harness's virtual clock, each tap after the previous group and the
// after-previous builds it set off have ended.

#include "Command.h"
#include "DocumentFiles.h"
#include "GLEffectPlay.h"
#include "PasswordInput.h"
#include "PresentationWindow.h"
#include "ViewIdiom.h"

#if KELMO_HAVE_APP
#include "App/Classes/Animations/BuiltinAnimations.h"
#include "App/Classes/Animations/OpenGL/GLView.h"
#include "App/Classes/Animations/SlideBuildPlayer.h"
#include "App/Classes/Animations/SlideTransitionPlayer.h"
#include "App/Classes/Animations/ViewTransitionHelper.h"
#include "App/Classes/Animations/ViewAnimationHelper.h"
#include "App/Classes/UI/Frames/ShapeTextView.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/Presentation/AnimationTimeline.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Presentation/Transition.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIGestureRecognizer.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIViewController.h"
#include "Platform/UI/UIWindow.h"
#if KELMO_HAVE_X11
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/X11/UIX11ExternalDisplay.h"
#include "Platform/UI/X11/UIX11Window.h"
#endif
#endif

#include "Platform/UI/UIExternalDisplayOption.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace kelmo::tool {
namespace {

// RunPlay reads the arguments into PlayOptions and picks a path: the GL effect runner, the
// presentation screen, the bare player's window, or a headless run that writes PNG frames and JSON
// lines. The bare window and the headless runs share SlideShow, which holds the current slide's
// views, their animation scheduler and the transition player. Headless code moves time itself
// through UITestHarness::advance; the window leaves it to the X11 loop. SlideShow keeps plain
// pointers to its windows and a reference to the deck, so these must outlive it. A move to another
// slide replaces the scheduler, so a reference to the old one must not be kept across a move.
struct PlayOptions {
    // Counted from 1 as typed; RunPlay passes slide - 1 to the deck, so --slide 3 plays index 2.
    // --each-slide sets it anew in its copy for each slide, because the error messages print it.
    int32_t slide = 1;
    // May hold both %s (--each-slide) and %d (--frames), since %s is replaced first: for slide 3,
    // "s%s-%d.png" becomes "s3-%d.png", then "s3-0.png", "s3-1.png" and so on.
    std::string out;
    double width = 1024, height = 768;
    int32_t taps = 0;
    // NaN means --at was not given, so its readers test it with isfinite. Zero could not mark
    // that, being a valid time of its own.
    double at = NAN;
    bool frames = false;
    // T0, T1 and STEP of --frames in seconds. ParseSeconds lets through a STEP of 0 and a T1 below
    // T0, so both headless players check the range themselves before they divide or loop.
    double from = 0, to = 0, step = 0;
    bool json = false;
    // The transition into the slide, from the slide before it (or --from).
    bool transition = false;
    // Counted from 1, with 0 for not given; the shown slide before the target is then the one
    // left.
    int32_t fromSlide = 0;
    UIExternalDisplayOption externalDisplay;
    // Headless: the external display's frames instead of the device's.
    bool external = false;
    // Headless: every slide in turn in one run, OUT holding %s for its
    // number.
    bool eachSlide = false;
    // Headless: the deck saved in its own format, through its model, once
    // every asked slide has played (what play leaves on layers stays off
    // the file).
    std::string save;
    // The window's clock moved only by lines on standard input
    // (UIX11Window::OpenPaced), so a check captures it at set times.
    bool manualClock = false;
    // The bare player's window (--bare): the slides alone, no editor
    // screen around them.
    bool bare = false;
    // Set by --slide or --size: the bare player's and the frames' options.
    bool placed = false;
};

// The whole text must be the number: from_chars has to stop exactly at the end, so "1.5s" and an
// empty text are refused. It also reads "inf" and "nan" as numbers, which is why isfinite is
// tested as well. The parameter what is the option's name for the message.
double ParseSeconds(const std::string& text, const char* what)
{
    double value = NAN;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0 || value > 1e6)
        throw UsageError { std::string(what) + " takes seconds from 0 to 1000000" };
    return value;
}

// As strict as ParseSeconds: "12x" leaves characters over, "+3" and " 3" are not read by
// from_chars, and a value too big for 32 bits comes back as an error in ec. low is the smallest
// count the option takes: 0 for --taps, 1 for --slide, 16 for each side of --size.
int32_t ParseCount(const std::string& text, const char* what, int32_t low)
{
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > 1000000)
        throw UsageError { std::string(what) + " takes a whole number from " + std::to_string(low) };
    return value;
}

#if KELMO_HAVE_APP

// A shape's place in the slide's object tree ("3", "2.1" in a group),
// counted from 0.
std::map<const Object*, std::string> ShapePlaces(Slide& slide)
{
    std::map<const Object*, std::string> places;
    struct Pending {
        KelmoObjectGroup* group;
        std::string prefix;
    };
    // Groups wait on a list of their own instead of being visited by recursion, so deep nesting
    // cannot use up the call stack. The order of visiting does not matter to the result, since
    // each entry carries its full prefix.
    std::vector<Pending> pending;
    if (KelmoObjectGroup* top = slide.GetObjects())
        pending.push_back({ top, "" });
    // Stops the walk of an enormous tree. It is compared between groups, so a group already begun
    // is still numbered to its end.
    size_t visited = 0;
    while (!pending.empty() && visited < 1000000) {
        Pending at = pending.back();
        pending.pop_back();
        for (uint32_t i = 0; i < at.group->GetSubObjectCount(); ++i, ++visited) {
            KelmoObjectBase* object = at.group->GetObjectAtIndex(i);
            // An object met a second time keeps its first place and is not entered again, which
            // also ends the walk when a group contains itself. Null children are skipped but still
            // use up their index.
            if (!object || places.count(object))
                continue;
            // The third object at the top gets "2"; if it is a group, its children are queued with
            // the prefix "2." and the second of them gets "2.1".
            const std::string place = at.prefix + std::to_string(i);
            places[object] = place;
            if (auto* inner = DynamicCast<KelmoObjectGroup>(object))
                pending.push_back({ inner, place + "." });
        }
    }
    return places;
}

// The slides a show plays: those not hidden, by index.
std::vector<uint32_t> ShownSlides(PresentationDocument& deck)
{
    // Filled in ascending index order, which tap, previous and PreviousShown rely on when they
    // take the first match of their scan or the last. A hidden slide or one the deck does not find
    // is left out, so the list may be empty.
    std::vector<uint32_t> shown;
    for (uint32_t i = 0; i < deck.GetSlideCount(); ++i)
        if (Slide* slide = deck.FindSlideByIndex(i); slide && !slide->GetHidden())
            shown.push_back(i);
    return shown;
}

// One slide show over a window (and the external display's window, when
// there is one): the slide fitted into each on black. Moving on by a tap
// plays the incoming slide's transition on both at once; its builds start
// when the device's transition has reported.
class SlideShow {
public:
    // Nothing is shown until showSlide or moveTo is called. The windows are not owned, and a null
    // external window means the show runs on the device alone.
    SlideShow(PresentationDocument& deck, UIWindow& window, UIWindow* external = nullptr)
        : m_deck(deck),
          m_window(window),
          m_externalWindow(external),
          m_transitions(SlideTransitionPlayer::Create())
    {
    }
    // Callers may have called end already; a second call finds the same views and only stops them
    // again.
    ~SlideShow() { end(); }

    // At once, with no transition (the first slide, the previous one).
    bool showSlide(uint32_t index) { return moveTo(index, false); }

    // To the slide, through its transition when asked.
    bool moveTo(uint32_t index, bool withTransition)
    {
        Slide* slide = m_deck.FindSlideByIndex(index);
        if (!slide)
            return false;
        // A transition under way is ended first, so that the outgoing picture is of the slide and
        // not of a change half done.
        m_transitions->stopTransitions();
        Slide* from = m_view ? m_view->GetSlide() : nullptr;
        RefPtr<UIImage> fromImage, externalFromImage;
        // The outgoing pictures have to be taken here, before the loop below takes the views down
        // and drops them. They show the slide with its builds as they stand now. Without a view,
        // as before the first slide, the picture is null.
        if (withTransition) {
            fromImage = m_view ? m_view->slideImage() : nullptr;
            externalFromImage = m_externalView ? m_externalView->slideImage() : nullptr;
        }
        for (RefPtr<SingleSlideView>* view : { &m_view, &m_externalView })
            if (*view) {
                (*view)->stopTransitionsAndAnimations();
                (*view)->removeFromSuperview();
                *view = nullptr;
            }
        // From here until the new slide is prepared there is no scheduler, and if makeView fails
        // the function returns with neither view nor scheduler. The null checks in tap, previous
        // and end cover that state.
        m_scheduler = nullptr;
        m_index = index;
        m_view = makeView(m_window, *slide);
        if (!m_view)
            return false;
        if (m_externalWindow)
            m_externalView = makeView(*m_externalWindow, *slide);
        // The surface that takes clicks stays above every slide shown.
        if (m_front)
            m_window.bringSubviewToFront(*m_front);
        // One scheduler drives the builds on both views, so a tap moves the device and the
        // external display together. The external view may be null.
        m_scheduler = prepareAnimationSchedulerForSlide(*m_view, m_externalView.get());
        if (!withTransition) {
            m_scheduler->run();
            return true;
        }
        // The incoming pictures as the views show the slide now: entrance
        // objects hidden until their builds.
        RefPtr<UIImage> toImage = m_view->slideImage();
        RefPtr<UIImage> externalToImage = m_externalView ? m_externalView->slideImage() : nullptr;
        Ref<ViewAnimationScheduler> scheduler = *m_scheduler;
        // Only the device's transition decides when the builds start; the result of the external
        // display's is not looked at. The last argument, true, marks that second call as the
        // external one.
        RefPtr<BuiltinTransition> device
            = m_transitions->runTransitionFromImage(fromImage, from, toImage, *slide, *m_view);
        if (m_externalView)
            m_transitions->runTransitionFromImage(
                externalFromImage, from, externalToImage, *slide, *m_externalView, true);
        // No transition class for it: the slide changes at once.
        if (!device)
            scheduler->run();
        return true;
    }

    // The single tap: a transition under way ends at once; else the next
    // build, else the next shown slide through its transition. False at
    // the end of the show.
    bool tap()
    {
        // The order of the tests is the rule of the show: a tap during a transition is used up by
        // ending it and starts no build, and a slide is left only once the scheduler takes no more
        // taps.
        if (m_transitions->transitionsRunning()) {
            m_transitions->stopTransitions();
            return true;
        }
        if (m_scheduler && playerTap(*m_scheduler))
            return true;
        // The list is made afresh and compared by index, so the current slide need not be in it.
        // With slides 0, 2 and 5 shown, a tap on slide 0 or on the hidden slide 1 goes to 2, and a
        // tap on 5 finds nothing and returns false.
        const std::vector<uint32_t> shown = ShownSlides(m_deck);
        for (uint32_t index : shown)
            if (index > m_index)
                return moveTo(index, true);
        return false;
    }
    // Goes back without a transition and starts the earlier slide's builds from the beginning. On
    // the first shown slide no move follows, but the running transition and builds have been
    // stopped by then.
    void previous()
    {
        m_transitions->stopTransitions();
        if (m_scheduler)
            m_scheduler->stopAllAnimations();
        const std::vector<uint32_t> shown = ShownSlides(m_deck);
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (*it < m_index) {
                showSlide(*it);
                return;
            }
    }
    // Stops what is moving but leaves the views in their windows and the scheduler in place, so
    // the last picture stays up and the accessors still answer.
    void end()
    {
        m_transitions->stopTransitions();
        for (SingleSlideView* view : { m_view.get(), m_externalView.get() })
            if (view)
                view->stopTransitionsAndAnimations();
    }

    // Not owned: the view must outlive the show or be replaced here. It has to be set before a
    // slide is shown, because moveTo raises it only when it is known.
    void setFront(UIView* front) { m_front = front; }
    // An external display connected or gone during the show: the slide is
    // shown again at once on what is there now (its builds start over).
    void setExternalWindow(UIWindow* window)
    {
        // Without this test a repeated call for the same window would start the slide's builds
        // over for no change.
        if (window == m_externalWindow)
            return;
        m_transitions->stopTransitions();
        // The view leaves the old window before the pointer to that window is replaced, so the
        // caller may release the window as soon as this returns.
        if (m_externalView) {
            m_externalView->stopTransitionsAndAnimations();
            m_externalView->removeFromSuperview();
            m_externalView = nullptr;
        }
        m_externalWindow = window;
        if (m_view)
            showSlide(m_index);
    }
    // Null before the first slide and after a failed move. The pointer is good only until the next
    // move, which drops the scheduler.
    ViewAnimationScheduler* scheduler() const { return m_scheduler.get(); }
    SingleSlideView* view() const { return m_view.get(); }
    SingleSlideView* externalView() const { return m_externalView.get(); }
    SlideTransitionPlayer& transitions() { return *m_transitions; }

private:
    RefPtr<SingleSlideView> makeView(UIWindow& window, Slide& slide)
    {
        const GraphicsRect bounds = window.bounds();
        // A deck that gives no positive width or height is taken as 10 by 7.5, which keeps the
        // divisions below away from zero.
        const double slideWidth = m_deck.GetSlideWidth() > 0 ? m_deck.GetSlideWidth() : 10;
        const double slideHeight = m_deck.GetSlideHeight() > 0 ? m_deck.GetSlideHeight() : 7.5;
        // The smaller ratio lets the whole slide fit, with the rest left black. In a 1024 x 768
        // window a slide of 13.333 x 7.5 has the ratios 76.8 and 102.4; it is drawn 1024 x 576,
        // and 96 is left free above and below.
        const double scale = std::min(bounds.width / slideWidth, bounds.height / slideHeight);
        const double w = slideWidth * scale, h = slideHeight * scale;
        RefPtr<SingleSlideView> view = SingleSlideView::initBasicWithFrame(
            { (bounds.width - w) / 2, (bounds.height - h) / 2, w, h }, slideWidth);
        if (!view)
            return nullptr;
        view->setPage(&slide);
        window.addSubview(*view);
        // Laid out now rather than on a later pass, because moveTo prepares the builds and may
        // take the view's picture within the same call.
        view->layoutFramesIfNeeded();
        return view;
    }

    PresentationDocument& m_deck;
    UIWindow& m_window;
    UIWindow* m_externalWindow;
    // The index in the deck, hidden slides counted, and not the position in ShownSlides. It means
    // something only once a slide has been shown; setExternalWindow tests m_view for that.
    uint32_t m_index = 0;
    UIView* m_front = nullptr;
    RefPtr<SingleSlideView> m_view;
    RefPtr<SingleSlideView> m_externalView;
    RefPtr<ViewAnimationScheduler> m_scheduler;
    Ref<SlideTransitionPlayer> m_transitions;
};

std::string JsonNumber(double value)
{
    // JSON has no infinity or NaN, so such a value becomes null. Others keep six significant
    // digits: a third is written 0.333333.
    if (!std::isfinite(value))
        return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// The per-tap line of --json.
std::string TapJson(int32_t tap, ViewAnimationScheduler& scheduler, SingleSlideView& view, Slide& slide)
{
    const std::map<const Object*, std::string> places = ShapePlaces(slide);
    // Keyed by place, so a shape with several animations is reported once, and when it has several
    // frames the last one counts. The keys sort as text, which puts "10" before "2" in the output.
    std::map<std::string, double> shown;
    std::map<std::string, std::string> paragraphs;
    // Each animated frame's rectangle in the window (the object widened by
    // its frame margin): what a build masks.
    std::map<std::string, std::string> rectangles;
    if (AnimationTimeline* timeline = slide.GetMainAnimationTimeline())
        for (const Ref<Animation>& animation : timeline->GetAnimations()) {
            KelmoObjectBase* shape = animation->GetAnimatedShape();
            auto place = places.find(shape);
            // An animation without a shape, or one whose shape is not in the slide's tree, has no
            // place to be named by and is left out.
            if (place == places.end())
                continue;
            for (const Ref<UIView>& frame : view.framesOfObject(shape)) {
                shown[place->second] = frame->opacity();
                const GraphicsRect r = frame->convertRectToView(frame->bounds(), nullptr);
                rectangles[place->second] = "[" + JsonNumber(r.x) + ", " + JsonNumber(r.y) + ", " + JsonNumber(r.width)
                    + ", " + JsonNumber(r.height) + "]";
                ShapeTextView* text = textViewOfAnimatedView(*frame);
                if (!text || !text->visibleParagraphs())
                    continue;
                std::string ranges;
                // The set's ranges end just after their last paragraph while the output gives
                // start and length: a range from 2 to 5 is written [2,3].
                for (const IndexSet::Range& range : text->visibleParagraphs()->ranges())
                    ranges += std::string(ranges.empty() ? "" : ",") + "[" + std::to_string(range.start) + ","
                        + std::to_string(range.end - range.start) + "]";
                paragraphs[place->second] = "[" + ranges + "]";
            }
        }
    std::string out = "{\"tap\": " + std::to_string(tap)
        + ", \"tapsConsumed\": " + std::to_string(scheduler.tapsConsumed())
        + ", \"numberOfAnimationsStarted\": " + std::to_string(scheduler.numberOfAnimationsStarted())
        + ", \"animationsPending\": " + (scheduler.animationsPending() ? "true" : "false")
        + ", \"dirtyFromAnimations\": " + (scheduler.dirtyFromAnimations() ? "true" : "false") + ", \"shown\": {";
    bool first = true;
    for (const auto& [id, opacity] : shown) {
        out += std::string(first ? "" : ", ") + "\"" + id + "\": " + JsonNumber(opacity);
        first = false;
    }
    out += "}, \"frames\": {";
    first = true;
    for (const auto& [id, rectangle] : rectangles) {
        out += std::string(first ? "" : ", ") + "\"" + id + "\": " + rectangle;
        first = false;
    }
    out += "}, \"paragraphs\": {";
    first = true;
    for (const auto& [id, ranges] : paragraphs) {
        out += std::string(first ? "" : ", ") + "\"" + id + "\": " + ranges;
        first = false;
    }
    return out + "}}";
}

// A PNG written next to the target and renamed over it: the device's
// window, or the external display's screen.
void WriteFrame(UITestHarness& harness, const std::string& path, UIScreen* screen = nullptr)
{
    std::filesystem::path target(path);
    std::filesystem::path directory = target.parent_path();
    // A bare file name such as "out.png" has no parent path, so the current directory stands in.
    if (directory.empty())
        directory = ".";
    // For "out.png" this is "./.out.png.XXXXXX"; mkstemp replaces the six X in place and creates
    // the file. It lies in the target's own directory so that the rename stays within one file
    // system and a reader finds the old picture or the new one, never half of one.
    std::string temporary = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        throw CommandError { path + ": cannot be written" };
    // Only the reserved name is needed from here on, since WritePNG takes a path.
    close(fd);
    RefPtr<GraphicsContext> picture = screen ? harness.renderScreen(*screen) : harness.render();
    if (!picture || !picture->WritePNG(temporary)) {
        std::filesystem::remove(temporary);
        throw CommandError { path + ": cannot be written" };
    }
    std::error_code error;
    // Replaces an existing target. On failure, as when the picture cannot be drawn, the temporary
    // is removed before the error is thrown, so a failed run leaves no stray file next to the
    // target.
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary);
        throw CommandError { path + ": cannot be written" };
    }
}

std::string FramePath(const std::string& pattern, int index)
{
    // Only the first %d is replaced, and the number is not padded: "f%d.png" with 7 gives
    // "f7.png". OUT is never used as a printf format, so other percent signs in it are kept as
    // they are.
    const size_t at = pattern.find("%d");
    if (at == std::string::npos)
        throw UsageError { "--frames needs %d in OUT" };
    return pattern.substr(0, at) + std::to_string(index) + pattern.substr(at + 2);
}

// The headless external display: a second screen of the option's size
// (auto: the device's), a black window filling it.
struct HeadlessExternal {
    // Declared before the window, so that on destruction the window goes first and its screen
    // after it.
    RefPtr<UIScreen> screen;
    RefPtr<UIWindow> window;
};

HeadlessExternal ConnectHeadlessExternal(UITestHarness& harness, const PlayOptions& options)
{
    HeadlessExternal external;
    // Both members stay null here; callers test the window to learn whether there is a display.
    if (options.externalDisplay.kind == UIExternalDisplayOption::Kind::kOff)
        return external;
    const bool sized = options.externalDisplay.kind == UIExternalDisplayOption::Kind::kSize;
    // As --size: a frame of 8192 x 8192 is 256 MB.
    if (sized && (options.externalDisplay.width > 8192 || options.externalDisplay.height > 8192))
        throw UsageError { "--external-display is at most 8192x8192 headless" };
    // With --size 800x600 and auto the second screen is 800 x 600 too; with --external-display
    // 1920x1080 it takes that size whatever the device's is.
    const GraphicsSize size { sized ? double(options.externalDisplay.width) : options.width,
        sized ? double(options.externalDisplay.height) : options.height };
    external.screen = harness.connectScreen(size);
    if (!external.screen)
        throw CommandError { "no external display can be connected" };
    harness.advance(0);
    external.window = UIWindow::Create({ 0, 0, size.width, size.height });
    external.window->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    external.window->setScreen(*external.screen);
    external.window->setHidden(false);
    return external;
}

std::string JsonText(const std::string& text)
{
    // Only the quote and the backslash are escaped. The callers pass transition class names and
    // option names; text with control characters would need more than this.
    std::string out = "\"";
    for (char c : text)
        if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    return out + "\"";
}

// The playback slide before index (none for the first shown slide).
std::optional<uint32_t> PreviousShown(PresentationDocument& deck, uint32_t index)
{
    std::optional<uint32_t> before;
    // The list ascends, so the last smaller index to be stored is the nearest one. With slides 0,
    // 2 and 5 shown, 5 gives 2 and 0 gives none.
    for (uint32_t shown : ShownSlides(deck))
        if (shown < index)
            before = shown;
    return before;
}

// --transition: the outgoing slide shown with all its builds played, then
// the move into the slide through its transition on the virtual clock.
int PlayTransitionHeadless(PresentationDocument& deck, uint32_t slideIndex, const PlayOptions& options)
{
    UIScreenProfile profile = UIScreenProfile::Tablet();
    profile.portraitSize = { options.width, options.height };
    // With both scales at 1 a point is a pixel, so the frame written has the size given by --size.
    profile.scale = 1;
    profile.nativeScale = 1;
    UITestHarness harness(profile);
    UIWindow& window = harness.window();
    window.setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    HeadlessExternal external = ConnectHeadlessExternal(harness, options);
    if (options.external && !external.window)
        throw UsageError { "--external needs --external-display" };
    UIScreen* frameScreen = options.external ? external.screen.get() : nullptr;
    SlideShow show(deck, window, external.window.get());
    // --from may name a hidden slide or one after the target, since showSlide takes any index of
    // the deck. With neither --from nor an earlier shown slide there is nothing to leave, and the
    // transition gets a null outgoing picture.
    const std::optional<uint32_t> from = options.fromSlide > 0
        ? std::optional<uint32_t>(uint32_t(options.fromSlide - 1))
        : PreviousShown(deck, slideIndex);
    auto advance = [&harness](double seconds) { harness.advance(seconds); };
    if (from) {
        if (!show.showSlide(*from))
            throw CommandError { "slide " + std::to_string(*from + 1) + " cannot be shown" };
        // Every build of the outgoing slide played, as a person taps through.
        for (int taps = 0; taps < 10000 && show.scheduler(); ++taps) {
            // Each group is waited out before the next tap, so no build is cut short and the
            // outgoing picture shows their end state. The loop ends when the scheduler refuses a
            // tap; its bound of 10000 and the wait's limit keep an endless deck from hanging the
            // run.
            playerWaitForGroupEnd(*show.scheduler(), advance, kPlayerWaitLimit);
            if (!playerTap(*show.scheduler()))
                break;
        }
        if (show.scheduler())
            playerWaitForGroupEnd(*show.scheduler(), advance, kPlayerWaitLimit);
    }
    // Taken after the outgoing slide's builds, so the reported times count from the start of the
    // transition and not of the run.
    const double start = harness.now();
    std::vector<std::string> reports;
    // Set before the move, so that a report made during moveTo itself is also caught. The reports
    // are collected and printed at the end, after the line that describes the transition.
    show.transitions().setReportListener([&](BuiltinTransition& transition, bool finished, bool outside) {
        reports.push_back(std::string("{\"report\": ") + JsonText(transition.className())
            + ", \"finished\": " + (finished ? "true" : "false") + ", \"external\": " + (outside ? "true" : "false")
            + ", \"time\": " + JsonNumber(harness.now() - start) + "}");
    });
    // View animation blocks (the checkerboard's cells) shown in flight, as
    // the window shows them.
    struct ShownBlocks {
        // The switch belongs to the CALayer class and not to this harness, so the destructor turns
        // it off again on return and also when an error is thrown.
        ShownBlocks() { CALayer::setShowsAnimations(true); }
        ~ShownBlocks() { CALayer::setShowsAnimations(false); }
    } shownBlocks;
    if (!show.moveTo(slideIndex, true))
        throw CommandError { "slide " + std::to_string(options.slide) + " cannot be shown" };
    Slide& slide = *deck.FindSlideByIndex(slideIndex);
    const ViewTransitionHelper::Params params
        = ViewTransitionHelper::getParamsForTransition(DynamicCast<Transition>(slide.GetTransition()));
    // Null when no transition runs over the device's view, as when the slide has none or its class
    // is not available. The JSON then falls back on the options stored in the slide.
    BuiltinTransition* running = show.view() ? show.transitions().transitionOver(*show.view()) : nullptr;
    if (options.json) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08X", running ? running->effectiveOptions() : params.options);
        // A transition that has reported by now is no longer running, so the reports are asked as
        // well before "built" is given as false.
        std::printf("{\"transition\": %s, \"built\": %s, \"options\": \"%s\", \"names\": %s, \"duration\": %s}\n",
            JsonText(params.className).c_str(), running || !reports.empty() ? "true" : "false", hex,
            JsonText(optionBitNames(running ? running->effectiveOptions() : params.options)).c_str(),
            JsonNumber(params.duration).c_str());
    }
    if (options.frames) {
        if (options.step <= 0 || options.to < options.from || (options.to - options.from) / options.step > 100000)
            throw UsageError { "--frames T0:T1:STEP needs T0 <= T1 and a STEP above 0 (at most 100000 frames)" };
        double now = 0;
        int index = 0;
        // Each time is worked out from T0 and the frame's number rather than added up, so rounding
        // does not pile up. The margin of 1e-9 keeps the last frame: for 0:0.3:0.1 the fourth time
        // comes out a hair above 0.3 and would be lost without it. Files are numbered from 0.
        for (double t = options.from; t <= options.to + 1e-9; t = options.from + options.step * ++index) {
            harness.advance(t - now);
            now = t;
            WriteFrame(harness, FramePath(options.out, index), frameScreen);
        }
    } else {
        // Default: the first frame after the transition has reported (its
        // duration, one frame more for the report's pass).
        const double at = std::isfinite(options.at) ? options.at : double(params.duration) + 1.0 / 60;
        // For a transition of 1 second without --at this moves the clock by about 1.0167 seconds
        // in a single call.
        harness.advance(at);
        if (!options.out.empty())
            WriteFrame(harness, options.out, frameScreen);
    }
    if (options.json) {
        // Whatever is still to come is reported up to the guard's end.
        if (show.transitions().transitionsRunning())
            harness.advance(std::min(double(params.duration) + SlideTransitionPlayer::kTimeoutGuard + 0.1, 3600.0));
        for (const std::string& report : reports)
            std::printf("%s\n", report.c_str());
    }
    show.end();
    // Output to a full disk or a closed pipe may show up only when the buffer is flushed, so the
    // exit status depends on it.
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

int PlayHeadless(PresentationDocument& deck, uint32_t slideIndex, const PlayOptions& options)
{
    UIScreenProfile profile = UIScreenProfile::Tablet();
    profile.portraitSize = { options.width, options.height };
    profile.scale = 1;
    profile.nativeScale = 1;
    UITestHarness harness(profile);
    UIWindow& window = harness.window();
    window.setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    HeadlessExternal external = ConnectHeadlessExternal(harness, options);
    if (options.external && !external.window)
        throw UsageError { "--external needs --external-display" };
    UIScreen* frameScreen = options.external ? external.screen.get() : nullptr;
    SlideShow show(deck, window, external.window.get());
    if (!show.showSlide(slideIndex))
        throw CommandError { "slide " + std::to_string(options.slide) + " cannot be shown" };
    // The reference stays good for the whole run: the taps below go straight to the scheduler and
    // not through SlideShow::tap, so the slide never changes here. A successful showSlide always
    // leaves a scheduler.
    ViewAnimationScheduler& scheduler = *show.scheduler();
    Slide& slide = *deck.FindSlideByIndex(slideIndex);
    auto advance = [&harness](double seconds) { harness.advance(seconds); };
    const bool atGiven = std::isfinite(options.at);
    if (options.taps == 0 || !atGiven || options.frames)
        playerWaitForGroupEnd(scheduler, advance, kPlayerWaitLimit);
    if (options.json)
        std::printf("%s\n", TapJson(0, scheduler, *show.view(), slide).c_str());
    for (int32_t tap = 1; tap <= options.taps; ++tap) {
        // Once the builds are used up, further taps do nothing, yet the clock and the JSON lines
        // go on for them.
        if (scheduler.animationsPending())
            scheduler.performNextAnimation();
        const bool last = tap == options.taps;
        // The group set off by the last tap is left at its start for the frame loop to step
        // through. With --taps 2 --frames 0:0.5:0.25, tap 1 runs to its end, tap 2 is started, and
        // frames 0, 1 and 2 show it at 0, 0.25 and 0.5 seconds. No JSON line is printed for that
        // last tap.
        if (last && options.frames)
            break;
        if (last && atGiven)
            harness.advance(options.at);
        else
            playerWaitForGroupEnd(scheduler, advance, kPlayerWaitLimit);
        if (options.json)
            std::printf("%s\n", TapJson(tap, scheduler, *show.view(), slide).c_str());
    }
    if (options.frames) {
        if (options.step <= 0 || options.to < options.from || (options.to - options.from) / options.step > 100000)
            throw UsageError { "--frames T0:T1:STEP needs T0 <= T1 and a STEP above 0 (at most 100000 frames)" };
        double now = 0;
        int index = 0;
        // Stepped as in PlayTransitionHeadless: the time comes from the frame's number, and
        // advance gets only the difference from the frame before.
        for (double t = options.from; t <= options.to + 1e-9; t = options.from + options.step * ++index) {
            harness.advance(t - now);
            now = t;
            WriteFrame(harness, FramePath(options.out, index), frameScreen);
        }
    } else if (!options.out.empty()) {
        WriteFrame(harness, options.out, frameScreen);
    }
    show.end();
    // A GL build stopped by the end runs on unseen to its own end, held by
    // its display link on this clock: let it end before the clock goes, or
    // its view and GL objects stay held for good.
    for (double waited = 0; GLView::liveRuns() > 0 && waited < kPlayerWaitLimit;
         waited += CADisplayLink::kFrameDuration)
        harness.advance(CADisplayLink::kFrameDuration);
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

#if KELMO_HAVE_X11

class PlayController;

// The slide show's surface: a click taps, a double click ends.
class PlayView final : public UIView {
public:
    static Ref<PlayView> Create(GraphicsRect frame, std::function<void(int)> onTap)
    {
        return adoptRef(new PlayView(frame, std::move(onTap)));
    }
    void touchesEnded(const UITouchSet& touches, UIEvent*) override
    {
        // Starts at 1, so the callback never gets less than a single tap; among several touches
        // the highest count wins, and one double tap is enough to end the show.
        int count = 1;
        for (const auto& touch : touches)
            count = std::max(count, touch->tapCount());
        m_onTap(count);
    }

private:
    PlayView(GraphicsRect frame, std::function<void(int)> onTap) : UIView(frame), m_onTap(std::move(onTap)) { }
    std::function<void(int)> m_onTap;
};

class PlayController final : public UIViewController {
public:
    static Ref<PlayController> Create(std::function<bool(const std::string&)> onKey)
    {
        return adoptRef(new PlayController(std::move(onKey)));
    }
    // Returns what the callback returns: true when the key was used, false to let the command go
    // on to others.
    bool handleKeyCommand(const UIKeyCommand& command) override { return m_onKey(command.name); }

private:
    explicit PlayController(std::function<bool(const std::string&)> onKey) : m_onKey(std::move(onKey)) { }
    std::function<bool(const std::string&)> m_onKey;
};

int PlayWindow(PresentationDocument& deck, uint32_t slideIndex, const PlayOptions& options)
{
    UIScreenProfile profile = UIScreenProfile::Tablet();
    profile.portraitSize = { options.width, options.height };
    profile.scale = 1;
    profile.nativeScale = 1;
    // Set before the window is made, so that the window and its screen agree on size and scale
    // from the start.
    UIScreen::setProfile(profile);
    Ref<UIWindow> window = UIWindow::Create({ 0, 0, options.width, options.height });
    window->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    window->makeKeyAndVisible();
    std::string error;
    // With the manual clock, lines are read from standard input and answered on standard output,
    // so nothing else here may print to standard output; messages go to stderr.
    std::unique_ptr<UIX11Window> x11 = options.manualClock
        ? UIX11Window::OpenPaced(*window, nullptr, STDIN_FILENO, stdout, &error)
        : UIX11Window::Open(*window, nullptr, &error);
    if (!x11)
        throw CommandError { "cannot open a window: " + error };
    UIApplication::setRunLoop(&x11->runLoop());
    UIX11Window* loop = x11.get();
    // The external display, when asked for and to be had: a black window
    // filling its screen (which connects on the loop's first pass), showing
    // the same slide and its transitions.
    std::unique_ptr<UIX11ExternalDisplay> display;
    if (options.externalDisplay.kind != UIExternalDisplayOption::Kind::kOff) {
        display = UIX11ExternalDisplay::Create(*x11, options.externalDisplay, &error);
        // A missing external display is no reason to stop: the cause is told and the show goes on
        // in the one window.
        if (!display)
            std::fprintf(stderr, "kelmo play: no external display: %s\n", error.c_str());
    }
    RefPtr<UIWindow> externalWindow;
    // Made without an external window, even when a display was asked for, because its screen is
    // announced only once the loop runs. The observer below adds it then.
    SlideShow show(deck, *window);
    struct Observer {
    } observer;
    NotificationCenter& centre = NotificationCenter::Default();
    // The address of the empty observer serves as the key by which both registrations are removed
    // together.
    centre.AddObserver(&observer, &UIScreenDidConnectNotification(), nullptr, [&](const Notification& notice) {
        auto* screen = dynamic_cast<UIScreen*>(notice.Sender());
        // The device's own screen is passed over, and so is a further screen while one is in use;
        // only one external window exists at a time.
        if (!screen || screen->isMain() || externalWindow)
            return;
        const GraphicsRect bounds = screen->bounds();
        externalWindow = UIWindow::Create({ 0, 0, bounds.width, bounds.height });
        externalWindow->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
        externalWindow->setScreen(*screen);
        externalWindow->setHidden(false);
        show.setExternalWindow(externalWindow.get());
    });
    centre.AddObserver(&observer, &UIScreenDidDisconnectNotification(), nullptr, [&](const Notification& notice) {
        if (externalWindow && notice.Sender() == &externalWindow->screen()) {
            // The show must let go of the window first: it holds a plain pointer and still has to
            // take its view out of it. Only then is the last reference here dropped.
            show.setExternalWindow(nullptr);
            externalWindow = nullptr;
        }
    });
    // Declared after the show and the external window, so it is destroyed before them. The
    // observers capture both by reference and must be gone by then, also when an error is thrown
    // below.
    struct Unobserve {
        NotificationCenter& centre;
        const void* observer;
        ~Unobserve() { centre.RemoveObserver(observer); }
    } unobserve { centre, &observer };
    auto finish = [&show, loop] {
        show.end();
        loop->requestQuit();
    };
    // A tap that finds no build and no later shown slide ends the show, so there is no closing
    // screen after the last slide.
    auto tap = [&show, &finish] {
        if (!show.tap())
            finish();
    };
    // Takes the key by its name. Return works as a tap too, and a name not listed gives false so
    // that the window can handle it otherwise.
    Ref<PlayController> controller = PlayController::Create([&](const std::string& key) {
        if (key == " " || key == "Right" || key == "Page_Down" || key == "Return")
            tap();
        else if (key == "Left" || key == "Page_Up")
            show.previous();
        else if (key == "Escape")
            finish();
        else
            return false;
        return true;
    });
    Ref<PlayView> surface = PlayView::Create({ 0, 0, options.width, options.height }, [&](int count) {
        if (count >= 2)
            finish();
        else
            tap();
    });
    // A pinch (the window's Control + wheel) ends the show, as in the editor's.
    Ref<UIPinchGestureRecognizer> pinch = UIPinchGestureRecognizer::Create([&finish](UIGestureRecognizer& r) {
        if (r.state() == UIGestureRecognizerState::kBegan)
            finish();
    });
    surface->addGestureRecognizer(*pinch);
    controller->setView(surface.get());
    window->setRootViewController(controller.get());
    // The slide lies under the surface that takes the clicks.
    show.setFront(surface.get());
    // Must follow setFront: the slide's view is added above the surface already in the window, and
    // moveTo then raises the surface again. In the other order the first slide would lie on top of
    // it and could take the clicks.
    if (!show.showSlide(slideIndex))
        throw CommandError { "slide " + std::to_string(options.slide) + " cannot be shown" };
    // Returns only when the loop ends, and the callbacks above refer to locals of this function,
    // which live exactly that long.
    return x11->run();
}

#endif
#endif

int RunPlay(const std::vector<std::string>& args)
{
    // Asked before the options are parsed, because the GL effect runs have options of their own
    // that the loop below would not know.
    if (WantsGLEffect(args))
        return RunGLEffect(args);
    PlayOptions options;
    std::vector<std::string> rest;
    bool headlessAsked = false;
    bool idiomAsked = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i on to the value, so the loop does not read it as an option: after -o, the next
        // argument is the file name even if it starts with a dash. The returned reference points
        // into args, which does not change.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw UsageError { arg + " needs a value" };
            return args[++i];
        };
        if (arg == "--slide") {
            options.slide = ParseCount(value(), "--slide", 1);
            options.placed = true;
        } else if (arg == "--bare") {
            options.bare = true;
        } else if (arg == "--idiom") {
            const std::optional<ViewIdiom> idiom = ParseViewIdiom(value());
            if (!idiom)
                throw UsageError { "--idiom is pad or phone" };
            SetViewIdiom(*idiom);
            idiomAsked = true;
        } else if (arg == "-o") {
            options.out = value();
            headlessAsked = true;
        } else if (arg == "--size") {
            const std::string& size = value();
            const size_t x = size.find('x');
            if (x == std::string::npos)
                throw UsageError { "--size takes WxH" };
            // "1024x768" is split at the x into 1024 and 768. ParseCount allows up to 1000000, so
            // the limit of 8192 a side is tested separately.
            options.width = ParseCount(size.substr(0, x), "--size", 16);
            options.height = ParseCount(size.substr(x + 1), "--size", 16);
            if (options.width > 8192 || options.height > 8192)
                throw UsageError { "--size is at most 8192x8192" };
            options.placed = true;
        } else if (arg == "--taps") {
            options.taps = ParseCount(value(), "--taps", 0);
            headlessAsked = true;
        } else if (arg == "--at") {
            options.at = ParseSeconds(value(), "--at");
        } else if (arg == "--frames") {
            const std::string& spec = value();
            // If the first colon is missing, b takes the same not-found value, so one test covers
            // both. For "0:1:0.25" a is 1 and b is 3, which gives "0", "1" and "0.25".
            const size_t a = spec.find(':'), b = a == std::string::npos ? a : spec.find(':', a + 1);
            if (b == std::string::npos)
                throw UsageError { "--frames takes T0:T1:STEP" };
            options.frames = true;
            options.from = ParseSeconds(spec.substr(0, a), "--frames");
            options.to = ParseSeconds(spec.substr(a + 1, b - a - 1), "--frames");
            options.step = ParseSeconds(spec.substr(b + 1), "--frames");
        } else if (arg == "--transition") {
            options.transition = true;
            headlessAsked = true;
        } else if (arg == "--from") {
            options.fromSlide = ParseCount(value(), "--from", 1);
        } else if (arg == "--each-slide") {
            options.eachSlide = true;
            headlessAsked = true;
        } else if (arg == "--external") {
            options.external = true;
        } else if (arg == "--external-display") {
            const std::optional<UIExternalDisplayOption> parsed = UIExternalDisplayOption::Parse(value());
            if (!parsed)
                throw UsageError { "--external-display is auto, off or WIDTHxHEIGHT" };
            options.externalDisplay = *parsed;
        } else if (arg == "--clock") {
            const std::string& clock = value();
            if (clock != "manual" && clock != "real")
                throw UsageError { "--clock is real or manual" };
            options.manualClock = clock == "manual";
        } else if (arg == "--json") {
            options.json = true;
            headlessAsked = true;
        } else if (arg == "--save") {
            options.save = value();
            headlessAsked = true;
        } else {
            // Everything not known here, the file's name included, is left for
            // ParsePasswordOptions, which must end up with exactly one file.
            rest.push_back(arg);
        }
    }
    PasswordOptions password = ParsePasswordOptions(rest);
    if (password.files.size() != 1)
        throw UsageError { "one FILE" };
    if (options.frames && options.out.empty())
        throw UsageError { "--frames needs -o OUT with %d" };
    if (options.fromSlide > 0 && !options.transition)
        throw UsageError { "--from is for --transition" };
    if (options.external && options.externalDisplay.kind == UIExternalDisplayOption::Kind::kOff)
        throw UsageError { "--external needs --external-display" };
    if (options.eachSlide && (options.out.find("%s") == std::string::npos || options.transition))
        throw UsageError { "--each-slide needs -o OUT with %s, and no --transition" };
    if (!options.save.empty() && (options.out.empty() || options.transition))
        throw UsageError { "--save needs -o OUT, and no --transition" };
    // --frames does not set headlessAsked and is tested by itself. As it also needs -o, which does
    // set it, a valid frame run is headless either way.
    const bool windowed = !headlessAsked && !options.frames;
    if (options.bare && !windowed)
        throw UsageError {
            "--bare is the player's window: no -o, --taps, --transition, --each-slide, --json or --save"
        };
    if (idiomAsked && (options.bare || !windowed))
        throw UsageError { "--idiom is for the presentation screen's show (no --bare, no -o)" };
    // The presentation screen opens without a slide or a size being passed on, so these options
    // are refused there rather than quietly dropped.
    if (windowed && !options.bare && options.placed)
        throw UsageError { "--slide and --size are for the bare player (--bare) or the frames (-o)" };
    const std::string& input = password.files[0];
    // The show a person starts: the presentation screen over the deck,
    // straight in play, the deck left as it is.
    if (windowed && !options.bare) {
        if (!IsPresentationFile(input))
            throw CommandError { input + ": not a presentation" };
        // The clock mode and the start in play are set ahead of the call, as RunPresentationWindow
        // takes neither as an argument. The empty string is its output file: nothing is to be
        // saved.
        SetDeckWindowPaced(options.manualClock);
        SetDeckWindowPlays(true);
        return RunPresentationWindow(input, password, "", options.externalDisplay);
    }
#if KELMO_HAVE_APP
    Ref<ServiceDocument> opened = OpenDocumentFile(input, password, DocumentDepth::Model, "play");
    PresentationDocument& deck = RequirePresentation(*opened, input);
    // Ready for edits as an editor is, so anything the play changed in the
    // model would reach the saved file.
    if (!options.save.empty())
        DocumentService::BeginEditing(*opened);
    // Also refuses an empty deck, since slide is at least 1. The index below is therefore always
    // within the deck.
    if (uint32_t(options.slide) > deck.GetSlideCount())
        throw CommandError { input + ": has " + std::to_string(deck.GetSlideCount()) + " slides, no slide "
            + std::to_string(options.slide) };
    // An effect whose class is not built yet is said once on stderr; the
    // registry's check of every listed class stays quiet.
    TransitionAndAnimationBase::setLookupReporter([](const std::string& message) {
        // Tests for the prefix only, and substr(4) keeps the bracket: "cls (Name)" is printed as
        // "(Name)". Messages of another form are dropped.
        if (message.rfind("cls (", 0) == 0)
            std::fprintf(stderr, "kelmo play: no effect class %s: its object stays shown\n", message.substr(4).c_str());
    });
    const uint32_t index = uint32_t(options.slide - 1);
    if (uint32_t(options.fromSlide) > deck.GetSlideCount())
        throw CommandError { input + ": has " + std::to_string(deck.GetSlideCount()) + " slides, no slide "
            + std::to_string(options.fromSlide) };
    if (options.transition)
        return PlayTransitionHeadless(deck, index, options);
    if (options.eachSlide) {
        // One harness a slide, so each starts as a run of that slide alone.
        for (uint32_t i = 0; i < deck.GetSlideCount(); ++i) {
            // A fresh copy for each slide, so that %s is still there to be replaced for the next
            // one. Hidden slides are played too, because the loop runs over the deck and not over
            // ShownSlides.
            PlayOptions one = options;
            const size_t at = one.out.find("%s");
            one.out.replace(at, 2, std::to_string(i + 1));
            one.slide = int32_t(i + 1);
            // The first slide that fails ends the run with its status, and the deck is then not
            // saved.
            if (const int status = PlayHeadless(deck, i, one); status != kExitOK)
                return status;
        }
        if (!options.save.empty())
            WriteDocumentToFile(*opened, DocumentWriteFormat::Same, options.save);
        return kExitOK;
    }
    if (options.manualClock && (headlessAsked || options.frames))
        throw UsageError { "--clock manual is for the window: headless frames are on a virtual clock already" };
    // The presentation screen, --transition and --each-slide have returned by now; what is left is
    // a headless run of one slide or, past this block, the bare player's window.
    if (headlessAsked || options.frames) {
        const int status = PlayHeadless(deck, index, options);
        if (status == kExitOK && !options.save.empty())
            WriteDocumentToFile(*opened, DocumentWriteFormat::Same, options.save);
        return status;
    }
#if KELMO_HAVE_X11
    return PlayWindow(deck, index, options);
#else
    throw CommandError { "built without a window back end (libx11-dev): use -o OUT.png" };
#endif
#else
    throw CommandError { "built without the app: no slide show" };
#endif
}

// The usage and the long help are plain text that RunPlay never reads, so a changed option has to
// be changed here by hand as well. Neighbouring string pieces are joined without a gap, which is
// why each piece of the usage brings its own space.
const KelmoCommandRegistration s_playCommand({
    "play",
    "FILE [--idiom pad|phone] [--external-display auto|WxH|off] [--clock manual] | --bare FILE [--slide N] [--size "
    "WxH] [--external-display auto|WxH] [--clock manual] | FILE -o OUT.png [--slide N] [--size WxH] [--taps K | "
    "--transition [--from M]] "
    "[--at T] [--frames T0:T1:STEP] [--external] [--each-slide] [--save OUT.pptx] [--json] [--password-file F]",
    "play a presentation's slide show, its builds tap by tap, its slides through their transitions",
    RunPlay,
    "In a window on $DISPLAY: the presentation screen over the deck (read-only),\n"
    "  straight in play as its Play button with \"Play Presentation\" (with a\n"
    "  second screen, --external-display, the presenter and the audience's\n"
    "  screen); leaving play returns to the screen, and closing its window ends\n"
    "  (status 0). --idiom pad|phone as kelmo view's; --clock manual below.\n"
    "--bare: the bare player instead, slide N (from 1) filling a window of\n"
    "  --size (no editor, no fade): a click, Space, Right or\n"
    "  Page Down is the tap (the next build while one is pending, else the next\n"
    "  shown slide), Left or Page Up the previous slide, a double click, Escape or\n"
    "  Control + wheel (a pinch) ends (status 0). --clock manual: the window's\n"
    "  clock moves only by lines on standard input, \"advance MS\" (milliseconds)\n"
    "  or \"tick\", each answered on standard output by \"at MS\" (the clock's\n"
    "  time) once the window and the external display show that time, so frames\n"
    "  can be taken at set times.\n"
    "Headless, on a virtual clock: -o OUT.png writes the slide after K taps (each\n"
    "  tap once the builds the one before set off have ended), T seconds into the\n"
    "  group the K-th tap started (default: its end); --frames T0:T1:STEP writes\n"
    "  one frame per step into the K-th tap's group, OUT holding %d for the frame\n"
    "  number; --json prints one line per tap: tapsConsumed,\n"
    "  numberOfAnimationsStarted, animationsPending, dirtyFromAnimations, the\n"
    "  opacity of each animated shape, its frame's rectangle in the window\n"
    "  ([x, y, width, height]: the object widened by its frame margin, what a\n"
    "  build masks) and the visible paragraph ranges\n"
    "  ([start, length]) of its text, by the shape's place in the slide's object\n"
    "  tree (\"3\", \"2.1\" inside a group). --size WxH (default 1024x768).\n"
    "  --each-slide plays every slide so in turn in one run, OUT holding %s for\n"
    "  the slide's number (from 1). --save OUT.pptx then saves the deck in its own\n"
    "  format through its model (what the builds left on screen is not saved).\n"
    "A tap with no build pending moves to the next shown slide through its\n"
    "  transition; a tap during a transition ends it at once; the slide's builds\n"
    "  start when its transition has ended.\n"
    "--transition: the transition into slide N from the slide before it in\n"
    "  playback order (--from M to choose), every build of that slide played\n"
    "  first; -o OUT.png is T seconds in (default: the first frame after it has\n"
    "  ended), --frames as above; --json prints the transition's class, effective\n"
    "  options and duration, then each report with its time.\n"
    "--external-display auto|WxH also shows the show on an external display (a\n"
    "  second window; headless, a second screen, auto as big as the device);\n"
    "  --external writes the external display's frames instead of the device's.\n"
    "--gl-effect N --pictures FROM TO (FROM - for a build) runs GL effect view N\n"
    "  (0 flash, 1 dissolve, 2 blinds, 3 ripple, 4 honeycomb, 5 glitter, 6 vortex,\n"
    "  7 shred, 8 Ferris wheel, 9 random bars, 10 the random-bars build, 11\n"
    "  strips) between two pictures headless: -o OUT%d.png with --frames T0:T1:STEP or\n"
    "  --times T,T,... writes the presented frame at those seconds; --size WxH\n"
    "  (default: TO's size), --duration S (default 1), --options HEX, --seed S\n"
    "  (a scripted random source: x = 6364136223846793005 x + 1442695040888963407\n"
    "  mod 2^64, each draw x >> 33); --json prints each frame's time and\n"
    "  elapsed seconds, each written frame, and the report; --screen-resolution R\n"
    "  the view's drawing budget (the vortex's grid is trunc(R x 100 / 3145728)).\n"
    "--transition-class NAME --pictures FROM TO runs the slide transition of that\n"
    "  class (\"CubeTransition\" ...) between two pictures headless, with the same\n"
    "  -o, --frames or --times, --size, --duration, --options and --seed; --json\n"
    "  prints each written frame and the report. A GL transition's budget is the\n"
    "  window's size x 0.4 x the processor count (--processors N, default the\n"
    "  machine's).\n",
});

} // namespace
} // namespace kelmo::tool
