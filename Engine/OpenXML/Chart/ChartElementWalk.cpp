/*
 * Reads chart elements into typed objects and prints them back as indented text lines, both driven
 * by the descriptor that ChartClass returns. Parse lets the descriptor's reader take the values,
 * then matches child tags against its sorted table, makes, parses and stores each match, and hands
 * the rest to the base class to keep. The dump and the visitor share one route through the tree:
 * the descriptor's dump function reports the children to a DML_21_2_DumpLine, and an explicit
 * stack follows them.
 */
#include "Engine/OpenXML/Chart/ChartElementWalk.h"

#include "Engine/OpenXML/Chart/OpenXML_21_2.h"
#include "Engine/OpenXML/DrawingMLElementLimits.h"
#include "Engine/OpenXML/DrawingMLScope.h"
#include "Engine/OpenXML/OpenXMLHelper.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace kelmo {

// ---- Values

RefPtr<String> DML_21_2_Values::Attribute(const XMLTag* tag, std::u16string_view name)
{
    if (!tag)
        return nullptr;
    for (uint32_t i = 0; i < tag->GetAttributeCount(); ++i) {
        XMLAttribute* attribute = tag->GetAttribute(i);
        // The whole name is compared, prefix included, so asking for "id" does not find "r:id".
        if (attribute && attribute->NameView() == name)
            return attribute->GetUnquotedValue(true);
    }
    return nullptr;
}

RefPtr<String> DML_21_2_Values::RelationshipAttribute(
    const XMLTag* tag, std::u16string_view local, OpenXMLParseContext* context)
{
    if (!tag || !context)
        return nullptr;
    // The prefix is free, so the local name is compared first and the context then settles the
    // namespace; without a context nothing can be resolved and the answer is null.
    for (uint32_t i = 0; i < tag->GetAttributeCount(); ++i) {
        XMLAttribute* attribute = tag->GetAttribute(i);
        if (attribute && XMLNamespaceScope::LocalName(attribute->NameView()) == local
            && context->IsAttributeOf(*tag, *attribute, DrawingMLVocabulary::kRelationships))
            return attribute->GetUnquotedValue(true);
    }
    return nullptr;
}

RefPtr<String> DML_21_2_Values::Text(const XMLTag* tag)
{
    if (!tag)
        return nullptr;
    return tag->GetCText(true);
}

bool DML_21_2_Values::Boolean(const XMLTag* tag, const String* value)
{
    if (!tag)
        return false;
    // Three cases: no tag is false, a tag with no value is true, and a tag with a value is
    // whatever BoolFromString makes of it.
    return !value || OpenXMLHelper::BoolFromString(value);
}

// Parsing stops at the first character that is not a digit, so " -12px" gives -12 and "px" gives
// 0.
int32_t DML_21_2_Values::Integer(const String* value)
{
    if (!value)
        return 0;
    std::u16string_view text = value->View();
    size_t at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t' || text[at] == u'\r' || text[at] == u'\n'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        negative = text[at++] == u'-';
    int64_t number = 0;
    // The magnitude limit is one larger for negatives, 2147483648 against 2147483647, so the
    // lowest 32-bit value can be reached. Capping after every digit keeps the 64-bit product from
    // overflowing however long the text is: "99999999999" ends as 2147483647.
    const int64_t limit
        = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min()) : std::numeric_limits<int32_t>::max();
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at)
        number = std::min<int64_t>(number * 10 + (text[at] - u'0'), limit);
    return static_cast<int32_t>(negative ? -number : number);
}

// ---- The walk

const DrawingMLClass& DML_21_2_Base::Class() const
{
    static const DrawingMLClass kClass { "DML_21_2_Base", nullptr, nullptr, 0, nullptr, 0, nullptr, false };
    return kClass;
}

bool DML_21_2_Base::ParseSubTag(XMLTag& child, Object* context)
{
    return OpenXMLBase::ParseSubTag(child, context);
}

namespace {

// A binary search, so a table out of order makes children go missing without an error. An empty
// name sorts first and finds the fallback entry, if the class has one.
const DML_21_2_ChildField* FindChild(const DML_21_2_Class& cls, std::u16string_view local)
{
    const DML_21_2_ChildField* begin = cls.children;
    const DML_21_2_ChildField* end = begin + cls.childCount;
    const DML_21_2_ChildField* found = std::lower_bound(begin, end, local,
        [](const DML_21_2_ChildField& field, std::u16string_view name) { return field.local < name; });
    return found != end && found->local == local ? found : nullptr;
}

// The table's flag picks which of the two vocabularies the child must belong to; a matching local
// name in another namespace is not enough.
bool Recognised(const DML_21_2_ChildField& field, const XMLTag& child, OpenXMLParseContext& context)
{
    return context.IsElementOf(child, field.drawingML ? DrawingMLVocabulary::kDrawingML : DrawingMLVocabulary::kChart);
}

} // namespace

void DML_21_2_Base::Parse(Object* context)
{
    const DML_21_2_Class& cls = ChartClass();
    RefPtr<OpenXMLParseContext> own;
    OpenXMLParseContext* walk = ContextOf(context);
    // A caller without a context gets one that lives for this call, and this element's tag is
    // entered by hand. A context passed in is not entered again here.
    if (!walk) {
        own = OpenXMLParseContext::Create();
        walk = own.get();
        if (m_pXMLTag)
            walk->Enter(*m_pXMLTag);
    }
    XMLTag* tag = m_pXMLTag;
    // The reader runs before the null test below, so every readValues must cope with a null tag;
    // the DML_21_2_Values helpers do.
    if (cls.readValues)
        cls.readValues(*this, tag, walk);
    if (!tag || cls.pattern == DML_21_2_Pattern::kValue || cls.pattern == DML_21_2_Pattern::kText)
        return;
    if (cls.pattern == DML_21_2_Pattern::kFirstChild) {
        XMLTag* first = tag->GetSubTagCount() ? tag->GetSubTag(0) : nullptr;
        // The fallback is chosen first and replaced only when the first child's name and namespace
        // both match an entry, so an unknown or missing child still gives the fallback object.
        const DML_21_2_ChildField* chosen = FindChild(cls, u"");
        if (first) {
            const DML_21_2_ChildField* named = FindChild(cls, XMLNamespaceScope::LocalName(first->NameView()));
            if (named && Recognised(*named, *first, *walk))
                chosen = named;
        }
        if (!chosen)
            return;
        // With no child element, make is called with null, and the object is stored without being
        // parsed.
        Ref<OpenXMLBase> child = chosen->make(first);
        // At the nesting limit the object is still stored, only unparsed; the general walk below
        // instead keeps such a child as a bare tag.
        if (first && walk->Depth() < DrawingMLElementLimits::kMaxElementNesting)
            ParseElement(child, walk);
        chosen->store(*this, std::move(child));
        return;
    }
    // Attributes go to the base class for every pattern left except kWalk, which drops them.
    if (cls.pattern != DML_21_2_Pattern::kWalk) {
        for (uint32_t i = 0; i < tag->GetAttributeCount(); ++i) {
            if (XMLAttribute* attribute = tag->GetAttribute(i))
                OpenXMLBase::ParseAttribute(*attribute, walk);
        }
    }
    // The cast is unchecked: a descriptor may use kRich only if its object is a DML_21_2_rich.
    A4_1_CT_TextBody* body
        = cls.pattern == DML_21_2_Pattern::kRich ? static_cast<DML_21_2_rich*>(this)->m_pCT_TextBody.get() : nullptr;
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) {
        XMLTag* child = tag->GetSubTag(i);
        if (!child)
            continue;
        // The text body has first claim; a child it refuses goes on to the table and then to the
        // base.
        if (body && body->ParseSubTag(*child, walk))
            continue;
        const DML_21_2_ChildField* field
            = cls.childCount ? FindChild(cls, XMLNamespaceScope::LocalName(child->NameView())) : nullptr;
        // The empty-name test keeps the fallback entry from matching a tag whose local name is
        // empty. Any failed test here, the depth limit included, falls through to the base, which
        // receives the tag itself.
        if (field && !field->local.empty() && Recognised(*field, *child, *walk)
            && walk->Depth() < DrawingMLElementLimits::kMaxElementNesting) {
            Ref<OpenXMLBase> object = field->make(child);
            ParseElement(object, walk);
            // Stored after its own parse, so the parent's store function sees a filled child.
            field->store(*this, std::move(object));
            continue;
        }
        OpenXMLBase::ParseSubTag(*child, walk);
    }
}

// ---- Rich text

Ref<String> DML_21_2_rich::GetString() const
{
    // Paragraphs are joined by a carriage return, which the dump then shows as \r.
    return String::Create(m_pCT_TextBody->RunsAndFieldsText(u'\r'));
}

// ---- Dump

void AppendChartJSONString(std::string& out, const String* text)
{
    // Null text gives a pair of quotes with nothing between them, the same as empty text; callers
    // that must tell the two apart test for null first.
    out += '"';
    std::u16string_view view = text ? text->View() : std::u16string_view();
    for (size_t i = 0; i < view.size(); ++i) {
        char32_t c = view[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < view.size() && view[i + 1] >= 0xDC00 && view[i + 1] <= 0xDFFF) {
            // A surrogate pair becomes one code point, and ++i consumes the low half. For D83D
            // DE00 the sum is 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (view[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // Six characters and the terminator make seven, so eight bytes are enough.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
            out += buffer;
            continue;
        }
        // Each continue inside the switch moves the outer loop to the next character; only the
        // default case reaches the encoding below.
        switch (c) {
        case '"':
            out += "\\\"";
            continue;
        case '\\':
            out += "\\\\";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\r':
            out += "\\r";
            continue;
        case '\t':
            out += "\\t";
            continue;
        default:
            break;
        }
        if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
            out += buffer;
        } else if (c < 0x80) {
            // From here on it is plain UTF-8 by range: U+00E9 takes the two-byte branch and
            // becomes C3 A9.
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out += '"';
}

// Each field brings its own leading space, so it can follow the element name or another field
// directly: name "x" and true append " x=1".
void DML_21_2_DumpLine::Flag(const char* name, bool value)
{
    m_line += ' ';
    m_line += name;
    m_line += value ? "=1" : "=0";
}

void DML_21_2_DumpLine::Unsigned(const char* name, uint32_t value)
{
    m_line += ' ';
    m_line += name;
    m_line += '=';
    m_line += std::to_string(value);
}

void DML_21_2_DumpLine::Signed(const char* name, int32_t value)
{
    m_line += ' ';
    m_line += name;
    m_line += '=';
    m_line += std::to_string(value);
}

void DML_21_2_DumpLine::Text(const char* name, const String* value)
{
    if (!value)
        return;
    m_line += ' ';
    m_line += name;
    m_line += '=';
    AppendChartJSONString(m_line, value);
}

namespace {

// Both counts appear as soon as either is non-zero, so two attributes and no children read
// "kept=2/0".
void AppendKept(std::string& line, const OpenXMLBase& object)
{
    uint32_t attributes = object.GetUnrecognisedAttributeCount();
    uint32_t children = object.GetUnrecognisedSubTagCount();
    if (attributes || children)
        line += " kept=" + std::to_string(attributes) + "/" + std::to_string(children);
}

// Writes a whole point on one line. The value may be of either value class or null; a missing text
// leaves out "v=" entirely, while an empty one prints as "".
void AppendPoint(std::string& line, uint32_t index, const DML_21_2_Base* value, const String* formatCode)
{
    line += "pt idx=" + std::to_string(index);
    const String* text = nullptr;
    if (auto* numeric = DynamicCast<const DML_21_2_v_Numeric>(value))
        text = numeric->m_psV.get();
    else if (auto* plain = DynamicCast<const DML_21_2_v_Text>(value))
        text = plain->m_psV.get();
    if (text) {
        line += " v=";
        AppendChartJSONString(line, text);
    }
    if (formatCode) {
        line += " formatCode=";
        AppendChartJSONString(line, formatCode);
    }
}

// Depth-first with an explicit stack: the tree's depth is the schema's, but
// the dump need not trust that.
void DumpTree(const OpenXMLBase& root, std::string& out, uint32_t depth)
{
    std::vector<std::pair<const OpenXMLBase*, uint32_t>> stack { { &root, depth } };
    while (!stack.empty()) {
        auto [object, level] = stack.back();
        stack.pop_back();
        // Two spaces a level: level 2 starts with four.
        std::string line(2 * static_cast<size_t>(level), ' ');
        std::vector<const OpenXMLBase*> children;
        if (auto* chart = DynamicCast<const DML_21_2_Base>(object)) {
            const DML_21_2_Class& cls = chart->ChartClass();
            // Points take the short form and leave the children list empty, so their value
            // elements get no lines of their own.
            if (auto* point = DynamicCast<const DML_21_2_pt_Numeric>(chart)) {
                AppendPoint(line, point->m_uiIdx, point->m_pV_Numeric.get(), point->m_psFormatCode.get());
            } else if (auto* text = DynamicCast<const DML_21_2_pt_String>(chart)) {
                AppendPoint(line, text->m_uiIdx, text->m_pV_Text.get(), nullptr);
            } else {
                line += cls.local;
                // The dump line appends to this same string by reference, so the order of the
                // calls below is the order of the text.
                DML_21_2_DumpLine fields(line);
                cls.dump(*chart, fields);
                // Copied out because the dump line ends with this block, while the children are
                // pushed after it.
                children = fields.Children();
                if (cls.pattern == DML_21_2_Pattern::kBaseWalk || cls.pattern == DML_21_2_Pattern::kOpaque
                    || cls.pattern == DML_21_2_Pattern::kRich)
                    fields.Text("val", chart->GetStringValue());
                if (auto* rich = DynamicCast<const DML_21_2_rich>(chart))
                    fields.Text("text", rich->GetString().get());
                AppendKept(line, *chart);
                auto* cache = DynamicCast<const DML_21_2_cache_Base>(chart);
                if (cache && cache->m_bFromCells)
                    line += " from=cells";
            }
        } else {
            // An object outside the chart classes shows only its tag's local name and is not
            // followed further.
            const std::u16string_view local = DrawingMLScope::Local(object->GetXMLTag());
            Ref<String> name = String::Create(local);
            line += name->UTF8();
        }
        line += '\n';
        out += line;
        // Pushed last to first, so the first child is popped next and the lines come out in
        // declaration order.
        for (size_t i = children.size(); i-- > 0;)
            stack.push_back({ children[i], level + 1 });
    }
}

} // namespace

void ForEachChartElementOf(const OpenXMLBase& root, const std::function<void(const OpenXMLBase&)>& visit)
{
    std::vector<const OpenXMLBase*> stack { &root };
    std::string ignored;
    while (!stack.empty()) {
        const OpenXMLBase* object = stack.back();
        stack.pop_back();
        auto* chart = DynamicCast<const DML_21_2_Base>(object);
        // Objects of other classes are neither visited nor searched for chart elements beneath
        // them.
        if (!chart)
            continue;
        visit(*chart);
        // The dump function is run only for the children it reports; its text goes to a scratch
        // string, cleared each time so it does not grow with the tree.
        DML_21_2_DumpLine fields(ignored);
        chart->ChartClass().dump(*chart, fields);
        ignored.clear();
        const std::vector<const OpenXMLBase*>& children = fields.Children();
        for (size_t i = children.size(); i-- > 0;)
            stack.push_back(children[i]);
    }
}

void DumpChartElements(const DML_21_2_chartSpace& chartSpace, std::string& out, uint32_t depth)
{
    DumpTree(chartSpace, out, depth);
}

} // namespace kelmo
