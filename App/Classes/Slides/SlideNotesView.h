#pragma once

// The text view a slide's speaker notes are edited and shown in: the rich
// text view without the app's word-processing clipboard forms, without the
// app's own edit menu items, and with its page drawn in the view's own
// background colour, unshadowed.

#include "App/Classes/PageView/UIRichTextView.h"

namespace kelmo {

class SlideNotesView final : public UIRichTextView {
public:
    static Ref<SlideNotesView> initWithFrame(GraphicsRect frame);

    bool supportsRichPasteboard() const override { return false; }
    bool canPerformAction(const std::string& action, Object* sender) override
    {
        return UIRichTextView::canPerformAction(action, sender);
    }
    // Only the platform's standard items: the shared menu's custom items
    // are cleared.
    void addCustomMenuItems() override;
    // The view's background colour and no shadow; a view without a colour
    // is reported and its page left as the base draws it.
    void setDefaultAttributesForNewPage(CoreTextPageView& page) override;
    // The notes a person reads here, as one text (a window check reads it
    // off the view tree); the last paragraph's end left out.
    std::u16string shownText() const override;

private:
    explicit SlideNotesView(GraphicsRect frame) : UIRichTextView(frame) { }
};

} // namespace kelmo
