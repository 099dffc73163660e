// The OfficeArt traverser shared by the binary formats: which fill colour a
// property table gives, the group stack and the ancestors it climbs, and
// the properties it applies with the complex data kept in step.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeBinary/OfficeArtPropertyBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/OfficeTraverser.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/Base/Zip/ZippedFile.h"
#include "Engine/OfficeBinary/GenericOfficeArt.h"
#include "Engine/OfficeBinary/OfficeArtBlipStore.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <optional>
#include <utility>
#include <vector>

namespace kelmo::test {
namespace {

// Colours as the DOC side reads them: the reference's own bytes; one
// picture at index 2.
class Traverser final : public OfficeTraverser {
public:
    static Ref<Traverser> Create() { return adoptRef(new Traverser()); }
    // Puts the low byte of the reference on top and a full alpha of 0xFF at the bottom, dropping
    // the reference's highest byte: 0x112233 gives 0x33 << 24 | 0x22 << 16 | 0x11 << 8 | 0xFF,
    // which is 0x332211FF.
    uint32_t GetColorFromOfficeArtCOLORREF(uint32_t c) const override
    {
        return (c & 0xFF) << 24 | (c >> 8 & 0xFF) << 16 | (c >> 16 & 0xFF) << 8 | 0xFF;
    }
    // Notes each index before answering, so a test can check both which pictures were looked up
    // and that no lookup took place. An index other than 2 answers null, as a store without that
    // picture would.
    ImageAttributes1* GetPicture(uint32_t index) const override
    {
        asked.push_back(index);
        return index == 2 ? picture.get() : nullptr;
    }
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    // Mutable because GetPicture is const yet has to add to this list.
    mutable std::vector<uint32_t> asked;
};

// Adds the entries in the order given, with both flags false, and keeps repeated ids. Tests rely
// on that order: a later entry for the same id is applied after the earlier one.
Ref<OfficeArtFOPT> Table(const std::vector<std::pair<uint16_t, uint32_t>>& entries)
{
    Ref<OfficeArtFOPT> table = OfficeArtFOPT::Create();
    for (const auto& [id, value] : entries)
        table->AddProperty(id, false, false, value);
    return table;
}

// Runs GetFillColor over small tables that differ in one respect each, checking both the answer
// (is there one plain colour?) and the colour itself.
TEST(OfficeTraverser, FillColourOfAPropertyTable)
{
    constexpr uint16_t kType = 0x0180, kColor = 0x0181, kBack = 0x0183, kExt = 0x019E, kBooleans = 0x01BF;
    // The low half holds the value bits and the high half the matching use bits, 16 places up.
    // 0x00100010 says "bit 4 counts, and it is on", 0x00100000 says "bit 4 counts, and it is off".
    // The older pair does the same with bits 1 and 17.
    constexpr uint32_t kFilled = 0x00100010, kUnfilled = 0x00100000, kOldFilled = 0x00020002;
    struct Case {
        const char* name;
        std::vector<std::pair<uint16_t, uint32_t>> entries;
        // An empty optional means GetFillColor must answer false; the colour it leaves behind is
        // then not looked at. Colours here are in the order the traverser override returns, alpha
        // last.
        std::optional<uint32_t> color;
    } cases[] = {
        { "no booleans", { { kColor, 0x0000FF } }, std::nullopt },
        { "not filled", { { kBooleans, kUnfilled }, { kColor, 0x0000FF } }, std::nullopt },
        { "solid", { { kBooleans, kFilled }, { kColor, 0x0000FF } }, 0xFF0000FF },
        { "older filled bits", { { kBooleans, kOldFilled }, { kColor, 0x00FF00 } }, 0x00FF00FF },
        { "no colour: white", { { kBooleans, kFilled } }, 0xFFFFFFFF },
        { "ignored colour takes the extended one",
            { { kBooleans, kFilled }, { kColor, 0xFF000000 }, { kExt, 0xFF0000 } }, 0x0000FFFF },
        { "shaded kinds take the main colour", { { kBooleans, kFilled }, { kType, 7 }, { kColor, 0x112233 } },
            0x332211FF },
        { "background fill takes the back colour", { { kBooleans, kFilled }, { kType, 9 }, { kBack, 0x000080 } },
            0x800000FF },
        { "ignored back colour", { { kBooleans, kFilled }, { kType, 9 }, { kBack, 0xFF000001 } }, 0xFFFFFF00 },
        { "picture", { { kBooleans, kFilled }, { kType, 3 } }, std::nullopt },
        { "texture", { { kBooleans, kFilled }, { kType, 2 } }, std::nullopt },
        { "unknown type", { { kBooleans, kFilled }, { kType, 77 } }, std::nullopt },
    };
    Ref<Traverser> traverser = Traverser::Create();
    for (const Case& c : cases) {
        uint32_t color = 0;
        // The table is held in a Ref because GetFillColor takes a plain pointer; it has to stay
        // alive through the call.
        Ref<OfficeArtFOPT> table = Table(c.entries);
        // The answer is compared for each case, while the colour below is compared only where one
        // is expected. A fill of white for a missing colour is thus told apart from no fill at
        // all.
        EXPECT_EQ(traverser->GetFillColor(table.get(), &color), c.color.has_value()) << c.name;
        if (c.color) {
            EXPECT_EQ(color, *c.color) << c.name;
        }
    }
    // With no table the answer is false, and the null result pointer must not be written through.
    EXPECT_FALSE(traverser->GetFillColor(nullptr, nullptr));
}

// Chains three traversers and checks that lookups on the innermost one reach what its ancestors
// hold. Groups and shapes climb by different rules, so both are tried from more than one level.
TEST(OfficeTraverser, GroupsAndShapesClimbTheFamily)
{
    Ref<Traverser> outer = Traverser::Create();
    Ref<Traverser> middle = Traverser::Create();
    Ref<Traverser> inner = Traverser::Create();
    // The links are set from plain pointers, so the three Refs above have to stay in scope for as
    // long as lookups may climb.
    middle->m_pParentTraverser = outer.get();
    inner->m_pParentTraverser = middle.get();
    Ref<KelmoObjectGroup> top = KelmoObjectGroup::Create(nullptr, false);
    Ref<KelmoObjectGroup> nested = KelmoObjectGroup::Create(nullptr, false);
    EXPECT_EQ(inner->GetCurrentGroup(), nullptr);
    outer->PushGroupOntoStack(top.get());
    // Neither inner nor middle has a group of its own here, so the search passes both and ends at
    // outer's.
    EXPECT_EQ(inner->GetCurrentGroup(), top.get());
    middle->PushGroupOntoStack(nested.get());
    // The nearest traverser with a group wins: middle's stack now answers before outer's is
    // reached.
    EXPECT_EQ(inner->GetCurrentGroup(), nested.get());
    middle->PopGroupFromStack();
    middle->PopGroupFromStack(); // more pops than pushes change nothing
    EXPECT_EQ(inner->GetCurrentGroup(), top.get());

    auto* shape = DynamicCast<KelmoGraphicObjectBase>(top->NewRectangle(KSTR("rect"), 0, 0, 1, 1));
    ASSERT_TRUE(shape);
    outer->SetCurrentShape(shape);
    // The grandparent's shape, not the parent's.
    EXPECT_EQ(inner->GetCurrentShape(), shape);
    // Middle's parent holds a shape, yet middle answers null. Inner finds it two levels up
    // (middle, then outer), but two levels up from middle there is nothing. A shape lookup that
    // stopped at the parent would fail here.
    EXPECT_EQ(middle->GetCurrentShape(), nullptr);
    // A push clears the shape.
    outer->PushGroupOntoStack(nested.get());
    // Inner sees the change at once, since it asks its ancestor on each call and keeps no copy of
    // the shape.
    EXPECT_EQ(inner->GetCurrentShape(), nullptr);
}

// Follows single properties to their target and checks the running offset into the complex data.
// That offset is shared by all entries of a table, so one wrong step would shift the data of those
// after it.
TEST(OfficeTraverser, PropertiesReachTheShapeAndKeepComplexDataInStep)
{
    Ref<Traverser> traverser = Traverser::Create();
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    traverser->PushGroupOntoStack(group.get());
    auto* image = DynamicCast<KelmoImage>(group->NewImage(0, 0, 1, 1));
    auto* box = DynamicCast<KelmoGraphicObjectBase>(group->NewRectangle(KSTR("rect"), 0, 0, 1, 1));
    ASSERT_TRUE(image && box);

    // A picture object shows the picture; another shape takes it as its
    // fill; a pib of 0 or naming nothing places none.
    Ref<OfficeArtFOPT> table = Table({ { 0x0104, 3 } });
    // The pib counts from one and the picture index from zero, so the value 3 asks GetPicture for
    // index 2.
    traverser->SetCurrentShape(image);
    traverser->ApplyProperties(*table);
    EXPECT_EQ(image->GetImageAttributes(), traverser->picture.get());
    traverser->SetCurrentShape(box);
    // The entries are applied in order: 0 places nothing, 9 asks for index 8 and gets null, 3 asks
    // for index 2 and sets the fill. The last one is an opacity in 16.16 fixed point: 0x8000 /
    // 0x10000 = 0.5.
    traverser->ApplyProperties(*Table({ { 0x0104, 0 }, { 0x0104, 9 }, { 0x0104, 3 }, { 0x0182, 0x8000 } }));
    ASSERT_TRUE(box->GetFillStyle());
    EXPECT_EQ(box->GetFillStyle()->GetImage(), traverser->picture.get());
    // The first 2 comes from the image, then 8 and 2 from the box. The pib of 0 leaves no trace,
    // so it is dropped before one is subtracted; otherwise 0xFFFFFFFF would be in the list.
    EXPECT_EQ(traverser->asked, (std::vector<uint32_t> { 2, 8, 2 }));
    EXPECT_DOUBLE_EQ(box->GetFillStyle()->GetOpacity(), 0.5);

    // Complex entries move the offset by their length, even the huge one.
    uint32_t offset = 0;
    // 0x8000 marks an entry as complex, and its value is then the length of its data, here 10
    // bytes, not a plain setting.
    OfficeArtFOPTE name = OfficeArtFOPTE::init(0x8000 | 0x0380, 10);
    // There is no data block, so no name can be read, yet the entry counts as handled and the
    // offset moves from 0 to 10.
    EXPECT_TRUE(traverser->DoHandleProperty(name, nullptr, offset));
    EXPECT_EQ(offset, 10u);
    OfficeArtFOPTE complexPib = OfficeArtFOPTE::init(0x8000 | 0x0104, 6);
    EXPECT_TRUE(traverser->DoHandleProperty(complexPib, nullptr, offset));
    EXPECT_EQ(offset, 16u);
    OfficeArtFOPTE huge = OfficeArtFOPTE::init(0x8000 | 0x0144, 0xFFFFFFF0);
    traverser->DoHandleProperty(huge, nullptr, offset);
    // 16 + 0xFFFFFFF0 is 0x100000000, one more than 32 bits hold. The offset stops at the highest
    // value; wrapping to 0 would make later entries read from the start of the block again.
    EXPECT_EQ(offset, 0xFFFFFFFFu);

    // No graphic object to take a picture.
    EXPECT_FALSE(traverser->SetCurrentItemImage(traverser->picture.get(), traverser->picture.get()));
    // A null target is refused in the same way as an object of the wrong kind.
    EXPECT_FALSE(traverser->SetCurrentItemImage(nullptr, traverser->picture.get()));
}

// What one property table does to a fresh object of each kind: rotation,
// text anchor, crop, line, arrowheads, connector style, name, z-order.
TEST(OfficeTraverser, PropertyCases)
{
    // Chooses the factory call for each case further down. Checks that cast to KelmoImage or
    // KelmoLine without testing depend on the matching kind.
    enum Kind { kShape, kPicture, kLine, kBentConnector2 };
    struct Case {
        const char* name;
        Kind kind;
        // Boolean entries again pair a value bit with a use bit: 0x00080000 uses bit 3 with value
        // 0 and turns the line off. In the case without the use bit, 0x00080008 first turns it on
        // and the following 0 must leave it on.
        std::vector<std::pair<uint16_t, uint32_t>> entries;
        // A std::function, so that checks capturing the line helper and checks capturing nothing
        // fit in one table.
        std::function<void(KelmoGraphicObjectBase&)> check;
    };
    auto line = [](KelmoGraphicObjectBase& g) { return g.GetLineStyle(); };
    // Angles are 16.16 fixed point degrees while the object keeps radians: 90u << 16 is 90.0
    // degrees, which reads back as about 1.5708.
    const Case cases[] = {
        { "rotation 90 degrees", kShape, { { 0x0004, 90u << 16 } },
            [](KelmoGraphicObjectBase& g) { EXPECT_NEAR(g.GetRotation(), 1.5707963267949, 1e-9); } },
        { "anchorText 7 is bottom", kShape, { { 0x0087, 7 } },
            [](KelmoGraphicObjectBase& g) { EXPECT_EQ(g.GetEmbeddedText(false)->GetTextAlignment(), 2); } },
        { "anchorText 12 is top", kShape, { { 0x0087, 12 } },
            [](KelmoGraphicObjectBase& g) { EXPECT_EQ(g.GetEmbeddedText(false)->GetTextAlignment(), 0); } },
        { "crop on a picture", kPicture, { { 0x0100, 0x4000 }, { 0x0103, 0x8000 } },
            [](KelmoGraphicObjectBase& g) {
                auto& image = static_cast<KelmoImage&>(g);
                // Crop values are fractions of 0x10000: 0x4000 gives a quarter off the top and
                // 0x8000 a half off the right.
                EXPECT_DOUBLE_EQ(image.m_cropTopPercentage, 0.25);
                EXPECT_DOUBLE_EQ(image.m_cropRightPercentage, 0.5);
            } },
        { "line colour, width, opacity", kShape, { { 0x01C0, 0x0000FF }, { 0x01CB, 25400 }, { 0x01C1, 0x8000 } },
            [&](KelmoGraphicObjectBase& g) {
                EXPECT_EQ(line(g)->GetColor_(), 0xFF0000FFu);
                // The width is given in EMU, 12,700 to a point, so 25,400 is 2 points.
                EXPECT_DOUBLE_EQ(line(g)->GetThickness(), 2.0);
                EXPECT_DOUBLE_EQ(line(g)->GetOpacity(), 0.5);
            } },
        { "fLine counts with its use bit", kShape, { { 0x01FF, 0x00080000 } },
            [&](KelmoGraphicObjectBase& g) { EXPECT_FALSE(line(g)->GetHasLine()); } },
        { "fLine without its use bit changes nothing", kShape, { { 0x01FF, 0x00080008 }, { 0x01FF, 0 } },
            [&](KelmoGraphicObjectBase& g) { EXPECT_TRUE(line(g)->GetHasLine()); } },
        // A dotted line with the default flat cap; the cap alone combines
        // with the default solid dashing, not an earlier shape's.
        { "dashing with the default cap", kShape, { { 0x01CE, 5 } },
            [&](KelmoGraphicObjectBase& g) { EXPECT_EQ(line(g)->GetStyle(), 1); } },
        { "cap alone", kShape, { { 0x01D7, 0 } },
            [&](KelmoGraphicObjectBase& g) { EXPECT_EQ(line(g)->GetStyle(), 0); } },
        { "dashing then round cap", kShape, { { 0x01CE, 5 }, { 0x01D7, 0 } },
            [&](KelmoGraphicObjectBase& g) { EXPECT_EQ(line(g)->GetStyle(), 4); } },
        { "arrowheads on a line", kLine, { { 0x01D0, 1 }, { 0x01D1, 5 }, { 0x01D2, 2 }, { 0x01D5, 0 } },
            [](KelmoGraphicObjectBase& g) {
                auto& l = static_cast<KelmoLine&>(g);
                // The expected values come from the same helper the conversion has, so these
                // checks are about routing: that start and end, width and length each reach their
                // own setter, not what a code maps to.
                EXPECT_EQ(l.GetStartArrowheadStyle(), OfficeBinaryHelper::ArrowheadStyleMSOLINEEND(1));
                EXPECT_EQ(l.GetEndArrowheadStyle(), OfficeBinaryHelper::ArrowheadStyleMSOLINEEND(5));
                EXPECT_DOUBLE_EQ(l.GetStartArrowWidth(), OfficeBinaryHelper::LineEndWidthToWidth(2));
                EXPECT_DOUBLE_EQ(l.GetEndArrowLength(), OfficeBinaryHelper::LineEndLengthToLength(0));
            } },
        { "arrowheads need a line", kShape, { { 0x01D0, 1 } },
            [](KelmoGraphicObjectBase& g) { EXPECT_FALSE(DynamicCast<KelmoLine>(&g)); } },
        { "bent style makes a line an elbow", kLine, { { 0x0303, 1 } },
            [](KelmoGraphicObjectBase& g) { EXPECT_EQ(static_cast<KelmoLine&>(g).GetConnectorType(), 2); } },
        { "curved style makes a line curved", kLine, { { 0x0303, 2 } },
            [](KelmoGraphicObjectBase& g) { EXPECT_EQ(static_cast<KelmoLine&>(g).GetConnectorType(), 1); } },
        { "a bent connector keeps its kind", kBentConnector2, { { 0x0303, 1 } },
            [](KelmoGraphicObjectBase& g) { EXPECT_EQ(static_cast<KelmoLine&>(g).GetConnectorType(), 8); } },
        { "straight style turns a bent connector straight", kBentConnector2, { { 0x0303, 0 } },
            [](KelmoGraphicObjectBase& g) { EXPECT_EQ(static_cast<KelmoLine&>(g).GetConnectorType(), 0); } },
        { "z-order", kShape, { { 0x03AA, 7 } }, [](KelmoGraphicObjectBase& g) { EXPECT_EQ(g.GetZOrder_(), 7u); } },
    };
    // Each case gets its own traverser, group and object, so neither a dashing nor a current shape
    // can carry over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Traverser> traverser = Traverser::Create();
        Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
        traverser->PushGroupOntoStack(group.get());
        // The first argument of NewLine is the connector type. The bent case starts at 8, and
        // style 1 must leave it there, while the same style turns the plain line, made with 0,
        // into 2.
        KelmoObjectBase* made = c.kind == kPicture ? group->NewImage(0, 0, 1, 1)
            : c.kind == kLine                      ? group->NewLine(0, 0, 0, 1, 1)
            : c.kind == kBentConnector2            ? group->NewLine(8, 0, 0, 1, 1)
                                                   : group->NewRectangle(KSTR("rect"), 0, 0, 1, 1);
        auto* graphic = DynamicCast<KelmoGraphicObjectBase>(made);
        // A failure here leaves the whole test, so the cases after it do not run.
        ASSERT_TRUE(graphic);
        traverser->SetCurrentShape(graphic);
        // The temporary table lives until the end of this statement, long enough for
        // ApplyProperties, which takes it by reference.
        traverser->ApplyProperties(*Table(c.entries));
        c.check(*graphic);
    }
}

// The line dashing of one shape never reaches the next one.
TEST(OfficeTraverser, LineDashingIsPerShape)
{
    Ref<Traverser> traverser = Traverser::Create();
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    traverser->PushGroupOntoStack(group.get());
    auto* first = DynamicCast<KelmoGraphicObjectBase>(group->NewRectangle(KSTR("rect"), 0, 0, 1, 1));
    auto* second = DynamicCast<KelmoGraphicObjectBase>(group->NewRectangle(KSTR("rect"), 0, 0, 1, 1));
    traverser->SetCurrentShape(first);
    traverser->ApplyProperties(*Table({ { 0x01CE, 5 } }));
    // Between the two tables nothing but the current shape changes, so this call alone has to be
    // enough to forget the first shape's dashing.
    traverser->SetCurrentShape(second);
    traverser->ApplyProperties(*Table({ { 0x01D7, 0 } }));
    EXPECT_EQ(first->GetLineStyle()->GetStyle(), 1);
    // The second shape has a cap but no dashing, which gives 0. Had the dashing 5 of the first
    // shape stayed, the pair would combine to 4.
    EXPECT_EQ(second->GetLineStyle()->GetStyle(), 0);
}

// Names and behind-text on the group when no shape is current; a name
// shorter than its terminator is empty; an entry with no target is only
// stepped over.
TEST(OfficeTraverser, GroupTargetsNamesAndNoTarget)
{
    Ref<Traverser> traverser = Traverser::Create();
    uint32_t offset = 0;
    // No group and no shape: the offset still follows the data.
    OfficeArtFOPTE orphan = OfficeArtFOPTE::init(0x8000 | 0x0380, 8);
    // False reports that there was nothing to apply the entry to; it does not stop the offset from
    // moving past the 8 bytes.
    EXPECT_FALSE(traverser->DoHandleProperty(orphan, nullptr, offset));
    EXPECT_EQ(offset, 8u);

    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    traverser->PushGroupOntoStack(group.get());
    // The rows share one group and run in order. Value bit 5 needs use bit 21. The last row
    // follows one that left the flag on, so a value without its use bit switches it off here and
    // does not keep the earlier state.
    struct Behind {
        uint32_t booleans;
        bool below;
    } behind[] = { { 0, false }, { 0x00200000, false }, { 0x00200020, true }, { 0x00000020, false } };
    for (const Behind& b : behind) {
        traverser->ApplyProperties(*Table({ { 0x03BF, b.booleans }, { 0x0004, 45u << 16 } }));
        EXPECT_EQ(group->GetBelowText(), b.below) << b.booleans;
    }
    // The rotation was applied four times, once per row, and is still 45 degrees: a new value
    // replaces the old one and is not added to it.
    EXPECT_NEAR(group->GetRotation(), 0.785398163397448, 1e-9);

    auto* shape = DynamicCast<KelmoComplexShape>(group->NewRectangle(KSTR("rect"), 0, 0, 1, 1));
    ASSERT_TRUE(shape);
    traverser->SetCurrentShape(shape);
    Ref<OfficeArtFOPT> named = OfficeArtFOPT::Create();
    // The name is UTF-16 with the low byte first, closed by a two-byte zero: 'A', 'b', end. The
    // terminator must not show up in the result.
    named->AddPropertyWithComplexData(0x0380, { 'A', 0, 'b', 0, 0, 0 });
    traverser->ApplyProperties(*named);
    ASSERT_TRUE(shape->GetName());
    EXPECT_EQ(shape->GetName()->UTF8(), "Ab");
    Ref<OfficeArtFOPT> short_ = OfficeArtFOPT::Create();
    short_->AddPropertyWithComplexData(0x0380, { 'A' });
    traverser->ApplyProperties(*short_);
    ASSERT_TRUE(shape->GetName());
    // The shape was called "Ab" before, so a name too short to read replaces the old one with an
    // empty string and does not leave it in place.
    EXPECT_EQ(shape->GetName()->UTF8(), "");
}

// Vertices: the offset follows the array's own size, so the name after a
// vertices entry whose value is 6 short is still found; an array past the
// block is not read. A BLIP held in the table is read by its own type.
TEST(OfficeTraverser, ComplexDataVerticesAndEmbeddedPicture)
{
    Ref<Traverser> traverser = Traverser::Create();
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    traverser->PushGroupOntoStack(group.get());
    auto* shape = DynamicCast<KelmoComplexShape>(group->NewRectangle(KSTR("rect"), 0, 0, 1, 1));
    ASSERT_TRUE(shape);
    traverser->SetCurrentShape(shape);
    // Two 4-byte points: 6 + 8 bytes, declared as 8.
    std::vector<uint8_t> vertices { 2, 0, 2, 0, 0xF0, 0xFF, 1, 0, 2, 0, 3, 0, 4, 0 };
    std::vector<uint8_t> name { 'Z', 0, 0, 0 };
    // Puts the name directly behind the 14 bytes of vertices, so it can be found only if the
    // offset ends up exactly there.
    std::vector<uint8_t> block = vertices;
    block.insert(block.end(), name.begin(), name.end());
    Ref<Data> data = Data::Create(std::span<const uint8_t>(block));
    uint32_t offset = 0;
    // The entry declares 14 - 6 = 8 bytes, the points without the 6-byte array header. The real
    // length has to be worked out from that header.
    OfficeArtFOPTE entry = OfficeArtFOPTE::init(0x8000 | 0x0145, static_cast<uint32_t>(vertices.size() - 6));
    EXPECT_TRUE(traverser->DoHandleProperty(entry, data.get(), offset));
    // The offset is 14, not the declared 8. At 8 the next entry would start reading inside the
    // points.
    EXPECT_EQ(offset, vertices.size());
    ASSERT_TRUE(shape->GetVertices());
    // The stored array keeps its 6-byte header, hence 14 bytes and not 8.
    EXPECT_EQ(shape->GetVertices()->GetLength(), vertices.size());
    OfficeArtFOPTE nameEntry = OfficeArtFOPTE::init(0x8000 | 0x0380, 4);
    traverser->DoHandleProperty(nameEntry, data.get(), offset);
    ASSERT_TRUE(shape->GetName());
    EXPECT_EQ(shape->GetName()->UTF8(), "Z");

    // Declared past the block: nothing read, the offset moves by the value.
    Ref<Data> cut = Data::Create(std::span<const uint8_t>(vertices.data(), 10));
    // A second shape that has no vertices yet, so that a null below shows nothing was read. Its
    // own Ref keeps it alive while it is the current shape.
    Ref<KelmoComplexShape> other = KelmoComplexShape::Create(group.get(), KSTR("rect"));
    traverser->SetCurrentShape(other.get());
    offset = 0;
    // The block holds 10 of the 14 bytes the header asks for. The entry still counts as handled,
    // although no vertices are set.
    EXPECT_TRUE(traverser->DoHandleProperty(entry, cut.get(), offset));
    EXPECT_EQ(other->GetVertices(), nullptr);
    EXPECT_EQ(offset, vertices.size() - 6);
    // Not complex: nothing, and the offset stays.
    OfficeArtFOPTE simple = OfficeArtFOPTE::init(0x0145, 99);
    // Without the complex bit 99 is a plain value and not a length, so the offset stays at 8.
    EXPECT_TRUE(traverser->DoHandleProperty(simple, cut.get(), offset));
    EXPECT_EQ(offset, vertices.size() - 6);

    // A PNG BLIP record in the table: its bytes, read as a PNG.
    Ref<OfficeArtBlipPNG> png = OfficeArtBlipPNG::Create();
    const uint8_t pngBytes[] = { 0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 0 };
    png->m_pData = Data::Create(std::span<const uint8_t>(pngBytes));
    // Writes the whole record, header included, because the picture's type is read back from the
    // record and not from the property entry.
    std::vector<uint8_t> record = OfficeArtReader::WriteRecord(*png);
    ASSERT_FALSE(record.empty());
    auto* image = DynamicCast<KelmoImage>(group->NewImage(0, 0, 1, 1));
    traverser->SetCurrentShape(image);
    Ref<Data> blipBlock = Data::Create(std::span<const uint8_t>(record));
    offset = 0;
    // The value covers the record with its header, and the offset moves by that full length.
    OfficeArtFOPTE pib = OfficeArtFOPTE::init(0x8000 | 0x0104, static_cast<uint32_t>(record.size()));
    traverser->DoHandleProperty(pib, blipBlock.get(), offset);
    EXPECT_EQ(offset, record.size());
    ASSERT_TRUE(image->GetImageAttributes() && image->GetImageAttributes()->GetData());
    EXPECT_EQ(image->GetImageAttributes()->m_type, ImageAttributes1::kImagePNG);
    // 12 bytes come back, the 8-byte PNG signature and four zeros, so the record's header is not
    // part of the picture data.
    EXPECT_EQ(image->GetImageAttributes()->GetData()->Length(), sizeof pngBytes);
}

// A zipped shape whose "drs/shapexml.xml" (or another entry) holds xml.
std::vector<uint8_t> MetroBlob(const std::string& xml, const char* entry = "drs/shapexml.xml")
{
    Ref<MutableArray> entries = MutableArray::Create();
    RefPtr<ZippedFile> file = ZipHelper::CreateZippedFile(String::CreateFromLatin1(entry).get(),
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(xml.data()), xml.size()), true);
    entries->Add(RefPtr<Object>(file));
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(1024);
    // EXPECT and not ASSERT, because an ASSERT returns without a value and so cannot be used in a
    // function that returns one.
    EXPECT_TRUE(ZipHelper::WriteZipFileToStream(out.get(), entries.get()));
    RefPtr<MutableData> data = out->TakeData();
    // Copies the bytes out, so the result no longer depends on the stream or its data once the
    // function ends.
    return std::vector<uint8_t>(data->Bytes(), data->Bytes() + data->Length());
}

class TextTraverser final : public OfficeTraverser {
public:
    static Ref<TextTraverser> Create() { return adoptRef(new TextTraverser()); }
    // Keeps one list entry per call. A text joined from several runs can therefore be told from
    // the same runs handed over one at a time.
    void AddText(KelmoGraphicObjectBase&, const String& text) override { texts.push_back(text.UTF8()); }
    std::vector<std::string> texts;
};

TEST(OfficeTraverser, MetroBlobText)
{
    // Left without its closing tag so that a case can put more content before it. The entity in
    // the last run must arrive as a plain "&".
    const std::string shape = "<p:sp xmlns:p=\"p\" xmlns:a=\"a\"><p:txBody><a:p><a:r><a:t>a</a:t></a:r>"
                              "<a:r><a:t>b</a:t></a:r></a:p><a:p><a:r><a:t>c&amp;d</a:t></a:r></a:p></p:txBody>";
    struct Case {
        const char* name;
        std::vector<uint8_t> blob;
        bool picture;
        // An empty list means AddText is not called at all, which differs from a call with an
        // empty text.
        std::vector<std::string> texts;
    } cases[] = {
        { "runs joined across paragraphs", MetroBlob(shape + "</p:sp>"), false, { "abc&d" } },
        { "a picture takes no text", MetroBlob(shape + "</p:sp>"), true, {} },
        { "no runs", MetroBlob("<p:sp><p:txBody><a:p/></p:txBody></p:sp>"), false, {} },
        { "the entry missing", MetroBlob(shape + "</p:sp>", "drs/other.xml"), false, {} },
        { "not an archive", { 'P', 'K', 3, 4, 0, 0 }, false, {} },
        // Two megabytes of blanks deflate about 1,000:1.
        { "inflating 1,000:1", MetroBlob(shape + std::string(2u << 20, ' ') + "</p:sp>"), false, {} },
        { "XML that does not parse", MetroBlob("<p:sp><p:txBody"), false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<TextTraverser> traverser = TextTraverser::Create();
        Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
        traverser->PushGroupOntoStack(group.get());
        // The picture case uses the same blob as the first one; only the kind of the current
        // object decides whether the text is taken.
        KelmoObjectBase* made = c.picture ? group->NewImage(0, 0, 1, 1) : group->NewRectangle(KSTR("rect"), 0, 0, 1, 1);
        traverser->SetCurrentShape(DynamicCast<KelmoGraphicObjectBase>(made));
        Ref<Data> block = Data::Create(std::span<const uint8_t>(c.blob));
        uint32_t offset = 0;
        OfficeArtFOPTE entry = OfficeArtFOPTE::init(0x8000 | 0x03A9, static_cast<uint32_t>(c.blob.size()));
        traverser->DoHandleProperty(entry, block.get(), offset);
        // The offset passes the whole blob in each case, also when the archive, the entry or the
        // XML is turned down, so later entries stay in step.
        EXPECT_EQ(offset, c.blob.size());
        // The case with 2,097,152 blanks holds well-formed XML with text in it; it gives no text
        // because of how far it inflates, not because of its markup.
        EXPECT_EQ(traverser->texts, c.texts);
    }
}

} // namespace
} // namespace kelmo::test
