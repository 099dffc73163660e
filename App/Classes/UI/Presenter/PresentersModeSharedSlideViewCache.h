#pragma once

// The presenter's slide views from the process's slide view cache: every
// call passed on, the cache's shared placeholder taken as no view (a side
// with no slide keeps its slot empty instead of sharing one view between
// two slots). A template over the cache's class, so the presenter's room
// names no class of the cache's room beyond what it calls.

#include "App/Classes/UI/Presenter/PresentersModeViewController.h"

namespace kelmo {

template <typename Manager> class PresentersModeSharedSlideViewCache final : public PresentersModeSlideViewCache {
public:
    explicit PresentersModeSharedSlideViewCache(Manager& manager) : m_manager(manager) { }

    RefPtr<SingleSlideView> singleSlideViewForSlideAtIndex(
        int32_t index, GraphicsRect frame, bool beforeAnimationChanges) override
    {
        return real(m_manager.singleSlideViewForSlideAtIndex(index, frame, beforeAnimationChanges));
    }
    RefPtr<SingleSlideView> singleSlideViewForExternalDisplaySlideAtIndex(
        int32_t index, bool beforeAnimationChanges) override
    {
        return real(m_manager.singleSlideViewForExternalDisplaySlideAtIndex(index, beforeAnimationChanges));
    }
    void invalidateSingleSlideViewForExternalDisplayAtIndex(int32_t index) override
    {
        m_manager.invalidateSingleSlideViewForExternalDisplayAtIndex(index);
    }
    void clearTransitionEffectArtefactsAtIndex(int32_t index) override
    {
        m_manager.clearTransitionEffectArtefactsAtIndex(index);
    }
    void ensureCacheFreshFrom(int32_t start, int32_t limit, std::function<void()> completion) override
    {
        m_manager.ensureCacheFreshFrom(start, limit, std::move(completion));
    }
    void optimizeForArea(GraphicsRect area) override { m_manager.optimizeForArea(area); }
    void reduceMemoryUsage() override { m_manager.reduceMemoryUsage(); }

private:
    template <typename View> RefPtr<SingleSlideView> real(View view)
    {
        RefPtr<SingleSlideView> placeholder = m_manager.placeholderSingleSlideView();
        if (view.get() == placeholder.get())
            return nullptr;
        return RefPtr<SingleSlideView>(view.get());
    }
    Manager& m_manager;
};

} // namespace kelmo
