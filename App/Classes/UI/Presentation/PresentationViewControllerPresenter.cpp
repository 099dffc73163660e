// The hand-over to the presenter view and back, and the services the
// presenter view calls on the screen.

#include "App/Classes/Animations/ViewAnimations.h"
#include "App/Classes/PageView/UIRichTextView.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Presentation/Slide.h"

namespace kelmo {

namespace {

Slide* SlideAt(PresentationDocument* deck, int32_t index)
{
    if (!deck || index < 0 || uint32_t(index) >= deck->GetSlideCount())
        return nullptr;
    return deck->FindSlideByIndex(uint32_t(index));
}

} // namespace

void PresentationViewController::presentOnExternalScreenSlideAtIndex(int32_t index)
{
    if (Slide* slide = SlideAt(presentationDocument(), index))
        setPageInExternalScreen(slide);
}

void PresentationViewController::updateNotesForSlideAtIndex(int32_t index, UIRichTextView& notesView)
{
    Slide* slide = SlideAt(presentationDocument(), index);
    if (!slide)
        return;
    auto* document = dynamic_cast<EmbeddedDocument*>(notesView.GetDocument());
    PresentationHelper::SetNotesDocument(*slide, document);
}

void PresentationViewController::updatePresenterNotesInView(UIRichTextView& view, int32_t index)
{
    Slide* slide = SlideAt(presentationDocument(), index);
    view.SetDocument(slide ? PresentationHelper::GetNotesDocument(*slide) : nullptr);
}

bool PresentationViewController::notesPresentInSlideAtIndex(int32_t index) const
{
    Slide* slide = SlideAt(presentationDocument(), index);
    EmbeddedDocument* notes = slide ? PresentationHelper::GetNotesDocument(*slide) : nullptr;
    return notes && !notes->IsEmpty();
}

void PresentationViewController::startSlideViewCachingNotifyingWith(
    UIProgressView*, GraphicsRect, std::function<void()> callback)
{
    if (callback)
        callback();
}

void PresentationViewController::stopSlideViewCachingCallbackWhenComplete(std::function<void()> callback)
{
    if (callback)
        callback();
}

void PresentationViewController::executeTransitionsOnSingleSlideView(
    SingleSlideView&, PresentersModeSlidePositioning, int32_t to, ViewTransitionDelegate*)
{
    presentOnExternalScreenSlideAtIndex(to);
}

void PresentationViewController::presentersModeStartRequest() { }

void PresentationViewController::bootstrapReplacementViewControllerWithState(PresentersModeState&, int64_t) { }

void PresentationViewController::presentersModeExitRequested() { }

void PresentationViewController::relayoutWhenReturningFromPresentersMode() { }

} // namespace kelmo
