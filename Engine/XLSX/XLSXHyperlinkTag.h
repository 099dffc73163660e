#pragma once

// One "hyperlink" element of a worksheet part: the cells it covers ("ref"),
// and the model hyperlink it stands for.

#include "Engine/Base/XML/XMLTag.h"
#include "Engine/Spreadsheet/SpreadsheetHyperlink.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class XLSXSheet;

class XLSXHyperlinkTag final : public Object {
public:
    // tag is borrowed from the sheet's tree.
    static Ref<XLSXHyperlinkTag> Create(XMLTag* tag) { return adoptRef(new XLSXHyperlinkTag(tag)); }

    XMLTag* GetXMLTag() const noexcept { return m_pXMLTag; }
    // "ref" as written, null without one.
    RefPtr<String> GetRef() const;
    // Without "r:id": a "location" that reads as a reference makes a link
    // to that place (type 9), any other a link to the defined name of that
    // text (type 10), none without a location. With "r:id": the
    // relationship's target (and "#" and the location when there is one)
    // as an address (type 1); none when the sheet has no such relationship
    // or its target is empty. A non-empty "tooltip" is the screen tip.
    RefPtr<SpreadsheetHyperlink> CreateKelmoHyperlink(XLSXSheet& sheet) const;

private:
    explicit XLSXHyperlinkTag(XMLTag* tag) : m_pXMLTag(tag) { }

    XMLTag* m_pXMLTag;
};

} // namespace kelmo
