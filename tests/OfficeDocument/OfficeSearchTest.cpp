// Search criteria from a search text, occurrences mapped to paragraphs
// through text boundaries, the results' stepping, the caller information
// and the process-wide object numbers.

#include "Engine/OfficeDocument/OfficeDocumentHelper.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/OfficeDocument/Search/SearchLimits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

// Follows a search from the typed text to the stored results. The text becomes lists of terms,
// where the lists are alternatives and a list counts only if all its terms occur; occurrences in a
// flattened text become selections, and boundaries turn their offsets into paragraph offsets
// before results are made from them. The subclasses here supply a bare document and results that
// keep their selection, so the tests can look at it afterwards. The last tests cover the caller
// information and the object number counter, which is shared by the process and therefore put
// back.
class SearchTestDocument final : public OfficeDocument {
public:
    static Ref<SearchTestDocument> Create() { return adoptRef(new SearchTestDocument); }
};

// Keeps the occurrence each result was made for.
class SelectionResult final : public OfficeSearchResult {
public:
    static Ref<SelectionResult> Create(OfficeSearchResults* results, uint32_t index, TextSelection* selection)
    {
        return adoptRef(new SelectionResult(results, index, selection));
    }
    // Owned by the result, so the selection remains readable after the search has let go of its
    // own list of selections.
    Ref<TextSelection> m_pSelection;

private:
    SelectionResult(OfficeSearchResults* results, uint32_t index, TextSelection* selection)
        : OfficeSearchResult(results, index),
          m_pSelection(*selection)
    {
    }
};

class SelectionResults final : public OfficeSearchResults {
public:
    static Ref<SelectionResults> Create(RefPtr<OfficeSearchCriteria> criteria)
    {
        return adoptRef(new SelectionResults(std::move(criteria)));
    }
    // Called by DoSearch for an occurrence, and whatever it returns is added to the results. The
    // base version yields nothing, which is why this override is needed to collect any.
    RefPtr<OfficeSearchResult> CreateSearchResult(TextSelection* selection) override
    {
        // The count before the new result is added is the index it will get: 0 for the first, 1
        // for the second. This holds only if each result is added before the next one is made.
        return SelectionResult::Create(this, GetResultCount(), selection);
    }

private:
    using OfficeSearchResults::OfficeSearchResults;
};

// Copies the criteria into plain nested vectors that can be compared and printed. A list without
// terms stays as an empty inner vector, so two empty lists differ from one or none.
std::vector<std::vector<std::u16string>> TermsOf(const OfficeSearchCriteria& criteria)
{
    std::vector<std::vector<std::u16string>> lists;
    for (uint32_t i = 0; i < criteria.GetTermListCount(); ++i) {
        lists.emplace_back();
        for (const Ref<OfficeSearchTerm>& term : criteria.GetTermList(i))
            lists.back().emplace_back(term->GetTerm()->View());
    }
    return lists;
}

// "offset+length" of each occurrence of a literal search in a text without
// boundaries.
std::vector<std::string> FindLiteral(const char16_t* term, const char16_t* text)
{
    Ref<String> t = String::Create(term);
    // Literal mode takes the whole text as a single term, with quotation marks and the word OR as
    // ordinary characters.
    Ref<OfficeSearchCriteria> criteria = OfficeDocumentHelper::CreateSearchCriteria(t.get(), true);
    Ref<String> flat = String::Create(text);
    OfficeDocumentHelper::TextSelections selections;
    // With no boundaries there is no paragraph to map to, so the starts stay offsets into the flat
    // text.
    OfficeDocumentHelper::AddTextSelections(criteria.get(), flat.get(), selections, {});
    std::vector<std::string> found;
    for (const Ref<TextSelection>& s : selections) {
        EXPECT_EQ(s->m_pParagraph, nullptr);
        found.push_back(std::to_string(s->m_uiStart) + "+" + std::to_string(s->m_uiLength));
    }
    return found;
}

TEST(OfficeSearchCriteria, FromSearchTexts)
{
    struct Case {
        const char16_t* text;
        bool literal;
        std::vector<std::vector<std::u16string>> lists;
    };
    // In the first case the quotation marks keep "b c" together and OR opens a second list. OR
    // alone gives two empty lists, the one made at the start and the one it opens. Only the
    // upper-case words act as operators; "or" and "and" are terms, and AND is simply skipped.
    // Quoting does not protect OR. An opening mark does not end a term but a closing one does, so
    // ab"cd ef"gh gives "abcd ef" and "gh".
    const Case cases[] = {
        { u"a \"b c\" OR d", false, { { u"a", u"b c" }, { u"d" } } },
        { u"OR", false, { {}, {} } },
        { u"apple pie OR tart", false, { { u"apple", u"pie" }, { u"tart" } } },
        { u"a \"b c\" OR d", true, { { u"a \"b c\" OR d" } } },
        { u"", false, { {} } },
        { u"   \t\r\n", false, { {} } },
        { u"x AND y", false, { { u"x", u"y" } } },
        { u"or and", false, { { u"or", u"and" } } },
        { u"\"OR\" z", false, { {}, { u"z" } } },
        { u"ab\"cd ef\"gh", false, { { u"abcd ef", u"gh" } } },
        { u"a\u2002b\u2003c", false, { { u"a", u"b", u"c" } } },
        // An unbalanced quotation mark runs to the end of the text.
        { u"a \"b c", false, { { u"a", u"b c" } } },
        { u"\"", false, { { u"" } } },
        { u"\"\" x", false, { { u"", u"x" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(String::Create(c.text)->UTF8()) + (c.literal ? " literal" : ""));
        Ref<String> text = String::Create(c.text);
        EXPECT_EQ(TermsOf(*OfficeDocumentHelper::CreateSearchCriteria(text.get(), c.literal)), c.lists);
    }
    // A null text still gives one list with no terms, not criteria without any list.
    EXPECT_EQ(TermsOf(*OfficeDocumentHelper::CreateSearchCriteria(nullptr, false)),
        (std::vector<std::vector<std::u16string>> { {} }));
}

TEST(OfficeSearchCriteria, AddTermToTerms)
{
    Ref<OfficeSearchCriteria> criteria = OfficeSearchCriteria::Create();
    // Fresh criteria have no list at all, so one must be added before terms can go in.
    EXPECT_EQ(criteria->GetTermListCount(), 0u);
    uint32_t list = criteria->AddTermList();
    // The return value is the list the next term belongs to. Null and AND add nothing and leave it
    // as it was.
    EXPECT_EQ(OfficeDocumentHelper::AddTermToTerms(nullptr, list, *criteria), list);
    EXPECT_EQ(OfficeDocumentHelper::AddTermToTerms(String::Create(u"AND"), list, *criteria), list);
    EXPECT_EQ(OfficeDocumentHelper::AddTermToTerms(String::Create(u"cat"), list, *criteria), list);
    // OR adds a list and returns its index, here 1. The caller has to go on with the returned
    // index, or the words after OR would land in the list before it.
    const uint32_t next = OfficeDocumentHelper::AddTermToTerms(String::Create(u"OR"), list, *criteria);
    EXPECT_EQ(next, 1u);
    EXPECT_EQ(TermsOf(*criteria), (std::vector<std::vector<std::u16string>> { { u"cat" }, {} }));
}

TEST(OfficeSearchCriteria, HostileSearchTexts)
{
    // A megabyte typed as one literal term is one term.
    std::u16string big(1 << 20, u'x');
    Ref<String> literal = String::Create(big);
    Ref<OfficeSearchCriteria> one = OfficeDocumentHelper::CreateSearchCriteria(literal.get(), true);
    // Asserted, because the next line indexes into the first list.
    ASSERT_EQ(one->GetTermListCount(), 1u);
    EXPECT_EQ(one->GetTermList(0)[0]->GetTerm()->Length(), 1u << 20);
    // The text is far shorter than the term, 1000 units against 1,048,576. The difference of the
    // lengths must not be taken unsigned without a check, as it would wrap to a huge number of
    // positions.
    Ref<String> haystack = String::Create(std::u16string(1000, u'x'));
    OfficeDocumentHelper::TextSelections none;
    OfficeDocumentHelper::AddTextSelections(one.get(), haystack.get(), none, {});
    EXPECT_TRUE(none.empty());

    // A megabyte of words keeps the first kMaxSearchTerms of them.
    std::u16string words;
    // Each pass adds six units and one term, so the loop ends after 174,763 passes with 1,048,578
    // units.
    while (words.size() < (1u << 20))
        words += u"ab OR ";
    Ref<String> many = String::Create(words);
    Ref<OfficeSearchCriteria> capped = OfficeDocumentHelper::CreateSearchCriteria(many.get(), false);
    // The cap counts terms over all lists together, and the surplus is dropped without failing the
    // search.
    EXPECT_EQ(capped->GetTermCount(), SearchLimits::kMaxSearchTerms);
    // Every one of the kept terms occurs, once for each list that holds one.
    Ref<String> text = String::Create(u"xxABxx");
    OfficeDocumentHelper::TextSelections found;
    OfficeDocumentHelper::AddTextSelections(capped.get(), text.get(), found, {});
    // OR puts each kept term in its own list, and "AB" occurs once in the text when case is
    // ignored. Each list adds its own selection at offset 2; equal selections are not merged.
    EXPECT_EQ(found.size(), SearchLimits::kMaxSearchTerms);

    // A long repetitive term over a long repetitive text ends at once.
    std::u16string pattern(1 << 19, u'a');
    pattern.push_back(u'b');
    Ref<String> term = String::Create(pattern);
    // The text has no b, so there is no match, but each start agrees for 524,288 units before it
    // fails. Comparing afresh at each of the 524,288 possible starts would take about 275 billion
    // steps, so the matcher must not go back over text it has already compared.
    Ref<String> flat = String::Create(std::u16string(1 << 20, u'a'));
    OfficeDocumentHelper::TextSelections nothing;
    OfficeDocumentHelper::AddTextSelections(
        OfficeDocumentHelper::CreateSearchCriteria(term.get(), true).get(), flat.get(), nothing, {});
    EXPECT_TRUE(nothing.empty());
}

TEST(OfficeSearch, OccurrencesIgnoreCaseAndDoNotOverlap)
{
    struct Case {
        const char16_t* term;
        const char16_t* text;
        std::vector<std::string> found;
    };
    // After a match the search goes on behind it: in "aaa" the term "aa" is found at 0 and only
    // one letter is left, while "aaaa" gives 0 and 2. Offsets and lengths count UTF-16 units, so
    // the supplementary letter after "a" is 1+2. In the last case the first \xDC00 is the second
    // half of a pair and is passed over, and only the lone one at 2 is found.
    const Case cases[] = {
        { u"Cat", u"cat catalog", { "0+3", "4+3" } },
        { u"aa", u"aaa", { "0+2" } },
        { u"aa", u"aaaa", { "0+2", "2+2" } },
        { u"abab", u"abababab", { "0+4", "4+4" } },
        { u"", u"anything", {} },
        { u"x", u"", {} },
        { u"CAF\u00C9", u"un caf\u00E9", { "3+4" } },
        // Simple folding: one code point for one, so sharp s is not "ss".
        { u"ss", u"Stra\u00DFe strasse", { "11+2" } },
        { u"\u03A3", u"\u03C3\u03C2", { "0+1", "1+1" } },
        // Supplementary characters fold and are never split.
        { u"\U00010400", u"a\U00010428b", { "1+2" } },
        { u"\xDC00", u"\U00010000\xDC00", { "2+1" } },
    };
    // Both sides are named in the trace, since the same term appears in more than one case.
    for (const Case& c : cases) {
        SCOPED_TRACE(String::Create(c.term)->UTF8() + " in " + String::Create(c.text)->UTF8());
        EXPECT_EQ(FindLiteral(c.term, c.text), c.found);
    }
}

TEST(OfficeSearch, EveryTermOfAListMustOccur)
{
    // Here x occurs at 0 and 18 and "spot" at 12, which gives the counts below.
    Ref<String> text = String::Create(u"x marks the spot, x again");
    struct Case {
        const char16_t* search;
        size_t count;
    };
    // "x y" finds nothing because y is missing, and the two x are dropped with it. "x spot" gives
    // 2 + 1 = 3. In "y OR x" the first list fails and the second still gives its 2.
    const Case cases[] = {
        { u"x y", 0 },
        { u"x spot", 3 },
        { u"y OR x", 2 },
        { u"x OR spot", 3 },
        { u"\"the spot\" again", 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String::Create(c.search)->UTF8());
        Ref<String> search = String::Create(c.search);
        Ref<OfficeSearchCriteria> criteria = OfficeDocumentHelper::CreateSearchCriteria(search.get(), false);
        OfficeDocumentHelper::TextSelections found;
        OfficeDocumentHelper::AddTextSelections(criteria.get(), text.get(), found, {});
        // The count covers all occurrences of all terms in the lists that matched, not the number
        // of lists.
        EXPECT_EQ(found.size(), c.count);
        // In text order whatever the list order.
        for (size_t i = 1; i < found.size(); ++i)
            EXPECT_LE(found[i - 1]->m_uiStart, found[i]->m_uiStart);
    }
    // The list form keeps what earlier lists found.
    Ref<String> search = String::Create(u"x spot OR zebra");
    Ref<OfficeSearchCriteria> criteria = OfficeDocumentHelper::CreateSearchCriteria(search.get(), false);
    OfficeDocumentHelper::TextSelections out;
    // List 1 holds only "zebra", which is not in the text, so the vector is left as it was.
    OfficeDocumentHelper::AddTextSelectionsForTerms(criteria->GetTermList(1), text.get(), out, {});
    EXPECT_TRUE(out.empty());
    OfficeDocumentHelper::AddTextSelectionsForTerms(criteria->GetTermList(0), text.get(), out, {});
    // The selections stand in term order: x at 0, x at 18, then "spot" at 12. This form does not
    // sort, so a caller that wants text order must do it, as the criteria form does.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0]->m_uiStart, 0u) << "x first";
    EXPECT_EQ(out[2]->m_uiStart, 12u) << "then spot";
}

TEST(OfficeSearch, BoundariesMapOccurrencesToParagraphsInDocumentOrder)
{
    Ref<SearchTestDocument> document = SearchTestDocument::Create();
    // Three paragraphs, each followed by a space in the flattened text; the
    // walk records each paragraph's glyph offset (mark included).
    const std::u16string paragraphs[] = { u"Cat and dog", u"", u"a cat, a CAT" };
    std::u16string flat;
    // These references own the paragraph objects, while the boundaries and the expected values
    // only point to them. Growth of the vector moves the references but not the objects, so the
    // pointers stay valid.
    std::vector<Ref<Object>> nodes;
    OfficeDocumentHelper::TextBoundaries boundaries;
    // Starts at 5 and not 0, so glyph offsets and text offsets never coincide and a mix-up of the
    // two would be seen.
    uint64_t glyph = 5;
    for (const std::u16string& p : paragraphs) {
        nodes.push_back(String::Create(p));
        boundaries.push_back(
            TextBoundary::Create(static_cast<uint32_t>(flat.size()), document.get(), nodes.back().get(), glyph));
        // Appended only after the boundary is made, because the size before it is the paragraph's
        // start. The starts are 0, 12 and 13, the empty paragraph taking up just its space.
        flat += p + u" ";
        // The added one stands for the paragraph mark, so the glyph offsets run 5, 17, 18.
        glyph += p.size() + 1;
    }
    Ref<String> text = String::Create(u"leading " + flat);
    // A prefix before the first boundary, as a walk over a header would give.
    for (Ref<TextBoundary>& b : boundaries)
        b = TextBoundary::Create(b->m_uiStart + 8, b->m_pDocument, b->m_pParagraph, b->m_ulParagraphGlyphOffset);

    // The terms are written in another order than they occur, so the results can only come out
    // right if the selections are sorted.
    Ref<String> search = String::Create(u"dog OR cat OR lead");
    Ref<SelectionResults> results
        = SelectionResults::Create(OfficeDocumentHelper::CreateSearchCriteria(search.get(), false));
    OfficeDocumentHelper::DoSearch(results->GetSearchCriteria(), results.get(), text.get(), boundaries);
    struct Expected {
        Object* paragraph;
        uint32_t start;
    };
    // The prefix has 8 units, so the boundaries lie at 8, 20 and 21. "lead" at 0 is before the
    // first and has no paragraph. "dog" at 16 becomes 16 - 8 = 8 in the first paragraph. The two
    // "cat" of the third at 23 and 30 become 2 and 9; they belong to the last boundary at or
    // before them, not to the empty paragraph at 20.
    const Expected expected[] = {
        { nullptr, 0 },
        { nodes[0].get(), 0 },
        { nodes[0].get(), 8 },
        { nodes[2].get(), 2 },
        { nodes[2].get(), 9 },
    };
    ASSERT_EQ(results->GetResultCount(), std::size(expected));
    for (uint32_t i = 0; i < results->GetResultCount(); ++i) {
        SCOPED_TRACE(i);
        // The cast holds because these results are filled only through the override above, which
        // makes nothing but SelectionResult.
        auto* result = static_cast<SelectionResult*>(results->GetResultAt(i));
        EXPECT_EQ(result->m_uiIndex, i);
        EXPECT_EQ(result->m_pSearchResults, results.get());
        EXPECT_EQ(result->m_pSelection->m_pParagraph, expected[i].paragraph);
        // An occurrence before the first boundary has neither paragraph nor document, so callers
        // must expect null for both.
        EXPECT_EQ(result->m_pSelection->m_pDocument, expected[i].paragraph ? document.get() : nullptr);
        EXPECT_EQ(result->m_pSelection->m_uiStart, expected[i].start);
    }

    // The base results make no result, so nothing is added.
    Ref<OfficeSearchResults> plain = OfficeSearchResults::Create(nullptr);
    // The plain results were made without criteria. The terms come from the first argument, so the
    // search itself still runs.
    OfficeDocumentHelper::DoSearch(results->GetSearchCriteria(), plain.get(), text.get(), boundaries);
    EXPECT_EQ(plain->GetResultCount(), 0u);
    EXPECT_EQ(plain->Replace(nullptr, nullptr), nullptr);
}

TEST(OfficeSearch, SelectionsSortByParagraphGlyphOffsetPlusStart)
{
    Ref<SearchTestDocument> document = SearchTestDocument::Create();
    Ref<String> p = String::Create(u"p");
    TextSelectionsSortHelper sorter;
    Ref<TextSelection> early = TextSelection::Create(document.get(), p.get(), 5, 1, 10);
    Ref<TextSelection> late = TextSelection::Create(document.get(), p.get(), 0, 1, 16);
    Ref<TextSelection> loose = TextSelection::Create(nullptr, nullptr, 15, 1, 99);
    // The sums are 5 + 10 = 15 and 0 + 16 = 16. Sorting by the start alone would put them the
    // other way round.
    EXPECT_EQ(sorter.Compare(early.get(), late.get()), -1);
    EXPECT_EQ(sorter.Compare(late.get(), early.get()), 1);
    EXPECT_EQ(sorter.Compare(early.get(), early.get()), 0);
    // The glyph offset 99 is ignored without a paragraph, leaving 15 against 15. A sum of 114
    // would have sorted it last.
    EXPECT_EQ(sorter.Compare(loose.get(), early.get()), 0) << "no paragraph: the start alone";
    // A null selection sorts before any other and is not dereferenced.
    EXPECT_EQ(sorter.Compare(nullptr, early.get()), -1);
}

TEST(OfficeSearchResults, StepsThroughTheResults)
{
    Ref<OfficeSearchCriteria> criteria = OfficeSearchCriteria::Create();
    Ref<OfficeSearchResults> results = OfficeSearchResults::Create(criteria.get());
    EXPECT_EQ(results->GetSearchCriteria(), criteria.get());
    // With no results there is no first or last one, and null says so.
    EXPECT_EQ(results->SearchFirst(), nullptr);
    EXPECT_EQ(results->SearchLast(), nullptr);
    for (uint32_t i = 0; i < 3; ++i)
        results->AddSearchResult(OfficeSearchResult::Create(results.get(), i));
    // A null result is ignored, so the list holds no gaps and the count stays at 3.
    results->AddSearchResult(nullptr);
    ASSERT_EQ(results->GetResultCount(), 3u);

    // These references keep two results alive beyond the object that listed them, which the end of
    // the test needs.
    RefPtr<OfficeSearchResult> first = results->SearchFirst();
    RefPtr<OfficeSearchResult> last = results->SearchLast();
    EXPECT_EQ(first->m_uiIndex, 0u);
    EXPECT_EQ(last->m_uiIndex, 2u);
    // Stepping stops at both ends and does not wrap around.
    EXPECT_EQ(results->SearchPrev(first.get()), nullptr);
    EXPECT_EQ(results->SearchNext(last.get()), nullptr);
    EXPECT_EQ(results->SearchNext(first.get())->m_uiIndex, 1u);
    EXPECT_EQ(results->SearchPrev(last.get())->m_uiIndex, 1u);
    EXPECT_EQ(results->SearchNext(nullptr), nullptr);
    EXPECT_EQ(results->SearchPrev(nullptr), nullptr);
    // A result of other results, or with an index past the end, steps nowhere.
    Ref<OfficeSearchResult> stray = OfficeSearchResult::Create(nullptr, 1);
    // Index 1 would be a valid position here, so it is the missing link to these results that
    // makes the step fail.
    EXPECT_EQ(results->SearchNext(stray.get()), nullptr);
    // This one does belong to the results, but its index is out of range. Adding 1 to UINT32_MAX
    // in 32 bits gives 0, so SearchNext has to check the range before it adds, or it would answer
    // the first result.
    Ref<OfficeSearchResult> far = OfficeSearchResult::Create(results.get(), UINT32_MAX);
    EXPECT_EQ(results->SearchNext(far.get()), nullptr);
    EXPECT_EQ(results->SearchPrev(far.get()), nullptr);

    // A result that outlives its results forgets them.
    results = OfficeSearchResults::Create(nullptr);
    // The last reference to the old results is gone by now. Their destruction must clear the
    // pointer in each result still held elsewhere.
    EXPECT_EQ(first->m_pSearchResults, nullptr);
}

TEST(OfficeUIInfo, DefaultsPasswordAndProgress)
{
    Ref<OfficeUIInfo> info = OfficeUIInfo::Create();
    EXPECT_TRUE(info->m_bSetCleanOnSave);
    EXPECT_EQ(info->GetPassword(), nullptr);
    EXPECT_EQ(info->GetExtent(), 0);
    EXPECT_EQ(info->GetProgress(), 0);
    Ref<String> password = String::Create(u"secret");
    info->SetPassword(password.get());
    EXPECT_EQ(info->GetPassword(), password.get());
    info->SetPassword(password.get());
    // One count is the test's and one the info's, so setting the same password twice takes no
    // further reference.
    EXPECT_EQ(password->RefCount(), 2u);
    info->SetExtent(10);
    info->Progress(4);
    info->StepProgress();
    EXPECT_EQ(info->GetExtent(), 10);
    // From 0, Progress(4) and a single step make 5.
    EXPECT_EQ(info->GetProgress(), 5);
    // The extent is 10, but the progress is not limited to it. At INT32_MAX a further step must
    // leave the value alone, because a signed increment there would overflow, which C++ leaves
    // undefined.
    info->Progress(INT32_MAX);
    info->StepProgress();
    EXPECT_EQ(info->GetProgress(), INT32_MAX);
}

TEST(ObjectNumbers, StartAtOneAndNeverReuseANumber)
{
    // The counter belongs to the process, and other code may already have taken numbers from it.
    // The old value is kept so that numbers given out before are not given out again after this
    // test.
    const uint32_t saved = OfficeDocumentHelper::get_ulNextObjectNumber();
    OfficeDocumentHelper::set_ulNextObjectNumber(0);
    // The counter is raised first and then returned, so 0 is never a valid number and the first
    // one is 1.
    EXPECT_EQ(OfficeDocumentHelper::GetNextObjectNumber(), 1u);
    EXPECT_EQ(OfficeDocumentHelper::GetNextObjectNumber(), 2u);
    // The stored value is the last number handed out and not the one to come, whatever the
    // accessor's name suggests.
    EXPECT_EQ(OfficeDocumentHelper::get_ulNextObjectNumber(), 2u);

    // The last number is handed out once; after it the counter answers 0
    // (none) and never wraps into the numbers already given.
    OfficeDocumentHelper::set_ulNextObjectNumber(UINT32_MAX - 1);
    EXPECT_EQ(OfficeDocumentHelper::GetNextObjectNumber(), UINT32_MAX);
    EXPECT_EQ(OfficeDocumentHelper::GetNextObjectNumber(), 0u);
    EXPECT_EQ(OfficeDocumentHelper::GetNextObjectNumber(), 0u);
    // The counter stays at its maximum, so further calls go on answering 0.
    EXPECT_EQ(OfficeDocumentHelper::get_ulNextObjectNumber(), UINT32_MAX);
    // EXPECT checks do not leave the test body, so this line is reached even when one of them
    // fails.
    OfficeDocumentHelper::set_ulNextObjectNumber(saved);
}

} // namespace
} // namespace kelmo
