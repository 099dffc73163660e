#pragma once

// Edits of a presentation made in its package alone, for any front end:
// slides added on a layout, copied, moved, deleted, hidden or shown and
// given a background; objects added to a slide, deleted, reordered and set.
// The model does not follow them, so once one is made the text edits write
// the package too (PresentationPPTXMirror::ModelFollowsPackage). A backing
// that takes them hands out its editor (PresentationPPTXMirror::
// GetPackageEditor).
//
// Handles are the package's own objects, borrowed: a slide from GetSlide, a
// layout from FindOrMakeLayout, an object from GetObjects. Lengths are
// inches from the slide's top left corner, colours 0xRRGGBBAA. Each edit
// answers whether the package took it.

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelmo {

class PresentationDocument;

// A picture to place: its bytes (IsPicture) and a description, or none.
struct PresentationPicture {
    Ref<Data> bytes;
    RefPtr<String> description;
};

struct PresentationFrame {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

class PresentationPackageEditor : public Object {
public:
    // ---- Slides, from 0 in the package's slide list ----
    virtual uint32_t GetSlideCount() = 0;
    // The slide at index; none past the last.
    virtual Object* GetSlide(uint32_t index) = 0;
    // Whether the slide's XML can be read.
    virtual bool IsSlideReadable(Object* slide) = 0;
    // The layout the name gives: a type number (digits), else a layout's
    // name (any case) or its type; a layout of a standard type (19, 10, 22
    // or 0) the deck lacks is made under its first master. None when none
    // is found or made.
    virtual Object* FindOrMakeLayout(PresentationDocument& presentation, std::u16string_view name) = 0;
    // A new slide at index (up to the count) on the layout, with its
    // placeholders.
    virtual bool NewSlide(uint32_t index, Object* layout) = 0;
    // A copy of the slide listed right after it, without its notes page.
    virtual bool DuplicateSlide(uint32_t index) = 0;
    // before names the gap, counted before the move, the slide goes into.
    virtual bool MoveSlide(uint32_t index, uint32_t before) = 0;
    virtual bool DeleteSlide(uint32_t index) = 0;
    // The slide at index held so that RestoreSlide can put it back once it
    // is deleted, with its notes page; none when other slides link to it
    // (a delete drops their links) or its parts cannot be read.
    virtual RefPtr<Object> KeepSlide(uint32_t index) = 0;
    // A kept slide, deleted since, back at index; false when it cannot be
    // (its names taken since).
    virtual bool RestoreSlide(uint32_t index, Object* kept) = 0;
    virtual bool SetSlideHidden(Object* slide, bool hidden) = 0;
    virtual bool SetSlideNoBackground(Object* slide) = 0;
    virtual bool SetSlideBackgroundColor(Object* slide, uint32_t color) = 0;
    virtual bool SetSlideBackgroundPicture(Object* slide, const PresentationPicture& picture) = 0;
    // Whether the bytes are a picture of a kind the package holds (JPEG,
    // PNG, GIF, BMP, TIFF, EMF, WMF), by their signature.
    virtual bool IsPicture(const Data& bytes) = 0;

    // ---- Objects of a slide, in its shape tree's order (back to front) ----
    virtual std::vector<Object*> GetObjects(Object* slide) = 0;
    // A new shape of the preset, or picture, on top of the others.
    virtual bool AddShape(Object* slide, std::u16string_view preset, const PresentationFrame& frame) = 0;
    virtual bool AddPicture(Object* slide, const PresentationPicture& picture, const PresentationFrame& frame) = 0;
    virtual bool DeleteObject(Object* slide, Object* object) = 0;
    // The object moves to the index-th place of GetObjects; past the end,
    // the last.
    virtual bool SetObjectIndex(Object* slide, Object* object, uint32_t index) = 0;

    // ---- One object's settings ----
    virtual bool IsPictureObject(Object* object) = 0;
    virtual bool SetNoFill(Object* slide, Object* object) = 0;
    virtual bool SetFillColor(Object* slide, Object* object, uint32_t color, double opacity) = 0;
    virtual bool SetPictureOpacity(Object* slide, Object* object, double opacity) = 0;
    virtual bool SetNoLine(Object* slide, Object* object) = 0;
    virtual bool SetLineColor(Object* slide, Object* object, uint32_t color, double opacity) = 0;
    virtual bool SetLineWidth(Object* slide, Object* object, double points) = 0;
    // 0 solid, 1 dot, 2 dash, 3 long dash, 4 system dot.
    virtual bool SetLineDash(Object* slide, Object* object, int style) = 0;
    // The line's start or end: 0 plain; 1 arrow, 2 stealth, 3 diamond, 4
    // oval, 5 none, 6 triangle. Sizes 0 to 1 (small, medium, large).
    virtual bool SetLineEnd(Object* slide, Object* object, bool start, int style, double width, double length) = 0;
    // The frame as written, rotation in degrees; false when it has none.
    virtual bool GetFrame(
        Object* slide, Object* object, PresentationFrame* frame, double* degrees, bool* flipH, bool* flipV)
        = 0;
    virtual bool SetFrame(Object* slide, Object* object, const PresentationFrame& frame) = 0;
    // Degrees normalised into [0, 360).
    virtual bool SetRotation(Object* slide, Object* object, double degrees, bool flipH, bool flipV) = 0;
    virtual bool SetHidden(Object* slide, Object* object, bool hidden) = 0;
    // 0 top, 1 middle, 2 bottom, 3 to 5 the same centred.
    virtual bool SetTextAnchor(Object* slide, Object* object, int anchor) = 0;
    // Rounded corners of the ratio, or square ones again.
    virtual bool SetRounded(Object* slide, Object* object, double ratio) = 0;
    virtual bool SetNotRounded(Object* slide, Object* object) = 0;
    virtual bool SetTextBox(Object* slide, Object* object, bool textBox) = 0;
};

} // namespace kelmo
