#pragma once

// What each record class changes when it writes back what it read: the only
// differences a round trip may show. Each entry rewrites the original
// record (4-byte header, then body) into what the class writes and says so
// when that changed a byte.
//
// class         what                  bytes
// Formula       fAlwaysCalc           flags word (body 14) bit 0 set
// XLS_Array     fAlwaysCalc           flags word (body 6) bit 0 set
// Table_        fAlwaysCalc           flags word (body 6) bit 0 set
// Row           row-bit-8             flags (body 12) bit 8 set
// XLS_Font      font-flag-bits        flags word (body 2) bits 2, 8-15 written 0, bit 0 set from weight 700
// XLS_Font      font-byte-13          body byte 13 written 0
// XLS_Font      string-flag-bits      name flags byte bits 1-7 written 0
// XLS_Format    string-flag-bits      format flags byte bits 1-7 written 0
// BoundSheet8   string-flag-bits      name flags byte bits 1-7 written 0
// XF            xf-byte-2-bit-5       body byte 8 (the body's third) bit 5 written 0
// XF            cell-variant-bits     cell body: byte 9 bits 0-1, last word bit 15 written 0
// XF            style-variant-bits    style body: word at 14 bit 25, last word bits 14-15 written 0
// XFCRC         frt-flag-bits         header flags bits 2-15 written 0
// XFCRC         xfcrc-reserved        reserved word (body 12) written 0
// Compat12      frt-flag-bits         header flags bits 2-15 written 0
// Compat12      compat12-field        the 4-byte field written as 0 or 1
// DefaultRowHeight drh-flag-bits      flags word bits 4-15 written 0
// PhoneticInfo  phs-bits              phonetic settings word bits 4-15 written 0
// Index         index-offsets         the offsets after rwMac written 0 (patched by the sheet writer)
// XFExt, SheetExt, FeatHdr, CellWatch, HLinkTooltip
//               frt-flag-bits         header flags bits 2-15 written 0 (HLinkTooltip has none)
// XFExt         xfext-reserved        reserved words (body 12 and 16) written 0
// FeatHdr       protection-bits       sheet protection options (body 19) bits 15-31 written 0
// XLS_Pane      pane-byte-9           the byte after the active pane written 0
// CF, CF12      dxffntd-name          a differential font's name area: the name in 8-bit characters
//                                     when every one fits, then zeros to the area's end
// CF, CF12      dxffntd-reserved      its reserved (body 84) and unused (body 104) words written 0
// CF, CF12      dxffntd-flags         its three not-set flags (body 92, 96, 100) written as 0 or 1
// CF12          dxfn12-reserved       the two bytes after a zero cbDxf written 0
// CFEx          cfex-fIsCF12          the 4-byte flag (body 12) written as 0 or 1
// FeatHdr11, Feature11, Feature12
//               frt-flag-bits         header flags bits 2-15 written 0
// Feature11, Feature12
//               cbFeatData            a non-zero cbFeatData (body 21) written as the table data's length
// Feature11, Feature12
//               table-header-flags    the table data's crwHeader and crwTotals (its bytes 8 and 12)
//                                     written as 0 or 1
// Feature11, Feature12
//               dxffntd-*             the fonts of its column items' formats, as in a CF
// SCENARIO      scenario-flags        flags word (body 2) bits 2-15 written 0
// SCENARIO      rgIfmt                the 2 x cref bytes that end the body written 0
// DVal          idvMac                the rule count (body 14) written as the number of Dv records
//                                     that follow
// fixed-length classes  body-tail     bytes past the class's fixed body are not kept
//               (Table_ is always 16 bytes; a reader resumes at the stated end)

#include "Engine/XLS/XLSCellFormatRecords.h"
#include "Engine/XLS/XLSRecord.h"

#include <cstring>
#include <string>
#include <vector>

namespace kelmo {

// Where the DXFNs of a table's column items start (the data and insert-row
// formats, the cached header's), walked from the table data's layout at
// table; the walk stops at the first item that does not fit.
inline std::vector<size_t> XLSTableFormats(const uint8_t* body, size_t length, size_t table)
{
    std::vector<size_t> out;
    auto u8 = [&](size_t at) -> uint32_t { return at < length ? body[at] : 0; };
    auto u16 = [&](size_t at) { return u8(at) | u8(at + 1) << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    auto text = [&](size_t& at) { at += 3 + u16(at) * ((u8(at + 2) & 1) ? 2 : 1); };
    if (table + 64 > length)
        return out;
    const uint32_t lt = u32(table), header = u32(table + 8), flags = u32(table + 28);
    size_t at = table + 64;
    text(at);
    const size_t count = u16(at);
    at += 2;
    if (flags & 0x4000)
        text(at);
    if (flags & 0x100000)
        text(at);
    for (size_t c = 0; c < count && at + 36 <= length; ++c) {
        const uint32_t agg = u32(at + 16), own = u32(at + 24), insert = u32(at + 28);
        at += 36;
        text(at);
        if (!(flags & 0x200))
            text(at);
        for (uint32_t part : { agg, insert })
            if (part) {
                out.push_back(at);
                at += part;
            }
        if (flags & 0x2)
            at += 6 + u32(at);
        if (own & 0x4) {
            const size_t entries = u16(at);
            at += 2;
            for (size_t e = 0; e < entries && at < length; ++e) {
                at += 8;
                text(at);
            }
        }
        for (uint32_t mask : { 0x8u, 0x80u })
            if (own & mask)
                at += 2 + u16(at);
        if (own & 0x400)
            text(at);
        if (lt == 1) {
            const uint32_t present = u8(at + 12), type = u8(at + 13);
            at += 16;
            if ((present & 0x10) && type == 1)
                text(at);
            else if (present & 0x10)
                at += type == 2 ? 4 : type == 3 ? 8 : 0;
            if (present & 0x40)
                text(at);
            at += 4;
        } else if (lt == 3) {
            at += 4;
        }
        if (!header && !(flags & 0x200)) {
            const uint32_t cached = u32(at);
            at += 4;
            if (cached) {
                out.push_back(at);
                at += cached;
            }
            if (own & 0x200)
                text(at);
        }
    }
    return out;
}

// following: the records after this one that are its children (a DVal's
// Dv records).
inline std::vector<std::string> XLSNormalise(
    const XLSRecord& record, bool biff8, std::vector<uint8_t>& bytes, uint32_t following = 0)
{
    std::vector<std::string> applied;
    static const char* const fixedLength[] = { "Blank", "BoolErr", "Number", "RK", "LabelSst", "Table_", "Row",
        "ColInfo", "Dimensions", "DefaultRowHeight", "DefColWidth", "Window1", "XF", "XFCRC", "BOF", "CodePage_",
        "Country", "Compat12", "Window2", "XLS_Pane", "WsBool", "CellWatch", "DVal" };
    uint32_t fixed = record.GetDataLength();
    for (const char* name : fixedLength)
        if (std::strcmp(name, record.GetClassName()) == 0 && bytes.size() > 4u + fixed) {
            bytes.resize(4u + fixed);
            bytes[2] = static_cast<uint8_t>(fixed);
            bytes[3] = static_cast<uint8_t>(fixed >> 8);
            applied.push_back("body-tail");
        }
    uint8_t* body = bytes.data() + 4;
    size_t length = bytes.size() - 4;
    auto change = [&](size_t at, uint8_t value, const char* what) {
        if (at >= length || body[at] == value)
            return;
        body[at] = value;
        for (auto& name : applied)
            if (name == what)
                return;
        applied.push_back(what);
    };
    // A DXFN's font (its name area, reserved words and flags) as the
    // writer makes it; dxfn: where the DXFN starts.
    auto differentialFont = [&](size_t dxfn) {
        if (dxfn + 6 > length)
            return;
        uint32_t flags = body[dxfn] | body[dxfn + 1] << 8 | body[dxfn + 2] << 16 | uint32_t(body[dxfn + 3]) << 24;
        if (!(flags & (1u << 26)))
            return;
        size_t font = dxfn + 6;
        if (flags & (1u << 25)) {
            if (body[dxfn + 4] & 1) {
                if (font + 5 > length)
                    return;
                size_t count = body[font + 2] | body[font + 3] << 8;
                font += 5 + count * ((biff8 && (body[font + 4] & 1)) ? 2 : 1);
            } else
                font += 2;
        }
        if (font + 118 > length)
            return;
        // The name area as the writer makes it.
        uint8_t* area = body + font;
        const size_t cch = area[0];
        std::vector<uint8_t> rewritten(64, 0);
        rewritten[0] = area[0];
        if (cch > 0 && biff8) {
            const bool high = area[1] & 1;
            bool narrow = true;
            for (size_t i = 0; high && i < cch && 2 + 2 * i + 1 < 64; ++i)
                narrow = narrow && area[2 + 2 * i + 1] == 0;
            const bool wide = high && !narrow;
            rewritten[1] = wide ? 1 : 0;
            for (size_t i = 0; i < cch * (wide ? 2 : 1) && 2 + i < 64; ++i)
                rewritten[2 + i] = high && !wide ? area[2 + 2 * i] : area[2 + i];
        } else
            for (size_t i = 0; i < cch && 1 + i < 64; ++i)
                rewritten[1 + i] = area[1 + i];
        for (size_t i = 0; i < 64; ++i)
            change(font + i, rewritten[i], "dxffntd-name");
        for (size_t at : { 84, 104 })
            for (size_t i = 0; i < 4; ++i)
                change(font + at + i, 0, "dxffntd-reserved");
        for (size_t at : { 92, 96, 100 }) {
            const bool set = area[at] | area[at + 1] | area[at + 2] | area[at + 3];
            change(font + at, set ? 1 : 0, "dxffntd-flags");
            for (size_t i = 1; i < 4; ++i)
                change(font + at + i, 0, "dxffntd-flags");
        }
    };
    std::string name = record.GetClassName();
    if (name == "Formula")
        change(14, body[14] | 1, "fAlwaysCalc");
    else if ((name == "XLS_Array" || name == "Table_") && length > 6)
        change(6, body[6] | 1, "fAlwaysCalc");
    else if (name == "Row" && length > 13)
        change(13, body[13] | 1, "row-bit-8");
    else if (name == "XLS_Font" && length >= 14) {
        const bool bold = (body[6] | body[7] << 8) >= 700;
        change(2, (body[2] & 0xFA) | (bold ? 1 : 0), "font-flag-bits");
        change(3, 0, "font-flag-bits");
        change(13, 0, "font-byte-13");
        if (biff8 && length > 15)
            change(15, body[15] & 1, "string-flag-bits");
    } else if (name == "XLS_Format" && biff8 && length > 4)
        change(4, body[4] & 1, "string-flag-bits");
    else if (name == "BoundSheet8" && biff8 && length > 7)
        change(7, body[7] & 1, "string-flag-bits");
    else if (name == "XF" && length >= 20) {
        change(8, body[8] & ~0x20, "xf-byte-2-bit-5");
        if (body[4] & 4) {
            change(17, body[17] & ~0x02, "style-variant-bits");
            change(19, body[19] & ~0xC0, "style-variant-bits");
        } else {
            change(9, body[9] & ~0x03, "cell-variant-bits");
            change(19, body[19] & ~0x80, "cell-variant-bits");
        }
    } else if (name == "XFCRC" && length >= 20) {
        change(2, body[2] & 3, "frt-flag-bits");
        change(3, 0, "frt-flag-bits");
        change(12, 0, "xfcrc-reserved");
        change(13, 0, "xfcrc-reserved");
    } else if (name == "Compat12" && length >= 16) {
        change(2, body[2] & 3, "frt-flag-bits");
        change(3, 0, "frt-flag-bits");
        bool set = body[12] | body[13] | body[14] | body[15];
        change(12, set ? 1 : 0, "compat12-field");
        for (size_t i = 13; i < 16; ++i)
            change(i, 0, "compat12-field");
    } else if ((name == "XFExt" || name == "SheetExt" || name == "FeatHdr" || name == "CellWatch") && length >= 12) {
        change(2, body[2] & 3, "frt-flag-bits");
        change(3, 0, "frt-flag-bits");
        if (name == "XFExt" && length >= 20)
            for (size_t i : { 12, 13, 16, 17 })
                change(i, 0, "xfext-reserved");
        // Options are there for isf 2 when cbHdrData is not 0.
        if (name == "FeatHdr" && length >= 23 && body[12] == 2 && body[13] == 0
            && (body[15] | body[16] | body[17] | body[18])) {
            change(20, body[20] & 0x7F, "protection-bits");
            change(21, 0, "protection-bits");
            change(22, 0, "protection-bits");
        }
    } else if ((name == "CF" || name == "CF12") && length >= 12) {
        // The DXFN: in a CF at 6; in a CF12 behind the 12-byte header, the
        // 6 bytes of types and counts and cbDxf (two reserved bytes when 0).
        size_t dxfn = 6;
        if (name == "CF12") {
            if (length < 22)
                return applied;
            uint32_t cbDxf = body[18] | body[19] << 8 | body[20] << 16 | uint32_t(body[21]) << 24;
            if (cbDxf == 0) {
                change(22, 0, "dxfn12-reserved");
                change(23, 0, "dxfn12-reserved");
                return applied;
            }
            dxfn = 22;
        }
        differentialFont(dxfn);
    } else if (name == "CFEx" && length >= 16) {
        const bool set = body[12] | body[13] | body[14] | body[15];
        change(12, set ? 1 : 0, "cfex-fIsCF12");
        for (size_t i = 13; i < 16; ++i)
            change(i, 0, "cfex-fIsCF12");
    } else if (name == "XLS_Pane" && length >= 10) {
        change(9, 0, "pane-byte-9");
    } else if (name == "DefaultRowHeight" && length >= 2) {
        change(0, body[0] & 0x0F, "drh-flag-bits");
        change(1, 0, "drh-flag-bits");
    } else if (name == "PhoneticInfo" && length >= 4) {
        change(2, body[2] & 0x0F, "phs-bits");
        change(3, 0, "phs-bits");
    } else if ((name == "FeatHdr11" || name == "Feature11" || name == "Feature12") && length >= 12) {
        change(2, body[2] & 3, "frt-flag-bits");
        change(3, 0, "frt-flag-bits");
        if (name != "FeatHdr11" && length >= 27) {
            const uint32_t cbFeatData = body[21] | body[22] << 8 | body[23] << 16 | uint32_t(body[24]) << 24;
            const size_t ranges = 27 + 8 * size_t(body[19] | body[20] << 8);
            if (cbFeatData != 0 && ranges <= length) {
                const size_t data = length - ranges;
                for (size_t i = 0; i < 4; ++i)
                    change(21 + i, static_cast<uint8_t>(data >> (8 * i)), "cbFeatData");
            }
            for (size_t dxfn : XLSTableFormats(body, length, ranges))
                differentialFont(dxfn);
            for (size_t flag : { ranges + 8, ranges + 12 }) {
                if (flag + 4 > length)
                    break;
                const bool set = body[flag] | body[flag + 1] | body[flag + 2] | body[flag + 3];
                change(flag, set ? 1 : 0, "table-header-flags");
                for (size_t i = 1; i < 4; ++i)
                    change(flag + i, 0, "table-header-flags");
            }
        }
    } else if (name == "SCENARIO" && length >= 7) {
        change(2, body[2] & 3, "scenario-flags");
        change(3, 0, "scenario-flags");
        const size_t cref = body[0] | body[1] << 8;
        for (size_t i = 0; i < 2 * cref && 7 + 2 * cref <= length; ++i)
            change(length - 1 - i, 0, "rgIfmt");
    } else if (name == "DVal" && length >= 18) {
        for (size_t i = 0; i < 4; ++i)
            change(14 + i, static_cast<uint8_t>(following >> (8 * i)), "idvMac");
    } else if (name == "Index") {
        for (size_t i = 12; i < length; ++i)
            change(i, 0, "index-offsets");
    }
    return applied;
}

} // namespace kelmo
