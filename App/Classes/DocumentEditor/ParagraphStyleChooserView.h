#pragma once

// The first page of the document editor's paragraph formatting chooser:
// seven preset text styles of "Helvetica", each row shown in its own look
// at the page view's natural scale, then a "Style Options" row. Choosing a
// preset hands it to the view delegate (the page view), which sets the
// font name, size and bold flag on the selection, or on the caret's whole
// paragraph.
//
// Where this differs from the plain reading: setting the delegate again
// rebuilds the list for the delegate's document instead of appending seven
// more presets, so a chooser reused after a document change never lists
// the old document's presets; and a preset's character style keeps no
// pointer back to its preset, since the text that takes a copy of it
// outlives the chooser's list.

#include "Platform/UI/UITableView.h"

#include <functional>
#include <vector>

namespace kelmo {

class CoreTextScrollView;
class NamedStyle;

class ParagraphStyleChooserView final : public UITableView, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr double kMinimumRowHeight = 40;
    static constexpr double kRowPadding = 20;
    static constexpr double kDefaultSize = 12;
    struct Preset {
        const char16_t* key;
        double size;
        bool bold;
    };
    static constexpr Preset kPresets[]
        = { { u"Title", 36, true }, { u"Subtitle", 24, false }, { u"Heading 1", 18, true }, { u"Heading 2", 16, true },
              { u"Subheading 1", 18, false }, { u"Subheading 2", 16, false }, { u"Body", 12, false } };
    static constexpr const char* kFontName = "Helvetica";

    // Always a grouped table, whatever style is asked for.
    static Ref<ParagraphStyleChooserView> initWithFrame(GraphicsRect frame, UITableViewStyle style);
    ~ParagraphStyleChooserView() override;

    CoreTextScrollView* viewDelegate() const { return m_viewDelegate; }
    // Borrowed; the presets are made for its document (none without one).
    void setViewDelegate(CoreTextScrollView* delegate);
    const std::vector<Ref<NamedStyle>>& styles() const { return m_styles; }
    // "Style Options": the host's own action; unset, the standalone style
    // panel is pushed through the chooser's page container.
    std::function<void()> styleOptions;

    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView&, long section) override;
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView&, UIIndexPath path) override;
    void didSelectRowAtIndexPath(UITableView& table, UIIndexPath path) override;
    // A preset's font at the natural scale (1 point without a delegate).
    Ref<Font> fontForPreset(size_t row) const;

private:
    explicit ParagraphStyleChooserView(GraphicsRect frame);
    double naturalScale() const;
    CoreTextScrollView* m_viewDelegate = nullptr;
    std::vector<Ref<NamedStyle>> m_styles;
};

} // namespace kelmo
