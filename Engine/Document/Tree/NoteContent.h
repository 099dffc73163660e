#pragma once

// The content of a footnote or endnote: its paragraphs and tables. Made
// with the note as its parent but not one of its children (the note stays
// one glyph in the text); like a header or footer it is the root of a glyph
// stream of its own.

#include "Engine/Document/Tree/DocumentObjectContainer1.h"

namespace kelmo {

class NoteContent final : public DocumentObjectContainer1 {
public:
    static Ref<NoteContent> Create() { return adoptRef(new NoteContent()); }
    NodeKind GetKind() const override { return NodeKind::NoteContent; }
    RefPtr<BaseChildObject1> CreateObject() override { return Create(); }

protected:
    bool IsOffsetRoot() const override { return true; }

private:
    NoteContent() = default;
};

} // namespace kelmo
