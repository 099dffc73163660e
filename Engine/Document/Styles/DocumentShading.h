#pragma once

// The shading of paragraphs, cells and tables: a pattern (0 clear ... 37
// vertStripe) drawn in the foreground colour over the background colour.
// Binary form: presence bytes of foreground and background, each present
// colour's 5 bytes, the type (1 byte).

#include "Engine/Base/Drawing/KelmoColor.h"

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class DocumentShading : public Object {
public:
    static constexpr int32_t kMaxShadingType = 37;

    static Ref<DocumentShading> Create() { return adoptRef(new DocumentShading()); }
    // Both colours made; a type outside 0..37 is stored as 0.
    static Ref<DocumentShading> Create(
        uint32_t foreground, uint32_t background, bool foregroundAuto, bool backgroundAuto, int32_t type);

    KelmoColor* GetForegroundColor() const { return m_ForegroundColor.get(); }
    void SetForegroundColor(RefPtr<KelmoColor> color) { m_ForegroundColor = std::move(color); }
    void ReleaseForegroundColor() { m_ForegroundColor = nullptr; }
    KelmoColor* GetBackgroundColor() const { return m_BackgroundColor.get(); }
    void SetBackgroundColor(RefPtr<KelmoColor> color) { m_BackgroundColor = std::move(color); }
    void ReleaseBackgroundColor() { m_BackgroundColor = nullptr; }
    int32_t GetShadingType() const { return m_ShadingType; }
    void SetShadingType(int32_t type) { m_ShadingType = type >= 0 && type <= kMaxShadingType ? type : 0; }

    Ref<DocumentShading> Clone() const;
    void Copy(DocumentShading& target) const;

    uint32_t GetLength() const;
    bool Read(BaseBinaryInputStream& stream);
    bool Write(BaseBinaryOutputStream& stream) const;

private:
    DocumentShading() = default;

    RefPtr<KelmoColor> m_ForegroundColor;
    RefPtr<KelmoColor> m_BackgroundColor;
    int32_t m_ShadingType = 0;
};

} // namespace kelmo
