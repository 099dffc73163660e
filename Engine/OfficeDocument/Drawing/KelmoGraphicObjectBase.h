#pragma once

// The base of every drawn shape: an end point (the model box is position to
// end), the line and fill styles, the drawing paths, the shape-type value and
// the records or XML the shape was read from.
//
// Its public SetRotation, SetFlipX, SetFlipY, SetPosition, SetEnd and
// SetExtent allow internal calls for their duration, tell the document's
// edit-protocol object first (when there is one), then run the base form.
//
// Binary form: the base block, then one presence byte per optional part,
// each followed (when 1) by the part's form, in this order: end position,
// fill, line, shadow, edge, reflection, 3-D format, 3-D rotation, picture
// adjustments, artistic filters, crop, text box, alternative text, shape
// text; then the shape type (u16). The effects, crop and text box have
// empty forms of their own, so only their presence travels. Parts this
// build does not hold are written absent, and a form that holds one is
// refused.

#include "Engine/OfficeDocument/Styles/Kelmo3DFormatStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoAdjustPictureStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoCropInfo.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Styles/KelmoEffectStyles.h"
#include "Engine/OfficeDocument/Drawing/KelmoFillableObjectBase.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/OfficeDocument/Drawing/KelmoRect.h"
#include "Engine/OfficeDocument/Drawing/KelmoTextBoxInfo.h"
#include "Platform/Foundation/Array.h"

#include <utility>
#include <vector>

namespace kelmo {

class HandleBase;

class KelmoGraphicObjectBase : public KelmoFillableObjectBase {
public:
    // SetupFromShape flag bits of this level. The conversions between
    // floating and inline items combine them into their masks.
    enum : int {
        kSetupPosition = 0x1,
        kSetupEnd = 0x2,
        kSetupHasLine = 0x4,
        kSetupLineThickness = 0x8,
        kSetupLineColor = 0x10,
        kSetupLineDash = 0x20,
        kSetupLineOpacity = 0x40,
        kSetupFillColor = 0x80,
        kSetupFillOpacity = 0x100,
        kSetupShapeType = 0x200,
        kSetupRotation = 0x400,
        kSetupFlipX = 0x800,
        kSetupFlipY = 0x1000,
        kSetupText = 0x200000,
        // Beyond those: the whole fill (gradients, pictures, patterns), the
        // paths and the watermark kind.
        kSetupWholeFill = 0x80000,
        kSetupPaths = 0x100000,
        kSetupWatermark = 0x20000000,
        kSetupGeometry = kSetupPosition | kSetupEnd,
        kSetupFlips = kSetupFlipX | kSetupFlipY,
        kSetupLine = kSetupHasLine | kSetupLineThickness | kSetupLineColor | kSetupLineDash | kSetupLineOpacity,
    };
    // Optional parts of the binary form, in order.
    static constexpr uint32_t kOptionalPartCount = 14;

    ~KelmoGraphicObjectBase() override;

    // Made at (0, 0) on first use; borrowed.
    DorvelPosition* GetEnd();
    double GetEndX_() const { return m_pEnd ? m_pEnd->GetX() : 0; }
    double GetEndY_() const { return m_pEnd ? m_pEnd->GetY() : 0; }

    // ---- Public setters: protocol object first ----
    void SetRotation(double angle) override;
    void SetFlipX(bool flip) override;
    void SetFlipY(bool flip) override;
    void SetPosition(double x, double y) override;
    void SetEnd(double x, double y) override;
    void SetExtent(double x1, double y1, double x2, double y2) override;
    // Sets the line thickness (points) and marks the parent dirty.
    void SetLineThickness(double points);

    // ---- Hooks ----
    void DoSetEnd_(double x, double y) override;
    // End minus position.
    void DoGetInternalSize(double* width, double* height) override;
    // Sets the end to position + size.
    void DoSetInternalSize(double width, double height) override;
    // End minus position scaled by each enclosing group's ratios.
    void DoGetDisplaySize(double* width, double* height, bool relatedToParentOnly) override;
    // 2π - angle when exactly one flip is set and the shape was not read
    // from XML.
    double CorrectDisplayRotation_(double angle) const override;

    // ---- Styles ----
    // Made on first use with this object as owner; borrowed, never null.
    KelmoLineStyle* GetLineStyle();
    bool HasLineStyle_() const { return m_pLineStyle != nullptr; }
    // Fill made on first use.
    void SetFillType_(int type) { GetOrCreateFillStyle()->SetFillType_(type); }
    // Engine order.
    void SetFillColor_(uint32_t color) { GetOrCreateFillStyle()->SetColor_(color); }

    // ---- Effects, crop and text box ----
    // Each made on first use with this object as parent; borrowed, never null.
    KelmoShadowStyle* GetShadowStyle();
    KelmoEdgeStyle* GetEdgeStyle();
    KelmoReflectionStyle* GetReflectionStyle();
    KelmoArtisticFiltersStyle* GetArtisticFiltersStyle();
    KelmoCropInfo* GetCropInfo();
    KelmoTextBoxInfo* GetTextBoxInfo();
    KelmoAdjustPictureStyle* GetAdjustPictureStyle();
    Kelmo3DFormatStyle* Get3DFormatStyle();
    // Whether each is held, without making it.
    bool HasShadowStyle_() const { return m_pShadowStyle != nullptr; }
    bool HasEdgeStyle_() const { return m_pEdgeStyle != nullptr; }
    bool HasReflectionStyle_() const { return m_pReflectionStyle != nullptr; }
    bool HasArtisticFiltersStyle_() const { return m_pArtisticFiltersStyle != nullptr; }
    bool HasCropInfo_() const { return m_pCropInfo != nullptr; }
    bool HasTextBoxInfo_() const { return m_pTextBoxInfo != nullptr; }
    bool HasAdjustPictureStyle_() const { return m_pAdjustPictureStyle != nullptr; }
    bool Has3DFormatStyle_() const { return m_p3DFormatStyle != nullptr; }

    // ---- Paths ----
    // The drawing paths (KelmoPath), set up again on every call; borrowed.
    virtual MutableArray* GetPaths();
    // Replaces the paths (custom geometry); null leaves none.
    void SetPaths_(RefPtr<MutableArray> paths) { m_pPaths = std::move(paths); }
    // Sets the paths up from the shape's geometry; nothing at this level.
    virtual void DoSetupPaths(bool) { }
    // A new array of the named preset's paths evaluated for a unit box.
    virtual Ref<MutableArray> GetAdjustedPrimitivePaths(const String* presetName, bool flag);

    // Drops the paths; the next GetPaths builds them again.
    void ResetPaths() { m_pPaths = nullptr; }

    // ---- Handles ----
    // The selection and adjust handles (HandleBase), borrowed: built on the
    // first call, built again after ResetHandles.
    virtual MutableArray* GetHandles();
    // Marks the handle list stale.
    void ResetHandles() { m_bNeedToResetHandles = true; }
    bool GetMaintainAspectRatio() const { return m_bMaintainAspectRatio; }
    void SetMaintainAspectRatio_(bool value) { m_bMaintainAspectRatio = value; }
    // The frame handles for the preset (two ends for a line or connector,
    // else eight), then one adjust handle per adjust handler; nothing when
    // the list holds handles already.
    void SetupHandles(const String* presetName);
    // The handle nearest (x, y) no farther than distance; of two equally
    // near, the later. None when no handle is that near.
    HandleBase* GetHandleAtPosition(double x, double y, double distance);
    // After a drag of the given handle; nothing at this level.
    virtual void CalculateHandlePositions(HandleBase*) { }
    // The preset's adjust handlers (KelmoAdjustmentHandler) for the shape as
    // it is, owned by the caller; none at this level.
    virtual RefPtr<MutableArray> GetAdjustorHandles() { return nullptr; }
    // The text rectangle is computed again; nothing at this level.
    virtual void ResetEmbeddedTextRect() { }
    // The rectangle of the shape's text body in the display extent's space
    // (inches): the text-box settings' fractions of the display extent, else
    // the shape's own (a preset's text box), else the whole extent.
    Ref<KelmoRect> GetEmbeddedTextRect();
    // The fractions (left, top, right, bottom) of the display extent that the
    // shape's geometry gives its text; false at this level.
    virtual bool GetShapeTextRectFractions(double*, double*, double*, double*) { return false; }
    // The text body's own turn (radians); 0 without text-box settings.
    double GetTextRotation() const { return m_pTextBoxInfo ? m_pTextBoxInfo->GetTextRotation() : 0; }

    // Edge moves of a handle drag, on the box (left, top, right, bottom):
    // the side moves to the coordinate; a side dragged past the opposite
    // one exchanges them and reports it through flipped. On a rotated shape
    // the box then shifts so that the opposite side stays where it is drawn.
    virtual void SetLeftPosition(double x, double* l, double* t, double* r, double* b, bool* flipped);
    virtual void SetRightPosition(double x, double* l, double* t, double* r, double* b, bool* flipped);
    virtual void SetTopPosition(double y, double* l, double* t, double* r, double* b, bool* flipped);
    virtual void SetBottomPosition(double y, double* l, double* t, double* r, double* b, bool* flipped);
    void AdjustForLeftRightChangeWhileRotated(double oldCentre, double* l, double* t, double* r, double* b) const;
    void AdjustForTopBottomChangeWhileRotated(double oldCentre, double* l, double* t, double* r, double* b) const;

    // Hidden by its file ("hidden" of the DrawingML non-visual properties).
    bool GetHidden() const { return m_bHidden; }
    void SetHidden_(bool hidden) { m_bHidden = hidden; }
    // Tells the protocol object first, then changes the model and marks the
    // parent dirty.
    void SetHidden(bool hidden);
    int GetShapeType_() const { return m_shapeType; }
    void SetShapeType_(int value) { m_shapeType = value; }
    void SetShapeType(int kind);
    // A placeholder kind of a slide, layout or master (shape type other
    // than 0), or a placeholder record as the base answers it.
    bool IsPlaceholder() const override { return m_shapeType != 0 || KelmoObjectBase::IsPlaceholder(); }

    // Copies the properties whose kSetup bits are set (-1 for all) through
    // the public setters.
    virtual void SetupFromShape(KelmoGraphicObjectBase* source, int flags);

    // Position and end, line, shape type, paths, shadow, edge, reflection,
    // artistic filter, crop and text box, on top of the base copy.
    void Copy(KelmoObjectBase& dst) const override;
    void Copy_(KelmoObjectBase& dst) const override;
    // Shadow, edge, reflection, 3-D format and crop into target, model only, so a
    // pasted or restored picture keeps its look and its crop.
    void CopyEffectsAndCrop_(KelmoGraphicObjectBase& target) const;

    uint32_t GetLength() const override;
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

    // The OfficeArt shape container the shape was read from (DOC, PPT), and
    // the XML tag (OOXML); none otherwise.
    RefPtr<Object> m_pGroupOrShapeContainer;
    RefPtr<Object> m_pXMLGroupOrShapeTag;

    // ---- What a presentation page asks of its objects ----
    // The graphic-frame element of a table, chart or diagram read from slide
    // XML (then m_pXMLGroupOrShapeTag stays none).
    RefPtr<Object> m_pXMLGraphicFrameTag;
    // Read from XML whose tags the object no longer holds (a deck that is
    // only drawn lets them go): drawn as when it held them.
    bool m_bReadFromXMLTag_ = false;
    // A background object of its page: counted and listed by no page.
    bool m_bBackground_ = false;
    // The layout or master placeholder this placeholder inherits from, and
    // whether that one carries a prompt text of its own; set by the readers.
    KelmoGraphicObjectBase* GetPlaceholderParent() const { return m_pPlaceholderParent.get(); }
    void SetPlaceholderParent_(KelmoGraphicObjectBase* parent) { m_pPlaceholderParent = parent; }
    bool IsPlaceholderCustomised() const { return m_bPlaceholderCustomised; }
    void SetPlaceholderCustomised_(bool customised) { m_bPlaceholderCustomised = customised; }
    bool IsHidden() const { return GetHidden(); }
    // Runs of the shape's text (paragraph index, run index, in order) that
    // stand for the number of the slide the shape is drawn on: a master's
    // or layout's shape shows each slide's own number there.
    using TextRunPlace = std::pair<uint32_t, uint32_t>;
    const std::vector<TextRunPlace>& GetSlideNumberRuns() const { return m_slideNumberRuns; }
    void SetSlideNumberRuns_(std::vector<TextRunPlace> places) { m_slideNumberRuns = std::move(places); }
    // The runs of a master's footer field, which a slide with a footer of
    // its own shows its text in.
    const std::vector<TextRunPlace>& GetFooterRuns() const { return m_footerRuns; }
    void SetFooterRuns_(std::vector<TextRunPlace> places) { m_footerRuns = std::move(places); }

    // The shape's text object, a new reference for the caller; made with
    // the shape as parent when missing and create is set, else none.
    RefPtr<KelmoDocumentObject> GetEmbeddedText(bool create);

protected:
    using KelmoFillableObjectBase::KelmoFillableObjectBase;

    RefPtr<MutableArray> m_pPaths;
    Ref<MutableArray> m_pHandles = MutableArray::Create();
    bool m_bNeedToResetHandles = false;
    // Empties a stale handle list (its handles let go of this shape).
    void ResetHandlesIfNeeded();
    void ClearHandles_();

private:
    void SetupFrameHandles(const String* presetName);

    void CopyOwn(KelmoGraphicObjectBase& target, bool model) const;
    // The component held for an optional part of the binary form, or none.
    KelmoShapeComponent* HeldComponent(uint32_t part) const;
    // Reads a component part into a new component owned by this object.
    bool ReadComponent(uint32_t part, BaseBinaryInputStream* stream, Object* context);

    RefPtr<DorvelPosition> m_pEnd;
    RefPtr<KelmoLineStyle> m_pLineStyle;
    int m_shapeType = 0;
    bool m_bHidden = false;
    std::vector<TextRunPlace> m_slideNumberRuns;
    std::vector<TextRunPlace> m_footerRuns;

    // Components made on first use (or by Read); each names this object as
    // its parent.
    RefPtr<KelmoShadowStyle> m_pShadowStyle;
    RefPtr<KelmoEdgeStyle> m_pEdgeStyle;
    RefPtr<KelmoReflectionStyle> m_pReflectionStyle;
    RefPtr<KelmoArtisticFiltersStyle> m_pArtisticFiltersStyle;
    RefPtr<KelmoCropInfo> m_pCropInfo;
    RefPtr<KelmoAdjustPictureStyle> m_pAdjustPictureStyle;
    RefPtr<Kelmo3DFormatStyle> m_p3DFormatStyle;
    RefPtr<KelmoTextBoxInfo> m_pTextBoxInfo;
    RefPtr<KelmoDocumentObject> m_pEmbeddedText;
    RefPtr<KelmoGraphicObjectBase> m_pPlaceholderParent;
    bool m_bPlaceholderCustomised = false;
    bool m_bMaintainAspectRatio = false;
};

} // namespace kelmo
