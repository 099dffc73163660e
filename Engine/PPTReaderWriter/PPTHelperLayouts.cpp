// The standard layouts a master offers without records of their own, and
// the placeholder links between a page and its parent.

#include "Engine/PPTReaderWriter/PPTHelper.h"

#include "Engine/OfficeBinary/OfficeArtSpContainer.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/PresentationLimits.h"

#include <array>
#include <iterator>

namespace kelmo {

namespace {

struct PlaceholderPlan {
    int32_t type;
    double x1, y1, x2, y2;
};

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
    auto* first = top->GetSubObjectCount() ? DynamicCast<KelmoObjectGroup>(top->GetObjectAtIndex(0)) : nullptr;
    return first ? first : top;
}

// Placeholder kinds a slide's placeholder follows on its master: titles
// the master's title, bodies its body, subtitles its subtitle.
int32_t PlaceholderFamily(int32_t type)
{
    switch (type) {
    case 1:
    case 3:
    case 6:
    case 8:
        return -1;
    case 2:
    case 7:
        return -2;
    case 9:
    case 18:
        return -3;
    default:
        return type;
    }
}

constexpr uint16_t kAnchorTextProperty = 0x0087;
constexpr uint32_t kNoAnchor = 0xFFFFFFFF;

bool HasOwnAnchor(const KelmoGraphicObjectBase& shape)
{
    auto* container = dynamic_cast<const OfficeArtSpContainer*>(shape.m_pGroupOrShapeContainer.get());
    return container
        && OfficeBinaryHelper::GetShapePropertyValue(container, kAnchorTextProperty, kNoAnchor) != kNoAnchor;
}

} // namespace

void PPTHelper::InheritPlaceholderAnchors(SlideBase& page)
{
    KelmoObjectGroup* own = PlaceholderGroup(page);
    for (uint32_t i = 0; own && i < own->GetSubObjectCount(); ++i) {
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(own->GetObjectAtIndex(i));
        if (!shape || !shape->GetShapeType_() || HasOwnAnchor(*shape))
            continue;
        const int32_t family = PlaceholderFamily(shape->GetShapeType_());
        // The nearest parent page whose placeholder of the kind sets one.
        const KelmoGraphicObjectBase* source = nullptr;
        SlideBase* parent = page.GetParentSlide();
        for (uint32_t step = 0; parent && parent != &page && !source && step < PresentationLimits::kMaxParentChain;
             ++step, parent = parent->GetParentSlide()) {
            KelmoObjectGroup* theirs = PlaceholderGroup(*parent);
            for (uint32_t j = 0; theirs && j < theirs->GetSubObjectCount() && !source; ++j) {
                auto* candidate = DynamicCast<KelmoGraphicObjectBase>(theirs->GetObjectAtIndex(j));
                if (candidate && candidate->GetShapeType_() && PlaceholderFamily(candidate->GetShapeType_()) == family
                    && HasOwnAnchor(*candidate))
                    source = candidate;
            }
        }
        RefPtr<KelmoDocumentObject> from
            = source ? const_cast<KelmoGraphicObjectBase*>(source)->GetEmbeddedText(false) : nullptr;
        if (!from)
            continue;
        if (RefPtr<KelmoDocumentObject> text = shape->GetEmbeddedText(true))
            text->SetTextAlignment_(from->GetTextAlignment());
    }
}

void PPTHelper::AddHighLevelLayoutFooterPlaceholders(SlideBase& page, KelmoObjectGroup& group)
{
    static constexpr PlaceholderPlan kFooters[]
        = { { 12, 0.5, 6.951, 2.83, 7.351 }, { 14, 3.417, 6.951, 6.583, 7.351 }, { 13, 7.167, 6.951, 9.5, 7.351 } };
    for (const PlaceholderPlan& plan : kFooters)
        AddPlaceholder(group, plan);
    SetupSlidePlaceholdersParent(page);
}

void PPTHelper::CreateHighLevelLayouts(MasterSlide& master)
{
    std::array<bool, std::size(kStandardLayouts)> present {};
    for (const Ref<LayoutSlide>& layout : master.GetLayoutSlides()) {
        for (size_t i = 0; i < std::size(kStandardLayouts); ++i) {
            if (layout->GetSlideType() == kStandardLayouts[i].type) {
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
        if (!shape || !shape->GetShapeType_() || shape->GetPlaceholderParent())
            continue;
        for (uint32_t j = 0; j < theirs->GetSubObjectCount(); ++j) {
            auto* candidate = DynamicCast<KelmoGraphicObjectBase>(theirs->GetObjectAtIndex(j));
            if (candidate && candidate->GetShapeType_() == shape->GetShapeType_()) {
                shape->SetPlaceholderParent_(candidate);
                break;
            }
        }
    }
}

} // namespace kelmo
