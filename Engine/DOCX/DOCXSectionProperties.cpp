#include "Engine/DOCX/DOCXSectionProperties.h"

#include "Engine/OpenXML/OpenXMLHelper.h"

#include <string>

namespace kelmo {

namespace {

// The children of "w:sectPr" in schema order.
constexpr std::u16string_view kSectionPropertiesOrder[]
    = { u"headerReference", u"footerReference", u"footnotePr", u"endnotePr", u"type", u"pgSz", u"pgMar", u"paperSrc",
          u"pgBorders", u"lnNumType", u"pgNumType", u"cols", u"formProt", u"vAlign", u"noEndnote", u"titlePg",
          u"textDirection", u"bidi", u"rtlGutter", u"docGrid", u"printerSettings", u"sectPrChange" };

Ref<String> SectionDecimal(int64_t value)
{
    return String::CreateFromLatin1(std::to_string(value));
}

} // namespace

XMLTag* DOCXSectionProperties::Child(std::u16string_view local) const
{
    return m_pPart && m_pSectPr ? m_pPart->Find(m_pSectPr, local) : nullptr;
}

XMLTag* DOCXSectionProperties::EnsureChild(std::u16string_view local)
{
    if (XMLTag* found = Child(local))
        return found;
    if (!m_pPart || !m_pSectPr)
        return nullptr;
    return m_pPart->CreateOrderedChild(m_pSectPr, local, kSectionPropertiesOrder);
}

double DOCXSectionProperties::GetLinePitch() const
{
    XMLTag* grid = Child(u"docGrid");
    RefPtr<String> pitch = grid ? m_pPart->GetAttribute(grid, u"linePitch") : nullptr;
    return pitch ? OpenXMLHelper::NumberFromString(pitch.get()) / 20.0 : 0;
}

double DOCXSectionProperties::GetPageWidth() const
{
    XMLTag* size = Child(u"pgSz");
    RefPtr<String> width = size ? m_pPart->GetAttribute(size, u"w") : nullptr;
    return width ? OpenXMLHelper::NumberFromString(width.get()) / 1440.0 : 0;
}

double DOCXSectionProperties::GetPageHeight() const
{
    XMLTag* size = Child(u"pgSz");
    RefPtr<String> height = size ? m_pPart->GetAttribute(size, u"h") : nullptr;
    return height ? OpenXMLHelper::NumberFromString(height.get()) / 1440.0 : 0;
}

uint32_t DOCXSectionProperties::GetColumnCount() const
{
    XMLTag* cols = Child(u"cols");
    RefPtr<String> num = cols ? m_pPart->GetAttribute(cols, u"num") : nullptr;
    double count = num ? OpenXMLHelper::NumberFromString(num.get()) : 1;
    return count >= 1 && count <= 45 ? static_cast<uint32_t>(count) : 1;
}

RefPtr<String> DOCXSectionProperties::GetSectionType() const
{
    XMLTag* type = Child(u"type");
    return type ? m_pPart->GetAttribute(type, u"val") : nullptr;
}

void DOCXSectionProperties::SetPageSize(int32_t width, int32_t height)
{
    XMLTag* size = EnsureChild(u"pgSz");
    if (!size)
        return;
    m_pPart->SetAttribute(size, u"w", SectionDecimal(width).get());
    m_pPart->SetAttribute(size, u"h", SectionDecimal(height).get());
    m_pPart->SetAttribute(size, u"orient", width > height ? KSTR("landscape") : nullptr);
}

void DOCXSectionProperties::SetColumns(uint32_t count, int32_t space)
{
    XMLTag* cols = EnsureChild(u"cols");
    if (!cols)
        return;
    m_pPart->SetAttribute(cols, u"num", count > 1 ? SectionDecimal(count).get() : nullptr);
    m_pPart->SetAttribute(cols, u"space", SectionDecimal(space).get());
}

void DOCXSectionProperties::SetSectionType(const String* type)
{
    if (!type) {
        if (XMLTag* found = Child(u"type"))
            m_pPart->DeleteChild(m_pSectPr, found);
        return;
    }
    if (XMLTag* element = EnsureChild(u"type"))
        m_pPart->SetAttribute(element, u"val", type);
}

} // namespace kelmo
