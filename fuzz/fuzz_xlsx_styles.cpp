// The styles part read as the XLSX classes read it: every list, every
// entry's values and the resolution of each cell format's ids, the
// differential formats as format information, then finds and creations
// (which must keep the lists and the tree in step).

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/XLSX/XLSXHelper.h"
#include "Engine/XLSX/Styles/XLSXStyles.h"

#include <cstddef>
#include <cstdint>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    RefPtr<XMLDocument> document = XMLHelper::ParseXMLData(data, size, options);
    Ref<XLSXStyles> styles = XLSXStyles::Create(nullptr);
    styles->Attach(document.get());
    for (const Ref<XLSXXfStyle>& xf : styles->GetXLSXCellXfs()) {
        styles->ResolveNumFmtCode(xf->GetNumberFormatId());
        if (XLSXFontStyle* font = styles->GetXLSXFontStyle(xf->GetFontId())) {
            XLSXHelper::GetFormatFontInfo(font);
            styles->FindXLSXFontStyle(font);
        }
        if (XLSXFillStyle* fill = styles->GetXLSXFillStyle(xf->GetFillId())) {
            if (XLSXGradientFill* gradient = fill->GetGradientFill())
                gradient->Match(gradient);
            styles->FindXLSXFillStyle(fill);
        }
        if (XLSXBorderStyle* border = styles->GetXLSXBorderStyle(xf->GetBorderId()))
            styles->FindXLSXBorderStyle(border);
        xf->Match(nullptr, XLSXXfStyle::kAllButNumberFormat);
    }
    for (const Ref<XLSXDxfStyle>& dxf : styles->GetXLSXDxfStyles())
        XLSXHelper::GetFormatInfo(dxf.get());
    for (const Ref<XLSXCellStyle>& style : styles->GetXLSXCellStyles())
        style->GetName();
    for (const Ref<XLSXTableStyle>& style : styles->GetXLSXTableStyles())
        style->GetName();
    // Creations over whatever the part holds.
    styles->CopyXLSXFontStyle(styles->GetXLSXFontStyle(0));
    styles->CopyXLSXFillStyle(styles->GetXLSXFillStyle(0));
    styles->CopyXLSXBorderStyle(styles->GetXLSXBorderStyle(0));
    styles->SetFormatCode(0, String::Create(u"0.00").get(), -1);
    return 0;
}
