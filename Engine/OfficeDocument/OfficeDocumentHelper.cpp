/*
 * Writes drawing edits into a shape's OfficeArt records, hands out object numbers, runs the text
 * search, translates between preset names and shape type numbers, and builds drawing paths from
 * text. The methods are static, and the object number counter and the case folding table are the
 * state that outlasts a call. A search goes from a search string to lists of terms, then to
 * occurrences in the flattened text, then through the text boundaries to paragraph offsets, and at
 * last to sorted results. The terms of one list must all occur, while the lists are alternatives
 * to each other. The folding keeps the number of UTF-16 units unchanged, which is what lets an
 * offset found in folded text be used directly on the text itself.
 */
#include "Engine/OfficeDocument/OfficeDocumentHelper.h"

#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeBinary/OfficeBinaryReaderWriter.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace kelmo {

namespace {

// The two record values that describe one connector type. Several types share a pair: 1 and 5 are
// both shape type 38 with style 2, and 0 and 12 are both 20 with style 0. A stored pair therefore
// can't always be turned back into the exact type it came from.
struct ConnectorRecords {
    uint16_t shapeType; // MSOSPT
    uint32_t connectorStyle; // cxstyle: 0 straight, 1 bent, 2 curved
};

// Indexed by connector type 0-12.
constexpr ConnectorRecords kConnectors[] = {
    { 20, 0 },
    { 38, 2 },
    { 34, 1 },
    { 32, 0 },
    { 37, 2 },
    { 38, 2 },
    { 39, 2 },
    { 40, 2 },
    { 33, 1 },
    { 34, 1 },
    { 35, 1 },
    { 36, 1 },
    { 20, 0 },
};

// Guards each index into kConnectors. The upper bound comes from the table's size, so a row added
// at the end is accepted without a change here.
bool IsConnectorType(int type)
{
    return type >= 0 && type < static_cast<int>(std::size(kConnectors));
}

} // namespace

// A null container is ignored. A type other than 0, 1 and 2 leaves the stored fill type as it is,
// yet still goes through the steps after the switch, so the shape is marked filled and not a
// background shape.
void OfficeDocumentHelper::SetShapeFillType(OfficeArtSpContainer* container, int type, OfficeBinaryInfo*)
{
    if (!container)
        return;
    switch (type) {
    case 2:
        OfficeBinaryHelper::SetShapePropertyValue(
            container, OfficeBinaryHelper::kPropFillType, OfficeBinaryHelper::kFillPicture);
        break;
    case 1:
        OfficeBinaryHelper::SetShapePropertyValue(
            container, OfficeBinaryHelper::kPropFillType, OfficeBinaryHelper::kFillSolid);
        break;
    case 0: {
        // The option table is created when missing. Both fill properties are deleted, so no
        // earlier kind or colour stays behind, and the Booleans then state outright that the shape
        // is unfilled rather than leaving it to a default.
        OfficeArtFOPT* table = container->GetOrCreateShapePrimaryOptions();
        table->DeleteProperty(OfficeBinaryHelper::kPropFillType);
        table->DeleteProperty(OfficeBinaryHelper::kPropFillColor);
        OfficeBinaryHelper::SetShapePropertyFlags(container, OfficeBinaryHelper::kPropFillStyleBooleans,
            OfficeBinaryHelper::kFUsefFilled, OfficeBinaryHelper::kFFilled);
        break;
    }
    default:
        break;
    }
    // Every kind but none is drawn only with fFilled set: a shape that had no
    // fill would otherwise keep showing none.
    if (type != 0)
        OfficeBinaryHelper::SetShapePropertyFlags(container, OfficeBinaryHelper::kPropFillStyleBooleans,
            OfficeBinaryHelper::kFUsefFilled | OfficeBinaryHelper::kFFilled, 0);
    OfficeBinaryHelper::MarkNotBackground(container);
}

void OfficeDocumentHelper::SetLineConnectorType(OfficeArtSpContainer* container, int type, OfficeBinaryInfo* info)
{
    // The shape record is fetched before anything is written, so when none can be had the
    // connector style isn't written either and the two values can't drift apart.
    OfficeArtFSP* fsp = OfficeBinaryHelper::GetOrCreateShapeProp(container, info, nullptr);
    if (!fsp)
        return;
    // A type outside the table keeps the shape type already stored, because the lookup's 0 would
    // overwrite it. The connector style below is written all the same, as 0.
    if (IsConnectorType(type))
        fsp->SetInstance(ConnectorTypeToMSOSPT(type));
    OfficeBinaryHelper::SetShapePropertyValue(
        container, OfficeBinaryHelper::kPropConnectorStyle, ConnectorTypeToConnectorStyle(type));
}

// The value is scaled to the record's integer units: 0.5 is written as 10800.
void OfficeDocumentHelper::SetLineConnectionPoint(OfficeArtSpContainer* container, double value, OfficeBinaryInfo*)
{
    OfficeBinaryHelper::SetShapePropertyValue(container, OfficeBinaryHelper::kPropAdjustValue,
        OfficeBinaryHelper::TruncatedUnsigned(value * OfficeBinaryHelper::kAdjustUnits));
}

uint32_t OfficeDocumentHelper::ImageTypeToMSOBlipType(int type)
{
    switch (type) {
    case 2:
        return 6;
    case 3:
        return 2;
    case 4:
        return 3;
    case 5:
        return 4;
    case 6:
        return 7;
    case 7:
        return 17;
    default:
        return 5;
    }
}

uint16_t OfficeDocumentHelper::ConnectorTypeToMSOSPT(int type)
{
    return IsConnectorType(type) ? kConnectors[type].shapeType : 0;
}

uint32_t OfficeDocumentHelper::ConnectorTypeToConnectorStyle(int type)
{
    return IsConnectorType(type) ? kConnectors[type].connectorStyle : 0;
}

// Styles 1 and 2 trade places here: connector type 1 is stored as style 2 and type 2 as style 1.
// Types 0, 1 and 2 come back unchanged. The finer types collapse: type 8 is stored as style 1 and
// reads back as 2.
int OfficeDocumentHelper::ConnectorTypeFromMSOCXSTYLE(int32_t style)
{
    return style == 1 ? 2 : style == 2 ? 1 : 0;
}

} // namespace kelmo

namespace kelmo {

namespace {

// The last number handed out, not the next one. 0 means that none has been given yet.
uint32_t s_ulNextObjectNumber = 0;

// ---- Search text folding ----

// The simple case folding of each BMP code unit, made once (a process-wide
// table of 128 KiB): searching folds the text unit by unit as it scans, so
// no folded copy of a long text is made for each search.
const char16_t* SearchFoldTable()
{
    // A function-local static is initialised once even when several threads arrive together, and
    // the table then lives until the process ends. It has an entry for every char16_t value, so a
    // lookup needs no range check.
    static const std::unique_ptr<char16_t[]> table = [] {
        std::unique_ptr<char16_t[]> fold(new char16_t[0x10000]);
        for (char32_t unit = 0; unit < 0x10000; ++unit) {
            // Surrogates map to themselves, as half a pair has no folding of its own.
            // SearchFoldedUnitAt handles whole pairs.
            const char32_t folded = unit >= 0xD800 && unit <= 0xDFFF ? unit : Unicode::FoldCase(unit);
            // A folding that leaves the BMP would change the text's layout.
            fold[unit] = char16_t(folded < 0x10000 && !(folded >= 0xD800 && folded <= 0xDFFF) ? folded : unit);
        }
        return fold;
    }();
    return table.get();
}

bool IsLeadSurrogateUnit(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsTrailSurrogateUnit(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The unit at index of the text's simple case folding, one code point for
// one: a code point whose folding would take another number of units stays
// as it is, so that unit i of the folded text is unit i of the text.
char16_t SearchFoldedUnitAt(std::u16string_view text, size_t index, const char16_t* table)
{
    // The index must lie inside the text. Units outside the surrogate range are answered by the
    // table; the rest need their neighbour.
    const char16_t unit = text[index];
    if (unit < 0xD800 || unit > 0xDFFF)
        return table[unit];
    size_t lead = index;
    // Either half of a pair may be asked for, so the lead's position is found first. A half
    // without its partner is returned unchanged.
    if (IsTrailSurrogateUnit(unit)) {
        if (index == 0 || !IsLeadSurrogateUnit(text[index - 1]))
            return unit;
        lead = index - 1;
    } else if (index + 1 >= text.size() || !IsTrailSurrogateUnit(text[index + 1])) {
        return unit;
    }
    // For D801 DC00 this gives 0x10000 + 0x400 + 0 = U+10400, which folds to U+10428. Asked for
    // the lead, the last line answers D801; asked for the trail, DC28.
    const char32_t codePoint = 0x10000 + ((char32_t(text[lead]) - 0xD800) << 10) + (char32_t(text[lead + 1]) - 0xDC00);
    const char32_t fold = Unicode::FoldCase(codePoint);
    // A folding outside the supplementary planes wouldn't fill two units, so the original half
    // stays. Both halves take the same branch, since each call computes the same code point.
    if (fold < 0x10000 || fold > 0x10FFFF)
        return unit;
    return lead == index ? char16_t(0xD800 + ((fold - 0x10000) >> 10)) : char16_t(0xDC00 + ((fold - 0x10000) & 0x3FF));
}

// Folds a term with the same unit function that Scan applies to the text. The two must agree, or
// equal strings would fail to match.
std::u16string SearchFoldedText(std::u16string_view text)
{
    const char16_t* table = SearchFoldTable();
    std::u16string folded;
    folded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        folded.push_back(SearchFoldedUnitAt(text, i, table));
    return folded;
}

// Whether a match at [start, end) would split a surrogate pair of the text.
bool SearchMatchSplitsPair(std::u16string_view text, size_t start, size_t end)
{
    // Needs start < end <= text.size(), which Scan guarantees. A split can happen when the term
    // begins or ends with a lone surrogate: a lone DC28 equals the folded second half of D801
    // DC00, but a match there would cover half a character.
    if (start > 0 && IsTrailSurrogateUnit(text[start]) && IsLeadSurrogateUnit(text[start - 1]))
        return true;
    return end < text.size() && IsTrailSurrogateUnit(text[end]) && IsLeadSurrogateUnit(text[end - 1]);
}

// Every non-overlapping occurrence of one folded term in a text folded as it
// is read, from the start: a Knuth-Morris-Pratt scan, so that no term and
// text, however repetitive, cost more than one pass over each.
class SearchTermScanner {
public:
    // Builds the failure table from a term that must already be folded. m_failure[i] is the length
    // of the longest proper prefix of the term that also ends at i: "abab" gives 0, 0, 1, 2. Each
    // entry is at most i, so falling back through the table always shortens the match and the
    // loops end.
    explicit SearchTermScanner(std::u16string_view term) : m_term(term), m_failure(term.size(), 0)
    {
        for (size_t i = 1, k = 0; i < term.size(); ++i) {
            while (k > 0 && term[i] != term[k])
                k = m_failure[k - 1];
            if (term[i] == term[k])
                ++k;
            m_failure[i] = k;
        }
    }

    // Calls found(start) for each occurrence in the text, compared folded,
    // in order; found answers false to stop.
    template <typename Found> void Scan(std::u16string_view text, Found&& found) const
    {
        // An empty term finds nothing. Without this check the read of m_term[0] and the start
        // computation would have no meaning.
        const size_t length = m_term.size();
        if (length == 0 || length > text.size())
            return;
        const char16_t* table = SearchFoldTable();
        const char16_t first = m_term[0];
        size_t k = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            char16_t unit;
            // k is the number of term units matched so far. With nothing matched, units that can't
            // begin the term are skipped without the surrogate handling; units from 0xD800 up
            // leave the skip loop, because they may need their neighbour to be folded.
            if (k == 0) {
                // Most units start nothing: skip them through the table alone.
                while (i < text.size() && text[i] < 0xD800 && table[text[i]] != first)
                    ++i;
                if (i == text.size())
                    return;
            }
            unit = SearchFoldedUnitAt(text, i, table);
            // On a mismatch the match shrinks to the next shorter prefix that still fits the units
            // already read, so i never moves back.
            while (k > 0 && unit != m_term[k])
                k = m_failure[k - 1];
            if (unit == m_term[k])
                ++k;
            if (k < length)
                continue;
            // i is the last unit of the occurrence: with i = 7 and a term of 3 units, start is 5.
            const size_t start = i + 1 - length;
            if (SearchMatchSplitsPair(text, start, i + 1)) {
                // A rejected place isn't an occurrence, so the scan goes on from the longest
                // prefix that still fits, and one overlapping it can be found. After an accepted
                // match k returns to 0 instead: "aa" in "aaaa" is reported at 0 and 2, not at 1.
                k = m_failure[k - 1];
                continue;
            }
            if (!found(start))
                return;
            // The next occurrence starts after this one.
            k = 0;
        }
    }

private:
    // Borrowed: the folded term must outlive the scanner.
    std::u16string_view m_term;
    std::vector<size_t> m_failure;
};

// The selections of one list over the text, appended to out only
// when every term occurs.
void AddSearchSelectionsOfTermList(const OfficeSearchCriteria::TermList& terms, std::u16string_view text,
    OfficeDocumentHelper::TextSelections& out, const OfficeDocumentHelper::TextBoundaries& boundaries)
{
    // Occurrences gather here first, so that a later term that is missing can drop those of the
    // earlier terms. With "cat dog" and a text holding only "cat", out gets nothing.
    OfficeDocumentHelper::TextSelections found;
    for (const Ref<OfficeSearchTerm>& term : terms) {
        // A null or empty term discards the whole list, just as a term that doesn't occur would.
        const String* termText = term->GetTerm();
        if (!termText || termText->Length() == 0)
            return;
        const std::u16string foldedTerm = SearchFoldedText(termText->View());
        const uint32_t length = termText->Length();
        const size_t before = found.size();
        // Starts over for each term, as each scan begins again at the start of the text. Within
        // one scan the occurrences come in rising order, so the boundary search can go on from
        // where it stopped. This relies on the boundaries being sorted by m_uiStart.
        size_t boundary = 0; // boundaries[boundary - 1] holds the last occurrence
        SearchTermScanner(foldedTerm).Scan(text, [&](size_t start) {
            // The last boundary not after the occurrence, searched forward
            // from the previous occurrence's.
            auto next = std::upper_bound(boundaries.begin() + boundary, boundaries.end(), start,
                [](size_t offset, const Ref<TextBoundary>& b) { return offset < b->m_uiStart; });
            // With boundaries at 0, 10 and 25, an occurrence at 12 gives boundary = 2. The entry
            // used is then the one at 10, and the offset in the selection is 2.
            boundary = static_cast<size_t>(next - boundaries.begin());
            // The occurrence lies before the first boundary, or there are no boundaries. The
            // selection then names no document or paragraph, and its offset counts from the start
            // of the text.
            if (boundary == 0) {
                found.push_back(TextSelection::Create(nullptr, nullptr, static_cast<uint32_t>(start), length));
                return true;
            }
            const TextBoundary& at = *boundaries[boundary - 1];
            found.push_back(TextSelection::Create(at.m_pDocument, at.m_pParagraph,
                static_cast<uint32_t>(start - at.m_uiStart), length, at.m_ulParagraphGlyphOffset));
            return true;
        });
        // Nothing was added for this term, so the list as a whole fails and the remaining terms
        // needn't be scanned.
        if (found.size() == before)
            return;
    }
    out.insert(out.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
}

// A no-break space (U+00A0) isn't a separator, so words joined by one form a single term.
bool IsSearchSeparator(char16_t unit)
{
    return (unit >= 9 && unit <= 13) || unit == u' ' || unit == 0x2002 || unit == 0x2003;
}

} // namespace

uint32_t OfficeDocumentHelper::GetNextObjectNumber()
{
    // Tested before the increment, which would otherwise wrap to 0 and start giving out numbers a
    // second time.
    if (s_ulNextObjectNumber == UINT32_MAX)
        return 0;
    return ++s_ulNextObjectNumber;
}

// Answers the last number handed out: after set_ulNextObjectNumber(41) this gives 41, and
// GetNextObjectNumber gives 42.
uint32_t OfficeDocumentHelper::get_ulNextObjectNumber()
{
    return s_ulNextObjectNumber;
}

void OfficeDocumentHelper::set_ulNextObjectNumber(uint32_t value)
{
    s_ulNextObjectNumber = value;
}

Ref<OfficeSearchCriteria> OfficeDocumentHelper::CreateSearchCriteria(const String* text, bool literal)
{
    Ref<OfficeSearchCriteria> criteria = OfficeSearchCriteria::Create();
    // The first list exists before any term is read, so there is always an index to add to, even
    // for a null text.
    uint32_t list = criteria->AddTermList();
    if (!text)
        return criteria;
    // The text goes in as one term without passing AddTermToTerms, so a literal search for OR
    // looks for that word instead of starting a list.
    if (literal) {
        criteria->AddTerm(list, OfficeSearchTerm::Create(text->Copy()));
        return criteria;
    }
    // The text cat "big dog" OR fox gives list 0 with "cat" and "big dog", and list 1 with "fox".
    const std::u16string_view units = text->View();
    bool quoted = false;
    // Tells whether a token has begun, which an empty token string can't show. Runs of separators
    // thus add no terms, while an empty pair of quotation marks does add an empty one.
    bool open = false;
    std::u16string token;
    auto end = [&]() {
        if (open)
            list = AddTermToTerms(String::Create(std::move(token)), list, *criteria);
        // The string may just have been moved from, which leaves its content unspecified, so it is
        // cleared before the next token.
        token.clear();
        open = false;
    };
    for (char16_t unit : units) {
        if (quoted) {
            if (unit == u'"') {
                end();
                quoted = false;
            } else {
                token.push_back(unit);
            }
        } else if (IsSearchSeparator(unit)) {
            end();
        } else if (unit == u'"') {
            // A quotation mark inside a word doesn't end that word: ab"c d"e gives the terms "abc
            // d" and "e".
            quoted = true;
            open = true;
        } else {
            token.push_back(unit);
            open = true;
        }
    }
    // Closes the last token, for which no separator follows, including a phrase whose closing
    // quotation mark is missing.
    end();
    return criteria;
}

uint32_t OfficeDocumentHelper::AddTermToTerms(RefPtr<String> token, uint32_t list, OfficeSearchCriteria& criteria)
{
    if (!token)
        return list;
    // The caller must continue with the index answered here, or the words after OR would land in
    // the old list. An OR with no words after it leaves an empty list, which finds nothing.
    if (token->Equals(u"OR"))
        return criteria.AddTermList();
    // Needs no action, because the terms of one list must all occur anyway.
    if (token->Equals(u"AND"))
        return list;
    criteria.AddTerm(list, OfficeSearchTerm::Create(std::move(token)));
    return list;
}

void OfficeDocumentHelper::DoSearch(
    OfficeSearchCriteria* criteria, OfficeSearchResults* results, const String* text, const TextBoundaries& boundaries)
{
    if (!results)
        return;
    TextSelections selections;
    // The selections are complete and sorted before the first result is made, so results are added
    // in document order.
    AddTextSelections(criteria, text, selections, boundaries);
    for (const Ref<TextSelection>& selection : selections)
        results->AddSearchResult(results->CreateSearchResult(selection.get()));
}

void OfficeDocumentHelper::AddTextSelections(
    OfficeSearchCriteria* criteria, const String* text, TextSelections& out, const TextBoundaries& boundaries)
{
    if (!criteria || !text || text->Length() == 0)
        return;
    for (uint32_t i = 0; i < criteria->GetTermListCount(); ++i)
        AddSearchSelectionsOfTermList(criteria->GetTermList(i), text->View(), out, boundaries);
    // Sorts the whole of out, including selections the caller had already put there. Occurrences
    // aren't merged: a term present in two lists is selected once for each.
    std::stable_sort(out.begin(), out.end(), [](const Ref<TextSelection>& a, const Ref<TextSelection>& b) {
        return TextSelectionsSortHelper::Compare(*a, *b) < 0;
    });
}

// Appends in term order, and by position within a term, without the sorting that AddTextSelections
// does.
void OfficeDocumentHelper::AddTextSelectionsForTerms(const OfficeSearchCriteria::TermList& terms, const String* text,
    TextSelections& out, const TextBoundaries& boundaries)
{
    if (!text || text->Length() == 0)
        return;
    AddSearchSelectionsOfTermList(terms, text->View(), out, boundaries);
}

namespace {

// One row of a table that is searched from the top in both directions. When a number has two rows,
// a search by number answers the upper one.
struct PresetShapeType {
    int32_t spt;
    const char* name;
};

// DrawingML presets by MSOSPT; "mathPlus" and "plus" share 11. The last
// four are the presets of shape types that have no other name, so that a
// name read back is known.
constexpr PresetShapeType kPresetShapeTypes[] = {
    { 1, "rect" },
    { 2, "roundRect" },
    { 3, "ellipse" },
    { 4, "diamond" },
    { 5, "triangle" },
    { 6, "rtTriangle" },
    { 7, "parallelogram" },
    { 8, "trapezoid" },
    { 9, "hexagon" },
    { 10, "octagon" },
    { 11, "mathPlus" },
    { 11, "plus" },
    { 12, "star5" },
    { 13, "rightArrow" },
    { 15, "homePlate" },
    { 16, "cube" },
    { 19, "arc" },
    { 20, "line" },
    { 21, "plaque" },
    { 22, "can" },
    { 23, "donut" },
    { 32, "straightConnector1" },
    { 33, "bentConnector2" },
    { 34, "bentConnector3" },
    { 35, "bentConnector4" },
    { 36, "bentConnector5" },
    { 38, "curvedConnector3" },
    { 41, "callout1" },
    { 42, "callout2" },
    { 43, "callout3" },
    { 44, "accentCallout1" },
    { 45, "accentCallout2" },
    { 46, "accentCallout3" },
    { 47, "borderCallout1" },
    { 48, "borderCallout2" },
    { 49, "borderCallout3" },
    { 50, "accentBorderCallout1" },
    { 51, "accentBorderCallout2" },
    { 52, "accentBorderCallout3" },
    { 53, "ribbon" },
    { 54, "ribbon2" },
    { 55, "chevron" },
    { 56, "pentagon" },
    { 57, "noSmoking" },
    { 58, "star8" },
    { 59, "star16" },
    { 60, "star32" },
    { 61, "wedgeRectCallout" },
    { 62, "wedgeRoundRectCallout" },
    { 63, "wedgeEllipseCallout" },
    { 64, "wave" },
    { 65, "foldedCorner" },
    { 66, "leftArrow" },
    { 67, "downArrow" },
    { 68, "upArrow" },
    { 69, "leftRightArrow" },
    { 70, "upDownArrow" },
    { 71, "irregularSeal1" },
    { 72, "irregularSeal2" },
    { 73, "lightningBolt" },
    { 74, "heart" },
    { 75, "frame" },
    { 76, "quadArrow" },
    { 77, "leftArrowCallout" },
    { 78, "rightArrowCallout" },
    { 79, "upArrowCallout" },
    { 80, "downArrowCallout" },
    { 81, "leftRightArrowCallout" },
    { 82, "upDownArrowCallout" },
    { 83, "quadArrowCallout" },
    { 84, "bevel" },
    { 85, "leftBracket" },
    { 86, "rightBracket" },
    { 87, "leftBrace" },
    { 88, "rightBrace" },
    { 89, "leftUpArrow" },
    { 90, "bentUpArrow" },
    { 91, "bentArrow" },
    { 92, "star24" },
    { 93, "stripedRightArrow" },
    { 94, "notchedRightArrow" },
    { 95, "blockArc" },
    { 96, "smileyFace" },
    { 97, "verticalScroll" },
    { 98, "horizontalScroll" },
    { 99, "circularArrow" },
    { 100, "notchedCircularArrow" },
    { 101, "uturnArrow" },
    { 102, "curvedRightArrow" },
    { 103, "curvedLeftArrow" },
    { 104, "curvedUpArrow" },
    { 105, "curvedDownArrow" },
    { 106, "cloudCallout" },
    { 107, "ellipseRibbon" },
    { 108, "ellipseRibbon2" },
    { 109, "flowChartProcess" },
    { 110, "flowChartDecision" },
    { 111, "flowChartInputOutput" },
    { 112, "flowChartPredefinedProcess" },
    { 113, "flowChartInternalStorage" },
    { 114, "flowChartDocument" },
    { 115, "flowChartMultidocument" },
    { 116, "flowChartTerminator" },
    { 117, "flowChartPreparation" },
    { 118, "flowChartManualInput" },
    { 119, "flowChartManualOperation" },
    { 120, "flowChartConnector" },
    { 121, "flowChartPunchedCard" },
    { 122, "flowChartPunchedTape" },
    { 123, "flowChartSummingJunction" },
    { 124, "flowChartOr" },
    { 125, "flowChartCollate" },
    { 126, "flowChartSort" },
    { 127, "flowChartExtract" },
    { 128, "flowChartMerge" },
    { 130, "flowChartOnlineStorage" },
    { 131, "flowChartMagneticTape" },
    { 132, "flowChartMagneticDisk" },
    { 133, "flowChartMagneticDrum" },
    { 134, "flowChartDisplay" },
    { 135, "flowChartDelay" },
    { 176, "flowChartAlternateProcess" },
    { 177, "flowChartOffpageConnector" },
    { 182, "leftRightUpArrow" },
    { 183, "sun" },
    { 184, "moon" },
    { 185, "bracketPair" },
    { 186, "bracePair" },
    { 187, "star4" },
    { 188, "doubleWave" },
    { 189, "actionButtonBlank" },
    { 190, "actionButtonHome" },
    { 191, "actionButtonHelp" },
    { 192, "actionButtonInformation" },
    { 193, "actionButtonForwardNext" },
    { 194, "actionButtonBackPrevious" },
    { 195, "actionButtonEnd" },
    { 196, "actionButtonBeginning" },
    { 197, "actionButtonReturn" },
    { 198, "actionButtonDocument" },
    { 199, "actionButtonSound" },
    { 200, "actionButtonMovie" },
    { 37, "curvedConnector2" },
    { 39, "curvedConnector4" },
    { 40, "curvedConnector5" },
    { 129, "flowChartOfflineStorage" },
};

// Lowers only A to Z on both sides, so the result doesn't depend on the locale and other
// characters must be equal.
bool EqualsIgnoringASCIICase(std::u16string_view text, const char* name)
{
    size_t i = 0;
    for (; name[i]; ++i) {
        if (i >= text.size())
            return false;
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        char n = name[i];
        if (n >= 'A' && n <= 'Z')
            n = static_cast<char>(n - 'A' + 'a');
        if (c != static_cast<char16_t>(n))
            return false;
    }
    // The name has ended, so the text must end here too: "rects" stops at i = 4 with 5 units and
    // doesn't equal "rect".
    return i == text.size();
}

} // namespace

bool OfficeDocumentHelper::MSOSPTFromPrst(const String* name, int32_t* out)
{
    // -1 stands for undecided. A null name is settled at once as 1, so the loop below, which reads
    // the name, doesn't run for it.
    int32_t spt = -1;
    if (!name)
        spt = 1;
    else if (name->Length() == 0 || EqualsIgnoringASCIICase(name->View(), "notPrimitive"))
        spt = 0;
    for (size_t i = 0; spt < 0 && i < std::size(kPresetShapeTypes); ++i) {
        if (EqualsIgnoringASCIICase(name->View(), kPresetShapeTypes[i].name))
            spt = kPresetShapeTypes[i].spt;
    }
    if (spt < 0)
        return false;
    // out may be null when the caller only wants to know whether the name is known.
    if (out)
        *out = spt;
    return true;
}

const char* OfficeDocumentHelper::PrstFromMSOSPT(int32_t spt)
{
    if (spt <= 0 || spt > 202)
        return "notPrimitive";
    // Handled before the table, which does hold a name for 100 so that it can be read. Callers
    // must be ready for a null answer.
    if (spt == 100)
        return nullptr;
    if (spt == 1 || (spt >= 24 && spt <= 31) || (spt >= 136 && spt <= 139) || (spt >= 141 && spt <= 175)
        || (spt >= 178 && spt <= 181) || spt == 202)
        return "rect";
    // These numbers are decided before the table search. For 11 the search would stop at the upper
    // row and answer "mathPlus" instead of "plus".
    switch (spt) {
    case 11:
        return "plus";
    case 140:
        return "chevron";
    case 14:
        return "thickArrow";
    case 17:
        return "balloon";
    case 18:
        return "seal";
    case 201:
        return "hostControl";
    default:
        break;
    }
    for (const PresetShapeType& entry : kPresetShapeTypes) {
        if (entry.spt == spt)
            return entry.name;
    }
    return nullptr;
}

// Replays the parsed commands on a new path in their order. "M 0 0 L 0.25 0 E" becomes a move to
// (0, 0), a line to (0.25, 0) and an end. Moves and lines use the first two values and curves use
// six; other kinds of command are skipped.
Ref<KelmoPath> OfficeDocumentHelper::ReadAndCreatePath(std::u16string_view text)
{
    Ref<KelmoPath> path = KelmoPath::Create();
    for (const OfficeBinaryPathCommand& command : OfficeBinaryReaderWriter::ReadPathCommands(text)) {
        switch (command.kind) {
        case u'M':
            path->MoveToPoint(command.v[0], command.v[1]);
            break;
        case u'L':
            path->LineToPoint(command.v[0], command.v[1]);
            break;
        case u'C':
            path->CubicBezToPoint(command.v[0], command.v[1], command.v[2], command.v[3], command.v[4], command.v[5]);
            break;
        case u'Z':
            path->Close();
            break;
        case u'E':
            path->End();
            break;
        default:
            break;
        }
    }
    return path;
}

} // namespace kelmo
