#pragma once

// The page the strip's "+" opens: for every usable master a grey header
// ("Master Slide" and its number) over a two-column grid of pictures of
// its usable layouts, each named under its picture. A touch on a cell
// hands that layout to the delegate, which makes the slide; the chooser
// itself never changes the deck. Pictures show the layout page as slides
// are drawn (its background, then its objects), fitted into the cell's
// picture frame with their own proportions.

#include "Platform/Graphics/GraphicsTypes.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UIViewController.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

class LayoutSlide;
class MasterSlide;
class PresentationDocument;

class UINewSlideChoiceViewProtocol {
public:
    virtual void NewSlideLayoutChosen(LayoutSlide* layout) = 0;

protected:
    ~UINewSlideChoiceViewProtocol() = default;
};

class UINewSlideChoiceView final : public UIView {
public:
    static constexpr double kCellInsetX = 10;
    static constexpr double kCellInsetY = 7;
    static constexpr double kNameFontSize = 13;
    // Pictures are rendered this many times finer than the points they fill.
    static constexpr double kPictureScale = 4;
    static constexpr double kPictureHeight = 75;
    // A name is cut to this many units at each end before it is measured.
    static constexpr size_t kNameEndUnits = 120;

    static Ref<UINewSlideChoiceView> Create(GraphicsRect frame) { return adoptRef(new UINewSlideChoiceView(frame)); }

    UINewSlideChoiceViewProtocol* delegate() const { return m_delegate; }
    void setDelegate(UINewSlideChoiceViewProtocol* delegate) { m_delegate = delegate; }
    MasterSlide* masterSlide() const { return m_masterSlide.get(); }
    void setMasterSlide(MasterSlide* master);
    int32_t numberOfCols() const { return m_numberOfCols; }
    void setNumberOfCols(int32_t cols) { m_numberOfCols = cols > 0 ? cols : 1; }
    GraphicsSize masterSlideSize() const { return m_masterSlideSize; }
    void setMasterSlideSize(GraphicsSize size) { m_masterSlideSize = size; }

    // The cell of the layout at index (count: the master's usable layouts).
    GraphicsRect GetSlideRect(int64_t index, int64_t count) const;
    // The cell inset: the white framed box the picture sits in.
    GraphicsRect pictureFrameForIndex(int64_t index) const;
    LayoutSlide* SlideLayoutFromIndex(int64_t index) const;
    LayoutSlide* GetSlideLayoutTypeFromPoint(GraphicsPoint point) const;
    static std::u16string DescriptionFromSlideLayoutType(int32_t type);
    // The name as drawn: control characters shown as spaces, a long name
    // cut in its middle with an ellipsis to fit width in the font.
    static std::u16string displayNameForWidth(const String* name, double width, GraphicsContext& context);

    void drawRect(const GraphicsRect& dirty) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    // Makes the pictures of the cells that meet rect (the view's own
    // coordinates) and have none yet.
    void setSlides(const GraphicsRect& rect);
    // The pictures made so far (none for a cell not yet on show).
    size_t pictureCount() const;
    UIImageView* pictureViewAtIndex(int64_t index) const;

private:
    explicit UINewSlideChoiceView(GraphicsRect frame);
    RefPtr<UIImage> imageOfLayout(LayoutSlide& layout) const;
    GraphicsRect visibleRect() const;

    UINewSlideChoiceViewProtocol* m_delegate = nullptr;
    int32_t m_numberOfCols = 2;
    // The master's deck is kept with it: a master cannot outlive its deck.
    RefPtr<PresentationDocument> m_document;
    RefPtr<MasterSlide> m_masterSlide;
    GraphicsSize m_masterSlideSize { 10, 7.5 };
    std::vector<RefPtr<UIImageView>> m_pictures;
};

class NewSlideChooser final : public UIViewController, public UIScrollViewDelegate {
public:
    static constexpr double kHeaderHeight = 30;
    static constexpr double kRowHeight = 150;
    static constexpr long kFirstChoiceViewTag = 20100;

    static Ref<NewSlideChooser> initWithNibName();

    int32_t numberOfCols = 2;
    int32_t numberOfRows = 0;
    int32_t totalLayoutSlidesCount = 0;
    RefPtr<UIScrollView> contentView;

    void loadView() override;
    void setSlideViews(
        UINewSlideChoiceViewProtocol* delegate, const std::vector<MasterSlide*>& masters, GraphicsSize slideSize);
    GraphicsSize contentSizeForViewInPopoverView() const;
    void didRotateFromInterfaceOrientation();
    // The delegate goes to no view (none carries the tag it looks for).
    void setViewDelegate(UINewSlideChoiceViewProtocol* delegate);
    // The choice views, one per master in order.
    const std::vector<Ref<UINewSlideChoiceView>>& choiceViews() const { return m_choiceViews; }
    const std::vector<Ref<UILabel>>& headerLabels() const { return m_headerLabels; }
    // Every choice view forgets its delegate and its master (the screen
    // that asked closed, or its deck was read again).
    void forgetDelegate();
    // The choice views coming into sight draw their pictures.
    void scrollViewDidScroll(UIScrollView& view) override;
    ~NewSlideChooser() override;

private:
    NewSlideChooser();
    std::vector<Ref<UINewSlideChoiceView>> m_choiceViews;
    std::vector<Ref<UILabel>> m_headerLabels;
};

} // namespace kelmo
