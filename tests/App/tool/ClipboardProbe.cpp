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

#include "App/Classes/CoreTextScrollView.h"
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
#include <string>
#include <vector>

using namespace kelmo;

namespace {

struct View {
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<CoreTextScrollView> view;
    explicit View(Document1& document)
    {
        view = CoreTextScrollView::initWithFrame(harness.window().bounds());
        view->SetDocument(document);
        harness.window().addSubview(*view);
        view->setPage(0);
        view->loadPage(0);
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

int Copy(const std::string& path, int count)
{
    RefPtr<Data> bytes = FileManager::ReadFileData(path, uint64_t(1) << 28);
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    RefPtr<Document1> document
        = bytes ? DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), ui.get()) : nullptr;
    if (!document || !document->GetDocumentContent()) {
        std::fprintf(stderr, "%s: cannot be opened\n", path.c_str());
        return 1;
    }
    DocumentContent& content = *document->GetDocumentContent();
    // The top-level paragraphs' starts, and the document's end after them.
    std::vector<uint32_t> starts;
    for (uint32_t s = 0; s < content.GetChildSlotCount(); ++s) {
        BaseChildObject1* section = content.GetChildSlot(s);
        for (uint32_t i = 0; section && i < section->GetChildSlotCount(); ++i)
            if (BaseChildObject1* child = section->GetChildSlot(i); child && child->IsKind(NodeKind::Paragraph))
                starts.push_back(child->GetGlyphOffset());
    }
    // A selection ends at most before the document's last mark.
    RefPtr<DocumentPosition> last = document->GetStartPosition();
    if (!last)
        return 1;
    last->MoveToEnd();
    starts.push_back(uint32_t(last->GetGlyphOffset()));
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

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "copy")
        return Copy(args[1], std::max(1, std::atoi(args[2].c_str())));
    if (args.size() == 3 && args[0] == "picture")
        return Picture(args[1], args[2]);
    std::fprintf(stderr, "usage: kelmo_clipboard_probe copy FILE N | picture IN OUT\n");
    return 2;
}
