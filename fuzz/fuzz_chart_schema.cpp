// The chart-part element walk on arbitrary XML: the document is parsed into
// the chart tree and the tree is dumped, which reads every typed field and
// every rich text of it.
//
// Checked beyond "no crash": a tree is made for every document, and the
// dump has one line per element object with the root's first.

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/OpenXML/Chart/OpenXML_21_2.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace kelmo;

void Check(bool condition)
{
    if (!condition)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    RefPtr<XMLDocument> document = XMLHelper::ParseXMLData(data, size, *options);
    if (!document)
        return 0;
    RefPtr<DML_21_2_chartSpace> tree = DML_21_2_chartSpace::ParseChartSpace(document.get(), nullptr);
    Check(tree != nullptr);
    // The tree holds its document: the dump still reads after the caller
    // lets go.
    document = nullptr;
    std::string out;
    DumpChartElements(*tree, out, 0);
    Check(out.rfind("chartSpace", 0) == 0 && !out.empty() && out.back() == '\n');
    Check(static_cast<size_t>(std::count(out.begin(), out.end(), '\n')) <= size + 1);
    return 0;
}
