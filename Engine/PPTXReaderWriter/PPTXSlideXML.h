#pragma once

// Element access for the edits written into a slide-like part's XML: the
// DrawingML part access with PresentationML as the shape vocabulary.

#include "Engine/OpenXMLReaderWriter/DrawingMLPartXML.h"

namespace kelmo {

class PPTXSlideXML : public DrawingMLPartXML {
public:
    // Prefixes bound on root (see DrawingMLPartXML).
    explicit PPTXSlideXML(XMLTag& root, bool declare = true);
    // The prefixes as given.
    PPTXSlideXML(std::u16string p, std::u16string a, std::u16string r)
        : DrawingMLPartXML(std::move(p), std::move(a), std::move(r))
    {
    }
};

} // namespace kelmo
