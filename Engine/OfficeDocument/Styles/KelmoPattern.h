#pragma once

// A two-colour pattern of a fill: a preset pattern type (0 to 53, the
// DrawingML preset names in sort order; -1 none), foreground and background
// colours (engine order; their alpha bytes are kept) and, for a picture
// pattern, the picture. Binary form, 10 bytes: type (i16), foreground (u32),
// background (u32); the picture is not part of it.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeDocument/Drawing/KelmoShapeComponent.h"

namespace kelmo {

class KelmoPattern : public KelmoShapeComponent {
public:
    static constexpr int kPatternCount = 54;

    static Ref<KelmoPattern> Create(Object* parent) { return adoptRef(new KelmoPattern(parent)); }

    // The pattern type of a DrawingML preset name (exact match), -1 for any
    // other name or none.
    static int PatternTypeFromName(const String* name);
    // The preset name of a type, borrowed; none outside 0 to 53.
    static String* NameFromPatternType(int type);

    int GetPatternType() const { return m_patternType; }
    void SetPatternType(int type) { m_patternType = type; }
    void SetPatternType_(int type) { m_patternType = type; }
    // Client order.
    uint32_t GetForegroundColor() const;
    void SetForegroundColor(uint32_t color);
    uint32_t GetBackgroundColor() const;
    void SetBackgroundColor(uint32_t color);
    // Engine order.
    uint32_t GetForegroundColor_() const { return m_colForeground; }
    void SetForegroundColor_(uint32_t color) { m_colForeground = color; }
    uint32_t GetBackgroundColor_() const { return m_colBackground; }
    void SetBackgroundColor_(uint32_t color) { m_colBackground = color; }
    // Borrowed.
    ImageAttributes1* GetImage() const { return m_pImage.get(); }
    // Shares the picture.
    void SetImage_(ImageAttributes1* image)
    {
        if (image != m_pImage.get())
            m_pImage = image;
    }

    // Type, colours (client order there and back) and the picture (shared).
    void Copy(KelmoShapeComponent& target) const override;
    void Copy_(KelmoShapeComponent& target) const override;
    // A new pattern with the same parent, filled by Copy.
    RefPtr<KelmoShapeComponent> Clone() const override;
    Ref<KelmoPattern> ClonePattern() const;

    uint32_t GetLength() const override { return 10; }
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

private:
    explicit KelmoPattern(Object* parent) : KelmoShapeComponent(parent) { }

    int m_patternType = -1;
    uint32_t m_colForeground = 0x000000FF;
    uint32_t m_colBackground = 0xFFFFFF00;
    RefPtr<ImageAttributes1> m_pImage;
};

} // namespace kelmo
