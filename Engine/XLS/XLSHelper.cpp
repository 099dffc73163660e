/*
 * Translates small integer codes between XLS records and the spreadsheet model, and turns record
 * numbers into readable names. The conversions come in pairs, one for each direction, and the two
 * sides of a pair must be changed together, or a value would alter between loading and saving.
 * Codes without a counterpart fall back to a default, so they do not survive a round trip. The
 * functions keep no state; the only shared data is a constant table, which the name lookup
 * searches by bisection and which therefore depends on its order.
 */
#include "Engine/XLS/XLSHelper.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace kelmo {

namespace {

// One row of the table below. The name points to a string literal, which lives as long as the
// program, so nothing has to free it.
struct RecordName {
    uint16_t number;
    const char* name;
};

// Sorted by number.
const RecordName kRecordNames[] = {
    { 0x0006, "_BIFF_FORMULA_" },
    { 0x0009, "_BIFF_2_BOF" },
    { 0x000A, "_BIFF_EOF" },
    { 0x000C, "_BIFF_CALCCOUNT" },
    { 0x000D, "_BIFF_CALCMODE" },
    { 0x000E, "_BIFF_PRECISION" },
    { 0x000F, "_BIFF_REFMODE" },
    { 0x0010, "_BIFF_DELTA" },
    { 0x0011, "_BIFF_ITERATION" },
    { 0x0012, "_BIFF_PROTECT" },
    { 0x0013, "_BIFF_PASSWORD" },
    { 0x0014, "_BIFF_HEADER" },
    { 0x0015, "_BIFF_FOOTER" },
    { 0x0016, "_BIFF_EXTERNCOUNT" },
    { 0x0017, "_BIFF_EXTERNSHEET" },
    { 0x0018, "_BIFF_LBL" },
    { 0x0019, "_BIFF_WINDOWPROTECT" },
    { 0x001A, "_BIFF_VERTICALPAGEBREAKS" },
    { 0x001B, "_BIFF_HORIZONTALPAGEBREAKS" },
    { 0x001C, "_BIFF_NOTE" },
    { 0x001D, "_BIFF_SELECTION" },
    { 0x0022, "_BIFF_1904" },
    { 0x0023, "_BIFF_EXTERNNAME_" },
    { 0x0026, "_BIFF_LEFTMARGIN" },
    { 0x0027, "_BIFF_RIGHTMARGIN" },
    { 0x0028, "_BIFF_TOPMARGIN" },
    { 0x0029, "_BIFF_BOTTOMMARGIN" },
    { 0x002A, "_BIFF_PRINTHEADERS" },
    { 0x002B, "_BIFF_PRINTGRIDLINES" },
    { 0x002F, "_BIFF_FILEPASS" },
    { 0x0031, "_BIFF_FONT_" },
    { 0x003C, "_BIFF_CONTINUE" },
    { 0x003D, "_BIFF_WINDOW1" },
    { 0x0040, "_BIFF_BACKUP" },
    { 0x0041, "_BIFF_PANE" },
    { 0x0042, "_BIFF_CODEPAGE" },
    { 0x004D, "_BIFF_PLS" },
    { 0x0050, "_BIFF_DCON" },
    { 0x0051, "_BIFF_DCONREF" },
    { 0x0052, "_BIFF_DCONNAME" },
    { 0x0055, "_BIFF_DEFCOLWIDTH" },
    { 0x0056, "_BIFF_BUILTINFMTCOUNT" },
    { 0x0059, "_BIFF_XCT" },
    { 0x005A, "_BIFF_CRN" },
    { 0x005B, "_BIFF_FILESHARING" },
    { 0x005C, "_BIFF_WRITEACCESS" },
    { 0x005D, "_BIFF_OBJ" },
    { 0x005E, "_BIFF_UNCALCED" },
    { 0x005F, "_BIFF_SAVERECALC" },
    { 0x0060, "_BIFF_TEMPLATE" },
    { 0x0063, "_BIFF_OBJPROTECT" },
    { 0x007D, "_BIFF_COLINFO" },
    { 0x007F, "_BIFF_IMDATA" },
    { 0x0080, "_BIFF_GUTS" },
    { 0x0081, "_BIFF_WSBOOL" },
    { 0x0082, "_BIFF_GRIDSET" },
    { 0x0083, "_BIFF_HCENTER" },
    { 0x0084, "_BIFF_VCENTER" },
    { 0x0085, "_BIFF_BOUNDSHEET" },
    { 0x0086, "_BIFF_WRITEPROT" },
    { 0x0087, "_BIFF_ADDIN" },
    { 0x0088, "_BIFF_EDG" },
    { 0x0089, "_BIFF_PUB" },
    { 0x008C, "_BIFF_COUNTRY" },
    { 0x008D, "_BIFF_HIDEOBJ" },
    { 0x0090, "_BIFF_SORT" },
    { 0x0091, "_BIFF_SUB" },
    { 0x0092, "_BIFF_PALETTE" },
    { 0x0094, "_BIFF_LHRECORD" },
    { 0x0095, "_BIFF_LHNGRAPH" },
    { 0x0096, "_BIFF_SOUND" },
    { 0x0098, "_BIFF_LPR" },
    { 0x0099, "_BIFF_DXGCOL" },
    { 0x009A, "_BIFF_FNGROUPNAME" },
    { 0x009B, "_BIFF_FILTERMODE" },
    { 0x009C, "_BIFF_FNGROUPCOUNT" },
    { 0x009D, "_BIFF_AUTOFILTERINFO" },
    { 0x009E, "_BIFF_AUTOFILTER" },
    { 0x00A0, "_BIFF_SCL" },
    { 0x00A1, "_BIFF_SETUP" },
    { 0x00A9, "_BIFF_COORDLIST" },
    { 0x00AB, "_BIFF_GCW" },
    { 0x00AE, "_BIFF_SCENMAN" },
    { 0x00AF, "_BIFF_SCENARIO" },
    { 0x00B0, "_BIFF_SXVIEW" },
    { 0x00B1, "_BIFF_SXVD" },
    { 0x00B2, "_BIFF_SXVI" },
    { 0x00B4, "_BIFF_SXIVD" },
    { 0x00B5, "_BIFF_SXLI" },
    { 0x00B6, "_BIFF_SXPI" },
    { 0x00B8, "_BIFF_DOCROUTE" },
    { 0x00B9, "_BIFF_RECIPNAME" },
    { 0x00BC, "_BIFF_SHRFMLA" },
    { 0x00BD, "_BIFF_MULRK" },
    { 0x00BE, "_BIFF_MULBLANK" },
    { 0x00C1, "_BIFF_MMS" },
    { 0x00C2, "_BIFF_ADDMENU" },
    { 0x00C3, "_BIFF_DELMENU" },
    { 0x00C5, "_BIFF_SXDI" },
    { 0x00C6, "_BIFF_SXDB" },
    { 0x00C7, "_BIFF_SXFDB" },
    { 0x00CD, "_BIFF_SXSTRING" },
    { 0x00D0, "_BIFF_SXTBL" },
    { 0x00D1, "_BIFF_SXTBRGIITM" },
    { 0x00D2, "_BIFF_SXTBPG" },
    { 0x00D3, "_BIFF_OBPROJ" },
    { 0x00D5, "_BIFF_SXIDSTM" },
    { 0x00D6, "_BIFF_RSTRING" },
    { 0x00D7, "_BIFF_DBCELL" },
    { 0x00DA, "_BIFF_BOOKBOOL" },
    { 0x00DC, "_BIFF_PARAMQRY" },
    { 0x00DD, "_BIFF_SCENPROTECT" },
    { 0x00DE, "_BIFF_OLESIZE" },
    { 0x00DF, "_BIFF_UDDESC" },
    { 0x00E0, "_BIFF_XF" },
    { 0x00E1, "_BIFF_INTERFACEHDR" },
    { 0x00E2, "_BIFF_INTERFACEEND" },
    { 0x00E3, "_BIFF_SXVS" },
    { 0x00E5, "_BIFF_MERGECELLS" },
    { 0x00EA, "_BIFF_TABIDCONF" },
    { 0x00EB, "_BIFF_MSODRAWINGGROUP" },
    { 0x00EC, "_BIFF_MSODRAWING" },
    { 0x00ED, "_BIFF_MSODRAWINGSELECTION" },
    { 0x00EF, "_BIFF_PHONETICINFO" },
    { 0x00F0, "_BIFF_SXRULE" },
    { 0x00F1, "_BIFF_SXEX" },
    { 0x00F2, "_BIFF_SXFILT" },
    { 0x00F4, "_BIFF_SXDXF" },
    { 0x00F5, "_BIFF_SXITM" },
    { 0x00F6, "_BIFF_SXNAME" },
    { 0x00F7, "_BIFF_SXSELECT" },
    { 0x00F8, "_BIFF_SXPAIR" },
    { 0x00F9, "_BIFF_SXFMLA" },
    { 0x00FB, "_BIFF_SXFORMAT" },
    { 0x00FC, "_BIFF_SST" },
    { 0x00FD, "_BIFF_LABELSST" },
    { 0x00FF, "_BIFF_EXTSST" },
    { 0x0100, "_BIFF_SXVDEX" },
    { 0x0103, "_BIFF_SXFORMULA" },
    { 0x0122, "_BIFF_SXDBEX" },
    { 0x013D, "_BIFF_TABID" },
    { 0x013F, "_BIFF_RRSORT" },
    { 0x015F, "_BIFF_LRNG" },
    { 0x0160, "_BIFF_USESELFS" },
    { 0x0161, "_BIFF_DSF" },
    { 0x0162, "_BIFF_XL5MODIFY" },
    { 0x01A5, "_BIFF_FILESHARING2" },
    { 0x01A9, "_BIFF_USERBVIEW" },
    { 0x01AA, "_BIFF_USERSVIEWBEGIN" },
    { 0x01AB, "_BIFF_USERSVIEWEND" },
    { 0x01AD, "_BIFF_QSI" },
    { 0x01AE, "_BIFF_SUPBOOK" },
    { 0x01AF, "_BIFF_PROT4REV" },
    { 0x01B0, "_BIFF_CONDFMT" },
    { 0x01B1, "_BIFF_CF" },
    { 0x01B2, "_BIFF_DVAL" },
    { 0x01B5, "_BIFF_DCONBIN" },
    { 0x01B6, "_BIFF_TXO" },
    { 0x01B7, "_BIFF_REFRESHALL" },
    { 0x01B8, "_BIFF_HLINK" },
    { 0x01BA, "_BIFF_CODENAME" },
    { 0x01BB, "_BIFF_SXFDBTYPE" },
    { 0x01BC, "_BIFF_PROT4REVPASS" },
    { 0x01BE, "_BIFF_DV" },
    { 0x01C0, "_BIFF_EXCEL9FILE" },
    { 0x01C1, "_BIFF_RECALCID" },
    { 0x0200, "_BIFF_DIMENSIONS" },
    { 0x0201, "_BIFF_BLANK" },
    { 0x0203, "_BIFF_NUMBER" },
    { 0x0204, "_BIFF_LABEL" },
    { 0x0205, "_BIFF_BOOLERR" },
    { 0x0206, "_BIFF_FORMULA__" },
    { 0x0207, "_BIFF_STRING" },
    { 0x0208, "_BIFF_ROW" },
    { 0x0209, "_BIFF_3_BOF" },
    { 0x020B, "_BIFF_INDEX" },
    { 0x0218, "_BIFF_NAME" },
    { 0x0221, "_BIFF_ARRAY" },
    { 0x0223, "_BIFF_EXTERNNAME" },
    { 0x0225, "_BIFF_DEFAULTROWHEIGHT" },
    { 0x0231, "_BIFF_FONT" },
    { 0x0236, "_BIFF_TABLE" },
    { 0x023E, "_BIFF_WINDOW2" },
    { 0x027E, "_BIFF_RK_" },
    { 0x0293, "_BIFF_STYLE" },
    { 0x0406, "_BIFF_FORMULA" },
    { 0x0409, "_BIFF_4_BOF" },
    { 0x041E, "_BIFF_FORMAT" },
    { 0x04BC, "_BIFF_SHRFMLA_" },
    { 0x0800, "_BIFF_HLINKTOOLTIP" },
    { 0x0801, "_BIFF_WEBPUB" },
    { 0x0802, "_BIFF_QSISXTAG" },
    { 0x0803, "_BIFF_DBQUERYEXT" },
    { 0x0804, "_BIFF_EXTSTRING" },
    { 0x0805, "_BIFF_TXTQUERY" },
    { 0x0806, "_BIFF_QSIR" },
    { 0x0807, "_BIFF_QSIF" },
    { 0x0809, "_BIFF_BOF" },
    { 0x080A, "_BIFF_OLEDBCONN" },
    { 0x080B, "_BIFF_WOPT" },
    { 0x080C, "_BIFF_SXVIEWEX" },
    { 0x080D, "_BIFF_SXTH" },
    { 0x080E, "_BIFF_SXPIEX" },
    { 0x080F, "_BIFF_SXVDTEX" },
    { 0x0810, "_BIFF_SXVIEWEX9" },
    { 0x0812, "_BIFF_CONTINUEFRT" },
    { 0x0813, "_BIFF_REALTIMEDATA" },
    { 0x0850, "_BIFF_CHARTFRTINFO" },
    { 0x0862, "_BIFF_SHEETEXT" },
    { 0x0863, "_BIFF_BOOKEXT" },
    { 0x0864, "_BIFF_SXADDL" },
    { 0x0865, "_BIFF_CRASHRECERR" },
    { 0x0866, "_BIFF_HFPicture" },
    { 0x0867, "_BIFF_FEATHEADR" },
    { 0x0868, "_BIFF_FEAT" },
    { 0x086A, "_BIFF_DATALABEXT" },
    { 0x086B, "_BIFF_DATALABEXTCONTENTS" },
    { 0x086C, "_BIFF_CELLWATCH" },
    { 0x086D, "_BIFF_FEATINFO" },
    { 0x0871, "_BIFF_FEATHEADR11" },
    { 0x0872, "_BIFF_FEAT11" },
    { 0x0873, "_BIFF_FEATINFO11" },
    { 0x0874, "_BIFF_DROPDOWNOBJIDS" },
    { 0x0875, "_BIFF_CONTINUEFRT11" },
    { 0x0876, "_BIFF_DCONN" },
    { 0x0877, "_BIFF_LIST12" },
    { 0x0878, "_BIFF_FEAT12" },
    { 0x0879, "_BIFF_CONDFMT12" },
    { 0x087A, "_BIFF_CF12" },
    { 0x087B, "_BIFF_CFEX" },
    { 0x087C, "_BIFF_XFCRC" },
    { 0x087D, "_BIFF_XFEXT" },
    { 0x087E, "_BIFF_AUTOFILTER12" },
    { 0x087F, "_BIFF_CONTINUEFRT12" },
    { 0x0881, "_BIFF_SXADDL12" },
    { 0x0884, "_BIFF_MDTINFO" },
    { 0x0885, "_BIFF_MDXSTR" },
    { 0x0886, "_BIFF_MDXTUPLE" },
    { 0x0887, "_BIFF_MDXSET" },
    { 0x0888, "_BIFF_MDXPROP" },
    { 0x0889, "_BIFF_MDXKPI" },
    { 0x088A, "_BIFF_MDTB" },
    { 0x088B, "_BIFF_PLV_XL_12" },
    { 0x088C, "_BIFF_COMPAT12" },
    { 0x088D, "_BIFF_DXF" },
    { 0x088E, "_BIFF_TABLESTYLES" },
    { 0x088F, "_BIFF_TABLESTYLE" },
    { 0x0890, "_BIFF_TABLESTYLEELEMENT" },
    { 0x0892, "_BIFF_STYLEEXT" },
    { 0x0893, "_BIFF_NAMEPUBLISH" },
    { 0x0894, "_BIFF_NAMECMT" },
    { 0x0895, "_BIFF_SORTDATA" },
    { 0x0896, "_BIFF_THEME" },
    { 0x0897, "_BIFF_GUIDTYPELIB" },
    { 0x0898, "_BIFF_FNGROUP12" },
    { 0x0899, "_BIFF_NAMEFNGRP12" },
    { 0x089A, "_BIFF_MTRSETTINGS" },
    { 0x089B, "_BIFF_COMPRESSPICTURES" },
    { 0x089C, "_BIFF_HEADERFOOTER" },
    { 0x08A3, "_BIFF_FORCEFULLCALCULATION" },
    { 0x08C1, "_BIFF_LISTOBJ" },
    { 0x08C2, "_BIFF_LISTFIELD" },
    { 0x08C3, "_BIFF_LISTDV" },
    { 0x08C4, "_BIFF_LISTCONDFMT" },
    { 0x08C5, "_BIFF_LISTCF" },
    { 0x08C6, "_BIFF_FMQRY" },
    { 0x08C7, "_BIFF_FMSQRY" },
    { 0x08C8, "_BIFF_PLV_MAC_11" },
    { 0x08C9, "_BIFF_LNEXT" },
    { 0x08CA, "_BIFF_MKREXT" },
    { 0x08CB, "_BIFF_CRTCOOPT" },
    { 0x1014, "_BIFF_CHARTFORMAT" },
    { 0x103A, "_BIFF_CHART3D" },
    { 0x105C, "_BIFF_CLRTCLIENT" },
    { 0x105F, "_BIFF_CHART3DBARSHAPE" },
};

} // namespace

// The XLS codes have a gap: 0x21 and 0x22 are the accounting forms of the single and double
// underlines 0x01 and 0x02. The model numbers the four from 1 to 4 without a gap.
int32_t XLSHelper::XLSUnderlineToUnderlineType(int32_t uls)
{
    // Each result is the index of the same code in the array of UnderlineTypeToXLSUnderline, so a
    // new underline needs an entry in both places.
    switch (uls) {
    case 0x01:
        return 1;
    case 0x02:
        return 2;
    case 0x21:
        return 3;
    case 0x22:
        return 4;
    default:
        // Code 0x00 ends up here along with the unknown ones. A stray 0x03 therefore reads as no
        // underline and is saved as 0x00.
        return 0;
    }
}

// Goes back by using the type as an index: type 3 gives 0x21, which XLSUnderlineToUnderlineType
// turns into 3 again.
int32_t XLSHelper::UnderlineTypeToXLSUnderline(int32_t type)
{
    // The order is the mapping itself, so entries cannot be rearranged, and a new one belongs at
    // the end.
    static const int32_t codes[] = { 0x00, 0x01, 0x02, 0x21, 0x22 };
    // The range is tested before the array is read, so -1 or 5 gives 0x00 instead of an access
    // outside it. The limit 5 is the array's length and has to grow with it.
    return type >= 0 && type < 5 ? codes[type] : 0x00;
}

int32_t XLSHelper::XLSFontVertAlignToFontVertAlignType(int32_t sss)
{
    // The two raised and lowered positions trade numbers: XLS 1, superscript, becomes 2, and XLS
    // 2, subscript, becomes 1. Zero and every other code become 0, the normal position.
    return sss == 1 ? 2 : sss == 2 ? 1 : 0;
}

int32_t XLSHelper::FontVertAlignTypeToXLSFontVertAlign(int32_t type)
{
    // A swap is its own inverse, so the arithmetic is the same as in the other direction: 1 goes
    // to 2 here and back to 1 there.
    return type == 2 ? 1 : type == 1 ? 2 : 0;
}

// Several XLS codes share one result, so this direction loses detail. Code 3, for example, becomes
// 2 and is later written as 2.
int32_t XLSHelper::XLSVAlignToCFVAlign(int32_t alcV)
{
    // The fallback is 2, bottom, and not 0, because 0 stands for top here and an unknown code
    // should not move text to the top of its cell.
    return alcV == 0 ? 0 : alcV == 1 ? 1 : 2;
}

int32_t XLSHelper::CFVAlignToXLSVAlign(int32_t value)
{
    // Values 0 and 1 pass unchanged; the rest, negative ones included, become 2, matching the
    // fallback used on reading.
    return value == 0 || value == 1 ? value : 2;
}

int32_t XLSHelper::XLSHAlignToCFHAlign(int32_t alc)
{
    // The three plain alignments are renumbered in a cycle: left 1 to 3, center 2 to 1, right 3 to
    // 2. General, 0, stays 0, and codes from 4 up, such as fill, also become 0.
    return alc == 1 ? 3 : alc == 2 ? 1 : alc == 3 ? 2 : 0;
}

int32_t XLSHelper::CFHAlignToXLSHAlign(int32_t value)
{
    // Runs the cycle the other way: 1 to 2, 2 to 3, 3 to 1. Unlike the vertical font position,
    // this mapping is not its own inverse. Calling the wrong direction would turn XLS 1 into 3 and
    // then into 2 instead of back into 1.
    return value == 1 ? 2 : value == 2 ? 3 : value == 3 ? 1 : 0;
}

int32_t XLSHelper::BorderTypeFromBorderStyle(int32_t dg)
{
    // The line styles have the same numbers on both sides, so this only checks the range. Style 13
    // is kept, while 14 or -1 becomes 0, no border.
    return dg >= 0 && dg <= 13 ? dg : 0;
}

int32_t XLSHelper::BorderStyleFromBorderType(int32_t value)
{
    // Must keep the same limits as BorderTypeFromBorderStyle, or a style accepted on reading would
    // be dropped on writing.
    return value >= 0 && value <= 13 ? value : 0;
}

std::string XLSHelper::GetRecordNumberName(uint16_t recordNumber)
{
    // Finds the first entry whose number is not below the one sought. That works only while the
    // table is sorted; an entry added out of order could hide itself or others.
    auto found = std::lower_bound(std::begin(kRecordNames), std::end(kRecordNames), recordNumber,
        [](const RecordName& entry, uint16_t number) { return entry.number < number; });
    // The search may stop at a larger number or at the end, so both are checked, the end first
    // because it cannot be dereferenced. For 0x0007 it stops at 0x0009 and the lookup fails; for
    // 0x2000 it reaches the end.
    if (found != std::end(kRecordNames) && found->number == recordNumber)
        return found->name;
    // Two characters of prefix, four digits and the terminator take 7 bytes, and a 16-bit number
    // never needs more than four hex digits.
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", recordNumber);
    return text;
}

} // namespace kelmo
