/*
 * Turns the text of a formula into BIFF8 tokens in reverse Polish order. PtgRecordsFromText
 * matches the text against a grammar that is built on first use and kept in one static slot behind
 * a mutex, which gives a tree of BNFResult nodes. Creators attached to the grammar's nodes then
 * walk that tree: each asks its sub-matches for token lists, joins them and adds its own token
 * last. The link between the two halves is the node names, which the creators look up as strings.
 * Failure travels upwards as a null list with its reason in the cookie, and the caller's vector
 * grows only when the whole formula succeeded.
 */
#include "Engine/XLS/PtgBNFHelper.h"

#include "Engine/Base/Grammar/BNFResult.h"
#include "Engine/Base/Grammar/BNFStream.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseBNF.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"
#include "Engine/XLS/XLSDocHelper.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSFunctionMapper.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "Engine/XLS/XLS_2_5/PtgRecords.h"

#include <charconv>
#include <cmath>
#include <mutex>

namespace kelmo {

namespace {

// Token numbers as the creators make them, class bits included.
constexpr uint32_t kPtgUplus = 0x12;
constexpr uint32_t kPtgUminus = 0x13;
constexpr uint32_t kPtgPercent = 0x14;
constexpr uint32_t kPtgParen = 0x15;
constexpr uint32_t kPtgUnion = 0x10;
constexpr uint32_t kPtgRange = 0x11;
constexpr uint32_t kPtgFunc = 0x21;
constexpr uint32_t kPtgFuncVar = 0x22;
constexpr uint32_t kPtgArea = 0x25;
constexpr uint32_t kPtgArea3d = 0x3B;
constexpr uint32_t kPtgName = 0x23;
constexpr uint32_t kPtgNameX = 0x39;
// Numbers the function table gives names newer than BIFF8, which BIFF8
// readers do not know.
constexpr uint32_t kRankEq = 217;
constexpr uint32_t kRankAvg = 218;
// Single cells go out in the value class, 0x40 over the base number (0x04 gives 0x44, 0x1A gives
// 0x5A), while the areas and names above use the reference class, 0x20 over it (0x05 gives 0x25).
constexpr uint32_t kPtgRef = 0x44;
constexpr uint32_t kPtgRef3d = 0x5A;
constexpr uint32_t kPtgRefErr = 0x4A;
constexpr uint32_t kPtgRefErr3d = 0x5C;
// Compared with what TextToBErr returns, to tell #REF! from the other errors.
constexpr uint8_t kErrRef = 0x17;
constexpr uint32_t kPtgArray = 0x60;
// Both flags live in the column word, above the column number, even the one that speaks of the
// row. A set bit means the part was written without "$".
constexpr uint16_t kColRelative = 0x4000;
constexpr uint16_t kRowRelative = 0x8000;
// A PtgStr and a SerStr keep at most this many characters.
constexpr size_t kMaxStringLength = 255;
// cparams is one byte.
constexpr size_t kMaxArguments = 255;

// The result is a view into the caller's text and lives no longer than it does. Text of nothing
// but white space ends up empty in the first loop, so the second never looks at the end of an
// empty view.
std::u16string_view Trimmed(std::u16string_view text)
{
    while (!text.empty() && BNFStream::IsWhitespace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && BNFStream::IsWhitespace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string Utf8(std::u16string_view text)
{
    return String::Create(text)->UTF8();
}

// The Analysis ToolPak's functions, which BIFF8 calls as external names
// of the add-in link.
constexpr std::u16string_view kAddInFunctions[] = { u"ACCRINT", u"ACCRINTM", u"AMORDEGRC", u"AMORLINC", u"BESSELI",
    u"BESSELJ", u"BESSELK", u"BESSELY", u"BIN2DEC", u"BIN2HEX", u"BIN2OCT", u"COMPLEX", u"CONVERT", u"COUPDAYBS",
    u"COUPDAYS", u"COUPDAYSNC", u"COUPNCD", u"COUPNUM", u"COUPPCD", u"CUMIPMT", u"CUMPRINC", u"DEC2BIN", u"DEC2HEX",
    u"DEC2OCT", u"DELTA", u"DISC", u"DOLLARDE", u"DOLLARFR", u"DURATION", u"EDATE", u"EFFECT", u"EOMONTH", u"ERF",
    u"ERFC", u"FACTDOUBLE", u"FVSCHEDULE", u"GCD", u"GESTEP", u"HEX2BIN", u"HEX2DEC", u"HEX2OCT", u"IMABS",
    u"IMAGINARY", u"IMARGUMENT", u"IMCONJUGATE", u"IMCOS", u"IMDIV", u"IMEXP", u"IMLN", u"IMLOG10", u"IMLOG2",
    u"IMPOWER", u"IMPRODUCT", u"IMREAL", u"IMSIN", u"IMSQRT", u"IMSUB", u"IMSUM", u"INTRATE", u"ISEVEN", u"ISODD",
    u"LCM", u"MDURATION", u"MROUND", u"MULTINOMIAL", u"NETWORKDAYS", u"NOMINAL", u"OCT2BIN", u"OCT2DEC", u"OCT2HEX",
    u"ODDFPRICE", u"ODDFYIELD", u"ODDLPRICE", u"ODDLYIELD", u"PRICE", u"PRICEDISC", u"PRICEMAT", u"QUOTIENT",
    u"RANDBETWEEN", u"RECEIVED", u"SERIESSUM", u"SQRTPI", u"TBILLEQ", u"TBILLPRICE", u"TBILLYIELD", u"WEEKNUM",
    u"WORKDAY", u"XIRR", u"XNPV", u"YEARFRAC", u"YIELD", u"YIELDDISC", u"YIELDMAT" };

// Functions of the formats after BIFF8, which a BIFF8 file calls by their
// "_xlfn." names.
constexpr std::u16string_view kNewerFunctions[] = { u"ACOT", u"ACOTH", u"AGGREGATE", u"ARABIC", u"AVERAGEIF",
    u"AVERAGEIFS", u"BASE", u"BETA.DIST", u"BETA.INV", u"BINOM.DIST", u"BINOM.DIST.RANGE", u"BINOM.INV", u"BITAND",
    u"BITLSHIFT", u"BITOR", u"BITRSHIFT", u"BITXOR", u"CEILING.MATH", u"CEILING.PRECISE", u"CHISQ.DIST",
    u"CHISQ.DIST.RT", u"CHISQ.INV", u"CHISQ.INV.RT", u"CHISQ.TEST", u"COMBINA", u"CONCAT", u"CONFIDENCE.NORM",
    u"CONFIDENCE.T", u"COT", u"COTH", u"COUNTIFS", u"COVARIANCE.P", u"COVARIANCE.S", u"CSC", u"CSCH", u"CUBEKPIMEMBER",
    u"CUBEMEMBER", u"CUBEMEMBERPROPERTY", u"CUBERANKEDMEMBER", u"CUBESET", u"CUBESETCOUNT", u"CUBEVALUE", u"DAYS",
    u"DECIMAL", u"ENCODEURL", u"ERF.PRECISE", u"ERFC.PRECISE", u"EXPON.DIST", u"F.DIST", u"F.DIST.RT", u"F.INV",
    u"F.INV.RT", u"F.TEST", u"FILTER", u"FILTERXML", u"FLOOR.MATH", u"FLOOR.PRECISE", u"FORECAST.LINEAR",
    u"FORMULATEXT", u"GAMMA", u"GAMMA.DIST", u"GAMMA.INV", u"GAMMALN.PRECISE", u"GAUSS", u"HYPGEOM.DIST", u"IFERROR",
    u"IFNA", u"IFS", u"IMCOSH", u"IMCOT", u"IMCSC", u"IMCSCH", u"IMSEC", u"IMSECH", u"IMSINH", u"IMTAN", u"ISFORMULA",
    u"ISO.CEILING", u"ISOWEEKNUM", u"LET", u"LOGNORM.DIST", u"LOGNORM.INV", u"MAXIFS", u"MINIFS", u"MODE.MULT",
    u"MODE.SNGL", u"NEGBINOM.DIST", u"NETWORKDAYS.INTL", u"NORM.DIST", u"NORM.INV", u"NORM.S.DIST", u"NORM.S.INV",
    u"NUMBERVALUE", u"PDURATION", u"PERCENTILE.EXC", u"PERCENTILE.INC", u"PERCENTRANK.EXC", u"PERCENTRANK.INC",
    u"PERMUTATIONA", u"PHI", u"POISSON.DIST", u"QUARTILE.EXC", u"QUARTILE.INC", u"RANDARRAY", u"RANK.AVG", u"RANK.EQ",
    u"RRI", u"SEC", u"SECH", u"SEQUENCE", u"SHEET", u"SHEETS", u"SKEW.P", u"SORT", u"SORTBY", u"STDEV.P", u"STDEV.S",
    u"SUMIFS", u"SWITCH", u"T.DIST", u"T.DIST.2T", u"T.DIST.RT", u"T.INV", u"T.INV.2T", u"T.TEST", u"TEXTJOIN",
    u"UNICHAR", u"UNICODE", u"UNIQUE", u"VAR.P", u"VAR.S", u"WEBSERVICE", u"WEIBULL.DIST", u"WORKDAY.INTL", u"XLOOKUP",
    u"XMATCH", u"XOR", u"Z.TEST" };

// An exact comparison against upper case names, so the caller has to pass the name through Upper
// first; "gcd" as typed would not be found.
template <size_t N> bool Listed(const std::u16string_view (&list)[N], std::u16string_view upper)
{
    for (std::u16string_view name : list) {
        if (name == upper)
            return true;
    }
    return false;
}

// Folds the ASCII letters only, without regard to the locale. Dots, digits and letters beyond
// ASCII stay as they are, which is enough for the function names in the lists above.
std::u16string Upper(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& c : out)
        c = (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
    return out;
}

// A null match gives an empty view, so calls like ViewOf(Sub(...)) need no check in between. The
// trimming lets operators and signs be compared directly with "-" or ":"; where spaces are part of
// the value, as in quoted texts, the creators read GetResultView instead.
std::u16string_view ViewOf(BNFResult* result, const String* text)
{
    return result ? Trimmed(result->GetResultView(text)) : std::u16string_view();
}

// The direct sub-results whose node has the name.
std::vector<BNFResult*> Subs(BNFResult* result, std::u16string_view name)
{
    // Keeps the order of the match, on which argument and array order rest. The pointers are
    // borrowed from the result tree, and a null result gives an empty vector.
    std::vector<BNFResult*> found;
    for (uint32_t i = 0; result && i < result->GetSubResultCount(); ++i) {
        BNFResult* sub = result->GetSubResult(i);
        if (sub->m_pNode && sub->m_pNode->NameIs(name))
            found.push_back(sub);
    }
    return found;
}

// The first match or null. Null goes in as well as out, so a lookup two levels deep can be written
// as nested calls.
BNFResult* Sub(BNFResult* result, std::u16string_view name)
{
    std::vector<BNFResult*> found = Subs(result, name);
    return found.empty() ? nullptr : found.front();
}

// An unchecked cast: creators in this grammar may only be run with a PtgBNFCreateObjectCookie, as
// PtgRecordsFromText does.
PtgBNFCreateObjectCookie* CookieOf(BNFCreateObjectCookie* cookie)
{
    return static_cast<PtgBNFCreateObjectCookie*>(cookie);
}

// The tokens of a sub-match; none (with the cookie's reason) when it has none.
RefPtr<PtgRecordList> TokensOf(BNFResult* result, const String* text, BNFCreateObjectCookie* cookie)
{
    // A missing sub-match, like an empty list below, returns null without setting a reason;
    // PtgRecordsFromText then falls back to its general message if no other creator gave one.
    if (!result)
        return nullptr;
    RefPtr<PtgRecordList> list = DynamicCast<PtgRecordList>(result->CreateObject(text, cookie));
    if (list && list->m_records.empty())
        return nullptr;
    // A null list means that the creator failed or made an object of another type. As the null
    // passes up, every enclosing TokensOf comes here too, so Fail can be called several times for
    // one formula, the innermost part first.
    if (!list)
        CookieOf(cookie)->Fail("'" + Utf8(ViewOf(result, text)) + "' cannot be stored as BIFF8 tokens");
    return list;
}

void Append(PtgRecordList& to, const PtgRecordList& from)
{
    to.m_records.insert(to.m_records.end(), from.m_records.begin(), from.m_records.end());
}

// Reads the whole text as one finite number, or returns false: empty text, a character left over
// ("12x") and a value out of range ("1E999") are all refused. std::from_chars ignores the locale,
// so the decimal separator is a point wherever the program runs.
bool ReadNumber(std::u16string_view text, double* value)
{
    std::string ascii;
    for (char16_t c : text) {
        // White space is dropped wherever it stands, since a match may hold some between its
        // parts: "- 5" is read as "-5".
        if (BNFStream::IsWhitespace(c))
            continue;
        if (c > 0x7F)
            return false;
        ascii.push_back(static_cast<char>(c));
    }
    // std::from_chars takes a leading minus but refuses a plus, so "+5" has to become "5" first.
    if (!ascii.empty() && ascii.front() == '+')
        ascii.erase(0, 1);
    const char* end = ascii.data() + ascii.size();
    auto [at, error] = std::from_chars(ascii.data(), end, *value);
    // The test for a finite value is needed on top of the error code, because std::from_chars also
    // accepts words such as "inf" and "nan".
    return error == std::errc() && at == end && std::isfinite(*value);
}

// ---- Constants

class PtgNumberConstantRecordCreator final : public PtgRecordCreator {
public:
    static Ref<PtgNumberConstantRecordCreator> Create() { return adoptRef(new PtgNumberConstantRecordCreator()); }
    RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override
    {
        const std::u16string_view number = ViewOf(result, text);
        double value = 0;
        if (!ReadNumber(number, &value)) {
            CookieOf(cookie)->Fail("the number " + Utf8(number) + " is beyond what a formula can hold");
            return nullptr;
        }
        // PtgInt holds an unsigned 16-bit whole number. Without a point in the text the value has
        // no fraction for the cast to lose, as exponent forms go to PtgRealConstantRecordCreator.
        // So "5" gives PtgInt 5, while "5.0" and "65536" give a PtgNum.
        if (value >= 0 && value <= 65535 && number.find(u'.') == std::u16string_view::npos)
            return PtgRecordToArray(PtgInt::Create(static_cast<uint16_t>(value)));
        return PtgRecordToArray(PtgNum::Create(value));
    }
};

// The exponent form becomes a PtgNum whatever its value: "1E+2" is stored as the floating-point
// number 100 and not as a PtgInt.
class PtgRealConstantRecordCreator final : public PtgRecordCreator {
public:
    static Ref<PtgRealConstantRecordCreator> Create() { return adoptRef(new PtgRealConstantRecordCreator()); }
    RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override
    {
        double value = 0;
        if (!ReadNumber(ViewOf(result, text), &value)) {
            CookieOf(cookie)->Fail("the number " + Utf8(ViewOf(result, text)) + " is beyond what a formula can hold");
            return nullptr;
        }
        return PtgRecordToArray(PtgNum::Create(value));
    }
};

// The currency symbol is matched but not stored, as the tokens have no place for it: "$5" gives a
// PtgNum of 5, the same value without its format.
class PtgCurrencyConstantRecordCreator final : public PtgRecordCreator {
public:
    static Ref<PtgCurrencyConstantRecordCreator> Create() { return adoptRef(new PtgCurrencyConstantRecordCreator()); }
    RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override
    {
        BNFResult* number = Sub(result, u"NUM_CONST");
        double value = 0;
        if (!number || !ReadNumber(ViewOf(number, text), &value)) {
            CookieOf(cookie)->Fail("the amount " + Utf8(ViewOf(result, text)) + " is beyond what a formula can hold");
            return nullptr;
        }
        return PtgRecordToArray(PtgNum::Create(value));
    }
};

// The number is stored as written and followed by the percent operator, which divides when the
// formula is computed: "50%" gives PtgInt 50 and then token 0x14, not the number 0.5.
class PtgPercentageConstantRecordCreator final : public PtgRecordCreator {
public:
    static Ref<PtgPercentageConstantRecordCreator> Create()
    {
        return adoptRef(new PtgPercentageConstantRecordCreator());
    }
    RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override
    {
        // A number, or one in exponent form: our own rendering of a large
        // percentage is "1E+78%".
        BNFResult* number = Sub(result, u"ENGINEERING_CONST");
        // The exponent form is asked for first and the plain number is the fallback; each is
        // turned into tokens by its own creator. With neither present, TokensOf receives null and
        // the result is null.
        RefPtr<PtgRecordList> tokens = TokensOf(number ? number : Sub(result, u"NUM_CONST"), text, cookie);
        if (tokens)
            tokens->m_records.push_back(PtgOperator::Create(kPtgPercent));
        return tokens;
    }
};

class PtgLogicalConstantRecordCreator final : public PtgRecordCreator {
public:
    static Ref<PtgLogicalConstantRecordCreator> Create() { return adoptRef(new PtgLogicalConstantRecordCreator()); }
    RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie*) override
    {
        Ref<PtgBool> token = PtgBool::Create();
        const std::u16string_view value = ViewOf(result, text);
        // The grammar lets only TRUE and FALSE reach this creator, so the length and the first
        // letter settle it. The 0x20 bit folds the case, which makes "T" and "t" equal.
        token->SetbooleanValue(value.size() == 4 && (value[0] | 0x20) == u't');
        return PtgRecordToArray(std::move(token));
    }
};

// The inside of a quoted text with each doubled quote read as one.
std::u16string Unquoted(std::u16string_view inside, char16_t quote = u'"')
{
    std::u16string value;
    for (size_t i = 0; i < inside.size(); ++i) {
        value.push_back(inside[i]);
        // Steps over the second quote of a pair, so that a""b becomes a"b and four quotes in a row
        // become two. A quote with no partner is kept.
        if (inside[i] == quote && i + 1 < inside.size() && inside[i + 1] == quote)
            ++i;
    }
    return value;
}

class PtgStringConstantRecordCreator final : public PtgRecordCreator {
public:
    static Ref<PtgStringConstantRecordCreator> Create() { return adoptRef(new PtgStringConstantRecordCreator()); }
    RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override
    {
        // Read without trimming, since spaces inside the quotes belong to the text. The length is
        // checked after the pairs are merged, so a doubled quote counts as one of the 255
        // characters.
        std::u16string value = Unquoted(result->GetResultView(text));
        if (value.size() > kMaxStringLength) {
            CookieOf(cookie)->Fail(
                "a text of " + std::to_string(value.size()) + " characters in a formula; BIFF8 stores at most 255");
            return nullptr;
        }
        Ref<PtgStr> token = PtgStr::Create();
        token->Setstring(std::move(value));
        return PtgRecordToArray(std::move(token));
    }
};

class PtgQuotedStringConstantRecordCreator final : public PtgRecordCreator {
public:
    static Ref<PtgQuotedStringConstantRecordCreator> Create()
    {
        return adoptRef(new PtgQuotedStringConstantRecordCreator());
    }
    RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override
    {
        // The match here includes the surrounding quotes, so the value comes from the inner
        // STRING_CONSTANT match and its own creator.
        if (BNFResult* inside = Sub(result, u"STRING_CONSTANT"))
            return TokensOf(inside, text, cookie);
        // An empty string matched no inside.
        Ref<PtgStr> token = PtgStr::Create();
        return PtgRecordToArray(std::move(token));
    }
};

class PtgErrorRecordCreator final : public PtgRecordCreator {
public:
    static Ref<PtgErrorRecordCreator> Create() { return adoptRef(new PtgErrorRecordCreator()); }
    RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie*) override
    {
        const uint8_t err = XLSDocHelper::TextToBErr(ViewOf(result, text));
        // The model shows every reference it can no longer resolve as #REF!:
        // a deleted reference, as the format's own files hold it. Readers
        // take a #REF! constant argument for an empty one; both compute #REF!.
        if (err == kErrRef)
            return PtgRecordToArray(PtgRefErr::Create(kPtgRefErr));
        // Every error other than #REF! stays a constant that carries its code.
        Ref<PtgErr> token = PtgErr::Create();
        token->Seterr(err);
        return PtgRecordToArray(std::move(token));
    }
};

// ---- References

bool ParseLoc(std::u16string_view cell, RgceLoc& loc, BNFCreateObjectCookie* cookie)
{
    int32_t col = 0, row = 0;
    bool colFixed = false, rowFixed = false;
    // Columns and rows count from zero, so IV65536 is column 255 and row 65535, the last cell
    // accepted, and IW1 is refused with column 256. The limits have to hold before the casts
    // below: a larger row would wrap round to a wrong cell, and a larger column could run into the
    // flag bits.
    if (!SpreadsheetBaseHelper::ParseCell(cell, &col, &row, &colFixed, &rowFixed, true) || col < 0 || col > 0xFF
        || row < 0 || row > 0xFFFF) {
        CookieOf(cookie)->Fail("the cell " + Utf8(cell) + " lies outside a BIFF8 sheet (A1:IV65536)");
        return false;
    }
    loc.row = static_cast<uint16_t>(row);
    // For $C5 the column is 2 and fixed while the row is relative, which gives 2 | 0x8000 =
    // 0x8002. For C5 both flags are set and the word is 0xC002.
    loc.column = static_cast<uint16_t>(col | (colFixed ? 0 : kColRelative) | (rowFixed ? 0 : kRowRelative));
    return true;
}

class PtgRefRecordCreator final : public PtgRecordCreator {
public:
    static Ref<PtgRefRecordCreator> Create() { return adoptRef(new PtgRefRecordCreator()); }
    RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override
    {
        RgceLoc loc;
        if (!ParseLoc(ViewOf(result, text), loc, cookie))
            return nullptr;
        Ref<PtgRef> token = PtgRef::Create(kPtgRef);
        token->Setloc(loc);
        return PtgRecordToArray(std::move(token));
    }
};

// Finds the index that the tokens with a sheet carry in place of its name. It fails if the cookie
// leads to no document or the document knows no such sheet; in both cases the reason names the
// sheet.
bool SheetXTI(BNFResult* result, const String* text, BNFCreateObjectCookie* cookie, uint16_t* ixti)
{
    // Never null: a missing name match comes back as an empty string, so the name can be used in
    // the message without a check.
    Ref<String> name = PtgBNFHelper::GetWorksheetName(Sub(result, u"WORKSHEET_NAME"), text);
    XLSDocument* document = CookieOf(cookie)->GetDocument();
    if (!document || !document->GetIxtiFromSheetName(name->View(), ixti)) {
        CookieOf(cookie)->Fail("the workbook has no sheet named '" + name->UTF8() + "'");
        return false;
    }
    return true;
}

// Name!#REF!: a deleted place on a sheet of the workbook.
class PtgDeletedRefRecordCreator final : public PtgRecordCreator {
public:
    static Ref<PtgDeletedRefRecordCreator> Create() { return adoptRef(new PtgDeletedRefRecordCreator()); }
    RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override
    {
        // Only the sheet survives in the token. The "#REF!" part is plain text to the grammar and
        // holds no place that could be stored.
        uint16_t ixti = 0;
        if (!SheetXTI(result, text, cookie, &ixti))
            return nullptr;
        Ref<PtgRefErr> token = PtgRefErr::Create(kPtgRefErr3d);
        token->Setixti(ixti);
        return PtgRecordToArray(std::move(token));
    }
};

class PtgExternalRefRecordCreator final : public PtgRecordCreator {
public:
    static Ref<PtgExternalRefRecordCreator> Create() { return adoptRef(new PtgExternalRefRecordCreator()); }
    RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override
    {
        RgceLoc loc;
        uint16_t ixti = 0;
        // The cell is checked before the sheet, so a cell outside the sheet fails before the
        // document is asked for an index.
        if (!ParseLoc(ViewOf(Sub(result, u"LOCAL_REF"), text), loc, cookie) || !SheetXTI(result, text, cookie, &ixti))
            return nullptr;
        Ref<PtgRef> token = PtgRef::Create(kPtgRef3d);
        token->Setixti(ixti);
        token->Setloc(loc);
        return PtgRecordToArray(std::move(token));
    }
};

// A LOCAL_AREA match as its area: the corners' minimum and maximum, each
// part keeping its own "$".
bool ParseArea(BNFResult* localArea, const String* text, BNFCreateObjectCookie* cookie, RgceArea& area)
{
    // LOCAL_AREA is a choice of three forms, and its single sub-result is the form that matched:
    // two cells, two columns or two rows.
    BNFResult* form = localArea ? localArea->GetSubResult(0) : nullptr;
    std::vector<BNFResult*> parts;
    // Each form holds parts of one kind only, so the first kind that yields a pair is the right
    // one. For B:D the search for LOCAL_REF finds nothing and COL supplies both ends.
    for (std::u16string_view name : { u"LOCAL_REF", u"COL", u"ROW" }) {
        if (parts.size() < 2)
            parts = Subs(form, name);
    }
    if (!form || parts.size() != 2) {
        CookieOf(cookie)->Fail("'" + Utf8(ViewOf(localArea, text)) + "' is no area");
        return false;
    }
    // The defaults span the whole sheet. A form that sets only columns or only rows leaves the
    // other pair as it is, and that pair then passes the range check below.
    int32_t col[2] = { 0, 0xFF }, row[2] = { 0, 0xFFFF };
    bool colFixed[2] = { false, false }, rowFixed[2] = { false, false };
    for (int i = 0; i < 2; ++i) {
        const std::u16string_view part = ViewOf(parts[i], text);
        Ref<String> partText = String::Create(part);
        bool ok = false;
        // The names compared here are those the loop in BuildGrammar gives the three forms.
        // Anything that is neither of the first two is parsed as rows, so a new form would need
        // its own branch.
        if (form->m_pNode->NameIs(u"LOCAL_AREA_REFS"))
            ok = SpreadsheetBaseHelper::ParseCell(part, &col[i], &row[i], &colFixed[i], &rowFixed[i], true);
        else if (form->m_pNode->NameIs(u"LOCAL_AREA_COLS"))
            ok = SpreadsheetBaseHelper::GetColIndexEx(partText.get(), &col[i], &colFixed[i], true);
        else
            ok = SpreadsheetBaseHelper::GetRowIndexEx(partText.get(), &row[i], &rowFixed[i], true);
        if (!ok || col[i] < 0 || col[i] > 0xFF || row[i] < 0 || row[i] > 0xFFFF) {
            CookieOf(cookie)->Fail(
                "the area " + Utf8(ViewOf(localArea, text)) + " lies outside a BIFF8 sheet (A1:IV65536)");
            return false;
        }
    }
    // Whole columns span every row and whole rows every column, those
    // parts absolute, as readers expect to see them written.
    if (form->m_pNode->NameIs(u"LOCAL_AREA_COLS")) {
        // B:D becomes rows 0 to 0xFFFF with columns 1 and 3. With the rows fixed and the columns
        // relative, the column words are 0x4001 and 0x4003.
        row[1] = 0xFFFF;
        rowFixed[0] = rowFixed[1] = true;
    }
    if (form->m_pNode->NameIs(u"LOCAL_AREA_ROWS")) {
        col[1] = 0xFF;
        colFixed[0] = colFixed[1] = true;
    }
    // Columns and rows are put in order separately, and each "$" moves with its own part. C1:$A3
    // therefore becomes $A1:C3: the columns change places together with their flags while the rows
    // stay. Swapping whole corners would give a wrong area here.
    if (col[0] > col[1]) {
        std::swap(col[0], col[1]);
        std::swap(colFixed[0], colFixed[1]);
    }
    if (row[0] > row[1]) {
        std::swap(row[0], row[1]);
        std::swap(rowFixed[0], rowFixed[1]);
    }
    // The flag for the row is stored in the column word too, so each word needs both flags of its
    // corner, after the swaps above.
    auto word = [](int32_t c, bool cf, bool rf) {
        return static_cast<uint16_t>(c | (cf ? 0 : kColRelative) | (rf ? 0 : kRowRelative));
    };
    area.rowFirst = static_cast<uint16_t>(row[0]);
    area.rowLast = static_cast<uint16_t>(row[1]);
    area.columnFirst = word(col[0], colFixed[0], rowFixed[0]);
    area.columnLast = word(col[1], colFixed[1], rowFixed[1]);
    return true;
}

// Attached to LOCAL_AREA itself, so the result passed in is already the area that ParseArea
// expects.
class PtgAreaRecordCreator final : public PtgRecordCreator {
public:
    static Ref<PtgAreaRecordCreator> Create() { return adoptRef(new PtgAreaRecordCreator()); }
    RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override
    {
        RgceArea area;
        if (!ParseArea(result, text, cookie, area))
            return nullptr;
        Ref<PtgRef> token = PtgRef::Create(kPtgArea);
        token->Setarea(area);
        return PtgRecordToArray(std::move(token));
    }
};

// Reads the LOCAL_AREA match directly and does not run that node's creator, which would make a
// token without a sheet. As with a single cell, the area is checked before the sheet is looked up.
class PtgExternalAreaRecordCreator final : public PtgRecordCreator {
public:
    static Ref<PtgExternalAreaRecordCreator> Create() { return adoptRef(new PtgExternalAreaRecordCreator()); }
    RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override
    {
        RgceArea area;
        uint16_t ixti = 0;
        if (!ParseArea(Sub(result, u"LOCAL_AREA"), text, cookie, area) || !SheetXTI(result, text, cookie, &ixti))
            return nullptr;
        Ref<PtgRef> token = PtgRef::Create(kPtgArea3d);
        token->Setixti(ixti);
        token->Setarea(area);
        return PtgRecordToArray(std::move(token));
    }
};

// ---- Brackets and operators

class PtgBracketedRecordCreator final : public PtgRecordCreator {
public:
    static Ref<PtgBracketedRecordCreator> Create() { return adoptRef(new PtgBracketedRecordCreator()); }
    RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override
    {
        // One creator serves two rules: brackets in the formula proper hold a FORMULA_VALUE,
        // brackets inside a function argument hold a BRACKETED_VALUE.
        BNFResult* inside = Sub(result, u"FORMULA_VALUE");
        if (!inside)
            inside = Sub(result, u"BRACKETED_VALUE");
        RefPtr<PtgRecordList> tokens = TokensOf(inside, text, cookie);
        // The paren token does not change the result, as the order of tokens already fixes it. It
        // records that brackets were written, so that a reader can show them again: (1+2)*3
        // becomes 1, 2, +, paren, 3, *.
        if (tokens)
            tokens->m_records.push_back(PtgOperator::Create(kPtgParen));
        return tokens;
    }
};

// The union or range of two whole arguments inside brackets, or the one.
class PtgBracketedValueRecordCreator final : public PtgRecordCreator {
public:
    static Ref<PtgBracketedValueRecordCreator> Create() { return adoptRef(new PtgBracketedValueRecordCreator()); }
    RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override
    {
        // Without a second argument these tokens are returned unchanged, so (A1) gains only the
        // paren token that PtgBracketedRecordCreator adds around it.
        RefPtr<PtgRecordList> tokens = TokensOf(Sub(result, u"ARGUMENT"), text, cookie);
        BNFResult* joined = Sub(result, u"BRACKETED_BINARY_ARGUMENT_EQUATION");
        if (!tokens || !joined)
            return tokens;
        RefPtr<PtgRecordList> right = TokensOf(Sub(joined, u"ARGUMENT"), text, cookie);
        if (!right)
            return nullptr;
        Append(*tokens, *right);
        // The grammar allows only "," and ":" here, so whatever is not a colon is a union. In
        // SUM((A1,B2)) the inner tokens are A1, B2, union, paren.
        const bool range = ViewOf(Sub(joined, u"BRACKETED_BINARY_OPERATOR"), text) == u":";
        tokens->m_records.push_back(PtgOperator::Create(range ? kPtgRange : kPtgUnion));
        return tokens;
    }
};

// Binding strength of a binary operator, and its token; 0 for none.
int32_t Precedence(std::u16string_view op, uint32_t* number)
{
    static constexpr struct {
        std::u16string_view text;
        uint32_t number;
        int32_t level;
    } kOperators[] = {
        { u"+", 0x03, 3 },
        { u"-", 0x04, 3 },
        { u"*", 0x05, 4 },
        { u"/", 0x06, 4 },
        { u"^", 0x07, 5 },
        { u"&", 0x08, 2 },
        { u"<", 0x09, 1 },
        { u"<=", 0x0A, 1 },
        { u"=", 0x0B, 1 },
        { u">=", 0x0C, 1 },
        { u">", 0x0D, 1 },
        { u"<>", 0x0E, 1 },
    };
    // An exact match on the trimmed operator text. When nothing matches, 0 is returned and the
    // number is left untouched, so the caller has to test the level first.
    for (const auto& entry : kOperators) {
        if (entry.text == op) {
            *number = entry.number;
            return entry.level;
        }
    }
    return 0;
}

// A chain of signed operands and binary operators in text order, emitted
// in reverse Polish order by precedence: signs first, then "^", "*" "/",
// "+" "-", "&", the comparisons; left to right within a level.
class PtgBinaryEquationRecordCreator final : public PtgRecordCreator {
public:
    static Ref<PtgBinaryEquationRecordCreator> Create() { return adoptRef(new PtgBinaryEquationRecordCreator()); }
    RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override
    {
        Ref<PtgRecordList> out = PtgRecordList::Create();
        // Operators whose right operand is not finished yet, as pairs of level and token number.
        // The levels rise strictly from bottom to top, because everything as strong or stronger is
        // popped before a push, so it never holds more than the five levels of Precedence.
        std::vector<std::pair<int32_t, uint32_t>> pending;
        for (uint32_t i = 0; i < result->GetSubResultCount(); ++i) {
            BNFResult* part = result->GetSubResult(i);
            // The first sub-result of the chain is a bare TERM. Each later one is a
            // BINARY_EQUATION_PART, an operator together with the TERM to its right.
            BNFResult* term = part;
            if (part->m_pNode && part->m_pNode->NameIs(u"BINARY_EQUATION_PART")) {
                uint32_t number = 0;
                const std::u16string_view op = ViewOf(Sub(part, u"BINARY_OPERATOR"), text);
                const int32_t level = Precedence(op, &number);
                if (level == 0) {
                    CookieOf(cookie)->Fail("no BIFF8 operator is written '" + Utf8(op) + "'");
                    return nullptr;
                }
                // Equal levels are popped too, which makes every operator group to the left: 1-2-3
                // gives 1, 2, -, 3, -, and 2^3^2 is (2^3)^2. In 1+2*3 the "*" is stronger than the
                // waiting "+", nothing is popped, and the outcome is 1, 2, 3, *, +. This has to
                // happen before the next operand is appended, or an operator would take the wrong
                // operands.
                while (!pending.empty() && pending.back().first >= level) {
                    out->m_records.push_back(PtgOperator::Create(pending.back().second));
                    pending.pop_back();
                }
                pending.push_back({ level, number });
                term = Sub(part, u"TERM");
            }
            if (!AppendTerm(*out, term, text, cookie))
                return nullptr;
        }
        // What is left comes off the top, the strongest first.
        while (!pending.empty()) {
            out->m_records.push_back(PtgOperator::Create(pending.back().second));
            pending.pop_back();
        }
        return out;
    }

private:
    // An operand's tokens, then its signs from the nearest outwards.
    static bool AppendTerm(PtgRecordList& out, BNFResult* term, const String* text, BNFCreateObjectCookie* cookie)
    {
        if (!term || term->GetSubResultCount() == 0)
            return false;
        // The signs come first in a TERM and the operand is its last sub-result, however many
        // signs there are.
        RefPtr<PtgRecordList> operand = TokensOf(term->GetSubResult(term->GetSubResultCount() - 1), text, cookie);
        if (!operand)
            return false;
        Append(out, *operand);
        // The index counts down to 1 and reads i - 1, as an unsigned counter could not go below
        // zero to end the loop. For -+5 the output is 5, unary plus, unary minus. Since signs are
        // written right after their operand, -2^2 becomes 2, minus, 2, ^ and computes 4.
        for (uint32_t i = term->GetSubResultCount() - 1; i > 0; --i) {
            const std::u16string_view sign = ViewOf(term->GetSubResult(i - 1), text);
            out.m_records.push_back(PtgOperator::Create(sign == u"-" ? kPtgUminus : kPtgUplus));
        }
        return true;
    }
};

// ---- Function calls

class PtgFunctionRecordCreator final : public PtgRecordCreator {
public:
    static Ref<PtgFunctionRecordCreator> Create() { return adoptRef(new PtgFunctionRecordCreator()); }
    RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override
    {
        const std::u16string_view name = ViewOf(Sub(result, u"FUNCTION_NAME"), text);
        std::vector<BNFResult*> arguments;
        if (BNFResult* list = Sub(result, u"ARGUMENT_LIST")) {
            // The first argument sits directly in the list; each further one is wrapped in an
            // ARGUMENT_LIST_X together with its comma. Collecting them in this order keeps the
            // order in the text.
            arguments = Subs(list, u"ARGUMENT");
            for (BNFResult* more : Subs(list, u"ARGUMENT_LIST_X"))
                arguments.push_back(Sub(more, u"ARGUMENT"));
        }
        // A typed "_xlfn." prefix names the same function as the bare name.
        const std::u16string bare = XLSFunctionMapper::LookupNamedFunction(name);
        uint32_t number = 0;
        int16_t least = 0, greatest = XLSFunctionMapper::kNoLimit;
        // For an unknown name the outputs are not relied on: known is tested first, and the limits
        // are set again below.
        const bool known = XLSFunctionMapper::NameToFtab(bare, &number, &least, &greatest);
        Ref<PtgRecordList> out = PtgRecordList::Create();
        // Functions newer than the BIFF8 table (the table's names for them,
        // and the numbers past it that readers do not know), and names the
        // table lacks, are calls by name: a hidden Lbl named as the
        // function's producer names it, passed first.
        const bool byName
            = !known || number == XLSFunctionMapper::kCalledByName || number == kRankEq || number == kRankAvg;
        if (byName) {
            // DDE(...) is how a link to another program reads: typed, it
            // would be a call of an unknown function, computing #NAME?.
            if (Upper(bare) == u"DDE") {
                CookieOf(cookie)->Fail("DDE: a link to another program is not stored as a function call");
                return nullptr;
            }
            XLSDocument* document = CookieOf(cookie)->GetDocument();
            // The add-in list is tried first, so a name found there becomes an external name and
            // never reaches the "_xlfn." branch.
            if ((known && number == XLSFunctionMapper::kCalledByName) || Listed(kAddInFunctions, Upper(bare))) {
                // The add-in checks its own arguments: the table's counts
                // for these (DEC2BIN at most one) would refuse valid calls.
                least = 0;
                greatest = XLSFunctionMapper::kNoLimit;
                // The table's add-in functions are external names of the
                // add-in link.
                uint16_t ixti = 0;
                uint32_t index = 0;
                if (!document || !document->GetIxtiAndNameIndexFromAddInFunction(Upper(bare), &ixti, &index)) {
                    CookieOf(cookie)->Fail(Utf8(name) + ": the workbook's add-in link cannot name it");
                    return nullptr;
                }
                Ref<PtgName> reference = PtgName::Create(kPtgNameX);
                reference->Setixti(ixti);
                reference->Setnameindex(index);
                out->m_records.push_back(std::move(reference));
            } else {
                // A function the engine knows but BIFF8 lacks takes
                // "_xlfn.", as the formats after BIFF8 name it; any other
                // name is the user's and stays as typed.
                int32_t engineFunction = 0;
                Ref<String> bareText = String::Create(bare);
                std::u16string label = bare;
                // In this branch a known function can only be one of the two rank functions, since
                // those marked kCalledByName went the other way. Thus "iferror" becomes
                // "_xlfn.IFERROR", while a name that is in no list and unknown to the engine keeps
                // its typed case.
                if (known || Listed(kNewerFunctions, Upper(bare))
                    || WorkbookHelper::IsFunctionName(bareText.get(), &engineFunction))
                    label = u"_xlfn." + Upper(bare);
                // The two rank functions keep the argument counts from the table; only names the
                // table lacks accept any number.
                if (!known) {
                    least = 0;
                    greatest = XLSFunctionMapper::kNoLimit;
                }
                // 0 stands for no name, so a missing document and a name that could not be made
                // end in the same failure.
                const uint32_t index = document ? document->GetLblIndexForFunction(label) : 0;
                if (index == 0) {
                    CookieOf(cookie)->Fail(Utf8(name) + " has no BIFF8 function number and no name can be made for it");
                    return nullptr;
                }
                Ref<PtgName> reference = PtgName::Create(kPtgName);
                reference->Setnameindex(index);
                out->m_records.push_back(std::move(reference));
            }
            // From here on the number says "call by name", and the actual function is the name
            // token already at the front of the list.
            number = XLSFunctionMapper::kNamedFunction;
        }
        // Operands come before the call in reverse Polish order. The arguments are converted
        // before their number is checked, so a bad argument is reported ahead of a wrong count.
        for (BNFResult* argument : arguments) {
            RefPtr<PtgRecordList> tokens = TokensOf(argument, text, cookie);
            if (!tokens)
                return nullptr;
            Append(*out, *tokens);
        }
        const size_t count = arguments.size();
        // A call by name counts the name itself as a parameter, so it takes at most 254 arguments
        // of its own: 254 + 1 fits, 255 + 1 does not. Without this limit the cast to one byte
        // below would turn 256 into 0.
        if (int32_t(count) < least || (greatest != XLSFunctionMapper::kNoLimit && int32_t(count) > greatest)
            || count + (byName ? 1 : 0) > kMaxArguments) {
            CookieOf(cookie)->Fail(Utf8(name) + " takes " + std::to_string(least)
                + (greatest == least ? std::string()
                                     : " to "
                            + (greatest == XLSFunctionMapper::kNoLimit ? std::string("any") : std::to_string(greatest)))
                + " arguments, not " + std::to_string(count));
            return nullptr;
        }
        // PtgFunc stores no argument count, and a reader takes it from its own table. It is
        // therefore usable only where the table allows exactly one count; all other calls, and
        // every call by name, state their count in a PtgFuncVar.
        if (least == greatest && !byName) {
            Ref<PtgFunc> call = PtgFunc::Create(kPtgFunc);
            call->Setiftab(static_cast<uint16_t>(number));
            out->m_records.push_back(std::move(call));
        } else {
            Ref<PtgFuncVar> call = PtgFuncVar::Create(kPtgFuncVar);
            call->Setcparams(static_cast<uint8_t>(count + (byName ? 1 : 0)));
            call->Settab(static_cast<uint16_t>(number));
            out->m_records.push_back(std::move(call));
        }
        return out;
    }
};

// ---- Array constants

bool ArrayValue(BNFResult* value, const String* text, BNFCreateObjectCookie* cookie, SerValue& out)
{
    // ARRAY_VALUE is a choice, and its first sub-result shows which kind of constant matched. The
    // names tested below must stay the same as those in BuildGrammar.
    BNFResult* form = value ? value->GetSubResult(0) : nullptr;
    const std::u16string_view seen = ViewOf(value, text);
    if (!form || !form->m_pNode)
        return false;
    if (form->m_pNode->NameIs(u"ARRAY_NUMBER_CONSTANT")) {
        out.type = 0x01;
        if (!ReadNumber(seen, &out.number)) {
            CookieOf(cookie)->Fail("the number " + Utf8(seen) + " is beyond what a formula can hold");
            return false;
        }
    } else if (form->m_pNode->NameIs(u"ARRAY_LOGICAL_CONSTANT")) {
        out.type = 0x04;
        // Only TRUE and FALSE can match, so a length of four means TRUE.
        out.code = seen.size() == 4 ? 1 : 0;
    } else if (form->m_pNode->NameIs(u"ARRAY_QUOTED_STRING_CONSTANT")) {
        BNFResult* inside = Sub(form, u"ARRAY_STRING_CONSTANT");
        out.type = 0x02;
        // The inner match is read untrimmed, as for a text outside an array. No inner match means
        // an empty text.
        out.string = inside ? Unquoted(inside->GetResultView(text)) : std::u16string();
        if (out.string.size() > kMaxStringLength) {
            CookieOf(cookie)->Fail("a text of " + std::to_string(out.string.size())
                + " characters in a formula; BIFF8 stores at most 255");
            return false;
        }
    } else {
        // The one remaining choice is an error. #REF! is stored as its code here, unlike in
        // PtgErrorRecordCreator, because an array element is a plain value and not a token.
        out.type = 0x10;
        out.code = XLSDocHelper::TextToBErr(seen);
    }
    return true;
}

class PtgArrayRecordCreator final : public PtgRecordCreator {
public:
    static Ref<PtgArrayRecordCreator> Create() { return adoptRef(new PtgArrayRecordCreator()); }
    RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override
    {
        std::vector<BNFResult*> rows;
        if (BNFResult* all = Sub(result, u"ARRAY_ROWS")) {
            // As with arguments, the first row stands alone and each further one is wrapped with
            // its semicolon. The values within a row follow the same pattern with commas.
            rows = Subs(all, u"ARRAY_ROW");
            for (BNFResult* more : Subs(all, u"ARRAY_ROWS_X"))
                rows.push_back(Sub(more, u"ARRAY_ROW"));
        }
        PtgExtraArray array;
        size_t cols = 0;
        for (size_t r = 0; r < rows.size(); ++r) {
            std::vector<BNFResult*> values;
            if (BNFResult* all = Sub(rows[r], u"ARRAY_VALUES")) {
                values = Subs(all, u"ARRAY_VALUE");
                for (BNFResult* more : Subs(all, u"ARRAY_VALUES_X"))
                    values.push_back(Sub(more, u"ARRAY_VALUE"));
            }
            // The first row sets the width that every later row has to match, so {1,2;3} is
            // refused. An empty row is refused as well, even the first, which keeps cols at 1 or
            // more for the subtraction below.
            if (r == 0)
                cols = values.size();
            if (values.empty() || values.size() != cols) {
                CookieOf(cookie)->Fail("the rows of the array " + Utf8(ViewOf(result, text)) + " differ in length");
                return nullptr;
            }
            for (BNFResult* value : values) {
                SerValue made;
                if (!ArrayValue(value, text, cookie, made))
                    return nullptr;
                // Values are stored row after row: {1,2;3,4} is kept as 1, 2, 3, 4.
                array.m_values.push_back(std::move(made));
            }
        }
        // The counts are stored less one, so a byte holds up to 256 columns and a word up to 65536
        // rows. The test for no rows must come first, as 0 - 1 would wrap. {1,2,3;4,5,6} is stored
        // as 2 columns and 1 row.
        if (rows.empty() || cols > 256 || rows.size() > 65536) {
            CookieOf(cookie)->Fail("the array " + Utf8(ViewOf(result, text)) + " cannot be stored");
            return nullptr;
        }
        array.m_cols = static_cast<uint8_t>(cols - 1);
        array.m_rows = static_cast<uint16_t>(rows.size() - 1);
        Ref<PtgArray> token = PtgArray::Create(kPtgArray);
        // The values travel with the token as extra data; the token itself only marks the array's
        // place in the formula.
        token->SetExtraArray(std::move(array));
        return PtgRecordToArray(std::move(token));
    }
};

// ---- The grammar

Ref<String> Name(std::u16string_view name)
{
    return String::Create(name);
}

Ref<BNFNode> Rule(std::u16string_view name, int32_t type)
{
    return BNFNode::Create(name, type, false);
}

// One flag fills both white space arguments of AddSubNode. Quoted texts and sheet names pass
// false, so that spaces next to the quotes stay part of the content.
void Add(BNFNode& rule, BNFBase& node, int32_t repeat = BNFSubNodeHolder::kRepeatOnce, bool ws = true)
{
    rule.AddSubNode(node, repeat, ws, ws);
}

void Text(BNFNode& rule, std::u16string_view text)
{
    Ref<String> value = String::Create(text);
    rule.AddTextSubNode(value.get());
}

void OneOf(BNFNode& rule, std::u16string_view name, std::u16string_view characters,
    int32_t repeat = BNFSubNodeHolder::kRepeatOnce, bool ws = true)
{
    Ref<String> set = String::Create(characters);
    RefPtr<String> label = name.empty() ? nullptr : RefPtr<String>(Name(name));
    rule.AddOneOfSubNodeEx(label.get(), repeat, set.get(), ws);
}

// Gives a node the creator that turns its match into tokens. Nodes without one either supply
// structure that a parent's creator reads by name, or are choices such as FORMULA_VALUE that rely
// on BNFResult to hand on what their match creates.
template <typename Creator> void Attach(BNFBase& node)
{
    node.SetObjectCreator(Creator::Create());
}

constexpr int32_t kChoice = BNFNode::kNodeTypeAlternatives;
constexpr int32_t kSequence = BNFNode::kNodeTypeSequence;
constexpr int32_t kSingle = BNFNode::kNodeTypeSingle;
constexpr int32_t kOptional = BNFSubNodeHolder::kRepeatOptional;
constexpr int32_t kZeroOrMore = BNFSubNodeHolder::kRepeatZeroOrMore;
constexpr int32_t kOneOrMore = BNFSubNodeHolder::kRepeatOneOrMore;

// Shared by the error rules for formulas and for arrays, so both accept the same spellings.
constexpr std::u16string_view kErrorTexts[] = { u"#NULL!", u"#DIV/0!", u"#VALUE!", u"#REF!", u"#NAME?", u"#NUM!",
    u"#N/A", u"#ARG!", u"#CIRC!", u"#ERROR!", u"#DATE!" };

// An operator chain: signed terms joined by binary operators, matched as a
// loop so a long chain costs no nesting. operand is the choice of what a
// term may be.
Ref<BNFNode> Chain(std::u16string_view name, BNFNode& operand, BNFNode& binaryOperator)
{
    // The names TERM, BINARY_EQUATION_PART and BINARY_OPERATOR are what
    // PtgBinaryEquationRecordCreator looks for, and changing one here alone would break it. The
    // grammar only finds the flat sequence; precedence is worked out in the creator.
    Ref<BNFNode> chain = Rule(name, kSequence);
    Attach<PtgBinaryEquationRecordCreator>(chain);
    Ref<BNFNode> term = Rule(u"TERM", kSequence);
    OneOf(term, u"UNARY_OPERATOR", u"+-", kZeroOrMore);
    Add(term, operand);
    Ref<BNFNode> part = Rule(u"BINARY_EQUATION_PART", kSequence);
    Add(part, binaryOperator);
    Add(part, term);
    Add(chain, term);
    Add(chain, part, kZeroOrMore);
    return chain;
}

Ref<BNFNode> BuildGrammar()
{
    Ref<BNFNode> root = BNFNode::Create(u"FORMULA", kSingle, true);

    // Terminals.
    Ref<BNFLocalRef> localRef = BNFLocalRef::Create(Name(u"LOCAL_REF").get());
    Attach<PtgRefRecordCreator>(localRef);
    Ref<BNFCol> col = BNFCol::Create(Name(u"COL").get());
    Ref<BNFRow> row = BNFRow::Create(Name(u"ROW").get());
    // Signs before a number in a formula are operators; in an array they
    // belong to the number.
    Ref<BNFNumber> numConst = BNFNumber::Create(Name(u"NUM_CONST").get(), false, false, false);
    Attach<PtgNumberConstantRecordCreator>(numConst);
    // Carries no creator, like the array's string node below, because ArrayValue reads the matched
    // text itself.
    Ref<BNFNumber> signedNumConst = BNFNumber::Create(Name(u"NUM_CONST").get(), false, true, false);
    Ref<BNFString> stringConstant = BNFString::Create(Name(u"STRING_CONSTANT").get());
    Attach<PtgStringConstantRecordCreator>(stringConstant);
    Ref<BNFString> arrayStringConstant = BNFString::Create(Name(u"ARRAY_STRING_CONSTANT").get());
    Ref<BNFCanonicalName> functionName = BNFCanonicalName::Create(Name(u"FUNCTION_NAME").get());
    Ref<BNFCanonicalName> unquotedSheet = BNFCanonicalName::Create(Name(u"UNQUOTED_WORKSHEET_NAME").get());

    // The choices are created empty and filled further down, as the rules refer to one another: an
    // equation holds operands, and an operand may be a bracketed equation.
    Ref<BNFNode> formulaValue = Rule(u"FORMULA_VALUE", kChoice);
    Ref<BNFNode> formulaExpression = Rule(u"FORMULA_EXPRESSION", kChoice);
    Ref<BNFNode> binaryOperator = Rule(u"BINARY_OPERATOR", kChoice);
    // The two-character operators stand before the single "<" and ">". The other way round, "<="
    // could be taken as "<" with "=" left over.
    OneOf(binaryOperator, {}, u"+-*/^&=");
    Text(binaryOperator, u"<>");
    Text(binaryOperator, u"<=");
    Text(binaryOperator, u">=");
    OneOf(binaryOperator, {}, u"<>");
    Ref<BNFNode> equation = Chain(u"EQUATION", formulaExpression, binaryOperator);
    Add(root, formulaValue);
    Add(formulaValue, equation);

    Ref<BNFNode> bracketedFormulaValue = Rule(u"BRACKETED_FORMULA_VALUE", kSequence);
    Attach<PtgBracketedRecordCreator>(bracketedFormulaValue);
    bracketedFormulaValue->AddCharSubNode(u'(', true);
    // A second node with the name FORMULA_VALUE, since PtgBracketedRecordCreator finds the inside
    // of the brackets by that name.
    Ref<BNFNode> bracketedInside = Rule(u"FORMULA_VALUE", kSingle);
    Add(bracketedInside, equation);
    Add(bracketedFormulaValue, bracketedInside);
    bracketedFormulaValue->AddCharSubNode(u')', true);

    // Function calls and their arguments.
    Ref<BNFNode> function = Rule(u"FUNCTION", kSequence);
    Attach<PtgFunctionRecordCreator>(function);
    // A leading "@" is accepted and then dropped: PtgFunctionRecordCreator never looks at it, so
    // @SUM(A1) and SUM(A1) give the same tokens.
    Ref<BNFNode> prefix = Rule(u"FUNCTION_NAME_PREFIX", kSingle);
    prefix->AddCharSubNode(u'@', true);
    Add(function, prefix, kOptional);
    Add(function, functionName);
    function->AddCharSubNode(u'(', true);
    Ref<BNFNode> argumentList = Rule(u"ARGUMENT_LIST", kSequence);
    // The list as a whole may be missing, which admits NOW(). After a comma an argument is
    // required, so IF(1,,2) does not match.
    Add(function, argumentList, kOptional);
    function->AddCharSubNode(u')', true);
    Ref<BNFNode> unbracketedArgument = Rule(u"UNBRACKETED_ARGUMENT", kChoice);
    Ref<BNFNode> argument = Chain(u"ARGUMENT", unbracketedArgument, binaryOperator);
    Ref<BNFNode> argumentListX = Rule(u"ARGUMENT_LIST_X", kSequence);
    argumentListX->AddCharSubNode(u',', true);
    Add(argumentListX, argument);
    Add(argumentList, argument);
    Add(argumentList, argumentListX, kZeroOrMore);

    Ref<BNFNode> bracketedArgument = Rule(u"BRACKETED_ARGUMENT", kSequence);
    Attach<PtgBracketedRecordCreator>(bracketedArgument);
    Ref<BNFNode> bracketedValue = Rule(u"BRACKETED_VALUE", kSequence);
    Attach<PtgBracketedValueRecordCreator>(bracketedValue);
    Ref<BNFNode> bracketedJoin = Rule(u"BRACKETED_BINARY_ARGUMENT_EQUATION", kSequence);
    Ref<BNFNode> bracketedOperator = Rule(u"BRACKETED_BINARY_OPERATOR", kChoice);
    bracketedOperator->AddCharSubNode(u',', true);
    bracketedOperator->AddCharSubNode(u':', true);
    Add(bracketedJoin, bracketedOperator);
    Add(bracketedJoin, argument);
    Add(bracketedValue, argument);
    // Optional, and not repeated: one pair of brackets joins at most two arguments, and three need
    // nesting as in ((A1,B1),C1). As this rule is an operand of arguments only, unions are
    // accepted inside function calls and not at the top level.
    Add(bracketedValue, bracketedJoin, kOptional);
    bracketedArgument->AddCharSubNode(u'(', true);
    Add(bracketedArgument, bracketedValue);
    bracketedArgument->AddCharSubNode(u')', true);

    // References.
    Ref<BNFNode> sheetName = Rule(u"WORKSHEET_NAME", kChoice);
    Ref<BNFNode> quotedSheet = Rule(u"QUOTED_WORKSHEET_NAME", kSequence);
    Ref<BNFNode> quotedParts = Rule(u"QUOTED_WORKSHEET_NAME_PARTS", kSingle);
    Ref<BNFNode> quotedPart = Rule(u"QUOTED_WORKSHEET_NAME_PART", kChoice);
    Ref<BNFNode> quotedQuotes = Rule(u"QUOTED_SINGLE_QUOTES", kSequence);
    Add(sheetName, unquotedSheet);
    Add(sheetName, quotedSheet);
    quotedSheet->AddCharSubNode(u'\'', true);
    // No white space is skipped inside the quotes, because a sheet name may begin or end with a
    // space.
    Add(quotedSheet, quotedParts, BNFSubNodeHolder::kRepeatOnce, false);
    quotedSheet->AddCharSubNode(u'\'', false);
    Add(quotedParts, quotedPart, kOneOrMore, false);
    // The two ranges cover everything except 0x0027, the apostrophe. That one is accepted only as
    // a pair through QUOTED_SINGLE_QUOTES, so the name in 'It''s'!A1 does not end early;
    // GetWorksheetName later merges the pair.
    quotedPart->AddCharRangeSubNode(0x0001, 0x0026, false);
    quotedPart->AddCharRangeSubNode(0x0028, 0xFFFF, false);
    Add(quotedPart, quotedQuotes, BNFSubNodeHolder::kRepeatOnce, false);
    quotedQuotes->AddCharSubNode(u'\'', false);
    quotedQuotes->AddCharSubNode(u'\'', false);

    Ref<BNFNode> reference = Rule(u"REFERENCE", kChoice);
    Ref<BNFNode> externalRef = Rule(u"EXTERNAL_REF", kSequence);
    Attach<PtgExternalRefRecordCreator>(externalRef);
    Add(externalRef, sheetName);
    externalRef->AddCharSubNode(u'!', true);
    Add(externalRef, localRef);
    Ref<BNFNode> deletedRef = Rule(u"DELETED_REFERENCE", kSequence);
    Attach<PtgDeletedRefRecordCreator>(deletedRef);
    Add(deletedRef, sheetName);
    deletedRef->AddCharSubNode(u'!', true);
    Text(deletedRef, u"#REF!");
    Add(reference, deletedRef);
    Add(reference, externalRef);
    Add(reference, localRef);

    Ref<BNFNode> area = Rule(u"AREA", kChoice);
    Ref<BNFNode> localArea = Rule(u"LOCAL_AREA", kChoice);
    Attach<PtgAreaRecordCreator>(localArea);
    Ref<BNFNode> externalArea = Rule(u"EXTERNAL_AREA", kSequence);
    Attach<PtgExternalAreaRecordCreator>(externalArea);
    // Each form uses the same node on both sides of the colon, so mixed corners such as A1:C are
    // no area. ParseArea tells the forms apart by the names given here.
    for (auto [name, part] : { std::pair<std::u16string_view, BNFBase*>(u"LOCAL_AREA_REFS", localRef.get()),
             std::pair<std::u16string_view, BNFBase*>(u"LOCAL_AREA_COLS", col.get()),
             std::pair<std::u16string_view, BNFBase*>(u"LOCAL_AREA_ROWS", row.get()) }) {
        Ref<BNFNode> form = Rule(name, kSequence);
        Add(form, *part);
        form->AddCharSubNode(u':', true);
        Add(form, *part);
        Add(localArea, form);
    }
    Add(externalArea, sheetName);
    externalArea->AddCharSubNode(u'!', true);
    Add(externalArea, localArea);
    Add(area, externalArea);
    Add(area, localArea);

    // Constants.
    Ref<BNFNode> formulaConstant = Rule(u"FORMULA_CONSTANT", kChoice);
    Ref<BNFNode> quotedString = Rule(u"QUOTED_STRING_CONSTANT", kSequence);
    Attach<PtgQuotedStringConstantRecordCreator>(quotedString);
    quotedString->AddCharSubNode(u'"', true);
    Add(quotedString, stringConstant, BNFSubNodeHolder::kRepeatOnce, false);
    quotedString->AddCharSubNode(u'"', false);
    Ref<BNFNode> baseConstant = Rule(u"BASE_CONSTANT", kChoice);
    Ref<BNFNode> logical = Rule(u"LOGICAL_CONSTANT", kChoice);
    Attach<PtgLogicalConstantRecordCreator>(logical);
    Text(logical, u"TRUE");
    Text(logical, u"FALSE");
    Ref<BNFNode> numberConstant = Rule(u"NUMBER_CONSTANT", kChoice);
    Ref<BNFNode> percent = Rule(u"PCNT_CONST", kSequence);
    Attach<PtgPercentageConstantRecordCreator>(percent);
    Add(percent, numConst);
    percent->AddCharSubNode(u'%', true);
    Ref<BNFNode> currency = Rule(u"CRNCY_CONST", kSequence);
    Attach<PtgCurrencyConstantRecordCreator>(currency);
    // After the dollar sign come the pound, euro, yen and full-width yen signs. None of them
    // reaches the tokens.
    OneOf(currency, u"CURRENCY_SYMBOL", u"$\u00A3\u20AC\u00A5\uFFE5");
    Add(currency, numConst);
    // Builds the exponent form for either kind of number. The formula's copy gets a creator
    // afterwards, while the array's copy stays without one because ArrayValue reads its text. No
    // white space is allowed from the "E" on, the sign may be missing, and at least one digit must
    // follow.
    auto engineeringOf = [&](BNFBase& number) {
        Ref<BNFNode> engineering = Rule(u"ENGINEERING_CONST", kSequence);
        Add(engineering, number);
        OneOf(engineering, {}, u"Ee", BNFSubNodeHolder::kRepeatOnce, false);
        Ref<BNFNode> sign = Rule(u"ENGINEERING_SIGN_VALUE", kSingle);
        OneOf(sign, {}, u"+-", BNFSubNodeHolder::kRepeatOnce, false);
        Add(engineering, sign, kOptional, false);
        Ref<BNFNode> digit = Rule(u"ENGINEERING_INT_CONST_VALUE", kSingle);
        digit->AddCharRangeSubNode(u'0', u'9', false);
        Add(engineering, digit, kOneOrMore, false);
        return engineering;
    };
    Ref<BNFNode> engineering = engineeringOf(numConst);
    Attach<PtgRealConstantRecordCreator>(engineering);
    Ref<BNFNode> engineeringPercent = Rule(u"PCNT_ENGINEERING_CONST", kSequence);
    Attach<PtgPercentageConstantRecordCreator>(engineeringPercent);
    Add(engineeringPercent, engineering);
    engineeringPercent->AddCharSubNode(u'%', true);
    // The longer forms come first. A plain number placed ahead of them would match the "50" of
    // "50%" or the "1" of "1E+5" and leave the rest over.
    Add(numberConstant, engineeringPercent);
    Add(numberConstant, percent);
    Add(numberConstant, currency);
    Add(numberConstant, engineering);
    Add(numberConstant, numConst);
    Ref<BNFNode> error = Rule(u"ERROR_CONSTANT", kChoice);
    Attach<PtgErrorRecordCreator>(error);
    for (std::u16string_view text : kErrorTexts)
        Text(error, text);
    Add(baseConstant, logical);
    Add(baseConstant, numberConstant);
    Add(baseConstant, error);

    Ref<BNFNode> array = Rule(u"ARRAY", kSequence);
    Attach<PtgArrayRecordCreator>(array);
    Ref<BNFNode> arrayRows = Rule(u"ARRAY_ROWS", kSequence);
    Ref<BNFNode> arrayRowsX = Rule(u"ARRAY_ROWS_X", kSequence);
    Ref<BNFNode> arrayRow = Rule(u"ARRAY_ROW", kSingle);
    Ref<BNFNode> arrayValues = Rule(u"ARRAY_VALUES", kSequence);
    Ref<BNFNode> arrayValuesX = Rule(u"ARRAY_VALUES_X", kSequence);
    Ref<BNFNode> arrayValue = Rule(u"ARRAY_VALUE", kChoice);
    array->AddCharSubNode(u'{', true);
    Add(array, arrayRows);
    array->AddCharSubNode(u'}', true);
    Add(arrayRows, arrayRow);
    Add(arrayRows, arrayRowsX, kZeroOrMore);
    arrayRowsX->AddCharSubNode(u';', true);
    Add(arrayRowsX, arrayRow);
    // Optional, so an array with an empty row still matches here. PtgArrayRecordCreator then
    // refuses it with a reason of its own, where a failed match would only give the general
    // message.
    Add(arrayRow, arrayValues, kOptional);
    Add(arrayValues, arrayValue);
    Add(arrayValues, arrayValuesX, kZeroOrMore);
    arrayValuesX->AddCharSubNode(u',', true);
    Add(arrayValuesX, arrayValue);
    Ref<BNFNode> arrayNumber = Rule(u"ARRAY_NUMBER_CONSTANT", kChoice);
    // The exponent form goes before the plain number, for the same reason as in NUMBER_CONSTANT.
    Add(arrayNumber, engineeringOf(signedNumConst));
    Add(arrayNumber, signedNumConst);
    Ref<BNFNode> arrayLogical = Rule(u"ARRAY_LOGICAL_CONSTANT", kChoice);
    Text(arrayLogical, u"TRUE");
    Text(arrayLogical, u"FALSE");
    Ref<BNFNode> arrayQuoted = Rule(u"ARRAY_QUOTED_STRING_CONSTANT", kSequence);
    arrayQuoted->AddCharSubNode(u'"', true);
    Add(arrayQuoted, arrayStringConstant, BNFSubNodeHolder::kRepeatOnce, false);
    arrayQuoted->AddCharSubNode(u'"', false);
    Ref<BNFNode> arrayError = Rule(u"ARRAY_ERROR_CONSTANT", kChoice);
    for (std::u16string_view text : kErrorTexts)
        Text(arrayError, text);
    Add(arrayValue, arrayNumber);
    Add(arrayValue, arrayLogical);
    Add(arrayValue, arrayQuoted);
    Add(arrayValue, arrayError);

    Add(formulaConstant, quotedString);
    Add(formulaConstant, baseConstant);
    Add(formulaConstant, array);

    // What a term may be: a call before a reference (LOG10 reads as a cell
    // too), an area before a cell. An area standing alone is a formula of
    // its own (=A1:C3, =Data!A:A), so the top level takes areas as well.
    for (BNFNode* operand : { formulaExpression.get(), unbracketedArgument.get() }) {
        Add(*operand, function);
        Add(*operand, area);
        Add(*operand, reference);
        Add(*operand, formulaConstant);
    }
    // The two operand lists differ only in their brackets: those inside an argument may also hold
    // a union or a range of two arguments.
    Add(formulaExpression, bracketedFormulaValue);
    Add(unbracketedArgument, bracketedArgument);

    // Both steps need the finished rules, so nothing may be added to the grammar after them. The
    // cycles they leave must be undone with BreakCircularReferences before the root is let go, as
    // set_pRoot and RootHolder do.
    root->PrepareLookahead();
    root->AddCircularReferences();
    return root;
}

// The class-wide root; at exit a root still held is let go with its
// cycles broken.
struct RootHolder {
    RefPtr<BNFNode> root;
    ~RootHolder()
    {
        if (root)
            root->BreakCircularReferences();
    }
};

RefPtr<BNFNode>& RootSlot()
{
    // Made on first use, which avoids any dependence on the order of static initialisation across
    // the program.
    static RootHolder holder;
    return holder.root;
}

std::mutex& RootLock()
{
    // Guards building and replacing the root. A std::mutex cannot be locked twice by one thread,
    // so code that holds it must not call SetupBNF, set_pRoot or Reset.
    static std::mutex lock;
    return lock;
}

} // namespace

XLSDocument* PtgBNFCreateObjectCookie::GetDocument() const
{
    // A document set explicitly wins over the one the worksheet belongs to. With neither the
    // result is null, which the creators that need a workbook turn into a failure.
    if (m_document)
        return m_document;
    return m_worksheet ? m_worksheet->GetDocument() : nullptr;
}

// Wraps a lone token, so that every creator returns the same list type and parents can append
// without telling cases apart.
Ref<PtgRecordList> PtgRecordCreator::PtgRecordToArray(Ref<PtgRecord> token)
{
    Ref<PtgRecordList> list = PtgRecordList::Create();
    list->m_records.push_back(std::move(token));
    return list;
}

// A borrowed pointer, null until SetupBNF has run and again after Reset. It does not build the
// grammar.
BNFNode* PtgBNFHelper::get_pRoot()
{
    return RootSlot().get();
}

void PtgBNFHelper::set_pRoot(BNFNode* root)
{
    std::lock_guard<std::mutex> hold(RootLock());
    // The nodes of the old grammar hold one another in cycles, so dropping the last outside
    // reference would not free them. Passing the root that is already in place leaves its cycles
    // alone, as it stays in use.
    if (RootSlot() && RootSlot().get() != root)
        RootSlot()->BreakCircularReferences();
    RootSlot() = root;
}

// Builds the grammar on the first call, or on the first after Reset, and returns the same root
// otherwise. The slot keeps ownership, so callers must not release it.
BNFNode* PtgBNFHelper::SetupBNF()
{
    std::lock_guard<std::mutex> hold(RootLock());
    if (!RootSlot())
        RootSlot() = BuildGrammar();
    return RootSlot().get();
}

void PtgBNFHelper::Reset()
{
    set_pRoot(nullptr);
}

Ref<String> PtgBNFHelper::GetWorksheetName(BNFResult* match, const String* text)
{
    BNFResult* form = match ? match->GetSubResult(0) : nullptr;
    const std::u16string_view seen = ViewOf(match, text);
    // An unquoted name is used as it was seen, and a null match gives an empty string. The length
    // check keeps the subtraction of the two quotes below from going under zero.
    if (!form || !form->m_pNode || !form->m_pNode->NameIs(u"QUOTED_WORKSHEET_NAME") || seen.size() < 2)
        return String::Create(seen);
    // Cuts off the outer quotes and merges doubled apostrophes: 'It''s' becomes It's. The trimming
    // in ViewOf stops at the quotes, so spaces inside them survive.
    return String::Create(Unquoted(seen.substr(1, seen.size() - 2), u'\''));
}

// For a formula on a sheet, with the workbook taken from that sheet through the cookie's
// GetDocument.
bool PtgBNFHelper::PtgRecordsFromText(
    const String* text, XLSWorksheet* sheet, std::vector<Ref<PtgRecord>>& records, std::string* reason)
{
    return PtgRecordsFromText(text, sheet, nullptr, records, reason);
}

// Works in two stages: the text is matched as a whole, and only then are tokens made. On failure
// the records are left untouched and the reason, if the caller passed a place for one, is filled
// in.
bool PtgBNFHelper::PtgRecordsFromText(const String* text, XLSWorksheet* sheet, XLSDocument* document,
    std::vector<Ref<PtgRecord>>& records, std::string* reason)
{
    auto fail = [&](std::string why) {
        if (reason)
            *reason = std::move(why);
        return false;
    };
    if (!text || Trimmed(text->View()).empty())
        return fail("the formula is empty");
    BNFNode* root = SetupBNF();
    Ref<BNFStream> stream = BNFStream::Create(text);
    BNFStack stack;
    Ref<BNFResult> result = BNFResult::Create();
    BNFParseState state(stream.get(), &stack, result.get(), 1, true);
    // An aborted stream counts as failure even if the match reports success. It also has its own
    // message, since the formula may be well formed and merely too deep or too long.
    if (!root->Match(state) || stream->IsAborted()) {
        if (stream->IsAborted())
            return fail("the formula nests too deeply or is too long to store");
        return fail("the formula has no BIFF8 token form (defined names, empty arguments, intersections, "
                    "3-D spans and other workbooks are not stored)");
    }
    // The top result was created here and not by a parent node, so it is given its node by hand
    // before CreateObject is called on it.
    result->m_pNode = root;
    Ref<PtgBNFCreateObjectCookie> cookie = PtgBNFCreateObjectCookie::init(sheet);
    // May be null, in which case GetDocument falls back to the worksheet's document.
    cookie->SetDocument(document);
    RefPtr<PtgRecordList> tokens = DynamicCast<PtgRecordList>(result->CreateObject(text, cookie.get()));
    if (!tokens || tokens->m_records.empty())
        return fail(cookie->GetReason().empty() ? "the formula cannot be stored as BIFF8 tokens" : cookie->GetReason());
    // Added behind whatever the vector already holds, so a caller that wants only this formula's
    // tokens has to pass an empty one.
    records.insert(records.end(), tokens->m_records.begin(), tokens->m_records.end());
    return true;
}

} // namespace kelmo
