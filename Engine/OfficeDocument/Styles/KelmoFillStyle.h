#pragma once

// How an area is painted: nothing (0), one colour (1), a picture (2), a
// gradient (3) or a pattern (4), with an opacity and, for pictures, crop and
// stretch fractions and an optional recolouring. Its owner (the parent) is a
// drawing object, a slide (its background), a line style (a gradient line's
// fill) or a character style.
//
// The public setters tell the format behind the document: for a drawing-
// object owner through its protocol info, for a slide owner through the
// slide as the fill's host (KelmoObjectHost::SetBackgroundFill...), which
// writes its PPT records or PPTX part. Colours keep no transparency in
// their alpha byte (forced to 0xFF); opacity is separate.
//
// Binary form: fill type (i16), colour (u32, as stored), opacity (double, as
// stored): 14 bytes; a picture fill adds n (u32) and the picture's n-byte
// form. Gradient, pattern, colour change, crop and stretch are not part of it.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeDocument/Styles/KelmoColorChange.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/OfficeDocument/Styles/KelmoPattern.h"
#include "Engine/OfficeDocument/Drawing/KelmoShapeComponent.h"

namespace kelmo {

class KelmoGraphicObjectBase;
class KelmoObjectHost;

class KelmoFillStyle : public KelmoShapeComponent {
public:
    enum : int {
        kFillNone = 0,
        kFillSolid = 1,
        kFillPicture = 2,
        kFillGradient = 3,
        kFillPattern = 4,
    };

    // No fill, white, opacity 1, no parts.
    static Ref<KelmoFillStyle> Create(Object* parent) { return adoptRef(new KelmoFillStyle(parent)); }
    ~KelmoFillStyle() override;

    int GetFillType() const { return m_fillType; }
    // Client order.
    uint32_t GetColor() const;
    // Engine order, alpha byte 0xFF.
    uint32_t GetColor_() const { return m_color | 0xFF; }
    // 1 for gradient and pattern fills, else the stored opacity.
    double GetOpacity() const;
    // Borrowed, may be null.
    ImageAttributes1* GetImage() const { return m_pImage.get(); }
    KelmoGradient* GetGradient() const { return m_pGradient.get(); }
    KelmoPattern* GetPattern() const { return m_pPattern.get(); }
    KelmoColorChange* GetColorChange() const { return m_pColorChange.get(); }
    // Each output is written only when given.
    void GetCropInfo(double* left, double* top, double* right, double* bottom) const;
    void GetStretchInfo(double* left, double* top, double* right, double* bottom) const;
    bool IsCropped() const;
    bool IsStretched() const;
    // A picture repeated at its own size instead of stretched: the first
    // tile's offset from the aligned corner (points), the tile's scale of
    // the picture's own size, every other tile mirrored across x, y or
    // both, and the corner or side the tiles start from.
    struct TileInfo {
        double offsetX = 0, offsetY = 0;
        double scaleX = 1, scaleY = 1;
        bool flipX = false, flipY = false;
        // 0 top left, 1 top, 2 top right, 3 left, 4 centre, 5 right,
        // 6 bottom left, 7 bottom, 8 bottom right.
        int alignment = 0;
    };
    bool IsTiled() const { return m_tiled; }
    const TileInfo& GetTileInfo() const { return m_tile; }

    // ---- Model only ----
    // Drops the picture unless the type is 2, the gradient unless 3, the
    // pattern unless 4.
    void SetFillType_(int type);
    void SetColor_(uint32_t color) { m_color = color | 0xFF; }
    void SetOpacity_(double opacity) { m_dOpacity = opacity; }
    // Shares the picture and sets the type to 2 (0 for none); nothing for the
    // picture already held.
    void SetImage_(ImageAttributes1* image);
    void SetCropInfo_(double left, double top, double right, double bottom);
    void SetStretchInfo_(double left, double top, double right, double bottom);
    // Values that are not finite are kept at their defaults.
    void SetTileInfo_(const TileInfo& tile);
    void SetNotTiled_() { m_tiled = false; }
    // Made with this fill as parent when missing; the type becomes 3 or 4.
    KelmoGradient* GetOrCreateGradient();
    KelmoPattern* GetOrCreatePattern();
    // Made when missing; the type stays.
    KelmoColorChange* GetOrCreateColorChange();
    // Client order.
    void SetColorChangeFrom(uint32_t color);
    void SetColorChangeTo(uint32_t color);
    // Replace the parts outright (the component's parent becomes this fill).
    void SetGradient_(RefPtr<KelmoGradient> gradient);
    void SetPattern_(RefPtr<KelmoPattern> pattern);
    void SetColorChange_(RefPtr<KelmoColorChange> colorChange);

    // ---- Public: tell the backing, then the model ----
    void SetFillType(int type);
    // Client order.
    void SetColor(uint32_t color);
    // Engine order.
    void DoSetColor(uint32_t color);
    void SetOpacity(double opacity);
    void SetImage(ImageAttributes1* image);
    void SetColorWithOpacity(uint32_t color, double opacity);
    // Opacity from the colour's alpha byte.
    void SetColorWithAlpha(uint32_t color);

    // ---- Copies ----
    void Copy(KelmoShapeComponent& target) const override;
    void Copy_(KelmoShapeComponent& target) const override;
    // A new fill with the same parent, filled by Copy.
    RefPtr<KelmoShapeComponent> Clone() const override;
    Ref<KelmoFillStyle> CloneFill() const;
    // A new fill with the given parent, filled by Copy_.
    Ref<KelmoFillStyle> Clone_(Object* parent) const;

    uint32_t GetLength() const override;
    // Type, colour and opacity as stored; a picture fill then needs its
    // picture length and a picture form that fills exactly that many bytes
    // (a length of 0 means no picture). False when anything is missing or
    // disagrees; the picture is replaced only by a picture read whole.
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

private:
    explicit KelmoFillStyle(Object* parent) : KelmoShapeComponent(parent) { }
    KelmoGraphicObjectBase* ShapeOwner() const;
    // The owner when it is a host that is not a shape (a slide), or none.
    KelmoObjectHost* HostOwner() const;
    void CopySteps(KelmoFillStyle& target, bool model) const;

    int m_fillType = kFillNone;
    uint32_t m_color = 0xFFFFFF00;
    double m_dOpacity = 1.0;
    RefPtr<ImageAttributes1> m_pImage;
    RefPtr<KelmoGradient> m_pGradient;
    RefPtr<KelmoPattern> m_pPattern;
    RefPtr<KelmoColorChange> m_pColorChange;
    double m_cropLeftPercentage = 0, m_cropTopPercentage = 0, m_cropRightPercentage = 0, m_cropBottomPercentage = 0;
    double m_stretchLeftPercentage = 0, m_stretchTopPercentage = 0, m_stretchRightPercentage = 0,
           m_stretchBottomPercentage = 0;
    bool m_tiled = false;
    TileInfo m_tile;
};

} // namespace kelmo
