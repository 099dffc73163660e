// kelmo_function_texts_generator OUT: writes the "Spreadsheet_functions"
// table from the hand-written rows, each example's result computed by the
// engine. Fails, writing nothing, when an example does not evaluate.

#include "App/Generators/SpreadsheetFunctionTexts.h"
#include "Platform/Foundation/AtomicFileWriter.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelmo_function_texts_generator OUT.strings\n");
        return 2;
    }
    std::vector<std::string> problems;
    const std::string text = kelmo::SpreadsheetFunctionTexts::StringsFile(&problems);
    for (const std::string& problem : problems)
        std::fprintf(stderr, "kelmo_function_texts_generator: %s\n", problem.c_str());
    if (!problems.empty())
        return 1;
    kelmo::AtomicFileWriter writer(argv[1], kelmo::AtomicFileWriter::Content::Plain);
    if (writer.Failed() || !writer.Write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()))
        || !writer.Commit()) {
        std::fprintf(stderr, "kelmo_function_texts_generator: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
