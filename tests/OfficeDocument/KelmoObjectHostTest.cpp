// A drawing object reaches whatever holds it only through KelmoObjectHost:
// a host the drawing model has never heard of (this file's FakeHost) gets
// every question, however deep the object sits in groups and table cells.

#include "DrawingTestSupport.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectHost.h"
#include "Engine/OfficeDocument/Drawing/KelmoPlaceholderCookie.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"

using namespace kelmo;
using namespace kelmo::test;

namespace {

class FakeHost final : public Object, public KelmoObjectHost {
public:
    static Ref<FakeHost> Create() { return adoptRef(new FakeHost()); }

    Ref<RecordingProtocol<OfficeProtocolInfo>> info = RecordingProtocol<OfficeProtocolInfo>::Create();
    int dirtyCount = 0;
    bool internalCalls = false;
    bool placeholders = false;
    bool takesExtent = false;
    // What the host was told, one line per call.
    std::vector<std::string> heard;
    // The objects it was asked to move, in order.
    std::vector<const KelmoObjectBase*> moved;

    Object* GetRootParent() const override { return const_cast<FakeHost*>(this); }
    OfficeProtocolInfo* GetProtocolInfo() const override { return info.get(); }
    void SetParentDirty() override { ++dirtyCount; }
    bool InternalCallsAllowed() const override { return internalCalls; }
    bool SetInternalCallsAllowed(bool allowed) override
    {
        bool previous = internalCalls;
        internalCalls = allowed;
        return previous;
    }
    void MoveObjectForward(KelmoObjectBase* object) override
    {
        heard.push_back("forward");
        moved.push_back(object);
    }
    void MoveObjectToBack(KelmoObjectBase* object) override
    {
        heard.push_back("to back");
        moved.push_back(object);
    }
    bool HoldsPlaceholders() const override { return placeholders; }
    bool SetGraphicDisplayExtent(KelmoObjectBase*, double left, double top, double right, double bottom) override
    {
        heard.push_back("extent " + Text(left) + "," + Text(top) + "," + Text(right) + "," + Text(bottom));
        return takesExtent;
    }
    bool SetBackgroundFillType(KelmoFillStyle* fill, int type) override
    {
        heard.push_back("fill type " + Text(type) + " over " + Text(fill->GetFillType()));
        return true;
    }
    bool SetBackgroundFillColor(KelmoFillStyle*, uint32_t color) override
    {
        heard.push_back("fill colour " + Hex(color));
        return true;
    }

private:
    FakeHost() = default;
};

class FakeCookie final : public Object, public KelmoPlaceholderCookie {
public:
    static Ref<FakeCookie> Create(int32_t position) { return adoptRef(new FakeCookie(position)); }
    int32_t GetPlaceholderPosition() const override { return m_position; }

private:
    explicit FakeCookie(int32_t position) : m_position(position) { }
    int32_t m_position;
};

// A host with a shape placed in one of the ways an object can sit under it.
struct Placement {
    const char* what;
    std::function<KelmoObjectBase*(FakeHost&, std::vector<Ref<Object>>& keep)> place;
};

const Placement kPlacements[] = {
    { "directly on the host",
        [](FakeHost& host, std::vector<Ref<Object>>& keep) -> KelmoObjectBase* {
            Ref<DorvelRectangle> shape = DorvelRectangle::Create(&host, KSTR("rect"));
            keep.push_back(shape);
            return shape.get();
        } },
    { "in a group in a control group",
        [](FakeHost& host, std::vector<Ref<Object>>& keep) -> KelmoObjectBase* {
            Ref<KelmoObjectGroup> objects = KelmoObjectGroup::Create(&host, true);
            keep.push_back(objects);
            return objects->NewGroup()->NewRectangle(KSTR("rect"), 0, 0, 1, 1);
        } },
    { "in a table cell",
        [](FakeHost& host, std::vector<Ref<Object>>& keep) -> KelmoObjectBase* {
            Ref<KelmoTable> table = KelmoTable::Create(&host);
            keep.push_back(table);
            Ref<DorvelRectangle> shape = DorvelRectangle::Create(table->AddRow()->AddCell(), KSTR("rect"));
            keep.push_back(shape);
            return shape.get();
        } },
};

} // namespace

TEST(KelmoObjectHost, EveryHostQuestionReachesTheHostThroughGroupsAndCells)
{
    for (const Placement& placement : kPlacements) {
        SCOPED_TRACE(placement.what);
        Ref<FakeHost> host = FakeHost::Create();
        std::vector<Ref<Object>> keep;
        KelmoObjectBase* shape = placement.place(*host, keep);

        EXPECT_EQ(shape->GetRootParent(), host.get());
        EXPECT_EQ(shape->GetProtocolInfo(), host->info.get());
        EXPECT_FALSE(shape->InternalCallsAllowed());
        EXPECT_FALSE(shape->SetInternalCallsAllowed(true));
        EXPECT_TRUE(host->internalCalls);
        EXPECT_TRUE(shape->InternalCallsAllowed());
        EXPECT_TRUE(shape->SetInternalCallsAllowed(false));

        // A public edit tells the host's protocol object with internal calls
        // let through, restores the flag, and marks the host dirty once.
        shape->SetRotation(1);
        ASSERT_EQ(host->info->Names(), std::vector<std::string> { "SetShapeRotation" });
        EXPECT_TRUE(host->info->calls[0].internalCallsWhenTold);
        EXPECT_FALSE(host->internalCalls);
        EXPECT_EQ(host->dirtyCount, 1);

        // The model-only form tells nobody.
        shape->SetRotation_(2);
        EXPECT_EQ(host->info->calls.size(), 1u);
        EXPECT_EQ(host->dirtyCount, 1);
    }
}

TEST(KelmoObjectHost, OrderPlaceholdersAndDisplayBoxAreTheHostsToAnswer)
{
    Ref<FakeHost> host = FakeHost::Create();
    Ref<KelmoObjectGroup> objects = KelmoObjectGroup::Create(host.get(), true);
    KelmoObjectBase* top = objects->NewRectangle(KSTR("rect"), 0, 0, 1, 1);
    KelmoObjectGroup* group = objects->NewGroup();
    KelmoObjectBase* member = group->NewRectangle(KSTR("rect"), 0, 0, 1, 1);
    group->NewRectangle(KSTR("rect"), 0, 0, 1, 1);

    // A control group orders nothing itself: its host moves the object. A
    // member of a plain group moves with its group, which the host moves.
    top->MoveForward();
    top->MoveToBack();
    member->MoveForward();
    EXPECT_EQ(host->heard, (std::vector<std::string> { "forward", "to back", "forward" }));
    EXPECT_EQ(host->moved, (std::vector<const KelmoObjectBase*> { top, top, group }));
    EXPECT_EQ(group->GetObjectZOrder(member), 0);

    // A placeholder needs a placed cookie and a host that holds placeholders.
    Ref<FakeCookie> placed = FakeCookie::Create(3);
    Ref<FakeCookie> unplaced = FakeCookie::Create(-1);
    member->SetCookie_(placed.get());
    EXPECT_FALSE(member->IsPlaceholder());
    host->placeholders = true;
    EXPECT_TRUE(member->IsPlaceholder());
    member->SetCookie_(unplaced.get());
    EXPECT_FALSE(member->IsPlaceholder());

    // A host that places the object in a box of its own takes a new display
    // extent; one that declines leaves it to the object's own geometry.
    host->heard.clear();
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(host.get(), KSTR("rect"));
    shape->SetExtent_(0, 0, 1, 1);
    host->takesExtent = true;
    shape->SetDisplayExtent(10, 20, 30, 60);
    EXPECT_EQ(host->heard, (std::vector<std::string> { "extent 10,20,30,60" }));
    EXPECT_EQ(shape->GetPositionX_(), 0) << "the host took the box";
    host->takesExtent = false;
    shape->SetDisplayExtent(10, 20, 30, 60);
    EXPECT_EQ(shape->GetPositionX_(), 10);
    EXPECT_EQ(shape->GetInternalWidth(), 20);
}

TEST(KelmoObjectHost, AFillOwnedByAHostIsItsBackground)
{
    Ref<FakeHost> host = FakeHost::Create();
    Ref<KelmoFillStyle> background = KelmoFillStyle::Create(host.get());
    background->SetColor(0x112233);
    background->SetFillType(KelmoFillStyle::kFillSolid);
    // The type is told before the fill changes.
    EXPECT_EQ(host->heard,
        (std::vector<std::string> {
            "fill colour " + Hex(ColorTransformHelper::ClientColorToRGBA(0x112233)), "fill type 1 over 0" }));
    EXPECT_EQ(background->GetFillType(), KelmoFillStyle::kFillSolid);
    EXPECT_TRUE(host->info->calls.empty());

    // A shape's fill is the shape's: the host hears it only as a dirty mark.
    host->heard.clear();
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(host.get(), KSTR("rect"));
    shape->GetOrCreateFillStyle()->SetColor(0x445566);
    EXPECT_TRUE(host->heard.empty());
    EXPECT_EQ(host->info->Names(), std::vector<std::string> { "SetShapeFillColor" });
    EXPECT_EQ(host->dirtyCount, 1);
}
