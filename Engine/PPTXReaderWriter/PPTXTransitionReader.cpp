/*
 * Turns the transition element of a slide part into a Transition. AddPPTXTransitionToSlide calls
 * ReadSlideTransition, which picks the element, either directly under the root or inside an
 * alternate-content block, and notes the 2010 namespace when the chosen branch requires it.
 * ReadTransition then reads speed, duration and advance settings from the element itself and hands
 * its first child to DecodeEffect, which gives a type with default options. ApplyDirection runs
 * after that, so that a written "dir" replaces those defaults. No state is kept between calls; the
 * namespace scope is built for each part and passed down.
 */
#include "Engine/PPTXReaderWriter/PPTXTransitionReader.h"

#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"

#include <charconv>

namespace kelmo {

namespace {

using TransitionNs = DrawingMLScope::Ns;

// The view points into the string that holder keeps alive, so holder must outlive it and must not
// be reused while the view is read. A missing attribute and an empty one both give an empty view.
std::u16string_view TransitionAttributeView(const XMLTag& tag, std::u16string_view name, RefPtr<String>& holder)
{
    holder = DrawingMLScope::Attr(&tag, std::u16string(name).c_str());
    return holder ? holder->View() : std::u16string_view();
}

// A missing attribute equals no value, not even an empty one.
bool TransitionAttributeIs(const XMLTag& tag, const char16_t* name, std::u16string_view value)
{
    RefPtr<String> text = DrawingMLScope::Attr(&tag, name);
    return text && text->View() == value;
}

// A boolean attribute: "1" or "true", as its schema type spells true.
bool TransitionFlag(const XMLTag& tag, const char16_t* name)
{
    return TransitionAttributeIs(tag, name, u"1") || TransitionAttributeIs(tag, name, u"true");
}

// A non-negative decimal integer in milliseconds; anything else 0, a value
// past 32 bits held just below indefinite.
uint32_t TransitionMilliseconds(std::u16string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < text.size() && text[i] == u'+')
        ++i;
    uint64_t value = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        digits = true;
        // The cap is applied after each digit, so the next step is at most 0xFFFFFFFE * 10 + 9,
        // which fits 64 bits however long the number is. "4294967295" and longer values all end as
        // 0xFFFFFFFE. Reading stops at the first non-digit, and "-5" offers no digit at all, so it
        // gives 0.
        value = value * 10 + static_cast<uint64_t>(text[i] - u'0');
        if (value >= 0xFFFFFFFFull)
            value = 0xFFFFFFFEull;
    }
    return digits ? static_cast<uint32_t>(value) : 0;
}

// The attribute (uri, local) of the tag, any prefix bound to uri.
RefPtr<String> TransitionAttributeNs(
    const DrawingMLScope& scope, const XMLTag& tag, std::u16string_view uri, std::u16string_view local)
{
    for (uint32_t i = 0; i < tag.GetAttributeCount(); ++i) {
        XMLAttribute* attribute = tag.GetAttribute(i);
        // The cheap local-name test comes first; the prefix is resolved only for a match. An
        // attribute without a prefix is in no namespace, so a plain "dur" is passed over here.
        if (!attribute || XMLNamespaceScope::LocalName(attribute->NameView()) != local)
            continue;
        std::u16string_view prefix = XMLNamespaceScope::Prefix(attribute->NameView());
        if (!prefix.empty() && scope.PrefixNamespace(&tag, prefix) == uri)
            return attribute->GetUnquotedValue(true);
    }
    return nullptr;
}

// The namespaces an "mc:Choice" may require for this reader to take it.
bool TransitionUnderstands(std::u16string_view uri)
{
    return uri == OpenXMLNamespaces::kPresentationML || uri == OpenXMLNamespaces::kPresentationMLStrict
        || uri == OpenXMLNamespaces::kPresentationML2010;
}

} // namespace

// Each branch sets the type and the options that hold when the element has no "dir"; flags stay
// false unless the branch sets them. The options use the bits of ApplyDirection's table: "cover"
// starts from left (1), "strips" from left and up (3), "honeycomb" from right and down (12). An
// unlisted name leaves type 0.
PPTXTransitionReader::Effect PPTXTransitionReader::DecodeEffect(std::u16string_view local, const XMLTag& element)
{
    Effect e;
    auto set = [&](int32_t type, int32_t options) {
        e.type = type;
        e.options = options;
    };
    if (local == u"blinds") {
        set(17, 0);
        e.horizontal = true;
    } else if (local == u"checker") {
        set(16, 4);
    } else if (local == u"circle") {
        set(9, 0);
    } else if (local == u"comb") {
        set(42, 0);
    } else if (local == u"conveyor") {
        set(36, 0);
    } else if (local == u"cover") {
        set(13, 1);
    } else if (local == u"cut") {
        set(1, 0);
        e.thruBlack = TransitionFlag(element, u"thruBlk");
    } else if (local == u"doors") {
        set(31, 0);
        e.horizontal = true;
    } else if (local == u"diamond") {
        set(11, 0);
    } else if (local == u"dissolve") {
        set(15, 0);
    } else if (local == u"fade") {
        set(2, 0);
        e.thruBlack = TransitionFlag(element, u"thruBlk");
    } else if (local == u"ferris") {
        set(35, 0);
    } else if (local == u"flash") {
        set(14, 0);
    } else if (local == u"flip") {
        set(28, 0);
    } else if (local == u"flythrough") {
        set(41, TransitionAttributeIs(element, u"dir", u"out") ? 64 : 32);
        e.bounced = TransitionFlag(element, u"hasBounce");
    } else if (local == u"gallery") {
        set(29, 0);
    } else if (local == u"glitter") {
        set(TransitionAttributeIs(element, u"pattern", u"hexagon") ? 22 : 23, 1);
    } else if (local == u"honeycomb") {
        set(21, 12);
    } else if (local == u"newsflash") {
        set(43, 0);
    } else if (local == u"pan") {
        set(34, 1);
    } else if (local == u"plus") {
        set(10, 0);
    } else if (local == u"prism") {
        // Two independent flags choose among four types: neither gives 30, inverted alone 32,
        // content alone 37 and both 39.
        const bool inverted = TransitionFlag(element, u"isInverted");
        const bool content = TransitionFlag(element, u"isContent");
        set(inverted && content ? 39 : inverted ? 32 : content ? 37 : 30, 1);
    } else if (local == u"pull") {
        set(12, 1);
    } else if (local == u"push") {
        set(3, 1);
    } else if (local == u"random") {
        set(44, 0);
    } else if (local == u"randomBar") {
        set(7, 0);
        e.horizontal = true;
    } else if (local == u"reveal") {
        set(6, 1);
        e.thruBlack = TransitionFlag(element, u"thruBlk");
    } else if (local == u"ripple") {
        set(20, 16);
    } else if (local == u"shred") {
        set(TransitionAttributeIs(element, u"pattern", u"rectangle") ? 26 : 25, 32);
    } else if (local == u"split") {
        set(5, 64);
        // Here the flag comes from "orient", as "dir" on this element says in or out and goes into
        // the options. Anything but "vert", a missing attribute included, counts as horizontal.
        e.horizontal = !TransitionAttributeIs(element, u"orient", u"vert");
    } else if (local == u"strips") {
        set(45, 3);
    } else if (local == u"warp") {
        set(33, 64);
    } else if (local == u"wedge") {
        set(46, 0);
    } else if (local == u"wheel") {
        set(18, 0);
    } else if (local == u"wheelReverse") {
        set(19, 0);
    } else if (local == u"window") {
        set(38, 0);
        e.horizontal = true;
    } else if (local == u"wipe") {
        set(4, 1);
    } else if (local == u"switch") {
        set(27, 0);
    } else if (local == u"vortex") {
        set(24, 1);
    } else if (local == u"zoom") {
        set(33, 64);
    }
    return e;
}

// Single sides are bits (left 1, top 2, right 4, bottom 8) and corners their sums, so "ld" is 1 +
// 8 = 9. Both spellings of top and bottom are accepted. A match replaces the options whole, so no
// default bit survives from DecodeEffect.
void PPTXTransitionReader::ApplyDirection(std::u16string_view dir, Effect& effect)
{
    struct DirectionRow {
        std::u16string_view value;
        int32_t options;
    };
    static constexpr DirectionRow kRows[]
        = { { u"l", 1 }, { u"r", 4 }, { u"t", 2 }, { u"u", 2 }, { u"b", 8 }, { u"d", 8 }, { u"lu", 3 }, { u"ld", 9 },
              { u"ru", 6 }, { u"rd", 12 }, { u"center", 16 }, { u"in", 32 }, { u"out", 64 } };
    for (const DirectionRow& row : kRows) {
        if (dir == row.value) {
            effect.options = row.options;
            return;
        }
    }
    // These two leave the options as they were: "blinds" with "vert" keeps options 0 and only
    // loses its horizontal default. An unlisted value changes nothing.
    if (dir == u"horz")
        effect.horizontal = true;
    else if (dir == u"vert")
        effect.horizontal = false;
}

Ref<Transition> PPTXTransitionReader::ReadTransition(
    const DrawingMLScope& scope, const XMLTag& transition, std::u16string_view requiresNamespace)
{
    RefPtr<String> holder;
    const std::u16string_view speed = TransitionAttributeView(transition, u"spd", holder);
    // A missing or unlisted speed counts as fast.
    const int32_t speedCode = speed == u"slow" ? Transition::kSpeedSlow
        : speed == u"med"                      ? Transition::kSpeedMedium
                                               : Transition::kSpeedFast;

    // The attribute in the namespace required by the enclosing choice wins over one in the main
    // presentation namespace. Without either the duration is 0 and only the speed code tells how
    // long the transition runs.
    RefPtr<String> duration;
    if (!requiresNamespace.empty())
        duration = TransitionAttributeNs(scope, transition, requiresNamespace, u"dur");
    if (!duration)
        duration = TransitionAttributeNs(scope, transition, OpenXMLNamespaces::kPresentationML, u"dur");
    const uint32_t durationMs = duration ? TransitionMilliseconds(duration->View()) : 0;

    RefPtr<String> advanceTime = DrawingMLScope::Attr(&transition, u"advTm");
    const uint32_t delay = advanceTime ? TransitionMilliseconds(advanceTime->View()) : 0;
    RefPtr<String> advanceClick = DrawingMLScope::Attr(&transition, u"advClick");
    // Without the attribute a click advances the slide; only a written false value turns that off.
    const bool onClick = advanceClick ? OpenXMLHelper::BoolFromString(advanceClick.get()) : true;

    // Only the first child element says which effect plays: a sound or an
    // extension list there means none.
    Effect effect;
    uint32_t spokes = 0;
    if (XMLTag* first = transition.GetSubTag(0)) {
        const std::u16string_view uri = scope.NamespaceOf(first);
        // Comparing the element's local name with itself makes this a test of the namespace alone.
        // Any name in the presentation namespace passes, and DecodeEffect sorts out those it does
        // not list.
        const bool known = scope.Is(first, TransitionNs::P, DrawingMLScope::Local(first))
            || (!requiresNamespace.empty() && uri == requiresNamespace);
        if (known)
            effect = DecodeEffect(DrawingMLScope::Local(first), *first);
        // The integer parser is shared, though this is a count and not a time: "4" gives 4, a
        // missing attribute 0.
        if (RefPtr<String> text = DrawingMLScope::Attr(first, u"spokes"))
            spokes = TransitionMilliseconds(text->View());
        // This must follow DecodeEffect, whose result overwrites the whole struct and would wipe
        // out an earlier direction.
        if (RefPtr<String> dir = DrawingMLScope::Attr(first, u"dir"))
            ApplyDirection(dir->View(), effect);
    }

    Ref<Transition> result = Transition::Create();
    result->SetEffect_(effect.type);
    result->SetOptions_(effect.options);
    result->SetSpeed_(speedCode);
    result->SetOnClick_(onClick);
    result->SetDelay_(delay);
    result->SetDuration_(durationMs);
    result->SetThruBlack_(effect.thruBlack);
    result->SetBounced_(effect.bounced);
    result->SetSpokes_(spokes);
    result->SetHorizontal_(effect.horizontal);
    return result;
}

RefPtr<Transition> PPTXTransitionReader::ReadSlideTransition(const XMLDocument& part)
{
    const XMLTag* root = part.GetRootTag();
    if (!root)
        return nullptr;
    DrawingMLScope scope;
    // The scope has to know the document before any lookup below, as each one resolves prefixes
    // through it.
    scope.AddDocument(&part);
    const XMLTag* chosen = scope.Child(root, TransitionNs::P, u"transition");
    std::u16string requiredNamespace;
    if (!chosen) {
        // Single passes over the children: many alternates cost linear time.
        for (uint32_t a = 0; !chosen && a < root->GetSubTagCount(); ++a) {
            const XMLTag* alternate = root->GetSubTag(a);
            if (!scope.Is(alternate, TransitionNs::MC, u"AlternateContent"))
                continue;
            // The first choice whose every required prefix names a namespace
            // understood here; else the fallback.
            for (uint32_t c = 0; !chosen && c < alternate->GetSubTagCount(); ++c) {
                const XMLTag* choice = alternate->GetSubTag(c);
                if (!scope.Is(choice, TransitionNs::MC, u"Choice"))
                    continue;
                const XMLTag* transition = scope.Child(choice, TransitionNs::P, u"transition");
                if (!transition)
                    continue;
                RefPtr<String> list = DrawingMLScope::Attr(choice, u"Requires");
                std::u16string_view rest = list ? list->View() : std::u16string_view();
                // A choice without a "Requires" list is never taken.
                bool understood = !rest.empty();
                std::u16string_view firstURI;
                while (understood && !rest.empty()) {
                    size_t start = rest.find_first_not_of(u" \t\r\n");
                    if (start == std::u16string_view::npos)
                        break;
                    rest.remove_prefix(start);
                    size_t end = rest.find_first_of(u" \t\r\n");
                    std::u16string_view prefix = rest.substr(0, end);
                    rest.remove_prefix(end == std::u16string_view::npos ? rest.size() : end);
                    // Prefixes are resolved at the choice element, where they must be in force.
                    // One prefix outside the understood set ends the loop and rejects the choice:
                    // "p14 x" fails on "x" even if "p14" is the 2010 namespace.
                    std::u16string_view uri = scope.PrefixNamespace(choice, prefix);
                    understood = TransitionUnderstands(uri);
                    // Only the 2010 namespace is carried on. The main one needs no mention, since
                    // ReadTransition accepts it anyway.
                    if (understood && firstURI.empty() && uri == OpenXMLNamespaces::kPresentationML2010)
                        firstURI = uri;
                }
                if (understood) {
                    chosen = transition;
                    requiredNamespace = std::u16string(firstURI);
                }
            }
            if (!chosen) {
                // The fallback is tried before the next alternate block is looked at, so the first
                // block that yields a transition decides. The required namespace stays empty here,
                // which limits ReadTransition to main-namespace effects.
                if (const XMLTag* fallback = scope.Child(alternate, TransitionNs::MC, u"Fallback"))
                    chosen = scope.Child(fallback, TransitionNs::P, u"transition");
            }
        }
    }
    if (!chosen || chosen->GetSubTagCount() == 0)
        return nullptr;
    return ReadTransition(scope, *chosen, requiredNamespace);
}

void PPTXTransitionReader::AddPPTXTransitionToSlide(const XMLDocument& part, Slide& slide)
{
    // A part without a transition leaves the slide's present one in place.
    if (RefPtr<Transition> transition = ReadSlideTransition(part))
        slide.SetTransition_(transition.get());
}

} // namespace kelmo
