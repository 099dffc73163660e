#pragma once

// The data of a chart: categories and series (both data sets: a colour in
// engine order and a label) and the values of a series.
//
// Binary forms: a data set is its colour (u32) and its label (string form);
// a series adds its value count (u16) and each value; a value is x then y
// (doubles). The category of a value is not part of it. An empty entry of
// a series' values is written as a new value (0, 0), so indexes stay put.

#include "Engine/OfficeDocument/Drawing/DrawingLimits.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class KelmoDataSetBase : public Object {
public:
    // Client order.
    uint32_t GetColor() const;
    uint32_t GetColor_() const { return m_color_; }
    void SetColor_(uint32_t color) { m_color_ = color; }
    // Borrowed.
    String* GetLabel() const { return m_psLabel_.get(); }
    // Shares the label.
    void SetLabel(String* label)
    {
        if (label != m_psLabel_.get())
            m_psLabel_ = label;
    }

    virtual uint32_t GetLength() const;
    virtual bool Write(BaseBinaryOutputStream* stream) const;
    // False, with nothing changed, when the stream runs short.
    virtual bool Read(BaseBinaryInputStream* stream);

    // The fewest bytes a data set's form takes.
    static constexpr uint32_t kMinimumLength = 5;

protected:
    KelmoDataSetBase() = default;

    uint32_t m_color_ = 0x000000FF;
    RefPtr<String> m_psLabel_;
};

class KelmoDataCategory final : public KelmoDataSetBase {
public:
    static Ref<KelmoDataCategory> Create() { return adoptRef(new KelmoDataCategory); }

private:
    KelmoDataCategory() = default;
};

class KelmoDataValue final : public Object {
public:
    static Ref<KelmoDataValue> Create() { return adoptRef(new KelmoDataValue); }

    // The chart's category of the same index, borrowed; none until set.
    KelmoDataCategory* GetCategory() const { return m_pCategory; }
    void SetCategory_(KelmoDataCategory* category) { m_pCategory = category; }
    double GetXValue() const { return m_dXValue; }
    void SetXValue_(double value) { m_dXValue = value; }
    double GetYValue() const { return m_dYValue; }
    void SetYValue_(double value) { m_dYValue = value; }

    static constexpr uint32_t kMinimumLength = 16;
    static uint32_t GetLength() { return kMinimumLength; }
    bool Write(BaseBinaryOutputStream* stream) const;
    // False, with nothing changed, when the stream runs short.
    bool Read(BaseBinaryInputStream* stream);

private:
    KelmoDataValue() = default;

    KelmoDataCategory* m_pCategory = nullptr;
    double m_dXValue = 0;
    double m_dYValue = 0;
};

class KelmoDataSeries final : public KelmoDataSetBase {
public:
    static Ref<KelmoDataSeries> Create() { return adoptRef(new KelmoDataSeries); }

    bool GetLine() const { return m_bLine; }
    void SetLine_(bool value) { m_bLine = value; }
    bool GetMarkers() const { return m_bMarkers; }
    void SetMarkers_(bool value) { m_bMarkers = value; }

    // Number of entries, empty ones included.
    uint32_t GetDataValueCount() const { return static_cast<uint32_t>(m_pData.size()); }
    // Borrowed; null past the end or for an empty entry.
    KelmoDataValue* GetDataValue(uint32_t index) const
    {
        return index < m_pData.size() ? m_pData[index].get() : nullptr;
    }
    // The value at the index, made (with empty entries before it) when
    // missing; borrowed. Null for an index at or beyond
    // DrawingLimits::kMaxChartDataCount.
    KelmoDataValue* GetOrCreateDataValue(uint32_t index);

    uint32_t GetLength() const override;
    bool Write(BaseBinaryOutputStream* stream) const override;
    // Appends the values read. False at the first failed read, with the
    // values read so far kept; a count the remaining bytes cannot hold is
    // refused before any value is made.
    bool Read(BaseBinaryInputStream* stream) override;

    static constexpr uint32_t kMinimumLength = KelmoDataSetBase::kMinimumLength + 2;

private:
    KelmoDataSeries() = default;

    std::vector<RefPtr<KelmoDataValue>> m_pData;
    bool m_bLine = true;
    bool m_bMarkers = true;
};

} // namespace kelmo
