// A protocol object that writes the edits of binary-backed shapes into
// their OfficeArt records, as a binary format's does: each operation
// changes exactly the properties it names in the shape's records, and
// nothing for a shape with no records.

#include "Engine/DocumentBase/DocumentInfo_.h"
#include "Engine/OfficeBinary/GenericOfficeArt.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectHost.h"
#include "Engine/OfficeDocument/OfficeDocumentHelper.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace kelmo::test {
namespace {

// Routes shape edits into OfficeArt records and checks which record values each edit changes. The
// protocol object resolves the model shape to its shape container and hands that to the binary or
// document helpers. The tests snapshot the records as a map before and after an edit and compare
// the set of differing keys with the expected one. The first test calls the protocol directly on a
// fresh line for each case; the second goes through the model's own setters and a host's protocol
// object. A shape must be linked to its records before the edit, or the lookup yields null.
class BinaryRouting final : public OfficeProtocolInfo {
public:
    // The constructor is private, so an instance can only be made here, already held by a Ref.
    static Ref<BinaryRouting> Create() { return adoptRef(new BinaryRouting()); }

    RefPtr<OfficeArtSpgrContainerFileBlock> CreateOfficeArtSpgrContainerFileBlock() override
    {
        return GenericOfficeArtSpgrContainerFileBlock::Create();
    }

    void SetShapeFillType(KelmoObjectBase* o, int type) override
    {
        OfficeDocumentHelper::SetShapeFillType(Backing(o), type, this);
    }
    void SetShapeFillColor(KelmoObjectBase* o, uint32_t c) override
    {
        OfficeBinaryHelper::SetShapeFillColor(Backing(o), c);
    }
    void SetShapeFillOpacity(KelmoObjectBase* o, double v) override
    {
        OfficeBinaryHelper::SetShapeFillOpacity(Backing(o), v);
    }
    void SetShapeHasLine(KelmoObjectBase* o, bool v) override { OfficeBinaryHelper::SetShapeHasLine(Backing(o), v); }
    void SetShapeLineColor(KelmoObjectBase* o, uint32_t c) override
    {
        OfficeBinaryHelper::SetShapeLineColor(Backing(o), c);
    }
    void SetShapeLineThickness(KelmoObjectBase* o, double v) override
    {
        OfficeBinaryHelper::SetShapeLineThickness(Backing(o), v);
    }
    void SetShapeLineStyle(KelmoObjectBase* o, int v) override { OfficeBinaryHelper::SetShapeLineStyle(Backing(o), v); }
    void SetShapeLineOpacity(KelmoObjectBase* o, double v) override
    {
        OfficeBinaryHelper::SetShapeLineOpacity(Backing(o), v);
    }
    void SetLineStartArrow(KelmoObjectBase* o, int v) override { OfficeBinaryHelper::SetLineStartArrow(Backing(o), v); }
    void SetLineEndArrow(KelmoObjectBase* o, int v) override { OfficeBinaryHelper::SetLineEndArrow(Backing(o), v); }
    void SetLineStartArrowLength(KelmoObjectBase* o, double v) override
    {
        OfficeBinaryHelper::SetLineStartArrowLength(Backing(o), v);
    }
    void SetLineEndArrowLength(KelmoObjectBase* o, double v) override
    {
        OfficeBinaryHelper::SetLineEndArrowLength(Backing(o), v);
    }
    void SetLineStartArrowWidth(KelmoObjectBase* o, double v) override
    {
        OfficeBinaryHelper::SetLineStartArrowWidth(Backing(o), v);
    }
    void SetLineEndArrowWidth(KelmoObjectBase* o, double v) override
    {
        OfficeBinaryHelper::SetLineEndArrowWidth(Backing(o), v);
    }
    void SetShapeRotation(KelmoObjectBase* o, double v) override
    {
        OfficeBinaryHelper::SetShapeRotation(Backing(o), v);
    }
    void SetShapeFlipX(KelmoObjectBase* o, bool v) override { OfficeBinaryHelper::SetShapeFlipX(Backing(o), v, this); }
    void SetShapeFlipY(KelmoObjectBase* o, bool v) override { OfficeBinaryHelper::SetShapeFlipY(Backing(o), v, this); }
    void SetLineConnectorType(KelmoObjectBase* o, int v) override
    {
        OfficeDocumentHelper::SetLineConnectorType(Backing(o), v, this);
    }
    void SetTriangleApexRatio(KelmoObjectBase* o, double v) override
    {
        OfficeBinaryHelper::SetTriangleApexRatio(Backing(o), v);
    }
    void SetRectangleCornerRadiusRatio(KelmoObjectBase* o, double v) override
    {
        OfficeBinaryHelper::SetRectangleCornerRadiusRatio(Backing(o), v);
    }
    void SetRectangleTextBox(KelmoObjectBase* o, bool v) override
    {
        OfficeBinaryHelper::SetRectangleTextBox(Backing(o), v);
    }
    void SetRectangleRoundedCorners(KelmoObjectBase* o, bool v) override
    {
        OfficeBinaryHelper::SetRectangleRoundedCorners(Backing(o), v);
    }
    // The helper has another name for this operation: the value ends up in property 0x0087, which
    // both tests look for.
    void SetTextAlignment(KelmoObjectBase* o, int v) override { OfficeBinaryHelper::SetShapeAlignment(Backing(o), v); }

private:
    BinaryRouting() = default;
    // The shape's own records; none for a model-only shape.
    static OfficeArtSpContainer* Backing(KelmoObjectBase* object)
    {
        // Null comes out in three cases: the object is not a graphic object, its container is
        // null, or the container is of another kind than a shape container. The setters pass that
        // null on to the helpers, and the model-only step of the first test depends on nothing
        // being written then.
        auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object);
        return graphic ? dynamic_cast<OfficeArtSpContainer*>(graphic->m_pGroupOrShapeContainer.get()) : nullptr;
    }
};

// The shape's records as property id → value, the shape record's type
// and flips as ids of their own.
constexpr uint32_t kShapeTypeKey = 0x10000, kFlipHKey = 0x10001, kFlipVKey = 0x10002;
// Copies the values out, so a snapshot stays as it was while the records are edited further. A
// missing option table or shape record leaves its keys out of the map instead of setting them to
// zero, so Changed can tell absent from zero.
std::map<uint32_t, uint32_t> Snapshot(const OfficeArtSpContainer& shape)
{
    std::map<uint32_t, uint32_t> values;
    if (const OfficeArtFOPT* table = shape.GetShapePrimaryOptions()) {
        // Only the id and op of an entry are kept, so a change to anything else in it goes unseen.
        // If an id occurs twice, the later entry wins.
        for (uint32_t i = 0; i < table->GetCount(); ++i)
            values[table->GetPropertyAt(i)->opid.opid] = table->GetPropertyAt(i)->op;
    }
    if (const OfficeArtFSP* fsp = shape.GetShapeProp()) {
        values[kShapeTypeKey] = fsp->GetInstance();
        values[kFlipHKey] = fsp->fFlipH;
        values[kFlipVKey] = fsp->fFlipV;
    }
    return values;
}

// Gives the keys that were added, removed or given another value. From {1:5, 2:6} to {1:5, 2:7,
// 3:0} it gives {2, 3}: key 3 counts although its value is zero, because it was absent before.
std::set<uint32_t> Changed(const std::map<uint32_t, uint32_t>& before, const std::map<uint32_t, uint32_t>& after)
{
    std::set<uint32_t> changed;
    for (const auto& [id, value] : after) {
        auto was = before.find(id);
        if (was == before.end() || was->second != value)
            changed.insert(id);
    }
    // The loop above walks only the keys of the later snapshot, so removed properties have to be
    // found from the earlier one.
    for (const auto& [id, value] : before) {
        if (!after.count(id))
            changed.insert(id);
    }
    return changed;
}

TEST(BinaryProtocolRouting, EachOperationChangesItsProperties)
{
    using Op = std::function<void(OfficeProtocolInfo&, KelmoObjectBase*)>;
    // The set holds keys, not values: a case proves which properties an operation alters, not what
    // it writes there. Writing a value that is already present does not count as a change, so such
    // a property must not be listed.
    struct Case {
        const char* name;
        Op op;
        std::set<uint32_t> changes;
    };
    const Case cases[] = {
        { "fill colour", [](auto& p, auto* o) { p.SetShapeFillColor(o, 0x336699FF); },
            { 0x0180, 0x0181, 0x01BF, 0x033F } },
        // A line's booleans already say unfilled.
        { "no fill colour", [](auto& p, auto* o) { p.SetShapeFillColor(o, 0xFFFFFF00); }, { 0x0180, 0x033F } },
        // A picture fill is drawn only when filled, and never the background.
        { "fill picture", [](auto& p, auto* o) { p.SetShapeFillType(o, 2); }, { 0x0180, 0x01BF, 0x033F } },
        { "fill opacity", [](auto& p, auto* o) { p.SetShapeFillOpacity(o, 0.5); }, { 0x0182 } },
        { "no line", [](auto& p, auto* o) { p.SetShapeHasLine(o, false); }, { 0x01FF } },
        { "line colour", [](auto& p, auto* o) { p.SetShapeLineColor(o, 0xFF0000FF); }, { 0x01C0 } },
        { "line thickness", [](auto& p, auto* o) { p.SetShapeLineThickness(o, 2); }, { 0x01CB } },
        { "line style", [](auto& p, auto* o) { p.SetShapeLineStyle(o, 4); }, { 0x01CE, 0x01D7 } },
        { "line opacity", [](auto& p, auto* o) { p.SetShapeLineOpacity(o, 0.25); }, { 0x01C1 } },
        { "start arrow", [](auto& p, auto* o) { p.SetLineStartArrow(o, 2); }, { 0x01D0 } },
        { "end arrow", [](auto& p, auto* o) { p.SetLineEndArrow(o, 2); }, { 0x01D1 } },
        { "start arrow width", [](auto& p, auto* o) { p.SetLineStartArrowWidth(o, 0.15); }, { 0x01D2 } },
        { "start arrow length", [](auto& p, auto* o) { p.SetLineStartArrowLength(o, 0.15); }, { 0x01D3 } },
        { "end arrow width", [](auto& p, auto* o) { p.SetLineEndArrowWidth(o, 0.15); }, { 0x01D4 } },
        { "end arrow length", [](auto& p, auto* o) { p.SetLineEndArrowLength(o, 0.15); }, { 0x01D5 } },
        { "rotation", [](auto& p, auto* o) { p.SetShapeRotation(o, 1.5707963267949); }, { 0x0004 } },
        { "flip x", [](auto& p, auto* o) { p.SetShapeFlipX(o, true); }, { kFlipHKey } },
        { "flip y", [](auto& p, auto* o) { p.SetShapeFlipY(o, true); }, { kFlipVKey } },
        { "apex ratio", [](auto& p, auto* o) { p.SetTriangleApexRatio(o, 0.25); }, { 0x0147 } },
        { "corner ratio", [](auto& p, auto* o) { p.SetRectangleCornerRadiusRatio(o, 0.25); }, { 0x0147 } },
        { "text box", [](auto& p, auto* o) { p.SetRectangleTextBox(o, true); }, { kShapeTypeKey } },
        { "rounded corners", [](auto& p, auto* o) { p.SetRectangleRoundedCorners(o, true); }, { kShapeTypeKey } },
        { "text anchor", [](auto& p, auto* o) { p.SetTextAlignment(o, 2); }, { 0x0087 } },
        { "connector type", [](auto& p, auto* o) { p.SetLineConnectorType(o, 2); }, { kShapeTypeKey, 0x0303 } },
    };
    // Each case builds its own protocol, drawing and shape, so no edit carries over and the order
    // of the table does not matter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<BinaryRouting> protocol = BinaryRouting::Create();
        Ref<OfficeArtDgContainer> drawing = GenericOfficeArtDgContainer::Create();
        drawing->CreateGroupShape();
        OfficeArtSpContainer* records = OfficeBinaryHelper::CreateLineContainer(drawing.get(), 20, 0, protocol.get());
        // The records are dereferenced below, so a null must end the test here. This also skips
        // the cases that remain.
        ASSERT_TRUE(records);
        // No host is needed, since the operation is called on the protocol directly and not
        // through the model's setters.
        Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(group->NewLine(0, 0, 0, 1, 1));
        ASSERT_TRUE(shape);
        // This link is what Backing follows. It has to be made before the operation runs, or the
        // edit would find no records and the changed set would be empty.
        shape->m_pGroupOrShapeContainer = records;
        std::map<uint32_t, uint32_t> before = Snapshot(*records);
        c.op(*protocol, shape);
        // The sets must be equal, so an extra property fails the case just as a missing one does.
        EXPECT_EQ(Changed(before, Snapshot(*records)), c.changes);

        // A shape that exists only in the model has nothing written.
        auto* modelOnly = DynamicCast<KelmoGraphicObjectBase>(group->NewLine(0, 0, 0, 1, 1));
        // Runs the same operation on a second line that is given no container. It has to cope with
        // null records, and the first line's records must still show just the changes from before.
        c.op(*protocol, modelOnly);
        EXPECT_EQ(Changed(before, Snapshot(*records)), c.changes);
    }
}

// A document host whose protocol object is a word-processing document's.
class DocumentHost final : public Object, public KelmoObjectHost {
public:
    static Ref<DocumentHost> Create() { return adoptRef(new DocumentHost()); }
    // The host is the top of its own tree. The cast is needed because the interface asks for a
    // non-const pointer from a const method.
    Object* GetRootParent() const override { return const_cast<DocumentHost*>(this); }
    // The pointer is borrowed: the host's Ref keeps the protocol object alive.
    OfficeProtocolInfo* GetProtocolInfo() const override { return info.get(); }
    void SetParentDirty() override { }
    bool InternalCallsAllowed() const override { return false; }
    bool SetInternalCallsAllowed(bool) override { return false; }
    Ref<DocumentInfo_> info = DocumentInfo_::Create();
};

// The model's public setters of a grouped DOC shape reach its records
// through the document's protocol object; its members' records only.
TEST(BinaryProtocolRouting, GroupedDOCShapeEditsReachTheirRecords)
{
    // Declared first and so destroyed last, after the group that is created with a bare pointer to
    // it.
    Ref<DocumentHost> host = DocumentHost::Create();
    Ref<OfficeArtDgContainer> drawing = GenericOfficeArtDgContainer::Create();
    drawing->CreateGroupShape();
    // Serves only to build the records. The edits below go through the host's own protocol object
    // instead.
    Ref<BinaryRouting> blocks = BinaryRouting::Create();
    OfficeArtSpContainer* records = OfficeBinaryHelper::CreateRectangleContainer(drawing.get(), blocks.get());
    // A second shape in the same drawing that no model object is linked to. It is the control: an
    // edit that lands in the wrong records shows up here.
    OfficeArtSpContainer* other = OfficeBinaryHelper::CreateEllipseContainer(drawing.get(), blocks.get());
    ASSERT_TRUE(records && other);
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(host.get(), false);
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(group->NewRectangle(KSTR("rect"), 0, 0, 1, 1));
    ASSERT_TRUE(shape);
    shape->m_pGroupOrShapeContainer = records;
    const std::map<uint32_t, uint32_t> before = Snapshot(*records), otherBefore = Snapshot(*other);

    shape->SetRotation(1.5707963267949);
    shape->SetFlipX(true);
    // Thickness and opacity are set on style objects, not on the shape, so these edits must find
    // their way from the style to the shape's records. The exact set expected below also shows
    // that getting or creating a style changes no further property.
    shape->GetLineStyle()->SetThickness(2);
    shape->GetOrCreateFillStyle()->SetOpacity(0.5);
    const std::map<uint32_t, uint32_t> after = Snapshot(*records);
    EXPECT_EQ(Changed(before, after), (std::set<uint32_t> { 0x0004, kFlipHKey, 0x01CB, 0x0182 }));
    // Rotation is given in radians and stored as degrees in 16.16 fixed point: pi/2 is 90 degrees,
    // and 90 * 65536 is 0x005A0000.
    EXPECT_EQ(after.at(0x0004), 0x005A0000u);
    // Thickness is given in points and stored in EMU, 12700 to the point: 2 * 12700 = 25400.
    EXPECT_EQ(after.at(0x01CB), 25400u);
    EXPECT_EQ(Snapshot(*other), otherBefore);

    // The rest of the routed operations, sent as the model sends them.
    DocumentInfo_& info = *host->info;
    info.SetTextAlignment(shape, 2);
    info.SetRectangleRoundedCorners(shape, true);
    info.SetRectangleCornerRadiusRatio(shape, 0.25);
    info.SetLineEndArrowWidth(shape, 0.15);
    // Compared with the snapshot taken after the first four edits, so those do not appear again in
    // this set.
    EXPECT_EQ(Changed(after, Snapshot(*records)), (std::set<uint32_t> { 0x0087, kShapeTypeKey, 0x0147, 0x01D4 }));
    // Type 2 is the rounded rectangle in the OfficeArt shape types: rounding the corners changes
    // the shape's type, while the radius goes to property 0x0147.
    EXPECT_EQ(Snapshot(*records).at(kShapeTypeKey), 2u);
    EXPECT_EQ(Snapshot(*other), otherBefore);
}

} // namespace
} // namespace kelmo::test
