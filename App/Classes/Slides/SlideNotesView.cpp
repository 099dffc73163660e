/*
 * Adapts the rich text view to speaker notes: it empties the shared edit menu, styles new pages
 * from the view's background colour, and reads the notes back as plain text for display.
 */
#include "App/Classes/Slides/SlideNotesView.h"

#include "App/Classes/PageView/CoreTextPageView.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Platform/UI/UIMenuController.h"

namespace kelmo {

Ref<SlideNotesView> SlideNotesView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new SlideNotesView(frame));
}

void SlideNotesView::addCustomMenuItems()
{
    UIMenuController::sharedMenuController().setMenuItems({});
}

void SlideNotesView::setDefaultAttributesForNewPage(CoreTextPageView& page)
{
    const std::optional<GraphicsColor>& colour = backgroundColor();
    if (!colour) {
        BasicAssertFailed("self.backgroundColor", __FILE_NAME__, __LINE__, __func__);
        UIRichTextView::setDefaultAttributesForNewPage(page);
        return;
    }
    // A colour with alpha below 1 makes the page non-opaque, so what lies behind it is still
    // drawn.
    page.setPageShadow(false);
    page.setBackgroundColor(*colour);
    page.setOpaque(colour->alpha >= 1);
}

std::u16string SlideNotesView::shownText() const
{
    constexpr size_t kMostShown = 4000;
    auto* notes = DynamicCast<EmbeddedDocument>(document123());
    if (!notes)
        return {};
    // The cut comes before the trailing line ends are stripped, so the result can be shorter than
    // the limit; a document of another type gives empty text.
    std::u16string text = PresentationHelper::GetNotesDocumentText(*notes)->Str();
    if (text.size() > kMostShown)
        text.resize(kMostShown);
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n'))
        text.pop_back();
    return text;
}

} // namespace kelmo
