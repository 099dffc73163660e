/*
 * Turns list and page numbers into the text a list format shows, builds the two default list
 * definitions, maps section-break kinds to their XML names and sets up new documents. Dispatchers
 * pick a formatter by list type; where a formatter has no text for a number it returns an empty
 * string, and the dispatcher puts plain decimal in its place. The default lists live in two
 * function-local statics that the getters fill on demand, the setters replace and CleanUp empties.
 */
#include "Engine/Document/DocumentHelper.h"

#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/DocumentBase/DocumentInfo_.h"

#include "Engine/Document/Lists/ListLimits.h"

#include <charconv>

namespace kelmo {

namespace {

// Sixteen characters suffice: the largest uint32_t, 4294967295, has ten digits, so to_chars cannot
// fail and its error code is not looked at.
std::u16string Decimal(uint32_t number)
{
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return std::u16string(digits, end);
}

// The order matters: GetNumberStringForRoman addresses the table by position, taking m at 0 for
// thousands and the triples at 0, 2 and 4 (m d c, c l x, x v i) for hundreds, tens and ones. The
// upper-case table must keep the same order.
constexpr char16_t kLowerRoman[] = u"mdclxvi";
constexpr char16_t kUpperRoman[] = u"MDCLXVI";
// GetNumberStringForChicago passes the count 4 by hand, so a change of this string's length needs
// a change there too.
constexpr char16_t kChicago[] = u"*\u2020\u2021\u00a7";

// The kept default lists; process-wide, released by CleanUp.
RefPtr<DocumentListLevelGroup>& BulletedSlot()
{
    static RefPtr<DocumentListLevelGroup> s_bulletedListGroup;
    return s_bulletedListGroup;
}

RefPtr<DocumentListLevelGroup>& NumberedSlot()
{
    static RefPtr<DocumentListLevelGroup> s_numberedListGroup;
    return s_numberedListGroup;
}

// Stands in for formats without a text for some numbers: letters give an empty string for 0, which
// becomes "0" here, and a number past the repeat cap becomes its plain digits.
Ref<String> OrDecimal(Ref<String> text, uint32_t number)
{
    return text->Length() ? text : String::Create(Decimal(number));
}

} // namespace

Ref<String> DocumentHelper::GetNumberStringForDecimal(uint32_t number)
{
    return String::Create(Decimal(number));
}

Ref<String> DocumentHelper::GetNumberStringForEmbellishedDecimal(uint32_t number, char16_t firstCharacter)
{
    // The three runs in use hold twenty characters each and touch: 0x2460 + 20 is 0x2474, the
    // first of another run. So 21 must take the decimal path, as must 0, which would give the
    // character before the first. Example: 3 from 0x2460 gives 0x2462.
    if (number >= 1 && number <= 20)
        return String::Create(std::u16string(1, static_cast<char16_t>(firstCharacter + number - 1)));
    return GetNumberStringForDecimal(number);
}

Ref<String> DocumentHelper::GetNumberStringForDecimalEnclosedCircle(uint32_t number)
{
    return GetNumberStringForEmbellishedDecimal(number, 0x2460);
}

Ref<String> DocumentHelper::GetNumberStringForDecimalEnclosedFullStop(uint32_t number)
{
    return GetNumberStringForEmbellishedDecimal(number, 0x2488);
}

Ref<String> DocumentHelper::GetNumberStringForDecimalEnclosedParen(uint32_t number)
{
    return GetNumberStringForEmbellishedDecimal(number, 0x2474);
}

Ref<String> DocumentHelper::GetNumberStringForDecimalWithWidth(uint32_t number, char16_t zeroCharacter)
{
    if (number == 0)
        return String::Create();
    std::u16string text = Decimal(number);
    // Replaces the decimal text digit by digit: with zeroCharacter 0xFF10, "10" becomes 0xFF11
    // 0xFF10.
    for (char16_t& unit : text)
        unit = static_cast<char16_t>(zeroCharacter + (unit - u'0'));
    return String::Create(std::move(text));
}

Ref<String> DocumentHelper::GetNumberStringForDecimalFullWidth(uint32_t number)
{
    return GetNumberStringForDecimalWithWidth(number, 0xFF10);
}

Ref<String> DocumentHelper::GetNumberStringForDecimalHalfWidth(uint32_t number)
{
    return GetNumberStringForDecimalWithWidth(number, u'0');
}

Ref<String> DocumentHelper::GetNumberStringForDecimalLeadingZeroes(uint32_t number, uint32_t zeros)
{
    std::u16string text = Decimal(number);
    // With zeros 2, the number 7 has size 1 and takes 2 - 1 + 1 = 2 zeros, giving "007"; 123 has
    // size 3 and stays as it is. The test also keeps the unsigned subtraction from wrapping for
    // longer numbers.
    if (text.size() <= zeros)
        text.insert(0, zeros - text.size() + 1, u'0');
    return String::Create(std::move(text));
}

Ref<String> DocumentHelper::GetNumberStringForDecimalZero(uint32_t number)
{
    return GetNumberStringForDecimalLeadingZeroes(number, 1);
}

Ref<String> DocumentHelper::GetNumberStringForHex(uint32_t number)
{
    char digits[16];
    // to_chars writes a to f in lower case and the loop raises them, so 255 gives "FF". A uint32_t
    // has at most eight hex digits, so the buffer suffices.
    auto end = std::to_chars(digits, digits + sizeof digits, number, 16).ptr;
    std::u16string text;
    for (const char* p = digits; p != end; ++p)
        text.push_back(static_cast<char16_t>(*p >= 'a' ? *p - 'a' + 'A' : *p));
    return String::Create(std::move(text));
}

Ref<String> DocumentHelper::GetNumberStringForCharacterSet(const char16_t* characters, uint32_t count, uint32_t number)
{
    // The tables start at 1: 0 has no symbol.
    if (number == 0 || count == 0)
        return String::Create();
    // number - 1 makes the count zero-based: with 26 letters, 26 gives 25 / 26 + 1 = 1 and symbol
    // 25 (z), while 27 gives 26 / 26 + 1 = 2 and symbol 0 (aa). The cap is tested before the
    // string is allocated, as the repeat count grows with number.
    uint32_t repeat = (number - 1) / count + 1;
    if (repeat > ListLimits::kMaxRepeatedSymbols)
        return String::Create();
    return String::Create(std::u16string(repeat, characters[(number - 1) % count]));
}

Ref<String> DocumentHelper::GetNumberStringForLowerLetter(uint32_t number)
{
    return GetNumberStringForCharacterSet(u"abcdefghijklmnopqrstuvwxyz", 26, number);
}

Ref<String> DocumentHelper::GetNumberStringForUpperLetter(uint32_t number)
{
    return GetNumberStringForCharacterSet(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 26, number);
}

Ref<String> DocumentHelper::GetNumberStringForChicago(uint32_t number)
{
    return GetNumberStringForCharacterSet(kChicago, 4, number);
}

// Writes one decimal place and takes it out of number, leaving the lower places to the next call.
// number must be below 10 * unit on entry, which the order of calls in GetNumberStringForRoman
// ensures. Example with unit 10 and 94: 9 * 10 fits, so x and c are added and 4 is left.
void DocumentHelper::AppendRomanNumerals(
    uint32_t& number, uint32_t unit, const char16_t* numerals, uint32_t index, std::u16string& text)
{
    char16_t ten = numerals[index];
    char16_t five = numerals[index + 1];
    char16_t one = numerals[index + 2];
    if (number >= 9 * unit) {
        text.push_back(one);
        text.push_back(ten);
        number -= 9 * unit;
    }
    // The 9 has to be handled before this test, or it would come out as 5 and then 4. After 5 is
    // taken at most 3 units are left, so the test for 4 holds only for a digit that was exactly 4.
    if (number >= 5 * unit) {
        text.push_back(five);
        number -= 5 * unit;
    }
    if (number >= 4 * unit) {
        text.push_back(one);
        text.push_back(five);
        number -= 4 * unit;
    }
    while (number >= unit) {
        text.push_back(one);
        number -= unit;
    }
}

Ref<String> DocumentHelper::GetNumberStringForRoman(uint32_t number, const char16_t* numerals)
{
    if (number > ListLimits::kMaxRomanNumber)
        return String::Create();
    // 1994 gives one m, then 994 yields cm, 94 yields xc and 4 yields iv: mcmxciv. 0 adds nothing
    // and ends as the empty string.
    std::u16string text(number / 1000, numerals[0]);
    number %= 1000;
    AppendRomanNumerals(number, 100, numerals, 0, text);
    AppendRomanNumerals(number, 10, numerals, 2, text);
    AppendRomanNumerals(number, 1, numerals, 4, text);
    return String::Create(std::move(text));
}

Ref<String> DocumentHelper::GetNumberStringForLowerRoman(uint32_t number)
{
    return GetNumberStringForRoman(number, kLowerRoman);
}

Ref<String> DocumentHelper::GetNumberStringForUpperRoman(uint32_t number)
{
    return GetNumberStringForRoman(number, kUpperRoman);
}

Ref<String> DocumentHelper::GetNumberStringForNumberInDash(uint32_t number)
{
    return String::Create(u"-" + Decimal(number) + u"-");
}

// Formats that can come back empty go through OrDecimal; the other formatters give a text for the
// whole uint32_t range. None and bullet stay empty, without the decimal substitute.
Ref<String> DocumentHelper::GetNumberStringForDocumentListType(int32_t type, uint32_t number)
{
    switch (type) {
    case kListTypeNone:
    case kListTypeBullet:
        return String::Create();
    case kListTypeChicago:
        return OrDecimal(GetNumberStringForChicago(number), number);
    case kListTypeDecimalEnclosedCircle:
    case kListTypeDecimalEnclosedCircleChinese:
        return GetNumberStringForDecimalEnclosedCircle(number);
    case kListTypeDecimalEnclosedFullstop:
        return GetNumberStringForDecimalEnclosedFullStop(number);
    case kListTypeDecimalEnclosedParen:
        return GetNumberStringForDecimalEnclosedParen(number);
    case kListTypeDecimalFullWidth:
    case kListTypeDecimalFullWidth2:
        return OrDecimal(GetNumberStringForDecimalFullWidth(number), number);
    case kListTypeDecimalHalfWidth:
        return OrDecimal(GetNumberStringForDecimalHalfWidth(number), number);
    case kListTypeDecimalZero:
        return GetNumberStringForDecimalZero(number);
    case kListTypeHex:
        return GetNumberStringForHex(number);
    case kListTypeLowerLetter:
        return OrDecimal(GetNumberStringForLowerLetter(number), number);
    case kListTypeLowerRoman:
        return OrDecimal(GetNumberStringForLowerRoman(number), number);
    case kListTypeNumberInDash:
        return GetNumberStringForNumberInDash(number);
    case kListTypeUpperLetter:
        return OrDecimal(GetNumberStringForUpperLetter(number), number);
    case kListTypeUpperRoman:
        return OrDecimal(GetNumberStringForUpperRoman(number), number);
    case kListTypeZeroes2:
        return GetNumberStringForDecimalLeadingZeroes(number, 2);
    case kListTypeZeroes3:
        return GetNumberStringForDecimalLeadingZeroes(number, 3);
    case kListTypeZeroes4:
        return GetNumberStringForDecimalLeadingZeroes(number, 4);
    // kListTypeDecimal has no case of its own and comes here, as does a value outside the list.
    default:
        return GetNumberStringForDecimal(number);
    }
}

Ref<String> DocumentHelper::GetNumberStringForPageNumber(int32_t type, int64_t number)
{
    // The formatters take uint32_t, so a value outside this range would change in the cast below.
    // It is written as signed decimal instead, whatever the type: -3 gives "-3".
    if (number < 1 || number > static_cast<int64_t>(UINT32_MAX)) {
        const std::string digits = std::to_string(number);
        return String::Create(std::u16string(digits.begin(), digits.end()));
    }
    if (type == kListTypeNone || type == kListTypeBullet)
        type = kListTypeDecimal;
    return GetNumberStringForDocumentListType(type, static_cast<uint32_t>(number));
}

// Works in two steps: the switch makes the bare number, then the flags add punctuation. With
// number 2, type 3 gives "(b)", type 5 "b)", type 7 "b.", type 14 "(II)" and type 11 "2.". Types
// 19 to 21 return from the switch and take no punctuation.
Ref<String> DocumentHelper::GetNumberStringForPresentationListType(int32_t type, uint32_t number)
{
    std::u16string inner;
    switch (type) {
    case 3:
    case 5:
    case 7:
        inner = OrDecimal(GetNumberStringForLowerLetter(number), number)->View();
        break;
    case 4:
    case 6:
    case 8:
        inner = OrDecimal(GetNumberStringForUpperLetter(number), number)->View();
        break;
    case 13:
    case 15:
    case 17:
        inner = OrDecimal(GetNumberStringForLowerRoman(number), number)->View();
        break;
    case 14:
    case 16:
    case 18:
        inner = OrDecimal(GetNumberStringForUpperRoman(number), number)->View();
        break;
    case 19:
        return GetNumberStringForDecimalEnclosedCircle(number);
    case 20:
        return String::Create(std::u16string(1, static_cast<char16_t>(0x8B + number)));
    case 21:
        return String::Create(std::u16string(1, static_cast<char16_t>(0x80 + number)));
    default:
        inner = Decimal(number);
        break;
    }
    // Each type in open is also in close, so an opened bracket is closed, and close and stop share
    // no type. A type in none of them, such as 12, shows the bare number.
    bool open = type == 3 || type == 4 || type == 9 || type == 13 || type == 14;
    bool close = (type >= 3 && type <= 6) || type == 9 || type == 10 || (type >= 13 && type <= 16) || type == 31;
    bool stop = type == 7 || type == 8 || type == 11 || type == 17 || type == 18 || type == 22;
    std::u16string text;
    if (open)
        text.push_back(u'(');
    text += inner;
    if (close)
        text.push_back(u')');
    else if (stop)
        text.push_back(u'.');
    return String::Create(std::move(text));
}

// ---- Default lists ----

Ref<DocumentListLevelGroup> DocumentHelper::BuildBulletedListGroup()
{
    // The two arrays are parallel: n % 3 picks from both, and each character belongs to the font
    // at its index, so they must be changed together. Levels 0, 3 and 6 share the first pair.
    static constexpr char16_t kBullets[3] = { 0xF0B7, u'o', 0xF0A7 };
    static constexpr const char16_t* kFonts[3] = { u"Symbol", u"Courier New", u"Wingdings" };
    Ref<DocumentListLevelGroup> group = DocumentListLevelGroup::Create(false, true);
    for (uint32_t n = 0; n < ListLimits::kLevelCount; ++n) {
        Ref<DocumentListLevelStyle> level = DocumentListLevelStyle::Create();
        level->SetListType(kListTypeBullet);
        level->SetFormat(String::Create(std::u16string(1, kBullets[n % 3])));
        Ref<CharacterStyle> font = CharacterStyle::Create();
        font->SetFontName_(String::Create(kFonts[n % 3]).get());
        level->SetBulletOrNumberCharacterStyle(std::move(font));
        level->SetIndentAt((n + 1) * 0.5);
        level->SetAlignedAt(-0.25);
        level->SetNumberAlignment(0);
        // Level 0 keeps the start value a new level style comes with.
        if (n != 0)
            level->SetStartAt(1);
        group->SetListLevelStyleAt(n, std::move(level));
    }
    return group;
}

Ref<DocumentListLevelGroup> DocumentHelper::BuildNumberedListGroup()
{
    static constexpr int32_t kTypes[3] = { kListTypeDecimal, kListTypeLowerLetter, kListTypeLowerRoman };
    Ref<DocumentListLevelGroup> group = DocumentListLevelGroup::Create(false, true);
    for (uint32_t n = 0; n < ListLimits::kLevelCount; ++n) {
        Ref<DocumentListLevelStyle> level = DocumentListLevelStyle::Create();
        level->SetListType(kTypes[n % 3]);
        std::u16string format = u"%";
        // The placeholder names the level's own number: level 0 gets "%1." and level 8 "%9.". The
        // digit is a single character, so this works for at most nine levels.
        format.push_back(static_cast<char16_t>(u'1' + n));
        format.push_back(u'.');
        level->SetFormat(String::Create(std::move(format)));
        level->SetIndentAt((n + 1) * 0.5);
        // Must agree with the position of the roman type in kTypes, as these levels also differ in
        // offset and alignment.
        bool roman = n % 3 == 2;
        level->SetAlignedAt(roman ? -0.125 : -0.25);
        level->SetNumberAlignment(roman ? 1 : 0);
        level->SetStartAt(1);
        group->SetListLevelStyleAt(n, std::move(level));
    }
    return group;
}

// Callers share one group, so a change made through the returned reference is seen by the others
// that hold it.
Ref<DocumentListLevelGroup> DocumentHelper::GetBulletedListGroup()
{
    RefPtr<DocumentListLevelGroup>& slot = BulletedSlot();
    if (!slot)
        slot = BuildBulletedListGroup();
    return Ref<DocumentListLevelGroup>(*slot);
}

Ref<DocumentListLevelGroup> DocumentHelper::GetNumberedListGroup()
{
    RefPtr<DocumentListLevelGroup>& slot = NumberedSlot();
    if (!slot)
        slot = BuildNumberedListGroup();
    return Ref<DocumentListLevelGroup>(*slot);
}

// Unlike GetBulletedListGroup this does not build the group: the pointer is borrowed, and null
// while the slot is empty.
DocumentListLevelGroup* DocumentHelper::get_bulletedListGroup()
{
    return BulletedSlot().get();
}

void DocumentHelper::set_bulletedListGroup(RefPtr<DocumentListLevelGroup> group)
{
    BulletedSlot() = std::move(group);
}

DocumentListLevelGroup* DocumentHelper::get_numberedListGroup()
{
    return NumberedSlot().get();
}

void DocumentHelper::set_numberedListGroup(RefPtr<DocumentListLevelGroup> group)
{
    NumberedSlot() = std::move(group);
}

// Drops just the slots' references; groups already handed out live on with their holders, and the
// next getter call builds a new one.
void DocumentHelper::CleanUp()
{
    BulletedSlot() = nullptr;
    NumberedSlot() = nullptr;
}

// ---- Section breaks ----

const char16_t* DocumentHelper::SBTXMLFromSectionBreakType(int32_t kind)
{
    // Kind 0 and unknown kinds both give continuous, while the reverse lookup turns an unknown
    // name into 2, so only kinds 0 to 4 survive a round trip.
    switch (kind) {
    case 1:
        return u"nextColumn";
    case 2:
        return u"nextPage";
    case 3:
        return u"evenPage";
    case 4:
        return u"oddPage";
    default:
        return u"continuous";
    }
}

int32_t DocumentHelper::SectionBreakTypeFromSBTXML(const String* name)
{
    // The index in this table is the kind, so its order must match the cases of
    // SBTXMLFromSectionBreakType. The comparison is exact, case included, and a null name gives 2
    // as well.
    static constexpr const char16_t* kNames[5] = { u"continuous", u"nextColumn", u"nextPage", u"evenPage", u"oddPage" };
    if (name) {
        for (int32_t kind = 0; kind < 5; ++kind) {
            if (name->View() == kNames[kind])
                return kind;
        }
    }
    return 2;
}

Ref<Document1> DocumentHelper::NewDocumentWithPage(const PaperInfo* paper, bool allRound)
{
    // A4 by the twips a new file's page holds.
    constexpr double kA4Width = 11906.0 / 1440.0;
    constexpr double kA4Height = 16838.0 / 1440.0;
    Ref<Document1> document = Document1::Create();
    document->SetInternalCallsAllowed(true);
    document->m_pDocumentInfo = DocumentInfo_::Create();
    DocumentContent* content = document->GetDocumentContent();
    // Sections lend out copies of these defaults.
    PaperInfo* defaults = content->GetOrCreateDefaultPaperInfo();
    defaults->SetWidth_(paper ? paper->GetWidth() : kA4Width);
    defaults->SetHeight_(paper ? paper->GetHeight() : kA4Height);
    defaults->SetPortrait_(paper ? paper->GetPortrait() : true);
    MarginInfo* margins = content->GetOrCreateDefaultMarginInfo();
    margins->SetLeftMargin_(1);
    margins->SetRightMargin_(1);
    // Without allRound the top and bottom margins keep the values the new margin object came with.
    if (allRound) {
        margins->SetTopMargin_(1);
        margins->SetBottomMargin_(1);
    }
    for (uint32_t i = 0; i < content->GetObjectCount(); ++i) {
        // Children that are not sections fail the cast and are skipped.
        if (auto* section = dynamic_cast<Section1*>(content->GetObjectEx(i))) {
            section->SetHeaderDistance_(708.0 / 1440.0);
            section->SetFooterDistance_(708.0 / 1440.0);
            section->EnsureHasAParagraph();
        }
    }
    return document;
}

} // namespace kelmo
