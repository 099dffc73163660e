#pragma once

// Class operations of word-processing lists and sections: the text of a
// list number in every list type (document lists, and slide and sheet
// lists), the two default list definitions every new document receives (a
// nine-level bulleted and a nine-level numbered list, templates shared until
// a paragraph changes them), and the section-break names of the file
// format. Number texts are new strings owned by the caller. A number whose
// format would repeat a symbol without bound (letters, Chicago, roman
// thousands above ListLimits) is shown in decimal.

#include "Engine/Document/Lists/ListLevelGroup.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string>

namespace kelmo {

class Document1;
class DocumentListInfo;
class PaperInfo;

class DocumentHelper {
public:
    // Document list types (a level's number format).
    enum : int32_t {
        kListTypeNone = 1,
        kListTypeBullet = 2,
        kListTypeChicago = 9,
        kListTypeDecimal = 15,
        kListTypeDecimalEnclosedCircle = 16,
        kListTypeDecimalEnclosedCircleChinese = 17,
        kListTypeDecimalEnclosedFullstop = 18,
        kListTypeDecimalEnclosedParen = 19,
        kListTypeDecimalFullWidth = 20,
        kListTypeDecimalFullWidth2 = 21,
        kListTypeDecimalHalfWidth = 22,
        kListTypeDecimalZero = 23,
        kListTypeHex = 28,
        kListTypeLowerLetter = 48,
        kListTypeLowerRoman = 49,
        kListTypeNumberInDash = 50,
        kListTypeUpperLetter = 61,
        kListTypeUpperRoman = 62,
        kListTypeZeroes2 = 64,
        kListTypeZeroes3 = 65,
        kListTypeZeroes4 = 66,
    };

    static Ref<String> GetNumberStringForDocumentListType(int32_t type, uint32_t number);
    static Ref<String> GetNumberStringForPresentationListType(int32_t type, uint32_t number);
    // A page's number in a list type: decimal for a type that shows no
    // number (none, bullet) and for numbers below 1 or past 32 bits.
    static Ref<String> GetNumberStringForPageNumber(int32_t type, int64_t number);

    static Ref<String> GetNumberStringForDecimal(uint32_t number);
    static Ref<String> GetNumberStringForDecimalEnclosedCircle(uint32_t number);
    static Ref<String> GetNumberStringForDecimalEnclosedFullStop(uint32_t number);
    static Ref<String> GetNumberStringForDecimalEnclosedParen(uint32_t number);
    static Ref<String> GetNumberStringForDecimalFullWidth(uint32_t number);
    static Ref<String> GetNumberStringForDecimalHalfWidth(uint32_t number);
    static Ref<String> GetNumberStringForDecimalZero(uint32_t number);
    static Ref<String> GetNumberStringForHex(uint32_t number);
    static Ref<String> GetNumberStringForLowerLetter(uint32_t number);
    static Ref<String> GetNumberStringForUpperLetter(uint32_t number);
    static Ref<String> GetNumberStringForLowerRoman(uint32_t number);
    static Ref<String> GetNumberStringForUpperRoman(uint32_t number);
    static Ref<String> GetNumberStringForChicago(uint32_t number);
    static Ref<String> GetNumberStringForNumberInDash(uint32_t number);

    // 1-20 give the character first + number - 1; others the decimal text.
    static Ref<String> GetNumberStringForEmbellishedDecimal(uint32_t number, char16_t firstCharacter);
    // Each digit d becomes zero + d; 0 gives the empty string.
    static Ref<String> GetNumberStringForDecimalWithWidth(uint32_t number, char16_t zeroCharacter);
    // At least zeros + 1 digits.
    static Ref<String> GetNumberStringForDecimalLeadingZeroes(uint32_t number, uint32_t zeros);
    // numerals: m, d, c, l, x, v, i in one case. 0 and numbers above the
    // cap give the empty string.
    static Ref<String> GetNumberStringForRoman(uint32_t number, const char16_t* numerals);
    static void AppendRomanNumerals(
        uint32_t& number, uint32_t unit, const char16_t* numerals, uint32_t index, std::u16string& text);
    // count symbols; number n gives symbol (n - 1) mod count repeated
    // ceil(n / count) times; 0 and numbers past the cap give the empty
    // string.
    static Ref<String> GetNumberStringForCharacterSet(const char16_t* characters, uint32_t count, uint32_t number);

    // The default lists: built on first call, kept until CleanUp; each call
    // hands the caller a reference.
    static Ref<DocumentListLevelGroup> GetBulletedListGroup();
    static Ref<DocumentListLevelGroup> GetNumberedListGroup();
    static DocumentListLevelGroup* get_bulletedListGroup();
    static void set_bulletedListGroup(RefPtr<DocumentListLevelGroup> group);
    static DocumentListLevelGroup* get_numberedListGroup();
    static void set_numberedListGroup(RefPtr<DocumentListLevelGroup> group);
    static void CleanUp();

    // Section-break kinds: 0 continuous, 1 next column, 2 next page, 3 even
    // page, 4 odd page.
    static const char16_t* SBTXMLFromSectionBreakType(int32_t kind);
    // An unknown name is next page.
    static int32_t SectionBreakTypeFromSBTXML(const String* name);

    // A new document for a format back-end to give its records: internal
    // calls left allowed (the back-end ends them), paper A4 unless given,
    // margins of 1 in left and right (and top and bottom with allRound),
    // headers and footers 708 twips from the edge, and each section with a
    // paragraph.
    static Ref<Document1> NewDocumentWithPage(const PaperInfo* paper, bool allRound);

private:
    static Ref<DocumentListLevelGroup> BuildBulletedListGroup();
    static Ref<DocumentListLevelGroup> BuildNumberedListGroup();
};

} // namespace kelmo
