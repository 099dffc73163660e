#pragma once

// What a controller that takes editors implements: the browser level, the
// pad's panes and an embedding host program. The editor factory hands each
// editor it makes to pushController; the editor reports its life to the
// same controller through the root-controller callbacks (documentWasLoaded
// ... shouldShowPrintInterfaceForData, and documentWasClosed).

#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsTypes.h"
#include "Platform/UI/UIViewController.h"

namespace kelmo {

// The editor options' keys and values, each a string whose text is its
// name (string values; the frame a UIRectValue, the tint a UIColorValue).
inline constexpr const char16_t* kKelmoAPI_ViewOnly = u"kKelmoAPI_ViewOnly";
inline constexpr const char16_t* kKelmoAPI_ReadOnly = u"kKelmoAPI_ReadOnly";
inline constexpr const char16_t* kKelmoAPI_Play = u"kKelmoAPI_Play";
inline constexpr const char16_t* kKelmoAPI_ViewOnlyFrame = u"kKelmoAPI_ViewOnlyFrame";
inline constexpr const char16_t* kKelmoAPI_ToolbarTintColor = u"kKelmoAPI_ToolbarTintColor";
inline constexpr const char16_t* kKelmoAPI_Yes = u"kKelmoAPI_Yes";
inline constexpr const char16_t* kKelmoAPI_No = u"kKelmoAPI_No";
inline constexpr const char16_t* kKelmoAPI_Local_Play = u"kKelmoAPI_Local_Play";
inline constexpr const char16_t* kKelmoAPI_Presenters_Play = u"kKelmoAPI_Presenters_Play";

class EditorHostController : public OfficeDocumentRootCallbacks {
public:
    // Shows the editor: a navigation push, or nothing more for an editor
    // already embedded in the host's own view (view only).
    virtual void pushController(UIViewController& controller, bool animated) = 0;

    // What a host's pushController usually does: a controller embedded in
    // host's view (a view-only editor) appears where it is; any other is
    // pushed on host's navigation controller.
    static void showPushedController(UIViewController& host, UIViewController& controller, bool animated)
    {
        if (controller.parentViewController() == &host) {
            controller.beginAppearanceTransition(true, false);
            controller.endAppearanceTransition();
            return;
        }
        if (UINavigationController* navigation = host.navigationController())
            navigation->pushViewController(controller, animated);
    }
};

// A colour handed through an options dictionary (the embedding options'
// toolbar tint).
class UIColorValue final : public Object {
public:
    static Ref<UIColorValue> Create(GraphicsColor colour) { return adoptRef(new UIColorValue(colour)); }
    const GraphicsColor& colour() const { return m_colour; }

private:
    explicit UIColorValue(GraphicsColor colour) : m_colour(colour) { }
    GraphicsColor m_colour;
};

} // namespace kelmo
