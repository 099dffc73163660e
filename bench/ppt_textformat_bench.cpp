// The style runs of PPT text blocks decoded (read into their paragraph and
// character exceptions): every style atom of each deck named in
// KELMO_PPT_BENCH_FILES (colon-separated; bench/ppt_textformat_bench.py names
// the 500-slide deck and times catppt's and LibreOffice's processes on it),
// each read after a text atom of its block's length; and one synthetic block
// of 2N characters in N paragraph and N character runs, N up to 50,000
// (linear in the runs: the runs are sized from the text once, each run read
// once).

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/PPT/PPTReadWriteHelper.h"
#include "Engine/PPT/PPTTextAtoms.h"
#include "Engine/PPT/StyleTextPropAtom.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

struct Block {
    uint32_t offset;
    uint32_t textBytes;
    bool chars;
};

struct Deck {
    std::string name;
    std::vector<uint8_t> document;
    std::vector<Block> blocks;
};

uint32_t U32(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// Every style atom of the stream, with the length of the text atom before
// it among its siblings, found by walking the record headers.
void Walk(const std::vector<uint8_t>& doc, size_t at, size_t end, std::vector<Block>& blocks, int depth)
{
    uint32_t textBytes = 0;
    bool chars = false;
    while (depth < 64 && at + 8 <= end) {
        uint16_t verInstance = static_cast<uint16_t>(doc[at] | doc[at + 1] << 8);
        uint16_t type = static_cast<uint16_t>(doc[at + 2] | doc[at + 3] << 8);
        uint32_t length = U32(doc, at + 4);
        if (length > end - at - 8)
            return;
        if (type == TextCharsAtom::kRecType || type == TextBytesAtom::kRecType) {
            textBytes = length;
            chars = type == TextCharsAtom::kRecType;
        } else if (type == StyleTextPropAtom::kRecType) {
            blocks.push_back({ static_cast<uint32_t>(at), textBytes, chars });
        } else if ((verInstance & 0xF) == 0xF && type != 0x0428) {
            Walk(doc, at + 8, at + 8 + length, blocks, depth + 1);
        }
        at += 8 + length;
    }
}

std::vector<Deck> LoadDecks()
{
    std::vector<Deck> decks;
    const char* list = std::getenv("KELMO_PPT_BENCH_FILES");
    std::string all = list ? list : "";
    for (size_t at = 0; at < all.size();) {
        size_t end = all.find(':', at);
        std::string path = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? all.size() : end + 1;
        Ref<String> name = String::CreateFromUTF8Lossy(path);
        RefPtr<CompoundFile> file = CompoundFileHelper::ReadCompoundFile(name.get());
        Ref<String> streamName = String::Create(u"\\PowerPoint Document");
        auto* stream
            = file ? dynamic_cast<CompoundFileStream*>(file->FindCompoundFileObject(streamName.get())) : nullptr;
        if (!stream || !CompoundFileHelper::LoadCompoundFileStream(*file, *stream))
            continue;
        Deck deck { path.substr(path.rfind('/') + 1),
            std::vector<uint8_t>(stream->GetBytes(), stream->GetBytes() + stream->GetDataLength()), {} };
        Walk(deck.document, 0, deck.document.size(), deck.blocks, 0);
        decks.push_back(std::move(deck));
    }
    return decks;
}

// Reads one style atom at offset after a text atom of textBytes bytes.
bool ReadBlock(const std::vector<uint8_t>& bytes, uint32_t offset, uint32_t textBytes, bool chars, size_t& runs)
{
    Ref<PPTReadWriteHelper> state = PPTReadWriteHelper::Create();
    Ref<TextCharsAtom> charsAtom = TextCharsAtom::Create();
    Ref<TextBytesAtom> bytesAtom = TextBytesAtom::Create();
    if (chars) {
        charsAtom->SetData(std::vector<uint8_t>(textBytes, 'a'));
        state->m_pCurrentTextCharsAtom = charsAtom.get();
    } else {
        bytesAtom->SetData(std::vector<uint8_t>(textBytes, 'a'));
        state->m_pCurrentTextBytesAtom = bytesAtom.get();
    }
    Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    in->SetOffset(offset);
    Ref<StyleTextPropAtom> atom = StyleTextPropAtom::Create();
    if (!atom->ReadFromStream(in.get(), state.get()))
        return false;
    runs += atom->rgTextPFRun.size() + atom->rgTextCFRun.size();
    return true;
}

void BM_DeckStyleRuns(benchmark::State& state, const Deck* deck)
{
    size_t runs = 0;
    for (auto _ : state) {
        runs = 0;
        for (const Block& block : deck->blocks) {
            if (!ReadBlock(deck->document, block.offset, block.textBytes, block.chars, runs)) {
                state.SkipWithError("a style atom failed to read");
                return;
            }
        }
        benchmark::DoNotOptimize(runs);
    }
    state.counters["blocks"] = static_cast<double>(deck->blocks.size());
    state.counters["runs"] = static_cast<double>(runs);
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void BM_SyntheticBlock(benchmark::State& state)
{
    uint32_t runs = static_cast<uint32_t>(state.range(0));
    // N paragraph runs of 2 characters, each centred; N character runs, each
    // bold at 18 points; the last of each covers the final mark too.
    std::vector<uint8_t> body;
    for (uint32_t i = 0; i < runs; ++i) {
        Put32(body, i + 1 == runs ? 3 : 2);
        body.insert(body.end(), { 0, 0 });
        Put32(body, 1u << 11);
        body.insert(body.end(), { 1, 0 });
    }
    for (uint32_t i = 0; i < runs; ++i) {
        Put32(body, i + 1 == runs ? 3 : 2);
        Put32(body, 1u | 1u << 17);
        body.insert(body.end(), { 1, 0, 18, 0 });
    }
    std::vector<uint8_t> record { 0, 0, 0xA1, 0x0F };
    Put32(record, static_cast<uint32_t>(body.size()));
    record.insert(record.end(), body.begin(), body.end());
    size_t read = 0;
    for (auto _ : state) {
        read = 0;
        if (!ReadBlock(record, 0, 4 * runs, true, read)) {
            state.SkipWithError("the block failed to read");
            return;
        }
    }
    state.SetComplexityN(runs);
    state.counters["runs"] = static_cast<double>(read);
}
BENCHMARK(BM_SyntheticBlock)->RangeMultiplier(10)->Range(500, 50000)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    static std::vector<Deck> decks = LoadDecks();
    for (const Deck& deck : decks)
        benchmark::RegisterBenchmark(("BM_DeckStyleRuns/" + deck.name).c_str(), BM_DeckStyleRuns, &deck)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
