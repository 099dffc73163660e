// The plain-text model as the document service's plain-text format.

#include "App/Classes/WordProcessor/WPDocument.h"

#include "Engine/Document/Document1.h"
#include "Engine/DocumentService/DocumentService.h"

#include <cinttypes>
#include <string>

namespace kelmo::wp {

namespace {

// Stateless adapter between the document service and the plain-text model. Reading and creating
// hand the service a Document as a plain Object; writing and converting get such an object back,
// cast it, and return null when it is some other kind. One shared instance is registered by its
// address, and the real work is done by the free functions of WPDocument.h.
class WPPlainTextFormat final : public PlainTextFormat {
public:
    Ref<Object> Read(const Data& bytes, std::string& note) const override
    {
        TextReading reading;
        Ref<Document> document = WPDocumentFromTextData(bytes, nullptr, nullptr, &reading);
        // Set just when the cap was reached; otherwise the caller's note stays as it was.
        if (reading.paragraphsCut)
            note = "line ends past paragraph " + std::to_string(TextLimits::Current().maxParagraphs)
                + " kept in the last paragraph's text";
        return document;
    }

    Ref<Object> New() const override
    {
        Ref<Document> document = Document::Create();
        // A new document starts with one paragraph, unlike one read from empty bytes, which has
        // none.
        document->makeParagraph();
        return document;
    }

    RefPtr<Data> Write(Object& model, PlainTextSave how) const override
    {
        auto* document = DynamicCast<Document>(&model);
        if (!document)
            return nullptr;
        const TextSave save = how == PlainTextSave::AsRead ? TextSave::AsRead
            : how == PlainTextSave::Chosen                 ? TextSave::Chosen
                                                           : TextSave::Fresh;
        return WPDocumentToTextData(*document, nullptr, nullptr, save);
    }

    RefPtr<Document1> ToWordDocument(Object& model, std::string* leftOut) const override
    {
        auto* document = DynamicCast<Document>(&model);
        if (!document)
            return nullptr;
        ConversionReport report;
        Ref<Document1> word = Document1FromDocument(*document, &report);
        // With nothing left out, the caller's string is not touched.
        if (leftOut && report.controlsLeftOut)
            *leftOut = std::to_string(report.controlsLeftOut) + " control character(s)";
        return word;
    }
};

const WPPlainTextFormat s_format;

} // namespace

void RegisterPlainTextFormat()
{
    DocumentService::RegisterPlainTextFormat(&s_format);
}

} // namespace kelmo::wp
