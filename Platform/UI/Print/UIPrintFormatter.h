#pragma once

// Print formatters lay content out over pages of a renderer's content
// rectangle: the base answers how many pages and draws one of them; the
// plain-text formatter wraps a string in one font.

#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Text/Font.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

class UIPrintPageRenderer;

class UIPrintFormatter : public Object {
public:
    // The pages the content takes in rect (0 when nothing fits).
    virtual int64_t pageCountForRect(const GraphicsRect& rect) = 0;
    // Draws the content's page (from 0 within this formatter) in rect.
    virtual void drawPage(GraphicsContext& context, int64_t page, const GraphicsRect& rect) = 0;

    // The renderer's page this formatter starts on (from 0); set by
    // UIPrintPageRenderer::addPrintFormatter.
    int64_t startPage() const { return m_startPage; }
    UIPrintPageRenderer* printPageRenderer() const { return m_renderer; }
    void removeFromPrintPageRenderer();

protected:
    UIPrintFormatter() = default;

private:
    friend class UIPrintPageRenderer;
    int64_t m_startPage = 0;
    UIPrintPageRenderer* m_renderer = nullptr;
};

// A string in one font, wrapped at the rect's width, as many whole lines a
// page as its height holds.
class UISimpleTextPrintFormatter final : public UIPrintFormatter {
public:
    static Ref<UISimpleTextPrintFormatter> Create(std::u16string text, Ref<Font> font);
    const std::u16string& text() const { return m_text; }
    GraphicsColor color { 0, 0, 0, 1 };

    int64_t pageCountForRect(const GraphicsRect& rect) override;
    void drawPage(GraphicsContext& context, int64_t page, const GraphicsRect& rect) override;

private:
    UISimpleTextPrintFormatter(std::u16string text, Ref<Font> font);
    struct Layout {
        double width = -1;
        double height = -1;
        size_t linesPerPage = 0;
        std::vector<std::pair<size_t, size_t>> lines;
    };
    const Layout& layoutFor(const GraphicsRect& rect);
    std::u16string m_text;
    Ref<Font> m_font;
    Layout m_layout;
};

} // namespace kelmo
