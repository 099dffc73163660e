#pragma once

// Writers of slide backgrounds into a presentation's PPTX slide parts. The
// XML work is done by a BackgroundWriter that the PPTX reader/writer
// installs when it opens a presentation; until one is installed (no PPTX
// backing is loaded), the operations have no parts to write and do nothing.

#include "Engine/Base/Drawing/ImageAttributes1.h"

#include <cstdint>
#include <utility>

namespace kelmo {

class PPTXHelper final {
public:
    PPTXHelper() = delete;

    class BackgroundWriter : public Object {
    public:
        virtual void SetSlideBackgroundColor(Object* slide, uint32_t color) = 0;
        virtual void SetSlideBackgroundImage(Object* slide, ImageAttributes1* picture) = 0;
        virtual void SetSlideNoBackground(Object* slide) = 0;
    };

    static void SetBackgroundWriter(RefPtr<BackgroundWriter> writer) { Slot() = std::move(writer); }

    // A solid background (engine colour) in the slide's XML.
    static void SetSlideBackgroundColor(Object* slide, uint32_t color)
    {
        if (BackgroundWriter* writer = Slot().get())
            writer->SetSlideBackgroundColor(slide, color);
    }
    // A picture background in the slide's XML.
    static void SetSlideBackgroundImage(Object* slide, ImageAttributes1* picture)
    {
        if (BackgroundWriter* writer = Slot().get())
            writer->SetSlideBackgroundImage(slide, picture);
    }
    // Removes the slide's background from its XML.
    static void SetSlideNoBackground(Object* slide)
    {
        if (BackgroundWriter* writer = Slot().get())
            writer->SetSlideNoBackground(slide);
    }

private:
    static RefPtr<BackgroundWriter>& Slot()
    {
        static RefPtr<BackgroundWriter> s_writer;
        return s_writer;
    }
};

} // namespace kelmo
