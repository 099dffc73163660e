// Paragraph lists in the numbering part: a paragraph joins the numbering
// instance made for its model list (by the modifier, before the write).

#include "Engine/DOCX/DOCXDocument.h"

#include "Engine/DOCX/DOCXParagraph.h"

namespace kelmo {

void DOCXDocument::SetListNumFor(const Object* info, DOCXListNum* list)
{
    if (!info || !list)
        return;
    for (auto& [key, held] : m_listNums) {
        if (key == info) {
            held = list;
            return;
        }
    }
    m_listNums.emplace_back(info, list);
}

void DOCXDocument::WriteParagraphList(DOCXParagraph& paragraph, const ParagraphFieldWrite& write)
{
    DOCXListNum* list = nullptr;
    for (auto& [key, held] : m_listNums) {
        if (key == write.object)
            list = held.get();
    }
    DOCXParagraphProperties* properties = paragraph.GetParagraphProperties();
    DOCXNumberProperties* numbers = properties ? properties->GetNumberProperties() : nullptr;
    if (!list || !list->GetNumId() || !numbers)
        return;
    int32_t level = numbers->GetNumId() ? numbers->GetListLevel() : 0;
    numbers->SetValues(level < 0 || level > 8 ? 0 : level, list->GetNumId());
}

} // namespace kelmo
