#pragma once

// The PPTX side of one presentation's edits: what the model mirrors into
// its package. New slides, slide moves and deletions reach the presentation
// part; the
// slide-part edits of a later step keep the model's no-op defaults until
// they are built. The mirror keeps its package alive.

#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/Presentation/PresentationMirror.h"

#include <utility>

namespace kelmo {

class PPTXPresentationMirror : public PresentationPPTXMirror {
public:
    static Ref<PPTXPresentationMirror> Create(PPTXDocument& package)
    {
        return adoptRef(new PPTXPresentationMirror(package));
    }

    // part is a PPTXSlideBase of this package's slide list; other objects
    // are ignored.
    // A new slide part at index linked to the layout's part (populate:
    // with the layout's placeholders).
    RefPtr<Object> NewPPTXSlide(uint32_t index, LayoutSlide* layout, bool populate) override;
    // Attaches the part to the model slide; reading its shapes into the
    // model belongs to the reader.
    void SetupSlideFromPPTXSlide(Slide* slide, Object* part) override;
    void MoveSlide(Object* part, uint32_t to) override;
    void DeleteSlide(Object* part) override;
    // A standard layout of the type under the master: its part and the
    // model layout.
    void CreateStandardLayout(MasterSlide* master, int type) override;
    // True the first time only: a presentation's standard layouts are
    // checked once, before its first new slide.
    bool TakeStandardLayoutCheck() noexcept { return !std::exchange(m_bStandardLayoutsChecked, true); }

private:
    explicit PPTXPresentationMirror(PPTXDocument& package) : m_package(package) { }

    // The slide's index in the package's slide list, -1 when not there.
    int64_t SlideIndex(Object* part) const;

    Ref<PPTXDocument> m_package;
    bool m_bStandardLayoutsChecked = false;
};

} // namespace kelmo
