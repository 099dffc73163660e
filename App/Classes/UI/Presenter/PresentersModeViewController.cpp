#include "App/Classes/UI/Presenter/PresentersModeViewController.h"

#include "App/Classes/SlideImageManager.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/Number.h"

namespace kelmo {

Ref<PresentersModeViewController> PresentersModeViewController::initWithNibName(
    const char*, const char*, PresentersModeState& state)
{
    return adoptRef(new PresentersModeViewController(state));
}

PresentersModeViewController::PresentersModeViewController(PresentersModeState& state)
    : m_state(&state),
      m_imageManager(&SlideImageManager::sharedInstance())
{
}

PresentersModeViewController::~PresentersModeViewController()
{
    if (m_imageManager && m_protocol && m_imageManager->imageSource() == m_protocol)
        m_imageManager->setImageSource(nullptr);
}

void PresentersModeViewController::setPresentersModeProtocol(PresentersModeProtocol* protocol)
{
    m_protocol = protocol;
    if (m_imageManager)
        m_imageManager->setImageSource(protocol);
}

void PresentersModeViewController::publishUserInterface()
{
    if (!m_state || !m_protocol)
        return;
    const int32_t status = m_state->presentersModeStatus();
    if (status == 0 || status == 4)
        return;
    const PresentersModeSlidePositioning current = m_state->currentSlidePositioning();
    Ref<Dictionary> record = Dictionary::Create(8);
    record->Set(u"currentSlide", Number::CreateInteger(current.slideIndex));
    int32_t total = 0;
    for (int32_t i = m_protocol->indexOfFirstSlideToPlay(); i >= 0 && total < (1 << 20);
         i = m_protocol->nextSlideIndexGivenIndex(i))
        ++total;
    record->Set(u"totalSlides", Number::CreateInteger(total));
    record->Set(u"totalAnimations", Number::CreateInteger(0));
    record->Set(u"currentAnimation", Number::CreateInteger(current.tapIndex));
    record->Set(u"elapsedTime", Number::CreateDouble(m_state->pmts_elapsedTime().currentSeconds));
    record->Set(u"countdownTime", Number::CreateDouble(m_state->pmts_countdownTime().currentSeconds));
    record->Set(u"timerShownToUser", Number::CreateInteger(m_state->layoutTrayIconSelected()));
    record->Set(u"elapsedTimeStatus", Number::CreateInteger(int64_t(m_state->pmts_elapsedTime().status)));
    m_protocol->publishUserInterfaceAsModel(*record);
}

void PresentersModeViewController::redisplayCurrentSlide()
{
    if (!m_state || !m_protocol)
        return;
    m_protocol->presentOnExternalScreenSlideAtIndex(m_state->currentSlidePositioning().slideIndex);
}

void PresentersModeViewController::advanceCurrentSlide()
{
    if (!m_state || !m_protocol)
        return;
    const PresentersModeSlidePositioning current = m_state->currentSlidePositioning();
    const int32_t next = m_protocol->nextSlideIndexGivenIndex(current.slideIndex);
    if (next < 0)
        return;
    m_state->setPreviousSlidePositioning(current);
    m_state->setCurrentSlidePositioning({ next, 0 });
    m_state->setNextSlidePositioning({ m_protocol->nextSlideIndexGivenIndex(next), 0 });
    redisplayCurrentSlide();
    publishUserInterface();
}

void PresentersModeViewController::gotoPreviousSlide()
{
    if (!m_state || !m_protocol)
        return;
    const PresentersModeSlidePositioning current = m_state->currentSlidePositioning();
    const int32_t previous = m_protocol->previousSlideIndexGivenIndex(current.slideIndex);
    if (previous < 0)
        return;
    m_state->setNextSlidePositioning({ current.slideIndex, 0 });
    m_state->setCurrentSlidePositioning({ previous, 0 });
    m_state->setPreviousSlidePositioning({ m_protocol->previousSlideIndexGivenIndex(previous), 0 });
    redisplayCurrentSlide();
    publishUserInterface();
}

void PresentersModeViewController::presentersModeExitResponse(bool shouldExit)
{
    if (shouldExit && m_protocol)
        m_protocol->presentersModeExitRequested();
}

namespace {
Ref<PresentersModeView> makePresenterView(PresentersModeState& state)
{
    return PresentersModeViewController::initWithNibName(nullptr, nullptr, state);
}
} // namespace

void registerPresentersModeViewController()
{
    PresentersModeView::setMaker(&makePresenterView);
}

} // namespace kelmo
