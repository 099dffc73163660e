#pragma once

// The undo step of DocumentBase::SetParagraphStyle. It keeps the paragraphs
// the edit reached, a copy (no owner) of each one's own style as it was
// before (none when the paragraph had none) and a copy (no owner) of the
// style applied with its replace flag. Undo gives each paragraph its recorded style back, in the
// model and the backing; redo applies the style again. Named "Set
// Paragraph Style".

#include "Engine/Document/Undo/DocSetRTLUndoAction.h"

#include <vector>

namespace kelmo {

class Paragraph1;
class ParagraphStyleBase;

class DocSetParagraphStyleUndoAction final : public DocUndoAction {
public:
    // replace: the edit's own flag, which redo applies again.
    static Ref<DocSetParagraphStyleUndoAction> Create(DocumentBase* document,
        const std::vector<Paragraph1*>& paragraphs, const ParagraphStyleBase& style, bool replace = false);
    ~DocSetParagraphStyleUndoAction() override;

    size_t GetParagraphCount() const { return m_paragraphs.size(); }
    // The applied style's copy, borrowed.
    ParagraphStyleBase* GetStyle() const;
    bool ApplyUndo(UndoCookie* cookie) override;
    bool ApplyRedo(UndoCookie* cookie) override;

protected:
    String* DoGetDescription() const override;

private:
    DocSetParagraphStyleUndoAction(DocumentBase* document, const std::vector<Paragraph1*>& paragraphs,
        const ParagraphStyleBase& style, bool replace);

    struct Recorded {
        Ref<Object> paragraph;
        RefPtr<Object> style;
    };
    std::vector<Recorded> m_paragraphs;
    Ref<Object> m_pStyle;
    bool m_bReplace;
    mutable RefPtr<String> m_psDefaultDescription;
};

} // namespace kelmo
