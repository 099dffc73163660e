#pragma once

// The label over the document editor that shows the word count; a touch
// that ends on it is passed to its delegate (not owned).

#include "App/Classes/Animations/Jub/ToastLabel.h"

namespace kelmo {

class WordCountLabelDelegate {
public:
    virtual ~WordCountLabelDelegate() = default;
    virtual void wordCountLabelWasTouched() = 0;
};

class WordCountLabel final : public ZoomLabel {
public:
    static Ref<WordCountLabel> initWithFrame(GraphicsRect frame = {}) { return adoptRef(new WordCountLabel(frame)); }
    WordCountLabelDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(WordCountLabelDelegate* delegate) { m_viewDelegate = delegate; }
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    explicit WordCountLabel(GraphicsRect frame) : ZoomLabel(frame) { }
    WordCountLabelDelegate* m_viewDelegate = nullptr;
};

} // namespace kelmo
