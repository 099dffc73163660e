#include "Engine/Base/Grammar/BNFBaseHelper.h"

#include "Engine/Base/Grammar/BNFResult.h"
#include "Engine/Base/Grammar/BNFStream.h"
#include "Engine/Base/Grammar/DateCreator.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Grammar/TimeCreator.h"

#include <limits>

namespace kelmo {

namespace {

// "DAY" and "DAY_1" (and the like): a digit that white space may precede,
// then an optional second digit that follows at once.
Ref<BNFNode> CreateTwoDigitRule(std::u16string_view name, std::u16string_view secondName)
{
    Ref<BNFNode> second = BNFNode::Create(secondName, BNFNode::kNodeTypeSingle, false);
    second->AddCharRangeSubNode(u'0', u'9', false);
    Ref<BNFNode> rule = BNFNode::Create(name, BNFNode::kNodeTypeSequence, false);
    rule->AddCharRangeSubNode(u'0', u'9', true);
    rule->AddSubNode(second, BNFSubNodeHolder::kRepeatOptional, true, true);
    return rule;
}

// A run of digits with white space allowed only before the first.
Ref<BNFNode> CreateDigitsRule(std::u16string_view name, int digits)
{
    Ref<BNFNode> rule = BNFNode::Create(name, BNFNode::kNodeTypeSequence, false);
    for (int i = 0; i < digits; ++i)
        rule->AddCharRangeSubNode(u'0', u'9', i == 0);
    return rule;
}

void AddRule(BNFNode& parent, BNFNode& rule)
{
    parent.AddSubNode(rule, BNFSubNodeHolder::kRepeatOnce, true, true);
}

Ref<BNFNode> CreateSequence(std::u16string_view name, std::initializer_list<BNFNode*> rules, char16_t separator)
{
    Ref<BNFNode> sequence = BNFNode::Create(name, BNFNode::kNodeTypeSequence, false);
    bool first = true;
    for (BNFNode* rule : rules) {
        if (!first)
            sequence->AddCharSubNode(separator, true);
        AddRule(sequence, *rule);
        first = false;
    }
    return sequence;
}

} // namespace

bool BNFBaseHelper::CheckForLastNode(BNFStream* stream)
{
    if (!stream)
        return true;
    const uint32_t position = stream->GetPosition();
    const bool reachedEnd = stream->GetReachedEnd();
    stream->GetNextNonWSChar();
    // Only the end of the text ends the input: a NUL unit inside the text is
    // an ordinary character, so "1/2/2013" followed by a NUL and more text
    // is not taken for a date.
    const bool atEnd = stream->GetReachedEnd();
    stream->Restore(position, reachedEnd);
    return atEnd;
}

RefPtr<Object> BNFBaseHelper::MatchText(const String* text, BNFNode* root, BNFCreateObjectCookie* cookie)
{
    if (!text || !root)
        return nullptr;
    Ref<BNFStream> stream = BNFStream::Create(text);
    BNFStack stack;
    Ref<BNFResult> result = BNFResult::Create();
    BNFParseState state(stream.get(), &stack, result.get(), 1, true);
    if (!root->Match(state) || stream->IsAborted())
        return nullptr;
    // The root is not matched through a holder, so nothing else names it.
    result->m_pNode = root;
    return result->CreateObject(text, cookie);
}

Ref<BNFNode> BNFBaseHelper::CreateBNFDate(bool withSingle)
{
    const char16_t separator1 = MobileHelper::get_cDateSeparator1();
    const char16_t separator2 = MobileHelper::get_cDateSeparator2();

    Ref<BNFNode> day = CreateTwoDigitRule(u"DAY", u"DAY_1");
    Ref<BNFNode> month = CreateTwoDigitRule(u"MONTH", u"MONTH_1");
    Ref<BNFNode> year4 = CreateDigitsRule(u"YEAR_4", 4);
    Ref<BNFNode> year2 = CreateDigitsRule(u"YEAR_2", 2);
    Ref<BNFNode> year1 = CreateDigitsRule(u"YEAR_1", 1);
    Ref<BNFNode> year = BNFNode::Create(u"YEAR", BNFNode::kNodeTypeAlternatives, false);
    AddRule(year, year4);
    AddRule(year, year2);
    AddRule(year, year1);

    Ref<BNFNode> root = BNFNode::Create(u"DATE", BNFNode::kNodeTypeAlternatives, true);
    root->SetObjectCreator(DateCreator::Create());
    auto addShapes = [&](char16_t separator, std::u16string_view dmy, std::u16string_view ydm, std::u16string_view dm) {
        Ref<BNFNode> dayMonthYear = CreateSequence(dmy, { day.get(), month.get(), year.get() }, separator);
        Ref<BNFNode> yearDayMonth = CreateSequence(ydm, { year4.get(), month.get(), day.get() }, separator);
        Ref<BNFNode> dayMonth = CreateSequence(dm, { day.get(), month.get() }, separator);
        AddRule(root, dayMonthYear);
        AddRule(root, yearDayMonth);
        AddRule(root, dayMonth);
    };
    addShapes(separator1, u"DATE_DMY_1_CONST", u"DATE_YDM_1_CONST", u"DATE_DM_1_CONST");
    if (separator2 != 0)
        addShapes(separator2, u"DATE_DMY_2_CONST", u"DATE_YDM_2_CONST", u"DATE_DM_2_CONST");
    if (withSingle) {
        Ref<BNFNode> yearOnly = CreateSequence(u"DATE_Y_CONST", { year4.get() }, 0);
        Ref<BNFNode> dayOnly = CreateSequence(u"DATE_D_CONST", { day.get() }, 0);
        AddRule(root, yearOnly);
        AddRule(root, dayOnly);
    }
    root->PrepareLookahead();
    return root;
}

Ref<BNFNode> BNFBaseHelper::CreateBNFTime(bool withSingle)
{
    Ref<BNFNode> hour = CreateTwoDigitRule(u"HOUR", u"HOUR_1");
    Ref<BNFNode> minute = CreateTwoDigitRule(u"MINUTE", u"MINUTE_1");
    Ref<BNFNode> second = CreateTwoDigitRule(u"SECOND", u"SECOND_1");
    Ref<BNFNode> ampm = BNFNode::Create(u"AMPM", BNFNode::kNodeTypeAlternatives, true);
    ampm->AddTextSubNode(KSTR("AM"));
    ampm->AddTextSubNode(KSTR("PM"));

    Ref<BNFNode> root = BNFNode::Create(u"TIME", BNFNode::kNodeTypeAlternatives, true);
    root->SetObjectCreator(TimeCreator::Create());
    auto addShape = [&](std::u16string_view name, std::initializer_list<BNFNode*> parts, bool withAMPM) {
        Ref<BNFNode> shape = CreateSequence(name, parts, u':');
        if (withAMPM)
            AddRule(shape, ampm);
        AddRule(root, shape);
    };
    addShape(u"TIME_HMSAMPM_CONST", { hour.get(), minute.get(), second.get() }, true);
    addShape(u"TIME_HMS_CONST", { hour.get(), minute.get(), second.get() }, false);
    addShape(u"TIME_HMAMPM_CONST", { hour.get(), minute.get() }, true);
    addShape(u"TIME_HM_CONST", { hour.get(), minute.get() }, false);
    addShape(u"TIME_HAMPM_CONST", { hour.get() }, true);
    if (withSingle)
        addShape(u"TIME_H_CONST", { hour.get() }, false);
    root->PrepareLookahead();
    return root;
}

RefPtr<Date> BNFBaseHelper::DateFromText(const String* text, BNFNode* root, ObjectRef* format)
{
    if (!text || !root)
        return nullptr;
    Ref<MutableString> trimmed = MobileHelper::TrimString(text);
    if (trimmed->IsEmpty())
        return nullptr;
    Ref<DateCreatorCookie> cookie = DateCreatorCookie::Create(format);
    return DynamicCast<Date>(MatchText(trimmed.get(), root, cookie.get()));
}

RefPtr<Date> BNFBaseHelper::TimeFromText(const String* text, BNFNode* root, ObjectRef* format)
{
    if (!text || !root)
        return nullptr;
    Ref<MutableString> trimmed = MobileHelper::TrimString(text);
    if (trimmed->IsEmpty())
        return nullptr;
    Ref<TimeCreatorCookie> cookie = TimeCreatorCookie::Create(format);
    return DynamicCast<Date>(MatchText(trimmed.get(), root, cookie.get()));
}

int32_t BNFBaseHelper::IntValueOfDigits(std::u16string_view digits)
{
    size_t i = 0;
    while (i < digits.size() && BNFStream::IsWhitespace(digits[i]))
        ++i;
    int64_t value = 0;
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    for (; i < digits.size() && digits[i] >= u'0' && digits[i] <= u'9'; ++i) {
        value = value * 10 + (digits[i] - u'0');
        if (value > kMax)
            value = kMax;
    }
    return static_cast<int32_t>(value);
}

int32_t BNFBaseHelper::GetResultIntValue(const String* text, const BNFResult* result)
{
    return result ? IntValueOfDigits(result->GetResultView(text)) : 0;
}

} // namespace kelmo
