#include "Engine/PPTX/PPTXDocument.h"

namespace kelmo {

RefPtr<String> PPTXDocument::GetNextUniqueSlideFilename(const String* format) const
{
    Relationships* relationships = GetMainPartRelationships();
    if (!relationships)
        return Relationships::FormatNumbered(format, 2);
    return relationships->DoGetNextUniqueSubItemFilename(
        format, KSTR("http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide"));
}

bool PPTXDocument::ReadFormatParts()
{
    if (!ReadMainPart())
        return false;
    ReadThemesFromZipFile();
    return true;
}

bool PPTXDocument::AddFormatZipFiles(MutableArray& files)
{
    return AddMainPartZipFiles(files);
}

void PPTXDocument::CreateTheme(uint32_t index)
{
    DoCreateTheme(index, "/ppt/theme/theme%d.xml");
}

} // namespace kelmo
