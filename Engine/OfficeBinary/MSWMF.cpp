/*
 * Reads the bytes of a Windows metafile's headers and records into typed objects and prints many
 * of them as text for a dump. A table maps a record's function code to a factory and a name. The
 * object it makes then reads its own size and function, and after them its fields through
 * ReadFields. Records made of plain numbers list their fields in VisitFields, which a reading
 * visitor walks, while those with counts, strings or bitmaps override ReadFields. Counts that size
 * a list are checked against the bytes left in the stream first, and a failed check is raised as
 * an exception rather than returned as false.
 */
#include "Engine/OfficeBinary/MSWMF.h"

#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <cstdlib>

namespace kelmo {

namespace {

// Raises Read Error unless count items of size bytes are left in the view,
// so nothing is allocated for bytes that are not there.
void RequireBytes(BaseBinaryInputStream& stream, uint64_t count, uint64_t size)
{
    // The product is taken in 64 bits, so a large 32-bit count can't wrap and pass: 0x40000000
    // entries of 4 bytes make 0x100000000, which would be 0 in 32 bits.
    if (count * size > stream.GetBytesRemaining())
        EngineException::RaiseReadError();
}

std::vector<uint8_t> ReadBytes(BaseBinaryInputStream& stream, uint32_t count)
{
    // The check has to come before the vector is built, since count comes from the file and could
    // otherwise ask for up to 4 GB.
    RequireBytes(stream, count, 1);
    std::vector<uint8_t> bytes(count);
    // An empty vector may give a null data pointer, so nothing is read for a count of zero and the
    // empty vector is returned.
    if (count)
        stream.ReadDataEx(bytes.data(), 0, count, true);
    return bytes;
}

// Fills each visited field from the stream at the moment it is visited, ignoring its name. The
// order of the calls in a VisitFields is therefore the byte layout of the record, and reordering
// them changes what is read. The stream is held by reference and must outlive the visitor.
class ReadingVisitor final : public WMFFieldVisitor {
public:
    explicit ReadingVisitor(BaseBinaryInputStream& stream) : m_stream(stream) { }
    void S16(const char*, int16_t& value) override { value = m_stream.ReadShort(); }
    void U16(const char*, uint16_t& value) override { value = m_stream.ReadUShort(); }
    void S32(const char*, int32_t& value) override { value = m_stream.ReadInt(); }
    void U32(const char*, uint32_t& value) override { value = m_stream.ReadUInt(); }

private:
    BaseBinaryInputStream& m_stream;
};

// Writes the low 24 bits as six upper-case digits after a '#', highest digit first. The top byte
// is dropped: 0x00CC0020 gives #CC0020.
std::string Hex6(uint32_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (int shift = 20; shift >= 0; shift -= 4)
        text += digits[(value >> shift) & 15];
    return text;
}

// Puts red in the highest byte so that the text reads in the usual order: Red 255, Green 128, Blue
// 0 gives #FF8000.
std::string ColorText(const ColorRef& color)
{
    return Hex6(uint32_t(color.Red) << 16 | uint32_t(color.Green) << 8 | color.Blue);
}

// Points are separated by one space, as in "(1,2) (3,4)". An empty list gives an empty string.
std::string PointsText(const std::vector<PointS>& points)
{
    std::string text;
    for (const PointS& point : points) {
        if (!text.empty())
            text += ' ';
        text += "(" + std::to_string(point.x) + "," + std::to_string(point.y) + ")";
    }
    return text;
}

// Bytes as text for the dump: printable ASCII as it stands, others \xNN.
std::string BytesText(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text = "\"";
    for (uint8_t byte : bytes) {
        // A quote or backslash in the data gets a backslash before it, so the closing quote stays
        // recognisable and a literal \x in the data can't be mistaken for an escaped byte.
        if (byte == '"' || byte == '\\') {
            text += '\\';
            text += char(byte);
        } else if (byte >= 0x20 && byte < 0x7F)
            text += char(byte);
        else {
            text += "\\x";
            // High digit first, and two digits even for small values: byte 10 becomes \x0a.
            text += digits[byte >> 4];
            text += digits[byte & 15];
        }
    }
    return text + "\"";
}

// Sums up a bitmap without its pixels. The last figure is the number of bytes kept, which can be
// less than the header describes. A 16 by 8 bitmap of 24 bits with a 40-byte header and all its
// rows gives "dib=40:16x8x24 compression=0 colors=0 bits=384".
std::string DIBText(const DeviceIndependentBitmap& dib)
{
    const BitmapInfoHeader& h = dib.DIBHeaderInfo;
    return "dib=" + std::to_string(h.HeaderSize) + ":" + std::to_string(h.Width) + "x" + std::to_string(h.Height) + "x"
        + std::to_string(h.BitCount) + " compression=" + std::to_string(h.Compression)
        + " colors=" + std::to_string(dib.ColorsUsed) + " bits=" + std::to_string(dib.BitmapBufferLen);
}

} // namespace

// ---- Structures ----

bool ColorRef::ReadFromStream(BaseBinaryInputStream& stream)
{
    Red = stream.ReadByte();
    Green = stream.ReadByte();
    Blue = stream.ReadByte();
    // The fourth byte is not kept, but it must be consumed or the next field would start one byte
    // early.
    stream.ReadByte();
    return true;
}

// The bytes run the other way from ColorRef: the flags come first, then blue, green and red.
bool PaletteEntry::ReadFromStream(BaseBinaryInputStream& stream)
{
    Values = stream.ReadByte();
    Blue = stream.ReadByte();
    Green = stream.ReadByte();
    Red = stream.ReadByte();
    return true;
}

// Here x comes before y, while many records store their own coordinates with y first. The two
// orders must not be merged.
bool PointS::ReadFromStream(BaseBinaryInputStream& stream)
{
    x = stream.ReadShort();
    y = stream.ReadShort();
    return true;
}

bool WMFRect::ReadFromStream(BaseBinaryInputStream& stream)
{
    Left = stream.ReadShort();
    Top = stream.ReadShort();
    Right = stream.ReadShort();
    Bottom = stream.ReadShort();
    return true;
}

// A quad is four bytes, blue first. The bitmap reader below doesn't call this for its colour
// table, because there an entry can also be three bytes long.
bool WMF_RGBQuad::ReadFromStream(BaseBinaryInputStream& stream)
{
    Blue = stream.ReadByte();
    Green = stream.ReadByte();
    Red = stream.ReadByte();
    Reserved = stream.ReadByte();
    return true;
}

bool Scan::ReadFromStream(BaseBinaryInputStream& stream)
{
    Count = stream.ReadUShort();
    Top = stream.ReadUShort();
    Bottom = stream.ReadUShort();
    // The extra one stands for the word that closes the scan after its lines. With Count 2 there
    // must be 6 more bytes: two lines and the closing word.
    RequireBytes(stream, uint64_t(Count) + 1, 2);
    ScanLines.resize(Count);
    for (uint16_t& line : ScanLines)
        line = stream.ReadUShort();
    // The closing word is read only to move past it and is not compared with Count.
    stream.ReadUShort();
    return true;
}

bool PolyPolygon_::ReadFromStream(BaseBinaryInputStream& stream)
{
    NumberOfPolygons = stream.ReadUShort();
    RequireBytes(stream, NumberOfPolygons, 2);
    aPointsPerPolygon.resize(NumberOfPolygons);
    // The total is built up from the counts, so it must start at zero even if the object is read
    // again.
    NumberOfPoints = 0;
    for (uint16_t& count : aPointsPerPolygon) {
        count = stream.ReadUShort();
        // The points of all polygons lie in one flat list. Counts of 3 and 4 give 7 points, and
        // the second polygon starts at index 3. The largest possible total, 65535 times 65535,
        // still fits in 32 unsigned bits.
        NumberOfPoints += count;
    }
    RequireBytes(stream, NumberOfPoints, 4);
    aPoints.resize(NumberOfPoints);
    for (PointS& point : aPoints)
        point.ReadFromStream(stream);
    return true;
}

// Eight bytes in all: the style, a four-byte colour and the hatch.
bool LogBrush::ReadFromStream(BaseBinaryInputStream& stream)
{
    BrushStyle = stream.ReadUShort();
    ColorRef_.ReadFromStream(stream);
    BrushHatch = stream.ReadUShort();
    return true;
}

// The width is stored as a point, so four bytes are read for it; the dump shows only its x.
bool Pen::ReadFromStream(BaseBinaryInputStream& stream)
{
    PenStyle_ = stream.ReadUShort();
    Width.ReadFromStream(stream);
    ColorRef_.ReadFromStream(stream);
    return true;
}

bool Palette::ReadFromStream(BaseBinaryInputStream& stream)
{
    Start = stream.ReadUShort();
    NumberOfEntries = stream.ReadUShort();
    // Each entry is four bytes, so 256 entries need 1024 bytes left in the stream.
    RequireBytes(stream, NumberOfEntries, 4);
    aPaletteEntries.resize(NumberOfEntries);
    for (PaletteEntry& entry : aPaletteEntries)
        entry.ReadFromStream(stream);
    return true;
}

// Reads 18 bytes of fixed fields, then the face name. The caller works out n, the size of the
// name's area, from the record's size, since the font itself doesn't store it.
bool Quv_Font::ReadFromStream(BaseBinaryInputStream& stream, uint32_t n)
{
    Height = stream.ReadShort();
    Width = stream.ReadShort();
    Escapement = stream.ReadShort();
    Orientation = stream.ReadShort();
    Weight_ = stream.ReadShort();
    Italic = stream.ReadByte() != 0;
    Underline_ = stream.ReadByte() != 0;
    StrikeOut = stream.ReadByte() != 0;
    CharSet = stream.ReadByte();
    OutPrecision = stream.ReadByte();
    ClipPrecision = stream.ReadByte();
    Quality = stream.ReadByte();
    PitchAndFamily_ = stream.ReadByte();
    // Clearing the whole array first means a name shorter than 32 bytes is followed by zeros,
    // which GetFacenameLength relies on to find its end.
    Facename.fill(0);
    // A longer area keeps its first 32 bytes; the record's end is found by
    // its size, not by this read.
    const uint32_t kept = std::min({ n, kFacenameLength, stream.GetBytesRemaining() });
    if (kept)
        stream.ReadDataEx(Facename.data(), 0, kept, true);
    return true;
}

// Counts up to the first zero byte or the end of the array, since a name that fills all 32 bytes
// has no terminator. "Arial" followed by a zero gives 5, whatever comes after.
uint32_t Quv_Font::GetFacenameLength() const
{
    uint32_t length = 0;
    while (length < kFacenameLength && Facename[length])
        ++length;
    return length;
}

bool WMFRegion::ReadFromStream(BaseBinaryInputStream& stream)
{
    nextInChain = stream.ReadShort();
    ObjectType = stream.ReadShort();
    ObjectCount = stream.ReadInt();
    RegionSize = stream.ReadShort();
    ScanCount = stream.ReadShort();
    maxScan = stream.ReadShort();
    BoundingRectangle.ReadFromStream(stream);
    // The count is signed. Zero or a negative value reads no scans and still succeeds.
    if (ScanCount > 0) {
        // Every scan is at least 8 bytes.
        RequireBytes(stream, uint64_t(ScanCount), 8);
        aScans.resize(size_t(ScanCount));
        for (Scan& scan : aScans)
            scan.ReadFromStream(stream);
    }
    return true;
}

// Adds up the length from what was read, without using the stored RegionSize. The 22 is the fixed
// part: 14 bytes of numbers and an 8-byte rectangle.
uint32_t WMFRegion::GetLength() const
{
    uint32_t length = 22;
    for (const Scan& scan : aScans)
        length += scan.GetLength();
    return length;
}

// Reads just the ten descriptive bytes. It is separate from ReadFromStream because a pattern brush
// record has other bytes between this header and its pixels.
bool Bitmap16::ReadHeader(BaseBinaryInputStream& stream)
{
    Type = stream.ReadShort();
    Width = stream.ReadShort();
    Height = stream.ReadShort();
    WidthBytes = stream.ReadShort();
    Planes = stream.ReadByte();
    BitsPixel = stream.ReadByte();
    return true;
}

bool Bitmap16::ReadFromStream(BaseBinaryInputStream& stream)
{
    ReadHeader(stream);
    // Rows are padded to whole 16-bit words: 17 pixels of 1 bit give (17 + 15) >> 4 = 2 words, or
    // 4 bytes. The casts through uint16_t keep a negative width from being sign-extended into a
    // huge 64-bit number.
    const uint64_t rowBytes = ((uint64_t(BitsPixel) * uint64_t(uint16_t(Width)) + 15) >> 4) * 2;
    // This is only an upper limit. It is cut to the bytes left in the stream, which also brings it
    // within 32 bits before the cast.
    const uint64_t length = rowBytes * uint64_t(uint16_t(Height));
    // The bits the record holds, up to the described length.
    Bits = ReadBytes(stream, uint32_t(std::min<uint64_t>(length, stream.GetBytesRemaining())));
    return true;
}

// Rows of a device-independent bitmap are padded to 32 bits, not 16 as in Bitmap16. Width 5 at 24
// bits in one plane is 120 bits, so (120 + 31) / 32 * 4 = 16 bytes. The width is widened before
// abs so the most negative value has a positive counterpart, and a plane count of zero is taken as
// one.
uint64_t DeviceIndependentBitmap::GetRowLength() const
{
    const uint64_t bits = uint64_t(uint32_t(std::abs(int64_t(DIBHeaderInfo.Width)))) * DIBHeaderInfo.BitCount
        * std::max<uint16_t>(DIBHeaderInfo.Planes, 1);
    return (bits + 31) / 32 * 4;
}

// Reads the header, the colour table and the pixels in that order. ColorUsage is not in these
// bytes: the owning record must set it before the call, because it decides how wide a colour table
// entry is.
bool DeviceIndependentBitmap::ReadFromStream(BaseBinaryInputStream& stream)
{
    BitmapInfoHeader& h = DIBHeaderInfo;
    h.HeaderSize = stream.ReadUInt();
    uint32_t tableEntries = 0;
    // The 12-byte header has 16-bit dimensions and no compression, image size or colour count, so
    // its table size follows from the bit depth alone.
    if (h.HeaderSize == 12) {
        h.Width = stream.ReadUShort();
        h.Height = stream.ReadUShort();
        h.Planes = stream.ReadUShort();
        h.BitCount = stream.ReadUShort();
        IsBitmapInfoHeader = false;
        // A depth of 8 gives 256 entries and 1 gives 2. Deeper pixels hold their colour directly
        // and have no table here.
        if (h.BitCount <= 8)
            tableEntries = 1u << h.BitCount;
    } else {
        // Any other size is read as the 40-byte header; the fields of a V4
        // or V5 header after it are skipped, never taken as colours.
        if (h.HeaderSize < 40)
            EngineException::RaiseReadError();
        h.Width = stream.ReadInt();
        h.Height = stream.ReadInt();
        h.Planes = stream.ReadUShort();
        h.BitCount = stream.ReadUShort();
        h.Compression = stream.ReadUInt();
        h.ImageSize = stream.ReadUInt();
        h.XPelsPerMeter = stream.ReadInt();
        h.YPelsPerMeter = stream.ReadInt();
        h.ColorUsed = stream.ReadUInt();
        h.ColorImportant = stream.ReadUInt();
        // For a header of 124 bytes, 84 are checked and skipped, which leaves the stream at the
        // colour table. The subtraction can't go below zero because sizes under 40 were refused
        // above.
        RequireBytes(stream, h.HeaderSize - 40, 1);
        stream.Skip(h.HeaderSize - 40);
        IsBitmapInfoHeader = true;
        // An explicit count wins over the bit depth: a 4-bit bitmap with ColorUsed 10 has 10
        // entries, and with ColorUsed 0 it has 16.
        if (h.ColorUsed)
            tableEntries = h.ColorUsed;
        else if (h.BitCount <= 8)
            tableEntries = 1u << h.BitCount;
        // The three masks of a bit-field bitmap follow a 40-byte header.
        if (h.HeaderSize == 40 && h.Compression == 3 && (h.BitCount == 16 || h.BitCount == 32))
            tableEntries += 3;
    }
    Is16BitColors = ColorUsage == kPalColors;
    // An entry is a 16-bit palette index, a quad, or three bytes after a 12-byte header. A table
    // of 256 entries thus takes 512, 1024 or 768 bytes. GetLength repeats this choice and must
    // stay in step with it.
    const uint32_t entrySize = Is16BitColors ? 2 : (IsBitmapInfoHeader ? 4 : 3);
    RequireBytes(stream, tableEntries, entrySize);
    // Any bit-field masks are counted here too and stored as the last part of the count's growth,
    // so this can exceed the header's own ColorUsed.
    ColorsUsed = tableEntries;
    if (Is16BitColors) {
        Colors16.resize(tableEntries);
        for (uint16_t& entry : Colors16)
            entry = stream.ReadUShort();
    } else {
        Colors.resize(tableEntries);
        for (WMF_RGBQuad& quad : Colors) {
            quad.Blue = stream.ReadByte();
            quad.Green = stream.ReadByte();
            quad.Red = stream.ReadByte();
            // Only quads have the fourth byte. Reading it for a three-byte entry would shift every
            // later colour and the pixels.
            if (entrySize == 4)
                quad.Reserved = stream.ReadByte();
        }
    }
    // With a 12-byte header, or compression 0, 3 or 11, the length is computed from the dimensions
    // and the stored ImageSize is ignored. For other compressions the dimensions don't tell the
    // size, so ImageSize is used. A negative height counts as many rows as a positive one.
    uint64_t length = 0;
    if (!IsBitmapInfoHeader || h.Compression == 0 || h.Compression == 3 || h.Compression == 11)
        length = GetRowLength() * uint64_t(std::abs(int64_t(h.Height)));
    else
        length = h.ImageSize;
    // The bits the record holds, up to the described length: a shorter
    // record keeps its bytes, and pixels past them are drawn white.
    BitmapBuffer = ReadBytes(stream, uint32_t(std::min<uint64_t>(length, stream.GetBytesRemaining())));
    // Holds the bytes actually kept, not the length described, so it always matches the buffer.
    BitmapBufferLen = uint32_t(BitmapBuffer.size());
    return true;
}

// Gives the bytes the bitmap takes up as read. HeaderSize covers the skipped part of a longer
// header too. A 40-byte header, 16 quads and 128 bytes of pixels give 40 + 64 + 128 = 232.
uint32_t DeviceIndependentBitmap::GetLength() const
{
    const uint32_t entrySize = Is16BitColors ? 2 : (IsBitmapInfoHeader ? 4 : 3);
    return DIBHeaderInfo.HeaderSize + ColorsUsed * entrySize + BitmapBufferLen;
}

// ---- Records ----

bool WMFRecordBase::ReadFromStream(BaseBinaryInputStream& stream)
{
    // Size and function must be stored before ReadFields runs, because some overrides use them:
    // the blits to tell whether a bitmap follows, the font to size its face name. RecordSize
    // counts 16-bit words and includes these six bytes.
    RecordSize = stream.ReadUInt();
    RecordFunction = stream.ReadUShort();
    return ReadFields(stream);
}

// The default for records whose fields are plain numbers. Records with data of variable length
// override it.
bool WMFRecordBase::ReadFields(BaseBinaryInputStream& stream)
{
    ReadingVisitor reader(stream);
    VisitFields(reader);
    return true;
}

// Chooses the header type from the first four bytes. For a placeable file only the placeable
// header is returned, and the stream is left just after it, where the ordinary header follows.
RefPtr<WMFControlRecordBase> WMFControlRecordBase::ReadHeader(BaseBinaryInputStream& stream)
{
    const uint32_t key = stream.ReadUInt();
    // Goes back so that the chosen header reads those four bytes again as its own fields. The
    // offset is absolute, so the metafile must start at offset 0 of this stream.
    stream.SetOffset(0);
    RefPtr<WMFControlRecordBase> header;
    if (key == META_PLACEABLERecord::kKey)
        header = META_PLACEABLERecord::Create();
    else
        header = META_HEADERRecord::Create();
    // A header whose read returns false is dropped and null is returned, so the caller must test
    // the result.
    if (!header->ReadFromStream(stream))
        return nullptr;
    return header;
}

// The header has no leading size and function like the drawing records, so its fields are read
// from the very first byte.
bool META_HEADERRecord::ReadFromStream(BaseBinaryInputStream& stream)
{
    ReadingVisitor reader(stream);
    VisitFields(reader);
    return true;
}

// Nine 16-bit words, 18 bytes in all. The file's size is split in two halves, the low one first.
void META_HEADERRecord::VisitFields(WMFFieldVisitor& v)
{
    v.U16("Type", Type);
    v.U16("HeaderSize", HeaderSize);
    v.U16("Version", Version_);
    v.U16("SizeLow", SizeLow);
    v.U16("SizeHigh", SizeHigh);
    v.U16("NumberOfObjects", NumberOfObjects);
    v.U32("MaxRecord", MaxRecord);
    v.U16("NumberOfMembers", NumberOfMembers);
}

// Like the ordinary header, this one has no size and function in front of its fields.
bool META_PLACEABLERecord::ReadFromStream(BaseBinaryInputStream& stream)
{
    ReadingVisitor reader(stream);
    VisitFields(reader);
    return true;
}

// The fields take 22 bytes. The checksum is read as a plain field and is not compared with the
// others here.
void META_PLACEABLERecord::VisitFields(WMFFieldVisitor& v)
{
    v.U32("Key", Key);
    v.U16("HWmf", HWmf);
    v.S16("Left", BoundingBox.Left);
    v.S16("Top", BoundingBox.Top);
    v.S16("Right", BoundingBox.Right);
    v.S16("Bottom", BoundingBox.Bottom);
    v.U16("Inch", Inch);
    v.U32("Reserved", Reserved);
    v.U16("Checksum", Checksum);
}

// Defines reading and dumping for records that hold a colour and then a point, y before x. The
// coordinate names are parameters because they also become the labels in the dump. HasMode is a
// constant, but the line that sets Mode is compiled even when it is false, so every class used
// here needs a member Mode.
#define KELMO_WMF_COLOR_POINT_READ(Class, YName, XName, HasMode)                                                       \
    bool Class::ReadFields(BaseBinaryInputStream& stream)                                                              \
    {                                                                                                                  \
        if (HasMode)                                                                                                   \
            Mode = stream.ReadUShort();                                                                                \
        ColorRef_.ReadFromStream(stream);                                                                              \
        YName = stream.ReadShort();                                                                                    \
        XName = stream.ReadShort();                                                                                    \
        return true;                                                                                                   \
    }                                                                                                                  \
    std::string Class::DescribeExtra() const                                                                           \
    {                                                                                                                  \
        return std::string(HasMode ? "Mode=" + std::to_string(Mode) + " " : "") + "ColorRef=" + ColorText(ColorRef_)   \
            + " " #YName "=" + std::to_string(YName) + " " #XName "=" + std::to_string(XName);                         \
    }

KELMO_WMF_COLOR_POINT_READ(META_EXTFLOODFILLRecord, Y, X, true)
KELMO_WMF_COLOR_POINT_READ(META_FLOODFILLRecord, YStart, XStart, false)
KELMO_WMF_COLOR_POINT_READ(META_SETPIXELRecord, Y, X, false)
#undef KELMO_WMF_COLOR_POINT_READ

#define KELMO_WMF_COLOR_READ(Class)                                                                                    \
    bool Class::ReadFields(BaseBinaryInputStream& stream)                                                              \
    {                                                                                                                  \
        return ColorRef_.ReadFromStream(stream);                                                                       \
    }                                                                                                                  \
    std::string Class::DescribeExtra() const                                                                           \
    {                                                                                                                  \
        return "ColorRef=" + ColorText(ColorRef_);                                                                     \
    }

KELMO_WMF_COLOR_READ(META_SETBKCOLORRecord)
KELMO_WMF_COLOR_READ(META_SETTEXTCOLORRecord)
#undef KELMO_WMF_COLOR_READ

namespace {
// Shared by the three palette records. It prints the start and the count but not the entries.
std::string PaletteText(const Palette& palette)
{
    return "Start=" + std::to_string(palette.Start) + " NumberOfEntries=" + std::to_string(palette.NumberOfEntries);
}
} // namespace

std::string META_ANIMATEPALETTERecord::DescribeExtra() const
{
    return PaletteText(Palette_);
}
std::string META_SETPALENTRIESRecord::DescribeExtra() const
{
    return PaletteText(Palette_);
}
std::string META_CREATEPALETTERecord::DescribeExtra() const
{
    return PaletteText(Palette_);
}

// The count is signed, and zero or a negative value reads no points and still succeeds, unlike a
// string's negative length, which is refused. Three points need 12 bytes left in the stream.
#define KELMO_WMF_POINTS_READ(Class)                                                                                   \
    bool Class::ReadFields(BaseBinaryInputStream& stream)                                                              \
    {                                                                                                                  \
        NumberofPoints = stream.ReadShort();                                                                           \
        if (NumberofPoints > 0) {                                                                                      \
            RequireBytes(stream, uint64_t(NumberofPoints), 4);                                                         \
            aPoints.resize(size_t(NumberofPoints));                                                                    \
            for (PointS & point : aPoints)                                                                             \
                point.ReadFromStream(stream);                                                                          \
        }                                                                                                              \
        return true;                                                                                                   \
    }                                                                                                                  \
    std::string Class::DescribeExtra() const                                                                           \
    {                                                                                                                  \
        return "points=" + PointsText(aPoints);                                                                        \
    }

KELMO_WMF_POINTS_READ(META_POLYLINERecord)
KELMO_WMF_POINTS_READ(META_POLYGONRecord)
#undef KELMO_WMF_POINTS_READ

std::string META_POLYPOLYGONRecord::DescribeExtra() const
{
    std::string text = "NumberOfPolygons=" + std::to_string(PolyPolygon.NumberOfPolygons) + " counts=";
    // The counts are joined with commas, as in "3,4", and show how to split the flat list of
    // points printed after them.
    for (size_t i = 0; i < PolyPolygon.aPointsPerPolygon.size(); ++i)
        text += (i ? "," : "") + std::to_string(PolyPolygon.aPointsPerPolygon[i]);
    return text + " points=" + PointsText(PolyPolygon.aPoints);
}

namespace {
// A string of length bytes and its pad byte; a negative length is refused
// (the record fails to read) before anything is allocated.
std::vector<uint8_t> ReadString(BaseBinaryInputStream& stream, int16_t length)
{
    if (length < 0)
        EngineException::RaiseReadError();
    // The cast keeps the value because negative lengths were refused just above.
    std::vector<uint8_t> bytes = ReadBytes(stream, uint32_t(length));
    // Strings are padded to an even length so that the next field starts on a word. A length of 5
    // takes 6 bytes; a length of 6 has no pad. The pad is not part of the returned bytes.
    if (length & 1)
        stream.ReadByte();
    return bytes;
}
} // namespace

// The position comes after the string, so it is found only once the string and its pad have been
// consumed.
bool META_TEXTOutRecord::ReadFields(BaseBinaryInputStream& stream)
{
    StringLength = stream.ReadShort();
    String_ = ReadString(stream, StringLength);
    YStart = stream.ReadShort();
    XStart = stream.ReadShort();
    return true;
}

std::string META_TEXTOutRecord::DescribeExtra() const
{
    return "StringLength=" + std::to_string(StringLength) + " String=" + BytesText(String_)
        + " YStart=" + std::to_string(YStart) + " XStart=" + std::to_string(XStart);
}

// Unlike META_TEXTOutRecord, the position comes first here, and an optional rectangle and optional
// character spacing surround the string.
bool META_EXTTEXTOutRecord::ReadFields(BaseBinaryInputStream& stream)
{
    Y = stream.ReadShort();
    X = stream.ReadShort();
    StringLength = stream.ReadShort();
    fwOpts = stream.ReadUShort();
    // The rectangle is in the record only when one of these two options is set. Otherwise the
    // bytes that follow are already the string.
    HasRectangle = (fwOpts & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
    if (HasRectangle)
        Rectangle.ReadFromStream(stream);
    String_ = ReadString(stream, StringLength);
    // The spacing is there when the record holds it whole.
    if (StringLength > 0 && stream.GetBytesRemaining() >= 2 * uint32_t(StringLength)) {
        // There is one spacing value of 2 bytes per character byte, so a length of 5 needs 10
        // bytes. With fewer left, Dx stays as it was and the read still succeeds. The test counts
        // what is left in the stream, so it speaks for the record only if the stream ends with it.
        Dx.resize(size_t(StringLength));
        for (int16_t& dx : Dx)
            dx = stream.ReadShort();
    }
    return true;
}

std::string META_EXTTEXTOutRecord::DescribeExtra() const
{
    std::string text = "Y=" + std::to_string(Y) + " X=" + std::to_string(X)
        + " StringLength=" + std::to_string(StringLength) + " fwOpts=" + std::to_string(fwOpts);
    // The rectangle is printed only when it was read, so its default values don't look like data.
    if (HasRectangle)
        text += " Rectangle=" + std::to_string(Rectangle.Left) + "," + std::to_string(Rectangle.Top) + ","
            + std::to_string(Rectangle.Right) + "," + std::to_string(Rectangle.Bottom);
    text += " String=" + BytesText(String_);
    if (!Dx.empty()) {
        text += " Dx=";
        for (size_t i = 0; i < Dx.size(); ++i)
            text += (i ? "," : "") + std::to_string(Dx[i]);
    }
    return text;
}

bool WMFBltRecord::ReadFields(BaseBinaryInputStream& stream)
{
    // The high byte of the function code is the parameter count in words. A record of exactly that
    // many words plus the 3 words of size and function has no room for a bitmap. With a high byte
    // of 9, a RecordSize of 12 means no bitmap.
    WithoutBitmap = RecordSize == uint32_t(RecordFunction >> 8) + 3;
    RasterOperation = stream.ReadUInt();
    // Only the stretching blits store a source size of their own, and it comes before the source
    // position.
    if (IsStretch()) {
        SrcHeight = stream.ReadShort();
        SrcWidth = stream.ReadShort();
    }
    YSrc = stream.ReadShort();
    XSrc = stream.ReadShort();
    // The form without a bitmap has an unused word here. It must be consumed or the four
    // destination fields would all shift.
    if (WithoutBitmap)
        stream.ReadUShort();
    DestHeight = stream.ReadShort();
    DestWidth = stream.ReadShort();
    YDest = stream.ReadShort();
    XDest = stream.ReadShort();
    // A plain blit doesn't scale, so the source takes the destination's size. This has to come
    // after the destination has been read.
    if (!IsStretch()) {
        SrcHeight = DestHeight;
        SrcWidth = DestWidth;
    }
    // Nothing follows the fields in this form, so the target is left untouched.
    if (WithoutBitmap)
        return true;
    return ReadTarget(stream);
}

std::string WMFBltRecord::DescribeExtra() const
{
    // Reuses the colour formatter and cuts off its '#'. Only the low 24 bits are shown: 0x00CC0020
    // prints as CC0020.
    std::string text = "RasterOperation=" + Hex6(RasterOperation).substr(1);
    if (IsStretch())
        text += " SrcHeight=" + std::to_string(SrcHeight) + " SrcWidth=" + std::to_string(SrcWidth);
    text += " YSrc=" + std::to_string(YSrc) + " XSrc=" + std::to_string(XSrc);
    text += " Height=" + std::to_string(DestHeight) + " Width=" + std::to_string(DestWidth)
        + " YDest=" + std::to_string(YDest) + " XDest=" + std::to_string(XDest);
    if (WithoutBitmap)
        return text + " WithoutBitmap";
    // Both kinds of DIB blit keep their bitmap in a Target of their own class, so the type is
    // tested to reach it. Other blits print their fields only.
    if (const auto* dib = dynamic_cast<const META_DIBBITBLTRecord*>(this))
        return text + " " + DIBText(dib->Target);
    if (const auto* dib = dynamic_cast<const META_DIBSTRETCHBLTRecord*>(this))
        return text + " " + DIBText(dib->Target);
    return text;
}

void META_STRETCHDIBRecord::VisitFields(WMFFieldVisitor& v)
{
    v.U32("RasterOperation", RasterOperation);
    v.U16("ColorUsage", ColorUsage);
    v.S16("SrcHeight", SrcHeight);
    v.S16("SrcWidth", SrcWidth);
    v.S16("YSrc", YSrc);
    v.S16("XSrc", XSrc);
    v.S16("DestHeight", DestHeight);
    v.S16("DestWidth", DestWidth);
    v.S16("yDst", yDst);
    v.S16("xDst", xDst);
}

bool META_STRETCHDIBRecord::ReadFields(BaseBinaryInputStream& stream)
{
    ReadingVisitor reader(stream);
    // The fields must be visited before ColorUsage is passed on. Sixteen colours take 32 bytes as
    // palette indexes but 64 as quads, so a wrong usage would misplace the pixels.
    VisitFields(reader);
    // The record's colour usage governs its bitmap's colour table.
    DIB.ColorUsage = ColorUsage;
    return DIB.ReadFromStream(stream);
}

std::string META_STRETCHDIBRecord::DescribeExtra() const
{
    return DIBText(DIB);
}

// Nine unsigned words, 18 bytes, with the bitmap directly after them.
void META_SETDIBTODEVRecord::VisitFields(WMFFieldVisitor& v)
{
    v.U16("ColorUsage", ColorUsage);
    v.U16("ScanCount", ScanCount);
    v.U16("StartScan", StartScan);
    v.U16("yDib", yDib);
    v.U16("xDib", xDib);
    v.U16("Height", Height);
    v.U16("Width", Width);
    v.U16("yDest", yDest);
    v.U16("xDest", xDest);
}

bool META_SETDIBTODEVRecord::ReadFields(BaseBinaryInputStream& stream)
{
    ReadingVisitor reader(stream);
    VisitFields(reader);
    // Has to be set between reading the fields and reading the bitmap, as the bitmap can't learn
    // the usage from its own bytes.
    DIB.ColorUsage = ColorUsage;
    return DIB.ReadFromStream(stream);
}

std::string META_SETDIBTODEVRecord::DescribeExtra() const
{
    return DIBText(DIB);
}

std::string META_CREATEBRUSHINDIRECTRecord::DescribeExtra() const
{
    return "BrushStyle=" + std::to_string(LogBrush_.BrushStyle) + " ColorRef=" + ColorText(LogBrush_.ColorRef_)
        + " BrushHatch=" + std::to_string(LogBrush_.BrushHatch);
}

std::string META_CREATEPENINDIRECTRecord::DescribeExtra() const
{
    // Only x of the width is shown; y is read but left out.
    return "PenStyle=" + std::to_string(Pen_.PenStyle_) + " Width=" + std::to_string(Pen_.Width.x)
        + " ColorRef=" + ColorText(Pen_.ColorRef_);
}

// RecordSize counts words, so it is doubled, and the 6 bytes of size and function and the fixed
// font fields are taken off. A RecordSize of 28 gives 56 - 6 - 18 = 32 bytes of name. Below 12
// words the subtraction would wrap, so the area is then taken as zero.
bool META_CREATEFONTINDIRECTRecord::ReadFields(BaseBinaryInputStream& stream)
{
    // The face name is every byte the record holds after the fixed fields.
    const uint32_t area = RecordSize >= 12 ? RecordSize * 2 - 6 - Quv_Font::kFixedLength : 0;
    return Font_.ReadFromStream(stream, area);
}

std::string META_CREATEFONTINDIRECTRecord::DescribeExtra() const
{
    // The name is printed only up to its first zero byte, so leftovers behind the terminator don't
    // appear in the dump.
    const Quv_Font& f = Font_;
    return "Height=" + std::to_string(f.Height) + " Width=" + std::to_string(f.Width)
        + " Escapement=" + std::to_string(f.Escapement) + " Orientation=" + std::to_string(f.Orientation)
        + " Weight=" + std::to_string(f.Weight_) + " Italic=" + std::to_string(f.Italic)
        + " Underline=" + std::to_string(f.Underline_) + " StrikeOut=" + std::to_string(f.StrikeOut)
        + " CharSet=" + std::to_string(f.CharSet) + " Facename="
        + BytesText(std::vector<uint8_t>(f.Facename.begin(), f.Facename.begin() + f.GetFacenameLength()));
}

std::string META_CREATEREGIONRecord::DescribeExtra() const
{
    const WMFRect& r = Region_.BoundingRectangle;
    return "ScanCount=" + std::to_string(Region_.ScanCount) + " BoundingRectangle=" + std::to_string(r.Left) + ","
        + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," + std::to_string(r.Bottom);
}

bool META_CREATEPATTERNBRUSHRecord::ReadFields(BaseBinaryInputStream& stream)
{
    // Only the header is read, because the pixels don't follow it directly. Four bytes and then 18
    // more are passed over, so the pattern starts 32 bytes into the record's fields.
    Bitmap16_.ReadHeader(stream);
    stream.ReadUInt();
    RequireBytes(stream, 18, 1);
    stream.Skip(18);
    // The same word-padded row length as in Bitmap16: 8 by 8 pixels of 1 bit give one word per
    // row, 16 bytes in all.
    PatternLen = uint32_t(((uint64_t(Bitmap16_.BitsPixel) * uint64_t(uint16_t(Bitmap16_.Width)) + 15) >> 4) * 2
        * uint64_t(uint16_t(Bitmap16_.Height)));
    // The pattern must be there in full. A short one raises a read error, whereas
    // Bitmap16::ReadFromStream keeps whatever bytes are left.
    Pattern_ = ReadBytes(stream, PatternLen);
    return true;
}

std::string META_CREATEPATTERNBRUSHRecord::DescribeExtra() const
{
    return "Width=" + std::to_string(Bitmap16_.Width) + " Height=" + std::to_string(Bitmap16_.Height)
        + " BitsPixel=" + std::to_string(Bitmap16_.BitsPixel) + " PatternLen=" + std::to_string(PatternLen);
}

bool META_DIBCREATEPATTERNBRUSHRecord::ReadFields(BaseBinaryInputStream& stream)
{
    Style__ = stream.ReadUShort();
    ColorUsage = stream.ReadUShort();
    // The usage is stored in the record ahead of the bitmap and must reach Target before it is
    // read.
    Target.ColorUsage = ColorUsage;
    return Target.ReadFromStream(stream);
}

std::string META_DIBCREATEPATTERNBRUSHRecord::DescribeExtra() const
{
    return DIBText(Target);
}

// The data is kept as raw bytes whatever the escape function is. A ByteCount_ larger than what is
// left raises a read error.
bool META_ESCAPERecord::ReadFields(BaseBinaryInputStream& stream)
{
    EscapeFunction = stream.ReadUShort();
    ByteCount_ = stream.ReadUShort();
    EscapeData = ReadBytes(stream, ByteCount_);
    return true;
}

// ---- Dispatch ----

namespace {

// One row of the dispatch table. The name is a string literal, so the pointer stays valid for the
// whole run.
struct RecordEntry {
    uint16_t function;
    const char* name;
    RefPtr<WMFRecordBase> (*create)();
};

// Gives every record class a factory of the same signature, so that the table can hold them as
// plain function pointers.
template <typename T> RefPtr<WMFRecordBase> Make()
{
    return T::Create();
}

// The name is made from the constant as it is spelled in the row, so the code and its name in the
// dump can't drift apart.
#define KELMO_WMF_ENTRY(Type, Class)                                                                                   \
    {                                                                                                                  \
        Type, #Type, &Make<Class>                                                                                      \
    }

// A new record class must have a row here to be created or named. The first matching row is used,
// so a second row with the same code would never be reached.
const RecordEntry kRecordEntries[] = {
    KELMO_WMF_ENTRY(META_EOF, META_EOFRecord),
    KELMO_WMF_ENTRY(META_REALIZEPALETTE, META_REALIZEPALETTERecord),
    KELMO_WMF_ENTRY(META_SETPALENTRIES, META_SETPALENTRIESRecord),
    KELMO_WMF_ENTRY(META_SETBKMODE, META_SETBKMODERecord),
    KELMO_WMF_ENTRY(META_SETMAPMODE, META_SETMAPMODERecord),
    KELMO_WMF_ENTRY(META_SETROP2, META_SETROP2Record),
    KELMO_WMF_ENTRY(META_SETRELABS, META_SETRELABSRecord),
    KELMO_WMF_ENTRY(META_SETPOLYFILLMODE, META_SETPOLYFILLMODERecord),
    KELMO_WMF_ENTRY(META_SETSTRETCHBLTMODE, META_SETSTRETCHBLTMODERecord),
    KELMO_WMF_ENTRY(META_SETTEXTCHAREXTRA, META_SETTEXTCHAREXTRARecord),
    KELMO_WMF_ENTRY(META_RESTOREDC, META_RESTOREDCRecord),
    KELMO_WMF_ENTRY(META_RESIZEPALETTE, META_RESIZEPALETTERecord),
    KELMO_WMF_ENTRY(META_DIBCREATEPATTERNBRUSH, META_DIBCREATEPATTERNBRUSHRecord),
    KELMO_WMF_ENTRY(META_SETLAYOUT, META_SETLAYOutRecord),
    KELMO_WMF_ENTRY(META_SETBKCOLOR, META_SETBKCOLORRecord),
    KELMO_WMF_ENTRY(META_SETTEXTCOLOR, META_SETTEXTCOLORRecord),
    KELMO_WMF_ENTRY(META_OFFSETVIEWPORTORG, META_OFFSETVIEWPORTORGRecord),
    KELMO_WMF_ENTRY(META_LINETO, META_LINETORecord),
    KELMO_WMF_ENTRY(META_MOVETO, META_MOVETORecord),
    KELMO_WMF_ENTRY(META_OFFSETCLIPRGN, META_OFFSETCLIPRGNRecord),
    KELMO_WMF_ENTRY(META_FILLREGION, META_FILLREGIONRecord),
    KELMO_WMF_ENTRY(META_SETMAPPERFLAGS, META_SETMAPPERFLAGSRecord),
    KELMO_WMF_ENTRY(META_SELECTPALETTE, META_SELECTPALETTERecord),
    KELMO_WMF_ENTRY(META_POLYGON, META_POLYGONRecord),
    KELMO_WMF_ENTRY(META_POLYLINE, META_POLYLINERecord),
    KELMO_WMF_ENTRY(META_SETTEXTJUSTIFICATION, META_SETTEXTJUSTIFICATIONRecord),
    KELMO_WMF_ENTRY(META_SETWINDOWORG, META_SETWINDOWORGRecord),
    KELMO_WMF_ENTRY(META_SETWINDOWEXT, META_SETWINDOWEXTRecord),
    KELMO_WMF_ENTRY(META_SETVIEWPORTORG, META_SETVIEWPORTORGRecord),
    KELMO_WMF_ENTRY(META_SETVIEWPORTEXT, META_SETVIEWPORTEXTRecord),
    KELMO_WMF_ENTRY(META_OFFSETWINDOWORG, META_OFFSETWINDOWORGRecord),
    KELMO_WMF_ENTRY(META_SCALEWINDOWEXT, META_SCALEWINDOWEXTRecord),
    KELMO_WMF_ENTRY(META_SCALEVIEWPORTEXT, META_SCALEVIEWPORTEXTRecord),
    KELMO_WMF_ENTRY(META_EXCLUDECLIPRECT, META_EXCLUDECLIPRECTRecord),
    KELMO_WMF_ENTRY(META_INTERSECTCLIPRECT, META_INTERSECTCLIPRECTRecord),
    KELMO_WMF_ENTRY(META_ELLIPSE, META_ELLIPSERecord),
    KELMO_WMF_ENTRY(META_FLOODFILL, META_FLOODFILLRecord),
    KELMO_WMF_ENTRY(META_FRAMEREGION, META_FRAMEREGIONRecord),
    KELMO_WMF_ENTRY(META_ANIMATEPALETTE, META_ANIMATEPALETTERecord),
    KELMO_WMF_ENTRY(META_TEXTOUT, META_TEXTOutRecord),
    KELMO_WMF_ENTRY(META_POLYPOLYGON, META_POLYPOLYGONRecord),
    KELMO_WMF_ENTRY(META_EXTFLOODFILL, META_EXTFLOODFILLRecord),
    KELMO_WMF_ENTRY(META_RECTANGLE, META_RECTANGLERecord),
    KELMO_WMF_ENTRY(META_SETPIXEL, META_SETPIXELRecord),
    KELMO_WMF_ENTRY(META_ROUNDRECT, META_ROUNDRECTRecord),
    KELMO_WMF_ENTRY(META_PATBLT, META_PATBLTRecord),
    KELMO_WMF_ENTRY(META_SAVEDC, META_SAVEDCRecord),
    KELMO_WMF_ENTRY(META_PIE, META_PIERecord),
    KELMO_WMF_ENTRY(META_STRETCHBLT, META_STRETCHBLTRecord),
    KELMO_WMF_ENTRY(META_ESCAPE, META_ESCAPERecord),
    KELMO_WMF_ENTRY(META_INVERTREGION, META_INVERTREGIONRecord),
    KELMO_WMF_ENTRY(META_PAINTREGION, META_PAINTREGIONRecord),
    KELMO_WMF_ENTRY(META_SELECTCLIPREGION, META_SELECTCLIPREGIONRecord),
    KELMO_WMF_ENTRY(META_SELECTOBJECT, META_SELECTOBJECTRecord),
    KELMO_WMF_ENTRY(META_SETTEXTALIGN, META_SETTEXTALIGNRecord),
    KELMO_WMF_ENTRY(META_ARC, META_ARCRecord),
    KELMO_WMF_ENTRY(META_CHORD, META_CHORDRecord),
    KELMO_WMF_ENTRY(META_BITBLT, META_BITBLTRecord),
    KELMO_WMF_ENTRY(META_EXTTEXTOUT, META_EXTTEXTOutRecord),
    KELMO_WMF_ENTRY(META_SETDIBTODEV, META_SETDIBTODEVRecord),
    KELMO_WMF_ENTRY(META_DIBBITBLT, META_DIBBITBLTRecord),
    KELMO_WMF_ENTRY(META_DIBSTRETCHBLT, META_DIBSTRETCHBLTRecord),
    KELMO_WMF_ENTRY(META_STRETCHDIB, META_STRETCHDIBRecord),
    KELMO_WMF_ENTRY(META_DELETEOBJECT, META_DELETEOBJECTRecord),
    KELMO_WMF_ENTRY(META_CREATEPALETTE, META_CREATEPALETTERecord),
    KELMO_WMF_ENTRY(META_CREATEPATTERNBRUSH, META_CREATEPATTERNBRUSHRecord),
    KELMO_WMF_ENTRY(META_CREATEPENINDIRECT, META_CREATEPENINDIRECTRecord),
    KELMO_WMF_ENTRY(META_CREATEFONTINDIRECT, META_CREATEFONTINDIRECTRecord),
    KELMO_WMF_ENTRY(META_CREATEBRUSHINDIRECT, META_CREATEBRUSHINDIRECTRecord),
    KELMO_WMF_ENTRY(META_CREATEREGION, META_CREATEREGIONRecord),
};
#undef KELMO_WMF_ENTRY

// Compares the full 16-bit code, one row after another, so the order of the rows doesn't affect
// the result as long as the codes differ.
const RecordEntry* FindEntry(uint16_t function)
{
    for (const RecordEntry& entry : kRecordEntries) {
        if (entry.function == function)
            return &entry;
    }
    return nullptr;
}

} // namespace

// Returns a record not yet read, or null for a code that is not in the table. The record's
// ReadFromStream reads the size and function itself, so the stream must stand at the record's
// start, not after the code used for this lookup.
RefPtr<WMFRecordBase> CreateWMFRecord(uint16_t recordFunction)
{
    const RecordEntry* entry = FindEntry(recordFunction);
    return entry ? entry->create() : nullptr;
}

// An unknown code gives a null pointer, not an empty string, so test the result before building a
// std::string from it.
const char* WMFRecordName(uint16_t recordFunction)
{
    const RecordEntry* entry = FindEntry(recordFunction);
    return entry ? entry->name : nullptr;
}

} // namespace kelmo
