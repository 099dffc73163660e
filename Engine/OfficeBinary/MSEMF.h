/*
 * Declares the in-memory forms of the metafile's records and the one reading path they share.
 * EMFRecordBase::ReadFromStream takes the type, the size and the fixed fields, which VisitFields
 * lists, and then the variable parts, which ReadVariable fetches. That order is fixed, because the
 * counts and offsets ReadVariable works from are themselves fixed fields. The dump uses the same
 * VisitFields, and DescribeExtra adds the variable parts as text. CreateEMFRecord picks a class
 * from the type number, while ReadHeader and CreateComment have to look at the record's content
 * first. Several classes serve more than one type, so Type_ still tells their records apart
 * afterwards.
 */
#pragma once

// The Enhanced Metafile's structures and records, each reading itself in the
// published byte layout, little-endian, with the published field names.
//
// Contract of the reads: a record reads inside its own view, the Size_
// bytes the reader cut for it (clamped to the data), so no read and no
// offset (offBmi, offBits, offString, offDx, offDescription) leaves the
// record; a read that runs short raises Read Error. Every variable part is
// checked against the bytes of the view in 64-bit arithmetic before
// anything is allocated for it, so sums such as cbBmi + cbBits cannot wrap.
//
// EMF+ records, spool records, embedded Windows metafiles, escapes and
// OpenGL data are kept as bytes and never interpreted.

#include "Engine/OfficeBinary/MSWMF.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

// What the dump and the reader share: one call per fixed field, in stream
// order, so the field list is written once per record. Begin and End
// bracket an embedded structure's fields.
class EMFFieldVisitor {
public:
    virtual ~EMFFieldVisitor() = default;
    // The value is passed by non-const reference so that one field list works both ways: a reading
    // visitor stores into the field, and a dumping visitor only looks at it. The width in the
    // method's name is the width in the stream, so choosing the wrong call shifts every field
    // after it.
    virtual void U8(const char* name, uint8_t& value) = 0;
    virtual void U16(const char* name, uint16_t& value) = 0;
    virtual void S32(const char* name, int32_t& value) = 0;
    virtual void U32(const char* name, uint32_t& value) = 0;
    virtual void F32(const char* name, float& value) = 0;
    // Begin and End do nothing unless overridden, because they mark nesting only and take no bytes
    // from the stream. A visitor that needs just the flat run of fields can ignore them.
    virtual void Begin(const char*) { }
    virtual void End() { }
};

// ---- Structures ----

struct RectL {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    void Visit(EMFFieldVisitor& v);
    // Counts stream bytes, here four fields of 4 bytes. The GetLength() of the other structures
    // counts the same way, so it should not be replaced by sizeof, which may include padding.
    static uint32_t GetLength() { return 16; }
};

struct PointL {
    int32_t x = 0, y = 0;
    void Visit(EMFFieldVisitor& v);
    static uint32_t GetLength() { return 8; }
};

// The two values are unsigned, unlike those of PointL, so four stored bytes of FF come out as
// 4294967295 and not as -1.
struct SizeL {
    uint32_t cx = 0, cy = 0;
    void Visit(EMFFieldVisitor& v);
    static uint32_t GetLength() { return 8; }
};

struct XForm {
    // The default is all zeros, not the identity. A transform that was never filled in has the
    // determinant 0 * 0 - 0 * 0 = 0 and so fails IsUsable(), which callers should ask before they
    // invert or apply it.
    float M11 = 0, M12 = 0, M21 = 0, M22 = 0, Dx = 0, Dy = 0;
    void Visit(EMFFieldVisitor& v);
    static uint32_t GetLength() { return 24; }
    // All six values finite and the linear part invertible.
    bool IsUsable() const;
};

// The body common to all three header classes. It follows the 8 bytes of Type_ and Size_, so it
// ends 8 + 80 = 88 bytes into the record, which is the length of the plain header.
struct EMFHeader {
    RectL Bounds, Frame_;
    uint32_t RecordSignature = 0, Version_ = 0, Bytes = 0, Records_ = 0, Handles = 0;
    uint32_t nDescription = 0, offDescription = 0, nPalEntries = 0;
    SizeL Device, Millimeters;
    void Visit(EMFFieldVisitor& v);
    static uint32_t GetLength() { return 80; }
};

// Follows the 88 bytes of the plain header and ends at 88 + 12 = 100. offPixelFormat counts from
// the start of the header record, not from this structure.
struct HeaderExtension1 {
    uint32_t cbPixelFormat = 0, offPixelFormat = 0, bOpenGL = 0;
    void Visit(EMFFieldVisitor& v);
    static uint32_t GetLength() { return 12; }
};

// Takes bytes 100 to 107 of the header record, so a header with both extensions is 108 bytes long.
// It gives the device size in micrometres, finer than the whole millimetres of EMFHeader.
struct HeaderExtension2 {
    uint32_t MicrometersX = 0, MicrometersY = 0;
    void Visit(EMFFieldVisitor& v);
    static uint32_t GetLength() { return 8; }
};

struct LogBrushEx {
    uint32_t BrushStyle = 0;
    ColorRef Color_;
    // What this means depends on BrushStyle. A hatched brush takes its pattern from here, while a
    // solid brush ignores it.
    uint32_t BrushHatch = 0;
    void Visit(EMFFieldVisitor& v);
    static uint32_t GetLength() { return 12; }
};

struct LogPen {
    uint32_t PenStyle_ = 0;
    // A point, though a pen has only one width: GDI uses the first coordinate and ignores the
    // second. The field still takes 8 bytes, which gives 4 + 8 + 4 = 16 for the structure.
    PointL Width;
    ColorRef ColorRef_;
    void Visit(EMFFieldVisitor& v);
    static uint32_t GetLength() { return 16; }
};

struct LogPenEx {
    uint32_t PenStyle_ = 0, Width = 0, BrushStyle = 0;
    ColorRef ColorRef_;
    uint32_t BrushHatch = 0, NumStyleEntries = 0;
    // Read only for PS_USERSTYLE pens.
    std::vector<uint32_t> StyleEntry;
    void Visit(EMFFieldVisitor& v);
    // Has to run after Visit, since PenStyle_ decides whether there are style entries at all and
    // NumStyleEntries says how many.
    void ReadVariable(BaseBinaryInputStream& stream);
    // Goes by the entries actually held and not by NumStyleEntries. Before ReadVariable, or for a
    // pen that is not PS_USERSTYLE, the result is 24; with three dash entries it is 24 + 4 * 3 =
    // 36.
    uint32_t GetLength() const { return 24 + 4 * uint32_t(StyleEntry.size()); }
};

// LogFont, LogFontEx and LogFontExDv in one: the larger forms keep their
// extra names and design vector, which nothing draws.
struct LogFont {
    // The sign of Height matters to GDI: a negative value asks for a character height, a positive
    // one for a cell height that includes the internal leading. Taking the absolute value too
    // early loses that difference.
    int32_t Height = 0, Width = 0, Escapement = 0, Orientation = 0, Weight_ = 0;
    uint8_t Italic = 0, Underline_ = 0, StrikeOut = 0, CharSet = 0, OutPrecision = 0, ClipPrecision = 0, Quality = 0,
            PitchAndFamily_ = 0;
    // All 32 units as stored, terminator and what follows included.
    std::array<uint16_t, 32> Facename {};
    bool m_bIsExDv = false;
    std::array<uint16_t, 64> FullName {};
    std::array<uint16_t, 32> Style__ {}, Script_ {};
    uint32_t NumAxes = 0;
    std::vector<int32_t> Values;
    void Visit(EMFFieldVisitor& v);
    void ReadVariable(BaseBinaryInputStream& stream);
    // The face name up to its first zero unit.
    std::u16string GetFacename() const;
    // The 92 bytes are five 32-bit values (20), eight single bytes (8) and 32 UTF-16 units (64).
    // The long form adds 256 bytes of names and 8 bytes of design vector header, making 356, and
    // then 4 per axis, so two axes give 364. Without m_bIsExDv the result is 92, whatever the name
    // arrays hold.
    uint32_t GetLength() const { return m_bIsExDv ? 356 + 4 * uint32_t(Values.size()) : 92; }
};

// Red comes last here, the reverse of the red-first order of a GDI PALETTEENTRY. Copying entries
// across as a block would therefore swap red and blue, so copy them by field.
struct LogPaletteEntry {
    uint8_t Reserved = 0, Blue = 0, Green = 0, Red = 0;
};

struct EmrText {
    // When set, the stream holds no Rectangle and offDx follows Options directly. Reading the
    // rectangle regardless would swallow offDx and the 12 bytes behind it.
    static constexpr uint32_t ETO_NO_RECT = 0x100;
    // When set, the spacing array holds a horizontal and a vertical value for each character, so 5
    // characters have 10 values and not 5.
    static constexpr uint32_t ETO_PDY = 0x2000;
    PointL Reference;
    // Chars counts characters, not bytes: 5 characters take 5 bytes in a narrow record and 10 in a
    // wide one.
    uint32_t Chars = 0, offString = 0, Options = 0;
    RectL Rectangle;
    uint32_t offDx = 0;
    // Raw: 8-bit codes or UTF-16 code units, not terminated.
    std::vector<uint8_t> StringBuffer;
    std::vector<uint32_t> DxBuffer;
    // Fixed fields from the current position, then the string and spacing
    // at the record's start + their offsets; start is the view's offset of
    // the record's first byte.
    bool ReadFromStream(BaseBinaryInputStream& stream, uint32_t start, bool wide);
    // The short form is 8 bytes of Reference, 12 of Chars, offString and Options, and 4 of offDx,
    // in all 24; the rectangle adds 16. The result is meaningful only once Options has been read,
    // because the default of 0 gives 40.
    uint32_t GetFixedLength() const { return (Options & ETO_NO_RECT) ? 24 : 40; }
};

// In the stream a 32-byte header, four 32-bit values and Bounds, comes before rectangles of 16
// bytes each. A region of three rectangles thus takes 32 + 3 * 16 = 80 bytes.
struct RegionData {
    uint32_t Size_ = 0, Type = 0, CountRects = 0, RgnSize = 0;
    RectL Bounds;
    std::vector<RectL> Data;
    bool ReadFromStream(BaseBinaryInputStream& stream, uint32_t length);
};

struct TriVertex {
    int32_t x = 0, y = 0;
    // Channels are 16 bits wide with the intensity in the high byte, as GDI defines them, so full
    // red is 0xFF00. Shift right by 8 to get an 8-bit channel.
    uint16_t Red = 0, Green = 0, Blue = 0, Alpha = 0;
};

struct EmrFormat {
    uint32_t Signature = 0, Version_ = 0, SizeData = 0, offData = 0;
};

// ---- Record types ----

enum EMFRecordType : uint32_t {
    // These are the numbers stored in files, so they must not be renumbered or closed up. The gaps
    // at 69, 107 and 117 are deliberate: such a value names no record here and gets no object from
    // CreateEMFRecord.
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_SETBRUSHORGEX = 13,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETMAPPERFLAGS = 16,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETSTRETCHBLTMODE = 21,
    EMR_SETTEXTALIGN = 22,
    EMR_SETCOLORADJUSTMENT = 23,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_OFFSETCLIPRGN = 26,
    EMR_MOVETOEX = 27,
    EMR_SETMETARGN = 28,
    EMR_EXCLUDECLIPRECT = 29,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SCALEVIEWPORTEXTEX = 31,
    EMR_SCALEWINDOWEXTEX = 32,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ANGLEARC = 41,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_ARC = 45,
    EMR_CHORD = 46,
    EMR_PIE = 47,
    EMR_SELECTPALETTE = 48,
    EMR_CREATEPALETTE = 49,
    EMR_SETPALETTEENTRIES = 50,
    EMR_RESIZEPALETTE = 51,
    EMR_REALIZEPALETTE = 52,
    EMR_EXTFLOODFILL = 53,
    EMR_LINETO = 54,
    EMR_ARCTO = 55,
    EMR_POLYDRAW = 56,
    EMR_SETARCDIRECTION = 57,
    EMR_SETMITERLIMIT = 58,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_FLATTENPATH = 65,
    EMR_WIDENPATH = 66,
    EMR_SELECTCLIPPATH = 67,
    EMR_ABORTPATH = 68,
    EMR_COMMENT = 70,
    EMR_FILLRGN = 71,
    EMR_FRAMERGN = 72,
    EMR_INVERTRGN = 73,
    EMR_PAINTRGN = 74,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_BITBLT = 76,
    EMR_STRETCHBLT = 77,
    EMR_MASKBLT = 78,
    EMR_PLGBLT = 79,
    EMR_SETDIBITSTODEVICE = 80,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84,
    // From here to EMR_POLYPOLYGON16 each type is the 16-bit twin of the type 83 lower, for
    // example 85 - 83 = 2, EMR_POLYBEZIER. EMR_POLYDRAW16 breaks the pattern: its twin is
    // EMR_POLYDRAW, 56.
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_POLYDRAW16 = 92,
    EMR_CREATEMONOBRUSH = 93,
    EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95,
    EMR_POLYTEXTOUTA = 96,
    EMR_POLYTEXTOUTW = 97,
    EMR_SETICMMODE = 98,
    EMR_CREATECOLORSPACE = 99,
    EMR_SETCOLORSPACE = 100,
    EMR_DELETECOLORSPACE = 101,
    EMR_GLSRECORD = 102,
    EMR_GLSBOUNDEDRECORD = 103,
    EMR_PIXELFORMAT = 104,
    EMR_DRAWESCAPE = 105,
    EMR_EXTESCAPE = 106,
    EMR_SMALLTEXTOUT = 108,
    EMR_FORCEUFIMAPPING = 109,
    EMR_NAMEDESCAPE = 110,
    EMR_COLORCORRECTPALETTE = 111,
    EMR_SETICMPROFILEA = 112,
    EMR_SETICMPROFILEW = 113,
    EMR_ALPHABLEND = 114,
    EMR_SETLAYOUT = 115,
    EMR_TRANSPARENTBLT = 116,
    EMR_GRADIENTFILL = 118,
    EMR_SETLINKEDUFIS = 119,
    EMR_SETTEXTJUSTIFICATION = 120,
    EMR_COLORMATCHTOTARGETW = 121,
    EMR_CREATECOLORSPACEW = 122,
};

// "EMR_POLYGON" for 3; none for a type the format does not define.
const char* EMFRecordName(uint32_t type);

// ---- Records ----

class EMFRecordBase : public Object {
public:
    // Size_ covers the whole record, these 8 bytes included, so a record with one 32-bit field has
    // a Size_ of 12. Type_ has to be set before anything that depends on it, such as IsWide() of
    // the text record, is asked.
    uint32_t Type_ = 0, Size_ = 0;
    // Where the record began in the metafile.
    uint32_t m_uiOffset = 0;

    // From the record's first byte: Type_, Size_, the fixed fields in
    // stream order, then the variable parts.
    virtual bool ReadFromStream(BaseBinaryInputStream& stream);
    // Covers Type_ and Size_ only. No record class below overrides it, so take Size_ when the
    // length of the whole record is needed.
    virtual uint32_t GetLength() const { return 8; }
    // The fixed fields after Type_ and Size_, for reading and the dump.
    virtual void VisitFields(EMFFieldVisitor&) { }
    // The variable parts as text for the dump ("points=(1,2) (3,4)").
    virtual std::string DescribeExtra() const { return {}; }
    // The published record name, or the class's own for headers and
    // comments.
    virtual const char* GetName() const;
    // Takes the start and size as numbers and needs no object, because records for which
    // CreateEMFRecord gives none still have to be passed over. A record at 108 with size 24 ends
    // at 132.
    static bool SkipToEndOfRecord(uint32_t start, uint32_t size, BaseBinaryInputStream& stream);

protected:
    // Protected so that code outside cannot make a bare record with no kind. Derived objects are
    // reference counted and go straight into a Ref through adoptRef, as the Create() methods show.
    EMFRecordBase() = default;
    // What follows the fixed fields; the view begins at the record.
    virtual void ReadVariable(BaseBinaryInputStream&) { }
};

// ---- Bitmap records ----

class EMFBitmapRecordBase : public EMFRecordBase {
public:
    RectL Bounds;
    int32_t xSrc = 0, ySrc = 0, cxSrc = 0, cySrc = 0;
    // Offsets count from the record's first byte, not from the end of the fixed fields. The header
    // and the bits may lie apart in the record but end up adjacent in BitmapBuffer: a 40-byte
    // header and 16 bytes of bits make 56.
    uint32_t offBmiSrc = 0, cbBmiSrc = 0, offBitsSrc = 0, cbBitsSrc = 0;
    // cbBmiSrc header bytes, then cbBitsSrc bits: a packed DIB.
    std::vector<uint8_t> BitmapBuffer;
    // A blit may come without a source bitmap, for example one that only fills with the current
    // brush. Test this before parsing BitmapBuffer as a DIB.
    bool m_bHasBitmapBuffer = false;
    // Visits Bounds only, because the source fields stand at different places in the derived
    // records. Each derived class has to visit the offsets and sizes itself; left out, they stay 0
    // and ReadBitmapByOffsets has nothing to locate the bitmap by.
    void VisitFields(EMFFieldVisitor& v) override { Bounds.Visit(v); }
    std::string DescribeExtra() const override;

protected:
    // The header at offBmiSrc and the bits at offBitsSrc, one after the
    // other into the buffer.
    void ReadBitmapByOffsets(BaseBinaryInputStream& stream);
};

// For the blits whose four destination values follow Bounds directly. Records that order them
// differently, such as EMR_STRETCHDIBITSRecord, derive from EMFBitmapRecordBase and declare their
// own.
class EMFBitmapDestRecordBase : public EMFBitmapRecordBase {
public:
    int32_t xDest = 0, yDest = 0, cxDest = 0, cyDest = 0;
    void VisitFields(EMFFieldVisitor& v) override;
};

// The format gives this record no source extent, since a plain blit copies at the destination's
// size. Do not scale by cxSrc and cySrc here; EMR_STRETCHBLTRecord is the form that carries them.
class EMR_BITBLTRecord final : public EMFBitmapDestRecordBase {
public:
    static Ref<EMR_BITBLTRecord> Create() { return adoptRef(new EMR_BITBLTRecord()); }
    uint32_t BitBltRasterOperation = 0;
    XForm XformSrc;
    ColorRef BkColorSrc;
    uint32_t UsageSrc = 0;
    void VisitFields(EMFFieldVisitor& v) override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
};

class EMR_STRETCHBLTRecord final : public EMFBitmapDestRecordBase {
public:
    static Ref<EMR_STRETCHBLTRecord> Create() { return adoptRef(new EMR_STRETCHBLTRecord()); }
    uint32_t BitBltRasterOperation = 0;
    XForm XformSrc;
    ColorRef BkColorSrc;
    uint32_t UsageSrc = 0;
    void VisitFields(EMFFieldVisitor& v) override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
};

class EMR_MASKBLTRecord final : public EMFBitmapDestRecordBase {
public:
    static Ref<EMR_MASKBLTRecord> Create() { return adoptRef(new EMR_MASKBLTRecord()); }
    // GDI packs two raster operations into this value: bits 16 to 23 apply where the mask is 1,
    // bits 24 to 31 where it is 0. With 0xAACC0020 the source is copied (0xCC) under the ones, and
    // the destination is kept (0xAA) under the zeros.
    uint32_t ROP4 = 0;
    XForm XformSrc;
    ColorRef BkColorSrc;
    uint32_t UsageSrc = 0;
    int32_t xMask = 0, yMask = 0;
    uint32_t UsageMask = 0, offBmiMask = 0, cbBmiMask = 0, offBitsMask = 0, cbBitsMask = 0;
    void VisitFields(EMFFieldVisitor& v) override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
};

class EMR_PLGBLTRecord final : public EMFBitmapRecordBase {
public:
    static Ref<EMR_PLGBLTRecord> Create() { return adoptRef(new EMR_PLGBLTRecord()); }
    // Three corners of the target parallelogram: upper left, upper right and lower left. The
    // fourth is the second plus the third minus the first, so (0,0), (10,0) and (2,5) give (12,5).
    std::array<PointL, 3> aptlDest {};
    XForm XformSrc;
    ColorRef BkColorSrc;
    uint32_t UsageSrc = 0;
    int32_t xMask = 0, yMask = 0;
    uint32_t UsageMask = 0, offBmiMask = 0, cbBmiMask = 0, offBitsMask = 0, cbBitsMask = 0;
    void VisitFields(EMFFieldVisitor& v) override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override { ReadBitmapByOffsets(stream); }
};

class EMR_SETDIBITSTODEVICERecord final : public EMFBitmapRecordBase {
public:
    static Ref<EMR_SETDIBITSTODEVICERecord> Create() { return adoptRef(new EMR_SETDIBITSTODEVICERecord()); }
    int32_t xDest = 0, yDest = 0;
    // The bits may be only a band of the DIB: cScans lines starting at line iStartScan. For a
    // 100-line header with cScans 10, the buffer need hold just 10 lines, so do not size it from
    // the header's height.
    uint32_t UsageSrc = 0, iStartScan = 0, cScans = 0;
    void VisitFields(EMFFieldVisitor& v) override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override { ReadBitmapByOffsets(stream); }
};

class EMR_STRETCHDIBITSRecord final : public EMFBitmapRecordBase {
public:
    static Ref<EMR_STRETCHDIBITSRecord> Create() { return adoptRef(new EMR_STRETCHDIBITSRecord()); }
    int32_t xDest = 0, yDest = 0;
    uint32_t UsageSrc = 0, BitBltRasterOperation = 0;
    // These come last in the stream, after the raster operation and away from xDest and yDest, so
    // their place in VisitFields has to differ from that in EMFBitmapDestRecordBase.
    int32_t cxDest = 0, cyDest = 0;
    void VisitFields(EMFFieldVisitor& v) override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override { ReadBitmapByOffsets(stream); }
};

class EMR_ALPHABLENDRecord final : public EMFBitmapDestRecordBase {
public:
    static Ref<EMR_ALPHABLENDRecord> Create() { return adoptRef(new EMR_ALPHABLENDRecord()); }
    // Four single bytes in the place where the other blits keep a 32-bit raster operation.
    // SrcConstantAlpha scales the whole source, with 255 leaving it as it is. If AlphaFormat also
    // asks for per-pixel alpha, the two multiply: 128 and 128 give 128 * 128 / 255, about 64. The
    // colour channels are then expected to be premultiplied.
    uint8_t BlendOperation = 0, BlendFlags = 0, SrcConstantAlpha = 0, AlphaFormat = 0;
    XForm XformSrc;
    ColorRef BkColorSrc;
    uint32_t UsageSrc = 0;
    void VisitFields(EMFFieldVisitor& v) override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override { ReadBitmapByOffsets(stream); }
};

class EMR_TRANSPARENTBLTRecord final : public EMFBitmapDestRecordBase {
public:
    static Ref<EMR_TRANSPARENTBLTRecord> Create() { return adoptRef(new EMR_TRANSPARENTBLTRecord()); }
    // Stands where other blits have their raster operation. Source pixels of exactly this colour
    // leave the destination unchanged.
    ColorRef TransparentColor;
    XForm XformSrc;
    ColorRef BkColorSrc;
    uint32_t UsageSrc = 0;
    void VisitFields(EMFFieldVisitor& v) override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override { ReadBitmapByOffsets(stream); }
};

// ---- Clipping records ----

class EMFClippingRecordBase : public EMFRecordBase {
public:
    // Makes the plain class, which suits a clipping record without fields. The derived classes
    // inherit this function, but calling it through one of them still yields an
    // EMFClippingRecordBase, so they have to be created with new and adopted.
    static Ref<EMFClippingRecordBase> Create() { return adoptRef(new EMFClippingRecordBase()); }
};

class EMR_OFFSETCLIPRGNRecord final : public EMFClippingRecordBase {
public:
    PointL Offset;
    void VisitFields(EMFFieldVisitor& v) override { Offset.Visit(v); }
};

class EMR_EXCLUDECLIPRECTRecord final : public EMFClippingRecordBase {
public:
    RectL Clip;
    void VisitFields(EMFFieldVisitor& v) override { Clip.Visit(v); }
};

class EMR_INTERSECTCLIPRECTRecord final : public EMFClippingRecordBase {
public:
    RectL Clip;
    void VisitFields(EMFFieldVisitor& v) override { Clip.Visit(v); }
};

class EMR_SELECTCLIPPATHRecord final : public EMFClippingRecordBase {
public:
    // Tells how the path is combined with the current clip region (intersect, union, exclusive or,
    // difference or replace), so a path cannot simply overwrite the clip.
    uint32_t RegionMode_ = 0;
    void VisitFields(EMFFieldVisitor& v) override { v.U32("RegionMode", RegionMode_); }
};

class EMR_EXTSELECTCLIPRGNRecord final : public EMFClippingRecordBase {
public:
    uint32_t RgnDataSize = 0, RegionMode_ = 0;
    // Keeps "no region stored" apart from "a region without rectangles". In replace mode the first
    // resets clipping to the default, while the second clips everything away.
    bool m_bHasRgnData = false;
    RegionData RgnData;
    void VisitFields(EMFFieldVisitor& v) override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
};

// ---- Comment records ----

class EMFCommentRecordBase : public EMFRecordBase {
public:
    // Counts the bytes after this field and leaves out the padding that brings the record to a
    // multiple of 4. With DataSize 6 the content ends at 12 + 6 = 18, and Size_ is 20.
    uint32_t DataSize = 0;
    void VisitFields(EMFFieldVisitor& v) override { v.U32("DataSize", DataSize); }
    std::string DescribeExtra() const override;
    // The class a comment's bytes call for; none for an unknown public
    // comment (skipped). view stands at the record's first byte.
    static RefPtr<EMFCommentRecordBase> CreateComment(BaseBinaryInputStream& view);

protected:
    // The kept bytes, for the dump.
    virtual size_t KeptLength() const { return 0; }
};

class EMR_COMMENTRecord final : public EMFCommentRecordBase {
public:
    static Ref<EMR_COMMENTRecord> Create() { return adoptRef(new EMR_COMMENTRecord()); }
    std::vector<uint8_t> PrivateData;
    const char* GetName() const override { return "EMR_COMMENT"; }

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
    size_t KeptLength() const override { return PrivateData.size(); }
};

class EMR_COMMENT_EMFPLUSRecord final : public EMFCommentRecordBase {
public:
    static Ref<EMR_COMMENT_EMFPLUSRecord> Create() { return adoptRef(new EMR_COMMENT_EMFPLUSRecord()); }
    // The format's DataSize also covers the 4-byte identifier in front of the EMF+ records, so a
    // DataSize of 28 means 24 bytes of records.
    std::vector<uint8_t> EMFPlusRecords;
    const char* GetName() const override { return "EMR_COMMENT_EMFPLUS"; }

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
    size_t KeptLength() const override { return EMFPlusRecords.size(); }
};

class EMR_COMMENT_EMFSPOOLRecord final : public EMFCommentRecordBase {
public:
    static Ref<EMR_COMMENT_EMFSPOOLRecord> Create() { return adoptRef(new EMR_COMMENT_EMFSPOOLRecord()); }
    std::vector<uint8_t> EMFSpoolRecords;
    const char* GetName() const override { return "EMR_COMMENT_EMFSPOOL"; }

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
    size_t KeptLength() const override { return EMFSpoolRecords.size(); }
};

class EMR_COMMENT_PUBLICRecordBase : public EMFCommentRecordBase {
public:
    // Comes after the identifier that marks the comment as public and tells the public kinds
    // apart. Derived classes that add fields have to visit it before their own.
    uint32_t PublicCommentIdentifier = 0;
    void VisitFields(EMFFieldVisitor& v) override;
};

class EMR_COMMENT_BEGINGROUP final : public EMR_COMMENT_PUBLICRecordBase {
public:
    static Ref<EMR_COMMENT_BEGINGROUP> Create() { return adoptRef(new EMR_COMMENT_BEGINGROUP()); }
    RectL Rectangle;
    // Counts UTF-16 units and not bytes, so 5 means 10 bytes of text. KeptLength() is not
    // overridden here and stays 0, because the text is decoded and not kept as raw bytes.
    uint32_t nDescription = 0;
    std::u16string Description;
    void VisitFields(EMFFieldVisitor& v) override;
    const char* GetName() const override { return "EMR_COMMENT_BEGINGROUP"; }

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
};

// Closes the group opened by an EMR_COMMENT_BEGINGROUP. It has no fields beyond the inherited
// identifiers, so neither VisitFields nor ReadVariable is overridden.
class EMR_COMMENT_ENDGROUPRecord final : public EMR_COMMENT_PUBLICRecordBase {
public:
    static Ref<EMR_COMMENT_ENDGROUPRecord> Create() { return adoptRef(new EMR_COMMENT_ENDGROUPRecord()); }
    const char* GetName() const override { return "EMR_COMMENT_ENDGROUP"; }
};

class EMR_COMMENT_MULTIFORMATSRecord final : public EMR_COMMENT_PUBLICRecordBase {
public:
    static Ref<EMR_COMMENT_MULTIFORMATSRecord> Create() { return adoptRef(new EMR_COMMENT_MULTIFORMATSRecord()); }
    RectL OutputRect;
    uint32_t CountFormats = 0;
    // The entries describe alternative forms of one picture, so a consumer picks one and does not
    // draw them all. Each takes 16 bytes, so two entries fill 32 bytes ahead of the data.
    std::vector<EmrFormat> aFormats;
    std::vector<uint8_t> FormatData;
    void VisitFields(EMFFieldVisitor& v) override;
    const char* GetName() const override { return "EMR_COMMENT_MULTIFORMATS"; }

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
    size_t KeptLength() const override { return FormatData.size(); }
};

class EMR_COMMENT_WINDOWS_METAFILERecord final : public EMR_COMMENT_PUBLICRecordBase {
public:
    static Ref<EMR_COMMENT_WINDOWS_METAFILERecord> Create()
    {
        return adoptRef(new EMR_COMMENT_WINDOWS_METAFILERecord());
    }
    uint16_t Version_ = 0, Reserved = 0;
    uint32_t Checksum = 0, Flags = 0, WinMetafileSize = 0;
    std::vector<uint8_t> WinMetafile;
    void VisitFields(EMFFieldVisitor& v) override;
    const char* GetName() const override { return "EMR_COMMENT_WINDOWS_METAFILE"; }

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
    size_t KeptLength() const override { return WinMetafile.size(); }
};

// ---- Control records ----

class ControlRecordBase : public EMFRecordBase { };

class EMR_EOFRecord final : public ControlRecordBase {
public:
    static Ref<EMR_EOFRecord> Create() { return adoptRef(new EMR_EOFRecord()); }
    // The format puts SizeLast in the record's last 4 bytes, behind any palette entries, and
    // repeats Size_ there so that the record can be found from the file's end. Its place therefore
    // moves: offset 16 with no entries, and 16 + 2 * 4 = 24 with two entries placed directly after
    // the fixed fields.
    uint32_t nPalEntries = 0, offPalEntries = 0, SizeLast = 0;
    void VisitFields(EMFFieldVisitor& v) override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
};

// All three header forms share the type EMR_HEADER, so the class depends on the fields and a
// provisional header has to be read first. Size_ alone does not settle it, because the description
// lies inside the record: text at offset 88 leaves room only for the 88-byte form.
class EMR_HEADERRecordBase : public ControlRecordBase {
public:
    EMFHeader Header_;
    void VisitFields(EMFFieldVisitor& v) override { Header_.Visit(v); }
    // One of the three header classes, chosen by the header size; none
    // when the chosen class refused. view stands at the header's start.
    static RefPtr<EMR_HEADERRecordBase> ReadHeader(BaseBinaryInputStream& view);
    // The header size the provisional header's fields give.
    static uint32_t CalculateHeaderSize(const EMR_HEADERRecordBase& provisional, BaseBinaryInputStream& view);
};

class EmfMetafileHeader final : public EMR_HEADERRecordBase {
public:
    static Ref<EmfMetafileHeader> Create() { return adoptRef(new EmfMetafileHeader()); }
    // Raw bytes in this class, whereas EmfMetafileHeaderExtension2 holds its description as UTF-16
    // text under the same name. Code that handles both has to decode this one itself.
    std::vector<uint8_t> EmfDescriptionBuffer;
    const char* GetName() const override { return "EmfMetafileHeader"; }

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
};

class EmfMetafileHeaderExtension1 final : public EMR_HEADERRecordBase {
public:
    static Ref<EmfMetafileHeaderExtension1> Create() { return adoptRef(new EmfMetafileHeaderExtension1()); }
    HeaderExtension1 EmfHeaderExtension1;
    void VisitFields(EMFFieldVisitor& v) override;
    const char* GetName() const override { return "EmfMetafileHeaderExtension1"; }
};

class EmfMetafileHeaderExtension2 final : public EMR_HEADERRecordBase {
public:
    static Ref<EmfMetafileHeaderExtension2> Create() { return adoptRef(new EmfMetafileHeaderExtension2()); }
    HeaderExtension1 EmfHeaderExtension1;
    HeaderExtension2 EmfHeaderExtension2;
    std::u16string EmfDescriptionBuffer;
    // Sized and placed by cbPixelFormat and offPixelFormat of EmfHeaderExtension1, which therefore
    // has to be visited before the variable parts are read.
    std::vector<uint8_t> EmfPixelFormatBuffer;
    void VisitFields(EMFFieldVisitor& v) override;
    const char* GetName() const override { return "EmfMetafileHeaderExtension2"; }

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
};

// ---- Drawing records ----

class DrawingRecordBase : public EMFRecordBase { };

class BoundDrawingRecordBase : public DrawingRecordBase {
public:
    RectL Bounds__;
    // Bounds__ is the first field after Type_ and Size_. An override in a derived class has to
    // visit it before its own fields, or everything after it is read 16 bytes too early.
    void VisitFields(EMFFieldVisitor& v) override { Bounds__.Visit(v); }
};

// Point lists: PointS when m_b3SmallPoints is 1, else PointL; both are
// kept as 32-bit points.
class PolyRecordBase : public BoundDrawingRecordBase {
public:
    uint32_t Count_ = 0;
    std::vector<PointL> aPoints_;
    // An integer used as a flag, and it has to be right before the read starts: ten points take 40
    // bytes as PointS but 80 as PointL. The default is the small form, so records with 32-bit
    // points must change it.
    int32_t m_b3SmallPoints = 1;
    // Point types of the poly-draw records.
    std::vector<uint8_t> abTypes;
    void VisitFields(EMFFieldVisitor& v) override;
    std::string DescribeExtra() const override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
};

class PolyPolyRecordBase : public BoundDrawingRecordBase {
public:
    // Count is the total over all the polygons, not a count per polygon.
    uint32_t NumberOfPolygons = 0, Count = 0;
    // aPoints is one flat list, and these counts split it in order. With counts 3 and 4 the first
    // figure uses points 0 to 2 and the second points 3 to 6, so Count should be 7. Check each
    // count against the points left before slicing.
    std::vector<uint32_t> PolygonPointCount;
    std::vector<PointL> aPoints;
    // Defaults to the 32-bit form, the opposite of m_b3SmallPoints in PolyRecordBase. Do not carry
    // an assumption about the default from one class to the other.
    bool m_b16 = false;
    void VisitFields(EMFFieldVisitor& v) override;
    std::string DescribeExtra() const override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
};

// One class per point-list type, telling the point width apart.
class EMFPolyRecord final : public PolyRecordBase {
public:
    static Ref<EMFPolyRecord> Create(uint32_t type);
};
class EMFPolyPolyRecord final : public PolyPolyRecordBase {
public:
    // Takes the record type because the point width has to be known before the list is read, and
    // nothing in the list itself shows it.
    static Ref<EMFPolyPolyRecord> Create(uint32_t type);
};

class EMR_SETPIXELVRecord final : public DrawingRecordBase {
public:
    PointL Pixel;
    ColorRef Color_;
    void VisitFields(EMFFieldVisitor& v) override;
};

class EMR_ANGLEARCRecord final : public DrawingRecordBase {
public:
    PointL Center;
    uint32_t Radius = 0;
    // In degrees, measured counter-clockwise from the positive horizontal axis, with a negative
    // sweep running clockwise. GDI also draws a line from the current position to the start of the
    // arc and leaves the current position at its end.
    float StartAngle = 0, SweepAngle = 0;
    void VisitFields(EMFFieldVisitor& v) override;
};

// EMR_ELLIPSE and EMR_RECTANGLE.
class EMFBoxRecord final : public DrawingRecordBase {
public:
    // The record holds nothing that separates an ellipse from a rectangle, so drawing code has to
    // look at Type_.
    RectL Box;
    void VisitFields(EMFFieldVisitor& v) override { Box.Visit(v); }
};

class EMR_ROUNDRECTRecord final : public DrawingRecordBase {
public:
    RectL Box;
    // The full width and height of the corner ellipse, not its radii: a corner 20 wide has a
    // horizontal radius of 10.
    SizeL Corner;
    void VisitFields(EMFFieldVisitor& v) override;
};

// EMR_ARC, EMR_CHORD, EMR_PIE and EMR_ARCTO.
class EMFArcRecord final : public DrawingRecordBase {
public:
    RectL Box;
    // These points need not lie on the ellipse. The arc begins and ends where the rays from the
    // centre of Box through them cross it, and the direction in force decides which of the two
    // ways round is drawn.
    PointL Start, End_;
    void VisitFields(EMFFieldVisitor& v) override;
};

class EMR_EXTFLOODFILLRecord final : public DrawingRecordBase {
public:
    PointL Start;
    ColorRef Color_;
    // Also decides what Color_ means: in border mode it is the colour at which the fill stops, in
    // surface mode the colour that gets filled over.
    uint32_t FloodFillMode = 0;
    void VisitFields(EMFFieldVisitor& v) override;
};

class EMR_LINETORecord final : public DrawingRecordBase {
public:
    // Holds the end of the line only. The line begins at the current position, which then moves
    // here, so skipping one such record also displaces the line that follows.
    PointL Point_;
    void VisitFields(EMFFieldVisitor& v) override { Point_.Visit(v); }
};

// EMR_FILLPATH, EMR_STROKEANDFILLPATH, EMR_STROKEPATH.
class EMFPathDrawRecord final : public BoundDrawingRecordBase { };

// EMR_FILLRGN, EMR_FRAMERGN, EMR_PAINTRGN and EMR_INVERTRGN.
class EMFRegionRecord final : public BoundDrawingRecordBase {
public:
    // Which fields exist depends on Type_: the format stores ihBrush for EMR_FILLRGN and
    // EMR_FRAMERGN and the frame's Width and Height for EMR_FRAMERGN alone. For other types they
    // keep their zeros, and 0 there does not mean brush number 0.
    uint32_t RgnDataSize = 0, ihBrush = 0;
    int32_t Width = 0, Height = 0;
    bool m_bHasRgnData = false;
    RegionData RgnData;
    void VisitFields(EMFFieldVisitor& v) override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
};

// EMR_EXTTEXTOUTA (8-bit characters) and EMR_EXTTEXTOUTW (UTF-16).
class EMR_EXTTEXTOutWRecord final : public BoundDrawingRecordBase {
public:
    uint32_t iGraphicsMode = 0;
    // The scales matter only in GDI's compatible graphics mode; in the advanced mode the world
    // transform does that work and these are ignored.
    float exScale = 0, eyScale = 0;
    // Begins at 8 + 16 + 4 + 8 = 36, yet its offsets count from the record's start. With the
    // 40-byte form the earliest free place for the string is therefore 36 + 40 = 76.
    EmrText wEmrText;
    // Reliable only after Type_ is set. With Type_ still 0 it answers false, and a UTF-16 string
    // would then be taken as 8-bit codes, half its bytes.
    bool IsWide() const { return Type_ == EMR_EXTTEXTOUTW; }
    void VisitFields(EMFFieldVisitor& v) override;
    std::string DescribeExtra() const override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
};

class EMR_POLYTEXTOutWRecord final : public BoundDrawingRecordBase {
public:
    uint32_t iGraphicsMode = 0;
    float exScale = 0, eyScale = 0;
    uint32_t cStrings = 0;
    // The fixed parts of all the strings stand one after another before any text or spacing, each
    // GetFixedLength() bytes long. Two entries with rectangles start at 40 and end at 40 + 2 * 40
    // = 120.
    std::vector<EmrText> wEmrText;
    void VisitFields(EMFFieldVisitor& v) override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
};

class EMR_SMALLTEXTOutRecord final : public DrawingRecordBase {
public:
    int32_t x = 0, y = 0;
    // fuOptions has to be known before Bounds is reached, since it tells whether the rectangle is
    // stored and whether characters take one byte or two. Six characters are 6 or 12 bytes
    // accordingly.
    uint32_t cChars = 0, fuOptions = 0, iGraphicsMode = 0;
    float exScale = 0, eyScale = 0;
    RectL Bounds;
    std::vector<uint8_t> TextString;
    uint32_t m_ulTextStringLength = 0;
    void VisitFields(EMFFieldVisitor& v) override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
};

class EMR_GRADIENTFILLRecord final : public BoundDrawingRecordBase {
public:
    // nTri counts shapes, and ulMode sets how many indexes each one has: two opposite corners for
    // the rectangle modes, three for triangles. Four shapes thus need 8 or 12 indexes.
    uint32_t nVer = 0, nTri = 0, ulMode = 0;
    std::vector<TriVertex> Vertices;
    // Each value is a position in Vertices and means something only below that list's size, so a
    // drawing loop needs a bounds check before it follows one.
    std::vector<uint32_t> Indexes;
    void VisitFields(EMFFieldVisitor& v) override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
};

// ---- Escape, object and OpenGL records ----

class EscapeRecordBase : public EMFRecordBase { };
class ObjectCreationRecordBase : public EMFRecordBase { };
class ObjectManipulationRecordBase : public EMFRecordBase { };
class OpenGLRecordBase : public EMFRecordBase { };

// The escapes and OpenGL records: a count and bytes, kept uninterpreted.
class EMFBytesRecord final : public EscapeRecordBase {
public:
    // The set of fields in the stream varies with Type_: for instance, cjDriver belongs to the
    // named escape, which puts a driver name before its data. A field left at 0 may therefore mean
    // absent as well as empty.
    uint32_t iEscape = 0, cjDriver = 0, cjIn = 0;
    RectL Bounds;
    std::vector<uint8_t> DriverName, Data;
    void VisitFields(EMFFieldVisitor& v) override;
    std::string DescribeExtra() const override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
};

class EMR_CREATEPENRecord final : public ObjectCreationRecordBase {
public:
    // The slot in the metafile's object table that later select and delete records refer to. Slot
    // 0 stands for the metafile itself, so created objects count from 1; the same holds for the
    // other creation records.
    uint32_t ihPen = 0;
    LogPen LogPen_;
    void VisitFields(EMFFieldVisitor& v) override;
};

class EMR_CREATEBRUSHINDIRECTRecord final : public ObjectCreationRecordBase {
public:
    uint32_t ihBrush = 0;
    LogBrushEx LogBrush_;
    void VisitFields(EMFFieldVisitor& v) override;
};

class EMR_CREATEPALETTERecord final : public ObjectCreationRecordBase {
public:
    uint32_t ihPal = 0;
    // Sixteen-bit fields, so one record has at most 65535 entries. Each entry takes 4 bytes in the
    // stream, so 256 entries need 1024.
    uint16_t Version_ = 0, NumberOfEntries = 0;
    std::vector<LogPaletteEntry> PaletteEntries;
    void VisitFields(EMFFieldVisitor& v) override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
};

class EMR_EXTCREATEFONTINDIRECTWRecord final : public ObjectCreationRecordBase {
public:
    uint32_t ihFonts = 0;
    LogFont elw;
    void VisitFields(EMFFieldVisitor& v) override;
    std::string DescribeExtra() const override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
};

// EMR_CREATEMONOBRUSH and EMR_CREATEDIBPATTERNBRUSHPT.
class EMR_CREATEDIBPATTERNBRUSHPTRecord final : public ObjectCreationRecordBase {
public:
    // Usage tells whether the DIB's colour table holds colours or indexes into the current
    // palette. For EMR_CREATEMONOBRUSH the table does not matter: GDI draws 0 bits in the text
    // colour and 1 bits in the background colour, so Type_ has to be kept for drawing.
    uint32_t ihBrush = 0, Usage = 0, offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0;
    std::vector<uint8_t> BitmapBuffer;
    void VisitFields(EMFFieldVisitor& v) override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
};

class EMR_EXTCREATEPENRecord final : public ObjectCreationRecordBase {
public:
    uint32_t ihPen = 0, offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0;
    // Starts at 8 + 5 * 4 = 28, which puts its style entries at 28 + 24 = 52. A pattern bitmap, if
    // there is one, is found through offBmi and offBits, not by reading on from here.
    LogPenEx elp;
    std::vector<uint8_t> BitmapBuffer;
    void VisitFields(EMFFieldVisitor& v) override;
    std::string DescribeExtra() const override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
};

// Records of one object index: EMR_SELECTOBJECT, EMR_DELETEOBJECT,
// EMR_SELECTPALETTE, EMR_SETCOLORSPACE, EMR_DELETECOLORSPACE.
class EMFObjectIndexRecord final : public ObjectManipulationRecordBase {
public:
    // Not always a table slot: in select records a set top bit marks a GDI stock object.
    // 0x80000005 is stock object 5, the null brush, so test that bit before using the value as an
    // index.
    uint32_t ihObject = 0;
    void VisitFields(EMFFieldVisitor& v) override { v.U32("ihObject", ihObject); }
};

// ---- Path bracket, state and transform records ----

class PathBracketRecordBase final : public EMFRecordBase { };

class StateRecordBase : public EMFRecordBase { };

// State records of one point or size: the window and viewport origins and
// extents, EMR_SETBRUSHORGEX and EMR_MOVETOEX.
class EMFPointStateRecord final : public StateRecordBase {
public:
    // Serves for extents too, where the two coordinates are a width and a height. They stay signed
    // because a negative extent flips its axis: a vertical extent of -100 turns the picture upside
    // down.
    PointL Origin;
    void VisitFields(EMFFieldVisitor& v) override { Origin.Visit(v); }
};

// State records of one 32-bit value (modes, flags, SavedDC, colours as
// ColorRef words).
class EMFValueStateRecord final : public StateRecordBase {
public:
    uint32_t Value = 0;
    void VisitFields(EMFFieldVisitor& v) override;
    // Needed for values such as the SavedDC of EMR_RESTOREDC, which counts back from the newest
    // saved state: the stored word 0xFFFFFFFF becomes -1, the last one saved.
    int32_t GetSigned() const { return int32_t(Value); }
    // Sensible only for the colour types, as nothing in the record marks the value as a colour.
    // COLORREF keeps red in the low byte, so 0x000000FF is pure red.
    ColorRef GetColor() const;
};

class EMR_SCALEWINDOWEXTEXRecord final : public StateRecordBase {
public:
    // Each extent is multiplied by its numerator and divided by its denominator: 100 with 3 and 2
    // becomes 150. A denominator of 0 has no result, so test it before dividing.
    // EMR_SCALEVIEWPORTEXTEX shares the class, and Type_ says which extent is meant.
    int32_t xNum = 0, xDenom = 0, yNum = 0, yDenom = 0;
    void VisitFields(EMFFieldVisitor& v) override;
};

// The colour-profile records and EMR_SETLINKEDUFIS, kept as bytes.
class EMFProfileRecord final : public StateRecordBase {
public:
    // dwAction belongs to EMR_COLORMATCHTOTARGETW and is not stored by the records that set a
    // profile, so which fields are visited has to depend on Type_.
    uint32_t dwAction = 0, dwFlags = 0, cbName = 0, cbData = 0;
    std::vector<uint8_t> Data;
    void VisitFields(EMFFieldVisitor& v) override;

protected:
    void ReadVariable(BaseBinaryInputStream& stream) override;
};

class TransformRecordBase : public EMFRecordBase {
public:
    XForm Xform_;
    void VisitFields(EMFFieldVisitor& v) override { Xform_.Visit(v); }
};

// Replaces the current world transform outright, whereas EMR_MODIFYWORLDTRANSFORMRecord combines
// with it or resets it.
class EMR_SETWORLDTRANSFORMRecord final : public TransformRecordBase { };

class EMR_MODIFYWORLDTRANSFORMRecord final : public TransformRecordBase {
public:
    // Left and right differ in which transform meets a point first. With a current shift of 10 and
    // a record that scales by 2, the point 5 goes to 5 * 2 + 10 = 20 for left and to (5 + 10) * 2
    // = 30 for right. MWT_IDENTITY ignores Xform_ altogether.
    static constexpr uint32_t MWT_IDENTITY = 1, MWT_LEFTMULTIPLY = 2, MWT_RIGHTMULTIPLY = 3, MWT_SET = 4;
    uint32_t ModifyWorldTransformMode_ = 0;
    // The matrix comes first and the mode after it, at offset 8 + 24 = 32, so the inherited field
    // has to be visited before the mode.
    void VisitFields(EMFFieldVisitor& v) override;
};

// The published names of the records that share a class.
using EMR_POLYLINE16Record = EMFPolyRecord;
using EMR_POLYGON16Record = EMFPolyRecord;
using EMR_POLYBEZIER16Record = EMFPolyRecord;
using EMR_POLYDRAW16Record = EMFPolyRecord;
using EMR_POLYPOLYGON16Record = EMFPolyPolyRecord;
using EMR_POLYPOLYLINE16Record = EMFPolyPolyRecord;
using EMR_ELLIPSERecord = EMFBoxRecord;
using EMR_RECTANGLERecord = EMFBoxRecord;
using EMR_ARCRecord = EMFArcRecord;
using EMR_PIERecord = EMFArcRecord;
using EMR_CHORDRecord = EMFArcRecord;
using EMR_ARCTORecord = EMFArcRecord;
using EMR_FILLRGNRecord = EMFRegionRecord;
using EMR_INVERTRGNRecord = EMFRegionRecord;
using EMR_EXTTEXTOutARecord = EMR_EXTTEXTOutWRecord;
using EMR_POLYTEXTOutARecord = EMR_POLYTEXTOutWRecord;
using EMR_CREATEMONOBRUSHRecord = EMR_CREATEDIBPATTERNBRUSHPTRecord;
using EMR_SELECTOBJECTRecord = EMFObjectIndexRecord;
using EMR_DELETEOBJECTRecord = EMFObjectIndexRecord;
using EMR_RESTOREDCRecord = EMFValueStateRecord;
using EMR_SETWINDOWEXTEXRecord = EMFPointStateRecord;
using EMR_SETVIEWPORTEXTEXRecord = EMFPointStateRecord;
using EMR_SCALEVIEWPORTEXTEXRecord = EMR_SCALEWINDOWEXTEXRecord;

// The record object for a type; none for the types skipped by their size
// (undefined types, EMR_HEADER after the first, EMR_COMMENT, which
// EMFCommentRecordBase::CreateComment chooses).
RefPtr<EMFRecordBase> CreateEMFRecord(uint32_t type);

} // namespace kelmo
