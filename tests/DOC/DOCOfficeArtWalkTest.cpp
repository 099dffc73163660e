// A DOC drawing read by the DOC record classes and walked into drawing
// objects: the client records keep their bodies whole, each shape
// container gives one object of the kind its type says, a nested group's
// own shape gives the group, and the shape-id counter moves past every
// shape of the tree.

#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/DOC/DOCOfficeArtRecords.h"
#include "Engine/DOC/DOCTraverser.h"
#include "Engine/OfficeBinary/GenericOfficeArt.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeBinary/OfficeBinaryInfo.h"
#include "Engine/OfficeBinary/OfficeBinaryReadWriteHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace kelmo {
namespace {

using Bytes = std::vector<uint8_t>;

// Frames a body as one record, and every byte array in these tests goes through it. The first word
// holds ver in its low 4 bits and instance above them, so Record(3, 2, 0xF00B, body) starts with
// 0x0023. An instance above 0xFFF would lose its top bits in the cast.
Bytes Record(uint8_t ver, uint16_t instance, uint16_t type, const Bytes& body)
{
    Bytes out(8);
    LittleEndian::StoreU16(out.data(), static_cast<uint16_t>(ver | instance << 4));
    LittleEndian::StoreU16(out.data() + 2, type);
    // The length counts the body alone, without the 8 header bytes. A container's length therefore
    // covers the full records, headers included, that Join put into its body.
    LittleEndian::StoreU32(out.data() + 4, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes U32(uint32_t value)
{
    Bytes out(4);
    LittleEndian::StoreU32(out.data(), value);
    return out;
}

// flags: 0x1 fGroup, 0x4 fPatriarch, 0x40 fFlipH, 0x80 fFlipV.
Bytes Fsp(uint16_t type, uint32_t spid, uint32_t flags)
{
    // The shape type travels as the record's instance, not in the body. Bit 0x800 is added
    // whatever the caller passes, so Fsp(20, 1028, 0x80) stores the flags 0x880.
    return Record(2, type, 0xF00A, Join({ U32(spid), U32(flags | 0x800) }));
}

// Each entry is a 2-byte id and a 4-byte value, packed with no padding, and the instance is the
// number of entries. Two entries give a 12-byte body and an instance of 2. Entries stay in the
// order given, so callers list them in the order they want written.
Bytes Fopt(const std::vector<std::pair<uint16_t, uint32_t>>& entries)
{
    Bytes body;
    for (const auto& [id, value] : entries) {
        Bytes entry(6);
        LittleEndian::StoreU16(entry.data(), id);
        LittleEndian::StoreU32(entry.data() + 2, value);
        body.insert(body.end(), entry.begin(), entry.end());
    }
    return Record(3, static_cast<uint16_t>(entries.size()), 0xF00B, body);
}

// The extra bytes must already be complete records, since they are appended as they are after the
// FSP. With no extra the container holds the FSP alone.
Bytes Shape(uint16_t type, uint32_t spid, uint32_t flags, const Bytes& extra = {})
{
    return Record(0xF, 0, 0xF004, Join({ Fsp(type, spid, flags), extra }));
}

// Differs from Shape by the 16-byte 0xF009 record before the FSP, the type 0, and bit 0x1, which
// is always set. For the top group, flags of 0x4 are stored as 0x805.
Bytes GroupOwnShape(uint32_t spid, uint32_t flags, const Bytes& extra = {})
{
    return Record(0xF, 0, 0xF004, Join({ Record(1, 0, 0xF009, Bytes(16, 0)), Fsp(0, spid, 0x1 | flags), extra }));
}

// A rectangle filled red with an anchor of 8 bytes, then a group turned
// over horizontally holding a line, a bent connector and a picture frame.
Bytes Drawing()
{
    // The value the DOC class reads is the first 4 bytes, 3. The second word is there to show that
    // bytes past the field survive reading and writing.
    Bytes anchor = Record(0, 0, 0xF010, Join({ U32(3), U32(0xABCDEF01) }));
    // 0x0181 is the fill colour with red in its low byte. 0x0004 is the rotation in 16.16 fixed
    // point, so 30u << 16 is 30 degrees.
    Bytes rect = Shape(1, 1026, 0,
        Join({ Fopt({ { 0x0181, 0x0000FF }, { 0x01BF, 0x00100010 }, { 0x0004, 30u << 16 } }), anchor,
            Record(0, 0, 0xF011, U32(0)) }));
    // The group's own shape must come first: its flip flag 0x40 and its 90 degrees belong to the
    // group, not to a member. Id 4000 is deliberately out of sequence, with 1030 after it, so the
    // highest id is not the last one met.
    Bytes nested = Record(0xF, 0, 0xF003,
        Join({ GroupOwnShape(1027, 0x40, Fopt({ { 0x0004, 90u << 16 } })), Shape(20, 1028, 0x80),
            Shape(33, 1029, 0, Fopt({ { 0x0303, 1 } })), Shape(75, 4000, 0),
            Shape(3, 1030, 0, Record(0xF, 0, 0xF00D, U32(0x00020000))) }));
    // The top group's own shape takes index 0 among the children, which puts the rectangle at
    // index 1 and the nested group at index 2.
    Bytes top = Record(0xF, 0, 0xF003, Join({ GroupOwnShape(1024, 0x4), rect, nested }));
    return Record(0xF, 1, 0xF002, Join({ Record(0, 1, 0xF008, Join({ U32(6), U32(4000) })), top }));
}

TEST(DOCOfficeArtWalk, ClientRecordsKeepTheirBodies)
{
    // An empty value means the body is too short to hold the 4-byte field. Such a record still has
    // to read successfully and be written back with the bytes it had.
    struct Case {
        const char* name;
        Bytes body;
        std::optional<uint32_t> value;
    } cases[] = {
        { "four bytes", U32(7), 7u },
        { "longer than its field", Join({ U32(9), U32(0x11223344) }), 9u },
        { "shorter than its field", Bytes { 1, 2 }, std::nullopt },
        { "empty", Bytes {}, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes record = Record(0, 0, 0xF010, c.body);
        Ref<MemoryInputStream> stream = MemoryInputStream::Create(record.data(), static_cast<uint32_t>(record.size()));
        Ref<DOCOfficeArtClientAnchor> anchor = DOCOfficeArtClientAnchor::Create();
        ASSERT_TRUE(anchor->Read(stream.get()));
        EXPECT_EQ(anchor->GetClientAnchor(), c.value);
        // The comparison covers the header too, so the length must still be that of the original
        // body: 8 for the longer case, 2 for the shorter one and 0 for the empty one.
        EXPECT_EQ(OfficeArtReader::WriteRecord(*anchor), record);
        Ref<DOCOfficeArtClientAnchor> other = DOCOfficeArtClientAnchor::Create();
        // Gives the other anchor a value that cannot equal the one read: 8 against 7, 10 against
        // 9, and 1 where the record read had no value at all.
        other->SetClientAnchor(c.value.value_or(0) + 1);
        EXPECT_FALSE(anchor->Match(*other));
    }
    // Setting the value keeps the bytes after it.
    Bytes record = Record(0xF, 0, 0xF00D, Join({ U32(0x00010000), U32(5) }));
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(record.data(), static_cast<uint32_t>(record.size()));
    Ref<DOCOfficeArtClientTextbox> box = DOCOfficeArtClientTextbox::Create();
    ASSERT_TRUE(box->Read(stream.get()));
    // Only the first 4 bytes change; the trailing word 5 must stay, and with it the record length
    // of 8.
    box->SetClientTextbox(0x00030000);
    EXPECT_EQ(OfficeArtReader::WriteRecord(*box), Record(0xF, 0, 0xF00D, Join({ U32(0x00030000), U32(5) })));
}

TEST(DOCOfficeArtWalk, EachShapeGivesOneObject)
{
    Bytes bytes = Drawing();
    // The caller supplies the root object, and that choice is what makes the nested records come
    // out as DOC classes. The unchecked cast below relies on the returned tree being that same
    // class.
    RefPtr<OfficeArtBase> tree = OfficeArtReader::ReadDrawingAs(bytes, DOCOfficeArtDgContainer::Create());
    ASSERT_TRUE(tree);
    auto& drawing = static_cast<DOCOfficeArtDgContainer&>(*tree);
    // Read and written back byte for byte, through the DOC classes.
    EXPECT_EQ(OfficeArtReader::WriteRecord(drawing), bytes);
    // Blocks wrap their content, so the shape is reached through GetContainedObject. The
    // dynamic_cast also proves that this child is a plain shape container and not a group.
    auto* rect = dynamic_cast<OfficeArtSpContainer*>(drawing.groupShape->rgfb[1]->GetContainedObject());
    ASSERT_TRUE(rect);
    auto* anchor = dynamic_cast<DOCOfficeArtClientAnchor*>(rect->clientAnchor.get());
    ASSERT_TRUE(anchor);
    EXPECT_EQ(anchor->GetClientAnchor(), 3u);
    EXPECT_TRUE(dynamic_cast<DOCOfficeArtClientData*>(rect->clientData.get()));

    Ref<OfficeBinaryReadWriteHelper> helper = DOCReadWriteHelper::Create();
    drawing.UpdateNextContainerID(*helper);
    // One past the highest id in the whole tree, 4000 on the picture frame inside the nested
    // group. Going by the last shape met, 1030, would give 1031 and later hand out an id already
    // in use.
    EXPECT_EQ(helper->GetNextContainerID(), 4001u);

    Ref<KelmoObjectGroup> top = KelmoObjectGroup::Create(nullptr, false);
    Ref<DOCTraverser> traverser = DOCTraverser::init(nullptr);
    DOCTraverser::Made made;
    traverser->TraverseDrawing(drawing, *top, &made);
    // The rectangle, the group, then its four members; the top group's own
    // shape gives nothing.
    ASSERT_EQ(made.size(), 6u);
    // Only direct children count here: the rectangle and the nested group. The other four of the
    // six objects made belong to the nested group.
    ASSERT_EQ(top->GetSubObjectCount(), 2u);
    auto* shape = DynamicCast<KelmoComplexShape>(top->GetObjectAtIndex(0));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->GetPresetShapeType()->UTF8(), "rect");
    ASSERT_TRUE(shape->GetFillStyle());
    // The file's 0x0000FF has red in the low byte, while the object's colour has red in the top
    // byte and alpha in the lowest. Opaque red therefore becomes 0xFF0000FF.
    EXPECT_EQ(shape->GetFillStyle()->GetColor_(), 0xFF0000FFu);
    // Rotation is stored in degrees and kept in radians: 30 * pi / 180 is about 0.5236.
    EXPECT_NEAR(shape->GetRotation(), 0.523598775598299, 1e-9);
    // The object refers to the very record container it was made from, not to a copy, so the
    // pointers must be equal.
    EXPECT_EQ(shape->m_pGroupOrShapeContainer.get(), rect);

    auto* group = DynamicCast<KelmoObjectGroup>(top->GetObjectAtIndex(1));
    ASSERT_TRUE(group);
    // Flip and rotation come from the group's own shape, the first child of the nested container,
    // which itself adds no member. That is why the count below is four, not five.
    EXPECT_TRUE(group->GetFlipX());
    EXPECT_NEAR(group->GetRotation(), 1.5707963267949, 1e-9);
    ASSERT_EQ(group->GetSubObjectCount(), 4u);
    auto* line = DynamicCast<KelmoLine>(group->GetObjectAtIndex(0));
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->GetFlipY());
    auto* connector = DynamicCast<KelmoLine>(group->GetObjectAtIndex(1));
    ASSERT_TRUE(connector);
    EXPECT_EQ(connector->GetConnectorType(), 8); // bentConnector2, kept by its bent style
    // This frame has no property table and so names no picture; type 75 alone decides the kind of
    // object.
    EXPECT_TRUE(DynamicCast<KelmoImage>(group->GetObjectAtIndex(2)));
    auto* ellipse = DynamicCast<KelmoComplexShape>(group->GetObjectAtIndex(3));
    ASSERT_TRUE(ellipse);
    EXPECT_EQ(ellipse->GetPresetShapeType()->UTF8(), "ellipse");
}

// Groups nested past the cap read no deeper: the drawing fails to read,
// so no walk goes that deep.
TEST(DOCOfficeArtWalk, NestingPastTheCapFailsTheRead)
{
    // The innermost group. The loop wraps it 200 times, making 201 groups one inside another, and
    // each pass recomputes the length around the whole of the previous one.
    Bytes group = Record(0xF, 0, 0xF003, GroupOwnShape(2000, 0));
    for (int depth = 0; depth < 200; ++depth)
        group = Record(0xF, 0, 0xF003, Join({ GroupOwnShape(1025, 0), group }));
    Bytes drawing = Record(0xF, 1, 0xF002, Join({ Record(0, 1, 0xF008, Join({ U32(2), U32(2000) })), group }));
    EXPECT_FALSE(OfficeArtReader::ReadDrawingAs(drawing, DOCOfficeArtDgContainer::Create()));
}

// The format side of new shapes: DOC blocks and client records.
class DOCInfo final : public OfficeBinaryInfo {
public:
    static Ref<DOCInfo> Create() { return adoptRef(new DOCInfo()); }
    // Makes the blocks of new groups DOC blocks, the counterpart for creation of what passing a
    // DOC container does for reading.
    RefPtr<OfficeArtSpgrContainerFileBlock> CreateOfficeArtSpgrContainerFileBlock() override
    {
        return DOCOfficeArtSpgrContainerFileBlock::Create();
    }
    // The three setup methods below give a new shape its client records in their DOC form and hand
    // ownership to the shape container. Which of them run depends on the kind of shape: the cases
    // further down expect a line to get an anchor only.
    void SetupClientAnchor(OfficeArtSpContainer* shape) override
    {
        Ref<DOCOfficeArtClientAnchor> anchor = DOCOfficeArtClientAnchor::Create();
        anchor->SetClientAnchor(0);
        shape->clientAnchor = std::move(anchor);
    }
    void SetupClientData(OfficeArtSpContainer* shape) override
    {
        Ref<DOCOfficeArtClientData> data = DOCOfficeArtClientData::Create();
        data->m_body.SetValue(0);
        shape->clientData = std::move(data);
    }
    void SetupClientTextBox(OfficeArtSpContainer* shape) override
    {
        Ref<DOCOfficeArtClientTextbox> box = DOCOfficeArtClientTextbox::Create();
        box->SetClientTextbox(0x00010000);
        shape->clientTextbox = std::move(box);
    }
};

// Widens each character to two bytes, low byte first, and ends with a two-byte zero. "Oval 3" has
// 6 characters and gives 12 + 2 = 14 bytes, the value its 0xC380 entry must carry. The text should
// be plain ASCII, since every char becomes one code unit.
Bytes Name(const char* text)
{
    Bytes out;
    for (const char* c = text; *c; ++c)
        out.insert(out.end(), { static_cast<uint8_t>(*c), 0 });
    out.insert(out.end(), { 0, 0 });
    return out;
}

// The primary table of a new shape: its entries, then its name.
Bytes Table(const std::vector<std::pair<uint16_t, uint32_t>>& entries, const Bytes& name)
{
    Bytes body;
    for (const auto& [id, value] : entries) {
        Bytes entry(6);
        LittleEndian::StoreU16(entry.data(), id);
        LittleEndian::StoreU32(entry.data() + 2, value);
        body.insert(body.end(), entry.begin(), entry.end());
    }
    body.insert(body.end(), name.begin(), name.end());
    // The instance counts the entries only, while the record length also covers the name. The
    // oval's table has 5 entries, so the instance is 5 and the body is 30 + 14 = 44 bytes.
    return Record(3, static_cast<uint16_t>(entries.size()), 0xF00B, body);
}

TEST(DOCOfficeArtWalk, NewShapesGiveTheirRecords)
{
    Ref<DOCOfficeArtDgContainer> drawing = DOCOfficeArtDgContainer::Create();
    // New shapes are placed in the drawing's top group, so it has to exist before any of them is
    // created; the end of this test shows what happens without it.
    drawing->CreateGroupShape();
    Ref<DOCInfo> info = DOCInfo::Create();
    // Makes 2049 the next id to be given out, which is where the expected ids and the rectangle's
    // name start.
    info->RaiseNextContainerIDPast(2048);

    struct Case {
        const char* name;
        OfficeArtSpContainer* shape;
        uint16_t type;
        Bytes table;
        bool anchor, data, textbox;
    };
    // The order of these six calls matters. Each takes the next id, 2049 to 2054, and the cases
    // below list the shapes in the same order.
    OfficeArtSpContainer* rectangle = OfficeBinaryHelper::CreateRectangleContainer(drawing.get(), info.get());
    OfficeArtSpContainer* ellipse = OfficeBinaryHelper::CreateEllipseContainer(drawing.get(), info.get());
    OfficeArtSpContainer* triangle = OfficeBinaryHelper::CreateTriangleContainer(drawing.get(), info.get(), true);
    OfficeArtSpContainer* shape = OfficeBinaryHelper::CreateShapeContainer(drawing.get(), 96, info.get());
    OfficeArtSpContainer* line = OfficeBinaryHelper::CreateLineContainer(drawing.get(), 20, 0, info.get());
    OfficeArtSpContainer* elbow = OfficeBinaryHelper::CreateLineContainer(drawing.get(), 34, 1, info.get());
    const std::vector<std::pair<uint16_t, uint32_t>> common { { 0x007F, 0x00040000 }, { 0x0087, 1 }, { 0x00BF, 0 } };
    // Builds a full expected table from the common entries, the shape's own and the name entry.
    // The entries are taken by value, so common is left untouched for the next case.
    auto with = [&](std::vector<std::pair<uint16_t, uint32_t>> entries, std::pair<uint16_t, uint32_t> name) {
        entries.insert(entries.begin(), common.begin(), common.end());
        entries.push_back(name);
        // Orders by the low 14 bits, because the top two bits of an id are flags. 0xC380 counts as
        // 0x0380 and lands before 0x03BF; sorting by the whole number would put it last and the
        // byte comparison would fail.
        std::sort(
            entries.begin(), entries.end(), [](auto a, auto b) { return (a.first & 0x3FFF) < (b.first & 0x3FFF); });
        return entries;
    };
    // The connector's black line: pure black carries no system-RGB flag.
    auto lineTable = [&](uint32_t style) {
        return Table(
            { { 0x00BF, 0 }, { 0x017F, 0x00010000 }, { 0x01BF, 0x00100000 }, { 0x01C0, 0x00000000 }, { 0x01D0, 0 },
                { 0x01D1, 0 }, { 0x01FF, 0x00180018 }, { 0x0303, style }, { 0xC380, 20 }, { 0x03BF, 0x00020000 } },
            Name("Connector"));
    };
    const Case cases[] = {
        { "Rectangle 2049", rectangle, 1,
            Table(with({ { 0x01FF, 0x00080000 }, { 0x03BF, 0x00020000 } }, { 0xC380, 30 }), Name("Rectangle 2049")),
            true, true, true },
        { "Oval 3", ellipse, 3, Table(with({ { 0x03BF, 0x00020000 } }, { 0xC380, 14 }), Name("Oval 3")), true, false,
            true },
        { "right triangle", triangle, 6,
            Table(with({ { 0x0147, 10800 }, { 0x033F, 0x00080000 }, { 0x03BF, 0x00020000 } }, { 0xC380, 42 }),
                Name("Isosceles Triangle 4")),
            true, true, true },
        { "shape of a type", shape, 96, Table(with({ { 0x03BF, 0x00020000 } }, { 0xC380, 16 }), Name("Shape 1")), true,
            false, true },
        { "line", line, 20, lineTable(0), true, false, false },
        { "elbow connector", elbow, 34, lineTable(1), true, false, false },
    };
    uint32_t spid = 2049;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.shape);
        const OfficeArtFSP* fsp = c.shape->GetShapeProp();
        ASSERT_TRUE(fsp);
        EXPECT_EQ(fsp->GetInstance(), c.type);
        EXPECT_EQ(fsp->spid, spid++);
        EXPECT_TRUE(fsp->fHaveAnchor && fsp->fHaveSpt);
        EXPECT_EQ(fsp->fConnector, c.type == 20 || c.type == 34);
        // Compared as bytes, so the order of entries, their count, the flag bits in the ids and
        // the name after them must all agree.
        EXPECT_EQ(OfficeArtReader::WriteRecord(*c.shape->GetShapePrimaryOptions()), c.table);
        EXPECT_EQ(c.shape->clientAnchor != nullptr, c.anchor);
        EXPECT_EQ(c.shape->clientData != nullptr, c.data);
        EXPECT_EQ(c.shape->clientTextbox != nullptr, c.textbox);
    }
    EXPECT_EQ(drawing->drawingData->csp, 6u);
    // Holds the last id given out, not the next one: six shapes from 2049 end at 2054.
    EXPECT_EQ(drawing->drawingData->spidCur, 2054u);
    // The two lines' rules: one container of two, nothing connected.
    ASSERT_TRUE(drawing->solvers2);
    // The container's instance has to keep step with the number of rules it holds.
    EXPECT_EQ(drawing->solvers2->rh.recInstance, 2u);
    ASSERT_EQ(drawing->solvers2->rgfb.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        auto* rule = dynamic_cast<OfficeArtFConnectorRule*>(drawing->solvers2->rgfb[i]->GetContainedObject());
        ASSERT_TRUE(rule);
        EXPECT_EQ(rule->ruid, 1u);
        EXPECT_EQ(rule->spidA, 0u);
        // Each rule names its own line, 2053 for the straight one and 2054 for the elbow, in the
        // order they were created.
        EXPECT_EQ(rule->spidC, 2053u + i);
        EXPECT_EQ(rule->cptiA, 0xFFFFFFFFu);
    }
    // Written and read back by the DOC classes, the drawing matches.
    Bytes written = OfficeArtReader::WriteRecord(*drawing);
    RefPtr<OfficeArtBase> back = OfficeArtReader::ReadDrawingAs(written, DOCOfficeArtDgContainer::Create());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Match(*drawing));
    // Match compares the objects; writing once more also checks that the reread tree yields the
    // same bytes.
    EXPECT_EQ(OfficeArtReader::WriteRecord(*back), written);

    // No top group: nothing made, no id taken.
    Ref<DOCOfficeArtDgContainer> bare = DOCOfficeArtDgContainer::Create();
    // Read before the failing call, so the check after it can show that a refused shape leaves no
    // gap in the ids.
    uint32_t next = info->GetReadWriteHelper()->GetNextContainerID();
    EXPECT_EQ(OfficeBinaryHelper::CreateEllipseContainer(bare.get(), info.get()), nullptr);
    EXPECT_EQ(info->GetReadWriteHelper()->GetNextContainerID(), next);
}

// One shape container walked under a group: the kind of object its type
// (or a missing FSP) gives, with its defaults before the tables.
TEST(DOCOfficeArtWalk, ShapeTypesGiveTheirObjectsAndDefaults)
{
    // The fields preset and connection each serve one kind only: connection is checked for lines
    // and preset for shapes. The -1 and nullptr in the other rows are fillers that no check reads.
    struct Case {
        const char* name;
        Bytes container;
        const char* kind;
        const char* preset;
        bool line;
        double connection;
    } cases[] = {
        { "a container without an FSP is a rectangle with the default line",
            Record(0xF, 0, 0xF004, Fopt({ { 0x0181, 0x00FF00 } })), "shape", "rect", true, -1 },
        { "type 0 without fGroup is a preset shape, no group", Shape(0, 1025, 0), "shape", "notPrimitive", true, -1 },
        { "type 1 has the default line", Shape(1, 1025, 0), "shape", "rect", true, -1 },
        // A text box keeps the line every shape has by default.
        { "type 202 is a rectangle", Shape(202, 1025, 0), "shape", "rect", true, -1 },
        { "a bent connector 3 meets at its middle", Shape(34, 1025, 0), "line", nullptr, true, 0.5 },
        { "bent connectors 2, 4 and 5 keep the line's default", Shape(33, 1025, 0), "line", nullptr, true, 0 },
        { "bent connector 4", Shape(35, 1025, 0), "line", nullptr, true, 0 },
        { "bent connector 5", Shape(36, 1025, 0), "line", nullptr, true, 0 },
        { "a text effect's type is a rectangle", Shape(163, 1025, 0), "shape", "rect", true, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tested container sits under a valid top group whose own shape gives no object, so
        // exactly one object is expected from the walk.
        Bytes group = Record(0xF, 0, 0xF003, Join({ GroupOwnShape(1024, 0x4), c.container }));
        Bytes bytes = Record(0xF, 1, 0xF002, Join({ Record(0, 1, 0xF008, Join({ U32(2), U32(1025) })), group }));
        RefPtr<OfficeArtBase> tree = OfficeArtReader::ReadDrawingAs(bytes, DOCOfficeArtDgContainer::Create());
        ASSERT_TRUE(tree);
        Ref<KelmoObjectGroup> top = KelmoObjectGroup::Create(nullptr, false);
        Ref<DOCTraverser> traverser = DOCTraverser::init(nullptr);
        DOCTraverser::Made walked;
        traverser->TraverseDrawing(static_cast<DOCOfficeArtDgContainer&>(*tree), *top, &walked);
        ASSERT_EQ(walked.size(), 1u);
        auto* made = DynamicCast<KelmoGraphicObjectBase>(walked[0].second);
        ASSERT_TRUE(made);
        EXPECT_FALSE(DynamicCast<KelmoObjectGroup>(made));
        EXPECT_FALSE(made->GetFlipX());
        EXPECT_FALSE(made->GetFlipY());
        // Converted to std::string so that the text is compared; two char pointers would be
        // compared by address.
        if (std::string(c.kind) == "line") {
            auto* line = DynamicCast<KelmoLine>(made);
            ASSERT_TRUE(line);
            EXPECT_DOUBLE_EQ(line->GetConnectionPoint(), c.connection);
        } else {
            auto* shape = DynamicCast<KelmoComplexShape>(made);
            ASSERT_TRUE(shape);
            ASSERT_TRUE(shape->GetPresetShapeType());
            EXPECT_EQ(shape->GetPresetShapeType()->UTF8(), c.preset);
        }
        ASSERT_TRUE(made->GetLineStyle());
        EXPECT_EQ(made->GetLineStyle()->GetHasLine(), c.line);
        // Opaque black: the three colour bytes are 0 and the lowest byte, alpha, is 0xFF. None of
        // the containers sets a line colour, so this is the default.
        EXPECT_EQ(made->GetLineStyle()->GetColor_(), 0x000000FFu);
    }
    // A COLORREF's palette, scheme and system flags are not its colour.
    Ref<DOCTraverser> traverser = DOCTraverser::init(nullptr);
    // The top byte is dropped and the other three change order. 0x563412 holds red 0x12 in its low
    // byte, then green 0x34 and blue 0x56, which gives 0x123456 followed by alpha 0xFF for every
    // flag value.
    for (uint32_t flags : { 0u, 0x01u, 0x02u, 0x04u, 0x08u, 0x10u, 0xFFu })
        EXPECT_EQ(traverser->GetColorFromOfficeArtCOLORREF(flags << 24 | 0x563412), 0x123456FFu) << flags;
}

} // namespace
} // namespace kelmo
