// Saves a new DOC document holding a table row of each given width between
// two paragraphs, for tests/interop/doc_save_libreoffice.py.
//
//   kelmo_doc_new_rows OUT COLUMNS...
//
// Row R's cells read "rR cC" (1-based). Exits 1 with one line when a width
// is refused or the file cannot be written.

#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOC/DocHelper.h"
#include "Platform/Foundation/Data.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace kelmo;

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: kelmo_doc_new_rows OUT COLUMNS...\n");
        return 2;
    }
    std::vector<std::u16string> paragraphs { u"Before the rows" };
    for (int a = 2; a < argc; ++a) {
        const int columns = std::atoi(argv[a]);
        std::u16string row;
        for (int c = 1; c <= columns; ++c) {
            for (char ch : "r" + std::to_string(a - 1) + " c" + std::to_string(c))
                row += static_cast<char16_t>(ch);
            row += DocHelper::kCellMark;
        }
        paragraphs.push_back(row);
    }
    paragraphs.push_back(u"After the rows");
    std::string reason;
    RefPtr<DOCDocument> document = DocHelper::NewDocument(paragraphs, &reason);
    RefPtr<Data> bytes
        = document ? DocHelper::WriteDOCDocumentToDOCData(*document, nullptr, nullptr, &reason) : nullptr;
    if (!bytes) {
        std::fprintf(stderr, "not saved: %s\n", reason.c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes->Bytes()), static_cast<std::streamsize>(bytes->Length()));
    if (!out.flush()) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
