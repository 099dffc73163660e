#pragma once

// Character styles of the plain-text model: StyleObject holds the seven
// values, StyleChange adds the mask of the ones a change sets.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kelmo::wp {

// The app's font list as the model sees it. The program that has one (the
// app's font manager) registers it; without one the list holds only the
// default family, "Helvetica", at index 0, whose one face is its name.
struct FontList {
    int32_t (*defaultFontIndex)();
    const String* (*displayNameFromIndex)(int32_t index);
    // The default index for a name not listed.
    int32_t (*indexOfDisplayName)(const String* name);
    // The face of the family for the flags, with the list's fallbacks;
    // null when the list has none.
    RefPtr<String> (*faceNameFromIndexAndStyle)(int32_t index, bool bold, bool italic);
};
void SetFontList(const FontList* list) noexcept;
int32_t DefaultFontIndex();
// Null for an index outside the list.
const String* FontDisplayNameFromIndex(int32_t index);

class StyleObject : public Object {
public:
    // Not bold, italic or underlined, 12 points, the default font, black,
    // no background.
    static Ref<StyleObject> Create() { return adoptRef(new StyleObject()); }

    // The seven values of another (the Create values for null); the mask
    // is left.
    void reinitWithStyleObject(const StyleObject* style) noexcept;
    // Masks are not compared; sizes exactly.
    bool isEqualTo(const StyleObject& style) const noexcept;

    // The family at fontNameIndex; an index outside the list shows the
    // default family (the index itself is kept as it is).
    Ref<String> fontName() const;
    // The face the list picks for the family, bold and italic.
    Ref<String> fontNameFromStyle() const;
    static Ref<String> fontDisplayNameFromIndex(int32_t index);
    // The default font's index for a name not listed.
    static int32_t fontIndexOfDisplayName(const String* name);

    bool bold = false;
    bool italic = false;
    bool underline = false;
    double fontSize = 12.0;
    int32_t fontNameIndex = 0;
    uint32_t color = 0x000000FF;
    uint32_t backColor = 0xFFFFFF00;

protected:
    StyleObject();
};

class StyleChange final : public StyleObject {
public:
    enum : int32_t {
        kBold = 1,
        kItalic = 2,
        kUnderline = 4,
        kSize = 8,
        kFont = 16,
        kColor = 32,
        kBackColor = 64,
    };

    static Ref<StyleChange> Create() { return adoptRef(new StyleChange()); }
    static Ref<StyleChange> initWithBold(
        bool bold, bool italic, bool underline, int32_t fontIndex, double size, uint32_t color, uint32_t backColor);
    // The seven values of another (the Create values for null), mask 0.
    static Ref<StyleChange> initWithStyleObject(const StyleObject* style);
    // The seven values and the mask; owned by the caller.
    Ref<StyleChange> copyObject() const;

    int32_t getMask() const noexcept { return mask; }
    void setMask(int32_t value) noexcept { mask = value; }
    // Copies each member whose bit the change's mask sets, then takes its
    // mask (replaced, not combined).
    void updateFromStyleChange(const StyleChange& change) noexcept;

    // The 24-byte record of the clipboard: mask, flags (bit 0 bold, 1
    // italic, 2 underline), colour, background, whole points, font index;
    // little-endian.
    static constexpr size_t serializedLength = 24;
    void serializeTo(std::vector<uint8_t>& out) const;
    // Reads one record from the front of bytes and drops it from there;
    // false (nothing read) when fewer than 24 bytes are left.
    bool deserialize(std::span<const uint8_t>& bytes) noexcept;

    int32_t mask = 0;

private:
    StyleChange() = default;
};

} // namespace kelmo::wp
