// A model cell format turned into an XF record with its Font, Format and
// XFExt, and model colours matched to palette indexes.

#include "Engine/Spreadsheet/Formats/CellAlignmentFormat.h"
#include "Engine/Spreadsheet/Formats/CellBorderFormat.h"
#include "Engine/Spreadsheet/Formats/CellFillFormat.h"
#include "Engine/Spreadsheet/Formats/CellFontFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formats/CellProtectionFormat.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSExtendedFormats.h"
#include "Engine/XLS/XLSFontFormatPalette.h"
#include "Engine/XLS/XLSHelper.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// White with alpha 0, so it differs from opaque white, 0xFFFFFFFF, and from anything Opaque
// returns.
constexpr uint32_t kNoFill = 0xFFFFFF00;
// A font name longer than this is refused by the format's own readers.
constexpr size_t kMaxFontName = 31;

// Icv 0 to 7 as 0xRRGGBB; a Palette record does not change them.
constexpr uint32_t kFixedColors[8] = { 0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF };

// The format's default colours of icv 8 to 63, as 0xRRGGBB.
constexpr uint32_t kDefaultPalette[56] = { 0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF,
    0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366,
    0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080,
    0x800000, 0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966, 0x003300,
    0x333300, 0x993300, 0x993366, 0x333399, 0x333333 };

// Adds the alpha byte to a table colour so it can be compared with model colours: 0xFF8000 becomes
// 0xFF8000FF.
constexpr uint32_t Opaque(uint32_t rgb)
{
    return rgb << 8 | 0xFF;
}

// The workbook's palette: the Palette record's colours (only those that
// reach icv 63) or the default table.
std::vector<uint32_t> PaletteColors(const XLSGlobalSubstream* globals, bool& fromRecord)
{
    // Entry i of the result is icv i + 8. The list can be shorter than 56 when the record is, so
    // callers go by its size.
    std::vector<uint32_t> colors;
    XLSDocumentRecord* record = globals ? globals->GetRecord(XLS_Palette::kRecordNumber) : nullptr;
    auto* palette = record ? DynamicCast<XLS_Palette>(record->GetXLSRecord()) : nullptr;
    fromRecord = palette != nullptr;
    if (palette) {
        for (const Ref<LongRGB>& color : palette->GetrgColor()) {
            // The 56th entry is icv 63, the last palette index; further entries in the record are
            // dropped.
            if (colors.size() == 56)
                break;
            colors.push_back(Opaque(uint32_t { color->red } << 16 | uint32_t { color->green } << 8 | color->blue));
        }
        // A short record is returned as it is, not topped up from the default table. The searches
        // by colour therefore see only its own entries, while GetPaletteColor fills the gap
        // itself.
        return colors;
    }
    for (uint32_t rgb : kDefaultPalette)
        colors.push_back(Opaque(rgb));
    return colors;
}

// The model colour the reader gives a fill or line of this icv.
uint32_t ReadColorOf(const XLSDocument& document, uint32_t icv, uint32_t fallback)
{
    if (icv < 64)
        return document.GetPaletteColor(static_cast<uint16_t>(icv));
    // 64 and 65 lie past the palette and stand for the system's foreground and background colours,
    // taken here as black and white.
    if (icv == 64)
        return Opaque(0x000000);
    if (icv == 65)
        return Opaque(0xFFFFFF);
    return fallback;
}

} // namespace

uint32_t XLSDocument::GetPaletteColor(uint16_t icv) const
{
    if (icv < 8)
        return Opaque(kFixedColors[icv]);
    bool fromRecord = false;
    std::vector<uint32_t> colors = PaletteColors(m_pGlobalSubstream.get(), fromRecord);
    // Icv is at least 8 here, so the unsigned subtraction cannot wrap.
    if (icv - 8u < colors.size())
        return colors[icv - 8u];
    // Reached by an icv the record is too short for, which gets its default colour, and by 64 and
    // up, which get 0. That 0 has alpha 0 and so is not opaque black, 0x000000FF.
    return icv < 64 ? Opaque(kDefaultPalette[icv - 8]) : 0;
}

// Compares all 32 bits, so a colour whose alpha is not 0xFF finds nothing. On false, icv is left
// untouched; it may be null when only the answer matters.
bool XLSDocument::LookupColorIcv(uint32_t color, bool allowFixed, uint16_t* icv) const
{
    // The fixed colours come first, so opaque black gives icv 0 when they are allowed and 8 from
    // the default palette when they are not.
    if (allowFixed) {
        for (uint16_t i = 0; i < 8; ++i) {
            if (color == Opaque(kFixedColors[i])) {
                if (icv)
                    *icv = i;
                return true;
            }
        }
    }
    bool fromRecord = false;
    std::vector<uint32_t> colors = PaletteColors(m_pGlobalSubstream.get(), fromRecord);
    // The first of several equal entries wins: the default table holds 0x000080 at icv 18 and
    // again at 32, and 18 is returned.
    for (size_t i = 0; i < colors.size(); ++i) {
        if (colors[i] == color) {
            if (icv)
                *icv = static_cast<uint16_t>(i + 8);
            return true;
        }
    }
    return false;
}

// One step of a nearest-colour search: best carries the smallest squared distance so far from call
// to call, and icv changes only together with it.
void XLSDocument::SetIcvIfClosest(
    uint32_t color, uint32_t candidate, uint16_t candidateIcv, int32_t& best, uint16_t* icv)
{
    auto channel = [](uint32_t value, int shift) { return static_cast<int32_t>((value >> shift) & 0xFF); };
    int32_t distance = 0;
    // Red, green and blue count and alpha does not. From 0x102030FF to 0x132034FF the distance is
    // 9 + 0 + 16 = 25.
    for (int shift : { 24, 16, 8 }) {
        const int32_t d = channel(color, shift) - channel(candidate, shift);
        distance += d * d;
    }
    // Strictly less, so on a tie the candidate tried first stays.
    if (distance < best) {
        best = distance;
        if (icv)
            *icv = candidateIcv;
    }
}

void XLSDocument::GetClosestColorIcv(uint32_t color, bool allowFixed, uint16_t* icv) const
{
    // Only a candidate nearer than 65535 is taken. One channel fully off gives 255 * 255 = 65025
    // and still counts; two give 130050 and do not. If none is near enough, icv keeps the caller's
    // value.
    int32_t best = 0xFFFF;
    if (allowFixed) {
        for (uint16_t i = 0; i < 8; ++i)
            SetIcvIfClosest(color, Opaque(kFixedColors[i]), i, best, icv);
    }
    bool fromRecord = false;
    std::vector<uint32_t> colors = PaletteColors(m_pGlobalSubstream.get(), fromRecord);
    for (size_t i = 0; i < colors.size(); ++i)
        SetIcvIfClosest(color, colors[i], static_cast<uint16_t>(i + 8), best, icv);
}

uint16_t XLSDocument::GetColorIcv(uint32_t color, bool allowFixed) const
{
    // Starts at 0 because the nearest search may write nothing, for example with an empty palette
    // and no fixed colours.
    uint16_t icv = 0;
    if (!LookupColorIcv(color, allowFixed, &icv))
        GetClosestColorIcv(color, allowFixed, &icv);
    return icv;
}

void XLSDocument::SetXFExtColor(XFExt& ext, int32_t extType, uint32_t color, bool removeGradient)
{
    if (removeGradient)
        ext.RemoveExt(ExtProp::kGradient);
    ExtProp* property = ext.FindProperty(extType);
    // A property of this type that holds no colour cannot be filled in, so it is removed and a new
    // one made in its place.
    if (!property || !property->GetColor()) {
        if (property)
            ext.RemoveExt(extType);
        Ref<ExtProp> made = ExtProp::Create();
        made->SetextType(extType);
        // The size of the whole property in bytes: 2 for the type, 2 for this size and 16 for the
        // colour.
        made->Setcb(20);
        made->SetextPropData(FullColorExt::Create());
        // The pointer is taken before the move empties the reference; from then on the extension's
        // list holds the property.
        property = made.get();
        ext.AddExt(std::move(made));
    }
    FullColorExt* full = property->GetColor();
    full->SetxclrType(2);
    // No tint, so the value below shows exactly. It is the model colour with its bytes reversed:
    // 0x112233FF becomes 0xFF332211, which a little-endian write puts out as 11 22 33 FF.
    full->SetnTintShade(0);
    // LongRGBA: the bytes red, green, blue, alpha in the file.
    full->SetxclrValue((color >> 24) | ((color >> 8) & 0xFF00) | ((color << 8) & 0xFF0000) | (color << 24));
    // The count follows the list, whatever the file said before.
    ext.SetwCexts(static_cast<uint16_t>(ext.GetrgExt().size()));
}

// Works on a copy of the base XF and its extension. Each part the format carries overwrites the
// copy, and a part it lacks keeps the base's values. Only the finished pair is searched for and,
// if new, inserted. Fonts, number formats and palette colours are settled on the way, because the
// XF stores their indexes.
uint32_t XLSDocument::InsertXFStyle(const CellFormat& format)
{
    XLSGlobalSubstream* globals = m_pGlobalSubstream.get();
    if (!globals)
        return 0xFFFF;
    // Only the low 16 bits are the XF index; 0xFFFF there means the format was read from none.
    uint32_t baseIndex = format.GetOriginalFormatIndex_() & 0xFFFF;
    if (baseIndex == 0xFFFF)
        baseIndex = 0;
    const XF* base = globals->GetXFRecord(baseIndex);
    if (!base || !base->Data || !base->ifnt || !base->ifmt)
        return 0xFFFF;
    Ref<XF> xf = base->CreateCellXF();
    // A cell XF names the style it belongs to: the base itself when that is
    // a style, else the base's own.
    if (base->fStyle)
        xf->ixfParent = baseIndex;
    // The body belongs to xf, so what is written through it below changes the XF that is compared
    // and inserted.
    auto* body = DynamicCast<CellXF>(xf->Data.get());
    if (!body)
        return 0xFFFF;
    // Every part is this XF's own, not the parent style's.
    body->fAtrNum = body->fAtrFnt = body->fAtrAlc = body->fAtrBdr = body->fAtrPat = body->fAtrProt = true;
    // Starting from the base's extension keeps the exact colours of parts the format does not
    // carry.
    XFExt* baseExt = globals->GetXFExtRecord(baseIndex);
    RefPtr<XFExt> ext = baseExt ? baseExt->CreateCellXFExt() : nullptr;
    if (!ext)
        ext = XFExt::Create();

    // Display type 0, or an empty code, leaves the base's number format in place.
    if (CellNumberFormat* number = format.GetNumberFormat(); number && number->GetDisplayType() != 0) {
        String* code = number->GetCustomType();
        if (code && code->Length() > 0) {
            // Index 0 is provisional: the record first serves to search for an equal one, and gets
            // a real index only if it has to be inserted.
            Ref<XLS_Format> record = XLS_Format::Create(0, code->View());
            const int32_t at = globals->FindMatchingFormatRecord(*record);
            XLSDocumentRecord* found = at >= 0 ? globals->GetRecordAt(static_cast<uint32_t>(at)) : nullptr;
            auto* existing = found ? DynamicCast<XLS_Format>(found->GetXLSRecord()) : nullptr;
            uint16_t ifmt = 0;
            if (existing) {
                ifmt = existing->Getifmt()->Getifmt();
            } else {
                ifmt = globals->GetNewCustomNumberFormatIndex();
                record->Getifmt()->Setifmt(ifmt);
                globals->InsertFormatRecord(record);
            }
            xf->ifmt->Setifmt(ifmt);
        }
    }

    // A gradient is not turned into a fill here; the base's fill stays.
    if (CellFillFormat* fill = format.GetFillFormat(); fill && !fill->GetBackgroundGradient()) {
        const uint32_t color = fill->GetBackgroundColor_();
        // With the default palette, a solid base of icvFore 10 reads as 0xFF0000FF, so a model
        // fill of that red changes nothing.
        const uint32_t baseColor = body->fls == 0 ? kNoFill : ReadColorOf(*this, body->icvFore->Geticv(), kNoFill);
        // The colour the base shows: its pattern and both colours stay.
        if (color != baseColor) {
            if (color == kNoFill) {
                body->fls = 0;
                body->icvFore->Seticv(0);
            } else {
                // A solid pattern shows its foreground colour, so the model's background colour
                // goes into icvFore. The index may name only the nearest entry; the extension
                // holds the exact colour.
                body->fls = 1;
                body->icvFore->Seticv(AssignColorIcv(color, true));
                SetXFExtColor(*ext, ExtProp::kForeColor, color, true);
            }
        }
    }

    if (CellFontFormat* font = format.GetFontFormat()) {
        if (XLS_Font* baseFont = globals->GetFontRecord(xf->ifnt->Getifnt())) {
            // Other XFs may use the same Font record, so the changes go into a clone.
            RefPtr<XLS_Font> clone = DynamicCast<XLS_Font>(baseFont->Clone());
            if (clone) {
                String* name = font->GetFontName();
                std::u16string_view text = name && name->Length() > 0 ? name->View() : std::u16string_view(u"Calibri");
                if (!clone->fontName)
                    clone->fontName = ShortXLUnicodeString::Create();
                clone->fontName->SetString(text.substr(0, kMaxFontName));
                // Font heights are in twentieths of a point: 11 points become 220. A size that is
                // not finite becomes 200, or 10 points, before the cast, and the clamp keeps the
                // rest between 1 and about 409.5 points.
                const double twips = std::isfinite(font->GetFontSize()) ? std::round(font->GetFontSize() * 20) : 200;
                clone->dyHeight = static_cast<uint16_t>(std::clamp(twips, 20.0, 8191.0));
                const uint32_t textColor = font->GetTextColor_();
                clone->icv = AssignColorIcv(textColor, true);
                SetXFExtColor(*ext, ExtProp::kTextColor, textColor, false);
                clone->bls = font->GetBold() ? 700 : 400;
                clone->fItalic = font->GetItalic();
                clone->fStrikeOut = font->GetStrikethrough();
                clone->fOutline = font->GetOutline();
                clone->fShadow = font->GetShadow();
                clone->uls = static_cast<uint8_t>(XLSHelper::UnderlineTypeToXLSUnderline(font->GetUnderlineType()));
                clone->sss
                    = static_cast<uint16_t>(XLSHelper::FontVertAlignTypeToXLSFontVertAlign(font->GetFontVertAlign()));
                clone->bFamily = static_cast<uint8_t>(std::clamp(font->GetFontFamily(), 0, 255));
                clone->bCharSet = static_cast<uint8_t>(std::clamp(font->GetCharset(), 0, 255));
                // An equal font is reused, so many formats with one font add a single record.
                const int32_t found = globals->FindMatchingFontRecord(*clone);
                xf->ifnt->Setifnt(
                    found >= 0 ? static_cast<uint16_t>(found) : globals->InsertFontRecord(clone.releaseNonNull()));
            }
        }
    }

    if (CellBorderFormat* border = format.GetBorderFormat()) {
        // The references point into body, so one loop can write all four sides. extType is the
        // extension property that holds that side's colour.
        struct Side {
            CellBorderLineInfo* line;
            int32_t& dg;
            IcvXF& icv;
            int32_t extType;
        };
        const Side sides[] = { { border->GetTopBorder(), body->dgTop, *body->icvTop, 7 },
            { border->GetBottomBorder(), body->dgBottom, *body->icvBottom, 8 },
            { border->GetLeftBorder(), body->dgLeft, *body->icvLeft, 9 },
            { border->GetRightBorder(), body->dgRight, *body->icvRight, 10 } };
        for (const Side& side : sides) {
            // A side without line information counts as no line, style 0, and clears the base's
            // border there.
            side.dg = side.line ? XLSHelper::BorderStyleFromBorderType(side.line->GetBorderStyle()) : 0;
            if (side.dg != 0) {
                const uint32_t color = side.line->GetBorderColor_();
                side.icv.Seticv(AssignColorIcv(color, true));
                SetXFExtColor(*ext, side.extType, color, false);
            } else {
                // A side without a line keeps no colour, neither as an index nor in the extension,
                // so leftovers from the base cannot make two equal formats differ.
                side.icv.Seticv(0);
                ext->RemoveExt(side.extType);
                // SetXFExtColor, which otherwise refreshes this count, is not called for this
                // side.
                ext->SetwCexts(static_cast<uint16_t>(ext->GetrgExt().size()));
            }
        }
    }

    if (CellAlignmentFormat* alignment = format.GetAlignmentFormat()) {
        // An alignment the model shows as general (fill, justify and the
        // like) stays when the model still says general.
        if (XLSHelper::XLSHAlignToCFHAlign(body->alc) != alignment->GetHAlign())
            body->alc = XLSHelper::CFHAlignToXLSHAlign(alignment->GetHAlign());
        body->alcV = XLSHelper::CFVAlignToXLSVAlign(alignment->GetVAlign());
        body->fWrap = alignment->GetWrap();
        // The indent field has four bits: an indent of 20 is stored as 15.
        body->cIndent = std::min<uint32_t>(alignment->GetIndent(), 15);
    }

    if (CellProtectionFormat* protection = format.GetProtectionFormat()) {
        xf->fLocked = protection->GetLocked();
        xf->fHidden = protection->GetHidden();
    }

    // An equal XF is reused: a workbook reaches the XF limit only with that
    // many distinct formats.
    body->fHasXFExt = !ext->GetrgExt().empty();
    // The extension takes part in the search because two different colours can share one nearest
    // icv and differ only there.
    if (const int32_t equal = globals->FindMatchingXFRecordExt(*xf, ext.get()); equal >= 0)
        return static_cast<uint32_t>(equal);
    // Checked after the search, so a full workbook still accepts formats it already has.
    if (globals->GetNumXFRecords() >= kMaxXFRecords) {
        m_bXFLimitReached = true;
        return 0xFFFF;
    }
    // The XF is inserted as filled, so the insertion's own checksum step
    // covers its final bytes; the first one checks the whole pool, whose
    // stored checksum may not have been right.
    const uint16_t made = globals->InsertXFRecordExt(xf, static_cast<uint16_t>(baseIndex), false);
    if (body->fHasXFExt) {
        // The index is set after the copy, since the copied extension was made from the base's or
        // from nothing and does not carry the new XF's number.
        if (XFExt* inserted = globals->GetXFExtRecord(made)) {
            inserted->Copy(*ext);
            inserted->SetwXFIndex(made);
        }
    }
    // The flag takes the result, so a full update that fails is tried again at the next insertion.
    // Once it has succeeded, only an XF without an extension needs the shorter update here.
    if (!m_bXFCRCFullyUpdated)
        m_bXFCRCFullyUpdated = globals->FullUpdateXFCRCRecord();
    else if (!body->fHasXFExt)
        globals->UpdateXFCRCRecord();
    return made;
}

} // namespace kelmo
