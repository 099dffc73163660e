// OfficeArt arrays and the custom geometry of complex shapes: the array
// form, vertices in the coordinate box, segment walks, and the complex
// shape's whole binary form.

#include "DrawingTestSupport.h"

#include "Engine/OfficeBinary/IMsoArray.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Drawing/KelmoPathPoint.h"
#include "Engine/Presentation/Slide.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace kelmo::test {
namespace {

// Appends the low byte first, so 0x4000 becomes 00 40. The arrays in these tests are built from
// bytes in this order, headers as well as elements.
void GeoPutU16(Bytes& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

// Appends four bytes, low byte first, which is how an 8-byte vertex holds each of its two
// coordinates.
void GeoPutI32(Bytes& bytes, int32_t value)
{
    // The shift works on the unsigned bit pattern, so a negative value keeps its two's complement
    // form: -5 becomes 0xFFFFFFFB and is appended as FB FF FF FF.
    auto u = static_cast<uint32_t>(value);
    for (int k = 0; k < 4; ++k)
        bytes.push_back(static_cast<uint8_t>(u >> (8 * k)));
}

// 8-byte vertices.
Ref<IMsoArray> GeoVertices(std::initializer_list<std::pair<int32_t, int32_t>> points)
{
    Bytes bytes;
    for (auto [x, y] : points) {
        GeoPutI32(bytes, x);
        GeoPutI32(bytes, y);
    }
    // Only the element size is given; the element count follows from the bytes. Five points make
    // 40 bytes and so five elements of 8.
    return IMsoArray::Create(8, bytes);
}

// Packs path segments, two bytes each. The top three bits of an entry are its type and the low 13
// its count. For the escape types 5 and 6 those 13 bits split again into a five-bit code and a
// count in the low byte, so 0xA504 is type 5, code 5, count 4.
Ref<IMsoArray> GeoSegments(std::initializer_list<uint16_t> entries)
{
    Bytes bytes;
    for (uint16_t entry : entries)
        GeoPutU16(bytes, entry);
    return IMsoArray::Create(2, bytes);
}

// The kinds and first points of a path, as "M 0,0 L 1,0 ...".
std::string GeoOutline(const KelmoPath& path)
{
    std::string text;
    for (uint32_t i = 0; i < path.GetPathPointCount(); ++i) {
        const KelmoPathPoint* point = path.GetPathPoint(i);
        // The letter is picked by the numeric value of the point's type, so this string has to
        // follow the order of the enumerators in KelmoPathPoint. A type added there needs its
        // letter at the same position here.
        static const char* const kKinds = "MLACQZE";
        if (!text.empty())
            text += ' ';
        text += kKinds[point->type];
        // Only a cubic prints its three points. A quadratic shows just its first one, the control
        // point, so an outline ending in "Q 1,0" says nothing about where that curve ends.
        if (point->type == KelmoPathPoint::kCubicBezTo)
            text += ' ' + Text(point->x1) + ',' + Text(point->y1) + ' ' + Text(point->x2) + ',' + Text(point->y2) + ' '
                + Text(point->x3) + ',' + Text(point->y3);
        else if (point->type != KelmoPathPoint::kClose)
            text += ' ' + Text(point->x1) + ',' + Text(point->y1);
    }
    return text;
}

// Gives the outline of a shape that is expected to have exactly one path. Another path count comes
// back as "paths: 2", which can't equal an outline and shows the count in the failure message. An
// empty string therefore means one path without points, not a shape without paths.
std::string GeoOnlyOutline(KelmoComplexShape& shape)
{
    MutableArray* paths = shape.GetPaths();
    if (paths->Count() != 1)
        return "paths: " + std::to_string(paths->Count());
    return GeoOutline(*paths->At<KelmoPath>(0));
}

// Creates an array, writes it and reads it back for several element sizes, and checks that a
// failed read or write leaves the caller's offset where it was.
TEST(IMsoArray, FormRoundTripsAndEveryPrefixFails)
{
    struct Case {
        const char* name;
        uint16_t cbElem;
        Bytes elements;
        // The bytes one element really takes. It equals cbElem except for the compact size, which
        // is a marker value standing for 4-byte elements.
        uint32_t stride;
    };
    // The compact case holds two vertices of signed 16-bit coordinates, (-32768, 32767) and (5,
    // 6): 8 bytes at a stride of 4. The empty case has a header and nothing behind it.
    const Case cases[] = {
        { "wide", 8, { 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0 }, 8 },
        { "compact", IMsoArray::kCompactElementSize, { 0, 0x80, 0xFF, 0x7F, 5, 0, 6, 0 }, 4 },
        { "segments", 2, { 0, 0x40, 1, 0 }, 2 },
        { "empty", 8, {}, 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<IMsoArray> array = IMsoArray::Create(c.cbElem, c.elements);
        EXPECT_EQ(array->GetStride(), c.stride);
        EXPECT_EQ(array->GetElementCount(), c.elements.size() / c.stride);
        Bytes form = array->ToBytes();
        ASSERT_EQ(form.size(), array->GetLength());
        // The form is a header of three 16-bit fields followed by the elements, so the wide case
        // takes 6 + 16 = 22 bytes.
        ASSERT_EQ(form.size(), 6 + c.elements.size());
        for (size_t length = 0; length < form.size(); ++length) {
            // Lengths 0 to 5 cut the header itself. Longer ones leave a whole header that promises
            // more elements than follow, so both checks of the reader are exercised.
            EndOfBlock block(form, length);
            size_t offset = 0;
            EXPECT_FALSE(IMsoArray::ReadFromByteArray(block.Span(), &offset)) << length;
            EXPECT_EQ(offset, 0u);
        }
        // Read at an offset inside a larger buffer.
        Bytes padded { 0xAA, 0xBB };
        // With two bytes before the form and one after it, the read has to start at the given
        // offset and stop ahead of 0xCC. For the wide case the offset moves from 2 to 24.
        padded.insert(padded.end(), form.begin(), form.end());
        padded.push_back(0xCC);
        size_t offset = 2;
        RefPtr<IMsoArray> back = IMsoArray::ReadFromByteArray(padded, &offset);
        ASSERT_TRUE(back);
        EXPECT_EQ(offset, 2 + form.size());
        EXPECT_EQ(back->ToBytes(), form);
        // Writing needs the whole room.
        Bytes room(form.size() - 1);
        size_t at = 0;
        EXPECT_FALSE(array->WriteToByteArray(room, &at));
        EXPECT_EQ(at, 0u);
    }
}

// Feeds headers whose count times element size exceeds the bytes that follow. The reader must
// compare the two before it takes any element.
TEST(IMsoArray, CountsPastTheBytesAreRefused)
{
    struct Case {
        const char* name;
        uint16_t nElems;
        uint16_t cbElem;
        size_t bytesPresent;
    };
    // The needs are 3 × 8 = 24 bytes against 16, and 5 × 4 = 20 against 16 for the compact stride.
    // 0xFFFF × 0xFFFF is 4294836225, which a signed 32-bit product could not hold.
    const Case cases[] = {
        { "one element short", 3, 8, 16 },
        { "largest count", 0xFFFF, 0xFFFF, 64 },
        { "compact short", 5, IMsoArray::kCompactElementSize, 16 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes form;
        // The header carries two counts ahead of the element size; both get the same value here,
        // so neither gives the reader a smaller number to fall back on.
        GeoPutU16(form, c.nElems);
        GeoPutU16(form, c.nElems);
        GeoPutU16(form, c.cbElem);
        form.resize(form.size() + c.bytesPresent, 0x11);
        size_t offset = 0;
        EXPECT_FALSE(IMsoArray::ReadFromByteArray(form, &offset));
        EXPECT_EQ(offset, 0u);
    }
}

// Draws one path from all the plain segment types, then decodes single entries to pin down how
// their bits are divided.
TEST(KelmoComplexShapeCustomGeometry, SegmentEntriesDrawTheirKinds)
{
    Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(nullptr, nullptr);
    // No box is set, so the default one of 21600 by 21600 applies: 21600 becomes 1 and 10800
    // becomes 0.5 in the outline.
    shape->SetVertices_(
        GeoVertices({ { 0, 0 }, { 21600, 0 }, { 21600, 10800 }, { 10800, 21600 }, { 0, 21600 } }).get());
    // Move, one line, one curve, close, end. The move takes a vertex although its count is 0, the
    // line takes one and the curve three, which uses up the five vertices.
    shape->SetSegmentInfo_(GeoSegments({ 0x4000, 0x0001, 0x2001, 0x6001, 0x8000 }).get());
    EXPECT_EQ(GeoOnlyOutline(*shape), "M 0,0 L 1,0 C 1,0.5 0.5,1 0,1 Z");

    struct Entry {
        uint16_t value;
        int type;
        int code;
        int count;
    };
    // 0x1FFF has no type bits, so all 13 low bits are count: 8191. 0xA203 splits into type 5, code
    // 2 and count 3, and 0xDF7F into type 6, code 0x1F and count 0x7F.
    const Entry entries[] = {
        { 0x4000, 2, 0, 0 },
        { 0x2001, 1, 0, 1 },
        { 0x1FFF, 0, 0, 0x1FFF },
        { 0xA203, 5, 2, 3 },
        { 0xDF7F, 6, 0x1F, 0x7F },
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(Hex(e.value));
        shape->SetSegmentInfo_(GeoSegments({ e.value }).get());
        // No expected value is negative, so an output the call fails to write is noticed.
        int type = -1, code = -1, count = -1;
        ASSERT_TRUE(shape->GetMsoPathEscapeInfo(0, &type, &code, &count));
        EXPECT_EQ(type, e.type);
        EXPECT_EQ(code, e.code);
        EXPECT_EQ(count, e.count);
        EXPECT_FALSE(shape->GetMsoPathEscapeInfo(1, &type, &code, &count));
    }
}

// With no segment array the first vertex becomes the move, the others become lines, and the path
// is closed: four vertices give five path points.
TEST(KelmoComplexShapeCustomGeometry, VerticesWithoutSegmentsCloseAQuadrilateral)
{
    Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(nullptr, nullptr);
    shape->SetVertices_(GeoVertices({ { 0, 0 }, { 21600, 0 }, { 21600, 21600 }, { 0, 21600 } }).get());
    EXPECT_EQ(GeoOnlyOutline(*shape), "M 0,0 L 1,0 L 1,1 L 0,1 Z");
}

TEST(KelmoComplexShapeCustomGeometry, VerticesAreFractionsOfTheBox)
{
    // A single compact vertex with the extreme coordinates -32768 and 32767. They must be read as
    // signed, and the fractions may lie outside 0 to 1: x is about -1.517.
    Bytes compact;
    GeoPutU16(compact, 0x8000);
    GeoPutU16(compact, 0x7FFF);
    Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(nullptr, nullptr);
    shape->SetVertices_(IMsoArray::Create(IMsoArray::kCompactElementSize, compact).get());
    double x = 0, y = 0;
    ASSERT_TRUE(shape->GetVertex(0, &x, &y));
    EXPECT_DOUBLE_EQ(x, -32768.0 / 21600);
    EXPECT_DOUBLE_EQ(y, 32767.0 / 21600);

    // A box that does not start at 0, and a box of zero width.
    shape->SetVertices_(GeoVertices({ { 150, 300 } }).get());
    // The fraction is measured from the box's near edge: x = (150 - 100) / (200 - 100) = 0.5 and y
    // = (300 - 200) / (600 - 200) = 0.25.
    shape->SetGeometryValue_(100, KelmoComplexShape::kGeoLeft);
    shape->SetGeometryValue_(200, KelmoComplexShape::kGeoRight);
    shape->SetGeometryValue_(200, KelmoComplexShape::kGeoTop);
    shape->SetGeometryValue_(600, KelmoComplexShape::kGeoBottom);
    // A value stored under another id must leave the box alone; the fractions below come out the
    // same as without it.
    shape->SetGeometryValue_(999, 324);
    ASSERT_TRUE(shape->GetVertex(0, &x, &y));
    EXPECT_DOUBLE_EQ(x, 0.5);
    EXPECT_DOUBLE_EQ(y, 0.25);
    // Right now equals left. The zero width must not be divided by: x becomes 0, and GetVertex
    // still reports success.
    shape->SetGeometryValue_(100, KelmoComplexShape::kGeoRight);
    ASSERT_TRUE(shape->GetVertex(0, &x, &y));
    EXPECT_EQ(x, 0);
    // A marker value. Asking for a vertex past the last one must fail without writing to the
    // outputs.
    x = 7;
    EXPECT_FALSE(shape->GetVertex(1, &x, &y));
    EXPECT_EQ(x, 7);
}

// Vertices that cannot be placed (a formula's, or in an empty box) leave
// the shape its preset's outline rather than a path folded to a point.
TEST(KelmoComplexShapeCustomGeometry, UnplacedVerticesDrawThePreset)
{
    const std::string triangle = "M 0,0 L 1,0 L 1,1 Z";
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> points;
        int32_t right, bottom;
        bool custom;
    };
    // The high bit marks a coordinate as the result of a guide, here guide 3. The shapes of this
    // test have no guides, so the coordinate has no value.
    const int32_t formula = static_cast<int32_t>(0x80000003u);
    // One unplaced coordinate is enough to give up the whole custom outline. The "formula y" case
    // has it in the last vertex, after two points that could have been drawn.
    const Case cases[] = {
        { "placed", { { 0, 0 }, { 21600, 0 }, { 21600, 21600 } }, 21600, 21600, true },
        { "formula x", { { 0, 0 }, { formula, 0 }, { 21600, 21600 } }, 21600, 21600, false },
        { "formula y", { { 0, 0 }, { 21600, 0 }, { 21600, formula } }, 21600, 21600, false },
        { "empty width", { { 0, 0 }, { 21600, 0 }, { 21600, 21600 } }, 0, 21600, false },
        { "empty height", { { 0, 0 }, { 21600, 0 }, { 21600, 21600 } }, 21600, 0, false },
    };
    // Supplies the expected preset outline: the same preset in the same 1 by 1 frame, with no
    // geometry of its own.
    Ref<KelmoComplexShape> plain = KelmoComplexShape::Create(nullptr, KSTR("rect"));
    plain->SetPosition_(0, 0);
    plain->SetEnd_(1, 1);
    const std::string preset = GeoOnlyOutline(*plain);
    // If the preset drew nothing, or drew the triangle, the comparisons below could not tell the
    // two outcomes apart.
    ASSERT_NE(preset, "");
    ASSERT_NE(preset, triangle);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(nullptr, KSTR("rect"));
        shape->SetPosition_(0, 0);
        shape->SetEnd_(1, 1);
        // The points are in a vector here, which GeoVertices, taking an initializer list, can't
        // accept.
        Bytes bytes;
        for (auto [x, y] : c.points) {
            GeoPutI32(bytes, x);
            GeoPutI32(bytes, y);
        }
        shape->SetGeometryValue_(c.right, KelmoComplexShape::kGeoRight);
        shape->SetGeometryValue_(c.bottom, KelmoComplexShape::kGeoBottom);
        shape->SetVertices_(IMsoArray::Create(8, bytes).get());
        EXPECT_EQ(GeoOnlyOutline(*shape), c.custom ? triangle : preset);
    }
}

TEST(KelmoComplexShapeCustomGeometry, HostileArraysDrawOnlyWhatIsThere)
{
    // Element sizes other than the two vertex sizes are not vertices.
    for (uint16_t size : { 0, 2, 4, 7, 9, 0xFFFF }) {
        SCOPED_TRACE(size);
        // Four elements of the odd size, such as 28 bytes for size 7. Size 0xFFFF is tried without
        // any bytes.
        Bytes bytes(size == 0xFFFF ? 0 : 4 * size, 0x10);
        Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(nullptr, nullptr);
        shape->SetVertices_(IMsoArray::Create(size, bytes).get());
        double x = 0, y = 0;
        EXPECT_FALSE(shape->GetVertex(0, &x, &y));
        EXPECT_EQ(GeoOnlyOutline(*shape), "");
    }
    // Segment counts past the vertices stop the walk at the first missing
    // vertex: a line of 8191 segments over three vertices, a curve short of
    // its end point.
    Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(nullptr, nullptr);
    shape->SetVertices_(GeoVertices({ { 0, 0 }, { 21600, 0 }, { 21600, 21600 } }).get());
    // The move takes the first vertex and two of the 8191 lines take the rest. The walk ends
    // there, so the close entry after the line isn't reached and the outline has no Z.
    shape->SetSegmentInfo_(GeoSegments({ 0x4000, 0x1FFF, 0x6001 }).get());
    EXPECT_EQ(GeoOnlyOutline(*shape), "M 0,0 L 1,0 L 1,1");
    // A curve needs three vertices and only two are left. It is dropped whole instead of being
    // drawn with made-up points.
    shape->SetSegmentInfo_(GeoSegments({ 0x4000, 0x2001, 0x6001 }).get());
    EXPECT_EQ(GeoOnlyOutline(*shape), "M 0,0");
}

// Guide formulas as 8-byte entries: operation and reference flags, then
// three parameters.
Ref<IMsoArray> GeoGuides(std::initializer_list<std::array<uint16_t, 4>> guides)
{
    Bytes bytes;
    for (const auto& guide : guides) {
        for (uint16_t value : guide)
            GeoPutU16(bytes, value);
    }
    // Four 16-bit values make the same 8-byte stride as a wide vertex. What the bytes mean depends
    // on the setter the array is handed to.
    return IMsoArray::Create(8, bytes);
}

// Each guide operation on literal and named parameters; a guide naming a
// value the shape lacks, or an unknown operation, has no value.
TEST(KelmoComplexShapeCustomGeometry, GuidesEvaluateTheirOperations)
{
    // Each flag turns the parameter at its position from a literal into a name. The operation sits
    // in the 13 bits below, so kRefB | 9 is operation 9 with its second parameter named.
    constexpr uint16_t kRefA = 0x2000, kRefB = 0x4000, kRefC = 0x8000;
    const double deg = 65536; // angles are 16.16 degrees
    struct Case {
        const char* name;
        std::array<uint16_t, 4> guide;
        bool valued;
        double value;
    };
    // Traced through: sum 5 + 7 - 2 = 10; product 6 × 4 / 3 = 8; mid (3 + 8) / 2 = 5.5; mod √(9 +
    // 16 + 144) = 13; ellipse 10 × √(1 - (3/5)²) = 8. Literals are signed 16-bit values. Among the
    // names, 0x0147 is the first adjust value, 0x0148 the second, which is not set here, and
    // 0x0400 plus n is guide n.
    const Case cases[] = {
        { "sum", { 0, 5, 7, 2 }, true, 10 },
        { "negative literal", { 0, static_cast<uint16_t>(-300), 0, 0 }, true, -300 },
        { "product", { 1, 6, 4, 3 }, true, 8 },
        { "product by zero", { 1, 6, 4, 0 }, false, 0 },
        { "mid", { 2, 3, 8, 0 }, true, 5.5 },
        { "absolute", { 3, static_cast<uint16_t>(-9), 0, 0 }, true, 9 },
        { "min", { 4, 3, 2, 0 }, true, 2 },
        { "max", { 5, 3, 2, 0 }, true, 3 },
        { "if positive", { 6, 1, 10, 20 }, true, 10 },
        { "if not positive", { 6, 0, 10, 20 }, true, 20 },
        { "mod", { 7, 3, 4, 12 }, true, 13 },
        { "atan2", { 8, 1, 1, 0 }, true, 45 * deg },
        { "sqrt", { 13, 49, 0, 0 }, true, 7 },
        { "sqrt of negative", { 13, static_cast<uint16_t>(-4), 0, 0 }, false, 0 },
        { "ellipse", { 15, 3, 5, 10 }, true, 8 },
        { "unknown operation", { 0x1FFF, 1, 1, 1 }, false, 0 },
        // Named: the box right edge, adjust value 1 (-90 degrees), a guide.
        { "box edge", { kRefA, 0x0142, 0, 0 }, true, 21600 },
        { "sin of adjust", { kRefB | 9, 100, 0x0147, 0 }, true, -100 },
        { "cos of adjust", { kRefB | 10, 100, 0x0147, 0 }, true, 100 * std::cos(-3.14159265358979323846 / 2) },
        { "earlier guide", { kRefC, 0, 0, 0x0400 }, true, -1 },
        { "missing adjust", { kRefA, 0x0148, 0, 0 }, false, 0 },
        { "unknown name", { kRefA, 0x04F7, 0, 0 }, false, 0 },
        { "itself", { kRefA, 0x0401, 0, 0 }, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(nullptr, nullptr);
        shape->SetFormulaAdjustValue_(0, static_cast<int32_t>(-90 * deg));
        // Guide 0 is 1 so that guide 1 (the case) can name it.
        shape->SetGuides_(GeoGuides({ { 0, 1, 0, 0 }, c.guide }).get());
        double value = 0;
        // Division by zero, the root of a negative number and a guide that names itself must all
        // be reported as no value, not as infinity, NaN or endless recursion.
        ASSERT_EQ(shape->GetGuideValue(1, &value), c.valued);
        if (c.valued) {
            EXPECT_NEAR(value, c.value, 1e-6);
        }
    }
    // A guide naming a later one takes its value; two naming each other
    // have none.
    Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(nullptr, nullptr);
    // Guide 0 is guide 1 plus 1, so it is 4 + 1 = 5 although guide 1 stands behind it. Evaluation
    // follows names, not array order.
    shape->SetGuides_(GeoGuides({ { kRefA, 0x0401, 1, 0 }, { 0, 4, 0, 0 } }).get());
    double value = 0;
    ASSERT_TRUE(shape->GetGuideValue(0, &value));
    EXPECT_EQ(value, 5);
    // Each guide needs the other first. Evaluation has to notice the cycle and end; index 2 is
    // simply past the array.
    shape->SetGuides_(GeoGuides({ { kRefA, 0x0401, 1, 0 }, { kRefA, 0x0400, 1, 0 } }).get());
    EXPECT_FALSE(shape->GetGuideValue(0, &value));
    EXPECT_FALSE(shape->GetGuideValue(1, &value));
    EXPECT_FALSE(shape->GetGuideValue(2, &value));
}

// A shape whose vertices are guides' (a pie and its arc, as a notched arc
// is stored) draws them: the pie without a line, the arc unfilled, each
// its own path; the arc runs clockwise from its start ray to its end ray.
TEST(KelmoComplexShapeCustomGeometry, FormulaVerticesDrawArcs)
{
    constexpr uint16_t kRefA = 0x2000, kRefB = 0x4000;
    const int32_t deg = 65536;
    // Builds the coordinate that stands for the result of guide n.
    auto guide = [](uint32_t n) { return static_cast<int32_t>(0x80000000u | n); };
    Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(nullptr, KSTR("rect"));
    shape->SetPosition_(0, 0);
    shape->SetEnd_(1, 1);
    shape->SetFormulaAdjustValue_(0, -90 * deg);
    shape->SetFormulaAdjustValue_(1, 0);
    // Start and end points on the circle of radius 10800 about the centre.
    shape->SetGuides_(GeoGuides({
                                    { kRefB | 9, 10800, 0x0147, 0 },
                                    { kRefA, 0x0400, 10800, 0 },
                                    { kRefB | 10, 10800, 0x0147, 0 },
                                    { kRefA, 0x0402, 10800, 0 },
                                    { kRefB | 9, 10800, 0x0148, 0 },
                                    { kRefA, 0x0404, 10800, 0 },
                                    { kRefB | 10, 10800, 0x0148, 0 },
                                    { kRefA, 0x0406, 10800, 0 },
                                })
                          .get());
    // An arc takes four vertices: two corners of its ellipse's box, then the points giving its
    // start and end rays. The pie uses four plus the centre, and the arc after it the same four
    // again, nine in all.
    shape->SetVertices_(
        GeoVertices({ { 0, 0 }, { 21600, 21600 }, { guide(3), guide(1) }, { guide(7), guide(5) }, { 10800, 10800 },
                        { 0, 0 }, { 21600, 21600 }, { guide(3), guide(1) }, { guide(7), guide(5) } })
            .get());
    // Clockwise arc-to, no line, line to the centre, close, end; clockwise
    // arc-to, no fill, end.
    shape->SetSegmentInfo_(GeoSegments({ 0xA504, 0xAB00, 0x0001, 0x6001, 0x8000, 0xA504, 0xAA00, 0x8000 }).get());
    MutableArray* paths = shape->GetPaths();
    ASSERT_EQ(paths->Count(), 2u);
    const KelmoPath& pie = *paths->At<KelmoPath>(0);
    const KelmoPath& arc = *paths->At<KelmoPath>(1);
    // The no-line and no-fill marks must hold only for their own path and not carry over to the
    // other.
    EXPECT_FALSE(pie.IsBorder());
    EXPECT_EQ(pie.GetFillType(), KelmoPath::kFillNormal);
    EXPECT_TRUE(arc.IsBorder());
    EXPECT_EQ(arc.GetFillType(), KelmoPath::kFillNone);
    // A quarter turn from the top to the right: the start opens the path
    // (no move came before it), one cubic ends at the right.
    std::string outline = GeoOutline(arc);
    ASSERT_EQ(outline.substr(0, 2), "M ");
    ASSERT_EQ(arc.GetPathPointCount(), 2u);
    const KelmoPathPoint* start = arc.GetPathPoint(0);
    const KelmoPathPoint* end = arc.GetPathPoint(1);
    EXPECT_NEAR(start->x1, 0.5, 1e-9);
    EXPECT_NEAR(start->y1, 0, 1e-9);
    ASSERT_EQ(end->type, KelmoPathPoint::kCubicBezTo);
    // A quarter turn as one cubic has its handle at 4/3 × tan(22.5°), about 0.5523 of the radius,
    // so the first control point lies at 0.5 + 0.5 × 0.5523, about 0.776.
    EXPECT_NEAR(end->x1, 0.5 + 0.5 * 4.0 / 3 * std::tan(3.14159265358979323846 / 8), 1e-9);
    EXPECT_NEAR(end->y1, 0, 1e-9);
    EXPECT_NEAR(end->x3, 1, 1e-9);
    EXPECT_NEAR(end->y3, 0.5, 1e-9);
    // Move, the quarter-turn cubic, the line to the centre and the close.
    ASSERT_EQ(pie.GetPathPointCount(), 4u);
    EXPECT_EQ(pie.GetPathPoint(2)->type, KelmoPathPoint::kLineTo);
    EXPECT_NEAR(pie.GetPathPoint(2)->x1, 0.5, 1e-9);
    EXPECT_EQ(pie.GetPathPoint(3)->type, KelmoPathPoint::kClose);

    // The counter-clockwise arc between the same rays goes the long way
    // round: three quarter turns.
    shape->SetSegmentInfo_(GeoSegments({ 0xA304, 0x8000 }).get());
    ASSERT_EQ(shape->GetPaths()->Count(), 1u);
    EXPECT_EQ(shape->GetPaths()->At<KelmoPath>(0)->GetPathPointCount(), 4u);

    // Without the adjust value the guides name, the preset is drawn.
    Ref<KelmoComplexShape> bare = KelmoComplexShape::Create(nullptr, KSTR("rect"));
    bare->SetPosition_(0, 0);
    bare->SetEnd_(1, 1);
    // The three arrays are the very ones that drew the arc, so the missing adjust values alone
    // make the guides valueless and the vertices unplaceable.
    bare->SetGuides_(shape->GetGuides());
    bare->SetVertices_(shape->GetVertices());
    bare->SetSegmentInfo_(shape->GetSegmentInfo());
    Ref<KelmoComplexShape> plain = KelmoComplexShape::Create(nullptr, KSTR("rect"));
    plain->SetPosition_(0, 0);
    plain->SetEnd_(1, 1);
    EXPECT_EQ(GeoOnlyOutline(*bare), GeoOnlyOutline(*plain));
    // A copy keeps the guides and their values.
    Ref<KelmoComplexShape> copy = KelmoComplexShape::Create(nullptr, KSTR("rect"));
    shape->Copy_(*copy);
    double value = 0;
    // Guide 1 depends on the first adjust value, so getting 0 here shows that the copy took over
    // the adjust values along with the guides.
    ASSERT_TRUE(copy->GetGuideValue(1, &value));
    EXPECT_NEAR(value, 0, 1e-9);
}

// A path whose segments open with a line, not a move, starts at its first
// vertex; quadrants and quadratic curves draw to their vertices.
TEST(KelmoComplexShapeCustomGeometry, PathsWithoutAMoveStartAtTheirFirstPoint)
{
    Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(nullptr, nullptr);
    shape->SetVertices_(GeoVertices({ { 0, 0 }, { 21600, 0 }, { 21600, 21600 } }).get());
    // Three lines over three vertices: the first vertex has nothing to be joined to and turns into
    // the move, leaving two lines.
    shape->SetSegmentInfo_(GeoSegments({ 0x0003, 0x6001, 0x8000 }).get());
    EXPECT_EQ(GeoOnlyOutline(*shape), "M 0,0 L 1,0 L 1,1 Z");
    // Code 7 takes one vertex per quadrant. Both steps run along an axis, so their control points
    // fall on the straight line, with the first handle at 0.5523 of the way.
    shape->SetSegmentInfo_(GeoSegments({ 0x4000, 0xA702, 0x8000 }).get());
    EXPECT_EQ(GeoOnlyOutline(*shape), "M 0,0 C 0.55228474983079356,0 1,0 1,0 C 1,0.55228474983079356 1,1 1,1");
    // Code 9 takes its two vertices as one quadratic: the control point at 1,0 and an end point
    // that the outline text leaves out.
    shape->SetSegmentInfo_(GeoSegments({ 0x4000, 0xA902, 0x8000 }).get());
    EXPECT_EQ(GeoOnlyOutline(*shape), "M 0,0 Q 1,0");
    // A trailing end makes no second path; an angle ellipse's vertices are
    // passed over for the line after it.
    shape->SetSegmentInfo_(GeoSegments({ 0x4000, 0x8000, 0x8000 }).get());
    EXPECT_EQ(shape->GetPaths()->Count(), 1u);
    // The code 1 entry consumes the first vertex without drawing, so the line begins, as a move,
    // at the second vertex.
    shape->SetSegmentInfo_(GeoSegments({ 0xA101, 0x0001, 0x8000 }).get());
    EXPECT_EQ(GeoOnlyOutline(*shape), "M 1,0");
    // An arc's count past the vertices stops the walk.
    shape->SetSegmentInfo_(GeoSegments({ 0x4000, 0xA5FF, 0x0001 }).get());
    EXPECT_EQ(GeoOnlyOutline(*shape), "M 0,0");
}

// Supplies the form and copy tests with a shape that has a value in each stored part except the
// guides, so that a part lost on the way shows up. The type name and the name both have nine
// characters, which the length sum relies on.
Ref<KelmoComplexShape> GeoFullComplexShape()
{
    Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(nullptr, KSTR("roundRect"));
    shape->SetPosition_(1, 2);
    shape->SetEnd_(4, 3);
    shape->SetName(KSTR("Rounded 7"));
    shape->SetOrAddAdjustValue_(0, 12345);
    shape->SetGeometryValue_(-5, KelmoComplexShape::kGeoLeft);
    shape->SetGeometryValue_(7, KelmoComplexShape::kGeoTop);
    shape->SetGeometryValue_(500, KelmoComplexShape::kGeoRight);
    shape->SetGeometryValue_(900, KelmoComplexShape::kGeoBottom);
    shape->SetShapePath_(4);
    shape->SetVertices_(GeoVertices({ { 1, 2 }, { 3, 4 } }).get());
    shape->SetSegmentInfo_(GeoSegments({ 0x4000, 0x0001 }).get());
    shape->SetAdjustorHandles_(IMsoArray::Create(36, Bytes(36, 0x42)).get());
    shape->SetShowAdjustorHandlesToModify_(false);
    return shape;
}

TEST(KelmoComplexShapeForm, RoundTripsAtItsLengthAndEveryPrefixFails)
{
    Ref<KelmoComplexShape> shape = GeoFullComplexShape();
    Bytes form = Written([&](BaseBinaryOutputStream* out) { return shape->Write(out, nullptr); });
    ASSERT_EQ(form.size(), shape->GetLength());
    uint32_t base = shape->KelmoGraphicObjectBase::GetLength();
    // names: 1 + 4 + 9 × 2 and 1 + 4 + 9 × 2; one adjust value; box and
    // path; arrays of 2 × 8, 2 × 2, 36 bytes and none; the handle flag.
    EXPECT_EQ(form.size(), base + 23 + 23 + 4 + 12 + 16 + 4 + (4 + 22) + (4 + 10) + (4 + 42) + 4 + 1);
    // The reader is run on cut forms too and has to return false for those. The field checks are
    // reached only after a read that succeeded.
    ExpectOnlyWholeFormReads(form, [&](BaseBinaryInputStream* in) {
        Ref<KelmoComplexShape> back = KelmoComplexShape::Create(nullptr, nullptr);
        if (!back->Read(in, nullptr))
            return false;
        EXPECT_EQ(back->GetPresetShapeType()->UTF8(), "roundRect");
        EXPECT_EQ(back->GetName()->UTF8(), "Rounded 7");
        EXPECT_EQ(back->GetGeometryLeft(), -5);
        EXPECT_EQ(back->GetGeometryTop(), 7);
        EXPECT_EQ(back->GetGeometryRight(), 500);
        EXPECT_EQ(back->GetGeometryBottom(), 900);
        EXPECT_EQ(back->GetShapePath(), 4);
        EXPECT_EQ(back->GetVertexCount(), 2u);
        EXPECT_EQ(back->GetPathEscapeInfoCount(), 2u);
        EXPECT_TRUE(back->GetAdjustorHandleArray());
        EXPECT_FALSE(back->GetGuides());
        EXPECT_FALSE(back->GetShowAdjustorHandlesToModify_());
        // Writing the shape that was read must give the same bytes, which also covers stored parts
        // that have no check of their own above.
        Bytes again = Written([&](BaseBinaryOutputStream* out) { return back->Write(out, nullptr); });
        EXPECT_EQ(again, form);
        return true;
    });
}

TEST(KelmoComplexShapeForm, ArrayByteCountsThatDisagreeAreRefused)
{
    Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(nullptr, nullptr);
    shape->SetVertices_(GeoVertices({ { 1, 2 } }).get());
    Bytes form = Written([&](BaseBinaryOutputStream* out) { return shape->Write(out, nullptr); });
    // The vertex array's byte count (14) sits 4 + 14 + 4 × 4 + 1 bytes
    // before the end; claim more bytes than follow, and fewer than the
    // array's own form.
    size_t countAt = form.size() - (1 + 3 * 4 + 14 + 4);
    ASSERT_EQ(form[countAt], 14);
    // After the length come 14 + 12 + 1 = 27 bytes, so 255 runs past the end. 13 cuts the last
    // byte of the vertex, and 5 is shorter than an array header.
    for (uint8_t claimed : { uint8_t { 0xFF }, uint8_t { 13 }, uint8_t { 5 } }) {
        SCOPED_TRACE(static_cast<int>(claimed));
        Bytes broken = form;
        broken[countAt] = claimed;
        Ref<MemoryInputStream> in = MemoryInputStream::Create(broken.data(), static_cast<uint32_t>(broken.size()));
        Ref<KelmoComplexShape> back = KelmoComplexShape::Create(nullptr, nullptr);
        EXPECT_FALSE(back->Read(in.get(), nullptr));
    }
}

// Runs both copy methods over the same shape, then Clone, and compares what arrives.
TEST(KelmoComplexShapeCopies, CarryTheGeometryAndShareTheArrays)
{
    Ref<KelmoComplexShape> shape = GeoFullComplexShape();
    for (bool model : { false, true }) {
        SCOPED_TRACE(model);
        Ref<KelmoComplexShape> target = KelmoComplexShape::Create(nullptr, nullptr);
        if (model)
            shape->Copy_(*target);
        else
            shape->Copy(*target);
        EXPECT_EQ(target->GetName(), shape->GetName());
        // These are comparisons of pointers: both shapes must hold the same array object, not
        // equal copies of it.
        EXPECT_EQ(target->GetVertices(), shape->GetVertices());
        EXPECT_EQ(target->GetSegmentInfo(), shape->GetSegmentInfo());
        EXPECT_EQ(target->GetGeometryLeft(), -5);
        EXPECT_EQ(target->GetGeometryBottom(), 900);
        EXPECT_EQ(target->GetShapePath(), 4);
        // The kept handle and guide arrays stay behind.
        EXPECT_FALSE(target->GetAdjustorHandleArray());
    }
    RefPtr<KelmoObjectBase> clone = shape->Clone();
    auto* copy = DynamicCast<KelmoComplexShape>(clone.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(GeoOnlyOutline(*copy), GeoOnlyOutline(*shape));
}

// The setters without a trailing underscore are used here, on a shape that sits on a slide, so
// that host calls, stored values and the dirty flag can be checked together.
TEST(KelmoComplexShapeProtocol, GeometrySettersTellTheHostAndMarkDirty)
{
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    Ref<RecordingPPTInfo> info = RecordingPPTInfo::Create();
    presentation->m_pPPTInfo = info.get();
    Ref<Slide> slide = Slide::Create(presentation.get());
    Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(slide->GetObjects(), nullptr);
    slide->GetObjects()->AddObject(Ref<KelmoObjectBase>(shape));
    // Adding the shape must leave the slide clean; otherwise the dirty check at the end would not
    // prove anything about the setters.
    ASSERT_FALSE(slide->GetDirty());

    Ref<IMsoArray> vertices = GeoVertices({ { 0, 0 }, { 5, 5 } });
    shape->SetGeometryValue(42, KelmoComplexShape::kGeoRight);
    shape->SetShapePath(3);
    shape->SetVertices(vertices.get());
    EXPECT_EQ(
        info->Names(), (std::vector<std::string> { "SetShapeGeometryValue", "SetShapePath", "SetShapeVertices" }));
    // A geometry value is recorded as id=value, the vertices by their number: two.
    EXPECT_EQ(info->calls[0].value, "322=42");
    EXPECT_EQ(info->calls[2].value, "2");
    for (const Call& call : info->calls)
        EXPECT_TRUE(call.internalCallsWhenTold) << call.name;
    EXPECT_EQ(shape->GetGeometryRight(), 42);
    EXPECT_EQ(shape->GetVertices(), vertices.get());
    EXPECT_TRUE(slide->GetDirty());
}

// The fuzz seeds of custom geometry are whole forms (after the reader's
// selector byte), so the fuzzer starts from shapes that read.
TEST(KelmoComplexShapeForm, FuzzSeedsAreWholeForms)
{
    // The expected outlines match those that the tests above get from arrays built in memory.
    const struct {
        const char* file;
        const char* outline;
    } seeds[] = {
        { "complex-custom-segments", "M 0,0 L 1,0 C 1,0.5 0.5,1 0,1 Z" },
        { "complex-custom-no-segments", "M 0,0 L 1,0 L 1,1 L 0,1 Z" },
        { "complex-custom-odd-element-size", "" },
    };
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.file);
        std::ifstream file(
            std::filesystem::path(KELMO_TEST_SOURCE_DIR) / ".." / "fuzz" / "seeds" / "fuzz_drawing_binary" / seed.file,
            std::ios::binary);
        ASSERT_TRUE(file);
        // The extra parentheses around the first argument keep this from being parsed as the
        // declaration of a function.
        Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 1u);
        Ref<MemoryInputStream> in
            = MemoryInputStream::Create(bytes.data() + 1, static_cast<uint32_t>(bytes.size() - 1));
        Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(nullptr, nullptr);
        ASSERT_TRUE(shape->Read(in.get(), nullptr));
        // Reading must use up the seed exactly. Bytes left over would mean the seed is more than
        // one form.
        EXPECT_EQ(in->GetOffset(), bytes.size() - 1);
        EXPECT_EQ(GeoOnlyOutline(*shape), seed.outline);
    }
}

} // namespace
} // namespace kelmo::test
