#pragma once

// Writers of slide backgrounds into a presentation's backing: the PPT records
// (PPT) and the PPTX slide parts (PPTX). The PPT and PPTX reader/writers
// install theirs (through PPTHelper and PPTXHelper) when they open a
// presentation; until one is installed there is no backing loaded to write
// and a slide's background edit stays in the model.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"

#include <cstdint>
#include <utility>

namespace kelmo {

class SlideBackgroundWriter final {
public:
    SlideBackgroundWriter() = delete;

    class PPT : public Object {
    public:
        // The slide's OfficeArt background shape gets the fill type; type 0
        // sets the follow-master-background flag.
        virtual void SetSlideFillType(Object* container, int type, OfficeProtocolInfo* info) = 0;
        // Engine colour order; clears the follow-master-background flag.
        virtual void SetSlideFillColor(Object* container, uint32_t color, OfficeProtocolInfo* info) = 0;
        // Replaces the background picture (none removes it); the box holds
        // the slide's current BLIP entry going in and the new one (or none)
        // coming out.
        virtual void SetSlideFillImage(
            Object* container, ObjectRef& blipEntry, ImageAttributes1* picture, OfficeProtocolInfo* info)
            = 0;
        // The same for a notes slide's container.
        virtual void SetNotesSlideFillImage(
            Object* container, ObjectRef& blipEntry, ImageAttributes1* picture, OfficeProtocolInfo* info)
            = 0;
    };

    class PPTX : public Object {
    public:
        // A solid background (engine colour) in the slide's XML.
        virtual void SetSlideBackgroundColor(Object* slide, uint32_t color) = 0;
        // A picture background in the slide's XML.
        virtual void SetSlideBackgroundImage(Object* slide, ImageAttributes1* picture) = 0;
        // Removes the slide's background from its XML.
        virtual void SetSlideNoBackground(Object* slide) = 0;
    };

    // Install a writer (null removes it); the installed one, borrowed, or none.
    static void SetPPTWriter(RefPtr<PPT> writer) { PPTSlot() = std::move(writer); }
    static PPT* GetPPTWriter() { return PPTSlot().get(); }
    static void SetPPTXWriter(RefPtr<PPTX> writer) { PPTXSlot() = std::move(writer); }
    static PPTX* GetPPTXWriter() { return PPTXSlot().get(); }

private:
    static RefPtr<PPT>& PPTSlot()
    {
        static RefPtr<PPT> s_writer;
        return s_writer;
    }
    static RefPtr<PPTX>& PPTXSlot()
    {
        static RefPtr<PPTX> s_writer;
        return s_writer;
    }
};

} // namespace kelmo
