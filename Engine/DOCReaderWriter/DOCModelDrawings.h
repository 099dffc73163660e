#pragma once

// The drawings of a DOC as items of the word-processing model. A picture
// character becomes an inline item holding the picture its Data-stream
// record carries, as large as the record's goal size times its scale. A
// drawn-object character becomes, by its anchor, an inline item (a docked
// anchor) or a floating item placed, sized and wrapped as the anchor says;
// its graphic is the object its shape container gives (a group with its
// members), found by spid in the story's drawing.
//
// The drawings are walked once, when the first drawn object is asked for,
// and each spid is indexed: an anchor finds its shape without a search.
// A shape naming a text box (lTxid) is kept with its number, for the
// story's text to be read into it once the stories are done. A text-effect
// shape, in a drawing or in a picture character's record, is a shape whose
// text is the effect's string.

#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOC/Spa.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"

#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace kelmo {

class BaseChildObject1;
class OfficeArtSpContainer;
class PX;

class DOCModelDrawings final {
public:
    explicit DOCModelDrawings(DOCDocument& source) : m_source(source) { }

    // The item of a picture character with these modifiers. A record that
    // does not read gives an item without a graphic.
    Ref<BaseChildObject1> PictureItem(const PX* chpx);
    // The item of the drawn-object character at cp (absolute); null when no
    // anchor of its story stands there.
    RefPtr<BaseChildObject1> DrawnObjectItem(uint32_t cp);

    // A shape with a text box: its drawing (0 main, 1 headers) and lTxid,
    // whose high word counts the box's story from 1.
    struct TextBox {
        Ref<KelmoGraphicObjectBase> shape;
        uint8_t dgglbl;
        uint32_t lTxid;
    };
    // The text boxes of the drawings, in walk order (walked now if no drawn
    // object asked before); each is given once.
    std::vector<TextBox> TakeTextBoxes();

    // A text-effect shape: of a text-effect type, or with the effect
    // switched on among its booleans.
    static bool IsTextEffect(const OfficeArtSpContainer& shape);
    // A text-effect shape's string as the graphic's text, one paragraph a
    // line, in the effect's font, size and styles and in the colour the
    // shape was filled with, the shape then unfilled. False (nothing
    // changed) for another shape or an empty string.
    static bool SetupTextEffect(const OfficeArtSpContainer& shape, KelmoGraphicObjectBase& graphic);

    // The anchor's size and place in inches: each edge a signed 16-bit
    // number of twips, as the records keep them.
    static double TwipsToInches(int32_t twips) { return static_cast<int16_t>(twips) / 1440.0; }
    // The displayed length of a picture record's goal and scale, in inches:
    // twips × scale / 1000, cut to 16 bits.
    static double ScaledInches(int16_t goal, uint16_t scale);

private:
    struct Anchor {
        uint8_t dgglbl;
        Ref<Spa> spa;
    };
    void Prepare();
    // The shape a picture character's text-effect shape gives, with its
    // text; null when no object comes of it.
    static RefPtr<KelmoGraphicObjectBase> TextEffectShape(const OfficeArtSpContainer& shape);
    // The object a top-level spid of a drawing made, taken out of the walk's
    // holder (each once).
    RefPtr<KelmoObjectBase> TakeObject(uint8_t dgglbl, uint32_t spid);

    DOCDocument& m_source;
    bool m_prepared = false;
    std::map<uint32_t, Anchor> m_anchors;
    std::array<std::unordered_map<uint32_t, Ref<KelmoObjectBase>>, 2> m_objects;
    std::vector<TextBox> m_textBoxes;
};

} // namespace kelmo
