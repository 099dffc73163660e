#pragma once

// A table's own properties. So far its borders; the table work adds the
// rest (widths, alignment, look, style).

#include "Engine/DocumentBase/DocumentTableBorderInfo.h"

namespace kelmo {

class DocumentTableProperties : public Object {
public:
    static Ref<DocumentTableProperties> Create() { return adoptRef(new DocumentTableProperties()); }

    DocumentTableBorderInfo* GetBorders() const { return m_pBorders.get(); }
    // Shares the border set.
    void SetBorders(DocumentTableBorderInfo* borders) { m_pBorders = borders; }

private:
    DocumentTableProperties() = default;

    RefPtr<DocumentTableBorderInfo> m_pBorders;
};

} // namespace kelmo
