#pragma once

// The typing and deleting steps of the document view's undo history. A step
// names its container by the path of child indices from the document down
// (a table cell: the table's index, the row's, the cell's) and its places
// by paragraph index and character index, so it finds the model again after
// any edit; a place that no longer exists makes the step do nothing.

#include "App/Classes/WordProcessor/Editor/UndoManager.h"
#include "App/Classes/WordProcessor/ImageBlock.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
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
class UndoDeleteRange : public UndoBase {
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

protected:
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

// Objects pasted into a container: undo deletes the range again, redo
// pastes copies of the objects again.
class UndoPasteBlocks final : public UndoDeleteRange {
public:
    static Ref<UndoPasteBlocks> Create(wp::Document& document, BaseChildObjectRef container, UndoPlace start,
        UndoPlace end, std::vector<Ref<wp::DocumentObject>> blocks, std::vector<wp::LineEnd> lineEnds)
    {
        return adoptRef(
            new UndoPasteBlocks(document, std::move(container), start, end, std::move(blocks), std::move(lineEnds)));
    }
    void undo() override { UndoDeleteRange::redo(); }
    void redo() override { UndoDeleteRange::undo(); }

private:
    using UndoDeleteRange::UndoDeleteRange;
};

} // namespace kelmo

namespace kelmo {

// A picture run's two display ratios (thousandths) before and after a
// resize by its handles: undo and redo set one pair or the other.
class UndoImageResize final : public UndoBase {
public:
    static Ref<UndoImageResize> Create(wp::Document& document, BaseChildObjectRef container, UndoPlace at,
        uint16_t fromX, uint16_t fromY, uint16_t toX, uint16_t toY)
    {
        return adoptRef(new UndoImageResize(document, std::move(container), at, fromX, fromY, toX, toY));
    }
    void undo() override { apply(m_fromX, m_fromY); }
    void redo() override { apply(m_toX, m_toY); }

private:
    UndoImageResize(wp::Document& document, BaseChildObjectRef container, UndoPlace at, uint16_t fromX, uint16_t fromY,
        uint16_t toX, uint16_t toY)
        : m_document(&document),
          m_container(std::move(container)),
          m_at(at),
          m_fromX(fromX),
          m_fromY(fromY),
          m_toX(toX),
          m_toY(toY)
    {
    }
    void apply(uint16_t x, uint16_t y);
    wp::Document* m_document;
    BaseChildObjectRef m_container;
    UndoPlace m_at; // the point before the picture
    uint16_t m_fromX, m_fromY, m_toX, m_toY;
};

// A picture run inserted at a place: undo takes it out, redo puts a copy of
// the saved run back with both its ratios.
class UndoInsertImage final : public UndoBase {
public:
    static Ref<UndoInsertImage> Create(
        wp::Document& document, BaseChildObjectRef container, UndoPlace at, wp::ImageBlock& block);
    void undo() override;
    void redo() override;

private:
    UndoInsertImage(wp::Document& document, BaseChildObjectRef container, UndoPlace at, Ref<wp::ImageBlock> block)
        : m_document(&document),
          m_container(std::move(container)),
          m_at(at),
          m_block(std::move(block))
    {
    }
    wp::Document* m_document;
    BaseChildObjectRef m_container;
    UndoPlace m_at;
    Ref<wp::ImageBlock> m_block;
};

// A table cell's background colour, exchanged with the saved one by undo and
// redo alike (the path leads to the cell itself).
class UndoCellStyle final : public UndoBase {
public:
    static Ref<UndoCellStyle> Create(wp::Document& document, BaseChildObjectRef cell, uint32_t colour)
    {
        return adoptRef(new UndoCellStyle(document, std::move(cell), colour));
    }
    void undo() override { exchange(); }
    void redo() override { exchange(); }

private:
    UndoCellStyle(wp::Document& document, BaseChildObjectRef cell, uint32_t colour)
        : m_document(&document),
          m_cell(std::move(cell)),
          m_colour(colour)
    {
    }
    void exchange();
    wp::Document* m_document;
    BaseChildObjectRef m_cell;
    uint32_t m_colour;
};

// The paragraph attributes of objects first to last of a container
// (alignment, bullet number and flag, the four margins, list level, width,
// a paragraph's line spacing), exchanged with the saved records by undo and redo alike.
class UndoDocumentObjectStyle final : public UndoBase {
public:
    static Ref<UndoDocumentObjectStyle> Create(
        wp::Document& document, BaseChildObjectRef container, int64_t first, uint32_t character, int64_t last);
    void undo() override { exchange(); }
    void redo() override { exchange(); }

private:
    struct Record {
        int32_t alignment = 0, bulletNumber = 0, leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0,
                level = 0, width = 0;
        bool bulleted = false;
        // A paragraph's line spacing.
        uint32_t lineSpacing = 240;
        bool lineSpacingIsMultiplier = true;
    };
    UndoDocumentObjectStyle(wp::Document& document, BaseChildObjectRef container, int64_t first, uint32_t character)
        : m_document(&document),
          m_container(std::move(container)),
          m_first(first),
          m_character(character)
    {
    }
    void exchange();
    wp::Document* m_document;
    BaseChildObjectRef m_container;
    int64_t m_first;
    uint32_t m_character;
    std::vector<Record> m_records;
};

} // namespace kelmo

namespace kelmo {

// A change of the runs' styles over a range of a container: the range's
// objects before and after the change, each put back over the range by
// undo and redo (the text's length is the same in both, so the places
// hold). The selection shows the range again when it was selected.
class UndoStyleChange final : public UndoBase {
public:
    static Ref<UndoStyleChange> Create(wp::Document& document, BaseChildObjectRef container, UndoPlace start,
        UndoPlace end, bool rangeSelected, std::vector<Ref<wp::DocumentObject>> original,
        std::vector<Ref<wp::DocumentObject>> final, std::vector<wp::LineEnd> lineEnds);
    void undo() override { replay(*m_before); }
    void redo() override { replay(*m_after); }
    bool isDeleteRange() const override { return true; }

private:
    UndoStyleChange(bool rangeSelected, Ref<UndoDeleteRange> before, Ref<UndoDeleteRange> after)
        : m_rangeSelected(rangeSelected),
          m_before(std::move(before)),
          m_after(std::move(after))
    {
    }
    void replay(UndoDeleteRange& with);
    bool m_rangeSelected;
    // Each deletes the range (its redo) and pastes its copies (its undo).
    Ref<UndoDeleteRange> m_before, m_after;
};

// A table's rows or columns added or deleted: the whole object at its
// index in the container, before and after, put back by undo and redo.
class UndoTableChange final : public UndoBase {
public:
    static Ref<UndoTableChange> Create(wp::Document& document, BaseChildObjectRef container, int64_t index,
        const wp::Table& before, const wp::Table& after);
    void undo() override { replace(*m_before); }
    void redo() override { replace(*m_after); }
    // The table now at the index becomes the state after the change (false:
    // no table there).
    bool takeFinalTable();

private:
    UndoTableChange(wp::Document& document, BaseChildObjectRef container, int64_t index, Ref<wp::Table> before,
        Ref<wp::Table> after)
        : m_document(&document),
          m_container(std::move(container)),
          m_index(index),
          m_before(std::move(before)),
          m_after(std::move(after))
    {
    }
    void replace(const wp::Table& with);
    wp::Document* m_document;
    BaseChildObjectRef m_container;
    int64_t m_index;
    Ref<wp::Table> m_before, m_after;
};

// Whole objects of a container from an index, before and after a change
// (a style change whose range ends inside a table): undo and redo put
// copies of one list or the other in their place.
class UndoObjectsChange final : public UndoBase {
public:
    static Ref<UndoObjectsChange> Create(wp::Document& document, BaseChildObjectRef container, int64_t first,
        std::vector<Ref<wp::DocumentObject>> before, std::vector<Ref<wp::DocumentObject>> after)
    {
        return adoptRef(
            new UndoObjectsChange(document, std::move(container), first, std::move(before), std::move(after)));
    }
    void undo() override { replace(m_after.size(), m_before); }
    void redo() override { replace(m_before.size(), m_after); }
    bool isDeleteRange() const override { return true; }

private:
    UndoObjectsChange(wp::Document& document, BaseChildObjectRef container, int64_t first,
        std::vector<Ref<wp::DocumentObject>> before, std::vector<Ref<wp::DocumentObject>> after)
        : m_document(&document),
          m_container(std::move(container)),
          m_first(first),
          m_before(std::move(before)),
          m_after(std::move(after))
    {
    }
    // Takes out the count objects now there, puts copies of with in.
    void replace(size_t count, const std::vector<Ref<wp::DocumentObject>>& with);
    wp::Document* m_document;
    BaseChildObjectRef m_container;
    int64_t m_first;
    std::vector<Ref<wp::DocumentObject>> m_before, m_after;
};

// A table inserted at an index of a container: undo removes it (the caret
// to the start of the object then at the index), redo inserts a copy again.
class UndoInsertTable final : public UndoBase {
public:
    static Ref<UndoInsertTable> Create(wp::Document& document, BaseChildObjectRef container, int64_t index,
        uint32_t character, const wp::Table& table);
    void undo() override;
    void redo() override;

private:
    UndoInsertTable(
        wp::Document& document, BaseChildObjectRef container, int64_t index, uint32_t character, Ref<wp::Table> table)
        : m_document(&document),
          m_container(std::move(container)),
          m_index(index),
          m_character(character),
          m_table(std::move(table))
    {
    }
    wp::Document* m_document;
    BaseChildObjectRef m_container;
    int64_t m_index;
    uint32_t m_character;
    Ref<wp::Table> m_table;
};

} // namespace kelmo
