#pragma once

// The undo step of DocumentBase::InsertText, named "Insert Text". It keeps
// the insertion place (re-based on its top-level parent), the text and the
// runs the last insertion wrote into (the first one, then each redo's).
// Undo removes as many glyphs as the text has from the place, with
// tracking off; redo inserts the text again and re-points the other steps
// from the runs it replaced to the new ones.

#include "Engine/Document/Undo/DocUndoAction.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class DocumentPosition;
class TextRun;

class DocInsertTextUndoAction final : public DocUndoAction {
public:
    static Ref<DocInsertTextUndoAction> Create(
        DocumentBase* document, const DocumentPosition& position, std::u16string_view text);
    ~DocInsertTextUndoAction() override;

    // The runs of the insertion, in order (a null entry for a stretch no
    // paragraph took).
    void SetTextRuns(std::vector<RefPtr<TextRun>> runs) { m_runs = std::move(runs); }
    const std::vector<RefPtr<TextRun>>& GetTextRuns() const { return m_runs; }
    const std::u16string& GetText() const { return m_text; }
    DocumentPosition* GetLocation() const;

    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object, bool flag) override;

protected:
    bool DoApplyUndo(DocumentUndoCookie& cookie) override;
    bool DoApplyRedo(DocumentUndoCookie* cookie) override;
    String* DoGetDescription() const override;

private:
    DocInsertTextUndoAction(DocumentBase* document, const DocumentPosition& position, std::u16string_view text);
    // Same count: each run whose number changed is re-pointed everywhere.
    void UpdateTextRuns(const std::vector<RefPtr<TextRun>>& made);

    Ref<Object> m_pLocation;
    // The last child of the position's section before the insertion: a
    // mark-less paragraph the insertion appended after it goes on undo.
    RefPtr<BaseChildObject1> m_pSectionLastChild;
    std::u16string m_text;
    std::vector<RefPtr<TextRun>> m_runs;
    mutable RefPtr<String> m_psDefaultDescription;
};

} // namespace kelmo
