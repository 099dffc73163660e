// What the DrawingML reader needs of the drawing model: a group that fills
// in linear time, adjust values set through the public path, and one
// internal-calls flag for shapes on every slide kind.

#include "DrawingTestSupport.h"

#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlideBase.h"
#include "Engine/Presentation/Slide.h"

using namespace kelmo;
using namespace kelmo::test;

TEST(DrawingReadSupport, AddingAMemberKeepsTheOtherMembersSizeCaches)
{
    // Resetting every member on each add made a group read quadratic; a new
    // member changes only the group's own box.
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    group->SetExtent_(0, 0, 4, 2);
    group->SetChPos_(0, 0);
    group->SetChEnd_(2, 2);
    KelmoObjectBase* first = group->NewRectangle(KSTR("rect"), 0, 0, 1, 1);
    double width = 0, height = 0;
    first->GetDisplaySize_(&width, &height);
    EXPECT_DOUBLE_EQ(width, 2) << "scaled by the group's width ratio";
    group->GetDisplaySize_(&width, &height);
    ASSERT_TRUE(first->IsDisplaySizeCached_());

    Ref<KelmoComplexShape> second = KelmoComplexShape::Create(group.get(), KSTR("heart"));
    second->SetExtent_(1, 1, 2, 2);
    group->AddObject(Ref<KelmoObjectBase>(second));
    EXPECT_TRUE(first->IsDisplaySizeCached_()) << "a new member leaves the others' caches alone";
    EXPECT_FALSE(group->IsInternalSizeCached_()) << "the group's own box changed";
    second->GetDisplaySize_(&width, &height);
    EXPECT_DOUBLE_EQ(width, 2);

    // The ratios still follow a change of the child space.
    group->SetChEnd_(4, 2);
    first->GetDisplaySize_(&width, &height);
    EXPECT_DOUBLE_EQ(width, 1);
}

TEST(DrawingReadSupport, ACopyBeingFilledLeavesItsParentsSizesCached)
{
    // A copy made under a parent is no member of it until added: filling
    // it leaves the parent's (and its parents') sizes as they are; the add
    // then resets them.
    Ref<KelmoObjectGroup> top = KelmoObjectGroup::Create(nullptr, false);
    top->SetExtent_(0, 0, 4, 4);
    top->SetChPos_(0, 0);
    top->SetChEnd_(4, 4);
    Ref<KelmoObjectGroup> inner = KelmoObjectGroup::Create(top.get(), false);
    inner->SetExtent_(0, 0, 2, 2);
    inner->SetChPos_(0, 0);
    inner->SetChEnd_(2, 2);
    top->AddObject(Ref<KelmoObjectBase>(inner));
    KelmoObjectBase* shape = inner->NewRectangle(KSTR("rect"), 0, 0, 1, 1);
    ASSERT_TRUE(shape);
    double width = 0, height = 0;
    shape->GetDisplaySize_(&width, &height);
    inner->GetDisplaySize_(&width, &height);
    top->GetDisplaySize_(&width, &height);
    const double first = width;
    const uint64_t walks = top->GetMemberSizeWalks_();
    for (bool model : { true, false }) {
        SCOPED_TRACE(model);
        RefPtr<KelmoObjectBase> copy = model ? shape->CloneInternal(shape) : shape->Clone(inner.get());
        ASSERT_TRUE(copy);
        EXPECT_TRUE(shape->IsDisplaySizeCached_());
        EXPECT_TRUE(inner->IsDisplaySizeCached_());
        EXPECT_TRUE(top->IsDisplaySizeCached_());
        // A copy of a group: its members are filled under it, not under the
        // original's parents.
        RefPtr<KelmoObjectBase> groupCopy = model ? inner->CloneInternal(top.get()) : inner->Clone(top.get());
        ASSERT_TRUE(groupCopy);
        EXPECT_TRUE(top->IsDisplaySizeCached_());
    }
    top->GetDisplaySize_(&width, &height);
    EXPECT_EQ(top->GetMemberSizeWalks_(), walks) << "nothing walked again";
    EXPECT_DOUBLE_EQ(width, first);

    // Added, the copy widens its group's box: the sizes follow.
    RefPtr<KelmoObjectBase> copy = shape->Clone(inner.get());
    copy->SetExtent_(1, 1, 2, 2);
    inner->AddObject(Ref<KelmoObjectBase>(*copy));
    EXPECT_FALSE(inner->IsDisplaySizeCached_());
    EXPECT_FALSE(top->IsDisplaySizeCached_());
    top->GetDisplaySize_(&width, &height);
    EXPECT_GT(width, first);
    const double cached = width;
    top->ResetSizeCache_();
    top->GetDisplaySize_(&width, &height);
    EXPECT_DOUBLE_EQ(width, cached) << "as worked out afresh";
}

TEST(DrawingReadSupport, SetAdjustValueTellsTheProtocolObjectFirst)
{
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    Ref<RecordingPPTInfo> info = RecordingPPTInfo::Create();
    presentation->m_pPPTInfo = info.get();
    Ref<Slide> slide = Slide::Create(presentation.get());
    Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(slide->GetObjects(), KSTR("wedgeRectCallout"));
    slide->GetObjects()->AddObject(Ref<KelmoObjectBase>(shape));

    shape->SetAdjustValue(2, -8333);
    ASSERT_EQ(info->calls.size(), 1u);
    EXPECT_EQ(info->calls[0].name, "SetShapeAdjustValue");
    EXPECT_EQ(info->calls[0].object, shape.get());
    EXPECT_EQ(info->calls[0].value, "2=-8333");
    EXPECT_TRUE(info->calls[0].internalCallsWhenTold);
    EXPECT_FALSE(presentation->InternalCallsAllowed()) << "restored afterwards";
    EXPECT_TRUE(slide->GetDirty());
    ASSERT_TRUE(shape->GetAdjustors());
    bool found = false;
    for (const RefPtr<Object>& element : shape->GetAdjustors()->Elements()) {
        auto* adjustor = DynamicCast<KelmoAdjustor>(element.get());
        if (adjustor && adjustor->m_uiAdjId == 2) {
            EXPECT_EQ(adjustor->m_dAdjust, -8333);
            found = true;
        }
    }
    EXPECT_TRUE(found) << "a number the shape lacked is added";

    info->calls.clear();
    shape->SetAdjustValue_(2, 100);
    EXPECT_TRUE(info->calls.empty()) << "the model form tells nobody";
}

TEST(DrawingReadSupport, InternalCallsFlagAgreesOnEverySlideKind)
{
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    Ref<SlideBase> slides[] = { Slide::Create(presentation.get()), LayoutSlide::Create(presentation.get()),
        MasterSlideBase::Create(presentation.get()) };
    const char* names[] = { "slide", "layout", "master" };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        KelmoObjectGroup* group = slides[i]->GetObjects()->NewGroup();
        KelmoObjectBase* shape = group->NewEllipse(0, 0, 1, 1);
        EXPECT_FALSE(shape->SetInternalCallsAllowed(true));
        EXPECT_TRUE(shape->InternalCallsAllowed()) << "read back as set";
        EXPECT_TRUE(slides[i]->InternalCallsAllowed());
        EXPECT_TRUE(shape->SetInternalCallsAllowed(false));
        EXPECT_FALSE(shape->InternalCallsAllowed());
    }
}
