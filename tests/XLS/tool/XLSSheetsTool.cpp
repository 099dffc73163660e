// Applies sheet edits to an XLS file through the record-level workbook and
// saves it, for tests/readers/xls_sheet_edits_xlrd.py and the LibreOffice
// check of the same files.
//
//   kelmo_xls_sheets IN OUT [OP]...
//
// OP: new:INDEX:NAME, delete:INDEX, move:FROM:TO, rename:INDEX:NAME,
// display:INDEX. Names are UTF-8. Exits 1 with one line when IN does not
// read or an edit is refused.

#include "Engine/XLS/XLSDocument.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // A name may hold colons: only the first two separate.
    while (parts.size() < 2) {
        size_t at = text.find(':', start);
        if (at == std::string::npos)
            break;
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

bool Apply(XLSDocument& document, const std::string& op)
{
    std::vector<std::string> p = Split(op);
    auto number = [&](size_t i) { return static_cast<uint32_t>(std::stoul(p.at(i))); };
    if (p[0] == "new" && p.size() == 3)
        return document.NewWorksheet(String::CreateFromUTF8Lossy(p[2]).get(), number(1));
    if (p[0] == "delete" && p.size() == 2)
        return document.DeleteSheet(number(1));
    if (p[0] == "move" && p.size() == 3)
        return document.MoveSheet(number(1), number(2));
    if (p[0] == "rename" && p.size() == 3)
        return document.RenameSheet(number(1), String::CreateFromUTF8Lossy(p[2]).get());
    if (p[0] == "display" && p.size() == 2)
        return document.DisplaySheet(number(1));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: kelmo_xls_sheets IN OUT [OP]...\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Ref<Data> data = Data::Create(std::move(bytes));
    Ref<XLSDocument> document = XLSDocument::Create();
    if (!document->ReadFromData(data.get())) {
        std::fprintf(stderr, "%s: %s\n", argv[1], document->GetFailureReason().c_str());
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        bool applied = false;
        try {
            applied = Apply(*document, argv[i]);
        } catch (const std::exception&) {
        }
        if (!applied) {
            std::fprintf(stderr, "%s: refused\n", argv[i]);
            return 1;
        }
    }
    RefPtr<Data> written = document->WriteToData();
    if (!written) {
        std::fprintf(stderr, "%s: not saved: %s\n", argv[1], document->GetFailureReason().c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(written->Bytes()), static_cast<std::streamsize>(written->Length()));
    return out ? 0 : 1;
}
