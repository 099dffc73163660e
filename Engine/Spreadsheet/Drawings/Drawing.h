#pragma once

// One drawing part of a worksheet. The back-end's LowLevelDrawing holds the
// part's XML and relationships (owned); the Drawing holds the back-end
// drawing and a graphic wrapper per anchor of the part, and borrows its
// sheet, which keeps it (Worksheet::GetNewDrawing).

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Spreadsheet/Drawings/SpreadsheetGraphicWrapper.h"
#include "Platform/Foundation/Object.h"

#include <vector>

namespace kelmo {

class Worksheet;

class LowLevelDrawing : public Object {
public:
    // Keeps both (either may be null).
    static Ref<LowLevelDrawing> Create(XMLDocument* drawingXML, Object* relationships)
    {
        return adoptRef(new LowLevelDrawing(drawingXML, relationships));
    }
    // Borrowed.
    XMLDocument* GetDrawingXML() const { return m_pDrawingXML.get(); }
    Object* GetDrawingRelationships() const { return m_pDrawingRelationships.get(); }
    // An object moved and its anchor's elements were rewritten: the back-end
    // saves the part from the tree instead of keeping its bytes.
    virtual void NoteDrawingXMLChanged() { }

protected:
    LowLevelDrawing(XMLDocument* drawingXML, Object* relationships)
        : m_pDrawingXML(drawingXML),
          m_pDrawingRelationships(relationships)
    {
    }

private:
    RefPtr<XMLDocument> m_pDrawingXML;
    RefPtr<Object> m_pDrawingRelationships;
};

class Drawing final : public Object {
public:
    // No back-end drawing yet.
    static Ref<Drawing> Create(Worksheet* worksheet) { return adoptRef(new Drawing(worksheet)); }
    // Each wrapper lets its drawing object go.
    ~Drawing() override;

    Worksheet* GetWorksheet() const { return m_pWorksheet; }
    // Borrowed.
    LowLevelDrawing* GetLowLevelDrawing() const { return m_pLowLevelDrawing.get(); }
    // Keeps a reference and drops the previous one.
    void SetLowLevelDrawing(LowLevelDrawing* drawing) { m_pLowLevelDrawing = drawing; }

    // A wrapper for each anchor element of the back-end drawing's root, in
    // document order; anchors the sheet refuses (cells outside it) get
    // none. Answers how many were made; replaces those made before.
    uint32_t CreateGraphicWrappers();
    // Appends a wrapper a reader made and placed its object in.
    void AddGraphicWrapper(Ref<SpreadsheetGraphicWrapper> wrapper)
    {
        wrapper->SetDrawing_(this);
        m_pWrappers.push_back(std::move(wrapper));
    }
    // Takes the wrapper out (its object stays with it); false when the
    // drawing does not hold it.
    bool RemoveGraphicWrapper(SpreadsheetGraphicWrapper* wrapper);
    uint32_t GetGraphicWrapperCount() const { return static_cast<uint32_t>(m_pWrappers.size()); }
    // Borrowed; none past the end.
    SpreadsheetGraphicWrapper* GetGraphicWrapper(uint32_t index) const
    {
        return index < m_pWrappers.size() ? m_pWrappers[index].get() : nullptr;
    }

private:
    explicit Drawing(Worksheet* worksheet) : m_pWorksheet(worksheet) { }
    void ReleaseWrappers();

    Worksheet* m_pWorksheet;
    RefPtr<LowLevelDrawing> m_pLowLevelDrawing;
    std::vector<Ref<SpreadsheetGraphicWrapper>> m_pWrappers;
};

} // namespace kelmo
