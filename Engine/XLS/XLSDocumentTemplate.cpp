// The globals substream of a workbook made new: a fixed template of the
// records every BIFF8 workbook's globals hold.

#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSFontFormatPalette.h"
#include "Engine/XLS/XLSGlobalsRecords.h"

#include <algorithm>

namespace kelmo {

namespace {

// Little-endian, low byte first, as BIFF stores its words: 1200 is 0x04B0 and becomes B0 04.
std::vector<uint8_t> Word(uint16_t value)
{
    return { static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8) };
}

} // namespace

// Builds the whole substream in file order, from BOF to EOF. A document that already has globals
// is refused before anything is changed.
bool XLSDocument::SetupGlobalsSubstream(const String* userName)
{
    if (m_pGlobalSubstream)
        return false;
    // The substream must exist before the Insert helpers run, since they reach it through the
    // member without a check. The helper is set to BIFF8 before the first record is added.
    m_pGlobalSubstream = XLSGlobalSubstream::Create(this, m_pReadWriteHelper);
    m_pReadWriteHelper->SetusBiffVersion(XLSRecordReadWriteHelper::kBiff8);
    m_pCompoundFile_ = CompoundFile::Create();
    XLSGlobalSubstream& globals = *m_pGlobalSubstream;
    // The current count is used as the insert position, so each record lands at the end and the
    // order of the calls below is the order in the file.
    auto append = [&](uint16_t number, std::vector<uint8_t> data) {
        globals.InsertDataRecord(number, std::move(data), globals.GetNumRecords());
    };
    auto appendRecord = [&](uint16_t number, Ref<XLSRecord> record) {
        globals.InsertXLSRecord_(number, std::move(record), globals.GetNumRecords());
    };
    appendRecord(XLSSubstream::kBOF, BOF::Create(BOF::kGlobals));
    append(0x00E1, Word(1200)); // InterfaceHdr: UTF-16
    append(0x00C1, Word(0)); // Mms
    append(0x00E2, {}); // InterfaceEnd
    InsertWriteAccessRecord(userName);
    append(0x0042, Word(1200)); // CodePage
    append(0x0161, Word(0)); // DSF
    append(0x01C0, {}); // Excel9File
    appendRecord(XLSGlobalSubstream::kRRTabId, RRTabId::Create(0));
    for (uint16_t number : { 0x0019, 0x0012, 0x0013, 0x01AF, 0x01BC }) // protection: none
        append(number, Word(0));
    appendRecord(XLSGlobalSubstream::kWindow1, Window1::Create(0, 0, 25600, 14620, 0, 0, 1, 500, 0x0038));
    append(0x0040, Word(0)); // Backup
    append(0x008D, Word(0)); // HideObj
    append(0x0022, Word(0)); // Date1904: the 1900 date system
    append(0x000E, Word(1)); // CalcPrecision
    append(0x01B7, Word(0)); // RefreshAll
    append(0x00DA, Word(0)); // BookBool
    // These four keep their order: XFs refer to fonts and formats, and the style refers to an XF
    // by its index.
    InsertFontRecords();
    InsertFormatRecords();
    InsertXFRecords();
    InsertStyleRecords();
    append(0x0160, Word(0)); // UsesELFs
    append(0x008C, { 1, 0, 44, 0 }); // Country
    // Reserves the shared string table's place between the last fixed record and EOF.
    globals.InsertSSTPlaceholder(globals.GetNumRecords());
    append(XLSSubstream::kEOF, {});
    return true;
}

void XLSDocument::InsertWriteAccessRecord(const String* userName)
{
    // An XLUnicodeString padded with spaces to 112 bytes; the name cut to
    // what fits.
    std::u16string_view name = userName ? userName->View() : std::u16string_view();
    // Three bytes of length and flag plus 54 two-byte characters make 111, which fits in 112; a
    // 55th would need 113. A missing name is an empty view and gives length 0.
    name = name.substr(0, 54);
    // One character above 0xFF switches the whole string to two bytes per character; otherwise
    // each takes one.
    const bool wide = std::any_of(name.begin(), name.end(), [](char16_t c) { return c > 0xFF; });
    std::vector<uint8_t> data = Word(static_cast<uint16_t>(name.size()));
    data.push_back(wide ? 1 : 0);
    for (char16_t c : name) {
        data.push_back(static_cast<uint8_t>(c));
        if (wide)
            data.push_back(static_cast<uint8_t>(c >> 8));
    }
    // The data never exceeds 111 bytes here, so this only pads and cannot cut. "Ann" gives 03 00
    // 00 41 6E 6E and then 106 spaces.
    data.resize(112, 0x20);
    m_pGlobalSubstream->InsertDataRecord(0x005C, std::move(data), m_pGlobalSubstream->GetNumRecords());
}

// The template's only font, so index 0 is the one font its XFs can name.
void XLSDocument::InsertFontRecords()
{
    m_pGlobalSubstream->InsertXLSRecord_(XLS_Font::kRecordNumber,
        XLS_Font::Create(false, false, false, 220, u"Calibri"), m_pGlobalSubstream->GetNumRecords());
}

// Each entry carries its own format number, which is why the list can jump from 8 to 41. In a
// code, semicolons part the sections for positive, negative, zero and text values; the pound sign
// is quoted to stand as literal text.
void XLSDocument::InsertFormatRecords()
{
    static constexpr struct {
        uint16_t ifmt;
        const char16_t* code;
    } kFormats[] = {
        { 5, u"\"\u00A3\"#,##0;\\-\"\u00A3\"#,##0" },
        { 6, u"\"\u00A3\"#,##0;[Red]\\-\"\u00A3\"#,##0" },
        { 7, u"\"\u00A3\"#,##0.00;\\-\"\u00A3\"#,##0.00" },
        { 8, u"\"\u00A3\"#,##0.00;[Red]\\-\"\u00A3\"#,##0.00" },
        { 41, u"_-* #,##0_-;\\-* #,##0_-;_-* \"-\"_-;_-@_-" },
        { 42, u"_-\"\u00A3\"* #,##0_-;\\-\"\u00A3\"* #,##0_-;_-\"\u00A3\"* \"-\"_-;_-@_-" },
        { 43, u"_-* #,##0.00_-;\\-* #,##0.00_-;_-* \"-\"??_-;_-@_-" },
        { 44, u"_-\"\u00A3\"* #,##0.00_-;\\-\"\u00A3\"* #,##0.00_-;_-\"\u00A3\"* \"-\"??_-;_-@_-" },
    };
    for (const auto& format : kFormats)
        m_pGlobalSubstream->InsertXLSRecord_(XLS_Format::kRecordNumber, XLS_Format::Create(format.ifmt, format.code),
            m_pGlobalSubstream->GetNumRecords());
}

// Indices 0 to 14 become style XFs and 15 and 16 cell XFs. The last argument is the parent: 0xFFF
// means none for a style XF, and 0 ties a cell XF to the first style XF. Changing the order or
// count shifts the indices other records use.
void XLSDocument::InsertXFRecords()
{
    for (uint32_t i = 0; i < 17; ++i) {
        const bool style = i < 15;
        Ref<XF> xf = XF::Create(0, 0, true, false, style, false, style ? 0xFFF : 0);
        // The formatting data is filled in while xf still holds the record; the next statement
        // moves it away.
        xf->Data->Create(0, 2, false, 0, 64, 65);
        m_pGlobalSubstream->InsertXLSRecord_(XF::kRecordNumber, std::move(xf), m_pGlobalSubstream->GetNumRecords());
    }
}

// The first two bytes are the word 0x8000: the top bit marks a built-in style and the low bits are
// XF index 0. The third byte is the built-in number, and FF stands where an outline style would
// have its level.
void XLSDocument::InsertStyleRecords()
{
    // The Normal style (built-in 0) on XF 0, the style XF every cell XF
    // here names.
    m_pGlobalSubstream->InsertDataRecord(0x0293, { 0x00, 0x80, 0x00, 0xFF }, m_pGlobalSubstream->GetNumRecords());
}

} // namespace kelmo
