#pragma once

// A collection view over a flow layout: items of sections in lines that
// wrap across the scrolling direction, each item a cell made by the class
// registered for its identifier and reused as it leaves the view.
//
// Rules, as the platform has them and the app assumes:
// - Flow layout: each section starts a new line, after its inset; items
//   go along a line (across the scrolling direction) at least the
//   interitem spacing apart until the next would not fit, and lines stand
//   the line spacing apart. A line's extra room is shared between its
//   items' gaps, except on a section's last line and on lines of one item,
//   which keep to the start. An item's size is the delegate's for it, else
//   the layout's itemSize; one that is 0, negative or NaN is skipped (no
//   frame, no cell; one line on standard error).
// - The content size is the lines' extent plus the insets: five items of
//   44 points (one of them 89) with line spacing 10 in a horizontal strip
//   take 4 x 44 + 89 + 4 x 10 = 305 points.
// - Only items in view have cells; a cell leaving the view is queued for
//   its identifier (a few are kept) and dequeue hands it back, or makes a
//   new one of the registered class.
// - A tap on an item asks shouldSelect, deselects the selected item
//   (didDeselect), then selects it (didSelect).
// - Counts below 0 are 0 and past UILimits::kMaxTableRows are cut there.
//
// What the app uses: the presenter's slide strip.

#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UITableView.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

class UICollectionView;
class UICollectionViewFlowLayout;

class UICollectionViewCell : public UIView {
public:
    static Ref<UICollectionViewCell> Create(std::string reuseIdentifier = {})
    {
        return adoptRef(new UICollectionViewCell(std::move(reuseIdentifier)));
    }
    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    UIView& contentView() { return *m_contentView; }
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    virtual void prepareForReuse() { }
    void layoutSubviews() override;

protected:
    explicit UICollectionViewCell(std::string reuseIdentifier);

private:
    friend class UICollectionView;
    std::string m_reuseIdentifier;
    Ref<UIView> m_contentView;
    bool m_selected = false;
    bool m_highlighted = false;
};

class UICollectionViewDataSource {
public:
    virtual ~UICollectionViewDataSource() = default;
    virtual long numberOfSectionsInCollectionView(UICollectionView&) { return 1; }
    virtual long numberOfItemsInSection(UICollectionView&, long section) = 0;
    virtual RefPtr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView&, UIIndexPath indexPath) = 0;
};

// The collection view's delegate and the flow layout's (the item path is
// the index path's row).
class UICollectionViewDelegateFlowLayout : public UIScrollViewDelegate {
public:
    virtual std::optional<GraphicsSize> sizeForItemAtIndexPath(
        UICollectionView&, UICollectionViewFlowLayout&, UIIndexPath)
    {
        return std::nullopt;
    }
    virtual std::optional<double> minimumLineSpacingForSection(UICollectionView&, UICollectionViewFlowLayout&, long)
    {
        return std::nullopt;
    }
    virtual std::optional<double> minimumInteritemSpacingForSection(
        UICollectionView&, UICollectionViewFlowLayout&, long)
    {
        return std::nullopt;
    }
    virtual std::optional<UIEdgeInsets> insetForSection(UICollectionView&, UICollectionViewFlowLayout&, long)
    {
        return std::nullopt;
    }
    virtual bool shouldSelectItemAtIndexPath(UICollectionView&, UIIndexPath) { return true; }
    virtual void didSelectItemAtIndexPath(UICollectionView&, UIIndexPath) { }
    virtual void didDeselectItemAtIndexPath(UICollectionView&, UIIndexPath) { }
};

enum class UICollectionViewScrollDirection { kVertical = 0, kHorizontal = 1 };

// Scroll positions (bits): centred across either axis.
enum UICollectionViewScrollPosition : unsigned {
    kUICollectionViewScrollPositionNone = 0,
    kUICollectionViewScrollPositionTop = 1 << 0,
    kUICollectionViewScrollPositionCenteredVertically = 1 << 1,
    kUICollectionViewScrollPositionBottom = 1 << 2,
    kUICollectionViewScrollPositionLeft = 1 << 3,
    kUICollectionViewScrollPositionCenteredHorizontally = 1 << 4,
    kUICollectionViewScrollPositionRight = 1 << 5,
};

class UICollectionViewFlowLayout : public Object {
public:
    static Ref<UICollectionViewFlowLayout> Create() { return adoptRef(new UICollectionViewFlowLayout()); }
    UICollectionViewScrollDirection scrollDirection = UICollectionViewScrollDirection::kVertical;
    GraphicsSize itemSize { 50, 50 };
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    UIEdgeInsets sectionInset;

protected:
    UICollectionViewFlowLayout() = default;
};

class UICollectionView : public UIScrollView {
public:
    using CellFactory = std::function<Ref<UICollectionViewCell>(const std::string& reuseIdentifier)>;
    static constexpr size_t kMaxQueuedCells = 4;

    static Ref<UICollectionView> Create(GraphicsRect frame, UICollectionViewFlowLayout& layout);
    ~UICollectionView() override;

    UICollectionViewFlowLayout& collectionViewLayout() const { return *m_layout; }
    UICollectionViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(UICollectionViewDataSource* dataSource);
    UICollectionViewDelegateFlowLayout* collectionDelegate() const { return m_collectionDelegate; }
    void setCollectionDelegate(UICollectionViewDelegateFlowLayout* delegate);

    // The cells of an identifier are made by the factory (the cell class's
    // Create, or a subclass's).
    void registerClass(const std::string& reuseIdentifier, CellFactory factory);
    template <typename Cell> void registerClass(const std::string& reuseIdentifier)
    {
        registerClass(
            reuseIdentifier, [](const std::string& id) -> Ref<UICollectionViewCell> { return Cell::Create(id); });
    }
    // A queued cell of the identifier, else a new one of its class; a
    // plain cell when none is registered (one line on standard error).
    Ref<UICollectionViewCell> dequeueReusableCellWithReuseIdentifier(
        const std::string& reuseIdentifier, UIIndexPath indexPath);

    void reloadData();
    void reloadSections(const std::vector<long>& sections);
    void reloadItemsAtIndexPaths(const std::vector<UIIndexPath>& paths);
    long numberOfSections() const { return long(m_sections.size()); }
    long numberOfItemsInSection(long section) const;

    // The item's frame in the content (empty for a skipped item).
    GraphicsRect frameForItemAtIndexPath(UIIndexPath path) const;
    UICollectionViewCell* cellForItemAtIndexPath(UIIndexPath path) const;
    std::vector<UIIndexPath> indexPathsForVisibleItems() const;
    std::vector<UICollectionViewCell*> visibleCells() const;
    std::optional<UIIndexPath> indexPathForItemAtPoint(GraphicsPoint point) const;
    void scrollToItemAtIndexPath(UIIndexPath path, unsigned position, bool animated);
    void selectItemAtIndexPath(std::optional<UIIndexPath> path, bool animated, unsigned position);
    void deselectItemAtIndexPath(UIIndexPath path, bool animated);
    std::vector<UIIndexPath> indexPathsForSelectedItems() const;
    size_t queuedCellCount() const;

    void setBounds(GraphicsRect bounds) override;
    void layoutSubviews() override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

protected:
    UICollectionView(GraphicsRect frame, UICollectionViewFlowLayout& layout);

private:
    struct Section {
        long items = 0;
        // Each item's frame; the lines' starts along the scrolling axis and
        // the first item of each, for finding the items in view.
        std::vector<GraphicsRect> frames;
        std::vector<double> lineStart;
        std::vector<double> lineEnd;
        std::vector<long> lineFirst;
    };
    struct Shown {
        UIIndexPath path;
        Ref<UICollectionViewCell> cell;
    };
    void prepareLayout();
    void tile();
    bool valid(UIIndexPath path) const;
    void queueCell(Ref<UICollectionViewCell> cell);

    Ref<UICollectionViewFlowLayout> m_layout;
    UICollectionViewDataSource* m_dataSource = nullptr;
    UICollectionViewDelegateFlowLayout* m_collectionDelegate = nullptr;
    std::map<std::string, CellFactory> m_factories;
    std::map<std::string, std::vector<Ref<UICollectionViewCell>>> m_queue;
    std::vector<Section> m_sections;
    std::vector<Shown> m_shown;
    std::optional<UIIndexPath> m_selected;
    bool m_loaded = false;
    bool m_tiling = false;
    int m_passDepth = 0;
    bool m_deferredReload = false;
    int m_deferredChain = 0;
};

} // namespace kelmo
