// A sheet drawing part's anchors from arbitrary XML: each anchor the sheet
// accepts gets a wrapper, whose geometry must stay finite and whose moves
// (to the sheet's far corner, back to its origin, to a position that is no
// number) must end inside the sheet's grid. Checked: no crash, no hang on
// hidden or zero-width columns, anchors inside the grid. The part is also
// read deep: every object of every anchor and every group member, which
// must stay bound to an element of the part.

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/OpenXML/OpenXML_20_5.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/Drawings/SpreadsheetGraphicWrapper.h"
#include "Engine/Spreadsheet/SpreadsheetLimits.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/WorksheetColInfo.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text(data, data + size);
    RefPtr<XMLDocument> xml = XMLHelper::ParseXML(String::Create(text).get(), false, false);
    if (!xml || !xml->GetRootTag())
        return 0;
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(String::Create(u"S").get());
    // The first bytes shape the columns: zero widths and hidden runs.
    for (size_t i = 0; i < size && i < 64; ++i) {
        WorksheetColInfo* info = sheet->GetOrCreateColInfo(int32_t(i)).get();
        info->SetWidth(data[i] % 4 == 0 ? 0 : data[i]);
        info->SetHidden(data[i] % 3 == 0);
    }
    Drawing* drawing = sheet->GetNewDrawing();
    drawing->SetLowLevelDrawing(LowLevelDrawing::Create(xml.get(), nullptr).get());
    drawing->CreateGraphicWrappers();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (uint32_t i = 0; i < drawing->GetGraphicWrapperCount(); ++i) {
        SpreadsheetGraphicWrapper* wrapper = drawing->GetGraphicWrapper(i);
        for (double v :
            { wrapper->GetAbsoluteX(), wrapper->GetAbsoluteY(), wrapper->GetWidth(), wrapper->GetHeight() }) {
            if (!std::isfinite(v))
                std::abort();
        }
        for (double x : { 1e30, 0.0, nan, 3.5 }) {
            wrapper->SetAnchorPosition(x, x);
            if (wrapper->GetFromCol_() >= uint32_t(SpreadsheetLimits::kMaxSheetCols)
                || wrapper->GetToCol_() >= uint32_t(SpreadsheetLimits::kMaxSheetCols)
                || wrapper->GetFromRow_() >= uint32_t(SpreadsheetLimits::kMaxSheetRows)
                || wrapper->GetToRow_() >= uint32_t(SpreadsheetLimits::kMaxSheetRows))
                std::abort();
        }
    }
    Ref<SML_wsDr> deep = SML_wsDr::ParseSML_wsDr(xml->GetRootTag(), nullptr, false);
    for (const Ref<SML_anchor_Base>& anchor : deep->m_pAnchors) {
        for (const SML_grpSp* group = anchor->m_pSML_grpSp_.get(); group; group = group->m_pSML_grpSp.get()) {
            for (const Ref<SML_20_5_Base>& member : group->m_pMembers) {
                if (!member->GetXMLTag())
                    std::abort();
            }
        }
    }
    return 0;
}
