#include "App/Classes/UI/PresentersModeSlideList.h"

#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UILabel.h"

#include <cmath>
#include <vector>

namespace kelmo {

namespace {

// Top and height of each part, as fractions of the item's height.
struct Pair {
    double top, height;
};
struct Proportions {
    Pair highlight, picture, number;
};
struct Table {
    Proportions unselected, selected;
};

struct Geometry {
    bool loaded = false;
    Table horizontal {}, vertical {};
    SlideListItemFrames unselected {}, selected {};
};

Geometry& geometry()
{
    static Geometry shared;
    return shared;
}

void report(const char* expression)
{
    BasicAssertFailed(expression, __FILE_NAME__, __LINE__, "SlideListItem");
}

} // namespace

void SlideListItem::initializeStaticVariables()
{
    Geometry& g = geometry();
    g.horizontal
        = { { { 0.06, 0.69 }, { 0.12, 0.33 }, { 0.5, 0.18 } }, { { 0.06, 0.69 }, { 0.1, 0.6 }, { 0.74, 0.26 } } };
    // The picture's height here is a fraction of the item's width.
    g.vertical = { { { 0, 0.85 }, { 0.12, 0.76 }, { 0.8, 0.18 } }, { { 0, 0.85 }, { 0.12, 0.76 }, { 0.8, 0.18 } } };
    g.loaded = true;
}

SlideListItemFrames SlideListItem::calcSlideListFramesFromBounds(
    GraphicsRect bounds, bool selected, bool horizontal, double aspectRatio)
{
    if (!geometry().loaded)
        initializeStaticVariables();
    if (!(aspectRatio > 0))
        report("ratio > 0");
    const Table& table = horizontal ? geometry().horizontal : geometry().vertical;
    const Proportions& p = selected ? table.selected : table.unselected;
    const double W = bounds.width, H = bounds.height;
    SlideListItemFrames frames;
    if (horizontal) {
        const double g = H * p.picture.height, f = H * p.highlight.height;
        const double m = (f - g) / 2;
        if (!(m >= 0))
            report("margin >= 0");
        const double l = g / aspectRatio, c = l + 2 * m;
        frames.highlight = { 0, selected ? p.picture.top * H - m : p.highlight.top * H, c, f };
        frames.picture = { selected ? m : 0, p.picture.top * H, l, g };
        frames.number = { 0, p.number.top * H, selected ? c : l, p.number.height * H };
    } else {
        const double l = W * p.picture.height, m = (W - l) / 2;
        if (!(m >= 0))
            report("margin >= 0");
        const double g = l * aspectRatio, f = g + 2 * m, h = f / p.highlight.height;
        frames.highlight = { 0, selected ? p.picture.top * h - m : p.highlight.top * h, W, f };
        frames.picture = { m, p.picture.top * h, l, g };
        frames.number = { selected ? 0 : m, p.number.top * h, selected ? W : l, p.number.height * h };
    }
    return frames;
}

void SlideListItem::rebuildBoundsCacheForArea(GraphicsRect area, bool horizontal, double aspectRatio)
{
    initializeStaticVariables();
    if (!(aspectRatio > 0))
        report("aspectRatio > 0");
    geometry().unselected = calcSlideListFramesFromBounds(area, false, horizontal, aspectRatio);
    geometry().selected = calcSlideListFramesFromBounds(area, true, horizontal, aspectRatio);
}

const SlideListItemFrames& SlideListItem::cachedFramesSelected(bool selected)
{
    return selected ? geometry().selected : geometry().unselected;
}

double SlideListItem::widthForHorizontalSlidesSelected(bool selected)
{
    const double width = selected ? geometry().selected.highlight.width : geometry().unselected.picture.width;
    if (!(width >= 0))
        report("width >= 0");
    return width;
}

double SlideListItem::heightForVerticalSlidesSelected(bool selected)
{
    const GraphicsRect& number = cachedFramesSelected(selected).number;
    const double height = number.y + number.height;
    if (!(height >= 0))
        report("height >= 0");
    return height;
}

double SlideListItem::fontSizeToFitHeight(double height)
{
    // Measured once for the process; size 0 is never looked up.
    static const std::vector<double> heights = [] {
        std::vector<double> measured(kMeasuredFontSizes, 0);
        Ref<UILabel> label = UILabel::Create({ 0, 0, 1000, 1000 });
        label->setText(u"0123456789");
        for (int size = 1; size < kMeasuredFontSizes; ++size) {
            label->setFont(Font::CreateWithUTF8(kNumberFontName, size));
            measured[size_t(size)] = label->sizeThatFits({ 10000, 10000 }).height;
        }
        return measured;
    }();
    for (int size = 1; size < kMeasuredFontSizes; ++size)
        if (heights[size_t(size)] > height)
            return size - 1;
    return kMeasuredFontSizes - 1;
}

} // namespace kelmo
