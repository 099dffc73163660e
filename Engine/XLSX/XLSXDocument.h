#pragma once

// The XLSX package: an OOXML package whose styles, themes, workbook and
// workbook relationships are kept as trees (worksheets and every other part
// are copied when saved).

#include "Engine/OpenXML/OpenXMLDocument.h"

namespace kelmo {

class XLSXDocument : public OpenXMLDocument {
public:
    static Ref<XLSXDocument> Create() { return adoptRef(new XLSXDocument()); }

    // The workbook tree, borrowed; null before a read.
    XMLDocument* GetWorkbookXMLDocument() const noexcept { return GetMainPartXMLDocument(); }
    // "xl/worksheets/sheet%d.xml"-style names: the next that no worksheet
    // relationship of the workbook targets (from 2).
    RefPtr<String> GetNextUniqueSheetFilename(const String* format) const;

    // The default theme as "/xl/theme/theme<index + 1>.xml".
    void CreateTheme(uint32_t index) override;

protected:
    XLSXDocument() { SetHasStyles(true); }

    bool ReadFormatParts() override;
    bool AddFormatZipFiles(MutableArray& files) override;
};

} // namespace kelmo
