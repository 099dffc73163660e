// Charts of a workbook's chart substreams as the model's charts: the kind
// of the first chart group, the series with the cells their references
// name (or the values cached in the substream), the series names and the
// title, made into a chart part the shared chart reader reads. Chart sheets print on pages of their own; embedded
// charts are placed on their sheets by the drawing (XLSReaderWriterDrawings.cpp).

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLSetupShapeHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLS/XLSCellTable.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSFormulaNames.h"
#include "Engine/XLS/XLSGlobalSubstream.h"
#include "Engine/XLS/XLSFormulaRecords.h"
#include "Engine/XLS/XLSGlobalsRecords.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "Engine/XLSReaderWriter/LowLevelXLSWorksheet.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>

namespace kelmo {

namespace {

// Turns the binary records of a chart substream into chart XML in memory and hands that to the
// OpenXML chart reader. ReadChartSheets finds the substreams through the workbook's BoundSheet8
// records and passes them to ChartFromSubstream, which works in two stages: one pass over the
// records gathers kind, series, title, frames and cached values, then the gathered state is
// written out as XML. The record pass depends on order, since a record's meaning comes from its
// Begin/End depth and from the records before it. The helpers decode formulas and texts and read
// cells, taking a formula's stored result instead of calculating it.
constexpr uint16_t kBOF = 0x0809, kEOF = 0x000A;
// These two are cell records on a worksheet as well; in a chart substream they carry the cached
// points, their row being the point and a Number's column the series.
constexpr uint16_t kNumber = 0x0203, kLabel = 0x0204;
constexpr uint16_t kChart = 0x1002, kSeries = 0x1003, kDataFormat = 0x1006, kSeriesText = 0x100D, kChartFormat = 0x1014,
                   kLegend = 0x1015;
constexpr uint16_t kBar = 0x1017, kLine = 0x1018, kPie = 0x1019, kArea = 0x101A, kScatter = 0x101B;
constexpr uint16_t kText = 0x1025, kObjectLink = 0x1027, kBegin = 0x1033, kEnd = 0x1034;
constexpr uint16_t kChart3d = 0x103A, kRadar = 0x103E, kRadarArea = 0x1040;
constexpr uint16_t kBRAI = 0x1051, kBopPop = 0x1061, kSIIndex = 0x1065;
constexpr uint16_t kFrame = 0x1032, kLineFormat = 0x1007, kAreaFormat = 0x100A, kPlotArea = 0x1035;
// Most series, cached points and coloured slices of one chart: past them
// the rest is left out.
constexpr size_t kMostSeries = 255;
// Limits both the cells visited for one area's cache and the points kept from the substream's own
// cache. For an area the visits count, not the points found, so a large blank area ends too.
constexpr size_t kMostCachedPoints = 1u << 16;
constexpr size_t kMostSlices = 1024;
// A cell's type when it holds (or its formula gives) a number.
constexpr int32_t kNumberCell = 2;

// The automatic fills of a chart's series (or a pie's slices) in turn.
constexpr uint32_t kAutomaticFills[]
    = { 0x9999FFFF, 0x993366FF, 0xFFFFCCFF, 0xCCFFFFFF, 0x660066FF, 0xFF8080FF, 0x0066CCFF, 0xCCCCFFFF };
// Lines and markers (line, scatter and radar series) take these.
constexpr uint32_t kAutomaticLines[]
    = { 0x000080FF, 0xFF00FFFF, 0xFFFF00FF, 0x00FFFFFF, 0x800080FF, 0x800000FF, 0x008080FF, 0x0000FFFF };

// Rows and columns count from 0 and both ends belong to the area; AreasOf puts the smaller one
// first, and the sizes computed later rely on that. The sheet is held by name and looked up again
// at each use, so it may turn out not to exist in the model.
struct Area {
    std::u16string sheet;
    uint32_t rowFirst = 0, rowLast = 0, colFirst = 0, colLast = 0;
};

// What one Series record and the records nested in it gave. An empty list means that no cell
// reference was read for that part, and the writer then falls back to nameText or to the cached
// points.
struct ReadSeries {
    std::vector<Area> values, categories, name;
    std::optional<std::u16string> nameText;
    // Its place in the chart's order (its series DataFormat's iss).
    uint32_t order = 0;
};

// The sheet areas a BRAI's formula names: its 3-D references and areas in
// order (a union lists several); other tokens end the list.
std::vector<Area> AreasOf(std::span<const uint8_t> body, const XLSFormulaNames& names)
{
    std::vector<Area> out;
    // The formula's byte count stands at offset 6 and its tokens start at 8, so a shorter body
    // names nothing.
    if (body.size() < 8)
        return out;
    const size_t cce = LittleEndian::LoadU16(body.data() + 6);
    // A count larger than what the record holds is cut to the bytes there are.
    std::span<const uint8_t> tokens = body.subspan(8, std::min(cce, body.size() - 8));
    size_t at = 0;
    while (at < tokens.size() && out.size() < 64) {
        const uint8_t ptg = tokens[at];
        const uint8_t base = ptg & 0x1F;
        // Tokens are in postfix order, so a union comes after its operands and parentheses after
        // what they enclose. Both can be stepped over without changing which areas are listed.
        if (ptg == 0x10 || ptg == 0x15) { // union, parentheses
            ++at;
            continue;
        }
        // The low five bits tell the token and bits 0x60 its class: 3B, 5B and 7B are the same 3-D
        // area. Without a class bit, 1A and 1B are other tokens and end the list.
        if ((ptg & 0x60) == 0 || (base != 0x1A && base != 0x1B))
            break;
        // After its Ptg byte a reference takes 6 bytes (sheet index, row, column) and an area 10
        // (sheet index, two rows, two columns). For example 3B 00 00 01 00 04 00 02 00 02 00 gives
        // rows 1 to 4 of column 2, written later as $C$2:$C$5.
        const size_t size = base == 0x1A ? 6 : 10;
        if (tokens.size() - at - 1 < size)
            break;
        const uint8_t* p = tokens.data() + at + 1;
        uint16_t supBook = 0;
        int16_t first = -1, last = -1;
        // A reference into another workbook, or one without a first sheet, is passed over while
        // the walk goes on, as its length is known. Of a span of sheets the first one is taken.
        if (names.GetXTI(LittleEndian::LoadU16(p), &supBook, &first, &last) && names.IsSupBookThis(supBook)
            && first >= 0) {
            Area area;
            area.sheet = names.GetSheetName(uint32_t(first));
            if (base == 0x1A) {
                area.rowFirst = area.rowLast = LittleEndian::LoadU16(p + 2);
                // The top two bits of a column field flag relative row and column and are no part
                // of the number.
                area.colFirst = area.colLast = LittleEndian::LoadU16(p + 4) & 0x3FFF;
            } else {
                area.rowFirst = LittleEndian::LoadU16(p + 2);
                area.rowLast = LittleEndian::LoadU16(p + 4);
                area.colFirst = LittleEndian::LoadU16(p + 6) & 0x3FFF;
                area.colLast = LittleEndian::LoadU16(p + 8) & 0x3FFF;
            }
            if (area.rowFirst > area.rowLast)
                std::swap(area.rowFirst, area.rowLast);
            if (area.colFirst > area.colLast)
                std::swap(area.colFirst, area.colLast);
            out.push_back(std::move(area));
        }
        at += 1 + size;
    }
    return out;
}

// A SeriesText's or Label's text: a length (one byte or two), a flags
// byte (bit 0: two bytes a character), the characters.
std::optional<std::u16string> TextOf(std::span<const uint8_t> bytes, bool wideLength)
{
    const size_t head = wideLength ? 3 : 2;
    // Nothing is returned only when the header itself does not fit; a length of 0 gives an empty
    // text. The caller sees the difference: an empty title text still counts as read and keeps the
    // automatic title away.
    if (bytes.size() < head)
        return std::nullopt;
    const size_t count = wideLength ? LittleEndian::LoadU16(bytes.data()) : bytes[0];
    const bool wide = bytes[head - 1] & 1;
    std::u16string text;
    // The stated length is not relied on: characters are taken while they lie whole inside the
    // record, so a truncated text yields its beginning. One-byte characters are the low halves of
    // UTF-16 units and are widened as they are.
    for (size_t i = 0; i < count; ++i) {
        const size_t at = head + i * (wide ? 2 : 1);
        if (at + (wide ? 2 : 1) > bytes.size())
            break;
        text.push_back(wide ? char16_t(LittleEndian::LoadU16(bytes.data() + at)) : char16_t(bytes[at]));
    }
    return text;
}

std::u16string NumberText(double value)
{
    // to_chars writes the shortest text that reads back as the same double, whatever the locale;
    // that is at most 24 characters, so 32 are enough and the result needs no error check. No
    // terminator is written, hence the end pointer.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::u16string(buffer, result.ptr);
}

// Text as XML character data or attribute value.
std::u16string Escaped(std::u16string_view text)
{
    // Control characters below 0x20 other than tab and the line ends cannot stand in XML 1.0 even
    // when escaped. They become spaces, as one of them would make the whole part unparsable.
    std::u16string out;
    for (char16_t c : text) {
        if (c == u'&')
            out += u"&amp;";
        else if (c == u'<')
            out += u"&lt;";
        else if (c == u'>')
            out += u"&gt;";
        else if (c == u'"')
            out += u"&quot;";
        else if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            out += u' ';
        else
            out += c;
    }
    return out;
}

// "$B$3" for column 1, row 2 (from 0).
std::u16string CellName(uint32_t column, uint32_t row)
{
    std::u16string letters;
    // Column letters are base 26 without a zero, hence the c - 1 at each step. Column 27 starts as
    // c = 28: 27 % 26 = 1 gives B, then c = 27 / 26 = 1 gives A in front, so the name is AB.
    for (uint32_t c = column + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), char16_t(u'A' + (c - 1) % 26));
    return u"$" + letters + u"$" + NumberText(double(row) + 1);
}

// RRGGBB of an RRGGBBAA colour.
std::u16string ColorText(uint32_t rgba)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string out;
    // Six hex digits from the top bits down; stopping at shift 8 leaves the alpha byte out.
    // 0x9999FFFF gives 9999FF.
    for (int shift = 28; shift >= 8; shift -= 4)
        out += kDigits[(rgba >> shift) & 0xF];
    return out;
}

// A formula cell's record: its stored result stands for its value while
// the workbook is read (the formula is taken on its first use, not here).
const Formula* FormulaRecord(Worksheet& sheet, int64_t col, int64_t row)
{
    auto* low = dynamic_cast<LowLevelXLSWorksheet*>(sheet.GetLowLevelWorksheet());
    XLSWorksheet* records = low ? low->GetXLSWorksheet() : nullptr;
    // The bounds are checked before the casts to 16 bits, which would otherwise wrap a large row
    // or column round to a different cell.
    const XLSCell* record = records && col >= 0 && row >= 0 && col <= 0xFFFF && row <= 0xFFFF
        ? records->GetCell(uint16_t(col), uint16_t(row))
        : nullptr;
    // Null covers every case without a stored formula result: a sheet not backed by XLS records,
    // no record at the place, or a constant. Callers then go to the model cell.
    if (!record || record->GetCellType() != XLSCell::FormulaValue)
        return nullptr;
    return dynamic_cast<const Formula*>(record->GetCellValue());
}

// The number a chart takes from a cell: a formula's stored number, else a
// number cell's; none for any other.
std::optional<double> ChartNumber(Worksheet& sheet, int64_t col, int64_t row)
{
    // A formula whose result is text, an error or a boolean ends here without a number; it must
    // not fall through to the model cell, where asking for the value would use the formula itself.
    if (const Formula* formula = FormulaRecord(sheet, col, row)) {
        if (!formula->IsNumberResult())
            return std::nullopt;
        return formula->GetNumberResult();
    }
    Cell* cell = sheet.GetCell(int32_t(col), int32_t(row));
    if (!cell || cell->GetCellType_() != kNumberCell)
        return std::nullopt;
    return cell->GetValueAsNumber(nullptr);
}

// The text a chart takes from a cell: what the sheet shows (a date as its
// format shows it); a formula's stored number or text.
std::optional<std::u16string> ChartText(Worksheet& sheet, int64_t col, int64_t row)
{
    if (const Formula* formula = FormulaRecord(sheet, col, row)) {
        if (formula->IsNumberResult())
            return NumberText(formula->GetNumberResult());
        // FormulaRecord has just found a record through this same path, so the static cast and the
        // two lookups cannot meet a null here.
        auto* low = static_cast<LowLevelXLSWorksheet*>(sheet.GetLowLevelWorksheet());
        const XLSCell* record = low->GetXLSWorksheet()->GetCell(uint16_t(col), uint16_t(row));
        RefPtr<String> text = record->GetStringResult();
        return text ? std::optional<std::u16string>(text->Str()) : std::nullopt;
    }
    // Checked first so that a place without a cell gives no point, which is different from a cell
    // showing an empty text.
    if (!sheet.GetCell(int32_t(col), int32_t(row)))
        return std::nullopt;
    return sheet.GetCellValue(int32_t(col), int32_t(row))->Str();
}

// The texts the cells of the area show (a date as its format shows it), as
// a chart part's string cache: one point a slot, column by column, clipped
// to the sheet's used cells.
std::u16string CategoryCache(Workbook& workbook, const Area& area)
{
    Ref<String> name = String::Create(area.sheet);
    Worksheet* sheet = workbook.FindWorksheetByName(name.get());
    if (!sheet)
        return {};
    // Taken from the whole area, before clipping, because slot numbers are computed from it.
    // Clipped row counts would shift the slots of every column after the first.
    const int64_t rows = int64_t(area.rowLast) - area.rowFirst + 1;
    // Signed 64-bit arithmetic lets an empty sheet give a last row of -1, so the loop simply does
    // not run. Clipping keeps a reference to a whole column from visiting thousands of unused
    // rows.
    const int64_t rowLast = std::min<int64_t>(area.rowLast, int64_t(sheet->GetRowExtent()) - 1);
    const int64_t colLast = std::min<int64_t>(area.colLast, int64_t(sheet->GetColExtent()) - 1);
    std::u16string points;
    uint64_t visits = 0;
    for (int64_t col = area.colFirst; col <= colLast; ++col) {
        // The visit count runs on across columns, so the limit holds for the area as a whole.
        for (int64_t row = area.rowFirst; row <= rowLast && visits < kMostCachedPoints; ++row, ++visits) {
            const std::optional<std::u16string> text = ChartText(*sheet, col, row);
            if (!text)
                continue;
            // In B2:C5 there are 4 rows, so C3 is slot (2 - 1) * 4 + (2 - 1) = 5. Skipped cells
            // leave their slot number unused, which keeps later points in place.
            points += u"<c:pt idx=\"" + NumberText(double((col - area.colFirst) * rows + (row - area.rowFirst)))
                + u"\"><c:v>" + Escaped(*text) + u"</c:v></c:pt>";
        }
    }
    // The count covers the slots of the area, blank ones included, and not the points written. The
    // product is made in double, where it cannot overflow.
    const double slots = double(rows) * (double(area.colLast) - area.colFirst + 1);
    return u"<c:strCache><c:ptCount val=\"" + NumberText(std::min(slots, double(kMostCachedPoints))) + u"\"/>" + points
        + u"</c:strCache>";
}

// The numbers of the area's cells as a chart part's number cache, one
// point a slot as the categories'; a cell of text or none is no point.
std::u16string ValueCache(Workbook& workbook, const Area& area)
{
    Ref<String> name = String::Create(area.sheet);
    Worksheet* sheet = workbook.FindWorksheetByName(name.get());
    if (!sheet)
        return {};
    // Slots are numbered exactly as in CategoryCache; a value and its category are matched by that
    // number, so the two functions must change together.
    const int64_t rows = int64_t(area.rowLast) - area.rowFirst + 1;
    const int64_t rowLast = std::min<int64_t>(area.rowLast, int64_t(sheet->GetRowExtent()) - 1);
    const int64_t colLast = std::min<int64_t>(area.colLast, int64_t(sheet->GetColExtent()) - 1);
    std::u16string points;
    uint64_t visits = 0;
    for (int64_t col = area.colFirst; col <= colLast; ++col) {
        for (int64_t row = area.rowFirst; row <= rowLast && visits < kMostCachedPoints; ++row, ++visits) {
            const std::optional<double> value = ChartNumber(*sheet, col, row);
            // Infinities and NaN have no number text the cache could carry and are left as gaps.
            if (!value || !std::isfinite(*value))
                continue;
            points += u"<c:pt idx=\"" + NumberText(double((col - area.colFirst) * rows + (row - area.rowFirst)))
                + u"\"><c:v>" + NumberText(*value) + u"</c:v></c:pt>";
        }
    }
    const double slots = double(rows) * (double(area.colLast) - area.colFirst + 1);
    return u"<c:numCache><c:formatCode>General</c:formatCode><c:ptCount val=\""
        + NumberText(std::min(slots, double(kMostCachedPoints))) + u"\"/>" + points + u"</c:numCache>";
}

std::span<const uint8_t> WorkbookStreamOf(XLSDocument& document)
{
    // The returned span borrows the compound file's bytes and must not outlive them. Without a
    // file or a stream of that name it is empty, which ReadChartSheets takes as no chart sheets.
    CompoundFile* file = document.GetCompoundFile();
    if (!file)
        return {};
    uint32_t length = 0;
    Ref<String> name = String::Create(u"\\Workbook");
    const uint8_t* bytes = file->GetStreamData(name.get(), &length);
    return bytes ? std::span<const uint8_t>(bytes, length) : std::span<const uint8_t>();
}

// A frame's border and fill (chart area or plot area): an automatic one
// takes the given colours; a border of style 5 and a fill of pattern 0 are
// none.
struct FrameLook {
    // Set when the Frame record is met, even if no format records follow; the defaults then give a
    // line and a fill in automatic colours. Unset, no frame is written at all. The colours are
    // RRGGBB without alpha, unlike the automatic series tables.
    bool read = false;
    bool line = true, fill = true;
    uint32_t lineColor = 0, fillColor = 0;
    bool lineAuto = true, fillAuto = true;
};

uint32_t ChartFrameRGB(std::span<const uint8_t> body)
{
    // Bytes come in the order red, green, blue, so FF 80 00 gives 0xFF8000. The body needs at
    // least three bytes, which the callers have checked.
    return uint32_t(body[0]) << 16 | uint32_t(body[1]) << 8 | body[2];
}

std::u16string FrameXML(const FrameLook& look, uint32_t autoLine, uint32_t autoFill)
{
    // ColorText expects RRGGBBAA and drops the last byte, so the colour is moved up by 8 bits with
    // a full alpha put below it.
    auto rgb = [](uint32_t color) { return ColorText(color << 8 | 0xFF); };
    std::u16string xml = u"<c:spPr>";
    if (!look.fill)
        xml += u"<a:noFill/>";
    else
        xml += u"<a:solidFill><a:srgbClr val=\"" + rgb(look.fillAuto ? autoFill : look.fillColor)
            + u"\"/></a:solidFill>";
    // The absence of a line is written out, so that the reader does not take it for an unspecified
    // one. The width of 9525 EMU is 0.75 point; the record's own weight is not used.
    if (!look.line)
        xml += u"<a:ln><a:noFill/></a:ln>";
    else
        xml += u"<a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"" + rgb(look.lineAuto ? autoLine : look.lineColor)
            + u"\"/></a:solidFill></a:ln>";
    return xml + u"</c:spPr>";
}

// The first chart group's kind and its settings.
struct ChartKind {
    // 0 means that no chart group has been read; ChartFromSubstream uses it both to let the first
    // group win and to recognise a chart without a kind.
    uint16_t type = 0;
    bool horizontal = false, stacked = false, percent = false, doughnut = false;
    uint32_t gap = 150;
};

ChartKind KindOf(uint16_t type, std::span<const uint8_t> body)
{
    // A field past the body's end reads as 0, so a short record gives a kind with its flags off
    // instead of being refused.
    auto field = [&body](size_t offset) {
        return body.size() >= offset + 2 ? LittleEndian::LoadU16(body.data() + offset) : uint16_t(0);
    };
    ChartKind kind;
    kind.type = type;
    if (type == kBar) {
        // The gap is at offset 2 and the flags at 4: bit 0 horizontal, bit 1 stacked, bit 2
        // percent. Flags of 5 therefore mean horizontal bars stacked to 100 percent. The gap is
        // held to 500, the most the chart XML allows for gapWidth.
        const uint16_t flags = field(4);
        kind.horizontal = flags & 1;
        kind.stacked = flags & 2;
        kind.percent = flags & 4;
        kind.gap = std::min<uint32_t>(field(2), 500);
    } else if (type == kLine || type == kArea) {
        kind.stacked = field(0) & 1;
        kind.percent = field(0) & 2;
    } else if (type == kPie) {
        // Offset 2 holds the size of the hole; just its being there is kept, and the writer gives
        // every doughnut the same hole.
        kind.doughnut = field(2) != 0;
    }
    return kind;
}

} // namespace

RefPtr<KelmoChartBase> XLSReaderWriter::ChartFromSubstream(
    std::span<const uint8_t> records, const XLSFormulaNames& names, Workbook& workbook)
{
    // State of the record pass. A depth of -1 means that no such block is open; otherwise it is
    // the depth at which the block's own record stood, so its contents lie one deeper and the End
    // that returns to that depth closes it.
    ChartKind kind;
    bool legend = false, threeD = false;
    std::vector<ReadSeries> series;
    std::optional<std::u16string> title;
    // Cached values: (series, point) numbers and (point) category texts.
    std::map<std::pair<uint32_t, uint32_t>, double> cachedValues;
    std::map<uint32_t, std::u16string> cachedCategories;
    // Set by SIIndex for the Number and Label records after it: 1 for values, 2 for categories.
    // Under any other kind the cached points are passed over.
    uint16_t cacheKind = 0;
    int32_t depth = 0, seriesDepth = -1, textDepth = -1, formats = 0;
    std::optional<std::u16string> textRead;
    uint16_t textLink = 0;
    int32_t nested = 0;
    // The chart area's frame (the first, right in the chart) and the plot
    // area's (after its PlotArea record); which one the next formats are of.
    FrameLook chartFrame, plotFrame;
    FrameLook* frame = nullptr;
    bool chartRead = false, autoTitle = false;
    int32_t frameDepth = -1;
    bool afterPlotArea = false;
    size_t at = 0;
    // The position never passes the end, since a record is stepped over only after its length was
    // checked, so the unsigned subtraction cannot wrap. A record cut off at the end stops the pass
    // and what was read so far is used.
    while (records.size() - at >= 4) {
        const uint16_t type = LittleEndian::LoadU16(records.data() + at);
        const size_t length = LittleEndian::LoadU16(records.data() + at + 2);
        if (records.size() - at - 4 < length)
            break;
        std::span<const uint8_t> body = records.subspan(at + 4, length);
        at += 4 + length;
        // The counter moves on BOF and EOF records only. The chart's own BOF makes it 1, a nested
        // one 2, and records are skipped until the nested EOF brings it back to 1; the chart's own
        // EOF makes it 0 and ends the pass.
        if (type == kBOF && ++nested > 1)
            continue;
        if (type == kEOF && --nested <= 0)
            break;
        if (nested > 1)
            continue;
        // Holds for exactly one record, so a frame counts as the plot area's only when it directly
        // follows PlotArea.
        const bool plotAreaBefore = afterPlotArea;
        afterPlotArea = type == kPlotArea;
        switch (type) {
        case kBegin:
            ++depth;
            break;
        case kChart:
            chartRead = true;
            break;
        case kFrame:
            // Cleared first so that the formats of any other frame, a legend's for instance, are
            // not taken for those of the chart or plot area.
            frame = nullptr;
            // The chart area's frame lies directly in the chart and before any chart group; later
            // frames at this depth belong to something else.
            if (depth == 1 && !chartFrame.read && formats == 0 && !plotAreaBefore)
                frame = &chartFrame;
            else if (plotAreaBefore && !plotFrame.read)
                frame = &plotFrame;
            if (frame) {
                frame->read = true;
                frameDepth = depth;
            }
            break;
        case kLineFormat:
            // The colour is at 0, the style at 4 and the automatic flag at 8. The depth check
            // admits just the formats directly inside the frame's block.
            if (frame && depth == frameDepth + 1 && body.size() >= 10) {
                frame->lineColor = ChartFrameRGB(body);
                frame->line = LittleEndian::LoadU16(body.data() + 4) != 5;
                frame->lineAuto = LittleEndian::LoadU16(body.data() + 8) & 1;
            }
            break;
        case kAreaFormat:
            // The foreground colour is at 0, the pattern at 8 and the automatic flag at 10. The
            // background colour and the kind of pattern are not kept, so a patterned fill comes
            // out solid.
            if (frame && depth == frameDepth + 1 && body.size() >= 12) {
                frame->fillColor = ChartFrameRGB(body);
                frame->fill = LittleEndian::LoadU16(body.data() + 8) != 0;
                frame->fillAuto = LittleEndian::LoadU16(body.data() + 10) & 1;
            }
            break;
        case kEnd:
            // The depth drops before the comparisons, so each block is closed by its own End and
            // not by one nested inside it.
            --depth;
            if (frame && depth == frameDepth)
                frame = nullptr;
            // What the text belongs to is decided here, at its end, because ObjectLink may come
            // after the text's characters. Link 1 is the chart's title; axis titles and data
            // labels are dropped.
            if (textDepth >= 0 && depth == textDepth) {
                if (textLink == 1 && textRead)
                    title = textRead;
                // A title of no text of its own: a single series' name.
                autoTitle = autoTitle || (textLink == 1 && !textRead);
                textDepth = -1;
            }
            if (seriesDepth >= 0 && depth == seriesDepth)
                seriesDepth = -1;
            break;
        case kSeries:
            // Past the limit no block is opened, so the records inside a surplus series find
            // seriesDepth at -1 and are ignored instead of changing the last series kept.
            if (depth == 1 && series.size() < kMostSeries) {
                series.emplace_back();
                // Reading order stands until a DataFormat of the whole series gives another.
                series.back().order = uint32_t(series.size() - 1);
                seriesDepth = depth;
            }
            break;
        case kDataFormat:
            // The whole series' format (no point index) gives its order.
            if (seriesDepth >= 0 && depth == seriesDepth + 1 && !series.empty() && body.size() >= 6
                && LittleEndian::LoadU16(body.data()) == 0xFFFF)
                series.back().order = LittleEndian::LoadU16(body.data() + 4);
            break;
        case kText:
            // The outermost text is the one followed; a Text met while it is open does not reset
            // what was read.
            if (textDepth < 0) {
                textDepth = depth;
                textRead.reset();
                textLink = 0;
            }
            break;
        case kObjectLink:
            if (textDepth >= 0 && body.size() >= 2)
                textLink = LittleEndian::LoadU16(body.data());
            break;
        case kSeriesText:
            if (body.size() >= 2) {
                // The first two bytes are an identifier, then comes a one-byte length. Inside a
                // Text the characters are a possible title, directly inside a series they are its
                // name.
                if (textDepth >= 0)
                    textRead = TextOf(body.subspan(2), false);
                else if (seriesDepth >= 0 && depth == seriesDepth + 1 && !series.empty())
                    series.back().nameText = TextOf(body.subspan(2), false);
            }
            break;
        case kBRAI:
            // Byte 1 being 2 marks a reference to cells; other sources leave the list empty and
            // the cached points are used. Byte 0 tells which part is linked: 0 the name, 1 the
            // values, 2 the categories. References within a Text are kept out by the textDepth
            // check.
            if (seriesDepth >= 0 && textDepth < 0 && depth == seriesDepth + 1 && !series.empty() && body.size() >= 2
                && body[1] == 2) {
                std::vector<Area> areas = AreasOf(body, names);
                if (body[0] == 0)
                    series.back().name = std::move(areas);
                else if (body[0] == 1)
                    series.back().values = std::move(areas);
                else if (body[0] == 2)
                    series.back().categories = std::move(areas);
            }
            break;
        case kChartFormat:
            // Counts the chart groups; kind, legend and the 3-D flag are taken while it is 1, so
            // further groups of a combined chart change none of them.
            ++formats;
            break;
        case kChart3d:
            if (formats == 1)
                threeD = true;
            break;
        case kLegend:
            if (formats == 1)
                legend = true;
            break;
        case kBar:
        case kLine:
        case kPie:
        case kArea:
        case kScatter:
        case kRadar:
        case kRadarArea:
        case kBopPop:
            if (kind.type == 0 && formats == 1)
                kind = KindOf(type, body);
            break;
        case kSIIndex:
            cacheKind = body.size() >= 2 ? LittleEndian::LoadU16(body.data()) : 0;
            break;
        case kNumber:
            if (body.size() >= 14 && (cacheKind == 1 || cacheKind == 2)) {
                double value = 0;
                // Copied bytewise because the number starts at offset 6 of an unaligned record.
                std::memcpy(&value, body.data() + 6, sizeof value);
                const uint16_t row = LittleEndian::LoadU16(body.data()), col = LittleEndian::LoadU16(body.data() + 2);
                // This leaves the switch and not the loop: the point is skipped and reading goes
                // on.
                if (!std::isfinite(value))
                    break;
                // The column is the series' index in reading order. Categories are kept by point
                // alone, as all series share them, and a later one for the same point replaces the
                // earlier.
                if (cacheKind == 1)
                    cachedValues[{ col, row }] = value;
                else
                    cachedCategories[row] = NumberText(value);
            }
            break;
        case kLabel:
            if (body.size() >= 9 && cacheKind == 2) {
                if (std::optional<std::u16string> text = TextOf(body.subspan(6), true))
                    cachedCategories[LittleEndian::LoadU16(body.data())] = *text;
            }
            break;
        default:
            break;
        }
        // Ends the pass and not the chart, which is still built from what was gathered.
        if (cachedValues.size() > kMostCachedPoints || cachedCategories.size() > kMostCachedPoints)
            break;
    }
    // Null here means that the records held no Chart record, so there is not even a frame to show.
    if (!chartRead)
        return nullptr;
    // A chart of no series (or of a kind not drawn) shows its frame and
    // title alone.
    const bool plain = kind.type == 0 || series.empty();
    // The stored name serves first, but when the name refers to a cell on a known sheet that cell
    // decides, even if it gives no text. With two or more series no title is made up.
    if (!title && autoTitle && series.size() == 1) {
        title = series.front().nameText;
        const std::vector<Area>& name = series.front().name;
        Ref<String> sheetName = String::Create(name.empty() ? std::u16string() : name.front().sheet);
        if (Worksheet* sheet = name.empty() ? nullptr : workbook.FindWorksheetByName(sheetName.get()))
            title = ChartText(*sheet, name.front().colFirst, name.front().rowFirst);
    }

    // The chart as a chart part whose references name the workbook's cells
    // (the shared chart reader reads them), with the cached values where a
    // series names none.
    const bool pie = kind.type == kPie || kind.type == kBopPop;
    // Of the radar kinds only the unfilled one is drawn with lines; a filled radar takes the fill
    // colours, as bars and areas do.
    const bool scatter = kind.type == kScatter;
    const bool lines = kind.type == kLine || scatter || kind.type == kRadar;
    std::u16string element;
    // The hole is tested before the 3-D flag, so a doughnut stays flat. A chart of no kind runs
    // down to the last branch, which does no harm because the element is thrown away for a plain
    // chart.
    if (pie)
        element = kind.doughnut ? u"doughnutChart" : threeD ? u"pie3DChart" : u"pieChart";
    else if (kind.type == kBar)
        element = threeD ? u"bar3DChart" : u"barChart";
    else if (kind.type == kLine)
        element = u"lineChart";
    else if (kind.type == kArea)
        element = u"areaChart";
    else if (scatter)
        element = u"scatterChart";
    else
        element = u"radarChart";
    std::u16string xml = u"<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                         u"xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart>";
    // An empty title is treated like none, and autoTitleDeleted is set to 1 so that the reader
    // does not make a title of its own from a series' name.
    if (title && !title->empty())
        xml += u"<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>" + Escaped(*title)
            + u"</a:t></a:r></a:p></c:rich></c:tx><c:overlay val=\"0\"/></c:title><c:autoTitleDeleted val=\"0\"/>";
    else
        xml += u"<c:autoTitleDeleted val=\"1\"/>";
    // The angles are fixed; those stored in the Chart3d record are not read.
    if (threeD && (pie || kind.type == kBar))
        xml += u"<c:view3D><c:rotX val=\"15\"/><c:rotY val=\"20\"/><c:rAngAx val=\"1\"/></c:view3D>";
    xml += u"<c:plotArea>";
    // The kind's element, its series and axes: none on a plain chart.
    std::u16string kindXML = u"<c:" + element + u">";
    if (kind.type == kBar)
        kindXML += std::u16string(u"<c:barDir val=\"") + (kind.horizontal ? u"bar" : u"col") + u"\"/>";
    // Percent is tested first because a chart stacked to 100 percent may carry both flags.
    if (kind.type == kBar || kind.type == kLine || kind.type == kArea)
        kindXML += std::u16string(u"<c:grouping val=\"")
            + (kind.percent             ? u"percentStacked"
                    : kind.stacked      ? u"stacked"
                    : kind.type == kBar ? u"clustered"
                                        : u"standard")
            + u"\"/>";
    if (scatter)
        kindXML += u"<c:scatterStyle val=\"lineMarker\"/>";
    if (kind.type == kRadar || kind.type == kRadarArea)
        kindXML += kind.type == kRadarArea ? u"<c:radarStyle val=\"filled\"/>" : u"<c:radarStyle val=\"marker\"/>";
    kindXML += std::u16string(u"<c:varyColors val=\"") + (pie ? u"1" : u"0") + u"\"/>";

    // The first area only: a union's further areas are left out.
    auto formula = [](const std::vector<Area>& areas) {
        // The list must not be empty; the callers check that first. A single cell is written as a
        // range too, $B$3:$B$3. The result is escaped because a sheet name may contain an
        // ampersand.
        const Area& area = areas.front();
        return Escaped(XLSFormulaNames::QuoteSheetName(area.sheet) + u"!" + CellName(area.colFirst, area.rowFirst)
            + u":" + CellName(area.colLast, area.rowLast));
    };
    // The categories of the series that names none: the cached ones.
    std::u16string cachedCategoryXML;
    // The map is ordered, so its last key is the highest point. Points 0, 1 and 4 give a count of
    // 5 with slots 2 and 3 left blank.
    if (!cachedCategories.empty()) {
        cachedCategoryXML = u"<c:strRef><c:strCache><c:ptCount val=\""
            + NumberText(double(cachedCategories.rbegin()->first + 1)) + u"\"/>";
        for (const auto& [point, text] : cachedCategories)
            cachedCategoryXML += u"<c:pt idx=\"" + NumberText(point) + u"\"><c:v>" + Escaped(text) + u"</c:v></c:pt>";
        cachedCategoryXML += u"</c:strCache></c:strRef>";
    }
    // Each series keeps its index (the cached values name it by that) and
    // is drawn in its order.
    std::vector<uint32_t> drawn(series.size());
    for (uint32_t s = 0; s < series.size(); ++s)
        drawn[s] = s;
    // Being stable, the sort keeps reading order where two series claim the same place. Orders 2,
    // 0, 1 give the sequence 1, 2, 0 of series indices.
    std::stable_sort(
        drawn.begin(), drawn.end(), [&series](uint32_t a, uint32_t b) { return series[a].order < series[b].order; });
    for (uint32_t place = 0; place < drawn.size(); ++place) {
        // Two numbers go through this loop: s finds the series and its cached values, while place
        // sets the written index, the colour and the default name. Using place for the cache would
        // draw another series' numbers.
        const uint32_t s = drawn[place];
        const ReadSeries& read = series[s];
        const std::u16string index = NumberText(place);
        kindXML += u"<c:ser><c:idx val=\"" + index + u"\"/><c:order val=\"" + index + u"\"/>";
        // A reference is written only when its sheet exists in the model; otherwise the stored
        // name is used, or Series1, Series2 and so on by place.
        if (!read.name.empty() && workbook.FindWorksheetByName(String::Create(read.name.front().sheet).get()))
            kindXML += u"<c:tx><c:strRef><c:f>" + formula(read.name) + u"</c:f></c:strRef></c:tx>";
        else
            kindXML += u"<c:tx><c:v>" + Escaped(read.nameText ? *read.nameText : u"Series" + NumberText(place + 1))
                + u"</c:v></c:tx>";
        const std::u16string color = ColorText(lines ? kAutomaticLines[place % 8] : kAutomaticFills[place % 8]);
        // Scatter series show markers without a joining line, radar series a line without markers,
        // line charts both. The width of 19050 EMU is 1.5 points.
        if (lines)
            kindXML += std::u16string(u"<c:spPr><a:ln w=\"19050\">") + (scatter ? u"<a:noFill/>" : u"")
                + (scatter ? u"" : u"<a:solidFill><a:srgbClr val=\"" + color + u"\"/></a:solidFill>")
                + u"</a:ln></c:spPr><c:marker>" + (kind.type == kRadar ? u"<c:symbol val=\"none\"/>" : u"")
                + u"<c:spPr><a:solidFill><a:srgbClr val=\"" + color + u"\"/></a:solidFill></c:spPr></c:marker>";
        else if (!pie)
            kindXML += u"<c:spPr><a:solidFill><a:srgbClr val=\"" + color + u"\"/></a:solidFill></c:spPr>";
        if (pie && place == 0) {
            // Each slice its colour in turn.
            size_t points = 0;
            for (auto it = cachedValues.lower_bound({ 0, 0 }); it != cachedValues.end() && it->first.first == 0; ++it)
                points = it->first.second + 1;
            // A named value area sets the number of slices by its size, blank cells included:
            // B2:B5 gives 4. The ninth slice starts the eight colours again.
            if (!read.values.empty()) {
                const Area& area = read.values.front();
                points = size_t(area.rowLast - area.rowFirst + 1) * (area.colLast - area.colFirst + 1);
            }
            points = std::min(points, kMostSlices);
            for (size_t p = 0; p < points; ++p)
                kindXML += u"<c:dPt><c:idx val=\"" + NumberText(double(p))
                    + u"\"/><c:bubble3D val=\"0\"/><c:spPr><a:solidFill><a:srgbClr val=\""
                    + ColorText(kAutomaticFills[p % 8]) + u"\"/></a:solidFill></c:spPr></c:dPt>";
        }
        // Both tests ask whether the sheet can be found now, as AreasOf did not check its names
        // against the model. When it cannot, the cached points step in.
        const bool namedValues
            = !read.values.empty() && workbook.FindWorksheetByName(String::Create(read.values.front().sheet).get());
        const bool namedCategories = !read.categories.empty()
            && workbook.FindWorksheetByName(String::Create(read.categories.front().sheet).get());
        const std::u16string categoryTag = scatter ? u"c:xVal" : u"c:cat";
        // A scatter chart's categories are x positions and go out as numbers without a cache,
        // leaving the reader to fetch them. Other kinds carry a string cache, so that dates appear
        // as the sheet shows them.
        if (namedCategories && scatter)
            kindXML += u"<c:xVal><c:numRef><c:f>" + formula(read.categories) + u"</c:f></c:numRef></c:xVal>";
        else if (namedCategories)
            kindXML += u"<c:cat><c:strRef><c:f>" + formula(read.categories) + u"</c:f>"
                + CategoryCache(workbook, read.categories.front()) + u"</c:strRef></c:cat>";
        else if (!cachedCategoryXML.empty() && !scatter)
            kindXML += u"<c:cat>" + cachedCategoryXML + u"</c:cat>";
        const std::u16string valueTag = scatter ? u"c:yVal" : u"c:val";
        kindXML += u"<" + valueTag + u"><c:numRef>";
        if (namedValues) {
            kindXML += u"<c:f>" + formula(read.values) + u"</c:f>" + ValueCache(workbook, read.values.front());
        } else {
            // Keys sort by series and then by point, so the range from (s, 0) up to (s + 1, 0) is
            // exactly this series. Without cached points it is empty and the count stays 0.
            auto first = cachedValues.lower_bound({ s, 0 });
            auto last = cachedValues.lower_bound({ s + 1, 0 });
            uint32_t count = 0;
            for (auto it = first; it != last; ++it)
                count = it->first.second + 1;
            kindXML
                += u"<c:numCache><c:formatCode>General</c:formatCode><c:ptCount val=\"" + NumberText(count) + u"\"/>";
            for (auto it = first; it != last; ++it)
                kindXML += u"<c:pt idx=\"" + NumberText(it->first.second) + u"\"><c:v>" + NumberText(it->second)
                    + u"</c:v></c:pt>";
            kindXML += u"</c:numCache>";
        }
        kindXML += u"</c:numRef></" + valueTag + u">";
        if (kind.type == kLine)
            kindXML += u"<c:smooth val=\"0\"/>";
        kindXML += u"</c:ser>";
    }
    // Full overlap puts the stacked pieces on top of each other; without it the bars would stand
    // side by side.
    if (kind.type == kBar && (kind.stacked || kind.percent))
        kindXML += u"<c:overlap val=\"100\"/>";
    if (kind.type == kBar)
        kindXML += u"<c:gapWidth val=\"" + NumberText(kind.gap) + u"\"/>";
    if (kind.type == kLine)
        kindXML += u"<c:marker val=\"1\"/>";
    if (pie)
        kindXML += kind.doughnut ? u"<c:firstSliceAng val=\"0\"/><c:holeSize val=\"50\"/>"
                                 : u"<c:firstSliceAng val=\"0\"/>";
    // The ids 1 and 2 must match those of the axes written below, each of which names the other as
    // its crossing axis. Pies and doughnuts have none.
    if (!pie)
        kindXML += u"<c:axId val=\"1\"/><c:axId val=\"2\"/>";
    kindXML += u"</c:" + element + u">";
    if (!pie) {
        const std::u16string scaling = u"<c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/>";
        // With horizontal bars the axes change sides: categories go to the left and values to the
        // bottom.
        const bool across = kind.type == kBar && kind.horizontal;
        if (scatter)
            kindXML += u"<c:valAx><c:axId val=\"1\"/>" + scaling
                + u"<c:axPos val=\"b\"/><c:numFmt formatCode=\"General\" sourceLinked=\"1\"/>"
                  u"<c:majorTickMark val=\"out\"/><c:minorTickMark val=\"none\"/><c:tickLblPos val=\"nextTo\"/>"
                  u"<c:crossAx val=\"2\"/><c:crosses val=\"autoZero\"/></c:valAx>";
        else
            kindXML += u"<c:catAx><c:axId val=\"1\"/>" + scaling
                + (across ? u"<c:axPos val=\"l\"/>" : u"<c:axPos val=\"b\"/>")
                + u"<c:majorTickMark val=\"out\"/><c:minorTickMark val=\"none\"/><c:tickLblPos val=\"nextTo\"/>"
                  u"<c:crossAx val=\"2\"/><c:crosses val=\"autoZero\"/><c:auto val=\"1\"/></c:catAx>";
        kindXML += u"<c:valAx><c:axId val=\"2\"/>" + scaling
            + (across ? u"<c:axPos val=\"b\"/>" : u"<c:axPos val=\"l\"/>")
            + u"<c:majorGridlines/><c:numFmt formatCode=\"General\" sourceLinked=\"1\"/>"
              u"<c:majorTickMark val=\"out\"/><c:minorTickMark val=\"none\"/><c:tickLblPos val=\"nextTo\"/>"
              u"<c:crossAx val=\"1\"/><c:crosses val=\"autoZero\"/></c:valAx>";
    }
    // A plain chart drops its group and axes here, yet keeps the plot area's element and any
    // frames.
    if (!plain)
        xml += kindXML;
    // A pie gets no plot frame, which would otherwise appear as a grey box behind the slices.
    if (plotFrame.read && !pie)
        xml += FrameXML(plotFrame, 0x808080, 0xC0C0C0);
    xml += u"</c:plotArea>";
    if (legend && !plain)
        xml += u"<c:legend><c:legendPos val=\"r\"/><c:overlay val=\"0\"/></c:legend>";
    xml += u"<c:plotVisOnly val=\"1\"/></c:chart>";
    if (chartFrame.read)
        xml += FrameXML(chartFrame, 0x000000, 0xFFFFFF);
    xml += u"</c:chartSpace>";

    Ref<String> text = String::Create(xml);
    RefPtr<XMLDocument> part = XMLHelper::ParseXML(text.get(), false, false);
    // XML that does not parse gives null, so the caller leaves this one chart out and carries on.
    if (!part || !part->GetRootTag())
        return nullptr;
    Ref<OpenXMLSetupShapeHelper> setup = OpenXMLSetupShapeHelper::Create();
    // The workbook must be set before the reader runs, as it is what the cell references in the
    // XML are resolved against.
    setup->SetChartWorkbook(&workbook);
    return OpenXMLReaderWriter::ChartFromChartSpace(*setup, nullptr, *part);
}

std::vector<XLSReaderWriter::ChartSheet> XLSReaderWriter::ReadChartSheets(XLSDocument& document, Workbook& workbook)
{
    std::vector<ChartSheet> out;
    XLSGlobalSubstream* globals = document.GetGlobalSubstream();
    std::span<const uint8_t> stream = WorkbookStreamOf(document);
    // BIFF5 workbooks give no chart sheets, as the record layouts read above are those of BIFF8.
    if (!globals || stream.empty() || document.IsBiff5())
        return out;
    Ref<XLSFormulaNames> names = XLSFormulaNames::Create(document);
    uint32_t worksheets = 0;
    for (BoundSheet8* sheet : globals->GetBoundSheetRecords()) {
        if (!sheet)
            continue;
        // Hidden worksheets are counted as well, so the number is a position among all worksheets
        // and not among the shown ones. For worksheet, chart, worksheet, chart the two charts get
        // 1 and 2.
        if (sheet->Getdt() == 0) {
            ++worksheets;
            continue;
        }
        // Type 2 is a chart sheet and state 0 a visible one. The offset comes from the file and is
        // checked because subspan requires it to lie inside the stream.
        if (sheet->Getdt() != 2 || sheet->GethsState() != 0 || sheet->GetlbPlyPos() >= stream.size())
            continue;
        // The span runs to the end of the stream, past this sheet; ChartFromSubstream stops by
        // itself at the matching EOF.
        if (RefPtr<KelmoChartBase> chart = ChartFromSubstream(stream.subspan(sheet->GetlbPlyPos()), *names, workbook))
            out.push_back({ worksheets, chart.releaseNonNull() });
    }
    return out;
}

} // namespace kelmo
