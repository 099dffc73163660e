#pragma once

// One entry of the slide strip: a slide's hidden and notes flags, the
// document's read-only flag and the slide's thumbnail. The entry does not
// keep the slide. Thumbnails of an editable deck are 100 pixels wide
// whatever the view's size; a read-only deck's are drawn at scale 1.

#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsTypes.h"
#include "Platform/UI/UIImage.h"

namespace kelmo {

class GraphicsContext;
class Slide;
class UIView;

class SlideObject final : public Object {
public:
    // The width an editable deck's thumbnails are drawn at, in pixels.
    static constexpr double kEditableThumbnailWidth = 100;
    // The hidden marker's pen on the phone and pad idioms.
    static constexpr double kPhoneMarkerPen = 5;
    static constexpr double kPadMarkerPen = 20;

    // A new entry for slide; none without one.
    static RefPtr<SlideObject> slideObjectFromSlide(Slide* slide, bool readOnly);
    static Ref<SlideObject> initWithHidden(bool hidden, bool notesPresent, bool readOnly);

    bool slideHidden() const { return m_slideHidden; }
    void setSlideHidden(bool hidden) { m_slideHidden = hidden; }
    bool slideNotesPresent() const { return m_slideNotesPresent; }
    void setSlideNotesPresent(bool present) { m_slideNotesPresent = present; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    UIImage* thumbnailIgnoringNotesMarker() const { return m_thumbnail.get(); }
    void setThumbnailIgnoringNotesMarker(RefPtr<UIImage> image) { m_thumbnail = std::move(image); }

    // The view drawn into an opaque image (100 pixels wide, or at scale 1
    // when read-only), washed and marked when the slide is hidden. None for
    // a view without area (no scale can be had from a width of 0) or when
    // no image can be made.
    RefPtr<UIImage> imageWithThumbnailFromView(UIView& view, bool notesMarkerIgnored) const;
    // The thumbnail refreshed from view; cleared without one.
    void scrollingSlideList_updateThumbnailImageFromView(UIView* view);
    // The no-entry sign over a wash of colour, in the upper left part.
    static void drawHiddenSlideMarkerIntoContext(
        GraphicsContext& context, GraphicsSize size, const GraphicsColor& colour, double pen);
    // The pen for the idiom the main screen has.
    static double hiddenMarkerPen();
    // Drops the thumbnail; the flags stay.
    void reduceMemoryPressure() { m_thumbnail = nullptr; }

private:
    SlideObject(bool hidden, bool notesPresent, bool readOnly)
        : m_slideHidden(hidden),
          m_slideNotesPresent(notesPresent),
          m_readOnly(readOnly)
    {
    }
    bool m_slideHidden;
    bool m_slideNotesPresent;
    bool m_readOnly;
    RefPtr<UIImage> m_thumbnail;
};

} // namespace kelmo
