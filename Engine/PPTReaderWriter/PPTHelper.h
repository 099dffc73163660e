#pragma once

// Writers of slide backgrounds into a presentation's PPT records. The record
// work is done by a BackgroundWriter that the PPT reader/writer installs
// when it opens a presentation; until one is installed (no PPT backing is
// loaded), the operations have no records to write and do nothing. The
// writer is the presentation model's SlideBackgroundWriter::PPT, so slides
// reach it without knowing this reader/writer.

#include "Engine/PPTReaderWriter/PPTInfo.h"
#include "Engine/Presentation/SlideBackgroundWriter.h"

#include <cstdint>
#include <utility>

namespace kelmo {

class PPTHelper final {
public:
    PPTHelper() = delete;

    using BackgroundWriter = SlideBackgroundWriter::PPT;

    // Installs the writer (null removes it).
    static void SetBackgroundWriter(RefPtr<BackgroundWriter> writer)
    {
        SlideBackgroundWriter::SetPPTWriter(std::move(writer));
    }

    // Writes the background fill type into the slide's OfficeArt background
    // shape and sets the follow-master-background flag when the type is 0.
    static void SetSlideFillType(Object* container, int type, PPTInfo* info)
    {
        if (BackgroundWriter* writer = SlideBackgroundWriter::GetPPTWriter())
            writer->SetSlideFillType(container, type, info);
    }
    // Writes the background colour (engine order) and clears the
    // follow-master-background flag.
    static void SetSlideFillColor(Object* container, uint32_t color, PPTInfo* info)
    {
        if (BackgroundWriter* writer = SlideBackgroundWriter::GetPPTWriter())
            writer->SetSlideFillColor(container, color, info);
    }
    // Replaces the background picture (none removes it); the box holds the
    // slide's current BLIP entry going in and the new one (or none) coming out.
    static void SetSlideFillImage(Object* container, ObjectRef& blipEntry, ImageAttributes1* picture, PPTInfo* info)
    {
        if (BackgroundWriter* writer = SlideBackgroundWriter::GetPPTWriter())
            writer->SetSlideFillImage(container, blipEntry, picture, info);
    }
    // The same for a notes slide's container.
    static void SetNotesSlideFillImage(
        Object* container, ObjectRef& blipEntry, ImageAttributes1* picture, PPTInfo* info)
    {
        if (BackgroundWriter* writer = SlideBackgroundWriter::GetPPTWriter())
            writer->SetNotesSlideFillImage(container, blipEntry, picture, info);
    }
};

} // namespace kelmo
