/*
 * Turns a record number into a new, empty record object, for callers that must cope with whatever
 * number a stream brings. One switch names the classes it makes itself; each remaining number goes
 * to XLSDocumentRecord's own factory, whose answer, a null one included, is passed on unchanged.
 */
#include "Engine/XLS/XLSRecordClasses.h"

#include "Engine/XLS/XLSAutoFilterRecords.h"
#include "Engine/XLS/XLSCellValueRecords.h"
#include "Engine/XLS/XLSDocumentRecord.h"
#include "Engine/XLS/XLSFormulaRecords.h"
#include "Engine/XLS/XLSGlobalsRecords.h"
#include "Engine/XLS/XLSPivotRecords.h"
#include "Engine/XLS/XLSRowColumnRecords.h"

namespace kelmo {

RefPtr<XLSRecord> XLSRecordClasses::Create(uint16_t number)
{
    switch (number) {
    case Blank::kRecordNumber:
        return Blank::Create();
    case BoolErr::kRecordNumber:
        return BoolErr::Create();
    case XLS_Number::kRecordNumber:
        return XLS_Number::Create();
    case RK::kRecordNumber:
        return RK::Create();
    case LabelSst::kRecordNumber:
        return LabelSst::Create();
    // One class serves both numbers, so the number goes into Create; the plain form without it
    // would lose which of the two the caller met.
    case Label::kRecordNumber:
    case Label::kRStringRecordNumber:
        return Label::Create(number);
    case MulRk::kRecordNumber:
        return MulRk::Create();
    case MulBlank::kRecordNumber:
        return MulBlank::Create();
    case Formula::kRecordNumber:
        return Formula::Create();
    case XLS_Array::kRecordNumber:
        return XLS_Array::Create();
    case ShrFmla::kRecordNumber:
    // Create takes no number here: a record made under the old number starts out the same as one
    // made under the current number.
    case ShrFmla::kOldRecordNumber:
        return ShrFmla::Create();
    case Table_::kRecordNumber:
        return Table_::Create();
    case Row::kRecordNumber:
        return Row::Create();
    case ColInfo::kRecordNumber:
        return ColInfo::Create();
    case CodePage_::kRecordNumber:
        return CodePage_::Create();
    case Country::kRecordNumber:
        return Country::Create();
    case Compat12::kRecordNumber:
        return Compat12::Create();
    case SXAddl::kRecordNumber:
        return SXAddl::Create();
    case AutoFilter::kRecordNumber:
        return AutoFilter::Create();
    default:
        return XLSDocumentRecord::CreateXLSRecord(number);
    }
}

} // namespace kelmo
