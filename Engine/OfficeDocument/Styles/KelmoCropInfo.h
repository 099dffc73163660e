#pragma once

// How a picture is cropped inside its frame, in inches: the whole picture's
// size and the offset of its centre from the frame's centre, and the
// visible frame. No binary form and no copy of its own.

#include "Engine/OfficeDocument/Drawing/KelmoShapeComponent.h"

namespace kelmo {

class KelmoCropInfo : public KelmoShapeComponent {
public:
    static Ref<KelmoCropInfo> Create(Object* parent) { return adoptRef(new KelmoCropInfo(parent)); }

    double GetPicturePositionWidth() const { return m_luPicturePositionWidth; }
    void SetPicturePositionWidth_(double value) { m_luPicturePositionWidth = value; }
    double GetPicturePositionHeight() const { return m_luPicturePositionHeight; }
    void SetPicturePositionHeight_(double value) { m_luPicturePositionHeight = value; }
    double GetPicturePositionOffsetX() const { return m_luPicturePositionOffsetX; }
    void SetPicturePositionOffsetX_(double value) { m_luPicturePositionOffsetX = value; }
    double GetPicturePositionOffsetY() const { return m_luPicturePositionOffsetY; }
    void SetPicturePositionOffsetY_(double value) { m_luPicturePositionOffsetY = value; }
    double GetCropPositionWidth() const { return m_luCropPositionWidth; }
    void SetCropPositionWidth_(double value) { m_luCropPositionWidth = value; }
    double GetCropPositionHeight() const { return m_luCropPositionHeight; }
    void SetCropPositionHeight_(double value) { m_luCropPositionHeight = value; }
    double GetCropPositionLeft() const { return m_luCropPositionLeft; }
    void SetCropPositionLeft_(double value) { m_luCropPositionLeft = value; }
    double GetCropPositionTop() const { return m_luCropPositionTop; }
    void SetCropPositionTop_(double value) { m_luCropPositionTop = value; }

    // Fills the frame from its left, top, width and height, and the picture
    // from the source-rectangle fractions l, t, r, b: picture width = frame
    // width / (1 - (l + r)), offset x = -(frame width - picture width) / 2 -
    // l * picture width, and likewise vertically. When the fractions leave
    // nothing visible on an axis (l + r >= 1) or are not finite, that axis
    // keeps the frame's size and no offset.
    void SetFromFrameAndSourceRect_(
        double left, double top, double width, double height, double l, double t, double r, double b);

    uint32_t GetLength() const override { return 0; }
    bool Read(BaseBinaryInputStream*, Object*) override { return true; }
    bool Write(BaseBinaryOutputStream*, Object*) const override { return true; }

private:
    explicit KelmoCropInfo(Object* parent) : KelmoShapeComponent(parent) { }

    double m_luPicturePositionWidth = 0;
    double m_luPicturePositionHeight = 0;
    double m_luPicturePositionOffsetX = 0;
    double m_luPicturePositionOffsetY = 0;
    double m_luCropPositionWidth = 0;
    double m_luCropPositionHeight = 0;
    double m_luCropPositionLeft = 0;
    double m_luCropPositionTop = 0;
};

} // namespace kelmo
