#pragma once

// Every record class of the workbook stream by its record number: the
// substream entries' classes (XLSDocumentRecord::CreateXLSRecord) and the
// ones the cell table and the reader read themselves (the cell, formula,
// row and column records, CodePage, Country, Compat12) and those the
// substreams keep raw (SXAddl, AutoFilter). For record dumps
// and round trips that meet every record kind.

#include "Engine/XLS/XLSRecord.h"

namespace kelmo {

class XLSRecordClasses final {
public:
    XLSRecordClasses() = delete;
    // A new empty record of the number's class; none for other numbers.
    static RefPtr<XLSRecord> Create(uint16_t recordNumber);
};

} // namespace kelmo
