/*
 * Fills a drawing with one wrapper per accepted anchor element and breaks the links when wrappers
 * leave.
 */
#include "Engine/Spreadsheet/Drawings/Drawing.h"

#include "Engine/OpenXML/SML_Anchors.h"
#include "Engine/Spreadsheet/Worksheet.h"

namespace kelmo {

Drawing::~Drawing()
{
    ReleaseWrappers();
}

void Drawing::ReleaseWrappers()
{
    for (const Ref<SpreadsheetGraphicWrapper>& wrapper : m_pWrappers) {
        // The back pointer is borrowed, so it must not outlast the drawing if someone else still
        // holds the wrapper.
        wrapper->SetDrawing_(nullptr);
        wrapper->ReleaseFromParent(wrapper->GetParent());
    }
    m_pWrappers.clear();
}

bool Drawing::RemoveGraphicWrapper(SpreadsheetGraphicWrapper* wrapper)
{
    for (auto it = m_pWrappers.begin(); it != m_pWrappers.end(); ++it) {
        if (it->get() != wrapper)
            continue;
        // Done before the erase, which may drop the last reference and destroy the wrapper.
        wrapper->SetDrawing_(nullptr);
        m_pWrappers.erase(it);
        return true;
    }
    return false;
}

uint32_t Drawing::CreateGraphicWrappers()
{
    ReleaseWrappers();
    XMLDocument* xml = m_pLowLevelDrawing ? m_pLowLevelDrawing->GetDrawingXML() : nullptr;
    XMLTag* root = xml ? xml->GetRootTag() : nullptr;
    if (!root)
        return 0;
    Ref<SML_wsDr> drawing = SML_wsDr::ParseSML_wsDr(root, nullptr, true);
    for (const Ref<SML_anchor_Base>& anchor : drawing->m_pAnchors) {
        Ref<SpreadsheetGraphicWrapper> wrapper = SpreadsheetGraphicWrapper::Create(m_pWorksheet);
        // A refused anchor's wrapper is dropped here, so wrapper indexes can run behind anchor
        // indexes.
        if (wrapper->init(m_pWorksheet, anchor.get()))
            AddGraphicWrapper(std::move(wrapper));
    }
    return GetGraphicWrapperCount();
}

} // namespace kelmo
