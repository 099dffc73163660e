// The standard layouts a master offers without records of their own, and
// the placeholder links between a page and its parent.

#include "Engine/PPTReaderWriter/PPTHelper.h"

#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlide.h"

#include <array>
#include <iterator>

namespace kelmo {

namespace {

// Gives a master the standard layouts it lacks and ties a page's placeholders to matching ones on
// its parent. CreateHighLevelLayouts compares the master's layouts with a constant table by slide
// type, marks the matches usable and builds the missing ones: page, name, group, body
// placeholders, then footers. The footer step ends by linking the page, so it has to come after
// the group holds its other shapes. Linking goes by shape type alone.
struct PlaceholderPlan {
    int32_t type;
    double x1, y1, x2, y2;
};

// count tells how many of the three slots are filled; the others are zeroed and must not be drawn.
// Title Slide has count 2, so its third slot is not read.
struct LayoutPlan {
    int32_t type;
    const char16_t* name;
    std::array<PlaceholderPlan, 3> placeholders;
    size_t count;
};

// Inches on a 10 x 7.5 page; type 0 (blank) holds nothing.
constexpr LayoutPlan kStandardLayouts[] = {
    { LayoutSlide::kTypeTitleSlide, u"Title Slide",
        { { { 1, 0.752, 2.331, 9.252, 3.937 }, { 18, 1.5, 4.252, 8.5, 6.157 }, {} } }, 2 },
    { LayoutSlide::kTypeTitleAndContent, u"Title and Content",
        { { { 1, 0.5, 0.3, 9.5, 1.55 }, { 21, 0.5, 1.75, 9.5, 6.7 }, {} } }, 2 },
    { LayoutSlide::kTypeTwoContent, u"Two Content",
        { { { 1, 0.5, 0.3, 9.5, 1.55 }, { 21, 0.5, 1.75, 4.917, 6.69 }, { 21, 5.08, 1.75, 9.5, 6.69 } } }, 3 },
    { 0, u"Blank", {}, 0 },
};

// The type set here is what SetupSlidePlaceholdersParent later matches on. The result is null when
// the new rectangle is not a graphic object.
KelmoObjectBase* AddPlaceholder(KelmoObjectGroup& group, const PlaceholderPlan& plan)
{
    auto* shape
        = DynamicCast<KelmoGraphicObjectBase>(group.NewRectangle(KSTR("rect"), plan.x1, plan.y1, plan.x2, plan.y2));
    if (shape)
        shape->SetShapeType_(plan.type);
    return shape;
}

// A page's placeholder group: its first top-level object when that is a
// group, else the top-level group.
KelmoObjectGroup* PlaceholderGroup(const SlideBase& page)
{
    KelmoObjectGroup* top = page.GetObjects();
    if (!top)
        return nullptr;
    // An empty top group has no object at index 0, so the count is tested first.
    auto* first = top->GetSubObjectCount() ? DynamicCast<KelmoObjectGroup>(top->GetObjectAtIndex(0)) : nullptr;
    return first ? first : top;
}

} // namespace

void PPTHelper::AddHighLevelLayoutFooterPlaceholders(SlideBase& page, KelmoObjectGroup& group)
{
    static constexpr PlaceholderPlan kFooters[]
        = { { 12, 0.5, 6.951, 2.83, 7.351 }, { 14, 3.417, 6.951, 6.583, 7.351 }, { 13, 7.167, 6.951, 9.5, 7.351 } };
    for (const PlaceholderPlan& plan : kFooters)
        AddPlaceholder(group, plan);
    // Links the whole page, not just the three footers, so body placeholders added earlier get
    // their parents here too.
    SetupSlidePlaceholdersParent(page);
}

void PPTHelper::CreateHighLevelLayouts(MasterSlide& master)
{
    std::array<bool, std::size(kStandardLayouts)> present {};
    for (const Ref<LayoutSlide>& layout : master.GetLayoutSlides()) {
        for (size_t i = 0; i < std::size(kStandardLayouts); ++i) {
            if (layout->GetSlideType() == kStandardLayouts[i].type) {
                // Several layouts of one type are all made usable, and one is enough to keep the
                // table's entry from being built below.
                layout->SetUsableByClient_(true);
                present[i] = true;
            }
        }
    }
    for (size_t i = 0; i < std::size(kStandardLayouts); ++i) {
        if (present[i])
            continue;
        const LayoutPlan& plan = kStandardLayouts[i];
        LayoutSlide* layout = master.CreateLayoutSlide();
        layout->SetSlideType(plan.type);
        layout->SetName(String::Create(plan.name).get());
        layout->SetUsableByClient_(true);
        // The blank layout keeps its type and name but gets no group, and so no footers either.
        if (plan.type == 0)
            continue;
        KelmoObjectGroup* group = layout->GetObjects()->NewGroup();
        if (!group)
            continue;
        for (size_t p = 0; p < plan.count; ++p)
            AddPlaceholder(*group, plan.placeholders[p]);
        AddHighLevelLayoutFooterPlaceholders(*layout, *group);
    }
}

void PPTHelper::SetupSlidePlaceholdersParent(SlideBase& page)
{
    SlideBase* parent = page.GetParentSlide();
    KelmoObjectGroup* own = PlaceholderGroup(page);
    KelmoObjectGroup* theirs = parent ? PlaceholderGroup(*parent) : nullptr;
    if (!own || !theirs)
        return;
    for (uint32_t i = 0; i < own->GetSubObjectCount(); ++i) {
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(own->GetObjectAtIndex(i));
        // Shapes of type 0 are passed over and an existing parent is kept, so a repeated call only
        // fills gaps.
        if (!shape || !shape->GetShapeType_() || shape->GetPlaceholderParent())
            continue;
        for (uint32_t j = 0; j < theirs->GetSubObjectCount(); ++j) {
            auto* candidate = DynamicCast<KelmoGraphicObjectBase>(theirs->GetObjectAtIndex(j));
            if (candidate && candidate->GetShapeType_() == shape->GetShapeType_()) {
                shape->SetPlaceholderParent_(candidate);
                // The first match wins: both type 21 shapes of Two Content link to the same parent
                // shape, if the parent has one of that type.
                break;
            }
        }
    }
}

} // namespace kelmo
