// Which palette entries the workbook's records name, and exact colours for
// new formats in the entries none of them does.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/XLS/XLSCellFormatRecords.h"
#include "Engine/XLS/XLSConditionalFormats.h"
#include "Engine/XLS/XLSDifferentialFormats.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSExtendedFormats.h"
#include "Engine/XLS/XLSFontFormatPalette.h"
#include "Engine/XLS/XLSSheet.h"
#include "Engine/XLS/XLSSheetViewRecords.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>

namespace kelmo {

namespace {
namespace palette_use {

using Used = std::bitset<64>;

// Record numbers for the entries that Walk tells apart by number; fonts, cell formats and
// conditional formats are found by the type of their record object instead.
constexpr uint16_t kContinue = 0x003C;
constexpr uint16_t kMsoDrawingGroup = 0x00EB;
constexpr uint16_t kMsoDrawing = 0x00EC;
constexpr uint16_t kBOF = 0x0809;
constexpr uint16_t kDXF = 0x088D;
constexpr uint16_t kStyleExt = 0x0892;
constexpr uint16_t kChart = 0x1002;
constexpr uint16_t kLineFormat = 0x1007;
constexpr uint16_t kMarkerFormat = 0x1009;
constexpr uint16_t kAreaFormat = 0x100A;
constexpr uint16_t kTick = 0x101E;
constexpr uint16_t kText = 0x1025;
constexpr uint16_t kGelFrame = 0x1066;

// The entries a chart's automatic series fills and lines take: they move
// when those entries change, though no record names them.
constexpr uint32_t kChartAutoFirst = 16;
// Inclusive at both ends: 16 to 39 is 24 entries.
constexpr uint32_t kChartAutoLast = 39;

// Callers pass indexes as they find them, because the filter here drops those that name no
// changeable entry: 0 to 7 are fixed colours, and 64 and above lie outside the palette. It also
// keeps bitset::set from throwing on an index past 63.
void Mark(Used& used, uint32_t icv)
{
    if (icv >= 8 && icv < 64)
        used.set(icv);
}

// Little-endian, so bytes 34 12 give 0x1234. Past the end the result is 0, which Mark ignores and
// a count takes as none, so callers can read short bodies without a length check.
uint32_t U16At(const std::vector<uint8_t>& bytes, size_t at)
{
    return at + 2 <= bytes.size() ? uint32_t { bytes[at] } | uint32_t { bytes[at + 1] } << 8 : 0;
}

// All four bytes must be there: a value cut short gives 0, not its low half.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at)
{
    return at + 4 <= bytes.size() ? U16At(bytes, at) | U16At(bytes, at + 2) << 16 : 0;
}

// An OfficeArt colour naming a palette entry: by scheme index (the low
// byte) or by palette index (the low word); system colours name none.
void MarkOfficeArtColor(Used& used, uint32_t value)
{
    // The top byte holds the flags: 0x0800000C marks entry 12 by scheme index and 0x0100000C marks
    // it by palette index. With 0x10 set, the other flags are not looked at.
    const uint32_t flags = value >> 24;
    if (flags & 0x10)
        return;
    if (flags & 0x08)
        Mark(used, value & 0xFF);
    else if (flags & 0x01)
        Mark(used, value & 0xFFFF);
}

// Every simple property of the OfficeArt property tables in bytes. Container
// headers are stepped into, so a container whose children lie in later
// records is read as far as these bytes go.
void MarkOfficeArt(Used& used, const std::vector<uint8_t>& bytes)
{
    size_t at = 0;
    while (at + 8 <= bytes.size()) {
        const uint32_t verInst = U16At(bytes, at);
        const uint32_t type = U16At(bytes, at + 2);
        const uint32_t length = U32At(bytes, at + 4);
        at += 8;
        // Only the header has been passed, so the next turn reads the container's first child. The
        // container's own length is not used, as it may reach beyond these bytes.
        if ((verInst & 0xF) == 0xF)
            continue;
        // The length is compared with what is left before it is added, so a huge one can't wrap
        // the offset. A table cut short is still read up to its last whole property.
        const size_t end = length > bytes.size() - at ? bytes.size() : at + length;
        if (type == 0xF00B || type == 0xF121 || type == 0xF122) {
            // The upper 12 bits count the properties, 6 bytes each: a 2-byte id and a 4-byte
            // value. A verInst of 0x0053 gives 5 properties in 30 bytes.
            const uint32_t count = verInst >> 4;
            for (size_t i = 0, p = at; i < count && p + 6 <= end; ++i, p += 6) {
                // With 0x8000 set, the value is the size of data stored after the table, not a
                // colour. Ids are not compared, so a plain number shaped like a colour can mark an
                // entry as well; that costs a free entry but changes no colour in use.
                if (!(U16At(bytes, p) & 0x8000))
                    MarkOfficeArtColor(used, U32At(bytes, p + 2));
            }
        }
        if (end == bytes.size() && length > bytes.size() - at)
            break;
        at = end;
    }
}

// The colours of an XFProps list at offset at: fills, text, borders and
// gradient stops whose XFPropColor is of the indexed kind.
void MarkXFProps(Used& used, const std::vector<uint8_t>& bytes, size_t at)
{
    // The count sits 2 bytes into the list and the entries start at 4. An offset past the end
    // reads a count of 0, so nothing is marked.
    const uint32_t count = U16At(bytes, at + 2);
    at += 4;
    for (uint32_t i = 0; i < count && at + 4 <= bytes.size(); ++i) {
        const uint32_t type = U16At(bytes, at);
        const uint32_t cb = U16At(bytes, at + 2);
        // cb includes the 4 bytes of type and size, so a smaller one can't lead to the next entry
        // and ends the list.
        if (cb < 4)
            return;
        // 0 stands for no colour; a real offset is at least 4, since it lies behind an entry's
        // header.
        size_t color = 0;
        if (type == 0x01 || type == 0x02 || type == 0x05 || (type >= 0x06 && type <= 0x0C))
            color = at + 4;
        else if (type == 0x04)
            color = at + 14;
        // Bit 0 of the first byte is a separate flag and the seven bits above it are the kind, so
        // both 2 and 3 mean indexed. The index is the second byte, and both bytes must lie inside
        // the entry as well as the body.
        if (color && color + 2 <= at + cb && color + 2 <= bytes.size() && (bytes[color] >> 1) == 1)
            Mark(used, bytes[color + 1]);
        at += cb;
    }
}

// Type 1 is the indexed kind; for other types the value is no palette index. A property without a
// colour gives null and marks nothing.
void MarkFullColor(Used& used, const FullColorExt* color)
{
    if (color && color->GetxclrType() == 1)
        Mark(used, color->GetxclrValue());
}

void MarkExtProps(Used& used, const std::vector<Ref<ExtProp>>& props)
{
    for (const Ref<ExtProp>& prop : props) {
        MarkFullColor(used, prop->GetColor());
        // A gradient keeps its colours in its stops, not in the property's own colour, so they are
        // gone through separately.
        if (auto* gradient = DynamicCast<XFExtGradient>(prop->GetextPropData())) {
            for (const Ref<GradStop>& stop : gradient->GetrgGradStops()) {
                if (stop->GetxclrType() == 1)
                    Mark(used, stop->GetxclrValue());
            }
        }
    }
}

// An XFExtNoFRT as bytes: its ExtProps' FullColorExt colours.
void MarkExtPropBytes(Used& used, const std::vector<uint8_t>& bytes)
{
    // The count is at 6 and the properties start at 8; bytes too short for a count hold no
    // properties.
    const uint32_t count = U16At(bytes, 6);
    size_t at = 8;
    for (uint32_t i = 0; i < count && at + 4 <= bytes.size(); ++i) {
        const uint32_t type = U16At(bytes, at);
        const uint32_t cb = U16At(bytes, at + 2);
        if (cb < 4)
            return;
        // A colour fills 8 bytes behind the 4-byte header, its type at 4 and its value at 8 to 11,
        // hence the least size of 12. Type 6 is passed over, so its bytes are not taken for a
        // colour.
        if (type != 6 && cb >= 12 && U16At(bytes, at + 4) == 1)
            Mark(used, U32At(bytes, at + 8));
        at += cb;
    }
}

void MarkCFColor(Used& used, const CFColor* color)
{
    if (color && color->GetxclrType() == 1)
        Mark(used, color->GetxclrValue());
}

void MarkDXFN(Used& used, const DXFN* dxfn)
{
    if (!dxfn)
        return;
    // A negative index means the font sets no colour, so it is tested before the cast to unsigned.
    if (const DXFFntD* font = dxfn->Getdxffntd(); font && font->GeticvFore() >= 0)
        Mark(used, static_cast<uint32_t>(font->GeticvFore()));
    if (const DXFBdr* border = dxfn->Getdxfbdr()) {
        // Indexes are packed in 7 bits each, and the shift binds before the mask: 0x000A0000 gives
        // 10. Seven bits reach 127, so Mark still has to drop 64 and above.
        Mark(used, border->GetdwFlags() >> 16 & 0x7F);
        Mark(used, border->GetdwFlags() >> 23 & 0x7F);
        Mark(used, border->GetdwFlags2() & 0x7F);
        Mark(used, border->GetdwFlags2() >> 7 & 0x7F);
        Mark(used, border->GetdwFlags2() >> 14 & 0x7F);
    }
    if (const DXFPat* pattern = dxfn->Getdxfpat()) {
        Mark(used, pattern->GetdwFlags() >> 16 & 0x7F);
        Mark(used, pattern->GetdwFlags() >> 23 & 0x7F);
    }
}

// Covers cell and style formats alike through their shared base: four edges, the diagonal and the
// two fill colours. A missing XF or body marks nothing.
void MarkXF(Used& used, const XF* xf)
{
    const CellOrStyleXFBase* body = xf ? xf->Data.get() : nullptr;
    if (!body)
        return;
    for (const IcvXF* icv : { body->icvLeft.get(), body->icvRight.get(), body->icvTop.get(), body->icvBottom.get(),
             body->icvDiag.get(), body->icvFore.get(), body->icvBack.get() })
        Mark(used, icv->Geticv());
}

// The body a record entry writes: its raw bytes, or its object's.
std::vector<uint8_t> BodyOf(XLSDocumentRecord& entry, XLSRecordReadWriteHelper* helper)
{
    // An entry without a record object still has the bytes it was read with; one with an object is
    // written out, so the fixed offsets used by RawEntry fit both.
    XLSRecord* record = entry.GetXLSRecord();
    if (!record)
        return entry.GetRawData();
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(record->GetDataLength());
    // A failed write gives an empty body, whose fields then read as 0 and mark nothing.
    if (!record->WriteToStream(helper, stream.get()))
        return {};
    uint32_t count = 0;
    // The bytes belong to the stream, which goes away on return, so they are copied.
    const uint8_t* bytes = stream->GetBytes(&count);
    return bytes ? std::vector<uint8_t>(bytes, bytes + count) : std::vector<uint8_t>();
}

// One Walk serves the whole workbook: used and chart gather over all substreams, while drawing
// holds bytes that wait for their Continue records.
struct Walk {
    Used& used;
    XLSRecordReadWriteHelper* helper;
    bool chart = false;
    // A drawing record's body with the Continue records that follow it.
    std::vector<uint8_t> drawing;

    // Clearing keeps the bytes from being read twice or joined to a later drawing. With nothing
    // waiting, this does nothing.
    void FlushDrawing()
    {
        MarkOfficeArt(used, drawing);
        drawing.clear();
    }

    void Entry(XLSDocumentRecord& entry)
    {
        const uint16_t number = entry.GetRecordNumber();
        XLSRecord* record = entry.GetXLSRecord();
        // Returns before the flush, so the drawing stays open for further Continue records. With
        // no drawing open, a Continue goes on to RawEntry, which ignores it.
        if (number == kContinue && !drawing.empty()) {
            const std::vector<uint8_t>& more = entry.GetRawData();
            drawing.insert(drawing.end(), more.begin(), more.end());
            return;
        }
        // Any other record ends the drawing. This must come before the branches below, as RawEntry
        // may start a new drawing in the same buffer.
        FlushDrawing();
        if (auto* font = DynamicCast<XLS_Font>(record)) {
            Mark(used, font->icv);
        } else if (auto* xf = DynamicCast<XF>(record)) {
            MarkXF(used, xf);
        } else if (auto* ext = DynamicCast<XFExt>(record)) {
            MarkExtProps(used, ext->GetrgExt());
        } else if (auto* window = DynamicCast<Window2>(record)) {
            Mark(used, window->GeticvHdr());
        } else if (auto* sheetExt = DynamicCast<SheetExt>(record)) {
            Mark(used, sheetExt->GeticvPlain());
            if (SheetExtOptional* optional = sheetExt->GetsheetExtOptional()) {
                Mark(used, optional->GeticvPlain12());
                MarkCFColor(used, optional->Getcolor());
            }
        } else if (auto* cf = DynamicCast<CF>(record)) {
            MarkDXFN(used, cf->Getrgbdxf());
        } else if (auto* cf12 = DynamicCast<CF12>(record)) {
            CF12Entry(*cf12);
        } else if (auto* cfex = DynamicCast<CFEx>(record)) {
            CFExEntry(*cfex);
        } else {
            RawEntry(number, entry);
        }
        // Records can hold others, so the children take the same path, before the entry that
        // follows their parent. A raw entry has no object and so no children.
        for (uint32_t i = 0; record && i < record->CountChildRecords(); ++i) {
            if (XLSDocumentRecord* child = record->GetChildRecord(i))
                Entry(*child);
        }
    }

    // A rule's format, colour scale and data bar are separate optional parts. The format has its
    // older indexes in the DXFN and its extended colours in the bytes behind it.
    void CF12Entry(const CF12& cf12)
    {
        if (const DXFN12* dxf = cf12.Getdxf()) {
            MarkDXFN(used, dxf->Getdxfn());
            MarkExtPropBytes(used, dxf->Getxfext());
        }
        if (CFGradient* gradient = cf12.GetrgbCTGradient()) {
            for (const Ref<CFGradientItem>& item : gradient->GetrgCurve())
                MarkCFColor(used, item->Getcolor());
        }
        if (const CFDatabar* bar = cf12.GetrgbCTDatabar())
            MarkCFColor(used, bar->Getcolor());
    }

    // A CFEx of a CF rule holds a DXFN12NoCB behind nine bytes.
    void CFExEntry(const CFEx& cfex)
    {
        const std::vector<uint8_t>& content = cfex.GetrgbContent();
        // The size is tested first, so that byte 8 exists and at least one byte follows the nine.
        // A zero there means no format follows.
        if (cfex.GetfIsCF12() || content.size() <= 9 || content[8] == 0)
            return;
        Ref<DXFN> dxfn = DXFN::Create();
        const auto length = static_cast<uint32_t>(content.size() - 9);
        // A body that can't be parsed may throw; the exception stops here, so one bad rule marks
        // nothing and the walk goes on.
        try {
            Ref<MemoryInputStream> stream = MemoryInputStream::Create(content.data() + 9, length);
            if (dxfn->ReadFromStream(helper, stream.get(), length)) {
                MarkDXFN(used, dxfn.get());
                // The DXFN does not fill the rest: with 60 bytes of content and 30 read, the
                // extended properties start at 9 + 30 = 39 and take the last 21.
                const uint32_t read = stream->GetOffset();
                MarkExtPropBytes(used, std::vector<uint8_t>(content.begin() + 9 + read, content.end()));
            }
        } catch (const EngineException&) {
        }
    }

    void RawEntry(uint16_t number, XLSDocumentRecord& entry)
    {
        // Only these name colours: cells and the rest are not written out.
        static constexpr uint16_t kNaming[] = { kMsoDrawing, kMsoDrawingGroup, kGelFrame, kBOF, kChart, kLineFormat,
            kAreaFormat, kMarkerFormat, kText, kTick, kDXF, kStyleExt };
        // Tested before BodyOf, which may have to write the whole record to memory.
        if (std::find(std::begin(kNaming), std::end(kNaming), number) == std::end(kNaming))
            return;
        const std::vector<uint8_t> body = BodyOf(entry, helper);
        switch (number) {
        case kMsoDrawing:
        case kMsoDrawingGroup:
            // Kept, not read yet: a property table may run on into Continue records, and the next
            // other record or the end of the substream flushes it.
            drawing = body;
            break;
        case kGelFrame:
            MarkOfficeArt(used, body);
            break;
        case kBOF:
            // The flag is never cleared, so one chart anywhere in the workbook is enough to keep
            // the automatic entries.
            chart = chart || U16At(body, 2) == 0x0020;
            break;
        case kChart:
            chart = true;
            break;
        case kLineFormat:
            Mark(used, U16At(body, 10));
            break;
        case kAreaFormat:
        case kMarkerFormat:
            Mark(used, U16At(body, 12));
            Mark(used, U16At(body, 14));
            break;
        case kText:
        case kTick:
            Mark(used, U16At(body, 26));
            break;
        case kDXF:
            MarkXFProps(used, body, 14);
            break;
        // The length at 16 counts 2-byte characters: a name of 5 puts the list at 18 + 10 = 28.
        case kStyleExt:
            // Behind the header, the flags, the built-in data and the name.
            MarkXFProps(used, body, 18 + 2 * size_t { U16At(body, 16) });
            break;
        default:
            break;
        }
    }
};

} // namespace palette_use
} // namespace

// Goes through the globals and then each sheet, and returns a bit for each of the entries 8 to 63
// that must keep its colour.
std::bitset<64> XLSDocument::GetUsedPaletteIndexes() const
{
    using namespace palette_use;
    Used used;
    Walk walk { used, m_pReadWriteHelper.get(), false, {} };
    auto substream = [&](const XLSSubstream* records) {
        for (uint32_t i = 0; records && i < records->GetNumRecords(); ++i) {
            if (XLSDocumentRecord* entry = records->GetRecordAt(i))
                walk.Entry(*entry);
        }
        // A drawing at the end has no later record to flush it, and must not run on into the next
        // substream.
        walk.FlushDrawing();
    };
    substream(m_pGlobalSubstream.get());
    for (const Ref<XLSSheet>& sheet : m_pSheets)
        substream(sheet.get());
    if (walk.chart) {
        for (uint32_t icv = palette_use::kChartAutoFirst; icv <= palette_use::kChartAutoLast; ++icv)
            used.set(icv);
    }
    return used;
}

// Prefers an entry that already has the colour, then puts the exact colour in a free entry, and
// takes the closest one only when neither works. The colour is packed with red in the top byte,
// then green and blue.
uint16_t XLSDocument::AssignColorIcv(uint32_t color, bool allowFixed)
{
    uint16_t icv = 0;
    if (!LookupColorIcv(color, allowFixed, &icv)) {
        // The walk covers the whole workbook, so it runs only when an exact match fails and no set
        // is kept yet.
        if (!m_usedPaletteIndexes)
            m_usedPaletteIndexes = GetUsedPaletteIndexes();
        if (!SetFreePaletteEntry(color, *m_usedPaletteIndexes, &icv))
            GetClosestColorIcv(color, allowFixed, &icv);
    }
    // Without this, the next new colour could overwrite an entry just given out, before a record
    // names it: after 63 is taken, the next search starts from 62. Indexes from 64 up have no bit
    // to set.
    if (m_usedPaletteIndexes && icv < 64)
        m_usedPaletteIndexes->set(icv);
    return icv;
}

// On false neither the palette nor icv has been changed, so the caller can fall back to the
// closest colour.
bool XLSDocument::SetFreePaletteEntry(uint32_t color, const std::bitset<64>& used, uint16_t* icv)
{
    XLSGlobalSubstream* globals = m_pGlobalSubstream.get();
    if (!globals)
        return false;
    // The last entries first: the first ones repeat the fixed colours, which
    // other writers name by palette index.
    uint32_t free = 64;
    // 64 means none found, and the first hit ends the loop: with 63 and 62 in use, 61 is taken.
    for (uint32_t at = 63; at >= 8 && free == 64; --at) {
        if (!used.test(at))
            free = at;
    }
    if (free == 64)
        return false;
    XLSDocumentRecord* record = globals->GetRecord(XLS_Palette::kRecordNumber);
    auto* palette = record ? DynamicCast<XLS_Palette>(record->GetXLSRecord()) : nullptr;
    // A palette record without a palette object can't be edited, and a second one must not be
    // added beside it.
    if (record && !palette)
        return false;
    // The free entry may lie beyond a short palette, so all 56 slots must exist before one is
    // written.
    if (!palette || palette->GetrgColor().size() < 56) {
        // A full palette of the colours the workbook shows now.
        Ref<XLS_Palette> made = XLS_Palette::Create();
        // Read while the old palette is still in place, so every entry keeps the colour it shows
        // now.
        for (uint16_t at = 8; at < 64; ++at) {
            const uint32_t shown = GetPaletteColor(at);
            Ref<LongRGB> entry = LongRGB::Create();
            entry->red = static_cast<uint8_t>(shown >> 24);
            entry->green = static_cast<uint8_t>(shown >> 16);
            entry->blue = static_cast<uint8_t>(shown >> 8);
            made->AddColor(std::move(entry));
        }
        made->Setccv(56);
        // An existing record keeps its place among the globals and only its object is swapped.
        if (palette) {
            record->SetXLSRecord(made);
        } else {
            globals->InsertXLSRecord_(XLS_Palette::kRecordNumber, made, globals->GetPaletteInsertIndex());
        }
        // made ends with this block, so the pointer relies on the reference held by the globals'
        // record.
        palette = made.get();
    }
    // Slot 0 is entry 8, so entry 63 is slot 55.
    LongRGB& entry = *palette->GetrgColor()[free - 8];
    // The low byte is not stored: 0xFF8000FF becomes red 255, green 128, blue 0.
    entry.red = static_cast<uint8_t>(color >> 24);
    entry.green = static_cast<uint8_t>(color >> 16);
    entry.blue = static_cast<uint8_t>(color >> 8);
    *icv = static_cast<uint16_t>(free);
    return true;
}

} // namespace kelmo
