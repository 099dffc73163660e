#pragma once

// The presenter view's strip of slide thumbnails: one item per slide that
// playback shows, the selected one drawn larger on a highlight. Its items'
// geometry is shared by every list of the process: two tables of
// proportions (row and column) and the frames of an unselected and a
// selected item for the current area.

#include "App/Classes/SlideImageManager.h"
#include "Platform/Graphics/GraphicsTypes.h"
#include "Platform/UI/UICollectionView.h"

#include <cstdint>
#include <string>

namespace kelmo {

// An item's three parts, in its own coordinates.
struct SlideListItemFrames {
    GraphicsRect highlight;
    GraphicsRect picture;
    GraphicsRect number;
};

// The list's colours and spacing, from the presenter screen.
struct PresentersModeSlideListVisualProperties {
    GraphicsColor backgroundColor { 1, 1, 1, 1 };
    int32_t lineItemSpacing = 10;
    GraphicsColor slideNumberColorWhenNotSelected { 175 / 255.0, 175 / 255.0, 175 / 255.0, 1 };
    GraphicsColor slideNumberColorWhenSelected { 0, 0.478, 1, 1 };
    GraphicsColor slideNumberBackgroundColor { 1, 1, 1, 0 };
};

class UIImageView;
class UILabel;

class SlideListItem final : public UICollectionViewCell {
public:
    static constexpr const char* kCellIdentifier = "SlideListItemCellIdentifier";
    static Ref<SlideListItem> Create() { return adoptRef(new SlideListItem()); }
    static Ref<SlideListItem> Create(const std::string&) { return Create(); }

    // Loads the two proportion tables.
    static void initializeStaticVariables();
    // The parts of an item of the given bounds; aspectRatio is slide height
    // over slide width and must be above 0 (reported, the values kept).
    static SlideListItemFrames calcSlideListFramesFromBounds(
        GraphicsRect bounds, bool selected, bool horizontal, double aspectRatio);
    // The frames of both states for the area, kept for every item.
    static void rebuildBoundsCacheForArea(GraphicsRect area, bool horizontal, double aspectRatio);
    static const SlideListItemFrames& cachedFramesSelected(bool selected);
    // A row's item width and a column's item height in that state.
    static double widthForHorizontalSlidesSelected(bool selected);
    static double heightForVerticalSlidesSelected(bool selected);
    // The number label's font size for a label height: one below the first
    // size whose fitted "0123456789" is taller; the largest measured size
    // when none is.
    static double fontSizeToFitHeight(double height);
    static constexpr const char* kNumberFontName = "HelveticaNeue-Bold";
    static constexpr int kMeasuredFontSizes = 48;

    bool isHorizontal() const { return m_horizontal; }
    void setIsHorizontal(bool horizontal) { m_horizontal = horizontal; }
    bool slideSelected() const { return m_slideSelected; }
    void setSlideSelected(bool selected) { m_slideSelected = selected; }
    void setSlideVisualProperties(const PresentersModeSlideListVisualProperties& properties)
    {
        m_visualProperties = properties;
    }
    const PresentersModeSlideListVisualProperties& visualProperties() const { return m_visualProperties; }
    UIView& slideBackgroundView() const { return *m_slideBackgroundView; }
    UIImageView& slideImageView() const { return *m_slideImageView; }
    UILabel& slideListItemSlideNumber() const { return *m_slideListItemSlideNumber; }
    // The parts placed from the cached frames of the item's state, the
    // picture's shadow, the number's font and the colours.
    void updateGeometryFontAndColors();
    // A label sized to its text, centred again on its old frame's centre,
    // its top kept.
    static void fixLabelCenterAlignmentArtefactBugForLabel(UILabel& label);

private:
    SlideListItem();
    bool m_horizontal = true;
    bool m_slideSelected = false;
    PresentersModeSlideListVisualProperties m_visualProperties {};
    Ref<UIView> m_slideBackgroundView;
    Ref<UIImageView> m_slideImageView;
    Ref<UILabel> m_slideListItemSlideNumber;
};

// What the list asks of the presenter screen.
class PresentersModeSlideListProtocol {
public:
    virtual PresentersModeSlideListVisualProperties getVisualProperties() = 0;
    // The item-to-slide map (kept by the screen) and its length; none, 0
    // when there is none.
    virtual void SlideListToSlideMap(const int32_t*& map, int32_t& count) = 0;
    virtual double aspectRatioOfSlides() const = 0;
    virtual bool shouldAllowSlideSelection() = 0;
    virtual void selectedSlideAtIndex(int32_t slideIndex) = 0;

protected:
    ~PresentersModeSlideListProtocol() = default;
};

// The strip itself over a collection view with a flow layout: a row when
// its area is wider than tall, a column otherwise; it reloads when the
// slide picture store changes while it is shown.
class PresentersModeSlideList final : public Object,
                                      public UICollectionViewDataSource,
                                      public UICollectionViewDelegateFlowLayout,
                                      public SlideImageManagerListener {
public:
    // Registered with the store (the shared one unless given), which keeps
    // it alive until its delegate is taken away.
    static Ref<PresentersModeSlideList> init(SlideImageManager* store = nullptr);
    ~PresentersModeSlideList() override;

    // A delegate builds the collection view over its map and properties;
    // none takes it down and leaves the store.
    void setDelegate(PresentersModeSlideListProtocol* delegate);
    PresentersModeSlideListProtocol* slideListProtocol() const { return m_slideListProtocol; }
    UICollectionView* presentersModeSlideListView() const { return m_collectionView.get(); }
    void setupGeometryAndPropertiesWithArea(GraphicsRect area);
    // The selection moved to the item of that slide, from outside (the
    // delegate is not told); nothing for a slide the list does not show.
    void externalSetSlideAtIndex(int32_t slideIndex, bool scroll);
    void refreshOldSelectionAndNewSelectionInUI(int32_t item, bool tellDelegate, bool scroll);
    bool shouldScrollIntoPositionItem(int32_t item) const;
    GraphicsRect areaForCollectionViewToCenterItems(GraphicsRect area) const;

    int32_t numberOfSlides() const { return m_numberOfSlides; }
    bool horizontal() const { return m_horizontal; }
    int32_t selectedSlideIndex() const { return m_selectedSlideIndex; }
    int32_t previouslySelectedSlideIndex() const { return m_previouslySelectedSlideIndex; }
    const PresentersModeSlideListVisualProperties& visualProperties() const { return m_visualProperties; }
    // Times the list reloaded its section (for the presenter's checks).
    int64_t reloadCount() const { return m_reloads; }
    // Tests: the area every list remembers forgotten.
    static void forgetLastCentredArea();

    // ---- The store ----
    void cacheRefreshed() override;

    // ---- The collection view ----
    long numberOfItemsInSection(UICollectionView&, long section) override;
    RefPtr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view, UIIndexPath path) override;
    std::optional<GraphicsSize> sizeForItemAtIndexPath(
        UICollectionView& view, UICollectionViewFlowLayout&, UIIndexPath path) override;
    std::optional<double> minimumLineSpacingForSection(UICollectionView&, UICollectionViewFlowLayout&, long) override;
    std::optional<double> minimumInteritemSpacingForSection(
        UICollectionView&, UICollectionViewFlowLayout&, long) override;
    bool shouldSelectItemAtIndexPath(UICollectionView&, UIIndexPath) override;
    void didSelectItemAtIndexPath(UICollectionView&, UIIndexPath path) override;

private:
    explicit PresentersModeSlideList(SlideImageManager& store);
    void reloadSection();

    const int32_t* m_mappingToSlides = nullptr;
    int32_t m_numberOfSlides = 0;
    bool m_horizontal = true;
    int32_t m_selectedSlideIndex = 0;
    int32_t m_previouslySelectedSlideIndex = 0;
    RefPtr<UICollectionViewFlowLayout> m_layout;
    PresentersModeSlideListProtocol* m_slideListProtocol = nullptr;
    SlideImageManager* m_slideImageManager;
    bool m_registered = false;
    RefPtr<UICollectionView> m_collectionView;
    PresentersModeSlideListVisualProperties m_visualProperties {};
    int64_t m_reloads = 0;
};

} // namespace kelmo
