#pragma once

// The graphic wrapper of a drawing object placed on a sheet: the parent of
// the object, holding it at an anchor box in the sheet's coordinates. As the
// object's host it takes the object's display extent as its anchor box and
// centres the object's display box on it.
//
// A wrapper made from a drawing part's anchor (init) keeps the anchor as the
// file states it: two cells (type 2), one cell and a size (type 1) or a
// position and a size (type 3). Positions and sizes are inches from the
// sheet's top-left corner, worked out on each request from the sheet's
// column widths, row heights and hidden states. Moving the object finds the
// cells and offsets of the new anchor and writes them into the anchor's XML
// elements; the sheet is marked dirty.

#include "Engine/OfficeDocument/Drawing/GraphicWrapper.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectHost.h"
#include "Engine/Spreadsheet/Drawings/CellAnchor.h"

#include <cstdint>

namespace kelmo {

class Drawing;
class SML_anchor_Base;
class Worksheet;

class SpreadsheetGraphicWrapper : public GraphicWrapper, public KelmoObjectHost {
public:
    // host is the sheet object that places the wrapper (borrowed, may be null).
    static Ref<SpreadsheetGraphicWrapper> Create(Object* host = nullptr)
    {
        return adoptRef(new SpreadsheetGraphicWrapper(host));
    }

    // Sets the object's parent to the wrapper and makes it the graphic.
    void SetGraphic_(KelmoObjectBase* object) { SetGraphicOwnedBy_(object, this); }

    void GetAnchorExtent(double* left, double* top, double* right, double* bottom) const
    {
        *left = m_dLeft, *top = m_dTop, *right = m_dRight, *bottom = m_dBottom;
    }
    void SetAnchorExtent(double left, double top, double right, double bottom)
    {
        m_dLeft = left, m_dTop = top, m_dRight = right, m_dBottom = bottom;
    }
    // The anchor's size when the wrapper has an anchor (type 1 to 3), else
    // the anchor box's.
    double GetWidth() const;
    double GetHeight() const;

    bool GetDirty() const { return m_bDirty; }
    void SetDirty() { m_bDirty = true; }

    // ---- As the host of its graphic ----
    // The sheet backing's protocol object while the backing holds the
    // graphic's element (SetObjectElement_), else none; internal calls are
    // never allowed.
    Object* GetRootParent() const override { return const_cast<SpreadsheetGraphicWrapper*>(this); }
    OfficeProtocolInfo* GetProtocolInfo() const override;
    void SetParentDirty() override { SetDirty(); }
    bool InternalCallsAllowed() const override { return false; }
    bool SetInternalCallsAllowed(bool) override { return false; }
    // The workbook: shape text in its theme's fonts takes the workbook's.
    OfficeDocument* GetThemeFontsDocument() const override;
    void GetCorrectionDisplayPosition(double width, double height, double* dx, double* dy) const override
    {
        *dx = -(width - GetWidth()) / 2;
        *dy = -(height - GetHeight()) / 2;
    }
    bool SetGraphicDisplayExtent(KelmoObjectBase*, double left, double top, double right, double bottom) override
    {
        SetAnchorExtent(left, top, right, bottom);
        SetDirty();
        return true;
    }

    // ---- sheetsort: anchors from a drawing part (SpreadsheetGraphicWrapper.cpp)
    enum : int32_t { kAnchorNone = 0, kAnchorOneCell = 1, kAnchorTwoCell = 2, kAnchorAbsolute = 3 };

    // Takes the anchor of a drawing part's anchor element for the sheet
    // (borrowed; it also becomes the parent). False, with type 0, for a
    // null anchor, or one whose cells lie outside the sheet's grid.
    bool init(Worksheet* worksheet, SML_anchor_Base* anchor);
    // A one-cell anchor for a new object whose top-left corner lies at
    // (x, y), inches from the sheet's top-left corner (left of or above the
    // sheet counts as its edge), of the size given; bound to no element.
    // False, with type 0, for a size below 0 or a value that is not finite.
    bool InitOneCell(Worksheet* worksheet, double x, double y, double width, double height);
    // A two-cell anchor read from a binary file: the cells and their
    // offsets (inches into the cell), bound to no element. False, with
    // type 0, for cells outside the sheet's grid, a to cell before the
    // from cell, or offsets below 0 or not finite.
    bool InitTwoCell(Worksheet* worksheet, uint32_t fromCol, uint32_t fromRow, double fromX, double fromY,
        uint32_t toCol, uint32_t toRow, double toX, double toY);
    Worksheet* GetWorksheet() const { return m_pWorksheet; }
    // An object whose file keeps no edit of its place (a binary sheet's
    // drawing, written back as read): moves and resizes are refused, so
    // the screen never shows a place the saved file would not.
    bool IsFixed_() const { return m_bFixed; }
    void SetFixed_(bool fixed) { m_bFixed = fixed; }
    // The back-end's element of the graphic (an XML element of its drawing
    // part), kept; none for an object the back-end writes no edits into.
    Object* GetObjectElement_() const { return m_pObjectElement.get(); }
    void SetObjectElement_(Object* element) { m_pObjectElement = element; }
    // The drawing part that holds the wrapper (borrowed; it lets go of its
    // wrappers before it dies); none for a wrapper made on its own.
    Drawing* GetDrawing_() const { return m_pDrawing; }
    void SetDrawing_(Drawing* drawing) { m_pDrawing = drawing; }
    int32_t GetAnchorType() const { return m_eAnchorType; }
    // Borrowed; none where the type has no such record.
    CellAnchor* GetFrom_() const { return m_pFrom.get(); }
    CellAnchor* GetTo_() const { return m_pTo.get(); }
    AnchorXY* GetPos_() const { return m_pPos.get(); }
    AnchorXY* GetExt_() const { return m_pExt.get(); }

    // The raw values; 0 where the type has none.
    uint32_t GetFromCol_() const { return m_pFrom ? m_pFrom->m_uiCol : 0; }
    uint32_t GetFromRow_() const { return m_pFrom ? m_pFrom->m_uiRow : 0; }
    double GetFromOffsetX_() const { return m_pFrom ? m_pFrom->m_luColOff : 0; }
    double GetFromOffsetY_() const { return m_pFrom ? m_pFrom->m_luRowOff : 0; }
    uint32_t GetToCol_() const { return m_pTo ? m_pTo->m_uiCol : 0; }
    uint32_t GetToRow_() const { return m_pTo ? m_pTo->m_uiRow : 0; }
    double GetToOffsetX_() const { return m_pTo ? m_pTo->m_luColOff : 0; }
    double GetToOffsetY_() const { return m_pTo ? m_pTo->m_luRowOff : 0; }
    double GetAbsolutePosX_() const { return m_pPos ? m_pPos->m_luX : 0; }
    double GetAbsolutePosY_() const { return m_pPos ? m_pPos->m_luY : 0; }
    double GetAbsoluteExtX_() const { return m_pExt ? m_pExt->m_luX : 0; }
    double GetAbsoluteExtY_() const { return m_pExt ? m_pExt->m_luY : 0; }

    // The left edge of the column (top of the row) plus the offset: the
    // visible columns (rows) before it, their widths (heights) over 72.
    double GetCellAbsoluteX_(int64_t col, double offset) const;
    double GetCellAbsoluteY_(int64_t row, double offset) const;
    double GetFromAbsoluteX_() const;
    double GetFromAbsoluteY_() const;
    double GetToAbsoluteX_() const;
    double GetToAbsoluteY_() const;
    double GetAbsoluteX() const;
    double GetAbsoluteY() const;

    // Moves a one- or two-cell anchored object so that its top-left corner
    // lies at (x, y); a two-cell anchor's to cell moves with it, keeping the
    // size. Positions left of (above) the sheet count as its edge. False,
    // with nothing changed, for other anchor types and positions that are
    // not finite.
    bool SetAnchorPosition(double x, double y);
    // Places the object's top-left corner at (x, y) with that size, as its
    // anchor holds a place: a two-cell anchor's both cells, a one-cell
    // anchor's cell and size, an absolute anchor's position and size, each
    // written into its element. False, with nothing changed, without an
    // anchor, for a size below 0 or values that are not finite.
    bool SetAnchorFrame(double x, double y, double width, double height);
    // Re-anchors one cell anchor at (x, y): the last column (row) whose
    // edge is at or before it, never past the sheet's last, and the offset
    // into it; writes them into the anchor's element and marks the sheet
    // dirty.
    bool SetCellAnchorPosition_(CellAnchor* anchor, double x, double y);
    bool SetCellAnchorFromPosition_(double x, double y) { return SetCellAnchorPosition_(m_pFrom.get(), x, y); }
    bool SetCellAnchorToPosition_(double x, double y) { return SetCellAnchorPosition_(m_pTo.get(), x, y); }

private:
    explicit SpreadsheetGraphicWrapper(Object* host) : GraphicWrapper(host) { }
    // The anchor's elements were rewritten: the sheet and the part are dirty.
    void NoteAnchorMoved();

    double m_dLeft = 0, m_dTop = 0, m_dRight = 0, m_dBottom = 0;
    bool m_bDirty = false;

    // ---- sheetsort
    Worksheet* m_pWorksheet = nullptr;
    Drawing* m_pDrawing = nullptr;
    int32_t m_eAnchorType = kAnchorNone;
    RefPtr<CellAnchor> m_pFrom;
    RefPtr<CellAnchor> m_pTo;
    RefPtr<AnchorXY> m_pPos;
    RefPtr<AnchorXY> m_pExt;
    RefPtr<Object> m_pObjectElement;
    bool m_bFixed = false;
};

} // namespace kelmo
