#pragma once

// The manual layout of a chart's title, plot area or legend: x, y, width
// and height as fractions of the chart, whether each is an edge position
// or a factor, and whether the plot rectangle is the inner one.
// Binary form: inner flag (byte), area presence byte, then the area's 32
// bytes when present; the mode flags are not part of it.

#include "Engine/OfficeDocument/Drawing/KelmoRect.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class KelmoChartLayout : public Object {
public:
    static Ref<KelmoChartLayout> Create() { return adoptRef(new KelmoChartLayout); }

    bool GetInner() const { return m_bInner; }
    void SetInner_(bool value) { m_bInner = value; }
    bool GetXModeEdge() const { return m_bXModeEdge; }
    void SetXModeEdge_(bool value) { m_bXModeEdge = value; }
    bool GetYModeEdge() const { return m_bYModeEdge; }
    void SetYModeEdge_(bool value) { m_bYModeEdge = value; }
    bool GetWModeEdge() const { return m_bWModeEdge; }
    void SetWModeEdge_(bool value) { m_bWModeEdge = value; }
    bool GetHModeEdge() const { return m_bHModeEdge; }
    void SetHModeEdge_(bool value) { m_bHModeEdge = value; }
    // Borrowed; null until set.
    KelmoRect* GetArea() const { return m_pArea.get(); }
    // The chart-schema layout element the values came from, borrowed.
    Object* GetLayout() const { return m_pLayout; }
    void SetLayoutElement_(Object* layout) { m_pLayout = layout; }

    // Makes the area when missing and sets it.
    void SetLayout_(double x, double y, double width, double height);
    // The five flags; the area copied into the target's (made when missing),
    // or the target's released when this has none. Not the layout element.
    void Copy_(KelmoChartLayout& target) const;

    uint32_t GetLength() const { return m_pArea ? 2 + KelmoRect::GetLength() : 2; }
    bool Write(BaseBinaryOutputStream* stream, Object* context) const;
    // False, with nothing changed, when the stream runs short.
    bool Read(BaseBinaryInputStream* stream, Object* context);

private:
    KelmoChartLayout() = default;

    bool m_bInner = false;
    bool m_bXModeEdge = false;
    bool m_bYModeEdge = false;
    bool m_bWModeEdge = false;
    bool m_bHModeEdge = false;
    RefPtr<KelmoRect> m_pArea;
    Object* m_pLayout = nullptr;
};

} // namespace kelmo
