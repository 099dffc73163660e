#pragma once

// The Windows Metafile playback: a WMFObject drawn through a QuvCanvas in
// one pass over its records. Until the metafile sets a window one logical
// unit is one pixel of the image; META_SETWINDOWORG, META_SETWINDOWEXT and
// META_SCALEVIEWPORTEXT map the window onto the whole image. Nothing of the
// playback outlives a call, and the object is only read.
//
// What the file steers is kept sound: a zero window extent or viewport
// factor is passed over (it would collapse every later drawing), saved
// states are never restored beyond those saved, object indexes past the
// table do nothing, and bitmap pixels are read only from the bits present.

#include "Engine/OfficeBinary/WMFObject.h"
#include "Engine/OfficeDocument/Canvas/QuvCanvas.h"

#include <cstdint>
#include <vector>

namespace kelmo {

// The object table: creation records in the lowest free slot.
class SelectObjArray {
public:
    explicit SelectObjArray(uint32_t count) : m_pSelObjArray(count) { }
    // The lowest empty slot takes the record; a full table drops it.
    void AddSelectObj(WMFRecordBase* record);
    // None for an empty slot or an index past the table.
    WMFRecordBase* GetSelectObj(uint32_t index) const;
    void DeleteSelectObj(uint32_t index);

private:
    std::vector<RefPtr<WMFRecordBase>> m_pSelObjArray;
};

// The canvas states META_SAVEDC saved and not yet restored.
class DCSelector {
public:
    explicit DCSelector(QuvCanvas& canvas) : m_pCanvas(canvas) { }
    void SaveDC();
    // Negative n: restore -n states; else restore down to n states open.
    void RestoreDC(int32_t n);
    int32_t GetCount() const { return m_dcCount; }

private:
    QuvCanvas& m_pCanvas;
    int32_t m_dcCount = 0;
};

class UIWMFHelper {
public:
    // Draws the metafile at size (pixels); nothing without a header.
    static void drawWMFObject(const WMFObject* wmf, QuvCanvas& canvas, double width, double height);

    // The polar angle of (x, y) in (-pi, pi].
    static float ComputeAngle(float x, float y);
    static float ComputeHypotenuse(float x, float y);
    // The code page a font's CharSet names (1252 for the unknown ones); 0
    // for the symbol set.
    static uint16_t CodePageForCharSet(uint8_t charSet);
    // Text bytes of a font's character set as a string (never none: bytes
    // the code page refuses are decoded leniently).
    static Ref<String> DecodeText(const uint8_t* bytes, uint32_t count, uint8_t charSet);
};

} // namespace kelmo
