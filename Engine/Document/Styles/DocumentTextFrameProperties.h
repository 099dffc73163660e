#pragma once

// The text frame of a paragraph style (a framed paragraph or a drop cap):
// anchors, size, distances, wrapping and position, as the DOCX reader fills
// them from the paragraph's frame properties. A plain value held by a
// DocumentParagraphStyle and copied with it.
//
// Binary form, 61 bytes: anchor lock (1), drop cap (1), height (double),
// horizontal anchor (1), height rule (1), horizontal space (double), lines
// (u32), vertical anchor (1), vertical space (double), has width (1), width
// (double), wrap type (1), x (double), x alignment (1), y (double), y
// alignment (1). One-byte fields keep the low byte of the value. Lengths
// that are not finite are read as 0.

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class DocumentTextFrameProperties : public Object {
public:
    static constexpr uint32_t kLength = 61;
    enum DropCapType : int32_t { kDropCapDrop = 0, kDropCapMargin = 1, kDropCapNone = 2 };
    enum Anchor : int32_t { kAnchorMargin = 0, kAnchorPage = 1, kAnchorText = 2 };
    enum HeightRule : int32_t { kHeightAtLeast = 0, kHeightAuto = 1, kHeightExact = 2 };

    // No drop cap, both anchors on the page, automatic height, one line.
    static Ref<DocumentTextFrameProperties> Create() { return adoptRef(new DocumentTextFrameProperties()); }

    bool GetAnchorLock() const { return m_AnchorLock; }
    void SetAnchorLock(bool value) { m_AnchorLock = value; }
    int32_t GetDropCapType() const { return m_DropCapType; }
    void SetDropCapType(int32_t value) { m_DropCapType = value; }
    double GetHeight() const { return m_Height; }
    void SetHeight(double inches) { m_Height = inches; }
    int32_t GetHAnchor() const { return m_HAnchor; }
    void SetHAnchor(int32_t value) { m_HAnchor = value; }
    int32_t GetHeightRuleType() const { return m_HeightRuleType; }
    void SetHeightRuleType(int32_t value) { m_HeightRuleType = value; }
    double GetHSpace() const { return m_HSpace; }
    void SetHSpace(double inches) { m_HSpace = inches; }
    int32_t GetLines() const { return m_Lines; }
    void SetLines(int32_t value) { m_Lines = value; }
    int32_t GetVAnchor() const { return m_VAnchor; }
    void SetVAnchor(int32_t value) { m_VAnchor = value; }
    double GetVSpace() const { return m_VSpace; }
    void SetVSpace(double inches) { m_VSpace = inches; }
    bool GetHasWidth() const { return m_HasWidth; }
    void SetHasWidth(bool value) { m_HasWidth = value; }
    double GetWidth() const { return m_Width; }
    void SetWidth(double inches) { m_Width = inches; }
    int32_t GetWrapType() const { return m_WrapType; }
    void SetWrapType(int32_t value) { m_WrapType = value; }
    double GetX() const { return m_X; }
    void SetX(double inches) { m_X = inches; }
    int32_t GetXAlign() const { return m_XAlign; }
    void SetXAlign(int32_t value) { m_XAlign = value; }
    double GetY() const { return m_Y; }
    void SetY(double inches) { m_Y = inches; }
    int32_t GetYAlign() const { return m_YAlign; }
    void SetYAlign(int32_t value) { m_YAlign = value; }

    // A new object (the caller owns it) with every field.
    Ref<DocumentTextFrameProperties> Clone() const;
    // Every field into target, through its setters, in field order.
    void Copy(DocumentTextFrameProperties& target) const;
    // Field by field.
    bool Match(const DocumentTextFrameProperties& other) const;

    uint32_t GetLength() const { return kLength; }
    bool Read(BaseBinaryInputStream& stream);
    bool Write(BaseBinaryOutputStream& stream) const;

private:
    DocumentTextFrameProperties() = default;

    bool m_AnchorLock = false;
    int32_t m_DropCapType = kDropCapNone;
    double m_Height = 0;
    int32_t m_HAnchor = kAnchorPage;
    int32_t m_HeightRuleType = kHeightAuto;
    double m_HSpace = 0;
    int32_t m_Lines = 1;
    int32_t m_VAnchor = kAnchorPage;
    double m_VSpace = 0;
    bool m_HasWidth = false;
    double m_Width = 0;
    int32_t m_WrapType = 0;
    double m_X = 0;
    int32_t m_XAlign = 0;
    double m_Y = 0;
    int32_t m_YAlign = 0;
};

} // namespace kelmo
