#pragma once

// The presenter view: while the audience sees the slides on the external
// display (or nobody does, when practising), the presenter steps through
// them here. Made from the state the presentation screen keeps across a
// restart; it calls the screen through its `PresentersModeProtocol`.

#include "App/Classes/PresentersModeProtocol.h"
#include "App/Classes/PresentersModeState.h"

#include <cstdint>

namespace kelmo {

class SlideImageManager;

class PresentersModeViewController : public PresentersModeView {
public:
    // No file and no bundle: the view is built in code.
    static Ref<PresentersModeViewController> initWithNibName(
        const char* nibName, const char* bundle, PresentersModeState& state);
    ~PresentersModeViewController() override;

    PresentersModeState* presentersModeState() const override { return m_state.get(); }
    PresentersModeProtocol* presentersModeProtocol() const override { return m_protocol; }
    // Also the slide picture store's image source; none clears both.
    void setPresentersModeProtocol(PresentersModeProtocol* protocol) override;

    // The state record for a paired watch, unless the state or the screen
    // is missing or the status is 0 or 4.
    void publishUserInterface() override;
    // The current slide shown again here and on the external display.
    void redisplayCurrentSlide() override;
    // The presenter's "next" and "back".
    void advanceCurrentSlide() override;
    void gotoPreviousSlide() override;
    // The answer to the exit question: yes ends presenter mode.
    void presentersModeExitResponse(bool shouldExit) override;

private:
    explicit PresentersModeViewController(PresentersModeState& state);

    RefPtr<PresentersModeState> m_state;
    PresentersModeProtocol* m_protocol = nullptr;
    SlideImageManager* m_imageManager = nullptr;
};

// Makes this class the presenter view the presentation screen builds.
void registerPresentersModeViewController();

} // namespace kelmo
