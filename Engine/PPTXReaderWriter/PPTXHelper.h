#pragma once

// Writers of slide backgrounds into a presentation's PPTX slide parts. The
// XML work is done by a BackgroundWriter that the PPTX reader/writer
// installs when it opens a presentation; until one is installed (no PPTX
// backing is loaded), the operations have no parts to write and do nothing.
// The writer is the presentation model's SlideBackgroundWriter::PPTX, so
// slides reach it without knowing this reader/writer.

#include "Engine/Presentation/SlideBackgroundWriter.h"

#include <cstdint>
#include <utility>

namespace kelmo {

class PPTXHelper final {
public:
    PPTXHelper() = delete;

    using BackgroundWriter = SlideBackgroundWriter::PPTX;

    static void SetBackgroundWriter(RefPtr<BackgroundWriter> writer)
    {
        SlideBackgroundWriter::SetPPTXWriter(std::move(writer));
    }

    // A solid background (engine colour) in the slide's XML.
    static void SetSlideBackgroundColor(Object* slide, uint32_t color)
    {
        if (BackgroundWriter* writer = SlideBackgroundWriter::GetPPTXWriter())
            writer->SetSlideBackgroundColor(slide, color);
    }
    // A picture background in the slide's XML.
    static void SetSlideBackgroundImage(Object* slide, ImageAttributes1* picture)
    {
        if (BackgroundWriter* writer = SlideBackgroundWriter::GetPPTXWriter())
            writer->SetSlideBackgroundImage(slide, picture);
    }
    // Removes the slide's background from its XML.
    static void SetSlideNoBackground(Object* slide)
    {
        if (BackgroundWriter* writer = SlideBackgroundWriter::GetPPTXWriter())
            writer->SetSlideNoBackground(slide);
    }
};

} // namespace kelmo
