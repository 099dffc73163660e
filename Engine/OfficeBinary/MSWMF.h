#pragma once

// The Windows Metafile's structures and records, each reading itself in the
// published byte layout, little-endian, with the published field names.
//
// Contract of the reads: a record reads inside its own view, the
// RecordSize x 2 bytes the reader cut for it (clamped to the data), so no
// read leaves the record; a read that runs short raises Read Error. Every
// variable part (points, strings, colour tables, bits, scans, palette
// entries) is checked against the bytes left in the view before anything is
// allocated for it.
//
// The escape functions of META_ESCAPE are kept as raw bytes in
// META_ESCAPERecord: nothing plays them, so no class per escape is made.

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Platform/Foundation/Object.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

// What the dump and the reader share: one call per fixed field, in stream
// order, so the field list is written once per record.
class WMFFieldVisitor {
public:
    virtual ~WMFFieldVisitor() = default;
    virtual void S16(const char* name, int16_t& value) = 0;
    virtual void U16(const char* name, uint16_t& value) = 0;
    virtual void S32(const char* name, int32_t& value) = 0;
    virtual void U32(const char* name, uint32_t& value) = 0;
};

// ---- Structures ----

struct ColorRef {
    uint8_t Red = 0, Green = 0, Blue = 0;
    bool ReadFromStream(BaseBinaryInputStream& stream);
    static uint32_t GetLength() { return 4; }
};

struct PaletteEntry {
    uint8_t Values = 0, Blue = 0, Green = 0, Red = 0;
    bool ReadFromStream(BaseBinaryInputStream& stream);
    static uint32_t GetLength() { return 4; }
};

struct PointS {
    int16_t x = 0, y = 0;
    bool ReadFromStream(BaseBinaryInputStream& stream);
    static uint32_t GetLength() { return 4; }
};

struct WMFRect {
    int16_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool ReadFromStream(BaseBinaryInputStream& stream);
    static uint32_t GetLength() { return 8; }
};

struct WMF_RGBQuad {
    uint8_t Blue = 0, Green = 0, Red = 0, Reserved = 0;
    bool ReadFromStream(BaseBinaryInputStream& stream);
    static uint32_t GetLength() { return 4; }
};

struct Scan {
    uint16_t Count = 0, Top = 0, Bottom = 0;
    std::vector<uint16_t> ScanLines;
    bool ReadFromStream(BaseBinaryInputStream& stream);
    uint32_t GetLength() const { return 8 + 2 * uint32_t(ScanLines.size()); }
};

struct PolyPolygon_ {
    uint16_t NumberOfPolygons = 0;
    std::vector<uint16_t> aPointsPerPolygon;
    std::vector<PointS> aPoints;
    uint32_t NumberOfPoints = 0;
    bool ReadFromStream(BaseBinaryInputStream& stream);
    uint32_t GetLength() const { return 2 + 2 * uint32_t(NumberOfPolygons) + 4 * NumberOfPoints; }
};

struct LogBrush {
    uint16_t BrushStyle = 0;
    ColorRef ColorRef_;
    uint16_t BrushHatch = 0;
    bool ReadFromStream(BaseBinaryInputStream& stream);
    static uint32_t GetLength() { return 8; }
};

struct Pen {
    uint16_t PenStyle_ = 0;
    PointS Width;
    ColorRef ColorRef_;
    bool ReadFromStream(BaseBinaryInputStream& stream);
    static uint32_t GetLength() { return 10; }
};

struct Palette {
    uint16_t Start = 0, NumberOfEntries = 0;
    std::vector<PaletteEntry> aPaletteEntries;
    bool ReadFromStream(BaseBinaryInputStream& stream);
    uint32_t GetLength() const { return 4 + 4 * uint32_t(aPaletteEntries.size()); }
};

struct Quv_Font {
    static constexpr uint32_t kFixedLength = 18;
    static constexpr uint32_t kFacenameLength = 32;
    int16_t Height = 0, Width = 0, Escapement = 0, Orientation = 0, Weight_ = 0;
    bool Italic = false, Underline_ = false, StrikeOut = false;
    uint8_t CharSet = 0, OutPrecision = 0, ClipPrecision = 0, Quality = 0;
    uint8_t PitchAndFamily_ = 0;
    // The bytes stored, zero-padded; at most 32 are kept.
    std::array<uint8_t, kFacenameLength> Facename {};
    // Reads the fixed fields and n face-name bytes, keeping the first 32.
    bool ReadFromStream(BaseBinaryInputStream& stream, uint32_t n);
    static uint32_t GetLength() { return kFixedLength + kFacenameLength; }
    // The face-name bytes before the first zero.
    uint32_t GetFacenameLength() const;
};

struct WMFRegion {
    int16_t nextInChain = 0, ObjectType = 0;
    int32_t ObjectCount = 0;
    int16_t RegionSize = 0, ScanCount = 0, maxScan = 0;
    WMFRect BoundingRectangle;
    std::vector<Scan> aScans;
    bool ReadFromStream(BaseBinaryInputStream& stream);
    uint32_t GetLength() const;
};

struct Bitmap16 {
    int16_t Type = 0, Width = 0, Height = 0, WidthBytes = 0;
    uint8_t Planes = 0, BitsPixel = 0;
    std::vector<uint8_t> Bits;
    // The 10 header bytes only.
    bool ReadHeader(BaseBinaryInputStream& stream);
    bool ReadFromStream(BaseBinaryInputStream& stream);
    uint32_t GetLength() const { return 10 + uint32_t(Bits.size()); }
};

// A header of 12 bytes (core), or of 40 bytes and more (info, V4, V5): the
// later kinds are read as the info header's fields, their extra bytes
// skipped, since nothing here uses them.
struct BitmapInfoHeader {
    uint32_t HeaderSize = 0;
    int32_t Width = 0, Height = 0;
    uint16_t Planes = 0, BitCount = 0;
    uint32_t Compression = 0, ImageSize = 0;
    int32_t XPelsPerMeter = 0, YPelsPerMeter = 0;
    uint32_t ColorUsed = 0, ColorImportant = 0;
};

struct DeviceIndependentBitmap {
    // DIB_RGB_COLORS; DIB_PAL_COLORS gives 16-bit palette indexes.
    static constexpr uint32_t kRGBColors = 0;
    static constexpr uint32_t kPalColors = 1;
    // Set by the embedding record before reading; 0xFFFF: none given, read
    // as RGB colours.
    uint32_t ColorUsage = 0xFFFF;
    BitmapInfoHeader DIBHeaderInfo;
    bool IsBitmapInfoHeader = false;
    uint32_t ColorsUsed = 0;
    bool Is16BitColors = false;
    std::vector<WMF_RGBQuad> Colors;
    std::vector<uint16_t> Colors16;
    // The bits as stored, cut to what the record holds.
    std::vector<uint8_t> BitmapBuffer;
    uint32_t BitmapBufferLen = 0;

    // Reads header, colour table and bits to the end of the view; the
    // colour table is sized as the format sizes it.
    bool ReadFromStream(BaseBinaryInputStream& stream);
    uint32_t GetLength() const;
    // The row length of the stored bits in bytes (4-byte aligned), 0 when
    // the sizes overflow.
    uint64_t GetRowLength() const;
};

// ---- Records ----

class WMFRecordBase : public Object {
public:
    uint32_t RecordSize = 0;
    uint16_t RecordFunction = 0;
    // Where the record began in the metafile.
    uint32_t m_uiOffset = 0;

    // The base fields, then the record's own.
    virtual bool ReadFromStream(BaseBinaryInputStream& stream);
    virtual uint32_t GetLength() const { return 6; }
    // The record's fixed fields for the visitor; none by default.
    virtual void VisitFields(WMFFieldVisitor&) { }
    // The variable parts as text for the dump ("points=(1,2) (3,4)").
    virtual std::string DescribeExtra() const { return {}; }
    // The MS-WMF name, "META_RECTANGLE".
    virtual const char* GetName() const = 0;

protected:
    WMFRecordBase() = default;
    // The record's own fields after the base fields.
    virtual bool ReadFields(BaseBinaryInputStream& stream);
};

class WMFBitmapRecordBase : public WMFRecordBase { };
class WMFControlRecordBase : public WMFRecordBase {
public:
    // A META_PLACEABLERecord when the data begin with the placeable key,
    // else a META_HEADERRecord, read from position 0; none when the bytes
    // are too few.
    static RefPtr<WMFControlRecordBase> ReadHeader(BaseBinaryInputStream& stream);
};
class WMFDrawingRecordBase : public WMFRecordBase { };
class WMFObjectRecordBase : public WMFRecordBase { };
class WMFStateRecordBase : public WMFRecordBase { };
class WMFEscapeRecordBase : public WMFRecordBase {
public:
    uint16_t EscapeFunction = 0;
    uint16_t ByteCount_ = 0;
    void VisitFields(WMFFieldVisitor& v) override
    {
        v.U16("EscapeFunction", EscapeFunction);
        v.U16("ByteCount", ByteCount_);
    }
};

class META_HEADERRecord final : public WMFControlRecordBase {
public:
    static constexpr uint32_t kLength = 18;
    static Ref<META_HEADERRecord> Create() { return adoptRef(new META_HEADERRecord()); }
    uint16_t Type = 0, HeaderSize = 0, Version_ = 0, SizeLow = 0, SizeHigh = 0, NumberOfObjects = 0;
    uint32_t MaxRecord = 0;
    uint16_t NumberOfMembers = 0;
    // No base fields: the header has no RecordSize or RecordFunction.
    bool ReadFromStream(BaseBinaryInputStream& stream) override;
    uint32_t GetLength() const override { return kLength; }
    void VisitFields(WMFFieldVisitor& v) override;
    const char* GetName() const override { return "META_HEADER"; }
};

class META_PLACEABLERecord final : public WMFControlRecordBase {
public:
    static constexpr uint32_t kLength = 22;
    static constexpr uint32_t kKey = 0x9AC6CDD7;
    static Ref<META_PLACEABLERecord> Create() { return adoptRef(new META_PLACEABLERecord()); }
    uint32_t Key = 0;
    uint16_t HWmf = 0;
    WMFRect BoundingBox;
    uint16_t Inch = 0;
    uint32_t Reserved = 0;
    uint16_t Checksum = 0;
    bool ReadFromStream(BaseBinaryInputStream& stream) override;
    uint32_t GetLength() const override { return kLength; }
    void VisitFields(WMFFieldVisitor& v) override;
    const char* GetName() const override { return "META_PLACEABLE"; }
};

// The record types, as RecordFunction holds them.
enum WMFRecordType : uint16_t {
    META_EOF = 0x0000,
    META_REALIZEPALETTE = 0x0035,
    META_SETPALENTRIES = 0x0037,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETRELABS = 0x0105,
    META_SETPOLYFILLMODE = 0x0106,
    META_SETSTRETCHBLTMODE = 0x0107,
    META_SETTEXTCHAREXTRA = 0x0108,
    META_RESTOREDC = 0x0127,
    META_RESIZEPALETTE = 0x0139,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_SETLAYOUT = 0x0149,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_OFFSETVIEWPORTORG = 0x0211,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_OFFSETCLIPRGN = 0x0220,
    META_FILLREGION = 0x0228,
    META_SETMAPPERFLAGS = 0x0231,
    META_SELECTPALETTE = 0x0234,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_SETTEXTJUSTIFICATION = 0x020A,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_OFFSETWINDOWORG = 0x020F,
    META_SCALEWINDOWEXT = 0x0410,
    META_SCALEVIEWPORTEXT = 0x0412,
    META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_FLOODFILL = 0x0419,
    META_FRAMEREGION = 0x0429,
    META_ANIMATEPALETTE = 0x0436,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_EXTFLOODFILL = 0x0548,
    META_RECTANGLE = 0x041B,
    META_SETPIXEL = 0x041F,
    META_ROUNDRECT = 0x061C,
    META_PATBLT = 0x061D,
    META_SAVEDC = 0x001E,
    META_PIE = 0x081A,
    META_STRETCHBLT = 0x0B23,
    META_ESCAPE = 0x0626,
    META_INVERTREGION = 0x012A,
    META_PAINTREGION = 0x012B,
    META_SELECTCLIPREGION = 0x012C,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_ARC = 0x0817,
    META_CHORD = 0x0830,
    META_BITBLT = 0x0922,
    META_EXTTEXTOUT = 0x0A32,
    META_SETDIBTODEV = 0x0D33,
    META_DIBBITBLT = 0x0940,
    META_DIBSTRETCHBLT = 0x0B41,
    META_STRETCHDIB = 0x0F43,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPALETTE = 0x00F7,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_CREATEREGION = 0x06FF,
};

// A new, empty record of the class for the function; none for a function
// the format does not define.
RefPtr<WMFRecordBase> CreateWMFRecord(uint16_t recordFunction);
// The MS-WMF name of a function ("META_RECTANGLE"), or none.
const char* WMFRecordName(uint16_t recordFunction);

// ---- Records the playback reads ----

// The fixed-field records: a list of 16-bit fields in stream order.
#define KELMO_WMF_RECORD_BEGIN(Class, Base, Name)                                                                      \
    class Class final : public Base {                                                                                  \
    public:                                                                                                            \
        static Ref<Class> Create() { return adoptRef(new Class()); }                                                   \
        const char* GetName() const override { return Name; }

#define KELMO_WMF_RECORD_END(Length)                                                                                   \
    uint32_t GetLength() const override                                                                                \
    {                                                                                                                  \
        return Length;                                                                                                 \
    }                                                                                                                  \
    }                                                                                                                  \
    ;

KELMO_WMF_RECORD_BEGIN(META_EOFRecord, WMFControlRecordBase, "META_EOF")
KELMO_WMF_RECORD_END(6)

#define KELMO_WMF_S16_FIELD(name) v.S16(#name, name);

KELMO_WMF_RECORD_BEGIN(META_ARCRecord, WMFDrawingRecordBase, "META_ARC")
int16_t YEndArc = 0, XEndArc = 0, YStartArc = 0, XStartArc = 0, BottomRect = 0, RightRect = 0, TopRect = 0,
        LeftRect = 0;
void VisitFields(WMFFieldVisitor&v) override { KELMO_WMF_S16_FIELD(YEndArc) KELMO_WMF_S16_FIELD(XEndArc)
        KELMO_WMF_S16_FIELD(YStartArc) KELMO_WMF_S16_FIELD(XStartArc) KELMO_WMF_S16_FIELD(BottomRect)
            KELMO_WMF_S16_FIELD(RightRect) KELMO_WMF_S16_FIELD(TopRect)
                KELMO_WMF_S16_FIELD(LeftRect) } KELMO_WMF_RECORD_END(22)

#define KELMO_WMF_RADIAL_RECORD(Class, Name)                                                                           \
    KELMO_WMF_RECORD_BEGIN(Class, WMFDrawingRecordBase, Name)                                                          \
    int16_t YRadial2 = 0, XRadial2 = 0, YRadial1 = 0, XRadial1 = 0, BottomRect = 0, RightRect = 0, TopRect = 0,        \
            LeftRect = 0;                                                                                              \
    void VisitFields(WMFFieldVisitor& v)                                                                               \
        override { KELMO_WMF_S16_FIELD(YRadial2) KELMO_WMF_S16_FIELD(XRadial2) KELMO_WMF_S16_FIELD(YRadial1)           \
                KELMO_WMF_S16_FIELD(XRadial1) KELMO_WMF_S16_FIELD(BottomRect) KELMO_WMF_S16_FIELD(RightRect)           \
                    KELMO_WMF_S16_FIELD(TopRect) KELMO_WMF_S16_FIELD(LeftRect) } KELMO_WMF_RECORD_END(22)

    KELMO_WMF_RADIAL_RECORD(META_CHORDRecord, "META_CHORD") KELMO_WMF_RADIAL_RECORD(META_PIERecord, "META_PIE")

#define KELMO_WMF_BOX_RECORD(Class, Base, Name, B, R, T, L)                                                            \
    KELMO_WMF_RECORD_BEGIN(Class, Base, Name)                                                                          \
    int16_t B = 0, R = 0, T = 0, L = 0;                                                                                \
    void VisitFields(WMFFieldVisitor& v) override { KELMO_WMF_S16_FIELD(B) KELMO_WMF_S16_FIELD(R)                      \
            KELMO_WMF_S16_FIELD(T) KELMO_WMF_S16_FIELD(L) } KELMO_WMF_RECORD_END(14)

        KELMO_WMF_BOX_RECORD(META_ELLIPSERecord, WMFDrawingRecordBase, "META_ELLIPSE", BottomRect, RightRect, TopRect,
            LeftRect) KELMO_WMF_BOX_RECORD(META_RECTANGLERecord, WMFDrawingRecordBase, "META_RECTANGLE", BottomRect,
            RightRect, TopRect, LeftRect) KELMO_WMF_BOX_RECORD(META_EXCLUDECLIPRECTRecord, WMFStateRecordBase,
            "META_EXCLUDECLIPRECT", Bottom, Right, Top, Left) KELMO_WMF_BOX_RECORD(META_INTERSECTCLIPRECTRecord,
            WMFStateRecordBase, "META_INTERSECTCLIPRECT", Bottom, Right, Top, Left)
            KELMO_WMF_BOX_RECORD(META_SCALEVIEWPORTEXTRecord, WMFStateRecordBase, "META_SCALEVIEWPORTEXT", yDenom, yNum,
                xDenom, xNum) KELMO_WMF_BOX_RECORD(META_SCALEWINDOWEXTRecord, WMFStateRecordBase, "META_SCALEWINDOWEXT",
                yDenom, yNum, xDenom, xNum)

                KELMO_WMF_RECORD_BEGIN(META_ROUNDRECTRecord, WMFDrawingRecordBase,
                    "META_ROUNDRECT") int16_t Height = 0,
                                              Width = 0, BottomRect = 0, RightRect = 0, TopRect = 0, LeftRect = 0;
void VisitFields(WMFFieldVisitor&v) override { KELMO_WMF_S16_FIELD(Height) KELMO_WMF_S16_FIELD(Width)
        KELMO_WMF_S16_FIELD(BottomRect) KELMO_WMF_S16_FIELD(RightRect) KELMO_WMF_S16_FIELD(TopRect)
            KELMO_WMF_S16_FIELD(LeftRect) } KELMO_WMF_RECORD_END(18)

#define KELMO_WMF_PAIR_RECORD(Class, Base, Name, A, B)                                                                 \
    KELMO_WMF_RECORD_BEGIN(Class, Base, Name)                                                                          \
    int16_t A = 0, B = 0;                                                                                              \
    void VisitFields(WMFFieldVisitor& v)                                                                               \
        override { KELMO_WMF_S16_FIELD(A) KELMO_WMF_S16_FIELD(B) } KELMO_WMF_RECORD_END(10)

    KELMO_WMF_PAIR_RECORD(META_LINETORecord, WMFDrawingRecordBase, "META_LINETO", Y, X) KELMO_WMF_PAIR_RECORD(
        META_MOVETORecord, WMFStateRecordBase, "META_MOVETO", Y, X) KELMO_WMF_PAIR_RECORD(META_OFFSETCLIPRGNRecord,
        WMFStateRecordBase, "META_OFFSETCLIPRGN", YOffset, XOffset) KELMO_WMF_PAIR_RECORD(META_OFFSETVIEWPORTORGRecord,
        WMFStateRecordBase, "META_OFFSETVIEWPORTORG", YOffset,
        XOffset) KELMO_WMF_PAIR_RECORD(META_OFFSETWINDOWORGRecord, WMFStateRecordBase, "META_OFFSETWINDOWORG", YOffset,
        XOffset) KELMO_WMF_PAIR_RECORD(META_SETVIEWPORTEXTRecord, WMFStateRecordBase, "META_SETVIEWPORTEXT", Y,
        X) KELMO_WMF_PAIR_RECORD(META_SETVIEWPORTORGRecord, WMFStateRecordBase, "META_SETVIEWPORTORG", Y, X)
        KELMO_WMF_PAIR_RECORD(META_SETWINDOWEXTRecord, WMFStateRecordBase, "META_SETWINDOWEXT", Y, X)
            KELMO_WMF_PAIR_RECORD(META_SETWINDOWORGRecord, WMFStateRecordBase, "META_SETWINDOWORG", Y, X)

#define KELMO_WMF_ONE_RECORD(Class, Base, Name, Type, Kind, A, Length)                                                 \
    KELMO_WMF_RECORD_BEGIN(Class, Base, Name)                                                                          \
    Type A = 0;                                                                                                        \
    void VisitFields(WMFFieldVisitor& v) override                                                                      \
    {                                                                                                                  \
        v.Kind(#A, A);                                                                                                 \
    }                                                                                                                  \
    KELMO_WMF_RECORD_END(Length)

                KELMO_WMF_ONE_RECORD(META_INVERTREGIONRecord, WMFDrawingRecordBase, "META_INVERTREGION", uint16_t, U16,
                    Region_, 8) KELMO_WMF_ONE_RECORD(META_PAINTREGIONRecord, WMFDrawingRecordBase, "META_PAINTREGION",
                    uint16_t, U16, Region_, 8) KELMO_WMF_ONE_RECORD(META_DELETEOBJECTRecord, WMFObjectRecordBase,
                    "META_DELETEOBJECT", uint16_t, U16, ObjectIndex, 8) KELMO_WMF_ONE_RECORD(META_SELECTOBJECTRecord,
                    WMFObjectRecordBase, "META_SELECTOBJECT", uint16_t, U16, ObjectIndex, 8)
                    KELMO_WMF_ONE_RECORD(META_SELECTCLIPREGIONRecord, WMFObjectRecordBase, "META_SELECTCLIPREGION",
                        uint16_t, U16, Region_, 8) KELMO_WMF_ONE_RECORD(META_SELECTPALETTERecord, WMFObjectRecordBase,
                        "META_SELECTPALETTE", uint16_t, U16, Palette_, 8) KELMO_WMF_ONE_RECORD(META_RESIZEPALETTERecord,
                        WMFStateRecordBase, "META_RESIZEPALETTE", int16_t, S16, NumberOfEntries, 8)
                        KELMO_WMF_ONE_RECORD(META_RESTOREDCRecord, WMFStateRecordBase, "META_RESTOREDC", int16_t, S16,
                            nSavedDC, 8) KELMO_WMF_ONE_RECORD(META_SETMAPMODERecord, WMFStateRecordBase,
                            "META_SETMAPMODE", uint16_t, U16, MapMode_, 8)
                            KELMO_WMF_ONE_RECORD(META_SETMAPPERFLAGSRecord, WMFStateRecordBase, "META_SETMAPPERFLAGS",
                                uint32_t, U32, MapperValues, 10) KELMO_WMF_ONE_RECORD(META_SETTEXTCHAREXTRARecord,
                                WMFStateRecordBase, "META_SETTEXTCHAREXTRA", uint16_t, U16, CharExtra, 8)
    // The optional second word of these is read when the record holds it.
    KELMO_WMF_ONE_RECORD(META_SETBKMODERecord, WMFStateRecordBase, "META_SETBKMODE", uint16_t, U16, BkMode,
        8) KELMO_WMF_ONE_RECORD(META_SETROP2Record, WMFStateRecordBase, "META_SETROP2", uint16_t, U16, DrawMode, 8)
        KELMO_WMF_ONE_RECORD(META_SETSTRETCHBLTMODERecord, WMFStateRecordBase, "META_SETSTRETCHBLTMODE", uint16_t, U16,
            StretchMode_, 8) KELMO_WMF_ONE_RECORD(META_SETPOLYFILLMODERecord, WMFStateRecordBase,
            "META_SETPOLYFILLMODE", uint16_t, U16, PolyFillMode, 8) KELMO_WMF_ONE_RECORD(META_SETTEXTALIGNRecord,
            WMFStateRecordBase, "META_SETTEXTALIGN", uint16_t, U16, TextAlignmentMode, 8)
            KELMO_WMF_ONE_RECORD(META_SETLAYOutRecord, WMFStateRecordBase, "META_SETLAYOUT", uint16_t, U16, Layout, 8)

                KELMO_WMF_RECORD_BEGIN(META_SETTEXTJUSTIFICATIONRecord, WMFStateRecordBase,
                    "META_SETTEXTJUSTIFICATION") uint16_t BreakCount = 0,
                                                          BreakExtra = 0;
void VisitFields(WMFFieldVisitor& v) override
{
    v.U16("BreakCount", BreakCount);
    v.U16("BreakExtra", BreakExtra);
}
KELMO_WMF_RECORD_END(10)

KELMO_WMF_RECORD_BEGIN(META_FILLREGIONRecord, WMFDrawingRecordBase, "META_FILLREGION")
uint16_t Region_ = 0, Brush_ = 0;
void VisitFields(WMFFieldVisitor& v) override
{
    v.U16("Region", Region_);
    v.U16("Brush", Brush_);
}
KELMO_WMF_RECORD_END(10)

KELMO_WMF_RECORD_BEGIN(META_FRAMEREGIONRecord, WMFDrawingRecordBase, "META_FRAMEREGION")
uint16_t Region_ = 0, Brush_ = 0;
int16_t Height = 0, Width = 0;
void VisitFields(WMFFieldVisitor& v) override
{
    v.U16("Region", Region_);
    v.U16("Brush", Brush_);
    KELMO_WMF_S16_FIELD(Height)
    KELMO_WMF_S16_FIELD(Width)
}
KELMO_WMF_RECORD_END(14)

KELMO_WMF_RECORD_BEGIN(META_PATBLTRecord, WMFDrawingRecordBase, "META_PATBLT")
uint32_t RasterOperation = 0;
int16_t Height = 0, Width = 0, YLeft = 0, XLeft = 0;
void VisitFields(WMFFieldVisitor& v) override
{
    v.U32("RasterOperation", RasterOperation);
    KELMO_WMF_S16_FIELD(Height)
    KELMO_WMF_S16_FIELD(Width)
    KELMO_WMF_S16_FIELD(YLeft)
    KELMO_WMF_S16_FIELD(XLeft)
}
KELMO_WMF_RECORD_END(18)

// Colour then a point (or a mode first, for META_EXTFLOODFILL).
#define KELMO_WMF_COLOR_POINT_RECORD(Class, Name, YName, XName, HasMode)                                               \
    KELMO_WMF_RECORD_BEGIN(Class, WMFDrawingRecordBase, Name)                                                          \
    uint16_t Mode = 0;                                                                                                 \
    ColorRef ColorRef_;                                                                                                \
    int16_t YName = 0, XName = 0;                                                                                      \
    std::string DescribeExtra() const override;                                                                        \
                                                                                                                       \
protected:                                                                                                             \
    bool ReadFields(BaseBinaryInputStream& stream) override;                                                           \
                                                                                                                       \
public:                                                                                                                \
    KELMO_WMF_RECORD_END((HasMode) ? 16 : 14)

KELMO_WMF_COLOR_POINT_RECORD(META_EXTFLOODFILLRecord, "META_EXTFLOODFILL", Y, X, true)
KELMO_WMF_COLOR_POINT_RECORD(META_FLOODFILLRecord, "META_FLOODFILL", YStart, XStart, false)
KELMO_WMF_COLOR_POINT_RECORD(META_SETPIXELRecord, "META_SETPIXEL", Y, X, false)

#define KELMO_WMF_COLOR_RECORD(Class, Name)                                                                            \
    KELMO_WMF_RECORD_BEGIN(Class, WMFStateRecordBase, Name)                                                            \
    ColorRef ColorRef_;                                                                                                \
    std::string DescribeExtra() const override;                                                                        \
                                                                                                                       \
protected:                                                                                                             \
    bool ReadFields(BaseBinaryInputStream& stream) override;                                                           \
                                                                                                                       \
public:                                                                                                                \
    KELMO_WMF_RECORD_END(10)

KELMO_WMF_COLOR_RECORD(META_SETBKCOLORRecord, "META_SETBKCOLOR")
KELMO_WMF_COLOR_RECORD(META_SETTEXTCOLORRecord, "META_SETTEXTCOLOR")

KELMO_WMF_RECORD_BEGIN(META_REALIZEPALETTERecord, WMFStateRecordBase, "META_REALIZEPALETTE")
KELMO_WMF_RECORD_END(6)
KELMO_WMF_RECORD_BEGIN(META_SAVEDCRecord, WMFStateRecordBase, "META_SAVEDC")
KELMO_WMF_RECORD_END(6)
KELMO_WMF_RECORD_BEGIN(META_SETRELABSRecord, WMFStateRecordBase, "META_SETRELABS")
KELMO_WMF_RECORD_END(6)

#define KELMO_WMF_PALETTE_RECORD(Class, Base, Name)                                                                    \
    KELMO_WMF_RECORD_BEGIN(Class, Base, Name)                                                                          \
    Palette Palette_;                                                                                                  \
    std::string DescribeExtra() const override;                                                                        \
    uint32_t GetLength() const override                                                                                \
    {                                                                                                                  \
        return 6 + Palette_.GetLength();                                                                               \
    }                                                                                                                  \
                                                                                                                       \
protected:                                                                                                             \
    bool ReadFields(BaseBinaryInputStream& stream) override                                                            \
    {                                                                                                                  \
        return Palette_.ReadFromStream(stream);                                                                        \
    }                                                                                                                  \
    }                                                                                                                  \
    ;

KELMO_WMF_PALETTE_RECORD(META_ANIMATEPALETTERecord, WMFStateRecordBase, "META_ANIMATEPALETTE")
KELMO_WMF_PALETTE_RECORD(META_SETPALENTRIESRecord, WMFStateRecordBase, "META_SETPALENTRIES")
KELMO_WMF_PALETTE_RECORD(META_CREATEPALETTERecord, WMFObjectRecordBase, "META_CREATEPALETTE")

// Points: META_POLYLINE, META_POLYGON.
#define KELMO_WMF_POINTS_RECORD(Class, Name)                                                                           \
    KELMO_WMF_RECORD_BEGIN(Class, WMFDrawingRecordBase, Name)                                                          \
    int16_t NumberofPoints = 0;                                                                                        \
    std::vector<PointS> aPoints;                                                                                       \
    void VisitFields(WMFFieldVisitor& v) override { KELMO_WMF_S16_FIELD(NumberofPoints) } std::string DescribeExtra()  \
        const override;                                                                                                \
    uint32_t GetLength() const override                                                                                \
    {                                                                                                                  \
        return 8 + 4 * uint32_t(aPoints.size());                                                                       \
    }                                                                                                                  \
                                                                                                                       \
protected:                                                                                                             \
    bool ReadFields(BaseBinaryInputStream& stream) override;                                                           \
    }                                                                                                                  \
    ;

KELMO_WMF_POINTS_RECORD(META_POLYLINERecord, "META_POLYLINE")
KELMO_WMF_POINTS_RECORD(META_POLYGONRecord, "META_POLYGON")

KELMO_WMF_RECORD_BEGIN(META_POLYPOLYGONRecord, WMFDrawingRecordBase, "META_POLYPOLYGON")
PolyPolygon_ PolyPolygon;
std::string DescribeExtra() const override;
uint32_t GetLength() const override
{
    return 6 + PolyPolygon.GetLength();
}

protected:
bool ReadFields(BaseBinaryInputStream& stream) override
{
    return PolyPolygon.ReadFromStream(stream);
}
};

KELMO_WMF_RECORD_BEGIN(META_TEXTOutRecord, WMFDrawingRecordBase, "META_TEXTOUT")
int16_t StringLength = 0;
std::vector<uint8_t> String_;
int16_t YStart = 0, XStart = 0;
std::string DescribeExtra() const override;
uint32_t GetLength() const override
{
    return 12 + ((uint32_t(String_.size()) + 1) & ~1u);
}

protected:
bool ReadFields(BaseBinaryInputStream& stream) override;
}
;

KELMO_WMF_RECORD_BEGIN(META_EXTTEXTOutRecord, WMFDrawingRecordBase, "META_EXTTEXTOUT")
static constexpr uint16_t ETO_OPAQUE = 0x0002;
static constexpr uint16_t ETO_CLIPPED = 0x0004;
int16_t Y = 0, X = 0, StringLength = 0;
uint16_t fwOpts = 0;
bool HasRectangle = false;
WMFRect Rectangle;
std::vector<uint8_t> String_;
// Absent (empty) when the record ends after the string.
std::vector<int16_t> Dx;
std::string DescribeExtra() const override;
uint32_t GetLength() const override
{
    return 22 + 2 * uint32_t(String_.size()) + ((uint32_t(String_.size()) + 1) & ~1u);
}

protected:
bool ReadFields(BaseBinaryInputStream& stream) override;
}
;

// The BLT records carry a bitmap unless RecordSize is (function >> 8) + 3.
class WMFBltRecord : public WMFBitmapRecordBase {
public:
    uint32_t RasterOperation = 0;
    int16_t SrcHeight = 0, SrcWidth = 0, YSrc = 0, XSrc = 0;
    int16_t DestHeight = 0, DestWidth = 0, YDest = 0, XDest = 0;
    bool WithoutBitmap = false;
    std::string DescribeExtra() const override;

protected:
    bool ReadFields(BaseBinaryInputStream& stream) override;
    // Whether the record names source sizes of its own (STRETCH) or uses
    // the destination's (BITBLT).
    virtual bool IsStretch() const = 0;
    // Reads the bitmap after the fields.
    virtual bool ReadTarget(BaseBinaryInputStream& stream) = 0;
};

#define KELMO_WMF_BLT_RECORD(Class, Name, Stretch, TargetType)                                                         \
    class Class final : public WMFBltRecord {                                                                          \
    public:                                                                                                            \
        static Ref<Class> Create() { return adoptRef(new Class()); }                                                   \
        const char* GetName() const override { return Name; }                                                          \
        TargetType Target;                                                                                             \
        uint32_t GetLength() const override                                                                            \
        {                                                                                                              \
            return 6 + ((Stretch) ? 20 : 16) + (WithoutBitmap ? 2 : Target.GetLength());                               \
        }                                                                                                              \
                                                                                                                       \
    protected:                                                                                                         \
        bool IsStretch() const override { return Stretch; }                                                            \
        bool ReadTarget(BaseBinaryInputStream& stream) override { return Target.ReadFromStream(stream); }              \
    };

KELMO_WMF_BLT_RECORD(META_BITBLTRecord, "META_BITBLT", false, Bitmap16)
KELMO_WMF_BLT_RECORD(META_DIBBITBLTRecord, "META_DIBBITBLT", false, DeviceIndependentBitmap)
KELMO_WMF_BLT_RECORD(META_STRETCHBLTRecord, "META_STRETCHBLT", true, Bitmap16)
KELMO_WMF_BLT_RECORD(META_DIBSTRETCHBLTRecord, "META_DIBSTRETCHBLT", true, DeviceIndependentBitmap)

KELMO_WMF_RECORD_BEGIN(META_STRETCHDIBRecord, WMFBitmapRecordBase, "META_STRETCHDIB")
uint32_t RasterOperation = 0;
uint16_t ColorUsage = 0;
int16_t SrcHeight = 0, SrcWidth = 0, YSrc = 0, XSrc = 0, DestHeight = 0, DestWidth = 0, yDst = 0, xDst = 0;
DeviceIndependentBitmap DIB;
void VisitFields(WMFFieldVisitor& v) override;
std::string DescribeExtra() const override;
uint32_t GetLength() const override
{
    return 28 + DIB.GetLength();
}

protected:
bool ReadFields(BaseBinaryInputStream& stream) override;
}
;

KELMO_WMF_RECORD_BEGIN(META_SETDIBTODEVRecord, WMFBitmapRecordBase, "META_SETDIBTODEV")
uint16_t ColorUsage = 0, ScanCount = 0, StartScan = 0, yDib = 0, xDib = 0, Height = 0, Width = 0, yDest = 0, xDest = 0;
DeviceIndependentBitmap DIB;
void VisitFields(WMFFieldVisitor& v) override;
std::string DescribeExtra() const override;
uint32_t GetLength() const override
{
    return 24 + DIB.GetLength();
}

protected:
bool ReadFields(BaseBinaryInputStream& stream) override;
}
;

KELMO_WMF_RECORD_BEGIN(META_CREATEBRUSHINDIRECTRecord, WMFObjectRecordBase, "META_CREATEBRUSHINDIRECT")
LogBrush LogBrush_;
std::string DescribeExtra() const override;

protected:
bool ReadFields(BaseBinaryInputStream& stream) override
{
    return LogBrush_.ReadFromStream(stream);
}

public:
KELMO_WMF_RECORD_END(14)

KELMO_WMF_RECORD_BEGIN(META_CREATEPENINDIRECTRecord, WMFObjectRecordBase, "META_CREATEPENINDIRECT")
Pen Pen_;
std::string DescribeExtra() const override;

protected:
bool ReadFields(BaseBinaryInputStream& stream) override
{
    return Pen_.ReadFromStream(stream);
}

public:
KELMO_WMF_RECORD_END(16)

KELMO_WMF_RECORD_BEGIN(META_CREATEFONTINDIRECTRecord, WMFObjectRecordBase, "META_CREATEFONTINDIRECT")
Quv_Font Font_;
std::string DescribeExtra() const override;

protected:
bool ReadFields(BaseBinaryInputStream& stream) override;

public:
KELMO_WMF_RECORD_END(6 + Quv_Font::GetLength())

KELMO_WMF_RECORD_BEGIN(META_CREATEREGIONRecord, WMFObjectRecordBase, "META_CREATEREGION")
WMFRegion Region_;
std::string DescribeExtra() const override;
uint32_t GetLength() const override
{
    return 6 + Region_.GetLength();
}

protected:
bool ReadFields(BaseBinaryInputStream& stream) override
{
    return Region_.ReadFromStream(stream);
}
}
;

KELMO_WMF_RECORD_BEGIN(META_CREATEPATTERNBRUSHRecord, WMFObjectRecordBase, "META_CREATEPATTERNBRUSH")
Bitmap16 Bitmap16_;
uint32_t PatternLen = 0;
std::vector<uint8_t> Pattern_;
std::string DescribeExtra() const override;
uint32_t GetLength() const override
{
    return 6 + 14 + 18 + uint32_t(Pattern_.size());
}

protected:
bool ReadFields(BaseBinaryInputStream& stream) override;
}
;

KELMO_WMF_RECORD_BEGIN(META_DIBCREATEPATTERNBRUSHRecord, WMFObjectRecordBase, "META_DIBCREATEPATTERNBRUSH")
uint16_t Style__ = 0, ColorUsage = 0;
DeviceIndependentBitmap Target;
void VisitFields(WMFFieldVisitor& v) override
{
    v.U16("Style", Style__);
    v.U16("ColorUsage", ColorUsage);
}
std::string DescribeExtra() const override;
uint32_t GetLength() const override
{
    return 10 + Target.GetLength();
}

protected:
bool ReadFields(BaseBinaryInputStream& stream) override;
}
;

KELMO_WMF_RECORD_BEGIN(META_ESCAPERecord, WMFEscapeRecordBase, "META_ESCAPE")
std::vector<uint8_t> EscapeData;
uint32_t GetLength() const override
{
    return 10 + uint32_t(EscapeData.size());
}

protected:
bool ReadFields(BaseBinaryInputStream& stream) override;
}
;

#undef KELMO_WMF_RECORD_BEGIN
#undef KELMO_WMF_RECORD_END
#undef KELMO_WMF_S16_FIELD
#undef KELMO_WMF_RADIAL_RECORD
#undef KELMO_WMF_BOX_RECORD
#undef KELMO_WMF_PAIR_RECORD
#undef KELMO_WMF_ONE_RECORD
#undef KELMO_WMF_COLOR_POINT_RECORD
#undef KELMO_WMF_COLOR_RECORD
#undef KELMO_WMF_PALETTE_RECORD
#undef KELMO_WMF_POINTS_RECORD
#undef KELMO_WMF_BLT_RECORD

} // namespace kelmo
