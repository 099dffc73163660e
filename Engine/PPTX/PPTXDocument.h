#pragma once

// The PPTX package: an OOXML package whose themes, presentation and
// presentation relationships are kept as trees (slides and every other part
// are copied when saved). A presentation has no styles part.

#include "Engine/OpenXML/OpenXMLDocument.h"

namespace kelmo {

class PPTXDocument : public OpenXMLDocument {
public:
    static Ref<PPTXDocument> Create() { return adoptRef(new PPTXDocument()); }

    // The presentation tree, borrowed; null before a read.
    XMLDocument* GetPresentationXMLDocument() const noexcept { return GetMainPartXMLDocument(); }
    // "slides/slide%d.xml"-style names: the next that no slide relationship
    // of the presentation targets (from 2).
    RefPtr<String> GetNextUniqueSlideFilename(const String* format) const;

    // The default theme as "/ppt/theme/theme<index + 1>.xml".
    void CreateTheme(uint32_t index) override;

protected:
    PPTXDocument() = default;

    bool ReadFormatParts() override;
    bool AddFormatZipFiles(MutableArray& files) override;
};

} // namespace kelmo
