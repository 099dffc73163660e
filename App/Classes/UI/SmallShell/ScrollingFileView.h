#pragma once

// A strip of document placeholders: white pages 0.6 of the view's height
// (0.8 of that wide) 50 points apart, the first centred, which snaps to
// the nearest page when a drag or its deceleration ends. No screen of the
// shell places one.

#include "Platform/Foundation/String.h"
#include "Platform/UI/UIScrollView.h"

#include <string>
#include <vector>

namespace kelmo {

class ScrollingFileView final : public UIScrollView, public UIScrollViewDelegate {
public:
    static constexpr long kGap = 50;
    // The fast rate, kept for the platform that decelerates by it.
    static constexpr double kFastDecelerationRate = 0.99;

    static Ref<ScrollingFileView> initWithFrame(GraphicsRect frame);
    ~ScrollingFileView() override;

    long GetDocumentImageHeight() const;
    long GetDocumentImageWidth() const;
    void setupContentSize();
    void drawRect(const GraphicsRect& dirty) override;
    void scrollToPage(long page);
    void snapToDocument();
    // The page snapToDocument goes to from the content offset x.
    long pageForOffset(double x) const;
    // The frame of file i's page in content coordinates.
    GraphicsRect documentFrame(size_t i) const;

    void scrollViewDidScroll(UIScrollView&) override { setNeedsDisplay(); }
    void scrollViewDidEndDecelerating(UIScrollView&) override { snapToDocument(); }
    void scrollViewDidEndDragging(UIScrollView&, bool willDecelerate) override
    {
        if (!willDecelerate)
            snapToDocument();
    }

    const std::vector<std::u16string>& files() const { return m_files; }
    void setFiles(std::vector<std::u16string> files) { m_files = std::move(files); }
    double decelerationRate() const { return m_decelerationRate; }

private:
    explicit ScrollingFileView(GraphicsRect frame);
    std::vector<std::u16string> m_files;
    double m_decelerationRate = kFastDecelerationRate;
};

} // namespace kelmo
