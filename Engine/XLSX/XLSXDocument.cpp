#include "Engine/XLSX/XLSXDocument.h"

namespace kelmo {

RefPtr<String> XLSXDocument::GetNextUniqueSheetFilename(const String* format) const
{
    Relationships* relationships = GetMainPartRelationships();
    if (!relationships)
        return Relationships::FormatNumbered(format, 2);
    return relationships->DoGetNextUniqueSubItemFilename(
        format, KSTR("http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet"));
}

bool XLSXDocument::ReadFormatParts()
{
    GetStylesXMLDocument();
    ReadThemesFromZipFile();
    return ReadMainPart();
}

bool XLSXDocument::AddFormatZipFiles(MutableArray& files)
{
    return AddMainPartZipFiles(files);
}

void XLSXDocument::CreateTheme(uint32_t index)
{
    DoCreateTheme(index, "/xl/theme/theme%d.xml");
}

} // namespace kelmo
