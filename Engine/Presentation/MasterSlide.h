#pragma once

// A slide master: its layouts (it is their parent) and its theme fonts.

#include "Engine/Presentation/LayoutSlide.h"

#include <vector>

namespace kelmo {

class MasterSlide : public MasterSlideBase {
public:
    static Ref<MasterSlide> Create(PresentationDocument* document) { return adoptRef(new MasterSlide(document)); }
    ~MasterSlide() override;

    const std::vector<Ref<LayoutSlide>>& GetLayoutSlides() const { return m_pLayoutSlides; }
    uint32_t GetLayoutSlideCount_() const { return static_cast<uint32_t>(m_pLayoutSlides.size()); }
    // None out of range.
    LayoutSlide* GetLayoutSlide_(int64_t index) const
    {
        return index >= 0 && index < static_cast<int64_t>(m_pLayoutSlides.size()) ? m_pLayoutSlides[index].get()
                                                                                  : nullptr;
    }
    uint32_t GetUsableLayoutSlideCount() const { return GetUsableMasterSlideBaseCount(m_pLayoutSlides); }
    LayoutSlide* GetUsableLayoutSlide(int64_t index) const { return GetUsableMasterSlideBase(m_pLayoutSlides, index); }
    // A new layout of this master, borrowed.
    LayoutSlide* CreateLayoutSlide();
    // Becomes the layout's parent; the list takes its own reference.
    void AddLayout_(LayoutSlide* layout);
    void RemoveLayout(LayoutSlide* layout);

    String* GetThemeBodyFontName() const override { return m_psThemeBodyFontName.get(); }
    String* GetThemeHeadingFontName() const override { return m_psThemeHeadingFontName.get(); }
    void SetThemeBodyFontName_(const String* name) { m_psThemeBodyFontName = const_cast<String*>(name); }
    void SetThemeHeadingFontName_(const String* name) { m_psThemeHeadingFontName = const_cast<String*>(name); }

protected:
    explicit MasterSlide(PresentationDocument* document) : MasterSlideBase(document) { }

private:
    std::vector<Ref<LayoutSlide>> m_pLayoutSlides;
    RefPtr<String> m_psThemeBodyFontName;
    RefPtr<String> m_psThemeHeadingFontName;
};

} // namespace kelmo
