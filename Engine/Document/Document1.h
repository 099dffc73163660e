#pragma once

// A word-processing document: a content root of sections. (So far what the
// tree asks of it; the editing work completes it.)

#include "Engine/DocumentBase/DocumentBase.h"

namespace kelmo {

class Document1 : public DocumentBase {
public:
    // A document whose content holds one section (which holds one empty
    // paragraph once asked).
    static Ref<Document1> Create();
    // A document with an empty content root, for readers that fill it.
    static Ref<Document1> CreateEmpty();

protected:
    Document1();
};

} // namespace kelmo
