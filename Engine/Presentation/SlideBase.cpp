#include "Engine/Presentation/SlideBase.h"

#include "Engine/Presentation/SlideBackgroundWriter.h"

namespace kelmo {

bool SlideBase::SetBackgroundFillType(KelmoFillStyle* fill, int type)
{
    if (m_pPPTContainer) {
        if (SlideBackgroundWriter::PPT* writer = SlideBackgroundWriter::GetPPTWriter())
            writer->SetSlideFillType(m_pPPTContainer.get(), type, GetPPTInfo());
    } else if (m_pPPTXSlide) {
        if (SlideBackgroundWriter::PPTX* writer = SlideBackgroundWriter::GetPPTXWriter()) {
            if (type == KelmoFillStyle::kFillSolid)
                writer->SetSlideBackgroundColor(m_pPPTXSlide.get(), fill->GetColor_());
            else if (type == KelmoFillStyle::kFillNone)
                writer->SetSlideNoBackground(m_pPPTXSlide.get());
            else if (fill->GetImage())
                writer->SetSlideBackgroundImage(m_pPPTXSlide.get(), fill->GetImage());
        }
    }
    SetDirty();
    return true;
}

bool SlideBase::SetBackgroundFillColor(KelmoFillStyle*, uint32_t color)
{
    if (m_pPPTContainer) {
        if (SlideBackgroundWriter::PPT* writer = SlideBackgroundWriter::GetPPTWriter()) {
            // A colour replaces any background picture.
            ObjectRef blip(m_pBackgroundBlip);
            writer->SetSlideFillImage(m_pPPTContainer.get(), blip, nullptr, GetPPTInfo());
            m_pBackgroundBlip = blip.TakeObject();
            writer->SetSlideFillColor(m_pPPTContainer.get(), color, GetPPTInfo());
        }
    }
    SetDirty();
    return true;
}

bool SlideBase::SetBackgroundFillImage(KelmoFillStyle*, ImageAttributes1* picture)
{
    if (m_pPPTContainer || m_pPPTNotesContainer) {
        if (SlideBackgroundWriter::PPT* writer = SlideBackgroundWriter::GetPPTWriter()) {
            ObjectRef blip(m_pBackgroundBlip);
            if (m_pPPTContainer)
                writer->SetSlideFillImage(m_pPPTContainer.get(), blip, picture, GetPPTInfo());
            else
                writer->SetNotesSlideFillImage(m_pPPTNotesContainer.get(), blip, picture, GetPPTInfo());
            m_pBackgroundBlip = blip.TakeObject();
        }
    } else if (m_pPPTXSlide) {
        if (SlideBackgroundWriter::PPTX* writer = SlideBackgroundWriter::GetPPTXWriter())
            writer->SetSlideBackgroundImage(m_pPPTXSlide.get(), picture);
    }
    SetDirty();
    return true;
}

} // namespace kelmo
