/*
 * Checks the exact 32-bit words that OfficeArt property tables, shape records and fixed point
 * numbers hold. The setters of OfficeBinaryHelper write into an OfficeArtSpContainer, and Property
 * reads the raw word back, so conversion and storage are tested together. Flips and shape types
 * act on the container's shape record instead, with ids drawn from a TestInfo. The mapping and
 * fixed point tests run tables of inputs without a container. Every test builds its own objects,
 * but steps inside the property table and shape record tests depend on the ones before them.
 */
#include "Engine/OfficeBinary/FixedPoint_.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

using namespace kelmo;

namespace {

class TestInfo final : public OfficeBinaryInfo {
public:
    static Ref<TestInfo> Create() { return adoptRef(new TestInfo()); }
};

// Reads one property as its raw word. The lookup's fallback stands for a missing entry, so a test
// can tell "not there" from a stored 0.
uint32_t Property(const OfficeArtSpContainer& container, uint16_t id)
{
    return OfficeBinaryHelper::GetShapePropertyValue(&container, id, 0xDEADBEEF);
}

// Must stay equal to the fallback passed in Property, or the checks for a removed entry compare
// against the wrong word.
constexpr uint32_t kAbsent = 0xDEADBEEF;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Finite, yet far beyond 32 bits after any scaling here, so it exercises clamping while kNaN
// exercises the not-finite path.
constexpr double kHuge = 1e300;

} // namespace

TEST(OfficeArtPropertyBase, EntriesStayInIdOrder)
{
    Ref<OfficeArtFOPT> table = OfficeArtFOPT::Create();
    EXPECT_EQ(table->GetRecordType(), 0xF00B);
    EXPECT_EQ(table->GetVersion(), 3);
    // The ids arrive out of order and 0x0004 comes twice, so four calls must leave three sorted
    // entries.
    for (uint16_t id : { 0x01FF, 0x0004, 0x0181, 0x0004 })
        table->GetOrCreateProperty(id, id);
    ASSERT_EQ(table->GetCount(), 3u);
    EXPECT_EQ(table->GetPropertyAt(0)->opid.opid, 0x0004);
    EXPECT_EQ(table->GetPropertyAt(1)->opid.opid, 0x0181);
    EXPECT_EQ(table->GetPropertyAt(2)->opid.opid, 0x01FF);
    // An index equal to the count gives null rather than reading past the end.
    EXPECT_EQ(table->GetPropertyAt(3), nullptr);
    // An existing entry keeps its value.
    EXPECT_EQ(table->GetOrCreateProperty(0x0181, 7)->op, 0x0181u);
    EXPECT_TRUE(table->DeleteProperty(0x0181));
    // The first call removed the entry, so the second finds nothing and reports false.
    EXPECT_FALSE(table->DeleteProperty(0x0181));
    EXPECT_EQ(table->GetProperty(0x0181), nullptr);
    EXPECT_EQ(table->GetCount(), 2u);

    // The id word: 14 bits of id, then fBid and fComplex.
    OfficeArtFOPTEOPID opid = OfficeArtFOPTEOPID::FromWord(0xC380);
    // 0xC380 is 0x8000 + 0x4000 + 0x0380: the two top bits are the flags and the low fourteen
    // leave 0x0380.
    EXPECT_EQ(opid.opid, 0x0380);
    EXPECT_TRUE(opid.fBid);
    EXPECT_TRUE(opid.fComplex);
    EXPECT_EQ(opid.ToWord(), 0xC380);
}

TEST(OfficeArtFSP, FlagsWordKeepsTwelveBits)
{
    Ref<OfficeArtFSP> fsp = OfficeArtFSP::Create(75);
    EXPECT_EQ(fsp->GetVersion(), 2);
    // The shape type given to Create is kept in the record header's instance field.
    EXPECT_EQ(fsp->GetInstance(), 75);
    EXPECT_EQ(fsp->GetRecordType(), 0xF00A);
    EXPECT_EQ(fsp->GetFlags(), 0u);
    // 0x0A05 sets bits 0, 2, 9 and 11, which are the four flags expected below. Bit 16 lies above
    // the twelve kept bits, so it is missing when the word is read back.
    fsp->SetFlags(0x00010A05);
    EXPECT_TRUE(fsp->fGroup && fsp->fPatriarch && fsp->fHaveAnchor && fsp->fHaveSpt);
    EXPECT_FALSE(fsp->fChild || fsp->fFlipH || fsp->fBackground);
    EXPECT_EQ(fsp->GetFlags(), 0x00000A05u);
}

// Colours come in as red, green, blue, alpha from the top byte down and are stored with red lowest
// under a 0x04 flag byte: 0x336699FF becomes 0x04996633. Boolean properties pair a value bit with
// a "use" bit sixteen places higher, so turning the line off still stores 0x00080000.
TEST(OfficeBinaryHelper, SetOperationsWriteTheirProperties)
{
    struct Case {
        const char* what;
        std::function<void(OfficeArtSpContainer*)> set;
        uint16_t id;
        uint32_t value;
    };
    // Rotation goes from radians to degrees in 16.16 form: a quarter turn is 90 * 65536 =
    // 0x005A0000, and -45 degrees is 0xFFD30000. Line widths scale by 12700 and round, so 1.00004
    // gives 12700.5 and then 12701. Opacity scales by 65536 (0.75 is 0xC000), apex and corner
    // ratios by 21600 (0.1 is 2160). Values too large stop at 0x7FFFFFFF, NaN becomes 0, and an
    // alignment outside its range falls back to 0.
    const Case cases[] = {
        { "rotation quarter turn",
            [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetShapeRotation(c, std::numbers::pi / 2); }, 0x0004,
            0x005A0000 },
        { "rotation negative",
            [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetShapeRotation(c, -6.28318530717958 / 8); }, 0x0004,
            0xFFD30000 },
        { "rotation not finite", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetShapeRotation(c, kNaN); }, 0x0004,
            0 },
        { "rotation too large", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetShapeRotation(c, kHuge); }, 0x0004,
            0x7FFFFFFF },
        { "line on", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetShapeHasLine(c, true); }, 0x01FF,
            0x00080008 },
        { "line off", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetShapeHasLine(c, false); }, 0x01FF,
            0x00080000 },
        { "line colour", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetShapeLineColor(c, 0x336699FF); }, 0x01C0,
            0x04996633 },
        // Pure black without the system-RGB flag, which other readers take
        // for a scheme colour.
        { "line colour black", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetShapeLineColor(c, 0x000000FF); },
            0x01C0, 0x00000000 },
        { "line colour near black",
            [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetShapeLineColor(c, 0x010000FF); }, 0x01C0, 0x04000001 },
        { "line width 0.75", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetShapeLineThickness(c, 0.75); },
            0x01CB, 9525 },
        { "line width rounds", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetShapeLineThickness(c, 1.00004); },
            0x01CB, 12701 },
        { "line width huge", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetShapeLineThickness(c, kHuge); },
            0x01CB, 0x7FFFFFFF },
        { "line dashing", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetShapeLineStyle(c, 3); }, 0x01CE, 7 },
        { "line cap", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetShapeLineStyle(c, 4); }, 0x01D7, 0 },
        { "line opacity", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetShapeLineOpacity(c, 0.75); }, 0x01C1,
            0xC000 },
        { "line opacity not finite", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetShapeLineOpacity(c, kNaN); },
            0x01C1, 0 },
        { "fill opacity", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetShapeFillOpacity(c, 1); }, 0x0182,
            0x00010000 },
        { "fill opacity half", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetShapeFillOpacity(c, 0.5); }, 0x0182,
            0x00008000 },
        { "start arrow", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetLineStartArrow(c, 6); }, 0x01D0, 1 },
        { "start arrow 5 stays", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetLineStartArrow(c, 5); }, 0x01D0,
            5 },
        { "start arrow length", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetLineStartArrowLength(c, 0.25); },
            0x01D3, 0 },
        { "start arrow width", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetLineStartArrowWidth(c, 0.15); },
            0x01D2, 1 },
        { "end arrow", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetLineEndArrow(c, 1); }, 0x01D1, 5 },
        { "end arrow length", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetLineEndArrowLength(c, 0.1); },
            0x01D5, 0 },
        { "end arrow width", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetLineEndArrowWidth(c, 0.5); }, 0x01D4,
            1 },
        { "apex", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetTriangleApexRatio(c, 0.5); }, 0x0147, 10800 },
        { "apex left of the box", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetTriangleApexRatio(c, -0.5); },
            0x0147, static_cast<uint32_t>(-10800) },
        { "corner ratio", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetRectangleCornerRadiusRatio(c, 0.1); },
            0x0147, 2160 },
        { "alignment", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetShapeAlignment(c, 5); }, 0x0087, 5 },
        { "alignment out of range", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetShapeAlignment(c, 7); },
            0x0087, 0 },
        { "alignment negative", [](OfficeArtSpContainer* c) { OfficeBinaryHelper::SetShapeAlignment(c, -1); }, 0x0087,
            0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new container for each case keeps an entry left by an earlier setter from satisfying
        // the check.
        Ref<OfficeArtSpContainer> container = OfficeArtSpContainer::Create();
        c.set(container.get());
        EXPECT_EQ(Property(*container, c.id), c.value);
        // These setters touch property tables only; none may create a shape record as a side
        // effect.
        EXPECT_EQ(container->GetShapeProp(), nullptr);
    }
    // A null container is ignored.
    for (const Case& c : cases)
        c.set(nullptr);
}

TEST(OfficeBinaryHelper, FillColourAndNoFill)
{
    Ref<OfficeArtSpContainer> container = OfficeArtSpContainer::Create();
    // Seeds bits 0 and 1 to show that a fill edits this word instead of replacing it: bit 0 is
    // cleared, its use bit 16 is set and bit 1 survives, giving 0x00010002.
    container->GetOrCreateShapePrimaryOptions()->GetOrCreateProperty(OfficeBinaryHelper::kPropShapeBooleans, 0x3);
    OfficeBinaryHelper::SetShapeFillColor(container.get(), 0x336699FF);
    EXPECT_EQ(Property(*container, OfficeBinaryHelper::kPropFillType), 0u);
    EXPECT_EQ(Property(*container, OfficeBinaryHelper::kPropFillColor), 0x04996633u);
    EXPECT_EQ(Property(*container, OfficeBinaryHelper::kPropFillStyleBooleans), 0x00100010u);
    EXPECT_EQ(Property(*container, OfficeBinaryHelper::kPropShapeBooleans), 0x00010002u);

    // Alpha 0 means no fill whatever the colour bytes say. The colour entry written above must be
    // gone, and the fill bit is off with its use bit still set.
    OfficeBinaryHelper::SetShapeFillColor(container.get(), 0xFFFFFF00);
    EXPECT_EQ(Property(*container, OfficeBinaryHelper::kPropFillType), 9u);
    EXPECT_EQ(Property(*container, OfficeBinaryHelper::kPropFillColor), kAbsent);
    EXPECT_EQ(Property(*container, OfficeBinaryHelper::kPropFillStyleBooleans), 0x00100000u);
}

TEST(OfficeBinaryHelper, ShapeRecordEdits)
{
    Ref<TestInfo> info = TestInfo::Create();
    Ref<OfficeArtSpContainer> container = OfficeArtSpContainer::Create();

    // Without a shape record the type writers have nothing to change.
    OfficeBinaryHelper::SetRectangleRoundedCorners(container.get(), true);
    OfficeBinaryHelper::SetRectangleTextBox(container.get(), true);
    EXPECT_EQ(container->GetShapeProp(), nullptr);

    // A flip makes the record: type 1, a new id, fBackground and fHaveSpt.
    OfficeBinaryHelper::SetShapeFlipX(container.get(), true, info.get());
    // A borrowed pointer: the container owns the record and must outlive its use below.
    OfficeArtFSP* fsp = container->GetShapeProp();
    ASSERT_TRUE(fsp);
    EXPECT_EQ(fsp->GetInstance(), 1);
    EXPECT_EQ(fsp->spid, 2048u);
    // 0x40 is the horizontal flip, added to 0x400 for fBackground and 0x800 for fHaveSpt.
    EXPECT_EQ(fsp->GetFlags(), 0x00000C40u);
    OfficeBinaryHelper::SetShapeFlipY(container.get(), true, info.get());
    OfficeBinaryHelper::SetShapeFlipX(container.get(), false, info.get());
    EXPECT_EQ(container->GetShapeProp(), fsp);
    // The vertical flip is 0x80. Clearing the horizontal one removes 0x40 alone and leaves the
    // other bits as they were.
    EXPECT_EQ(fsp->GetFlags(), 0x00000C80u);
    // The first flip used id 2048; the later two found the record in place and used none.
    EXPECT_EQ(info->GetNextContainerID(), 2049u);

    // Starts as true so that the false below can only come from the call.
    bool made = true;
    EXPECT_EQ(OfficeBinaryHelper::GetOrCreateShapeProp(container.get(), info.get(), &made), fsp);
    EXPECT_FALSE(made);

    // Order matters: each "false" entry follows its "true" one, so the return to type 1 is a real
    // change from 2 or 202.
    const struct {
        std::function<void()> set;
        uint16_t type;
    } types[] = {
        { [&] { OfficeBinaryHelper::SetRectangleRoundedCorners(container.get(), true); }, 2 },
        { [&] { OfficeBinaryHelper::SetRectangleRoundedCorners(container.get(), false); }, 1 },
        { [&] { OfficeBinaryHelper::SetRectangleTextBox(container.get(), true); }, 202 },
        { [&] { OfficeBinaryHelper::SetRectangleTextBox(container.get(), false); }, 1 },
    };
    for (const auto& t : types) {
        t.set();
        EXPECT_EQ(fsp->GetInstance(), t.type);
    }

    // Readers raise the counter past the ids they meet.
    info->RaiseNextContainerIDPast(5000);
    info->RaiseNextContainerIDPast(10);
    // The largest id has no 32-bit successor, so it must leave the counter alone, as the lower id
    // 10 does. Only 5000 counts, giving 5001.
    info->RaiseNextContainerIDPast(UINT32_MAX);
    EXPECT_EQ(info->GetNextContainerID(), 5001u);
}

TEST(OfficeBinaryHelper, Mappings)
{
    // Not every style survives the round trip: 1 is written as dashing 2 with cap 2, which reads
    // back as style 2. The unknown style 9 is written like 0.
    const struct {
        int style;
        uint32_t dashing, cap;
        int back;
    } dashes[] = { { 0, 0, 2, 0 }, { 1, 2, 2, 2 }, { 2, 1, 2, 2 }, { 3, 7, 2, 3 }, { 4, 5, 0, 4 }, { 9, 0, 2, 0 } };
    for (const auto& d : dashes) {
        SCOPED_TRACE(d.style);
        // 99 is no expected result, so an output the function fails to set shows up.
        uint32_t dashing = 99, cap = 99;
        OfficeBinaryHelper::LineStyleToMSOLineStyles(d.style, &dashing, &cap);
        EXPECT_EQ(dashing, d.dashing);
        EXPECT_EQ(cap, d.cap);
        EXPECT_EQ(
            OfficeBinaryHelper::MSOLineStylesToLineStyle(static_cast<int>(dashing), static_cast<int>(cap)), d.back);
    }
    // Dashing 5 is told apart by its cap: 0 gave style 4 in the table above, 1 gives style 1, and
    // the unknown cap 3 gives 0.
    EXPECT_EQ(OfficeBinaryHelper::MSOLineStylesToLineStyle(5, 1), 1);
    EXPECT_EQ(OfficeBinaryHelper::MSOLineStylesToLineStyle(5, 3), 0);
    EXPECT_EQ(OfficeBinaryHelper::MSOLineStylesToLineStyle(10, 0), 3);
    EXPECT_EQ(OfficeBinaryHelper::MSOLineStylesToLineStyle(11, 0), 0);

    // Indexed by arrowhead style. Styles 1 and 5 both become 5, and 7, past the known styles,
    // becomes 0.
    const int arrowsTo[] = { 0, 5, 2, 3, 4, 5, 1, 0 };
    for (int style = 0; style < 8; ++style)
        EXPECT_EQ(OfficeBinaryHelper::MSOLINEENDFromArrowheadStyle(style), static_cast<uint32_t>(arrowsTo[style]))
            << style;
    // Indexed by the stored line end. Code 5 reads back as style 1, so an arrowhead style 5
    // returns as 1, while style 6 goes through code 1 and returns unchanged.
    const int arrowsFrom[] = { 0, 6, 2, 3, 4, 1, 0, 0 };
    for (int end = 0; end < 8; ++end)
        EXPECT_EQ(OfficeBinaryHelper::ArrowheadStyleMSOLINEEND(end), arrowsFrom[end]) << end;

    // 0.15 already belongs to code 1, and NaN takes the middle code. The last three sizes are
    // matched before the thresholds: 0.25 gives 0 although the smaller 0.2 gives 1.
    const struct {
        double size;
        uint32_t code;
    } sizes[] = { { 0.1, 0 }, { 0.149, 0 }, { 0.15, 1 }, { 0.2, 1 }, { 0.3, 2 }, { kNaN, 1 },
        // The XML readers' small, medium and large keep their class.
        { 0.25, 0 }, { 0.5, 1 }, { 0.75, 2 } };
    for (const auto& s : sizes) {
        EXPECT_EQ(OfficeBinaryHelper::WidthToLineEndWidth(s.size), s.code) << s.size;
        EXPECT_EQ(OfficeBinaryHelper::LengthToLineEndLength(s.size), s.code) << s.size;
    }
    // Codes 0 to 2 give sizes that map back to the same code; 3 is unknown and takes the middle
    // size.
    const double back[] = { 0.1, 0.2, 0.3, 0.2 };
    for (int code = 0; code < 4; ++code) {
        EXPECT_EQ(OfficeBinaryHelper::LineEndWidthToWidth(code), back[code]);
        EXPECT_EQ(OfficeBinaryHelper::LineEndLengthToLength(code), back[code]);
    }
}

TEST(FixedPoint_, NumbersAndWords)
{
    // A word is the number times 65536 in two's complement, so -0.5 is -32768, or 0xFFFF8000. A
    // third loses its remainder and returns as 21845 / 65536. Numbers out of range stop at the
    // nearest end, and NaN is stored as 0.
    const struct {
        double number;
        uint32_t word;
        double back;
    } cases[] = {
        { 90, 0x005A0000, 90 },
        { 0.5, 0x00008000, 0.5 },
        { -0.5, 0xFFFF8000, -0.5 },
        { -1, 0xFFFF0000, -1 },
        { 1.0 / 3, 0x00005555, 0x5555 / 65536.0 },
        { 40000, 0x7FFFFFFF, 32767 + 65535 / 65536.0 },
        { -40000, 0x80000000, -32768 },
        { kNaN, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        FixedPoint_ value;
        value.SetNumber(c.number);
        EXPECT_EQ(value.ToDWORD(), c.word);
        // Exact comparison of doubles holds here because every expected value is a whole multiple
        // of 1/65536.
        EXPECT_EQ(value.GetNumber(), c.back);
        // A second object is filled from the word alone, so decoding is checked without help from
        // SetNumber.
        FixedPoint_ read;
        read.FromDWORD(c.word);
        EXPECT_EQ(read.GetNumber(), c.back);
    }
}
