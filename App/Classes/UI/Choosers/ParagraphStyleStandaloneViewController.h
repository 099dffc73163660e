#pragma once

// The font, size, character style, colour and alignment panel on a screen
// of its own: the paragraph chooser's "Style Options" row pushes it, and
// the document editor's format bar shows it in a popover. Its subpages
// (the font and colour choosers) push and pop through the screen's own
// navigation controller.

#include "App/Classes/Animations/Jub/TintAdditions.h"

namespace kelmo {

class ParagraphStyleDelegate;
class ParagraphStyleView;

class ParagraphStyleStandaloneViewController final : public DarkTintedViewController {
public:
    // The app's smallest screen width by the panel's height.
    static constexpr GraphicsSize kContentSize { 320, 480 };

    static Ref<ParagraphStyleStandaloneViewController> Create()
    {
        return adoptRef(new ParagraphStyleStandaloneViewController());
    }
    GraphicsSize contentSizeForViewInPopover() const { return kContentSize; }
    void loadView() override;
    // Borrowed; passed on to the panel (now, or when it is made).
    void setViewDelegate(ParagraphStyleDelegate* delegate);
    ParagraphStyleDelegate* viewDelegate() const { return m_delegate; }
    // YES: bold, italic and underline act once per press instead of
    // showing the selection's state.
    void setMomentaryCharacterStyleButtons(bool momentary);
    bool momentaryCharacterStyleButtons() const { return m_momentary; }
    ParagraphStyleView* styleView() const;
    void pushViewController(UIViewController& controller, bool animated);
    void popViewControllerAnimated(bool animated);

private:
    ParagraphStyleStandaloneViewController() = default;
    ParagraphStyleDelegate* m_delegate = nullptr;
    bool m_momentary = false;
};

} // namespace kelmo
