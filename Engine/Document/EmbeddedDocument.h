#pragma once

// The text of a shape, slide or note: a document of its own whose root
// document, and internal-calls flag, are those of the document that hosts
// the shape, once it has a holder.

#include "Engine/Document/Lists/ListLevelGroup.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"

namespace kelmo {

class EmbeddedDocument : public DocumentBase, public EmbeddedTextHolderLink {
public:
    // A document without a holder, with one section in its content.
    static Ref<EmbeddedDocument> Create();

    // The shape text object that holds this document (not retained: the
    // holder takes itself back when it lets the document go or dies).
    void SetEmbeddedText(KelmoDocumentObject* holder) { m_pEmbeddedText = holder; }
    void EmbeddedTextHolderGone(KelmoDocumentObject* holder) override
    {
        if (m_pEmbeddedText == holder)
            m_pEmbeddedText = nullptr;
    }
    void EmbeddedTextHolderLettingGo(KelmoDocumentObject* holder) override;
    void EmbeddedTextHolderTaken(KelmoDocumentObject* holder) override { m_pEmbeddedText = holder; }
    KelmoDocumentObject* GetEmbeddedText() const { return m_pEmbeddedText; }
    // The kind of paragraph styles a document without a host makes: 0
    // word-processing, 1 slide and sheet text, -1 (unset) as any document
    // without a root (slide and sheet text).
    void SetParentTypeWhenOrphaned(int32_t type) { m_lParentTypeWhenOrphaned = type; }
    int32_t GetParentTypeWhenOrphaned() const { return m_lParentTypeWhenOrphaned; }
    RefPtr<ParagraphStyleBase> CreateParagraphStyle() override;
    // The kind of paragraph styles the document makes now (0 or 1 above).
    int32_t ParentTypeMade();

    // The document that hosts the holder's drawing; none without a holder
    // or host.
    DocumentBase* GetRootDocument() override;
    // The root document, else the document above the holder's host (a
    // sheet's workbook); none without either.
    OfficeDocument* GetThemeFontsDocument() override;
    // Its text reaches the file through its holder: nothing is mirrored.
    bool MirrorsIntoBacking() const override { return false; }
    // The theme's body or heading typeface for text of this document whose
    // own root parent is part: asked through the holder's page while there
    // is one; a document its holder has let go (an editor's text after the
    // holder took a copy of it) keeps the names last found, so its text
    // still draws in the theme's faces. None when never found.
    String* GetThemeFontName(bool body, Object* part);

protected:
    EmbeddedDocument();
    OfficeDocument* GetInternalCallsHolder() override;

private:
    KelmoDocumentObject* m_pEmbeddedText = nullptr;
    int32_t m_lParentTypeWhenOrphaned = -1;
    RefPtr<String> m_lastThemeBodyFont;
    RefPtr<String> m_lastThemeHeadingFont;

    // ---- List group of the text (added with the styles' list stages) ----
public:
    // The level group of the text's bullets and numbering (a
    // NonDocumentListLevelGroup for slide and sheet text), borrowed; none
    // until set. The paragraph and character styles of the text take
    // their list stage from it.
    ListLevelGroupBase* GetListGroup() const { return m_pListGroup.get(); }
    // Shares the group (none clears).
    void SetListGroup(RefPtr<ListLevelGroupBase> group)
    {
        m_pListGroup = std::move(group);
        m_pBulletedVariant = nullptr;
        m_pNumberedVariant = nullptr;
    }
    // The text's bulleted (numbered) group: as the root document answers
    // without a list group; the list group itself when its level 0 already
    // has that list style; else a clone of it owned by this document whose
    // nine levels are bullets "•" (list type 2) or arabic numbers with a
    // period (list type 11), aligned at 0.5 in. The clone is kept here
    // (borrowed) until the list group changes.
    ListLevelGroupBase* GetBulletedListGroup() override { return ListGroupOfStyle(1); }
    ListLevelGroupBase* GetNumberedListGroup() override { return ListGroupOfStyle(2); }

private:
    ListLevelGroupBase* ListGroupOfStyle(int32_t listStyle);

    RefPtr<ListLevelGroupBase> m_pListGroup;
    RefPtr<ListLevelGroupBase> m_pBulletedVariant;
    RefPtr<ListLevelGroupBase> m_pNumberedVariant;
    // ---- end of the list group ----
};

} // namespace kelmo
