// The date and time entry grammars and a recursive expression grammar over
// arbitrary text. The input's bytes are UTF-16LE units, so NULs, lone
// surrogates and any other unit reach the engine. Checked: no crash, no
// runaway recursion or backtracking (the caps of BNFLimits.h end every
// match), streams put back after failures and values of the right kind.

#include "Engine/Base/Grammar/BNFBaseHelper.h"
#include "Engine/Base/Grammar/BNFResult.h"
#include "Engine/Base/Grammar/BNFStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace kelmo;

namespace {

struct Grammars {
    Ref<BNFNode> date = BNFBaseHelper::CreateBNFDate(false);
    Ref<BNFNode> dateWithSingle = BNFBaseHelper::CreateBNFDate(true);
    Ref<BNFNode> time = BNFBaseHelper::CreateBNFTime(false);
    Ref<BNFNode> timeWithSingle = BNFBaseHelper::CreateBNFTime(true);
    // E := T ("+" | "-") E | T, T := "(" E ")" | digit+ | E "!": right and
    // left recursion with plenty of backtracking.
    Ref<BNFNode> e = BNFNode::Create(u"E", BNFNode::kNodeTypeAlternatives, true);

    Grammars()
    {
        MobileHelper::SetDefaultDateTimeFormats(KSTR("{d}/{m}/{yyyy}"), KSTR("{dddd}, {dd} {mmmm}, {yyyy}"),
            KSTR("{h}:{MM} {tt}"), KSTR("{h}:{MM}:{ss} {tt}"));
        Ref<BNFNode> t = BNFNode::Create(u"T", BNFNode::kNodeTypeAlternatives, false);
        Ref<BNFNode> binary = BNFNode::Create(u"BINARY", BNFNode::kNodeTypeSequence, false);
        binary->AddSubNode(t, BNFSubNodeHolder::kRepeatOnce, true, true);
        binary->AddOneOfSubNode(KSTR("+-"), true);
        binary->AddSubNode(e, BNFSubNodeHolder::kRepeatOnce, true, true);
        e->AddSubNode(binary, BNFSubNodeHolder::kRepeatOnce, true, true);
        e->AddSubNode(t, BNFSubNodeHolder::kRepeatOnce, true, true);
        Ref<BNFNode> group = BNFNode::Create(u"GROUP", BNFNode::kNodeTypeSequence, false);
        group->AddCharSubNode(u'(', true);
        group->AddSubNode(e, BNFSubNodeHolder::kRepeatOnce, true, true);
        group->AddCharSubNode(u')', true);
        Ref<BNFNode> number = BNFNode::Create(u"NUMBER", BNFNode::kNodeTypeSequence, false);
        number->AddMultiCharRangeSubNode(nullptr, BNFSubNodeHolder::kRepeatOneOrMore, KSTR("0-9"), false);
        Ref<BNFNode> bang = BNFNode::Create(u"BANG", BNFNode::kNodeTypeSequence, false);
        bang->AddSubNode(e, BNFSubNodeHolder::kRepeatOnce, true, true);
        bang->AddCharSubNode(u'!', true);
        t->AddSubNode(group, BNFSubNodeHolder::kRepeatOnce, true, true);
        t->AddSubNode(number, BNFSubNodeHolder::kRepeatOnce, true, true);
        t->AddSubNode(bang, BNFSubNodeHolder::kRepeatOnce, true, true);
        e->AddCircularReferences();
    }
};

Grammars& Shared()
{
    static Grammars* grammars = new Grammars();
    return *grammars;
}

void CheckDate(const String& text, BNFNode& root, bool isTime)
{
    ObjectRef format;
    RefPtr<Date> value = isTime ? BNFBaseHelper::TimeFromText(&text, &root, &format)
                                : BNFBaseHelper::DateFromText(&text, &root, &format);
    if (value && MobileHelper::DateIsNull(value.get()))
        std::abort();
    if (format.Object() && !format.Str())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Grammars& grammars = Shared();
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    Ref<String> text = String::Create(std::move(units));

    CheckDate(text, grammars.date, false);
    CheckDate(text, grammars.dateWithSingle, false);
    CheckDate(text, grammars.time, true);
    CheckDate(text, grammars.timeWithSingle, true);

    Ref<BNFStream> stream = BNFStream::Create(text.get());
    BNFStack stack;
    Ref<BNFResult> result = BNFResult::Create();
    BNFParseState state(stream.get(), &stack, result.get(), 1, true);
    const bool matched = grammars.e->Match(state);
    // A failed match leaves the stream where it started; a match never
    // survives a cap; the stack is balanced either way.
    if ((!matched && stream->GetPosition() != 0) || (matched && stream->IsAborted()) || !stack.empty()
        || stream->GetDepth() != 0)
        std::abort();
    if (matched && result->m_uiAfter > text->Length())
        std::abort();
    return 0;
}
