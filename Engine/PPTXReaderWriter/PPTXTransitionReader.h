#pragma once

// Reads a slide part's "p:transition" into a Transition. Names are matched
// on namespace and local name, so a 2010 effect ("p14:vortex") counts where
// the namespace the enclosing "mc:Choice" requires is in force. The
// transition XML is only read; it stays in the part and is saved with it.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/OpenXML/DrawingMLScope.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Presentation/Transition.h"

#include <string_view>

namespace kelmo {

class PPTXTransitionReader final {
public:
    PPTXTransitionReader() = delete;

    // A new transition from the element; requiresNamespace is the URI of
    // the prefix the enclosing "mc:Choice" requires, empty for none.
    static Ref<Transition> ReadTransition(
        const DrawingMLScope& scope, const XMLTag& transition, std::u16string_view requiresNamespace);

    // The part's transition: the root's own "p:transition", else the one of
    // the root's "mc:AlternateContent" (the first "mc:Choice" whose required
    // namespaces this reader understands, else the "mc:Fallback"). Null when
    // there is none or it has no child element.
    static RefPtr<Transition> ReadSlideTransition(const XMLDocument& part);
    // The same, set on the slide (nothing when there is none).
    static void AddPPTXTransitionToSlide(const XMLDocument& part, Slide& slide);

    // The transition type an effect element's local name gives, with its
    // first options and flags (horizontal, through black, bounced) as the
    // element's attributes decide; type 0 for a name the table lacks.
    struct Effect {
        int32_t type = 0;
        int32_t options = 0;
        bool horizontal = false;
        bool thruBlack = false;
        bool bounced = false;
    };
    static Effect DecodeEffect(std::u16string_view local, const XMLTag& element);
    // Applies a "dir" value: options replaced, or the horizontal flag set.
    static void ApplyDirection(std::u16string_view dir, Effect& effect);
};

} // namespace kelmo
