#pragma once

// The typing and deleting steps of the document view's undo history. A step
// names its container by the path of child indices from the document down
// (a table cell: the table's index, the row's, the cell's) and its places
// by paragraph index and character index, so it finds the model again after
// any edit; a place that no longer exists makes the step do nothing.

#include "App/Classes/WordProcessor/Editor/UndoManager.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

// A container found again from its document by child indices.
class BaseChildObjectRef {
public:
    // Empty (no object) when the container is not under the document.
    static BaseChildObjectRef fromContainer(wp::Document& document, wp::DocumentObjectContainer& container);
    // The container the path names now; null when the path leads nowhere.
    wp::DocumentObjectContainer* GetObject(wp::Document& document) const;
    bool isValid() const noexcept { return m_valid; }
    bool operator==(const BaseChildObjectRef& other) const noexcept
    {
        return m_valid == other.m_valid && m_path == other.m_path;
    }

private:
    std::vector<int64_t> m_path;
    bool m_valid = false;
};

// A place in a container: the paragraph's index among its children and the
// character index in it.
struct UndoPlace {
    int64_t paragraph = 0;
    uint32_t character = 0;
};

// The point at the place, or none when the place is gone.
std::optional<wp::InsertionPoint> InsertionPointAt(wp::DocumentObjectContainer& container, UndoPlace place);
// The place of a point in a container (none: the point's paragraph is not
// one of its children).
std::optional<UndoPlace> PlaceOf(wp::DocumentObjectContainer& container, const wp::InsertionPoint& point);

// Text typed at a place (a line feed a paragraph break).
class UndoInsertText final : public UndoBase {
public:
    static Ref<UndoInsertText> Create(
        wp::Document& document, BaseChildObjectRef container, UndoPlace at, std::u16string text)
    {
        return adoptRef(new UndoInsertText(document, std::move(container), at, std::move(text)));
    }
    void undo() override;
    void redo() override;
    const std::u16string& text() const noexcept { return m_text; }
    UndoPlace place() const noexcept { return m_at; }
    // Takes text typed right after its own into the same container: a run
    // of typing is one step, however long (false: not adjacent).
    bool extendWith(const BaseChildObjectRef& container, UndoPlace at, std::u16string_view text);

private:
    UndoInsertText(wp::Document& document, BaseChildObjectRef container, UndoPlace at, std::u16string text)
        : m_document(&document),
          m_container(std::move(container)),
          m_at(at),
          m_text(std::move(text)),
          m_end(PlaceAfterText(m_at, m_text))
    {
    }
    static UndoPlace PlaceAfterText(UndoPlace at, std::u16string_view text);
    // Not held: the view's history is emptied before its document goes.
    wp::Document* m_document;
    BaseChildObjectRef m_container;
    UndoPlace m_at;
    std::u16string m_text;
    UndoPlace m_end;
};

// A range deleted from a container: copies of what it held (partial
// paragraphs at the ends, whole tables and pictures) and the line ends of
// the paragraphs it spanned.
class UndoDeleteRange final : public UndoBase {
public:
    static Ref<UndoDeleteRange> Create(wp::Document& document, BaseChildObjectRef container, UndoPlace start,
        UndoPlace end, std::vector<Ref<wp::DocumentObject>> blocks, std::vector<wp::LineEnd> lineEnds)
    {
        return adoptRef(
            new UndoDeleteRange(document, std::move(container), start, end, std::move(blocks), std::move(lineEnds)));
    }
    void undo() override;
    void redo() override;
    bool isDeleteRange() const override { return true; }
    UndoPlace uiStart() const noexcept { return m_start; }
    UndoPlace uiEnd() const noexcept { return m_end; }

private:
    UndoDeleteRange(wp::Document& document, BaseChildObjectRef container, UndoPlace start, UndoPlace end,
        std::vector<Ref<wp::DocumentObject>> blocks, std::vector<wp::LineEnd> lineEnds)
        : m_document(&document),
          m_container(std::move(container)),
          m_start(start),
          m_end(end),
          m_blocks(std::move(blocks)),
          m_lineEnds(std::move(lineEnds))
    {
    }
    wp::Document* m_document;
    BaseChildObjectRef m_container;
    UndoPlace m_start, m_end;
    std::vector<Ref<wp::DocumentObject>> m_blocks;
    std::vector<wp::LineEnd> m_lineEnds;
};

} // namespace kelmo
