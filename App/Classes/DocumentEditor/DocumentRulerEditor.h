#pragma once

// The document editor's side of the ruler: each change the ruler reports
// becomes an undoable paragraph-style edit of the selection's paragraphs
// (a new style carrying only the changed field), and every marker gesture
// is bracketed by undo boundaries, so it undoes as one step. The ruler
// edits a copy of the first paragraph's style, so the edit reaches every
// paragraph of the selection, the first one too.

#include "App/Classes/DocumentEditor/DocumentRuler.h"

namespace kelmo {

class CoreTextScrollView;
class DocumentBase;

class DocumentRulerEditor final : public DocumentRulerDelegate {
public:
    // The page view and its document, not owned; both outlive this.
    DocumentRulerEditor(CoreTextScrollView& page, DocumentBase& document) : m_page(page), m_document(document) { }

    void paragraphFirstLineIndentStyleChangedByRuler(DocumentRuler& ruler) override;
    void paragraphLeftIndentStyleChangedByRuler(DocumentRuler& ruler) override;
    void paragraphRightIndentStyleChangedByRuler(DocumentRuler& ruler) override;
    void paragraphTabStyleChangedByRuler(DocumentRuler& ruler, TabStop1* stop) override;
    void tabStopInsertedAt(double position) override;
    void rulerBarWillChange() override;
    void rulerBarDidChange() override;
    void SetUndoBoundary();
    // The ruler told of the paragraph at the selection's start.
    void updateRuler(DocumentRuler& ruler);
    void setRuler(DocumentRuler* ruler) { m_ruler = ruler; }

private:
    void apply(const ParagraphStyleBase& style);
    void relayout(bool tellDelegate);
    CoreTextScrollView& m_page;
    DocumentBase& m_document;
    DocumentRuler* m_ruler = nullptr;
    RefPtr<ParagraphStyleBase> m_emptyStyle;
};

} // namespace kelmo
