/*
 * Parses the records of an enhanced metafile into typed objects. CreateEMFRecord picks a class
 * from the record type, while headers and comments have factories of their own that look ahead in
 * the data. ReadFromStream then reads type and size, passes the fixed fields through VisitFields,
 * and leaves to ReadVariable what depends on them. Offsets inside a record are used as positions
 * in the stream, so the readers need a view that begins at the record and ends with it. Sizes are
 * checked against the bytes left before buffers grow, and a shortfall raises Read Error.
 */
#include "Engine/OfficeBinary/MSEMF.h"

#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Raises Read Error unless count items of size bytes are left in the view,
// so nothing is allocated for bytes that are not there.
void EmfRequireBytes(BaseBinaryInputStream& stream, uint64_t count, uint64_t size)
{
    // Dividing keeps the test free of overflow, which count * size would not be. With 10 bytes
    // left and a size of 4, 10 / 4 is 2, so a count of 3 is refused.
    if (size && count > stream.GetBytesRemaining() / size)
        EngineException::RaiseReadError();
}

// Moves to offset of the view, raising Read Error past its end.
void EmfSeek(BaseBinaryInputStream& stream, uint64_t offset)
{
    // The offset is compared in 64 bits before it is narrowed, so a sum of two 32-bit offsets
    // cannot wrap round to a valid position. The end itself is accepted.
    if (offset > stream.GetLength() || !stream.SetOffset(uint32_t(offset)))
        EngineException::RaiseReadError();
}

std::vector<uint8_t> EmfReadBytes(BaseBinaryInputStream& stream, uint64_t count)
{
    EmfRequireBytes(stream, count, 1);
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    // An empty vector may have no data pointer, so a count of 0 reads nothing.
    if (count)
        stream.ReadDataEx(bytes.data(), 0, uint32_t(count), true);
    return bytes;
}

// count bytes at offset of the view appended to out.
void EmfAppendBytesAt(BaseBinaryInputStream& stream, uint64_t offset, uint32_t count, std::vector<uint8_t>& out)
{
    // An empty part is done before its offset is looked at, so an offset out of range does no harm
    // when its size is 0.
    if (!count)
        return;
    EmfSeek(stream, offset);
    EmfRequireBytes(stream, count, 1);
    // The old size marks where the new bytes go. The pointer is taken after the resize, which may
    // move the buffer.
    const size_t at = out.size();
    out.resize(at + count);
    stream.ReadDataEx(out.data() + at, 0, count, true);
}

// Points are pairs of 16-bit values when small is set, else of 32-bit ones, so a point takes 4 or
// 8 bytes; both end up in the 32-bit PointL.
std::vector<PointL> EmfReadPoints(BaseBinaryInputStream& stream, uint32_t count, bool small)
{
    EmfRequireBytes(stream, count, small ? 4 : 8);
    std::vector<PointL> points(count);
    for (PointL& point : points) {
        if (small) {
            point.x = stream.ReadShort();
            point.y = stream.ReadShort();
        } else {
            point.x = stream.ReadInt();
            point.y = stream.ReadInt();
        }
    }
    return points;
}

// Reads count 32-bit values, checked as a whole before the vector is sized.
std::vector<uint32_t> EmfReadUInts(BaseBinaryInputStream& stream, uint32_t count)
{
    EmfRequireBytes(stream, count, 4);
    std::vector<uint32_t> values(count);
    for (uint32_t& value : values)
        value = stream.ReadUInt();
    return values;
}

// Fills the visited fields from the stream and ignores their names. The order and width of the
// calls in a Visit or VisitFields method are therefore the layout of the record: moving, adding or
// dropping a call there shifts what is read into the later fields.
class EmfReadingVisitor final : public EMFFieldVisitor {
public:
    explicit EmfReadingVisitor(BaseBinaryInputStream& stream) : m_stream(stream) { }
    void U8(const char*, uint8_t& value) override { value = m_stream.ReadByte(); }
    void U16(const char*, uint16_t& value) override { value = m_stream.ReadUShort(); }
    void S32(const char*, int32_t& value) override { value = m_stream.ReadInt(); }
    void U32(const char*, uint32_t& value) override { value = m_stream.ReadUInt(); }
    void F32(const char*, float& value) override { value = m_stream.ReadFloat(); }

private:
    // Held by reference, so the visitor must not outlive the stream; it shares the position with
    // the code around it, which may go on reading after a visit.
    BaseBinaryInputStream& m_stream;
};

// A colour is four bytes. The reserved one goes through a local and is dropped, but it has to be
// visited, or the next field would start one byte early.
void EmfVisitColor(EMFFieldVisitor& v, const char* name, ColorRef& color)
{
    v.Begin(name);
    v.U8("Red", color.Red);
    v.U8("Green", color.Green);
    v.U8("Blue", color.Blue);
    uint8_t reserved = 0;
    v.U8("Reserved", reserved);
    v.End();
}

// Begin and End bracket the nested fields under one name; the rectangle itself takes 16 bytes.
void EmfVisitRect(EMFFieldVisitor& v, const char* name, RectL& rect)
{
    v.Begin(name);
    rect.Visit(v);
    v.End();
}

void EmfVisitPoint(EMFFieldVisitor& v, const char* name, PointL& point)
{
    v.Begin(name);
    point.Visit(v);
    v.End();
}

void EmfVisitXForm(EMFFieldVisitor& v, const char* name, XForm& xform)
{
    v.Begin(name);
    xform.Visit(v);
    v.End();
}

// Two points give "points=(1,2) (3,4)"; none give "points=" alone.
std::string EmfPointsText(const std::vector<PointL>& points)
{
    std::string text = "points=";
    for (size_t i = 0; i < points.size(); ++i) {
        if (i)
            text += ' ';
        text += "(" + std::to_string(points[i].x) + "," + std::to_string(points[i].y) + ")";
    }
    return text;
}

// Turns little-endian UTF-16 into UTF-8. units counts 16-bit units, not bytes, so the caller
// halves a byte length. Zero units inside the text do not end it; they show as the replacement
// character like other controls.
std::string EmfUtf16Text(const uint8_t* bytes, size_t units)
{
    std::string out;
    for (size_t i = 0; i < units; ++i) {
        uint32_t c = bytes[2 * i] | bytes[2 * i + 1] << 8;
        // The bound on i keeps the look at the next unit inside the buffer: a high surrogate in
        // last place has no partner and falls through to the replacement below.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units) {
            const uint32_t d = bytes[2 * i + 2] | bytes[2 * i + 3] << 8;
            if (d >= 0xDC00 && d < 0xE000) {
                // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra ++i
                // then skips the low half, which would otherwise show as a lone surrogate.
                c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
                ++i;
            }
        }
        // Lone surrogates and controls show as the replacement character.
        if ((c >= 0xD800 && c < 0xE000) || c < 0x20)
            c = 0xFFFD;
        if (c < 0x80)
            out += char(c);
        else if (c < 0x800) {
            // The shift binds tighter than the or. U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 =
            // A9.
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 63));
        } else if (c < 0x10000) {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | ((c >> 6) & 63));
            out += char(0x80 | (c & 63));
        } else {
            out += char(0xF0 | c >> 18);
            out += char(0x80 | ((c >> 12) & 63));
            out += char(0x80 | ((c >> 6) & 63));
            out += char(0x80 | (c & 63));
        }
    }
    return out;
}

} // namespace

// ---- Structures ----

void RectL::Visit(EMFFieldVisitor& v)
{
    v.S32("Left", Left);
    v.S32("Top", Top);
    v.S32("Right", Right);
    v.S32("Bottom", Bottom);
}

void PointL::Visit(EMFFieldVisitor& v)
{
    v.S32("x", x);
    v.S32("y", y);
}

void SizeL::Visit(EMFFieldVisitor& v)
{
    v.U32("cx", cx);
    v.U32("cy", cy);
}

void XForm::Visit(EMFFieldVisitor& v)
{
    v.F32("M11", M11);
    v.F32("M12", M12);
    v.F32("M21", M21);
    v.F32("M22", M22);
    v.F32("Dx", Dx);
    v.F32("Dy", Dy);
}

// Tells whether the matrix can be inverted: the six values must be finite and the determinant
// clearly not zero. A matrix of 1, 2, 2, 4 has determinant 4 - 4 = 0 and is refused, as is a scale
// of 1e-7 on both axes, whose determinant is 1e-14.
bool XForm::IsUsable() const
{
    for (float value : { M11, M12, M21, M22, Dx, Dy }) {
        if (!std::isfinite(value))
            return false;
    }
    // Taken in double, where the product of two floats cannot overflow.
    const double det = double(M11) * M22 - double(M12) * M21;
    return std::isfinite(det) && std::fabs(det) > 1e-12;
}

// These fields take 80 bytes. With the 8 of type and size before them they make the 88 that the
// header code below uses as the smallest header.
void EMFHeader::Visit(EMFFieldVisitor& v)
{
    EmfVisitRect(v, "Bounds", Bounds);
    EmfVisitRect(v, "Frame", Frame_);
    v.U32("RecordSignature", RecordSignature);
    v.U32("Version", Version_);
    v.U32("Bytes", Bytes);
    v.U32("Records", Records_);
    v.U32("Handles", Handles);
    v.U32("nDescription", nDescription);
    v.U32("offDescription", offDescription);
    v.U32("nPalEntries", nPalEntries);
    v.Begin("Device");
    Device.Visit(v);
    v.End();
    v.Begin("Millimeters");
    Millimeters.Visit(v);
    v.End();
}

// Twelve bytes, which bring a header from 88 to 100; HeaderExtension2 adds 8 more for 108.
void HeaderExtension1::Visit(EMFFieldVisitor& v)
{
    v.U32("cbPixelFormat", cbPixelFormat);
    v.U32("offPixelFormat", offPixelFormat);
    v.U32("bOpenGL", bOpenGL);
}

void HeaderExtension2::Visit(EMFFieldVisitor& v)
{
    v.U32("MicrometersX", MicrometersX);
    v.U32("MicrometersY", MicrometersY);
}

void LogBrushEx::Visit(EMFFieldVisitor& v)
{
    v.U32("BrushStyle", BrushStyle);
    EmfVisitColor(v, "Color", Color_);
    v.U32("BrushHatch", BrushHatch);
}

void LogPen::Visit(EMFFieldVisitor& v)
{
    v.U32("PenStyle", PenStyle_);
    EmfVisitPoint(v, "Width", Width);
    EmfVisitColor(v, "ColorRef", ColorRef_);
}

// Fixed part only; the style entries counted by the last field are read in ReadVariable.
void LogPenEx::Visit(EMFFieldVisitor& v)
{
    v.U32("PenStyle", PenStyle_);
    v.U32("Width", Width);
    v.U32("BrushStyle", BrushStyle);
    EmfVisitColor(v, "ColorRef", ColorRef_);
    v.U32("BrushHatch", BrushHatch);
    v.U32("NumStyleEntries", NumStyleEntries);
}

void LogPenEx::ReadVariable(BaseBinaryInputStream& stream)
{
    // Style entries are read only when the low four bits of the pen style are 7. For another style
    // NumStyleEntries keeps its value while StyleEntry is left as it was, so loop over the vector
    // and not up to the count.
    if ((PenStyle_ & 0xF) == 7)
        StyleEntry = EmfReadUInts(stream, NumStyleEntries);
}

void LogFont::Visit(EMFFieldVisitor& v)
{
    v.S32("Height", Height);
    v.S32("Width", Width);
    v.S32("Escapement", Escapement);
    v.S32("Orientation", Orientation);
    v.S32("Weight", Weight_);
    v.U8("Italic", Italic);
    v.U8("Underline", Underline_);
    v.U8("StrikeOut", StrikeOut);
    v.U8("CharSet", CharSet);
    v.U8("OutPrecision", OutPrecision);
    v.U8("ClipPrecision", ClipPrecision);
    v.U8("Quality", Quality);
    v.U8("PitchAndFamily", PitchAndFamily_);
}

// Reads what follows the fixed font fields: the face name, and for the longer form the full name,
// style, script and axis values. m_bIsExDv must be set before this runs, since nothing in the
// bytes read here tells the two forms apart.
void LogFont::ReadVariable(BaseBinaryInputStream& stream)
{
    auto units = [&](uint16_t* out, size_t count) {
        EmfRequireBytes(stream, count, 2);
        for (size_t i = 0; i < count; ++i)
            out[i] = stream.ReadUShort();
    };
    units(Facename.data(), Facename.size());
    if (!m_bIsExDv)
        return;
    units(FullName.data(), FullName.size());
    units(Style__.data(), Style__.size());
    units(Script_.data(), Script_.size());
    stream.ReadUInt(); // the design vector's signature, not compared
    NumAxes = stream.ReadUInt();
    // NumAxes comes from the data, so it is checked before the resize.
    EmfRequireBytes(stream, NumAxes, 4);
    Values.resize(NumAxes);
    for (int32_t& value : Values)
        value = stream.ReadInt();
}

// Stops at the first zero unit. A name that fills the whole array without one is returned at full
// length.
std::u16string LogFont::GetFacename() const
{
    std::u16string name;
    for (uint16_t unit : Facename) {
        if (!unit)
            break;
        name += char16_t(unit);
    }
    return name;
}

// Reads one text: the fixed fields in sequence, then the characters and the spacing values from
// wherever their offsets point. Both offsets count from start. On return the stream stands after
// the fixed fields, not after the text, so several of these can be read in a row.
bool EmrText::ReadFromStream(BaseBinaryInputStream& stream, uint32_t start, bool wide)
{
    Reference.x = stream.ReadInt();
    Reference.y = stream.ReadInt();
    Chars = stream.ReadUInt();
    offString = stream.ReadUInt();
    Options = stream.ReadUInt();
    // The rectangle is there unless the flag says otherwise, so the place of offDx depends on
    // Options, which must be read first.
    if (!(Options & ETO_NO_RECT)) {
        EmfReadingVisitor reader(stream);
        Rectangle.Visit(reader);
    }
    offDx = stream.ReadUInt();
    // Kept before the jumps below, which move the stream away from the fixed fields.
    const uint32_t resume = stream.GetOffset();
    // Sizes in 64 bits: Chars x 2 or x 8 cannot wrap, and the view caps
    // them at the record.
    const uint64_t textBytes = uint64_t(Chars) * (wide ? 2 : 1);
    // Made even for a text of no characters, so offString has to lie within the view in that case
    // too.
    EmfSeek(stream, uint64_t(start) + offString);
    StringBuffer = EmfReadBytes(stream, textBytes);
    // An offset of 0 means no spacing values, and DxBuffer is left alone.
    if (offDx) {
        EmfSeek(stream, uint64_t(start) + offDx);
        // ETO_PDY gives two values per character instead of one: 5 characters then take 10 values,
        // or 40 bytes.
        const uint64_t count = uint64_t(Chars) * ((Options & ETO_PDY) ? 2 : 1);
        EmfRequireBytes(stream, count, 4);
        DxBuffer.resize(size_t(count));
        for (uint32_t& dx : DxBuffer)
            dx = stream.ReadUInt();
    }
    // Goes back to the end of the fixed fields, where EMR_POLYTEXTOutWRecord expects the next
    // text.
    stream.SetOffset(resume);
    return true;
}

bool RegionData::ReadFromStream(BaseBinaryInputStream& stream, uint32_t length)
{
    // length counts from here, so it includes the four words and Bounds, 32 bytes together. A
    // length of 64 leaves room for two rectangles.
    const uint64_t end = uint64_t(stream.GetOffset()) + length;
    Size_ = stream.ReadUInt();
    Type = stream.ReadUInt();
    CountRects = stream.ReadUInt();
    RgnSize = stream.ReadUInt();
    EmfReadingVisitor reader(stream);
    Bounds.Visit(reader);
    // The rectangles follow the length given, not CountRects; a length
    // that ends inside a rectangle reads that one whole.
    if (end > stream.GetOffset())
        EmfRequireBytes(stream, (end - stream.GetOffset() + 15) / 16, 16);
    // A pass takes 16 bytes, so the loop ends. With a length of 40, 8 bytes remain after the fixed
    // part, (8 + 15) / 16 is 1, and one rectangle is read.
    while (stream.GetOffset() < end) {
        RectL rect;
        rect.Visit(reader);
        Data.push_back(rect);
    }
    return true;
}

// ---- Names ----

const char* EMFRecordName(uint32_t type)
{
    // The record type is the index. The null entries hold the places of numbers without a name,
    // and must stay: taking one out would shift the names after it.
    static const char* const kNames[] = { nullptr, "EMR_HEADER", "EMR_POLYBEZIER", "EMR_POLYGON", "EMR_POLYLINE",
        "EMR_POLYBEZIERTO", "EMR_POLYLINETO", "EMR_POLYPOLYLINE", "EMR_POLYPOLYGON", "EMR_SETWINDOWEXTEX",
        "EMR_SETWINDOWORGEX", "EMR_SETVIEWPORTEXTEX", "EMR_SETVIEWPORTORGEX", "EMR_SETBRUSHORGEX", "EMR_EOF",
        "EMR_SETPIXELV", "EMR_SETMAPPERFLAGS", "EMR_SETMAPMODE", "EMR_SETBKMODE", "EMR_SETPOLYFILLMODE", "EMR_SETROP2",
        "EMR_SETSTRETCHBLTMODE", "EMR_SETTEXTALIGN", "EMR_SETCOLORADJUSTMENT", "EMR_SETTEXTCOLOR", "EMR_SETBKCOLOR",
        "EMR_OFFSETCLIPRGN", "EMR_MOVETOEX", "EMR_SETMETARGN", "EMR_EXCLUDECLIPRECT", "EMR_INTERSECTCLIPRECT",
        "EMR_SCALEVIEWPORTEXTEX", "EMR_SCALEWINDOWEXTEX", "EMR_SAVEDC", "EMR_RESTOREDC", "EMR_SETWORLDTRANSFORM",
        "EMR_MODIFYWORLDTRANSFORM", "EMR_SELECTOBJECT", "EMR_CREATEPEN", "EMR_CREATEBRUSHINDIRECT", "EMR_DELETEOBJECT",
        "EMR_ANGLEARC", "EMR_ELLIPSE", "EMR_RECTANGLE", "EMR_ROUNDRECT", "EMR_ARC", "EMR_CHORD", "EMR_PIE",
        "EMR_SELECTPALETTE", "EMR_CREATEPALETTE", "EMR_SETPALETTEENTRIES", "EMR_RESIZEPALETTE", "EMR_REALIZEPALETTE",
        "EMR_EXTFLOODFILL", "EMR_LINETO", "EMR_ARCTO", "EMR_POLYDRAW", "EMR_SETARCDIRECTION", "EMR_SETMITERLIMIT",
        "EMR_BEGINPATH", "EMR_ENDPATH", "EMR_CLOSEFIGURE", "EMR_FILLPATH", "EMR_STROKEANDFILLPATH", "EMR_STROKEPATH",
        "EMR_FLATTENPATH", "EMR_WIDENPATH", "EMR_SELECTCLIPPATH", "EMR_ABORTPATH", nullptr, "EMR_COMMENT",
        "EMR_FILLRGN", "EMR_FRAMERGN", "EMR_INVERTRGN", "EMR_PAINTRGN", "EMR_EXTSELECTCLIPRGN", "EMR_BITBLT",
        "EMR_STRETCHBLT", "EMR_MASKBLT", "EMR_PLGBLT", "EMR_SETDIBITSTODEVICE", "EMR_STRETCHDIBITS",
        "EMR_EXTCREATEFONTINDIRECTW", "EMR_EXTTEXTOUTA", "EMR_EXTTEXTOUTW", "EMR_POLYBEZIER16", "EMR_POLYGON16",
        "EMR_POLYLINE16", "EMR_POLYBEZIERTO16", "EMR_POLYLINETO16", "EMR_POLYPOLYLINE16", "EMR_POLYPOLYGON16",
        "EMR_POLYDRAW16", "EMR_CREATEMONOBRUSH", "EMR_CREATEDIBPATTERNBRUSHPT", "EMR_EXTCREATEPEN", "EMR_POLYTEXTOUTA",
        "EMR_POLYTEXTOUTW", "EMR_SETICMMODE", "EMR_CREATECOLORSPACE", "EMR_SETCOLORSPACE", "EMR_DELETECOLORSPACE",
        "EMR_GLSRECORD", "EMR_GLSBOUNDEDRECORD", "EMR_PIXELFORMAT", "EMR_DRAWESCAPE", "EMR_EXTESCAPE", nullptr,
        "EMR_SMALLTEXTOUT", "EMR_FORCEUFIMAPPING", "EMR_NAMEDESCAPE", "EMR_COLORCORRECTPALETTE", "EMR_SETICMPROFILEA",
        "EMR_SETICMPROFILEW", "EMR_ALPHABLEND", "EMR_SETLAYOUT", "EMR_TRANSPARENTBLT", nullptr, "EMR_GRADIENTFILL",
        "EMR_SETLINKEDUFIS", "EMR_SETTEXTJUSTIFICATION", "EMR_COLORMATCHTOTARGETW", "EMR_CREATECOLORSPACEW" };
    // Null both for a type past the table and for one of its gaps; GetName turns either into
    // "EMR_UNKNOWN".
    return type < std::size(kNames) ? kNames[type] : nullptr;
}

// ---- Records ----

bool EMFRecordBase::ReadFromStream(BaseBinaryInputStream& stream)
{
    // The order matters. Type_ and Size_ come first because some VisitFields choose their fields
    // by them, as the region and font records do. ReadVariable comes last because it uses the
    // counts and sizes just read.
    Type_ = stream.ReadUInt();
    Size_ = stream.ReadUInt();
    EmfReadingVisitor reader(stream);
    VisitFields(reader);
    ReadVariable(stream);
    return true;
}

const char* EMFRecordBase::GetName() const
{
    const char* name = EMFRecordName(Type_);
    return name ? name : "EMR_UNKNOWN";
}

// Positions the stream at the end of a record, whatever part of it was read. The end is summed in
// 64 bits, so a huge size cannot wrap to an earlier offset; an end past the stream returns false
// without moving.
bool EMFRecordBase::SkipToEndOfRecord(uint32_t start, uint32_t size, BaseBinaryInputStream& stream)
{
    const uint64_t end = uint64_t(start) + size;
    return end <= stream.GetLength() && stream.SetOffset(uint32_t(end));
}

// Joins the bitmap's two parts in BitmapBuffer, the header part first. A gap between them in the
// record is not kept, so the bits start at cbBmiSrc in the buffer and offBitsSrc does not apply
// there.
void EMFBitmapRecordBase::ReadBitmapByOffsets(BaseBinaryInputStream& stream)
{
    // Both parts must lie in the record; the sum is taken in 64 bits.
    const uint64_t total = uint64_t(cbBmiSrc) + cbBitsSrc;
    if (total == 0)
        return;
    // Bounds the reserve before memory is taken; the place of either part is checked when it is
    // appended.
    if (total > stream.GetLength())
        EngineException::RaiseReadError();
    BitmapBuffer.reserve(size_t(total));
    EmfAppendBytesAt(stream, offBmiSrc, cbBmiSrc, BitmapBuffer);
    EmfAppendBytesAt(stream, offBitsSrc, cbBitsSrc, BitmapBuffer);
    // Reached only with both parts read. A record without a bitmap returns earlier and leaves the
    // flag as it was.
    m_bHasBitmapBuffer = true;
}

std::string EMFBitmapRecordBase::DescribeExtra() const
{
    return m_bHasBitmapBuffer ? "bitmap=" + std::to_string(BitmapBuffer.size()) : std::string();
}

// The destination rectangle comes straight after the base fields in the records that use this
// class. Records that store it elsewhere visit EMFBitmapRecordBase directly and list their own.
void EMFBitmapDestRecordBase::VisitFields(EMFFieldVisitor& v)
{
    EMFBitmapRecordBase::VisitFields(v);
    v.S32("xDest", xDest);
    v.S32("yDest", yDest);
    v.S32("cxDest", cxDest);
    v.S32("cyDest", cyDest);
}

namespace {

// The run of source fields, 56 bytes, that several bitmap records share in the same order. Records
// that put the source width and height in the middle of it, such as EMR_PLGBLTRecord, cannot use
// it and spell their fields out.
void EmfVisitSourceFields(EMFFieldVisitor& v, EMFBitmapRecordBase& r, XForm& xform, ColorRef& bk, uint32_t& usage)
{
    v.S32("xSrc", r.xSrc);
    v.S32("ySrc", r.ySrc);
    EmfVisitXForm(v, "XformSrc", xform);
    EmfVisitColor(v, "BkColorSrc", bk);
    v.U32("UsageSrc", usage);
    v.U32("offBmiSrc", r.offBmiSrc);
    v.U32("cbBmiSrc", r.cbBmiSrc);
    v.U32("offBitsSrc", r.offBitsSrc);
    v.U32("cbBitsSrc", r.cbBitsSrc);
}

// The mask counterpart, 28 bytes. It takes its fields one by one because the two records that use
// it are passed no common mask type.
void EmfVisitMaskFields(EMFFieldVisitor& v, int32_t& x, int32_t& y, uint32_t& usage, uint32_t& offBmi, uint32_t& cbBmi,
    uint32_t& offBits, uint32_t& cbBits)
{
    v.S32("xMask", x);
    v.S32("yMask", y);
    v.U32("UsageMask", usage);
    v.U32("offBmiMask", offBmi);
    v.U32("cbBmiMask", cbBmi);
    v.U32("offBitsMask", offBits);
    v.U32("cbBitsMask", cbBits);
}

} // namespace

void EMR_BITBLTRecord::VisitFields(EMFFieldVisitor& v)
{
    EMFBitmapDestRecordBase::VisitFields(v);
    v.U32("BitBltRasterOperation", BitBltRasterOperation);
    EmfVisitSourceFields(v, *this, XformSrc, BkColorSrc, UsageSrc);
}

// Reads the two parts as one run from the current position, unlike the records that go by offsets.
void EMR_BITBLTRecord::ReadVariable(BaseBinaryInputStream& stream)
{
    // The bitmap follows the fixed fields, whatever the offsets say.
    const uint64_t total = uint64_t(cbBmiSrc) + cbBitsSrc;
    if (total) {
        BitmapBuffer = EmfReadBytes(stream, total);
        m_bHasBitmapBuffer = true;
    }
    // The record stores no source size, so the source is as large as the destination. Code that
    // draws can then treat it like a stretching copy of equal sizes.
    cxSrc = cxDest;
    cySrc = cyDest;
}

// Same layout as EMR_BITBLTRecord with the source size added at the end, so ReadVariable has no
// need to derive it.
void EMR_STRETCHBLTRecord::VisitFields(EMFFieldVisitor& v)
{
    EMFBitmapDestRecordBase::VisitFields(v);
    v.U32("BitBltRasterOperation", BitBltRasterOperation);
    EmfVisitSourceFields(v, *this, XformSrc, BkColorSrc, UsageSrc);
    v.S32("cxSrc", cxSrc);
    v.S32("cySrc", cySrc);
}

void EMR_STRETCHBLTRecord::ReadVariable(BaseBinaryInputStream& stream)
{
    ReadBitmapByOffsets(stream);
}

void EMR_MASKBLTRecord::VisitFields(EMFFieldVisitor& v)
{
    EMFBitmapDestRecordBase::VisitFields(v);
    v.U32("ROP4", ROP4);
    EmfVisitSourceFields(v, *this, XformSrc, BkColorSrc, UsageSrc);
    EmfVisitMaskFields(v, xMask, yMask, UsageMask, offBmiMask, cbBmiMask, offBitsMask, cbBitsMask);
}

// BitmapBuffer gets the source bitmap. The mask is known by its offsets and sizes alone, and its
// bytes are not loaded here.
void EMR_MASKBLTRecord::ReadVariable(BaseBinaryInputStream& stream)
{
    ReadBitmapByOffsets(stream);
    // No source size in this record either, so it is taken from the destination as in
    // EMR_BITBLTRecord.
    cxSrc = cxDest;
    cySrc = cyDest;
}

// The destination is given by points rather than a rectangle, so the base without destination
// fields is visited. The points come before the source fields.
void EMR_PLGBLTRecord::VisitFields(EMFFieldVisitor& v)
{
    EMFBitmapRecordBase::VisitFields(v);
    for (PointL& point : aptlDest)
        EmfVisitPoint(v, "aptlDest", point);
    v.S32("xSrc", xSrc);
    v.S32("ySrc", ySrc);
    v.S32("cxSrc", cxSrc);
    v.S32("cySrc", cySrc);
    EmfVisitXForm(v, "XformSrc", XformSrc);
    EmfVisitColor(v, "BkColorSrc", BkColorSrc);
    v.U32("UsageSrc", UsageSrc);
    v.U32("offBmiSrc", offBmiSrc);
    v.U32("cbBmiSrc", cbBmiSrc);
    v.U32("offBitsSrc", offBitsSrc);
    v.U32("cbBitsSrc", cbBitsSrc);
    EmfVisitMaskFields(v, xMask, yMask, UsageMask, offBmiMask, cbBmiMask, offBitsMask, cbBitsMask);
}

// The source fields come without a transform or background colour, and UsageSrc follows the
// offsets here instead of preceding them, so the shared helper does not fit.
void EMR_SETDIBITSTODEVICERecord::VisitFields(EMFFieldVisitor& v)
{
    EMFBitmapRecordBase::VisitFields(v);
    v.S32("xDest", xDest);
    v.S32("yDest", yDest);
    v.S32("xSrc", xSrc);
    v.S32("ySrc", ySrc);
    v.S32("cxSrc", cxSrc);
    v.S32("cySrc", cySrc);
    v.U32("offBmiSrc", offBmiSrc);
    v.U32("cbBmiSrc", cbBmiSrc);
    v.U32("offBitsSrc", offBitsSrc);
    v.U32("cbBitsSrc", cbBitsSrc);
    v.U32("UsageSrc", UsageSrc);
    v.U32("iStartScan", iStartScan);
    v.U32("cScans", cScans);
}

// Begins like EMR_SETDIBITSTODEVICERecord, but the destination size comes at the very end, after
// the raster operation. That rules out the base that reads the destination as one block.
void EMR_STRETCHDIBITSRecord::VisitFields(EMFFieldVisitor& v)
{
    EMFBitmapRecordBase::VisitFields(v);
    v.S32("xDest", xDest);
    v.S32("yDest", yDest);
    v.S32("xSrc", xSrc);
    v.S32("ySrc", ySrc);
    v.S32("cxSrc", cxSrc);
    v.S32("cySrc", cySrc);
    v.U32("offBmiSrc", offBmiSrc);
    v.U32("cbBmiSrc", cbBmiSrc);
    v.U32("offBitsSrc", offBitsSrc);
    v.U32("cbBitsSrc", cbBitsSrc);
    v.U32("UsageSrc", UsageSrc);
    v.U32("BitBltRasterOperation", BitBltRasterOperation);
    v.S32("cxDest", cxDest);
    v.S32("cyDest", cyDest);
}

// Four blend bytes stand where EMR_BITBLTRecord has its 32-bit raster operation, so the source
// fields start at the same place in both.
void EMR_ALPHABLENDRecord::VisitFields(EMFFieldVisitor& v)
{
    EMFBitmapDestRecordBase::VisitFields(v);
    v.U8("BlendOperation", BlendOperation);
    v.U8("BlendFlags", BlendFlags);
    v.U8("SrcConstantAlpha", SrcConstantAlpha);
    v.U8("AlphaFormat", AlphaFormat);
    EmfVisitSourceFields(v, *this, XformSrc, BkColorSrc, UsageSrc);
    v.S32("cxSrc", cxSrc);
    v.S32("cySrc", cySrc);
}

void EMR_TRANSPARENTBLTRecord::VisitFields(EMFFieldVisitor& v)
{
    EMFBitmapDestRecordBase::VisitFields(v);
    // Four bytes again in the place of the raster operation.
    EmfVisitColor(v, "TransparentColor", TransparentColor);
    EmfVisitSourceFields(v, *this, XformSrc, BkColorSrc, UsageSrc);
    v.S32("cxSrc", cxSrc);
    v.S32("cySrc", cySrc);
}

void EMR_EXTSELECTCLIPRGNRecord::VisitFields(EMFFieldVisitor& v)
{
    v.U32("RgnDataSize", RgnDataSize);
    v.U32("RegionMode", RegionMode_);
}

void EMR_EXTSELECTCLIPRGNRecord::ReadVariable(BaseBinaryInputStream& stream)
{
    // A size of 0 means that the record brings no region. m_bHasRgnData tells that case from a
    // region without rectangles.
    if (RgnDataSize) {
        RgnData.ReadFromStream(stream, RgnDataSize);
        m_bHasRgnData = true;
    }
}

// ---- Comments ----

namespace {

// The four characters as a little-endian word: bytes 45 4D 46 2B read as 0x2B464D45.
constexpr uint32_t kEMFPlusIdentifier = 0x2B464D45; // "EMF+"
constexpr uint32_t kPublicIdentifier = 0x43494447; // "GDIC"

} // namespace

// Chooses the class of a comment by looking at its first words, then puts the view back so the
// chosen record reads itself from its type on. It returns null for a public comment of a type not
// listed here, so the caller must test the result.
RefPtr<EMFCommentRecordBase> EMFCommentRecordBase::CreateComment(BaseBinaryInputStream& view)
{
    const uint32_t start = view.GetOffset();
    view.ReadUInt();
    const uint32_t size = view.ReadUInt();
    // Type, size, data size and identifier take 16 bytes. A record too short for them has no
    // identifier to look at and is made a private comment.
    if (size < 16 || view.GetBytesRemaining() < 8) {
        view.SetOffset(start);
        return EMR_COMMENTRecord::Create();
    }
    const uint32_t dataSize = view.ReadUInt();
    const uint32_t identifier = view.ReadUInt();
    RefPtr<EMFCommentRecordBase> made;
    // Data too short for the identifiers its kind reads is a private
    // comment's: kept as bytes, and the reading goes on after it.
    if (identifier == kEMFPlusIdentifier && dataSize >= 4)
        made = EMR_COMMENT_EMFPLUSRecord::Create();
    else if (identifier == 0 && dataSize >= 8)
        made = EMR_COMMENT_EMFSPOOLRecord::Create();
    else if (identifier == kPublicIdentifier && dataSize >= 8) {
        // With no room for the type word it counts as 0, which matches none of the cases below and
        // so gives null.
        const uint32_t type = view.GetBytesRemaining() >= 4 ? view.ReadUInt() : 0;
        if (type == 2)
            made = EMR_COMMENT_BEGINGROUP::Create();
        else if (type == 3)
            made = EMR_COMMENT_ENDGROUPRecord::Create();
        else if (type == 0x40000004)
            made = EMR_COMMENT_MULTIFORMATSRecord::Create();
        else if (type == 0x80000001)
            made = EMR_COMMENT_WINDOWS_METAFILERecord::Create();
    } else
        made = EMR_COMMENTRecord::Create();
    // Undoes the looking ahead: ReadFromStream expects to start at the type word.
    view.SetOffset(start);
    return made;
}

// Says how many bytes of data the comment kept, and nothing when it kept none.
std::string EMFCommentRecordBase::DescribeExtra() const
{
    const size_t kept = KeptLength();
    return kept ? "data=" + std::to_string(kept) : std::string();
}

void EMR_COMMENTRecord::ReadVariable(BaseBinaryInputStream& stream)
{
    // Takes the whole of DataSize, including the first word that CreateComment may have looked at
    // as an identifier.
    PrivateData = EmfReadBytes(stream, DataSize);
}

void EMR_COMMENT_EMFPLUSRecord::ReadVariable(BaseBinaryInputStream& stream)
{
    // A DataSize too small for its identifier is refused as data missing.
    if (DataSize < 4)
        EngineException::RaiseReadError();
    // Skips the identifier, which DataSize includes: a DataSize of 100 leaves 96 bytes of records.
    // The test above keeps the subtraction from wrapping.
    stream.ReadUInt();
    EMFPlusRecords = EmfReadBytes(stream, DataSize - 4);
}

void EMR_COMMENT_EMFSPOOLRecord::ReadVariable(BaseBinaryInputStream& stream)
{
    if (DataSize < 8)
        EngineException::RaiseReadError();
    // Two words are skipped here, both counted in DataSize, hence the 8 below.
    stream.ReadUInt();
    stream.ReadUInt();
    EMFSpoolRecords = EmfReadBytes(stream, DataSize - 8);
}

void EMR_COMMENT_PUBLICRecordBase::VisitFields(EMFFieldVisitor& v)
{
    EMFCommentRecordBase::VisitFields(v);
    // A local, since CreateComment has already matched the value. It starts as the constant so
    // that a visitor that does not write to it sees the right identifier; a reading visitor
    // overwrites it and the result is dropped.
    uint32_t identifier = kPublicIdentifier;
    v.U32("CommentIdentifier", identifier);
    v.U32("PublicCommentIdentifier", PublicCommentIdentifier);
}

void EMR_COMMENT_BEGINGROUP::VisitFields(EMFFieldVisitor& v)
{
    EMR_COMMENT_PUBLICRecordBase::VisitFields(v);
    EmfVisitRect(v, "Rectangle", Rectangle);
    v.U32("nDescription", nDescription);
}

void EMR_COMMENT_BEGINGROUP::ReadVariable(BaseBinaryInputStream& stream)
{
    // nDescription counts 16-bit units, not bytes.
    EmfRequireBytes(stream, nDescription, 2);
    Description.resize(nDescription);
    for (char16_t& unit : Description)
        unit = char16_t(stream.ReadUShort());
}

void EMR_COMMENT_MULTIFORMATSRecord::VisitFields(EMFFieldVisitor& v)
{
    EMR_COMMENT_PUBLICRecordBase::VisitFields(v);
    EmfVisitRect(v, "OutputRect", OutputRect);
    v.U32("CountFormats", CountFormats);
}

// Reads the 16-byte format entries, then the data of the formats as one block of their summed
// sizes. offData is kept as read and plays no part in finding the block, which is taken to follow
// the entries directly.
void EMR_COMMENT_MULTIFORMATSRecord::ReadVariable(BaseBinaryInputStream& stream)
{
    EmfRequireBytes(stream, CountFormats, 16);
    aFormats.resize(CountFormats);
    uint64_t total = 0;
    for (EmrFormat& format : aFormats) {
        format.Signature = stream.ReadUInt();
        format.Version_ = stream.ReadUInt();
        format.SizeData = stream.ReadUInt();
        format.offData = stream.ReadUInt();
        // Summed in 64 bits, so many large sizes cannot wrap to a small total; a total beyond the
        // bytes left raises Read Error.
        total += format.SizeData;
    }
    FormatData = EmfReadBytes(stream, total);
}

void EMR_COMMENT_WINDOWS_METAFILERecord::VisitFields(EMFFieldVisitor& v)
{
    EMR_COMMENT_PUBLICRecordBase::VisitFields(v);
    v.U16("Version", Version_);
    v.U16("Reserved", Reserved);
    v.U32("Checksum", Checksum);
    v.U32("Flags", Flags);
    v.U32("WinMetafileSize", WinMetafileSize);
}

void EMR_COMMENT_WINDOWS_METAFILERecord::ReadVariable(BaseBinaryInputStream& stream)
{
    // The embedded metafile is kept as raw bytes and not parsed here.
    WinMetafile = EmfReadBytes(stream, WinMetafileSize);
}

// ---- Control ----

void EMR_EOFRecord::VisitFields(EMFFieldVisitor& v)
{
    v.U32("nPalEntries", nPalEntries);
    v.U32("offPalEntries", offPalEntries);
}

void EMR_EOFRecord::ReadVariable(BaseBinaryInputStream& stream)
{
    // The size is repeated in the last four bytes of the record: with a Size_ of 20 it is read at
    // offset 16. Seeking there passes over palette entries in between, which are not loaded.
    if (Size_ >= 4) {
        EmfSeek(stream, uint64_t(Size_) - 4);
        SizeLast = stream.ReadUInt();
    }
}

// Finds how many bytes belong to the fixed header, which decides its class. Size_ alone cannot
// tell, since it includes the description and pixel format, so the result is the smallest of Size_
// and the offsets where those begin. The view must stand just after the first 88 bytes, as it does
// after the provisional read.
uint32_t EMR_HEADERRecordBase::CalculateHeaderSize(const EMR_HEADERRecordBase& provisional, BaseBinaryInputStream& view)
{
    const uint32_t size = provisional.Size_;
    if (size < 88)
        return 88;
    uint32_t h = size;
    const EMFHeader& header = provisional.Header_;
    // The offset counts only when the description lies past the first 88 bytes and ends within the
    // record. With a Size_ of 200, an offset of 108 and 40 units, 108 + 80 is 188, so h becomes
    // 108.
    if (header.offDescription >= 88 && uint64_t(header.offDescription) + 2 * uint64_t(header.nDescription) <= size)
        h = header.offDescription;
    // Below 100 there is no first extension to look into, and reading one needs 12 bytes.
    if (h < 100 || view.GetBytesRemaining() < 12)
        return h;
    const uint32_t at = view.GetOffset();
    HeaderExtension1 extension;
    EmfReadingVisitor reader(view);
    extension.Visit(reader);
    view.SetOffset(at);
    // Lowers h only for a pixel format that lies within the record and starts before the limit
    // found so far. If h is 108 and the pixel format starts at 100, h becomes 100 and the second
    // extension is taken as absent.
    if (extension.offPixelFormat >= 100 && uint64_t(extension.offPixelFormat) + extension.cbPixelFormat <= size
        && extension.offPixelFormat < h)
        h = extension.offPixelFormat;
    return h;
}

namespace {

// Gives the base a concrete class, so its fields can be read once to learn the sizes before the
// real class is known.
class EmfProvisionalHeader final : public EMR_HEADERRecordBase { };

} // namespace

// Reads the header twice: once through the provisional class to work out its form, then from the
// start again into the class chosen.
RefPtr<EMR_HEADERRecordBase> EMR_HEADERRecordBase::ReadHeader(BaseBinaryInputStream& view)
{
    const uint32_t start = view.GetOffset();
    EmfProvisionalHeader provisional;
    provisional.ReadFromStream(view);
    const uint32_t h = CalculateHeaderSize(provisional, view);
    RefPtr<EMR_HEADERRecordBase> header;
    // 108 is 88 plus extensions of 12 and 8 bytes; 100 is 88 plus the first one. Testing the
    // larger form first matters, as 108 also passes the second test.
    if (h >= 108)
        header = EmfMetafileHeaderExtension2::Create();
    else if (h >= 100)
        header = EmfMetafileHeaderExtension1::Create();
    else
        header = EmfMetafileHeader::Create();
    view.SetOffset(start);
    if (!header->ReadFromStream(view))
        return nullptr;
    header->m_uiOffset = start;
    return header;
}

void EmfMetafileHeader::ReadVariable(BaseBinaryInputStream& stream)
{
    // Keeps what follows the first 88 bytes as it is, without splitting it: a Size_ of 96 leaves 8
    // bytes. The test keeps the subtraction from wrapping.
    if (Size_ > 88)
        EmfDescriptionBuffer = EmfReadBytes(stream, uint64_t(Size_) - 88);
}

void EmfMetafileHeaderExtension1::VisitFields(EMFFieldVisitor& v)
{
    EMR_HEADERRecordBase::VisitFields(v);
    EmfHeaderExtension1.Visit(v);
}

void EmfMetafileHeaderExtension2::VisitFields(EMFFieldVisitor& v)
{
    EMR_HEADERRecordBase::VisitFields(v);
    EmfHeaderExtension1.Visit(v);
    EmfHeaderExtension2.Visit(v);
}

void EmfMetafileHeaderExtension2::ReadVariable(BaseBinaryInputStream& stream)
{
    // A description or pixel format reaching past the header is left out:
    // the picture after it is still whole.
    const uint64_t length = stream.GetLength();
    // Clearing the count changes the stored header too, so later code sees no description instead
    // of one it cannot reach.
    if (uint64_t(Header_.offDescription) + 2 * uint64_t(Header_.nDescription) > length)
        Header_.nDescription = 0;
    if (uint64_t(EmfHeaderExtension1.offPixelFormat) + EmfHeaderExtension1.cbPixelFormat > length)
        EmfHeaderExtension1.cbPixelFormat = 0;
    if (Header_.nDescription) {
        EmfSeek(stream, Header_.offDescription);
        EmfRequireBytes(stream, Header_.nDescription, 2);
        EmfDescriptionBuffer.resize(Header_.nDescription);
        for (char16_t& unit : EmfDescriptionBuffer)
            unit = char16_t(stream.ReadUShort());
    }
    // The pixel format is found by its own offset, so it may lie before or after the description.
    if (EmfHeaderExtension1.cbPixelFormat) {
        EmfSeek(stream, EmfHeaderExtension1.offPixelFormat);
        EmfPixelFormatBuffer = EmfReadBytes(stream, EmfHeaderExtension1.cbPixelFormat);
    }
}

// ---- Drawing ----

void PolyRecordBase::VisitFields(EMFFieldVisitor& v)
{
    BoundDrawingRecordBase::VisitFields(v);
    v.U32("Count", Count_);
}

// Reads the points in the width set at creation. The two draw types are followed by one type byte
// per point, so abTypes matches aPoints_ in length for them.
void PolyRecordBase::ReadVariable(BaseBinaryInputStream& stream)
{
    aPoints_ = EmfReadPoints(stream, Count_, m_b3SmallPoints == 1);
    if (Type_ == EMR_POLYDRAW || Type_ == EMR_POLYDRAW16)
        abTypes = EmfReadBytes(stream, Count_);
}

std::string PolyRecordBase::DescribeExtra() const
{
    return EmfPointsText(aPoints_);
}

void PolyPolyRecordBase::VisitFields(EMFFieldVisitor& v)
{
    BoundDrawingRecordBase::VisitFields(v);
    v.U32("NumberOfPolygons", NumberOfPolygons);
    v.U32("Count", Count);
}

// The counts per polygon come before the points, which follow as one list. Count, not the sum of
// the polygon counts, sets how many points are read.
void PolyPolyRecordBase::ReadVariable(BaseBinaryInputStream& stream)
{
    PolygonPointCount = EmfReadUInts(stream, NumberOfPolygons);
    aPoints = EmfReadPoints(stream, Count, m_b16);
}

// Two polygons of 3 and 4 points start "counts=3,4 points=".
std::string PolyPolyRecordBase::DescribeExtra() const
{
    std::string text = "counts=";
    for (size_t i = 0; i < PolygonPointCount.size(); ++i)
        text += (i ? "," : "") + std::to_string(PolygonPointCount[i]);
    return text + " " + EmfPointsText(aPoints);
}

// The width of the points has to be set here because PolyRecordBase reads by this flag. One
// comparison is enough: among the types this class is made for, the 16-bit ones are numbered from
// EMR_POLYBEZIER16 up and the 32-bit ones lie below.
Ref<EMFPolyRecord> EMFPolyRecord::Create(uint32_t type)
{
    Ref<EMFPolyRecord> record = adoptRef(new EMFPolyRecord());
    record->m_b3SmallPoints = type >= EMR_POLYBEZIER16 ? 1 : 0;
    return record;
}

Ref<EMFPolyPolyRecord> EMFPolyPolyRecord::Create(uint32_t type)
{
    Ref<EMFPolyPolyRecord> record = adoptRef(new EMFPolyPolyRecord());
    // The 16-bit variants of these types also lie above EMR_POLYBEZIER16, so the same test serves.
    record->m_b16 = type >= EMR_POLYBEZIER16;
    return record;
}

void EMR_SETPIXELVRecord::VisitFields(EMFFieldVisitor& v)
{
    EmfVisitPoint(v, "Pixel", Pixel);
    EmfVisitColor(v, "Color", Color_);
}

void EMR_ANGLEARCRecord::VisitFields(EMFFieldVisitor& v)
{
    EmfVisitPoint(v, "Center", Center);
    v.U32("Radius", Radius);
    v.F32("StartAngle", StartAngle);
    v.F32("SweepAngle", SweepAngle);
}

void EMR_ROUNDRECTRecord::VisitFields(EMFFieldVisitor& v)
{
    EmfVisitRect(v, "Box", Box);
    v.Begin("Corner");
    Corner.Visit(v);
    v.End();
}

void EMFArcRecord::VisitFields(EMFFieldVisitor& v)
{
    EmfVisitRect(v, "Box", Box);
    EmfVisitPoint(v, "Start", Start);
    EmfVisitPoint(v, "End", End_);
}

void EMR_EXTFLOODFILLRecord::VisitFields(EMFFieldVisitor& v)
{
    EmfVisitPoint(v, "Start", Start);
    EmfVisitColor(v, "Color", Color_);
    v.U32("FloodFillMode", FloodFillMode);
}

// One class for four region records whose fixed parts differ. Filling and framing add a brush, and
// framing also a width and height, so Type_ must be set before the visit or the region data would
// be read from the wrong place.
void EMFRegionRecord::VisitFields(EMFFieldVisitor& v)
{
    BoundDrawingRecordBase::VisitFields(v);
    v.U32("RgnDataSize", RgnDataSize);
    if (Type_ == EMR_FILLRGN || Type_ == EMR_FRAMERGN)
        v.U32("ihBrush", ihBrush);
    if (Type_ == EMR_FRAMERGN) {
        v.S32("Width", Width);
        v.S32("Height", Height);
    }
}

void EMFRegionRecord::ReadVariable(BaseBinaryInputStream& stream)
{
    if (RgnDataSize) {
        RgnData.ReadFromStream(stream, RgnDataSize);
        m_bHasRgnData = true;
    }
}

void EMR_EXTTEXTOutWRecord::VisitFields(EMFFieldVisitor& v)
{
    BoundDrawingRecordBase::VisitFields(v);
    v.U32("iGraphicsMode", iGraphicsMode);
    v.F32("exScale", exScale);
    v.F32("eyScale", eyScale);
}

void EMR_EXTTEXTOutWRecord::ReadVariable(BaseBinaryInputStream& stream)
{
    // Offsets in the text count from the start of the record, which is offset 0 of the view.
    wEmrText.ReadFromStream(stream, 0, IsWide());
}

// Shows the text in quotes after its reference point and options. Wide text is converted to UTF-8;
// in the other form bytes outside printable ASCII show as question marks. The count of spacing
// values is added when there are some.
std::string EMR_EXTTEXTOutWRecord::DescribeExtra() const
{
    const EmrText& t = wEmrText;
    std::string text = "reference=(" + std::to_string(t.Reference.x) + "," + std::to_string(t.Reference.y)
        + ") options=" + std::to_string(t.Options) + " text=\"";
    if (IsWide())
        text += EmfUtf16Text(t.StringBuffer.data(), t.StringBuffer.size() / 2);
    else {
        for (uint8_t c : t.StringBuffer)
            text += c >= 0x20 && c < 0x7F ? char(c) : '?';
    }
    return text + "\"" + (t.DxBuffer.empty() ? "" : " dx=" + std::to_string(t.DxBuffer.size()));
}

void EMR_POLYTEXTOutWRecord::VisitFields(EMFFieldVisitor& v)
{
    BoundDrawingRecordBase::VisitFields(v);
    v.U32("iGraphicsMode", iGraphicsMode);
    v.F32("exScale", exScale);
    v.F32("eyScale", eyScale);
    v.U32("cStrings", cStrings);
}

void EMR_POLYTEXTOutWRecord::ReadVariable(BaseBinaryInputStream& stream)
{
    // Each text's fixed fields follow the previous one's.
    EmfRequireBytes(stream, cStrings, 24);
    wEmrText.resize(cStrings);
    for (EmrText& text : wEmrText)
        text.ReadFromStream(stream, 0, Type_ == EMR_POLYTEXTOUTW);
}

void EMR_SMALLTEXTOutRecord::VisitFields(EMFFieldVisitor& v)
{
    v.S32("x", x);
    v.S32("y", y);
    v.U32("cChars", cChars);
    v.U32("fuOptions", fuOptions);
    v.U32("iGraphicsMode", iGraphicsMode);
    v.F32("exScale", exScale);
    v.F32("eyScale", eyScale);
}

void EMR_SMALLTEXTOutRecord::ReadVariable(BaseBinaryInputStream& stream)
{
    // The flag decides whether 16 bytes of rectangle come before the text.
    if (!(fuOptions & EmrText::ETO_NO_RECT)) {
        EmfReadingVisitor reader(stream);
        Bounds.Visit(reader);
    }
    // The rest of the record; a Size below the fixed fields leaves none.
    const uint32_t at = stream.GetOffset();
    // Size_ counts from the start of the record, as the offset does. The fields take 36 bytes, or
    // 52 with the rectangle, so a Size_ of 60 then leaves 8 bytes of text. The minimum keeps a
    // Size_ beyond the view from raising Read Error.
    m_ulTextStringLength = Size_ > at ? std::min(Size_ - at, stream.GetBytesRemaining()) : 0;
    TextString = EmfReadBytes(stream, m_ulTextStringLength);
}

void EMR_GRADIENTFILLRecord::VisitFields(EMFFieldVisitor& v)
{
    BoundDrawingRecordBase::VisitFields(v);
    v.U32("nVer", nVer);
    v.U32("nTri", nTri);
    v.U32("ulMode", ulMode);
}

void EMR_GRADIENTFILLRecord::ReadVariable(BaseBinaryInputStream& stream)
{
    // A vertex is two 32-bit coordinates and four 16-bit colour parts, 16 bytes.
    EmfRequireBytes(stream, nVer, 16);
    Vertices.resize(nVer);
    for (TriVertex& vertex : Vertices) {
        vertex.x = stream.ReadInt();
        vertex.y = stream.ReadInt();
        vertex.Red = stream.ReadUShort();
        vertex.Green = stream.ReadUShort();
        vertex.Blue = stream.ReadUShort();
        vertex.Alpha = stream.ReadUShort();
    }
    // Mode 2 takes three indexes per item, other modes two. The product is made in 64 bits and
    // capped, so a huge nTri cannot wrap to a small count; the capped value then fails the length
    // check in EmfReadUInts.
    Indexes = EmfReadUInts(stream, uint32_t(std::min<uint64_t>(uint64_t(nTri) * (ulMode == 2 ? 3 : 2), UINT32_MAX)));
}

// ---- Escapes, objects, OpenGL ----

void EMFBytesRecord::VisitFields(EMFFieldVisitor& v)
{
    // The layout depends on Type_. The bounded OpenGL record has a rectangle and a size, the plain
    // one a size alone, and the escapes a number and a size, with the driver name's length in
    // between for the named escape. The size goes to cjIn in each case.
    if (Type_ == EMR_GLSBOUNDEDRECORD)
        EmfVisitRect(v, "Bounds", Bounds);
    else if (Type_ != EMR_GLSRECORD)
        v.U32("iEscape", iEscape);
    if (Type_ == EMR_NAMEDESCAPE)
        v.U32("cjDriver", cjDriver);
    v.U32(Type_ == EMR_GLSRECORD || Type_ == EMR_GLSBOUNDEDRECORD ? "cbData" : "cjIn", cjIn);
}

void EMFBytesRecord::ReadVariable(BaseBinaryInputStream& stream)
{
    // The driver name comes before the data, so the two reads cannot change places.
    DriverName = EmfReadBytes(stream, cjDriver);
    Data = EmfReadBytes(stream, cjIn);
}

std::string EMFBytesRecord::DescribeExtra() const
{
    return "data=" + std::to_string(Data.size());
}

void EMR_CREATEPENRecord::VisitFields(EMFFieldVisitor& v)
{
    v.U32("ihPen", ihPen);
    LogPen_.Visit(v);
}

void EMR_CREATEBRUSHINDIRECTRecord::VisitFields(EMFFieldVisitor& v)
{
    v.U32("ihBrush", ihBrush);
    LogBrush_.Visit(v);
}

void EMR_CREATEPALETTERecord::VisitFields(EMFFieldVisitor& v)
{
    v.U32("ihPal", ihPal);
    v.U16("Version", Version_);
    v.U16("NumberOfEntries", NumberOfEntries);
}

void EMR_CREATEPALETTERecord::ReadVariable(BaseBinaryInputStream& stream)
{
    // Four bytes to an entry, stored with the reserved byte first and red last, as the loop reads
    // them.
    EmfRequireBytes(stream, NumberOfEntries, 4);
    PaletteEntries.resize(NumberOfEntries);
    for (LogPaletteEntry& entry : PaletteEntries) {
        entry.Reserved = stream.ReadByte();
        entry.Blue = stream.ReadByte();
        entry.Green = stream.ReadByte();
        entry.Red = stream.ReadByte();
    }
}

// The font's fixed fields are the same in both forms, but the flag has to be set here, before
// ReadVariable reads the names by it.
void EMR_EXTCREATEFONTINDIRECTWRecord::VisitFields(EMFFieldVisitor& v)
{
    v.U32("ihFonts", ihFonts);
    // The larger font form follows from the record's size.
    elw.m_bIsExDv = Size_ >= 12 && Size_ - 12 > 320;
    elw.Visit(v);
}

void EMR_EXTCREATEFONTINDIRECTWRecord::ReadVariable(BaseBinaryInputStream& stream)
{
    elw.ReadVariable(stream);
}

std::string EMR_EXTCREATEFONTINDIRECTWRecord::DescribeExtra() const
{
    const std::u16string face = elw.GetFacename();
    // The converter reads low byte first, so viewing the units as bytes relies on a little-endian
    // host.
    return "face=\"" + EmfUtf16Text(reinterpret_cast<const uint8_t*>(face.data()), face.size()) + "\"";
}

void EMR_CREATEDIBPATTERNBRUSHPTRecord::VisitFields(EMFFieldVisitor& v)
{
    v.U32("ihBrush", ihBrush);
    v.U32("Usage", Usage);
    v.U32("offBmi", offBmi);
    v.U32("cbBmi", cbBmi);
    v.U32("offBits", offBits);
    v.U32("cbBits", cbBits);
}

// Joins header part and bits into one buffer like the source bitmaps above, so the bits start at
// cbBmi. Sizes of 0 leave the buffer empty.
void EMR_CREATEDIBPATTERNBRUSHPTRecord::ReadVariable(BaseBinaryInputStream& stream)
{
    if (uint64_t(cbBmi) + cbBits > stream.GetLength())
        EngineException::RaiseReadError();
    EmfAppendBytesAt(stream, offBmi, cbBmi, BitmapBuffer);
    EmfAppendBytesAt(stream, offBits, cbBits, BitmapBuffer);
}

void EMR_EXTCREATEPENRecord::VisitFields(EMFFieldVisitor& v)
{
    v.U32("ihPen", ihPen);
    v.U32("offBmi", offBmi);
    v.U32("cbBmi", cbBmi);
    v.U32("offBits", offBits);
    v.U32("cbBits", cbBits);
    elp.Visit(v);
}

// The style entries come first because they follow the fixed fields directly, while the bitmap is
// found by offset. Done the other way round, the entries would be read from wherever the bitmap
// ended.
void EMR_EXTCREATEPENRecord::ReadVariable(BaseBinaryInputStream& stream)
{
    elp.ReadVariable(stream);
    if (uint64_t(cbBmi) + cbBits > stream.GetLength())
        EngineException::RaiseReadError();
    EmfAppendBytesAt(stream, offBmi, cbBmi, BitmapBuffer);
    EmfAppendBytesAt(stream, offBits, cbBits, BitmapBuffer);
}

// Entries 4 and 2 give "style=4,2"; a pen without entries gives an empty text.
std::string EMR_EXTCREATEPENRecord::DescribeExtra() const
{
    std::string text;
    for (size_t i = 0; i < elp.StyleEntry.size(); ++i)
        text += (i ? "," : "style=") + std::to_string(elp.StyleEntry[i]);
    return text;
}

// ---- State ----

void EMFValueStateRecord::VisitFields(EMFFieldVisitor& v)
{
    v.U32("Value", Value);
}

// Red is in the lowest byte: a Value of 0x00FF8040 gives Red 0x40, Green 0x80 and Blue 0xFF. The
// class serves many state records, so the result means something only for those that set a colour.
ColorRef EMFValueStateRecord::GetColor() const
{
    ColorRef color;
    color.Red = uint8_t(Value);
    color.Green = uint8_t(Value >> 8);
    color.Blue = uint8_t(Value >> 16);
    return color;
}

void EMR_SCALEWINDOWEXTEXRecord::VisitFields(EMFFieldVisitor& v)
{
    v.S32("xNum", xNum);
    v.S32("xDenom", xDenom);
    v.S32("yNum", yNum);
    v.S32("yDenom", yDenom);
}

void EMFProfileRecord::VisitFields(EMFFieldVisitor& v)
{
    // This type has a single count, which is kept in cbData under another name. The early return
    // matters: the other fields are not in the record.
    if (Type_ == EMR_SETLINKEDUFIS) {
        v.U32("uNumLinkedUFI", cbData);
        return;
    }
    if (Type_ == EMR_COLORMATCHTOTARGETW)
        v.U32("dwAction", dwAction);
    v.U32("dwFlags", dwFlags);
    v.U32("cbName", cbName);
    v.U32("cbData", cbData);
}

void EMFProfileRecord::ReadVariable(BaseBinaryInputStream& stream)
{
    // Linked fonts are 8 bytes each; the profiles name and data together,
    // summed in 64 bits.
    const uint64_t bytes = Type_ == EMR_SETLINKEDUFIS ? uint64_t(cbData) * 8 : uint64_t(cbName) + cbData;
    Data = EmfReadBytes(stream, bytes);
}

void EMR_MODIFYWORLDTRANSFORMRecord::VisitFields(EMFFieldVisitor& v)
{
    TransformRecordBase::VisitFields(v);
    v.U32("ModifyWorldTransformMode", ModifyWorldTransformMode_);
}

// ---- Dispatch ----

namespace {

// Records of fixed fields only, read by a list of 32-bit values.
class EMFFixedRecord final : public EMFRecordBase {
public:
    // The names are kept as pointers and not copied, so they must outlive the record; the callers
    // below pass string literals. Their number sets how many words are read.
    explicit EMFFixedRecord(std::vector<const char*> names) : m_names(std::move(names)), m_values(m_names.size()) { }
    void VisitFields(EMFFieldVisitor& v) override
    {
        for (size_t i = 0; i < m_names.size(); ++i)
            v.U32(m_names[i], m_values[i]);
    }

private:
    // Declared before m_values, whose size the constructor takes from it after the names have been
    // moved in; swapping the two would size it from a vector not yet built.
    std::vector<const char*> m_names;
    std::vector<uint32_t> m_values;
};

// Makes a record by its default constructor, for classes that need not know the type before
// reading.
template <class T> Ref<EMFRecordBase> EmfMake()
{
    return adoptRef(new T());
}

// For records that are a plain run of 32-bit words, described by their names in stream order.
Ref<EMFRecordBase> EmfFixed(std::vector<const char*> names)
{
    return adoptRef(new EMFFixedRecord(std::move(names)));
}

} // namespace

// Maps a record type to a new, still empty record; the caller reads it with ReadFromStream, which
// also sets its Type_ and Size_. Types with the same layout share a class and are told apart later
// by Type_. The result is null for types not listed, among them EMR_HEADER and EMR_COMMENT, which
// have their own factories.
RefPtr<EMFRecordBase> CreateEMFRecord(uint32_t type)
{
    switch (type) {
    case EMR_POLYBEZIER:
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYBEZIERTO:
    case EMR_POLYLINETO:
    case EMR_POLYDRAW:
    case EMR_POLYBEZIER16:
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
    case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16:
    case EMR_POLYDRAW16:
        // The type is passed on because the width of the points must be known before reading, as
        // also for the next group.
        return EMFPolyRecord::Create(type);
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON16:
        return EMFPolyPolyRecord::Create(type);
    case EMR_SETWINDOWEXTEX:
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTEXTEX:
    case EMR_SETVIEWPORTORGEX:
    case EMR_SETBRUSHORGEX:
    case EMR_MOVETOEX:
        return EmfMake<EMFPointStateRecord>();
    case EMR_EOF:
        return EMR_EOFRecord::Create();
    case EMR_SETPIXELV:
        return EmfMake<EMR_SETPIXELVRecord>();
    case EMR_SETMAPPERFLAGS:
    case EMR_SETMAPMODE:
    case EMR_SETBKMODE:
    case EMR_SETPOLYFILLMODE:
    case EMR_SETROP2:
    case EMR_SETSTRETCHBLTMODE:
    case EMR_SETTEXTALIGN:
    case EMR_SETTEXTCOLOR:
    case EMR_SETBKCOLOR:
    case EMR_RESTOREDC:
    case EMR_SETARCDIRECTION:
    case EMR_SETMITERLIMIT:
    case EMR_SETICMMODE:
    case EMR_SETLAYOUT:
        return EmfMake<EMFValueStateRecord>();
    case EMR_SETCOLORADJUSTMENT:
        // Six names, so 24 bytes are read after type and size.
        return EmfFixed({ "Size", "Values", "Gamma", "Reference", "Contrast", "Tint" });
    case EMR_OFFSETCLIPRGN:
        return EmfMake<EMR_OFFSETCLIPRGNRecord>();
    case EMR_SETMETARGN:
        return EMFClippingRecordBase::Create();
    case EMR_EXCLUDECLIPRECT:
        return EmfMake<EMR_EXCLUDECLIPRECTRecord>();
    case EMR_INTERSECTCLIPRECT:
        return EmfMake<EMR_INTERSECTCLIPRECTRecord>();
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX:
        return EmfMake<EMR_SCALEWINDOWEXTEXRecord>();
    case EMR_SAVEDC:
    case EMR_REALIZEPALETTE:
        return EmfMake<StateRecordBase>();
    case EMR_SETWORLDTRANSFORM:
        return EmfMake<EMR_SETWORLDTRANSFORMRecord>();
    case EMR_MODIFYWORLDTRANSFORM:
        return EmfMake<EMR_MODIFYWORLDTRANSFORMRecord>();
    case EMR_SELECTOBJECT:
    case EMR_DELETEOBJECT:
    case EMR_SELECTPALETTE:
    case EMR_SETCOLORSPACE:
    case EMR_DELETECOLORSPACE:
        return EmfMake<EMFObjectIndexRecord>();
    case EMR_CREATEPEN:
        return EmfMake<EMR_CREATEPENRecord>();
    case EMR_CREATEBRUSHINDIRECT:
        return EmfMake<EMR_CREATEBRUSHINDIRECTRecord>();
    case EMR_ANGLEARC:
        return EmfMake<EMR_ANGLEARCRecord>();
    case EMR_ELLIPSE:
    case EMR_RECTANGLE:
        return EmfMake<EMFBoxRecord>();
    case EMR_ROUNDRECT:
        return EmfMake<EMR_ROUNDRECTRecord>();
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE:
    case EMR_ARCTO:
        return EmfMake<EMFArcRecord>();
    case EMR_CREATEPALETTE:
        return EmfMake<EMR_CREATEPALETTERecord>();
    case EMR_SETPALETTEENTRIES:
        return EmfFixed({ "ihPal", "Start", "NumberofEntries" });
    case EMR_RESIZEPALETTE:
        return EmfFixed({ "ihPal", "NumberOfEntries" });
    case EMR_COLORCORRECTPALETTE:
        return EmfFixed({ "ihPalette", "nFirstEntry", "nPalEntries" });
    case EMR_EXTFLOODFILL:
        return EmfMake<EMR_EXTFLOODFILLRecord>();
    case EMR_LINETO:
        return EmfMake<EMR_LINETORecord>();
    case EMR_BEGINPATH:
    case EMR_ENDPATH:
    case EMR_CLOSEFIGURE:
    case EMR_FLATTENPATH:
    case EMR_WIDENPATH:
    case EMR_ABORTPATH:
        return EmfMake<PathBracketRecordBase>();
    case EMR_FILLPATH:
    case EMR_STROKEANDFILLPATH:
    case EMR_STROKEPATH:
        return EmfMake<EMFPathDrawRecord>();
    case EMR_SELECTCLIPPATH:
        return EmfMake<EMR_SELECTCLIPPATHRecord>();
    case EMR_FILLRGN:
    case EMR_FRAMERGN:
    case EMR_INVERTRGN:
    case EMR_PAINTRGN:
        return EmfMake<EMFRegionRecord>();
    case EMR_EXTSELECTCLIPRGN:
        return EmfMake<EMR_EXTSELECTCLIPRGNRecord>();
    case EMR_BITBLT:
        return EMR_BITBLTRecord::Create();
    case EMR_STRETCHBLT:
        return EMR_STRETCHBLTRecord::Create();
    case EMR_MASKBLT:
        return EMR_MASKBLTRecord::Create();
    case EMR_PLGBLT:
        return EMR_PLGBLTRecord::Create();
    case EMR_SETDIBITSTODEVICE:
        return EMR_SETDIBITSTODEVICERecord::Create();
    case EMR_STRETCHDIBITS:
        return EMR_STRETCHDIBITSRecord::Create();
    case EMR_ALPHABLEND:
        return EMR_ALPHABLENDRecord::Create();
    case EMR_TRANSPARENTBLT:
        return EMR_TRANSPARENTBLTRecord::Create();
    case EMR_EXTCREATEFONTINDIRECTW:
        return EmfMake<EMR_EXTCREATEFONTINDIRECTWRecord>();
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW:
        // The byte and wide forms share a class; IsWide tells them apart when the text is read.
        return EmfMake<EMR_EXTTEXTOutWRecord>();
    case EMR_POLYTEXTOUTA:
    case EMR_POLYTEXTOUTW:
        return EmfMake<EMR_POLYTEXTOutWRecord>();
    case EMR_SMALLTEXTOUT:
        return EmfMake<EMR_SMALLTEXTOutRecord>();
    case EMR_GRADIENTFILL:
        return EmfMake<EMR_GRADIENTFILLRecord>();
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT:
        return EmfMake<EMR_CREATEDIBPATTERNBRUSHPTRecord>();
    case EMR_EXTCREATEPEN:
        return EmfMake<EMR_EXTCREATEPENRecord>();
    case EMR_DRAWESCAPE:
    case EMR_EXTESCAPE:
    case EMR_NAMEDESCAPE:
    case EMR_GLSRECORD:
    case EMR_GLSBOUNDEDRECORD:
        return EmfMake<EMFBytesRecord>();
    case EMR_SETICMPROFILEA:
    case EMR_SETICMPROFILEW:
    case EMR_COLORMATCHTOTARGETW:
    case EMR_SETLINKEDUFIS:
        return EmfMake<EMFProfileRecord>();
    case EMR_SETTEXTJUSTIFICATION:
        return EmfFixed({ "nBreakExtra", "nBreakCount" });
    case EMR_FORCEUFIMAPPING:
        return EmfFixed({ "Checksum", "Index" });
    case EMR_CREATECOLORSPACE:
    case EMR_CREATECOLORSPACEW:
    case EMR_PIXELFORMAT:
        // Held by type and size: nothing reads their fields.
        return EmfMake<StateRecordBase>();
    default:
        // Null leaves the choice to the caller, who still has the record's size and can pass over
        // it with SkipToEndOfRecord.
        return nullptr;
    }
}

} // namespace kelmo
