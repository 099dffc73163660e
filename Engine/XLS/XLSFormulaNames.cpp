/*
 * Reads a workbook's global records into lookup tables and turns the indexes found in formula
 * tokens into names, sheet prefixes and link text. Create fills the tables in one pass in record
 * order, and that order matters: lookups go by position, and an external name belongs to the
 * supporting workbook read last before it. Lookups check their index and answer a bad one with
 * false, null, an empty string or #REF!. Text is copied, but a defined name also keeps a raw
 * pointer to its record, which is usable only while the document keeps that record.
 */
#include "Engine/XLS/XLSFormulaNames.h"

#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSNameRecords.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

namespace {

// Tested beside Lbl::kFunc in Create; either bit marks the name as a function.
constexpr uint16_t kProc = 0x0008;

// The file name of a SupBook's encoded path: what follows its last volume,
// directory or drive code.
std::u16string PathFileName(std::u16string_view path)
{
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        // Characters below 0x20 are path codes here. start moves past each code or slash, so the
        // last one wins: "C", 0x03, "dir", 0x03, "a.xls" gives "a.xls". A path with none of them
        // is returned whole.
        if (path[i] < 0x20 || path[i] == u'/' || path[i] == u'\\')
            start = i + 1;
    }
    return std::u16string(path.substr(start));
}

// The XLUnicodeString list of a SupBook's sheet names; reading stops at
// the first that does not fit.
std::vector<std::u16string> SheetNames(const std::vector<uint8_t>& bytes, uint16_t count)
{
    std::vector<std::u16string> names;
    size_t at = 0;
    for (uint16_t i = 0; i < count; ++i) {
        // The smallest entry is a two-byte count and a flag byte. at never passes the end, because
        // the text is checked before it is read, so the subtraction cannot wrap.
        if (bytes.size() - at < 3)
            break;
        const size_t cch = bytes[at] | size_t { bytes[at + 1] } << 8;
        // Bit 0 of the flag byte selects two-byte characters; otherwise each byte is widened with
        // a zero high half.
        const bool high = (bytes[at + 2] & 1) != 0;
        at += 3;
        const size_t width = high ? 2 : 1;
        // Compares in whole characters: with 5 bytes left and a width of 2 there is room for 2, so
        // a count of 3 ends the list. Names already read are kept, so the list can be shorter than
        // count.
        if ((bytes.size() - at) / width < cch)
            break;
        std::u16string name;
        for (size_t c = 0; c < cch; ++c, at += width)
            name += high ? static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8) : static_cast<char16_t>(bytes[at]);
        names.push_back(std::move(name));
    }
    return names;
}

// The item of a DDE or OLE link: a ShortXLUnicodeString after the four
// reserved bytes of the body; empty when it does not fit.
std::u16string LinkName(const std::vector<uint8_t>& body)
{
    // Four reserved bytes, the character count and the flag byte make 6. A body of 0 0 0 0 2 0 "A"
    // "B" gives "AB".
    if (body.size() < 6)
        return {};
    const size_t cch = body[4];
    const bool high = (body[5] & 1) != 0;
    const size_t width = high ? 2 : 1;
    if ((body.size() - 6) / width < cch)
        return {};
    std::u16string name;
    for (size_t i = 0, at = 6; i < cch; ++i, at += width)
        name += high ? static_cast<char16_t>(body[at] | body[at + 1] << 8) : static_cast<char16_t>(body[at]);
    return name;
}

// Inner quotes are doubled so the text stays one string literal: a"b becomes "a""b".
std::u16string Quoted(std::u16string_view text)
{
    std::u16string out = u"\"";
    for (char16_t c : text) {
        out += c;
        if (c == u'"')
            out += c;
    }
    return out + u"\"";
}

bool IsLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// "AB12" or "R1C1"-like texts would read as references.
bool LooksLikeReference(std::u16string_view name)
{
    // One to three letters followed by nothing but digits count as a reference: "AB12" does,
    // "ABCD1" has too many letters, and "ABC" has no digits.
    size_t i = 0;
    while (i < name.size() && IsLetter(name[i]))
        ++i;
    if (i == 0 || i > 3 || i == name.size())
        return false;
    size_t j = i;
    while (j < name.size() && IsDigit(name[j]))
        ++j;
    return j == name.size();
}

} // namespace

// The code is the position in the table, so the order of the entries must not change: 6 gives
// _xlnm.Print_Area. A code past the table is named by its last decimal digit, so 14 gives
// _xlnm._4.
std::u16string XLSFormulaNames::BuiltinName(uint8_t code)
{
    static const char16_t* const kNames[] = {
        u"Consolidate_Area",
        u"Auto_Open",
        u"Auto_Close",
        u"Extract",
        u"Database",
        u"Criteria",
        u"Print_Area",
        u"Print_Titles",
        u"Recorder",
        u"Data_Form",
        u"Auto_Activate",
        u"Auto_Deactivate",
        u"Sheet_Title",
        u"_FilterDatabase",
    };
    if (code < std::size(kNames))
        return std::u16string(u"_xlnm.") + kNames[code];
    return u"_xlnm._" + std::u16string(1, static_cast<char16_t>(u'0' + code % 10));
}

// Doubling keeps an inner quote from ending the name: It's becomes 'It''s'.
std::u16string XLSFormulaNames::QuoteWhole(std::u16string_view name)
{
    std::u16string out = u"'";
    for (char16_t c : name) {
        out += c;
        if (c == u'\'')
            out += c;
    }
    out += u'\'';
    return out;
}

std::u16string XLSFormulaNames::QuoteSheetName(std::u16string_view name)
{
    // The first character is held to a stricter rule than the rest: a digit or a dot may follow
    // but not lead, so 2024 is quoted. Q1 passes the character tests but is quoted because it
    // looks like a cell. An empty name is not plain and becomes two quotes.
    bool plain = !name.empty() && (IsLetter(name[0]) || name[0] == u'_' || name[0] > 0x7F);
    for (char16_t c : name)
        plain = plain && (IsLetter(c) || IsDigit(c) || c == u'_' || c == u'.' || c > 0x7F);
    if (plain && !LooksLikeReference(name))
        return std::u16string(name);
    return QuoteWhole(name);
}

Ref<XLSFormulaNames> XLSFormulaNames::Create(const XLSDocument& document)
{
    Ref<XLSFormulaNames> names = adoptRef(new XLSFormulaNames());
    for (uint32_t i = 0; i < document.GetNumSheets(); ++i) {
        const String* name = document.GetSheetName(i);
        // A sheet without a name still takes a slot, so positions here equal the document's sheet
        // indexes.
        names->m_sheets.emplace_back(name ? std::u16string(name->View()) : std::u16string());
    }
    XLSGlobalSubstream* globals = document.GetGlobalSubstream();
    if (!globals)
        return names;
    for (const Ref<XLSDocumentRecord>& entry : globals->GetRecords()) {
        XLSRecord* record = entry->GetXLSRecord();
        if (!record)
            continue;
        // The record number decides the class, and the static casts below rely on that.
        switch (entry->GetRecordNumber()) {
        case Lbl::kRecordNumber: {
            const Lbl& lbl = static_cast<const Lbl&>(*record);
            DefinedName name;
            name.record = &lbl;
            name.name = lbl.Getname();
            // A built-in name is stored as a single character whose value is the code; a longer
            // one is kept as written.
            if (lbl.HasFlag(Lbl::kBuiltin) && name.name.size() == 1)
                name.name = BuiltinName(static_cast<uint8_t>(name.name[0]));
            // The record counts sheets from one and uses 0 for the whole workbook: 3 becomes 2,
            // and 0 becomes -1.
            name.itab = lbl.Getitab() ? int32_t { lbl.Getitab() } - 1 : -1;
            name.function = lbl.HasFlag(Lbl::kFunc) || lbl.HasFlag(kProc);
            // Function names are stored too, because tokens count them when they refer to a name
            // by index.
            names->m_names.push_back(std::move(name));
            break;
        }
        case SupBook::kRecordNumber: {
            const SupBook& book = static_cast<const SupBook&>(*record);
            SupportingBook supporting;
            supporting.self = book.IsSelfReferencing();
            supporting.addIn = book.IsAddInReferencing();
            const std::u16string virtPath = book.GetvirtPath();
            const size_t split = virtPath.find(u'\x03');
            // A link starts with an ordinary character and has 0x03 between its two parts: "srv",
            // 0x03, "top" gives app "srv" and topic "top". An encoded file path can also contain
            // 0x03, but it opens with a code below 0x20, so it goes to the branch below.
            if (!supporting.self && !supporting.addIn && !virtPath.empty() && virtPath[0] >= 0x20
                && split != std::u16string::npos) {
                supporting.dde = true;
                supporting.app = virtPath.substr(0, split);
                supporting.topic = virtPath.substr(split + 1);
            } else if (!supporting.self && !supporting.addIn) {
                supporting.path = PathFileName(virtPath);
                supporting.sheets = SheetNames(book.Getrgst(), book.Getctab());
            }
            // Pushed for self and add-in books as well, since iSupBook in the XTI table is a
            // position in this list.
            names->m_books.push_back(std::move(supporting));
            break;
        }
        case ExternName::kRecordNumber: {
            const ExternName& name = static_cast<const ExternName&>(*record);
            // A name that comes before any supporting workbook has no owner and is dropped. An
            // empty name is still added, so the one-based indexes of later names hold.
            if (!names->m_books.empty())
                names->m_books.back().externNames.push_back(
                    name.GetName() ? *name.GetName() : LinkName(name.Getbody()));
            break;
        }
        case ExternSheet::kRecordNumber: {
            const ExternSheet& sheet = static_cast<const ExternSheet&>(*record);
            // Entries of a further ExternSheet record carry on the numbering of the one before.
            for (uint32_t i = 0; i < sheet.GetNumXTIs(); ++i) {
                XTI xti;
                if (sheet.GetXTI(i, &xti.iSupBook, &xti.itabFirst, &xti.itabLast))
                    names->m_xti.push_back(xti);
            }
            break;
        }
        default:
            break;
        }
    }
    return names;
}

bool XLSFormulaNames::GetLblName(uint32_t nameindex, std::u16string& name) const
{
    // Indexes start at one, so 0 is refused before the subtraction below could wrap.
    if (nameindex == 0 || nameindex > m_names.size())
        return false;
    name = m_names[nameindex - 1].name;
    return true;
}

std::u16string XLSFormulaNames::GetSheetName(uint32_t index) const
{
    return index < m_sheets.size() ? m_sheets[index] : std::u16string();
}

bool XLSFormulaNames::GetXTIPrefix(uint16_t ixti, std::u16string& prefix) const
{
    if (ixti >= m_xti.size())
        return false;
    const XTI& xti = m_xti[ixti];
    // Negative sheet indexes are refused here, before the casts to size_t would turn them into
    // huge positions.
    if (xti.iSupBook >= m_books.size() || xti.itabFirst < 0 || xti.itabLast < xti.itabFirst)
        return false;
    const SupportingBook& book = m_books[xti.iSupBook];
    if (book.addIn)
        return false;
    // A DDE book has no sheet list, so it fails the range test on last below.
    const std::vector<std::u16string>& sheets = book.self ? m_sheets : book.sheets;
    const size_t first = static_cast<size_t>(xti.itabFirst);
    const size_t last = static_cast<size_t>(xti.itabLast);
    if (last >= sheets.size())
        return false;
    // Sheet1 of this workbook gives Sheet1! while S1 to S3 of a.xls gives '[a.xls]S1:S3'! with one
    // pair of quotes around it all.
    std::u16string name = sheets[first];
    if (last != first)
        name += u":" + sheets[last];
    // Another workbook's sheet: its file name in brackets in front.
    if (!book.self)
        name = u"[" + book.path + u"]" + name;
    // A span, or another book's sheet, is quoted whole: the brackets and
    // the colon would not read as part of a name.
    prefix = (book.self && last == first ? QuoteSheetName(name) : QuoteWhole(name)) + u"!";
    return true;
}

bool XLSFormulaNames::GetXTI(uint16_t ixti, uint16_t* iSupBook, int16_t* itabFirst, int16_t* itabLast) const
{
    // On false the outputs are left untouched; on success all three pointers are written, so none
    // may be null. The sheet indexes are handed out as stored and may be negative, which
    // GetXTIPrefix would refuse.
    if (ixti >= m_xti.size())
        return false;
    *iSupBook = m_xti[ixti].iSupBook;
    *itabFirst = m_xti[ixti].itabFirst;
    *itabLast = m_xti[ixti].itabLast;
    return true;
}

bool XLSFormulaNames::IsSupBookThis(uint16_t iSupBook) const
{
    return iSupBook < m_books.size() && m_books[iSupBook].self;
}

bool XLSFormulaNames::IsSupBookAddIn(uint16_t iSupBook) const
{
    return iSupBook < m_books.size() && m_books[iSupBook].addIn;
}

const std::u16string* XLSFormulaNames::GetExternName(uint16_t iSupBook, uint32_t nameindex) const
{
    // The book index is tested first because the last test uses it. The result points into the
    // table and lives only as long as this object.
    if (iSupBook >= m_books.size() || nameindex == 0 || nameindex > m_books[iSupBook].externNames.size())
        return nullptr;
    return &m_books[iSupBook].externNames[nameindex - 1];
}

const XLSFormulaNames::DefinedName* XLSFormulaNames::GetDefinedName(uint32_t nameindex) const
{
    if (nameindex == 0 || nameindex > m_names.size())
        return nullptr;
    return &m_names[nameindex - 1];
}

std::u16string XLSFormulaNames::GetXTISheetName(uint16_t ixti, uint32_t nameindex) const
{
    // Only the entry's supporting workbook is used, not its sheet span, so an entry that gives no
    // sheet prefix can still name something.
    if (ixti >= m_xti.size() || m_xti[ixti].iSupBook >= m_books.size())
        return u"#REF!";
    const SupportingBook& book = m_books[m_xti[ixti].iSupBook];
    std::u16string name;
    // nameindex counts through the defined names for this workbook, and through the book's
    // external names otherwise.
    if (book.self) {
        if (!GetLblName(nameindex, name))
            return u"#REF!";
        // A sheet's own name reached through the external table is used
        // from another sheet: it names its sheet.
        const int32_t itab = m_names[nameindex - 1].itab;
        if (itab >= 0 && static_cast<size_t>(itab) < m_sheets.size())
            return QuoteSheetName(m_sheets[static_cast<size_t>(itab)]) + u"!" + name;
        return name;
    }
    // An empty external name, such as LinkName gives for a body that does not fit, reads as an
    // error and not as a bare prefix.
    if (nameindex == 0 || nameindex > book.externNames.size() || book.externNames[nameindex - 1].empty())
        return u"#REF!";
    name = book.externNames[nameindex - 1];
    if (book.addIn)
        return name;
    // A DDE link reads as the call that names its server, topic and item.
    if (book.dde)
        return u"DDE(" + Quoted(book.app) + u"," + Quoted(book.topic) + u"," + Quoted(name) + u")";
    // The brackets are not plain characters, so the quotes are always added: '[a.xls]'!Rate.
    return QuoteSheetName(u"[" + book.path + u"]") + u"!" + name;
}

} // namespace kelmo
