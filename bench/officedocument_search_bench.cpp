// The word-processing search: 100 searches, one term each, over a text of
// 20,000 paragraphs (about 1M characters), each search flattening the
// paragraphs with their boundaries as the search walk does and collecting
// every occurrence in document order. Peer, in the same run: Python's
// re.finditer(re.escape(term), paragraph, re.IGNORECASE) over the same
// paragraphs (/usr/bin/python3, timed inside Python, its start-up excluded).
//
//   build/bench/bench/officedocument_search_bench --benchmark_counters_tabular=true
//
// BM_Search100TermsKelmoPrepared is the search alone, the paragraphs having
// been flattened once beforehand, as Python's paragraphs are read once.
// matches is the number of occurrences found by the 100 searches; the rows
// must agree.

#include "Engine/OfficeDocument/OfficeDocumentHelper.h"
#include "Platform/Foundation/Unicode.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace kelmo;

namespace {

constexpr int kSearchParagraphs = 20000;
constexpr int kSearchTerms = 100;

// One generator feeds the vocabulary, the paragraphs and the terms in that order, so an extra or
// missing draw changes what is built after it, and with it the match count.
struct SearchCorpus {
    std::vector<std::u16string> paragraphs;
    std::vector<std::u16string> terms;

    SearchCorpus()
    {
        // Words of 2 to 9 letters from a fixed generator; some capitalised.
        uint32_t state = 20240601;
        // A linear congruential step modulo 2^32 through unsigned wrap-around. The low 8 bits are
        // dropped because with such a modulus they repeat in short cycles, which the small
        // remainders taken below would pick up.
        auto next = [&state]() {
            state = state * 1103515245u + 12345u;
            return state >> 8;
        };
        std::vector<std::u16string> vocabulary;
        for (int i = 0; i < 2000; ++i) {
            std::u16string word;
            const uint32_t length = 2 + next() % 8;
            for (uint32_t k = 0; k < length; ++k)
                word.push_back(char16_t(u'a' + next() % 26));
            vocabulary.push_back(word);
        }
        size_t total = 0;
        for (int p = 0; p < kSearchParagraphs; ++p) {
            std::u16string text;
            // The limit is drawn again at every test, between 45 and 54. A text of 53 can still
            // take a space and nine letters, so with the final full stop a paragraph has 46 to 64
            // characters.
            while (text.size() < 45 + next() % 10) {
                // A copy, so that capitalising it leaves the vocabulary as it is. Subtracting 32
                // turns a to z into A to Z.
                std::u16string word = vocabulary[next() % vocabulary.size()];
                if (next() % 7 == 0)
                    word[0] = char16_t(word[0] - 32);
                text += (text.empty() ? u"" : u" ") + word;
            }
            text += u".";
            total += text.size();
            paragraphs.push_back(text);
        }
        // Terms: vocabulary words in mixed case, a few absent.
        for (int t = 0; t < kSearchTerms; ++t) {
            // Every tenth term is made up and draws nothing from the generator. Index 9 gives
            // qzxvj, which the next step turns into QZXVJ, as 9 is also a multiple of 3.
            std::u16string term = t % 10 == 9 ? u"qzxv" + std::u16string(1, char16_t(u'a' + t % 26))
                                              : vocabulary[next() % vocabulary.size()];
            if (t % 3 == 0)
                term = Unicode::ToUpper(term);
            terms.push_back(term);
        }
        (void)total;
    }
};

const SearchCorpus& SharedSearchCorpus()
{
    static SearchCorpus corpus;
    return corpus;
}

// nodes holds references to the paragraph strings whose raw pointers go to TextBoundary::Create,
// so they live as long as the boundaries kept beside them.
struct FlattenedParagraphs {
    std::vector<Ref<String>> nodes;
    OfficeDocumentHelper::TextBoundaries boundaries;
    RefPtr<String> text;
};

FlattenedParagraphs Flatten(const std::vector<std::u16string>& paragraphs)
{
    FlattenedParagraphs flattened;
    std::u16string flat;
    uint64_t glyph = 0;
    for (const std::u16string& p : paragraphs) {
        flattened.nodes.push_back(String::Create(p));
        // The boundary must be made before p is appended, while flat.size() is still the
        // paragraph's start. "Ab." and "Cd." give "Ab. Cd. " with boundaries at 0 and 4. glyph
        // advances by the same amounts, the added space included.
        flattened.boundaries.push_back(
            TextBoundary::Create(uint32_t(flat.size()), nullptr, flattened.nodes.back().get(), glyph));
        flat += p;
        flat.push_back(u' ');
        glyph += p.size() + 1;
    }
    flattened.text = String::Create(std::move(flat));
    return flattened;
}

// Criteria and selections are new for each call, so the size returned is the count for this term
// alone.
size_t SearchFlattened(const FlattenedParagraphs& flattened, const std::u16string& term)
{
    Ref<String> search = String::Create(term);
    Ref<OfficeSearchCriteria> criteria = OfficeDocumentHelper::CreateSearchCriteria(search.get(), true);
    OfficeDocumentHelper::TextSelections selections;
    OfficeDocumentHelper::AddTextSelections(criteria.get(), flattened.text.get(), selections, flattened.boundaries);
    return selections.size();
}

size_t SearchOnce(const std::vector<std::u16string>& paragraphs, const std::u16string& term)
{
    return SearchFlattened(Flatten(paragraphs), term);
}

void BM_Search100TermsKelmoPrepared(benchmark::State& state)
{
    const SearchCorpus& corpus = SharedSearchCorpus();
    const FlattenedParagraphs flattened = Flatten(corpus.paragraphs);
    size_t matches = 0;
    for (auto _ : state) {
        // Cleared per pass, so the counter shows the matches of one run over the terms and can be
        // compared with Python's.
        matches = 0;
        for (const std::u16string& term : corpus.terms)
            matches += SearchFlattened(flattened, term);
        benchmark::DoNotOptimize(matches);
    }
    state.counters["matches"] = double(matches);
}

void BM_Search100TermsKelmo(benchmark::State& state)
{
    const SearchCorpus& corpus = SharedSearchCorpus();
    size_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (const std::u16string& term : corpus.terms)
            matches += SearchOnce(corpus.paragraphs, term);
        benchmark::DoNotOptimize(matches);
    }
    state.counters["matches"] = double(matches);
}

// Writes the paragraphs and terms for Python, runs its loop once per
// iteration inside one process and takes the time Python measured.
void BM_Search100TermsPythonFinditer(benchmark::State& state)
{
    const SearchCorpus& corpus = SharedSearchCorpus();
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char dir[] = "/tmp/kelmo-search-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string base(dir);
    // One item per line works because the texts hold no line breaks. The last line ends in one
    // too, which is why the script drops the empty piece after it with [:-1].
    auto writeLines = [](const std::string& path, const std::vector<std::u16string>& lines) {
        std::ofstream out(path, std::ios::binary);
        for (const std::u16string& line : lines)
            out << Unicode::EncodeUTF8(line) << '\n';
    };
    writeLines(base + "/paragraphs.txt", corpus.paragraphs);
    writeLines(base + "/terms.txt", corpus.terms);
    const std::string script = base + "/search.py";
    {
        // The enclosing block closes the stream, which flushes the script to its file before
        // Python is started.
        std::ofstream out(script);
        out << "import re, sys, time\n"
               "paras = open(sys.argv[1], encoding='utf-8').read().split('\\n')[:-1]\n"
               "terms = open(sys.argv[2], encoding='utf-8').read().split('\\n')[:-1]\n"
               "runs = int(sys.argv[3])\n"
               "for _ in range(runs):\n"
               "    t = time.perf_counter()\n"
               "    found = []\n"
               "    for term in terms:\n"
               "        pattern = re.escape(term)\n"
               "        for i, p in enumerate(paras):\n"
               "            for m in re.finditer(pattern, p, re.IGNORECASE):\n"
               "                found.append((i, m.start(), m.end() - m.start()))\n"
               "    print(time.perf_counter() - t, len(found), flush=True)\n";
    }
    const int runs = 5;
    const std::string command
        = "/usr/bin/python3 " + script + " " + base + "/paragraphs.txt " + base + "/terms.txt " + std::to_string(runs);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        state.SkipWithError("cannot run /usr/bin/python3");
        return;
    }
    std::vector<std::pair<double, double>> times;
    double seconds = 0, matches = 0;
    // Reads one pair per run, seconds and match count, until the output ends or does not parse. If
    // Python fails at the start, times stays empty and the benchmark is skipped below.
    while (std::fscanf(pipe, "%lf %lf", &seconds, &matches) == 2)
        times.emplace_back(seconds, matches);
    pclose(pipe);
    std::string cleanup = "rm -rf " + base;
    // The empty branch uses up the result: a folder that cannot be removed does not affect the
    // benchmark.
    if (std::system(cleanup.c_str()) != 0) { }
    if (times.empty()) {
        state.SkipWithError("python3 gave no timings");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        // Nothing is searched here: Python has finished, and each iteration hands over one
        // recorded time. The modulo starts again from the first if fewer were read than there are
        // iterations.
        state.SetIterationTime(times[i % times.size()].first);
        ++i;
    }
    state.counters["matches"] = times.back().second;
}

} // namespace

BENCHMARK(BM_Search100TermsKelmo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search100TermsKelmoPrepared)->Unit(benchmark::kMillisecond);
// UseManualTime reports the times set in the loop instead of the clock around it. The 5 iterations
// match runs, so each measured time counts once.
BENCHMARK(BM_Search100TermsPythonFinditer)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
