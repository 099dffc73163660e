// Writes the default theme part to standard output, for the independent
// readers' checks (tests/readers/oxml_default_theme.py). With three
// arguments they are the extension URI, the theme version id and the theme
// family id. "--swap IN OUT" opens the workbook IN as a package, gives its
// first theme part the default theme's tree and saves it as OUT.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/XLSX/XLSXDocument.h"
#include "Platform/Foundation/String.h"

#include <cstdio>
#include <cstring>

namespace {

int Swap(const char* in, const char* out)
{
    using namespace kelmo;
    Ref<XLSXDocument> package = XLSXDocument::Create();
    RefPtr<String> inPath = String::CreateFromUTF8(in);
    RefPtr<String> outPath = String::CreateFromUTF8(out);
    if (!inPath || !outPath || !package->ReadFromFile(inPath.get())) {
        std::fprintf(stderr, "%s: not read (%s)\n", in, package->GetReadFailure() ? package->GetReadFailure() : "");
        return 1;
    }
    OXMLTheme* theme = package->GetTheme(0);
    if (!theme) {
        std::fprintf(stderr, "%s: no theme part\n", in);
        return 3;
    }
    theme->SetThemeXMLDocument(OpenXMLHelper::CreateDefaultThemeDocument().get());
    if (!package->SaveToFile(outPath.get())) {
        std::fprintf(stderr, "%s: not saved\n", out);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace kelmo;
    if (argc == 4 && std::strcmp(argv[1], "--swap") == 0)
        return Swap(argv[2], argv[3]);
    RefPtr<String> values[3];
    if (argc == 4) {
        for (int i = 0; i < 3; ++i)
            values[i] = String::CreateFromUTF8(argv[i + 1]);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [EXTENSION-URI VERSION-ID FAMILY-ID | --swap IN.xlsx OUT.xlsx]\n", argv[0]);
        return 2;
    }
    Ref<XMLDocument> theme
        = OpenXMLHelper::CreateDefaultThemeDocument(values[0].get(), values[1].get(), values[2].get());
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(16384);
    if (!theme->WriteToStream(stream, -1))
        return 1;
    uint32_t count = 0;
    const uint8_t* bytes = stream->GetBytes(&count);
    return std::fwrite(bytes, 1, count, stdout) == count ? 0 : 1;
}
