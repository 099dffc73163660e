/*
 * Checks how an error report keeps its code and its message in step, and who owns the message
 * string at each point. A table of short step sequences runs each row on a new report and compares
 * the code, the message and the error state. Two further tests follow the string object by pointer
 * and reference count, once as it leaves the report and once as it enters by copy, by sharing or
 * by move.
 */
#include "Engine/Base/Helpers/ErrorOb.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace kelmo;

namespace {

// One row: the steps to run and the state expected after the last of them. A missing message and
// an empty one are different outcomes, hence the optional.
struct ErrorCase {
    const char* what;
    std::function<void(ErrorOb&)> steps;
    int32_t code;
    std::optional<std::u16string> message; // nullopt: no message
    bool hasError;
};

} // namespace

TEST(ErrorOb, CodesAndMessagesFollowEachOperation)
{
    // Order matters in these rows, because setting a message also sets the code while setting a
    // code leaves the message alone. An empty message counts as no error: the code stays 0.
    const ErrorCase cases[] = {
        { "new report", [](ErrorOb&) {}, 0, std::nullopt, false },
        { "empty message keeps code 0", [](ErrorOb& e) { e.SetError(String::Create(u"")); }, 0, u"", false },
        { "message sets -1", [](ErrorOb& e) { e.SetError(String::Create(u"x")); }, -1, u"x", true },
        { "code after message keeps the message",
            [](ErrorOb& e) {
                e.SetError(String::Create(u"x"));
                // Replaces only the number: -1 from the line above becomes 0x8002 and "x" stays.
                e.SetErrorCode(ErrorOb::kErrorWrongPassword);
            },
            0x8002, u"x", true },
        { "message after code replaces the code",
            [](ErrorOb& e) {
                e.SetErrorCode(0x8000);
                // The earlier 0x8000 is lost here, since a message brings its own code, -1.
                e.SetError(String::Create(u"y"));
            },
            -1, u"y", true },
        { "null message clears the code",
            [](ErrorOb& e) {
                e.SetErrorCode(0x8001);
                // A null message resets the report: 0x8001 goes back to 0.
                e.SetErrorEx(nullptr, false);
            },
            0, std::nullopt, false },
        { "appends join without separator",
            [](ErrorOb& e) {
                // With no message yet, the first append acts like setting one, so the code becomes
                // -1.
                e.AppendError(String::Create(u"a").get());
                e.AppendError(String::Create(u"b").get());
            },
            -1, u"ab", true },
        { "append of null to nothing stays empty", [](ErrorOb& e) { e.AppendError(nullptr); }, 0, std::nullopt, false },
        { "append of null keeps the message",
            [](ErrorOb& e) {
                e.SetError(String::Create(u"x"));
                e.AppendError(nullptr);
            },
            -1, u"x", true },
        { "code alone is an error", [](ErrorOb& e) { e.SetErrorCode(0x8003); }, 0x8003, std::nullopt, true },
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<ErrorOb> error = ErrorOb::Create();
        c.steps(error);
        EXPECT_EQ(error->GetErrorCode(), c.code);
        EXPECT_EQ(error->HasError(), c.hasError);
        if (c.message) {
            // Fatal, because the next line dereferences the string; a failure here also ends the
            // remaining rows.
            ASSERT_NE(error->ErrorString(), nullptr);
            EXPECT_EQ(error->ErrorString()->Str(), *c.message);
        } else {
            EXPECT_EQ(error->ErrorString(), nullptr);
        }
    }
}

TEST(ErrorOb, RetrieveHandsOverMessageAndCodeAndResets)
{
    Ref<ErrorOb> error = ErrorOb::Create(0x8000);
    EXPECT_TRUE(error->HasError());
    error->SetError(String::Create(u"bad header"));
    error->SetErrorCode(0x8001);
    // Borrowed pointer, taken before the hand-over so that the identity of the string can be
    // compared afterwards.
    String* held = error->ErrorString();
    int32_t code = 0;
    RefPtr<String> message = error->RetrieveError(&code);
    EXPECT_EQ(message.get(), held);
    // A count of 1 shows that the report gave up its own reference instead of adding one.
    EXPECT_EQ(message->RefCount(), 1u);
    EXPECT_EQ(code, 0x8001);
    EXPECT_EQ(error->GetErrorCode(), 0);
    EXPECT_EQ(error->ErrorString(), nullptr);
    EXPECT_FALSE(error->HasError());
    // A second retrieval finds nothing, and the caller may pass null when it does not want the
    // code.
    EXPECT_FALSE(error->RetrieveError(nullptr));
}

TEST(ErrorOb, TakeOverKeepsTheStringAndCopyDoesNot)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<MutableString> text = MutableString::Create(u"first");

    // With false the report takes a copy, so the "!" appended below does not reach it.
    error->SetErrorEx(text.get(), false);
    EXPECT_NE(error->ErrorString(), text.get());
    EXPECT_EQ(text->RefCount(), 1u);
    text->Append(u"!");
    EXPECT_EQ(error->ErrorString()->Str(), u"first");

    // With true the report shares the object: one reference is held by text, one by the report.
    error->SetErrorEx(text.get(), true);
    EXPECT_EQ(error->ErrorString(), text.get());
    EXPECT_EQ(text->RefCount(), 2u);

    // Handing over: the report ends with the only reference.
    RefPtr<String> handed = String::Create(u"handed");
    String* raw = handed.get();
    // Replacing the message also releases the shared string, which takes its count from 2 back to
    // 1.
    error->SetErrorEx(std::move(handed));
    EXPECT_FALSE(handed);
    EXPECT_EQ(text->RefCount(), 1u);
    EXPECT_EQ(error->ErrorString(), raw);
    EXPECT_EQ(raw->RefCount(), 1u);

    // An empty copy is the shared empty string.
    error->SetErrorEx(String::Create(u"").get(), false);
    ASSERT_NE(error->ErrorString(), nullptr);
    EXPECT_TRUE(error->ErrorString()->IsEmpty());
    EXPECT_TRUE(error->ErrorString()->IsImmortal());
}
