#pragma once

// Writers of drawing-object edits into a shape's OfficeArt records (MS-ODRAW)
// for the binary document formats, and the mappings between OfficeArt values
// and the drawing model's. Every set operation takes the shape container
// first; property writes go into its primary table, made when missing, and
// a missing property is made with value 0 before it is written.
//
// Units: engine widths are points (written in EMU, 12700 to the point);
// angles are radians (written as 16.16 fixed-point degrees); ratios 0 to 1
// are written out of 21600; opacities as 16.16 fixed point. Engine colours
// have red in the top byte and alpha in the low byte.

#include "Engine/OfficeBinary/OfficeArtSpContainer.h"
#include "Engine/OfficeBinary/OfficeBinaryInfo.h"
#include "Platform/Foundation/CodePage.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class OfficeArtDgContainer;

class OfficeBinaryHelper final {
public:
    OfficeBinaryHelper() = delete;

    // ---- String codecs of the binary spreadsheet records ----
    // Short strings count their characters in one byte, long strings in two,
    // XLUnicodeStringNoCch strings take the count from their record. In the
    // BIFF8 form a flags byte (kStringHighByte, kStringExtSt, kStringRichSt)
    // precedes the characters, which are 16-bit UTF-16LE units or the low
    // bytes of units U+0000-U+00FF; runs and extended data are skipped on
    // reading and never written. In the older form there is no flags byte,
    // the count is of bytes, and the bytes are text in the workbook's code
    // page. Reads raise Read Error when the record ends first (before any
    // buffer is sized from a count); writes answer false at the first failed
    // write. A text longer than its count can hold is cut at a whole
    // character (255 or 65535 units) and *cut says so.
    enum : uint8_t {
        kStringHighByte = 0x01,
        kStringExtSt = 0x04,
        kStringRichSt = 0x08,
    };
    // The code page of the older form when the workbook names none.
    static constexpr uint16_t kDefaultCodePage = CodePage::kWindowsLatin1;
    static constexpr uint32_t kMaxShortStringLength = 0xFF;
    static constexpr uint32_t kMaxLongStringLength = 0xFFFF;

    static Ref<String> ReadShortUnicodeString(
        bool biff8, BaseBinaryInputStream* stream, uint16_t codePage = kDefaultCodePage);
    static Ref<String> ReadLongUnicodeString(
        bool biff8, BaseBinaryInputStream* stream, uint16_t codePage = kDefaultCodePage);
    static Ref<String> ReadXLUnicodeStringNoCch(
        bool biff8, uint32_t cch, BaseBinaryInputStream* stream, uint16_t codePage = kDefaultCodePage);
    static Ref<String> ReadBiff8UnicodeStringOfLength(BaseBinaryInputStream* stream, uint32_t cch);
    // The string body after its flags byte: cRun and cbExtRst as the flags
    // say, the characters (16-bit ones end at the first zero unit, though all
    // cch are consumed), then the runs and extended data, skipped.
    static Ref<String> ReadUnicodeStringWithLengthAndOptions(
        BaseBinaryInputStream* stream, uint32_t cch, uint8_t flags);

    static bool WriteShortUnicodeString(bool biff8, const String* string, bool force16, BaseBinaryOutputStream* stream,
        uint16_t codePage = kDefaultCodePage, bool* cut = nullptr);
    // An empty string is written with count 0.
    static bool WriteLongUnicodeString(bool biff8, const String* string, bool force16, BaseBinaryOutputStream* stream,
        uint16_t codePage = kDefaultCodePage, bool* cut = nullptr);
    static bool WriteXLUnicodeStringNoCch(bool biff8, const String* string, bool force16,
        BaseBinaryOutputStream* stream, uint16_t codePage = kDefaultCodePage);
    // The flags byte (kStringHighByte when 16-bit) and the characters.
    static bool WriteUnicodeStringWithFlags(const String* string, bool force16, BaseBinaryOutputStream* stream);
    // The low byte of each unit; nothing for an empty or null string.
    static bool WriteASCIIString(const String* string, BaseBinaryOutputStream* stream);

    static uint32_t GetShortUnicodeStringByteLength(
        bool biff8, const String* string, bool force16, uint16_t codePage = kDefaultCodePage);
    static uint32_t GetLongUnicodeStringByteLength(
        bool biff8, const String* string, bool force16, uint16_t codePage = kDefaultCodePage);
    static uint32_t GetXLUnicodeStringNoCchByteLength(
        bool biff8, const String* string, bool force16, uint16_t codePage = kDefaultCodePage);
    // The character bytes of the BIFF8 form: 2 per unit when 16-bit.
    static uint32_t GetUnicodeStringByteLength(const String* string, bool force16);
    // True when the BIFF8 form holds the string in 16-bit characters.
    static bool NeedsHighByte(const String* string, bool force16);
    // Each unit as 2 bytes, low byte first, from offset (buffer grows as
    // needed), then two zero bytes when terminate is set; the offset after
    // the last byte written.
    static uint32_t UnicodeStringToData(const String* string, MutableData& buffer, uint32_t offset, bool terminate);

    // MS-ODRAW property ids written here.
    enum : uint16_t {
        kPropRotation = 0x0004, // 16.16 fixed degrees
        kPropAnchorText = 0x0087,
        kPropAdjustValue = 0x0147, // out of 21600
        kPropFillType = 0x0180,
        kPropFillColor = 0x0181, // colour reference
        kPropFillOpacity = 0x0182, // 16.16 fixed
        kPropFillStyleBooleans = 0x01BF,
        kPropLineColor = 0x01C0, // colour reference
        kPropLineOpacity = 0x01C1, // 16.16 fixed
        kPropLineWidth = 0x01CB, // EMU
        kPropLineDashing = 0x01CE,
        kPropLineStartArrowhead = 0x01D0,
        kPropLineEndArrowhead = 0x01D1,
        kPropLineStartArrowWidth = 0x01D2,
        kPropLineStartArrowLength = 0x01D3,
        kPropLineEndArrowWidth = 0x01D4,
        kPropLineEndArrowLength = 0x01D5,
        kPropLineEndCapStyle = 0x01D7,
        kPropLineStyleBooleans = 0x01FF,
        kPropConnectorStyle = 0x0303, // cxstyle
        kPropShapeBooleans = 0x033F,
    };
    // Bits of the Boolean properties: fFilled and its use bit (fill style),
    // fBackground and its use bit (shape).
    enum : uint32_t {
        kFFilled = 0x10,
        kFUsefFilled = 0x100000,
        kFBackground = 0x1,
        kFUsefBackground = 0x10000,
    };
    // fillType values.
    enum : uint32_t {
        kFillSolid = 0,
        kFillPicture = 3,
        kFillBackground = 9,
    };
    // The unit of adjust values: a whole side.
    static constexpr double kAdjustUnits = 21600;
    // MSOSPT shape types written into the shape record.
    enum : uint16_t {
        kShapeRectangle = 1,
        kShapeRoundRectangle = 2,
        kShapePictureFrame = 75,
        kShapeTextBox = 202,
    };

    // ---- New shapes ----
    // A new shape container appended to the drawing's top group, made by
    // info's group block: its shape record (the next id from info,
    // fHaveAnchor, fHaveSpt, and fConnector for a line), its name as the
    // table's complex data, the kind's properties and info's client
    // records; the drawing counts it and takes its id as the last one. A
    // line adds a connector rule (ruid 1, nothing connected) to the
    // drawing's rules, made when missing. None, nothing changed, when the
    // drawing has no top group or info no group block. Borrowed.
    static OfficeArtSpContainer* CreateShapeContainer(
        OfficeArtDgContainer* drawing, uint16_t shapeType, OfficeBinaryInfo* info);
    static OfficeArtSpContainer* CreateEllipseContainer(OfficeArtDgContainer* drawing, OfficeBinaryInfo* info);
    // A right triangle (6) or an isosceles one (5), both named "Isosceles
    // Triangle 4".
    static OfficeArtSpContainer* CreateTriangleContainer(
        OfficeArtDgContainer* drawing, OfficeBinaryInfo* info, bool rightAngled);
    static OfficeArtSpContainer* CreateRectangleContainer(OfficeArtDgContainer* drawing, OfficeBinaryInfo* info);
    // A picture frame (75) named "Image 1", its picture property left to
    // the caller.
    static OfficeArtSpContainer* CreateImageContainer(OfficeArtDgContainer* drawing, OfficeBinaryInfo* info);
    // A straight line is type 20 with style 0, an elbow 34 with 1, a curved
    // connector 38 with 2.
    static OfficeArtSpContainer* CreateLineContainer(
        OfficeArtDgContainer* drawing, uint16_t shapeType, uint32_t connectorStyle, OfficeBinaryInfo* info);

    // The shape record, made when missing with shape type 1, a new shape id
    // from info (0 without one), fBackground and fHaveSpt; made (optional)
    // tells whether it was made. Borrowed.
    static OfficeArtFSP* GetOrCreateShapeProp(OfficeArtSpContainer* container, OfficeBinaryInfo* info, bool* made);
    static void SetShapePropertyValue(OfficeArtSpContainer* container, uint16_t id, uint32_t value);
    // Value OR set, then AND NOT clear.
    static void SetShapePropertyFlags(OfficeArtSpContainer* container, uint16_t id, uint32_t set, uint32_t clear);
    // Marks the shape as not the background (fBackground cleared, its use
    // bit set): what every fill edit does.
    static void MarkNotBackground(OfficeArtSpContainer* container)
    {
        SetShapePropertyFlags(container, kPropShapeBooleans, kFUsefBackground, kFBackground);
    }
    // The property's value, or fallback when the shape has none.
    static uint32_t GetShapePropertyValue(const OfficeArtSpContainer* container, uint16_t id, uint32_t fallback);

    static void SetShapeRotation(OfficeArtSpContainer* container, double angle);
    static void SetShapeFlipX(OfficeArtSpContainer* container, bool flag, OfficeBinaryInfo* info);
    static void SetShapeFlipY(OfficeArtSpContainer* container, bool flag, OfficeBinaryInfo* info);
    static void SetShapeHasLine(OfficeArtSpContainer* container, bool flag);
    static void SetShapeLineColor(OfficeArtSpContainer* container, uint32_t color);
    static void SetShapeLineThickness(OfficeArtSpContainer* container, double points);
    static void SetShapeLineStyle(OfficeArtSpContainer* container, int style);
    static void SetShapeLineOpacity(OfficeArtSpContainer* container, double opacity);
    static void SetShapeFillOpacity(OfficeArtSpContainer* container, double opacity);
    // 0xFFFFFF00 means no fill.
    static void SetShapeFillColor(OfficeArtSpContainer* container, uint32_t color);
    static void SetLineStartArrow(OfficeArtSpContainer* container, int style);
    static void SetLineStartArrowLength(OfficeArtSpContainer* container, double value);
    static void SetLineStartArrowWidth(OfficeArtSpContainer* container, double value);
    static void SetLineEndArrow(OfficeArtSpContainer* container, int style);
    static void SetLineEndArrowLength(OfficeArtSpContainer* container, double value);
    static void SetLineEndArrowWidth(OfficeArtSpContainer* container, double value);
    static void SetTriangleApexRatio(OfficeArtSpContainer* container, double ratio);
    // The shape record's type: 2 (rounded rectangle) or 1. Nothing without
    // a shape record.
    static void SetRectangleRoundedCorners(OfficeArtSpContainer* container, bool flag);
    static void SetRectangleCornerRadiusRatio(OfficeArtSpContainer* container, double ratio);
    // The shape record's type: 202 (text box) or 1. Nothing without a shape
    // record.
    static void SetRectangleTextBox(OfficeArtSpContainer* container, bool flag);
    // Text anchor 0-5; any other value writes 0.
    static void SetShapeAlignment(OfficeArtSpContainer* container, int alignment);

    // ---- Mappings ----
    // Engine colour to a colour reference (fSystemRGB set but for pure
    // black; alpha dropped).
    static OfficeArtCOLORREF SetOfficeArtCOLORREFFromColor(uint32_t color);
    // Dash style 0-4 to lineDashing and lineEndCapStyle, and back.
    static void LineStyleToMSOLineStyles(int style, uint32_t* dashing, uint32_t* cap);
    static int MSOLineStylesToLineStyle(int dashing, int cap);
    static uint32_t MSOLINEENDFromArrowheadStyle(int style);
    static int ArrowheadStyleMSOLINEEND(int lineEnd);
    // An arrowhead's width or length as the model holds it, filled by the
    // binary readers (0.1, 0.2, 0.3) or the XML ones (0.25, 0.5, 0.75), to
    // its class: 0 narrow or short, 1 medium, 2 wide or long.
    static int ArrowSizeClass(double size);
    static uint32_t WidthToLineEndWidth(double width);
    static double LineEndWidthToWidth(int value);
    static uint32_t LengthToLineEndLength(double length);
    static double LineEndLengthToLength(int value);
    // Conversions of engine numbers to property values that hold out-of-range
    // numbers at the type's ends and give 0 for numbers that are not finite.
    static uint32_t FixedPointValue(double number);
    static uint32_t TruncatedSigned(double number);
    static uint32_t TruncatedUnsigned(double number);
    static uint32_t RoundedSigned(double number);
};

} // namespace kelmo
