#pragma once

// A vertical sequence of document objects (paragraphs and tables): the
// root document, a header or footer, a table cell. Its structure and the
// lookups over it.

#include "App/Classes/WordProcessor/DocumentObject.h"

#include "Platform/Foundation/Date.h"

namespace kelmo::wp {

class Paragraph;
class Table;

class DocumentObjectContainer : public BaseChildObject {
public:
    static Ref<DocumentObjectContainer> Create() { return adoptRef(new DocumentObjectContainer()); }

    // A new paragraph (one empty text block in the document's default
    // style) appended as the last child.
    Paragraph& makeParagraph();
    Paragraph& addParagraph() { return makeParagraph(); }
    // A new table without rows appended as the last child.
    Table& makeTable();
    void addDocumentObject(Ref<DocumentObject> object) { addObject2(std::move(object)); }
    void insertDocumentObject(Ref<DocumentObject> object, int32_t index);
    void insertDocumentObjects(const std::vector<Ref<DocumentObject>>& objects, int32_t index);

    DocumentObject* firstDocumentObject() const noexcept;
    DocumentObject* lastDocumentObject() const noexcept;
    DocumentObject* previousDocumentObject(const DocumentObject* child) const noexcept;
    DocumentObject* nextDocumentObject(const DocumentObject* child) const noexcept;
    // The nearest child before (after) the given one at the level: past
    // children of a deeper level, stopping at one of a shallower level.
    DocumentObject* previousDocumentObject(const DocumentObject* child, int32_t level) const noexcept;
    DocumentObject* nextDocumentObject(const DocumentObject* child, int32_t level) const noexcept;
    // The first Document from this container up; null when none.
    Document* document() noexcept;
    // The object itself or its ancestor whose parent is a Document; null
    // when no Document is above it.
    static DocumentObject* topLevelDocumentObject(DocumentObject* object) noexcept;
    // The object itself or its ancestor whose parent is this container.
    DocumentObject* immediateChildDocumentObject(DocumentObject* object) const noexcept;
    int64_t indexOfImmediateChildDocumentObject(DocumentObject* object) const noexcept;
    int64_t indexOfTopLevelDocumentObject(DocumentObject* object) const noexcept;
    // Every child is an empty paragraph (true with none); a table makes it
    // false.
    bool isEmpty() const noexcept;
    bool containsTable() const noexcept;

    uint32_t m_colBackground = 0xFFFFFF00; // no background
    Ref<Date> lastModifiedDate;
    bool spellCheckEnabled = false;

    RefPtr<BaseChildObject> copyObject() const override;

protected:
    DocumentObjectContainer();

private:
    // From the child by step (-1 or 1), the first child at the level, past
    // deeper ones and stopping at a shallower one.
    DocumentObject* documentObjectAtLevel(const DocumentObject* child, int32_t level, int64_t step) const noexcept;
};

} // namespace kelmo::wp
