// Opens each listed file through the app's reader entry points and writes
// what dataFromDocument saves, for tests/readers/adaptors_roundtrip.py.
// Usage: kelmo_adaptor_roundtrip OUTDIR < JOBS, one "FORMAT\tPATH" a line
// (FORMAT docx, xlsx or pptx). Prints, a line each:
//   PATH\topened\tSAVED       the saved copy
//   PATH\tunopened\tCODE      the reader's error code (hexadecimal)
//   PATH\tunsaved\tCODE       opened, but the save failed

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "Engine/Document/Document1.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Spreadsheet/Workbook.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

using namespace kelmo;

namespace {

// Takes jobs from standard input one at a time, opens each file with the reader for its format,
// saves it straight back to memory and writes the bytes into the output folder. The reader and the
// writer of a job share one error object, so the code that Hex prints comes from whichever of them
// failed. A failed job doesn't end the run or change the exit status, so the caller has to go by
// the printed lines.
std::string Hex(int32_t code)
{
    char text[16];
    // The cast makes a negative code print as its 32-bit pattern: -1 gives FFFFFFFF.
    std::snprintf(text, sizeof text, "%X", unsigned(code));
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: kelmo_adaptor_roundtrip OUTDIR < JOBS\n";
        return 2;
    }
    const std::string folder = argv[1];
    std::string line;
    // Counts saved copies, not jobs. If the first of two docx jobs fails, the second is saved as
    // 0.docx. Numbering also keeps apart inputs that share a file name.
    size_t count = 0;
    while (std::getline(std::cin, line)) {
        // Only the first tab divides the line, so a path may hold tabs itself. A line without one
        // is passed over and prints nothing.
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const std::string format = line.substr(0, tab);
        const std::string path = line.substr(tab + 1);
        Ref<ErrorOb> error = ErrorOb::Create();
        // These two outlive the branches below, where the document itself is released at the
        // closing brace.
        RefPtr<Data> saved;
        bool opened = false;
        if (format == "docx") {
            RefPtr<Document1> document = QuvAdaptors::DOCXReaderWriter::documentFromFile(path, error.get(), nullptr);
            opened = bool(document);
            if (document)
                saved = QuvAdaptors::DOCXReaderWriter::dataFromDocument(document.get(), error.get(), nullptr);
        } else if (format == "xlsx") {
            RefPtr<Workbook> workbook = QuvAdaptors::XLSXReaderWriter::documentFromFile(path, error.get(), nullptr);
            opened = bool(workbook);
            if (workbook)
                saved = QuvAdaptors::XLSXReaderWriter::dataFromDocument(workbook.get(), error.get(), nullptr);
        } else if (format == "pptx") {
            RefPtr<PresentationDocument> deck
                = QuvAdaptors::PPTXReaderWriter::documentFromFile(path, error.get(), nullptr);
            opened = bool(deck);
            if (deck)
                saved = QuvAdaptors::PPTXReaderWriter::dataFromDocument(deck.get(), error.get(), nullptr);
        } else {
            continue;
        }
        // This test has to come before the one on saved, which is null in both cases.
        if (!opened) {
            std::cout << path << "\tunopened\t" << Hex(error->GetErrorCode()) << "\n";
            continue;
        }
        if (!saved) {
            std::cout << path << "\tunsaved\t" << Hex(error->GetErrorCode()) << "\n";
            continue;
        }
        const std::string out = folder + "/" + std::to_string(count++) + "." + format;
        // The stream is a temporary, closed at the end of the statement, so the copy is written
        // out before the line naming it. The folder has to exist already, as a stream creates
        // none.
        std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(saved->Bytes()), saved->Length());
        std::cout << path << "\topened\t" << out << "\n";
    }
    return 0;
}
