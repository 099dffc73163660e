#pragma once

// The transparent view of a page in which the page view puts the frames of
// floating objects that lie in a header or footer. It draws nothing itself.

#include "Platform/UI/UIView.h"

namespace kelmo {

class HeaderAndFooterContentView final : public UIView {
public:
    static Ref<HeaderAndFooterContentView> init() { return adoptRef(new HeaderAndFooterContentView()); }

    // The page view it belongs to, not owned: none once this view is no
    // longer inside that page view, so the link cannot outlive it.
    UIView* mPageView() const
    {
        return m_pageView ? superviewPassing([this](UIView& v) { return &v == m_pageView; }) : nullptr;
    }
    void setMPageView(UIView* pageView) { m_pageView = pageView; }

private:
    HeaderAndFooterContentView() : UIView({})
    {
        setOpaque(false);
        setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    }
    UIView* m_pageView = nullptr;
};

} // namespace kelmo
