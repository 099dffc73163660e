// Typed cell entries recognised as dates and times, and the grammar engine's
// worst cases. The entries (dates in three shapes, times with and without
// AM/PM, and text that is neither) go through DateFromText then
// TimeFromText over cached grammars, as a cell entry does; the peer is ICU's
// lenient date-format parse of the same entries with a short date pattern
// and then a short time pattern, in the same run.
#include "Engine/Base/Grammar/BNFBaseHelper.h"
#include "Engine/Base/Grammar/BNFResult.h"
#include "Engine/Base/Grammar/BNFStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"

#include <benchmark/benchmark.h>

#include <unicode/udat.h>

#include <random>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Each benchmark prepares its texts, grammars or ICU formats before the timed loop, so building
// them is not measured. The two typed-entry runs share one list from Entries() and report the
// fraction recognised beside the throughput, because a parser that gives up early would otherwise
// look fast. The worst-case runs feed generated sums and parentheses to ExpressionGrammar, whose
// Match works out the steps used from the stream's remaining budget. Runs that use the date and
// time grammars call SetUpRegion before creating them.
constexpr size_t kEntryCount = 10000;

const std::vector<Ref<String>>& Entries()
{
    // Built on the first call and kept for the whole process, so both typed-entry benchmarks parse
    // the very same String objects.
    static const std::vector<Ref<String>> entries = [] {
        std::mt19937 rng(7);
        // The seed makes runs of one build repeatable. The standard leaves open how
        // uniform_int_distribution maps the generator's output and in which order the operands of
        // + are evaluated, so another compiler or library may produce other entries.
        auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
        std::vector<Ref<String>> v;
        v.reserve(kEntryCount);
        for (size_t i = 0; i < kEntryCount; ++i) {
            std::string text;
            // 10000 entries make 1250 rounds of eight: 5000 dates, 3750 times and 1250 texts that
            // are neither.
            switch (i % 8) {
            case 0:
            case 1:
                // Days stop at 28 so that the day exists in every month, February included; a
                // rejected entry is then never due to an impossible date.
                text = std::to_string(pick(1, 28)) + "/" + std::to_string(pick(1, 12)) + "/"
                    + std::to_string(pick(1950, 2049));
                break;
            case 2:
                text = std::to_string(pick(1, 28)) + "/" + std::to_string(pick(1, 12)) + "/"
                    + std::to_string(pick(10, 99));
                break;
            case 3:
                text = std::to_string(pick(1, 28)) + "/" + std::to_string(pick(1, 12));
                break;
            case 4:
                // Minutes start at 10 because to_string does not pad: five past nine would come
                // out as "9:5" rather than "9:05".
                text = std::to_string(pick(0, 23)) + ":" + std::to_string(pick(10, 59));
                break;
            case 5:
                text = std::to_string(pick(1, 12)) + ":" + std::to_string(pick(10, 59)) + (pick(0, 1) ? " pm" : " am");
                break;
            case 6:
                text = std::to_string(pick(0, 23)) + ":" + std::to_string(pick(10, 59)) + ":"
                    + std::to_string(pick(10, 59));
                break;
            default:
                text = pick(0, 1) ? "Total " + std::to_string(pick(1, 999)) : std::to_string(pick(1, 99999)) + ".5";
                break;
            }
            v.push_back(String::CreateFromLatin1(text));
        }
        return v;
    }();
    return entries;
}

// Region settings go through static calls on MobileHelper, so they are fixed here before a run
// instead of resting on whatever the process had set earlier.
void SetUpRegion()
{
    MobileHelper::SetLocaleSettings(u'/', u'-', u'.', u',', u',');
    MobileHelper::SetDefaultDateTimeFormats(
        KSTR("{d}/{m}/{yyyy}"), KSTR("{dddd}, {dd} {mmmm}, {yyyy}"), KSTR("{h}:{MM} {tt}"), KSTR("{h}:{MM}:{ss} {tt}"));
    MobileHelper::set_eDefaultDateOrderType(0);
}

void BM_TypedEntries_Grammar(benchmark::State& state)
{
    SetUpRegion();
    Ref<BNFNode> date = BNFBaseHelper::CreateBNFDate(false);
    Ref<BNFNode> time = BNFBaseHelper::CreateBNFTime(false);
    const std::vector<Ref<String>>& entries = Entries();
    int64_t recognised = 0;
    for (auto _ : state) {
        for (const Ref<String>& entry : entries) {
            ObjectRef format;
            RefPtr<Date> value = BNFBaseHelper::DateFromText(entry.get(), date.get(), &format);
            // The time grammar runs only when the date grammar returned null, so a recognised date
            // costs one parse while a time or plain text costs two.
            if (!value)
                value = BNFBaseHelper::TimeFromText(entry.get(), time.get(), &format);
            recognised += value ? 1 : 0;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * entries.size()));
    // The count grows over all iterations, so it is divided by iterations times entries: 8750
    // recognised in each pass of 10000 would show as 0.875.
    state.counters["recognised"] = benchmark::Counter(
        static_cast<double>(recognised) / static_cast<double>(state.iterations() * entries.size()));
}

void BM_TypedEntries_ICU(benchmark::State& state)
{
    UErrorCode status = U_ZERO_ERROR;
    // One status serves both opens, since ICU calls do nothing once it holds a failure; a single
    // check afterwards covers the pair. A length of -1 means the string ends at its NUL, and the
    // fixed UTC zone keeps the machine's own time zone out of the result.
    UDateFormat* dateFormat = udat_open(UDAT_PATTERN, UDAT_PATTERN, "en_GB", u"UTC", -1, u"d/M/y", -1, &status);
    UDateFormat* timeFormat = udat_open(UDAT_PATTERN, UDAT_PATTERN, "en_GB", u"UTC", -1, u"h:mm a", -1, &status);
    if (U_FAILURE(status)) {
        state.SkipWithError("ICU date formats unavailable");
        return;
    }
    udat_setLenient(dateFormat, true);
    udat_setLenient(timeFormat, true);
    const std::vector<Ref<String>>& entries = Entries();
    int64_t recognised = 0;
    for (auto _ : state) {
        for (const Ref<String>& entry : entries) {
            // The string's UTF-16 units are handed to ICU as they are, so no conversion is timed
            // on the peer's side.
            const UChar* text = reinterpret_cast<const UChar*>(entry->Characters());
            const int32_t length = static_cast<int32_t>(entry->Length());
            UErrorCode parseStatus = U_ZERO_ERROR;
            int32_t position = 0;
            UDate value = udat_parse(dateFormat, text, length, &position, &parseStatus);
            // udat_parse may succeed on a prefix and leave the rest unread. Comparing the position
            // with the length rejects that: "1/2/1950x" parsed up to the x would stop at 8 of 9.
            if (U_FAILURE(parseStatus) || position != length) {
                // Both values must be reset before the second try: ICU returns at once on a status
                // that already holds a failure, and position is also the place where parsing
                // starts.
                parseStatus = U_ZERO_ERROR;
                position = 0;
                value = udat_parse(timeFormat, text, length, &position, &parseStatus);
            }
            benchmark::DoNotOptimize(value);
            recognised += U_SUCCESS(parseStatus) && position == length ? 1 : 0;
        }
    }
    udat_close(dateFormat);
    udat_close(timeFormat);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * entries.size()));
    state.counters["recognised"] = benchmark::Counter(
        static_cast<double>(recognised) / static_cast<double>(state.iterations() * entries.size()));
}

// Worst cases of the engine itself.

struct ExpressionGrammar {
    // E := T "+" E | T "-" E | T, T := "(" E ")" | "n": every level of
    // parentheses is parsed three times over.
    Ref<BNFNode> e = BNFNode::Create(u"E", BNFNode::kNodeTypeAlternatives, false);
    // The rules refer to each other, so t goes into e first and only then receives the group that
    // contains e. For "(n)" with no operator behind it, the "+" and "-" alternatives each parse T
    // and fail on the missing operator before the plain T matches, which is where the factor of
    // three comes from.
    ExpressionGrammar()
    {
        Ref<BNFNode> t = BNFNode::Create(u"T", BNFNode::kNodeTypeAlternatives, false);
        for (char16_t op : { u'+', u'-' }) {
            Ref<BNFNode> binary = BNFNode::Create(u"BINARY", BNFNode::kNodeTypeSequence, false);
            binary->AddSubNode(t, BNFSubNodeHolder::kRepeatOnce, true, true);
            binary->AddCharSubNode(op, true);
            binary->AddSubNode(e, BNFSubNodeHolder::kRepeatOnce, true, true);
            e->AddSubNode(binary, BNFSubNodeHolder::kRepeatOnce, true, true);
        }
        e->AddSubNode(t, BNFSubNodeHolder::kRepeatOnce, true, true);
        Ref<BNFNode> group = BNFNode::Create(u"GROUP", BNFNode::kNodeTypeSequence, false);
        group->AddCharSubNode(u'(', true);
        group->AddSubNode(e, BNFSubNodeHolder::kRepeatOnce, true, true);
        group->AddCharSubNode(u')', true);
        t->AddSubNode(group, BNFSubNodeHolder::kRepeatOnce, true, true);
        t->AddCharSubNode(u'n', true);
        // Comes after every AddSubNode call, when the cycles through the binaries and the group
        // are complete.
        e->AddCircularReferences();
    }
    // The nodes lead back to e, and reference counting alone does not free a cycle, so it has to
    // be broken before e is released.
    ~ExpressionGrammar() { e->BreakCircularReferences(); }

    // Matches the whole text; reports whether it matched and how many steps
    // the match took.
    bool Match(const String& text, uint64_t& steps) const
    {
        // A new stream, stack and result for each call give every match the full budget, so
        // repeated calls with one text take the same number of steps.
        Ref<BNFStream> stream = BNFStream::Create(&text);
        // Must be read before matching, as the counter runs down: 1000 before and 940 after would
        // mean 60 steps.
        const uint64_t budget = stream->GetStepsLeft();
        BNFStack stack;
        Ref<BNFResult> result = BNFResult::Create();
        BNFParseState parseState(stream.get(), &stack, result.get(), 1, true);
        const bool matched = e->Match(parseState);
        steps = budget - stream->GetStepsLeft();
        return matched;
    }
};

// Nested parentheses: 3^depth without the budget. Small depths finish; from
// about 10 on the budget cuts the match.
void BM_Backtracking_NestedGroups(benchmark::State& state)
{
    const size_t depth = static_cast<size_t>(state.range(0));
    ExpressionGrammar grammar;
    // Depth 2 gives "((n))", that is 2 * depth + 1 units. The work grows far faster than the text:
    // 3^4 is 81 and 3^8 is 6561, while 3^40 is above 10^19.
    Ref<String> text = String::Create(std::u16string(depth, u'(') + u"n" + std::u16string(depth, u')'));
    uint64_t steps = 0;
    bool matched = false;
    for (auto _ : state)
        matched = grammar.Match(text, steps);
    state.counters["matched"] = matched ? 1 : 0;
    state.counters["steps"] = static_cast<double>(steps);
    // steps holds the count of one match only; this flag multiplies it by the number of iterations
    // before dividing by the time.
    state.counters["steps/s"]
        = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsIterationInvariantRate);
}

// A long flat sum "n+n+...+n": right recursion, so nesting grows with the
// length until the nesting cap cuts the match.
void BM_Backtracking_LongSum(benchmark::State& state)
{
    const size_t terms = static_cast<size_t>(state.range(0));
    ExpressionGrammar grammar;
    std::u16string input = u"n";
    // Starts at 1 because the first term is already there: three terms give "n+n+n", and 5000
    // terms give 9999 units.
    for (size_t i = 1; i < terms; ++i)
        input += u"+n";
    Ref<String> text = String::Create(input);
    uint64_t steps = 0;
    bool matched = false;
    for (auto _ : state)
        matched = grammar.Match(text, steps);
    state.counters["matched"] = matched ? 1 : 0;
    state.counters["steps"] = static_cast<double>(steps);
    // Two bytes per UTF-16 unit. The whole input is counted even when the match is cut early, so
    // compare this rate only between runs that matched.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size() * 2));
}

// Hostile date entries: long digit runs, floods of separators or white space.
void BM_HostileDateEntries(benchmark::State& state)
{
    SetUpRegion();
    Ref<BNFNode> date = BNFBaseHelper::CreateBNFDate(true);
    Ref<BNFNode> time = BNFBaseHelper::CreateBNFTime(true);
    const std::u16string spaces(100000, u' ');
    // The inputs hold 10000, 10000, 200005 and 200008 units. In the last two, the x that spoils
    // the entry stands behind all the white space, so it is not met until the spaces have been
    // passed.
    const std::u16string inputs[] = {
        std::u16string(10000, u'9'),
        std::u16string(10000, u'/'),
        u"1/" + spaces + u"2/" + spaces + u"x",
        u"10:30" + spaces + u"pm" + spaces + u"x",
    };
    std::vector<Ref<String>> texts;
    size_t units = 0;
    for (const std::u16string& input : inputs) {
        texts.push_back(String::Create(input));
        units += input.size();
    }
    for (auto _ : state) {
        for (const Ref<String>& text : texts) {
            // Unlike the typed-entry run, both grammars get every text whatever the first
            // returned, yet its bytes are counted once. DoNotOptimize keeps the otherwise unused
            // results alive.
            benchmark::DoNotOptimize(BNFBaseHelper::DateFromText(text.get(), date.get(), nullptr));
            benchmark::DoNotOptimize(BNFBaseHelper::TimeFromText(text.get(), time.get(), nullptr));
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * units * 2));
}

} // namespace

BENCHMARK(BM_TypedEntries_Grammar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedEntries_ICU)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Backtracking_NestedGroups)->Arg(4)->Arg(8)->Arg(40)->Arg(990)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Backtracking_LongSum)->Arg(100)->Arg(900)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostileDateEntries)->Unit(benchmark::kMillisecond);
