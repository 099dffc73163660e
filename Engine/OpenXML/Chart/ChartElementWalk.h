#pragma once

// The walk every chart-part element class shares. A class is one
// descriptor: its reading pattern, the children it recognises (sorted by
// local name, so a child is found by one search), a reader of its values
// and the dump of its fields in declaration order. Children are recognised
// on namespace URI and local name, whatever prefix the part bound; what a
// class does not recognise is kept as the tag itself.

#include "Engine/OpenXML/OpenXML_20.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class DML_21_2_chartSpace;
class OpenXMLParseContext;

enum class DML_21_2_Pattern : uint8_t {
    kWalk, // named children; attributes neither read nor kept
    kBaseWalk, // named children; "val" kept as text, other attributes kept
    kOpaque, // the base walk with no children of its own
    kValue, // the values only; children neither walked nor kept
    kText, // the element's text
    kFirstChild, // the first child, whatever its name, is the value child
    kRich, // children offered to a text body first
};

struct DML_21_2_ChildField {
    // Empty: the fallback of a first-child class.
    std::u16string_view local;
    // In DrawingML main ("a:") rather than the chart vocabulary.
    bool drawingML;
    Ref<OpenXMLBase> (*make)(XMLTag* element);
    void (*store)(OpenXMLBase& parent, Ref<OpenXMLBase>&& child);
};

class DML_21_2_DumpLine;

struct DML_21_2_Class {
    const char* local;
    DML_21_2_Pattern pattern;
    const DML_21_2_ChildField* children;
    size_t childCount;
    void (*readValues)(OpenXMLBase& object, const XMLTag* tag, OpenXMLParseContext* context);
    void (*dump)(const OpenXMLBase& object, DML_21_2_DumpLine& line);
};

// The conversions of the value rules.
struct DML_21_2_Values {
    // An attribute in no namespace, unquoted and decoded; null when absent.
    static RefPtr<String> Attribute(const XMLTag* tag, std::u16string_view name);
    // An attribute in the relationships namespace ("r:id").
    static RefPtr<String> RelationshipAttribute(
        const XMLTag* tag, std::u16string_view local, OpenXMLParseContext* context);
    // The element's text, entities decoded: empty for none, null for no tag.
    static RefPtr<String> Text(const XMLTag* tag);
    // A present element without "val" is on, as the schema's default; an
    // absent element is off.
    static bool Boolean(const XMLTag* tag, const String* value);
    // The leading decimal integer (white space skipped, a sign allowed),
    // held to the signed 32-bit range; 0 for none.
    static int32_t Integer(const String* value);
};

// One line of the charts dump: the element's local name, then its typed
// fields as name=value, then what it kept; its children follow below.
class DML_21_2_DumpLine {
public:
    explicit DML_21_2_DumpLine(std::string& line) : m_line(line) { }
    void Flag(const char* name, bool value);
    void Unsigned(const char* name, uint32_t value);
    void Signed(const char* name, int32_t value);
    // Left out when null.
    void Text(const char* name, const String* value);
    void Child(const OpenXMLBase* child)
    {
        if (child)
            m_children.push_back(child);
    }
    const std::vector<const OpenXMLBase*>& Children() const noexcept { return m_children; }

private:
    std::string& m_line;
    std::vector<const OpenXMLBase*> m_children;
};

// Calls visit with every chart element object of the tree under root
// (root first, then each child in declaration order), without recursion.
void ForEachChartElementOf(const OpenXMLBase& root, const std::function<void(const OpenXMLBase&)>& visit);
template <typename Visit> void ForEachChartElement(const OpenXMLBase& root, Visit visit)
{
    ForEachChartElementOf(root, std::function<void(const OpenXMLBase&)>(visit));
}

// Appends text as a JSON string: quotes, backslash and control characters
// escaped, a lone surrogate as \uXXXX, everything else UTF-8.
void AppendChartJSONString(std::string& out, const String* text);

// The element lines of a chart space, two spaces a depth from depth.
void DumpChartElements(const DML_21_2_chartSpace& chartSpace, std::string& out, uint32_t depth = 1);

} // namespace kelmo
