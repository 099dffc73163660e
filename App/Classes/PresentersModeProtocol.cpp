/*
 * Holds one process-wide maker, through which the presentation screen builds the presenter view.
 */
#include "App/Classes/PresentersModeProtocol.h"

#include <atomic>

namespace kelmo {

namespace {
std::atomic<PresentersModeView::Maker> s_maker { nullptr };
}

void PresentersModeView::setMaker(Maker maker)
{
    s_maker.store(maker);
}

bool PresentersModeView::available()
{
    return s_maker.load() != nullptr;
}

RefPtr<PresentersModeView> PresentersModeView::make(PresentersModeState& state)
{
    // Loaded once, so the pointer tested is the one called.
    const Maker maker = s_maker.load();
    if (!maker)
        return nullptr;
    return maker(state);
}

} // namespace kelmo
