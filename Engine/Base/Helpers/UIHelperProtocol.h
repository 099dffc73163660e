#pragma once

// The host's callback for the size of a digit in a font, and the engine's own
// stand-in that answers from a table of common fonts. MobileHelper keeps the
// installed object (MobileHelper::SetUIHelperProtocol) and installs the
// stand-in when asked for a digit extent with none installed.

#include "Engine/Base/Drawing/FontDescription.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Object.h"

namespace kelmo {

class UIHelperProtocol : public Object {
public:
    static Ref<UIHelperProtocol> Create() { return adoptRef(new UIHelperProtocol()); }

    // The width of a digit and the height of a line in the font; true when
    // measured. Either output may be null. The base measures nothing: it
    // answers false and leaves the outputs alone.
    virtual bool GetDigitExtent(FontDescription* description, double* width, double* height);

protected:
    UIHelperProtocol() = default;
};

class TestUIHelperProtocol final : public UIHelperProtocol {
public:
    static Ref<TestUIHelperProtocol> Create() { return adoptRef(new TestUIHelperProtocol()); }

    // A table entry: its width and height, true. Otherwise an estimate from
    // the size (half of it wide, 3 points more high), false. A null
    // description measures nothing.
    bool GetDigitExtent(FontDescription* description, double* width, double* height) override;
    // The first table entry whose description matches, borrowed, or null.
    FontDescriptionSize* LookupFDSize(const FontDescription* description) const;

    MutableArray* get_pFDSizes() const { return m_pFDSizes.get(); }

private:
    TestUIHelperProtocol() { init(); }
    void init();
    void SetupFDSizes();

    RefPtr<MutableArray> m_pFDSizes;
};

} // namespace kelmo
