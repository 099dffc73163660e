/*
 * Computes the options an effect acts on, finds effect classes by name and runs an animation over
 * its views. Registration fills a process-wide registry that classNamed reads, reporting each
 * failed lookup once through a replaceable reporter. ViewAnimation start and stop pass through the
 * per-list helpers to the per-view virtuals, which effects override, primary views before external
 * ones. Its view setters keep a joined list in step with the two separate ones. ViewTransition
 * adds here only the ownership of its scheduler.
 */
#include "App/Classes/Animations/ViewAnimations.h"

#include "App/Classes/Animations/ViewAnimationScheduler.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

namespace kelmo {

std::string optionBitNames(uint32_t options)
{
    static const std::pair<uint32_t, const char*> kBits[] = {
        { kOptionFromLeft, "kOptionFromLeft" },
        { kOptionFromTop, "kOptionFromTop" },
        { kOptionFromRight, "kOptionFromRight" },
        { kOptionFromBottom, "kOptionFromBottom" },
        { kOptionHorizontal, "kOptionHorizontal" },
        { kOptionVertical, "kOptionVertical" },
        { kOptionIn, "kOptionIn" },
        { kOptionOut, "kOptionOut" },
        { kOptionBounce, "kOptionBounce" },
        { kOptionThroughBlack, "kOptionThroughBlack" },
        { kOptionBrowser, "kOptionBrowser" },
        { kOptionDiscrete, "kOptionDiscrete" },
        { kOptionCenter, "kOptionCenter" },
        { kOptionSlightly, "kOptionSlightly" },
        { kOptionEntrance, "kOptionEntrance" },
        { kOptionExit, "kOptionExit" },
    };
    std::string out;
    auto add = [&](const std::string& word) {
        if (!out.empty())
            out += '|';
        out += word;
    };
    for (const auto& [bit, name] : kBits)
        if (options & bit)
            add(name);
    // The shape is a two-bit field, not flags: Plus has the bits of both Box and Diamond, so the
    // whole field is compared rather than tested bit by bit.
    switch (options & kOptionShapeMask) {
    case kOptionShapeBox:
        add("kOptionShapeBox");
        break;
    case kOptionShapeDiamond:
        add("kOptionShapeDiamond");
        break;
    case kOptionShapePlus:
        add("kOptionShapePlus");
        break;
    default:
        break;
    }
    // An amount of zero adds no word; 0x0C000000 shifted right by 26 gives "amount 3".
    if (const uint32_t amount = (options & kOptionAmountMask) >> kOptionAmountShift)
        add("amount " + std::to_string(amount));
    // 0xC0018FFF is the union of the single bits in kBits, so a bit added to that table must be
    // added here too or it is printed twice. What is left, such as 0x1000, comes out as hex.
    const uint32_t unnamed = options & ~0xC0018FFFu & ~kOptionShapeMask & ~kOptionAmountMask;
    if (unnamed) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%X", unnamed);
        add(hex);
    }
    return out;
}

namespace {

struct EffectRegistry {
    std::map<std::string, std::map<std::string, TransitionAndAnimationBase::EffectClass>> families;
    std::function<void(const std::string&)> reporter;
    std::set<std::string> reported;
    // Bumped by every registration: the check of the listed classes is
    // only redone when a class may have come or gone (its reports are made
    // once anyway).
    uint64_t version = 1;
    // The registry version at which each family was last checked. An absent entry reads as 0 and
    // version starts at 1, so a family's first lookup does the check.
    std::map<std::string, uint64_t> checked;
};

EffectRegistry& effectRegistry()
{
    // Built on first use, so a registration made during static initialisation finds it ready
    // whatever the order of the files.
    static EffectRegistry registry;
    return registry;
}

void reportLookupOnce(const std::string& condition, const std::string& name)
{
    EffectRegistry& registry = effectRegistry();
    // Condition and name together form the key, so one name can still be reported once under each
    // different condition.
    if (!registry.reported.insert(condition + "\n" + name).second)
        return;
    const std::string message = condition + " (" + name + ")";
    if (registry.reporter)
        registry.reporter(message);
    else
        BasicAssertFailed(message.c_str(), __FILE_NAME__, __LINE__, "classNamed");
}

} // namespace

TransitionAndAnimationBase::~TransitionAndAnimationBase()
{
    unsubscribeFromNotifications(this);
}

void TransitionAndAnimationBase::initWithOptions(uint32_t options, float delay, float duration, float repeatCount)
{
    setOptions(options);
    setDelay(delay);
    setDuration(duration);
    setRepeatCount(repeatCount);
}

void TransitionAndAnimationBase::setOptions(uint32_t options)
{
    // The raw word is kept beside the masked one. With options 0x5, allowed 0x3 and required 0x40,
    // the effective word is 0x41. Both masks are virtual, so a call from a base constructor would
    // not reach the effect's overrides.
    m_options = options;
    m_effectiveOptions = (options & allowedOptions()) | requiredOptions();
}

void TransitionAndAnimationBase::registerClass(const std::string& family, EffectClass effectClass)
{
    std::string name = effectClass.name;
    EffectRegistry& registry = effectRegistry();
    // Replacing a class assigns into the existing map entry: a pointer classNamed gave out earlier
    // stays valid and then sees the new maker.
    registry.families[family][name] = std::move(effectClass);
    ++registry.version;
}

const TransitionAndAnimationBase::EffectClass* TransitionAndAnimationBase::classNamed(
    const std::string& family, const std::vector<std::string>& classNames, const std::string& name)
{
    EffectRegistry& registry = effectRegistry();
    const auto& classes = registry.families[family];
    if (std::find(classNames.begin(), classNames.end(), name) == classNames.end())
        reportLookupOnce("[self.classNames containsObject:name]", name);
    // The check is remembered per family, not per list of names.
    uint64_t& checked = registry.checked[family];
    if (checked != registry.version) {
        for (const std::string& listed : classNames)
            if (!classes.count(listed))
                reportLookupOnce("NSClassFromString(className)", listed);
        checked = registry.version;
    }
    // Looked up even after an unlisted name was reported. A name neither listed nor registered
    // therefore gives two reports and null.
    auto it = classes.find(name);
    if (it == classes.end()) {
        reportLookupOnce("cls", name);
        return nullptr;
    }
    return &it->second;
}

void TransitionAndAnimationBase::setLookupReporter(std::function<void(const std::string&)> reporter)
{
    // An empty function brings back BasicAssertFailed.
    effectRegistry().reporter = std::move(reporter);
}

void TransitionAndAnimationBase::resetLookupReports()
{
    effectRegistry().reported.clear();
    // Needed as well as clearing the reports: with the versions kept, the listed names would not
    // be scanned again until the next registration.
    effectRegistry().checked.clear();
}

// ---- ViewAnimation ----

void ViewAnimation::initWithViews(Views views, std::optional<Views> externalViews, ViewAnimationDelegate* delegate,
    uint32_t options, float delay, float duration, float repeatCount, int32_t startType, float floatParam,
    RefPtr<GraphicsPath> path, bool isTextAnimation, uint32_t startParagraph, uint32_t endParagraph)
{
    // The colour parameter and the started flag are not touched here; a colour is set separately
    // through setColorParam.
    setAnimatedViews(std::move(views));
    setExternalAnimatedViews(std::move(externalViews));
    setDelegate(delegate);
    setOptions(options);
    setDelay(delay);
    setDuration(duration);
    setRepeatCount(repeatCount);
    setStartType(startType);
    setFloatParam(floatParam);
    setPath(std::move(path));
    setIsTextAnimation(isTextAnimation);
    setStartParagraph(startParagraph);
    setEndParagraph(endParagraph);
}

void ViewAnimation::startWithView(UIView& view, bool)
{
    // Carries out pending layout, so that an effect calling this first works from settled
    // geometry.
    view.layoutIfNeeded();
}

void ViewAnimation::stopWithView(UIView&, bool, bool) { }

void ViewAnimation::startWithViews(const Views& views, bool primary)
{
    // A copy: an effect's start may not change the array under the loop.
    const Views copy = views;
    bool flag = primary;
    // Three views with primary true get true, false, false; with primary false they all get false.
    for (const Ref<UIView>& view : copy) {
        startWithView(*view, flag);
        flag = false;
    }
}

void ViewAnimation::stopWithViews(const Views& views, bool primary, bool finished)
{
    // Copied as in startWithViews; the references in the copy also keep each view alive until the
    // loop ends.
    const Views copy = views;
    bool flag = primary;
    for (const Ref<UIView>& view : copy) {
        stopWithView(*view, flag, finished);
        flag = false;
    }
}

void ViewAnimation::start()
{
    // Holds a reference to this object, in case an effect's start releases the last other one
    // while the loops still use its members.
    Ref<ViewAnimation> protect(*this);
    // Runs before the views, so started() is already true inside startWithView.
    TransitionAndAnimationBase::start();
    startWithViews(m_animatedViews, true);
    if (m_externalAnimatedViews)
        startWithViews(*m_externalAnimatedViews, false);
}

void ViewAnimation::stop()
{
    Ref<ViewAnimation> protect(*this);
    // The base stop is not called, since it would clear the started flag. A stop through here
    // passes finished as false to every view.
    stopWithViews(m_animatedViews, true, false);
    if (m_externalAnimatedViews)
        stopWithViews(*m_externalAnimatedViews, false, false);
}

void ViewAnimation::setAnimatedViews(Views views)
{
    m_animatedViews = std::move(views);
    rebuildAllViews();
}

void ViewAnimation::setExternalAnimatedViews(std::optional<Views> views)
{
    m_externalAnimatedViews = std::move(views);
    rebuildAllViews();
}

void ViewAnimation::rebuildAllViews()
{
    m_allViews.clear();
    // Without external views the joined list stays empty, and allAnimatedViews answers the primary
    // list instead. An external list that is present but empty gives a joined copy of the primary
    // views.
    if (!m_externalAnimatedViews)
        return;
    m_allViews = m_animatedViews;
    m_allViews.insert(m_allViews.end(), m_externalAnimatedViews->begin(), m_externalAnimatedViews->end());
}

// ---- ViewTransition ----

ViewTransition::ViewTransition() = default;

ViewTransition::~ViewTransition()
{
    // Releases the scheduler before the backgrounds; left to member destruction, which runs in
    // reverse order of declaration, it would go after them.
    m_animationScheduler = nullptr;
}

void ViewTransition::setAnimationScheduler(RefPtr<ViewAnimationScheduler> scheduler)
{
    // The transition shares ownership of the scheduler, unlike its borrowed delegate; setting null
    // gives that share up.
    m_animationScheduler = std::move(scheduler);
}

} // namespace kelmo
