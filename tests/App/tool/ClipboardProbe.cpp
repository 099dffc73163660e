// What the word-processing page view puts on and takes from the pasteboard,
// for tests/interop/clipboard_text_libreoffice.py:
//   kelmo_clipboard_probe copy FILE N     for each run of N whole top-level
//                                         paragraphs of the DOCX body (the
//                                         last without the document's final
//                                         mark, which no selection holds),
//                                         its first paragraph's index, a tab
//                                         and the hex of the copied plain text
//   kelmo_clipboard_probe picture IN OUT  pastes the picture file IN (by its
//                                         extension's type) into a new
//                                         document and writes the floating
//                                         picture's bytes to OUT
//   kelmo_clipboard_probe script FILE SEEDS DIR
//                                         for each seed 1..SEEDS, a seeded
//                                         run of copies, cuts and pastes of
//                                         whole top-level paragraphs within
//                                         FILE and into a new second
//                                         document, both saved as
//                                         DIR/SEED.docx and DIR/SEED-second.docx;
//                                         each step printed as SEED, op and
//                                         its paragraph indexes, tab-separated

#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/DocumentObjectContainer1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UITestHarness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

struct View {
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<CoreTextScrollView> view;
    explicit View(Document1& document)
    {
        view = DocumentScreens::pageView(
            document, { .frame = harness.window().bounds(), .parent = &harness.window(), .loadedPages = 1 });
    }
};

std::string Hex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

RefPtr<Document1> Open(const std::string& path)
{
    RefPtr<Data> bytes = FileManager::ReadFileData(path, uint64_t(1) << 28);
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    RefPtr<Document1> document
        = bytes ? DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), ui.get()) : nullptr;
    if (!document || !document->GetDocumentContent()) {
        std::fprintf(stderr, "%s: cannot be opened\n", path.c_str());
        return nullptr;
    }
    return document;
}

// The top-level paragraphs' starts, then the document's end: a selection
// ends at most before the document's last mark.
std::vector<uint32_t> ParagraphStarts(Document1& document)
{
    DocumentContent& content = *document.GetDocumentContent();
    std::vector<uint32_t> starts;
    for (uint32_t s = 0; s < content.GetChildSlotCount(); ++s) {
        BaseChildObject1* section = content.GetChildSlot(s);
        for (uint32_t i = 0; section && i < section->GetChildSlotCount(); ++i)
            if (BaseChildObject1* child = section->GetChildSlot(i); child && child->IsKind(NodeKind::Paragraph))
                starts.push_back(child->GetGlyphOffset());
    }
    RefPtr<DocumentPosition> last = document.GetStartPosition();
    if (!last)
        return {};
    last->MoveToEnd();
    starts.push_back(uint32_t(last->GetGlyphOffset()));
    return starts;
}

int Copy(const std::string& path, int count)
{
    RefPtr<Document1> document = Open(path);
    if (!document)
        return 1;
    DocumentContent& content = *document->GetDocumentContent();
    const std::vector<uint32_t> starts = ParagraphStarts(*document);
    if (starts.empty())
        return 1;
    View shown(*document);
    for (size_t k = 0; k + size_t(count) < starts.size(); ++k) {
        shown.view->selectRange(*DocumentRange::Create(&content, int32_t(starts[k]), int32_t(starts[k + count])));
        UIPasteboard::generalPasteboard().setItems({});
        shown.view->copy();
        std::printf("%zu\t%s\n", k, Hex(UIPasteboard::generalPasteboard().string().value_or("")).c_str());
    }
    return 0;
}

int Picture(const std::string& in, const std::string& out)
{
    RefPtr<Data> bytes = FileManager::ReadFileData(in, 1 << 26);
    const std::string extension = in.substr(in.rfind('.') + 1);
    const char* type = extension == "png" ? UIPasteboard::kTypePNG
        : extension == "gif"              ? UIPasteboard::kTypeGIF
        : extension == "bmp"              ? UIPasteboard::kTypeBMP
                                          : UIPasteboard::kTypeJPEG;
    if (!bytes)
        return 1;
    Ref<Document1> document = Document1::Create();
    if (auto* section = dynamic_cast<DocumentObjectContainer1*>(document->GetDocumentContent()->GetChildSlot(0)))
        section->EnsureHasAParagraph();
    View shown(*document);
    UIPasteboard::generalPasteboard().setData(Ref<Data>(*bytes), type);
    shown.view->selectRange(*DocumentRange::Create(document->GetDocumentContent(), 0, 0));
    shown.view->paste();
    std::vector<BaseChildObject1*> work { document->GetDocumentContent() };
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        if (node->IsKind(NodeKind::ObjectAnchor)) {
            auto* image = dynamic_cast<KelmoImage*>(static_cast<ObjectAnchor*>(node)->GetFloatingItem()->GetGraphic());
            Data* data = image && image->GetImageAttributes() ? image->GetImageAttributes()->GetData() : nullptr;
            if (!data)
                return 1;
            std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(data->Bytes()), data->Length());
            return 0;
        }
        for (uint32_t i = 0; i < node->GetChildSlotCount(); ++i)
            if (BaseChildObject1* child = node->GetChildSlot(i))
                work.push_back(child);
    }
    std::fprintf(stderr, "%s: no picture was pasted\n", in.c_str());
    return 1;
}

bool Save(Document1& document, const std::string& path)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(&document, error.get(), ui.get());
    if (!saved) {
        std::fprintf(stderr, "%s: the writer failed (code %d)\n", path.c_str(), int(error->GetErrorCode()));
        return false;
    }
    int failure = 0;
    if (!FileManager::WriteAtomically(path, std::span<const uint8_t>(saved->Bytes(), saved->Length()),
            AtomicFileWriter::Content::Plain, &failure)) {
        std::fprintf(stderr, "%s: not written (errno %d)\n", path.c_str(), failure);
        return false;
    }
    return true;
}

// One seed's run: steps of copy or cut of a whole-paragraph range of the
// first document, or a paste at a paragraph's start in either document.
int Script(const std::string& path, unsigned seed, const std::string& dir)
{
    RefPtr<Document1> first = Open(path);
    if (!first)
        return 1;
    Ref<Document1> second = DOCXReaderWriter::NewDocumentForDOCX();
    // Both views in one window, as two open documents share the pasteboard.
    UITestHarness harness { UIScreenProfile::Tablet() };
    auto show = [&](Document1& document) {
        RefPtr<CoreTextScrollView> view = DocumentScreens::pageView(
            document, { .frame = harness.window().bounds(), .parent = &harness.window(), .loadedPages = 1 });
        return view;
    };
    RefPtr<CoreTextScrollView> firstView = show(*first);
    RefPtr<CoreTextScrollView> secondView = show(*second);
    std::mt19937 rng(seed);
    auto below = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
    UIPasteboard::generalPasteboard().setItems({});
    bool held = false;
    bool pastedSecond = false;
    for (int step = 0; step < 6; ++step) {
        const std::vector<uint32_t> starts = ParagraphStarts(*first);
        // starts holds every paragraph's start and the end: a range takes
        // whole paragraphs but never the last.
        const size_t paragraphs = starts.size() - 1;
        if (paragraphs < 2)
            break;
        // Every run pastes into the second document at least once.
        const int op = !held ? int(below(2)) : step == 5 && !pastedSecond ? 3 : int(below(4));
        pastedSecond = pastedSecond || op == 3;
        if (op < 2) {
            const size_t i = below(paragraphs - 1);
            const size_t n = 1 + below(std::min<size_t>(3, paragraphs - 1 - i));
            firstView->selectRange(
                *DocumentRange::Create(first->GetDocumentContent(), int32_t(starts[i]), int32_t(starts[i + n])));
            if (op == 0)
                firstView->copy();
            else
                firstView->cut();
            held = true;
            std::printf("%u\t%s\t%zu\t%zu\n", seed, op == 0 ? "copy" : "cut", i, n);
        } else {
            Document1& target = op == 2 ? *first : *second;
            CoreTextScrollView& view = op == 2 ? *firstView : *secondView;
            const std::vector<uint32_t> at = op == 2 ? starts : ParagraphStarts(*second);
            if (at.size() < 2)
                return 1;
            const size_t j = below(at.size() - 1);
            view.selectRange(*DocumentRange::Create(target.GetDocumentContent(), int32_t(at[j]), int32_t(at[j])));
            view.paste();
            std::printf("%u\t%s\t%zu\n", seed, op == 2 ? "paste" : "paste-second", j);
        }
    }
    const std::string stem = dir + "/" + std::to_string(seed);
    if (!Save(*first, stem + ".docx") || !Save(*second, stem + "-second.docx")) {
        std::fprintf(stderr, "%s: seed %u not saved\n", path.c_str(), seed);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "copy")
        return Copy(args[1], std::max(1, std::atoi(args[2].c_str())));
    if (args.size() == 3 && args[0] == "picture")
        return Picture(args[1], args[2]);
    if (args.size() == 4 && args[0] == "script") {
        const int seeds = std::atoi(args[2].c_str());
        for (int seed = 1; seed <= seeds; ++seed)
            if (Script(args[1], unsigned(seed), args[3]) != 0)
                return 1;
        return 0;
    }
    std::fprintf(stderr, "usage: kelmo_clipboard_probe copy FILE N | picture IN OUT | script FILE SEEDS DIR\n");
    return 2;
}
