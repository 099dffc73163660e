// Whole-process comparisons of the XML reader (see bench/README.md): writes
// the benchmark's worksheet part to a file, and reads a file into a tree and
// writes it back (compact, to standard output) with pugixml, the peer of
// `kelmo xml FILE`, or with our reader alone.
//
//   xml_sheet_tool sheet ROWS FILE
//   xml_sheet_tool pugixml FILE
//   xml_sheet_tool read FILE

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLHelper.h"

#include "XMLBenchSheet.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#if defined(KELMO_BENCH_PUGIXML)
#include <pugixml.hpp>
#endif

int main(int argc, char** argv)
{
    std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "sheet" && argc == 4) {
        std::ofstream out(argv[3], std::ios::binary);
        out << kelmo::bench::Worksheet(std::atoi(argv[2]));
        return out ? 0 : 1;
    }
    if (argc != 3)
        return std::fprintf(stderr, "usage: xml_sheet_tool sheet ROWS FILE | pugixml FILE | read FILE\n"), 2;
    std::ifstream in(argv[2], std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (mode == "read") {
        kelmo::Ref<kelmo::XMLParserOptions> options = kelmo::XMLParserOptions::Create();
        kelmo::RefPtr<kelmo::XMLDocument> document
            = kelmo::XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), options);
        return document ? 0 : 1;
    }
#if defined(KELMO_BENCH_PUGIXML)
    if (mode == "pugixml") {
        pugi::xml_document document;
        if (!document.load_buffer(bytes.data(), bytes.size()))
            return 1;
        document.save(std::cout, "", pugi::format_raw);
        return std::cout.flush() ? 0 : 1;
    }
#endif
    return std::fprintf(stderr, "xml_sheet_tool: mode %s is not built\n", mode.c_str()), 2;
}
