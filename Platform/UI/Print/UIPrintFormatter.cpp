/*
 * Lays plain text out over printed pages and takes a formatter off the renderer that lists it.
 * Counting and drawing both go through one cached layout, so they agree on where lines and pages
 * break. The cache keeps a single size, and asking for another replaces it.
 */
#include "Platform/UI/Print/UIPrintFormatter.h"

#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/Print/UIPrintPageRenderer.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

// The renderer's list may hold the last reference to this formatter, so m_renderer is cleared
// first and no member is touched after the erase.
void UIPrintFormatter::removeFromPrintPageRenderer()
{
    if (UIPrintPageRenderer* renderer = m_renderer) {
        m_renderer = nullptr;
        auto& list = renderer->m_formatters;
        list.erase(std::remove_if(
                       list.begin(), list.end(), [this](const Ref<UIPrintFormatter>& f) { return f.get() == this; }),
            list.end());
    }
}

Ref<UISimpleTextPrintFormatter> UISimpleTextPrintFormatter::Create(std::u16string text, Ref<Font> font)
{
    return adoptRef(new UISimpleTextPrintFormatter(std::move(text), std::move(font)));
}

UISimpleTextPrintFormatter::UISimpleTextPrintFormatter(std::u16string text, Ref<Font> font)
    : m_text(std::move(text)),
      m_font(std::move(font))
{
}

const UISimpleTextPrintFormatter::Layout& UISimpleTextPrintFormatter::layoutFor(const GraphicsRect& rect)
{
    // Text and font are fixed at construction, so only the size is compared; a rect with another x
    // or y reuses the layout.
    if (m_layout.width == rect.width && m_layout.height == rect.height)
        return m_layout;
    m_layout = Layout();
    m_layout.width = rect.width;
    m_layout.height = rect.height;
    const double lineHeight = StringDrawing::SizeOnOneLine(*m_font, u"X").height;
    // No room for a line: nothing is laid out (and no page counted).
    if (!(rect.width >= 1 && rect.height >= lineHeight && lineHeight > 0) || !std::isfinite(rect.width)
        || !std::isfinite(rect.height))
        return m_layout;
    m_layout.linesPerPage = static_cast<size_t>(rect.height / lineHeight);
    for (const StringDrawing::Line& line : StringDrawing::WrapLines(*m_font, m_text, rect.width))
        m_layout.lines.emplace_back(line.start, line.length);
    return m_layout;
}

int64_t UISimpleTextPrintFormatter::pageCountForRect(const GraphicsRect& rect)
{
    const Layout& layout = layoutFor(rect);
    if (!layout.linesPerPage)
        return 0;
    // Empty text counts as one line, hence one page. The division rounds up: 13 lines at 6 a page
    // give (13 + 5) / 6 = 3.
    const size_t lines = std::max<size_t>(layout.lines.size(), 1);
    return static_cast<int64_t>((lines + layout.linesPerPage - 1) / layout.linesPerPage);
}

void UISimpleTextPrintFormatter::drawPage(GraphicsContext& context, int64_t page, const GraphicsRect& rect)
{
    const Layout& layout = layoutFor(rect);
    if (!layout.linesPerPage || page < 0)
        return;
    // For a page past the end this lies beyond the last line, and the loop draws nothing.
    const size_t first = static_cast<size_t>(page) * layout.linesPerPage;
    const double lineHeight = StringDrawing::SizeOnOneLine(*m_font, u"X").height;
    context.SetFillColor(color);
    for (size_t i = first; i < layout.lines.size() && i < first + layout.linesPerPage; ++i) {
        std::u16string_view line(m_text.data() + layout.lines[i].first, layout.lines[i].second);
        // Line breaks left at the end of a wrapped line are cut off before drawing; 0x2028 is
        // Unicode's line separator.
        while (!line.empty() && (line.back() == u'\n' || line.back() == u'\r' || line.back() == 0x2028))
            line.remove_suffix(1);
        StringDrawing::DrawAtPoint(context, *m_font, line, { rect.x, rect.y + double(i - first) * lineHeight });
    }
}

} // namespace kelmo
