// Shows what the plain-text model makes of character styles, for
// tests/readers/plaintext_styles_harfbuzz.py:
//   kelmo_plaintext_style_probe families
//     one line per family of the app's font list: "INDEX<TAB>NAME<TAB>
//     INSTALLED<TAB>SCALE", INSTALLED the family a document family is
//     remapped to (or NAME) and SCALE its size factor
//   kelmo_plaintext_style_probe widths
//     stdin: "style INDEX BOLD ITALIC SIZE" lines, each answered with
//     "face<TAB>fontNameFromStyle<TAB>FILE", and run texts, one a line as
//     hex UTF-16 code units ("0041 D83D"), each answered with the run's
//     widthBetweenStart over its whole text in the last style, at scale 1.5.

#include "App/Classes/WordProcessor/Fonts/PlatformDocumentView.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "App/Classes/iPhone/FontManager.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

using namespace kelmo;
using namespace kelmo::wp;

int main(int argc, char** argv)
{
    RegisterAppFontList();
    const std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "families" && argc == 2) {
        const auto& names = FontManager::allFontFamilyNames();
        for (size_t i = 0; i < names.size(); ++i) {
            std::string name = names[i]->UTF8(), installed = name;
            for (const FontManager::RemappedFamily& row : FontManager::RemappingTable()) {
                if (name == row.documentFamily)
                    installed = row.installedFamily;
            }
            const FontStyleVariation* variation = FontManager::variationForIndex(static_cast<int32_t>(i));
            std::printf(
                "%zu\t%s\t%s\t%.17g\n", i, name.c_str(), installed.c_str(), variation ? variation->scale() : 1.0);
        }
        return 0;
    }
    if (verb != "widths" || argc != 2) {
        std::fprintf(stderr, "usage: kelmo_plaintext_style_probe families | widths\n");
        return 2;
    }
    Ref<Document> document = Document::Create();
    Ref<Paragraph> paragraph = Paragraph::init();
    document->addObject2(paragraph);
    PlatformDocumentView view(1.5);
    document->registerView(&view);
    Ref<TextBlock> block = TextBlock::Create();
    paragraph->addObject2(block);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.rfind("style ", 0) == 0) {
            std::istringstream fields(line.substr(6));
            int index = 0, bold = 0, italic = 0;
            double size = 0;
            fields >> index >> bold >> italic >> size;
            block->setStyle(StyleChange::initWithBold(bold, italic, false, index, size, 0x000000FF, 0xFFFFFF00));
            std::printf("face\t%s\t%s\n", block->ownStyle()->fontNameFromStyle()->UTF8().c_str(),
                view.FontFileOfStyle(*block->ownStyle()).c_str());
            continue;
        }
        std::u16string text;
        std::istringstream units(line);
        std::string unit;
        while (units >> unit)
            text += static_cast<char16_t>(std::strtoul(unit.c_str(), nullptr, 16));
        block->setText(text);
        std::printf("%.6f\n", block->widthBetweenStart(0, block->blockLength()));
    }
    document->unregisterView(&view);
    return 0;
}
