// Writes the default theme part to standard output, for the independent
// readers' checks (tests/readers/oxml_default_theme.sh). With three
// arguments they are the extension URI, the theme version id and the theme
// family id.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Platform/Foundation/String.h"

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace kelmo;
    RefPtr<String> values[3];
    if (argc == 4) {
        for (int i = 0; i < 3; ++i)
            values[i] = String::CreateFromUTF8(argv[i + 1]);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [EXTENSION-URI VERSION-ID FAMILY-ID]\n", argv[0]);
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
