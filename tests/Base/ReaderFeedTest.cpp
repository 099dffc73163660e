// Feeds for the independent checks in tests/readers/: binary_form.sh and
// utf8_detection.sh run these tests with files named by the environment.
// Without those variables each test checks itself on built-in inputs.
//
// KELMO_BINARY_FORM_IN   commands, one a line (see RunCommand)
// KELMO_BINARY_FORM_OUT  the bytes the write commands produce, in order
// KELMO_BINARY_FORM_READ_OUT  one result line per read command
// KELMO_UTF8_IN          one input a line: hex bytes, or @path of a file
// KELMO_UTF8_OUT         per input: "<is-utf8 0/1> <pure-ascii 0/1>"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Base/Helpers/UTF8Helper.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Exception.h"
#include "Platform/Foundation/String.h"
#include "Platform/Foundation/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

using namespace kelmo;

namespace {

using Bytes = std::vector<uint8_t>;

// An empty variable counts as unset, so callers need only a null check.
const char* Env(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Parses the whole text or throws. An empty text, a value out of T's range and trailing characters
// as in "12x" are all refused. The base matters only for integers, so floating-point text is read
// in the default format.
template <typename T> T Number(const std::string& text, int base = 10)
{
    T value {};
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>)
        r = std::from_chars(text.data(), text.data() + text.size(), value);
    else
        r = std::from_chars(text.data(), text.data() + text.size(), value, base);
    auto [end, error] = r;
    // from_chars stops quietly at the first character it cannot use, so the end must be compared
    // too.
    if (error != std::errc() || end != text.data() + text.size())
        throw std::runtime_error("bad number: " + text);
    return value;
}

// Two digits make one byte. A lone "-" stands for no bytes, because commands are split at white
// space and could not carry an empty argument.
Bytes HexBytes(const std::string& hex)
{
    Bytes bytes;
    if (hex == "-")
        return bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(Number<uint8_t>(hex.substr(i, 2), 16));
    return bytes;
}

// Writes the form HexBytes reads, "-" for no bytes included.
std::string Hex(const uint8_t* bytes, size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
    return out.empty() ? "-" : out;
}

// Gives the notation StringArg reads, which keeps a null string ("null") apart from an empty one
// ("-").
std::string HexUnits(const String* s)
{
    if (!s)
        return "null";
    std::string out;
    // Room for four digits and the terminator, as a UTF-16 unit never needs more than four.
    char buffer[8];
    for (char16_t u : s->View()) {
        std::snprintf(buffer, sizeof buffer, "%04x", static_cast<unsigned>(u));
        out += buffer;
    }
    return out.empty() ? "-" : out;
}

// "null", "-" (empty) or 4 hex digits per UTF-16 unit.
RefPtr<String> StringArg(const std::string& text)
{
    if (text == "null")
        return nullptr;
    std::u16string units;
    if (text != "-")
        for (size_t i = 0; i + 3 < text.size(); i += 4)
            units.push_back(static_cast<char16_t>(Number<uint16_t>(text.substr(i, 4), 16)));
    return String::Create(std::move(units));
}

// to_chars writes the shortest text that reads back as the same double, whatever the locale, so
// result lines can be compared exactly.
std::string SecondsText(double seconds)
{
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    (void)error;
    // to_chars adds no terminator, so the end pointer sets the length.
    return std::string(buffer, end);
}

// Runs one command: a write into out, or a read whose result line goes to
// results. Answers false for an unknown command.
bool RunCommand(const std::vector<std::string>& w, BaseBinaryOutputStream* out, std::ostream& results)
{
    // Using at() makes a command with too few words throw instead of reading past the vector.
    const std::string& op = w.at(0);
    auto arg = [&](size_t i) -> const std::string& { return w.at(i); };
    bool ok = true;
    // Each write leaves its success in ok, which is checked once at the end. Whole numbers are
    // given in decimal, while float and double are given as their bits in hex, so that NaN
    // payloads and signed zeros can be named exactly.
    if (op == "byte")
        ok = MobileHelper::WriteByte(out, Number<uint8_t>(arg(1)));
    else if (op == "bool")
        ok = MobileHelper::WriteBool(out, Number<int>(arg(1)) != 0);
    else if (op == "char")
        ok = MobileHelper::WriteChar(out, static_cast<char16_t>(Number<uint16_t>(arg(1))));
    else if (op == "short")
        ok = MobileHelper::WriteShort(out, Number<int16_t>(arg(1)));
    else if (op == "ushort")
        ok = MobileHelper::WriteUShort(out, Number<uint16_t>(arg(1)));
    else if (op == "int")
        ok = MobileHelper::WriteInt(out, Number<int32_t>(arg(1)));
    else if (op == "uint")
        ok = MobileHelper::WriteUInt(out, Number<uint32_t>(arg(1)));
    else if (op == "color")
        ok = MobileHelper::WriteColor(out, Number<uint32_t>(arg(1)));
    else if (op == "longlong")
        ok = MobileHelper::WriteLongLong(out, Number<int64_t>(arg(1)));
    else if (op == "ulonglong")
        ok = MobileHelper::WriteULongLong(out, Number<uint64_t>(arg(1)));
    else if (op == "float")
        ok = MobileHelper::WriteFloat(out, std::bit_cast<float>(Number<uint32_t>(arg(1), 16)));
    else if (op == "double")
        ok = MobileHelper::WriteDouble(out, std::bit_cast<double>(Number<uint64_t>(arg(1), 16)));
    else if (op == "string")
        ok = MobileHelper::WriteString_(out, StringArg(arg(1)).get());
    else if (op == "stringex")
        ok = MobileHelper::WriteStringEx(out, StringArg(arg(4)).get(), arg(1) == "1", arg(2) == "1", arg(3) == "1");
    else if (op == "ansi")
        ok = MobileHelper::WriteANSIString(out, StringArg(arg(2)).get(), arg(1) == "1");
    else if (op == "date") {
        // The argument is seconds since 1970, fractions allowed, or "null" for an absent date.
        RefPtr<Date> date = arg(1) == "null" ? nullptr : RefPtr<Date>(Date::Create(Number<double>(arg(1))));
        ok = MobileHelper::WriteDateTime(out, date.get());
    } else if (op == "pad")
        ok = out->PadToBoundary(Number<uint32_t>(arg(1)), Number<uint32_t>(arg(2)));
    else if (op == "readstring" || op == "readdate") {
        // readstring has a flag before its bytes, so the hex is its second argument; readdate has
        // only the hex.
        Bytes form = HexBytes(arg(op == "readstring" ? 2 : 1));
        // An exact heap block, so an over-read is caught by the sanitizer.
        std::unique_ptr<uint8_t[]> block(new uint8_t[form.empty() ? 1 : form.size()]);
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!form.empty())
            std::memcpy(block.get(), form.data(), form.size());
        // The stream gets the true length, so an empty form reads as zero bytes although one was
        // allocated.
        Ref<MemoryInputStream> in = MemoryInputStream::Create(block.get(), static_cast<uint32_t>(form.size()));
        ObjectRef box;
        // A refused read and an engine exception are both valid outcomes here. Each becomes a
        // result line, so the lines stay in step with the read commands and the run goes on.
        try {
            bool read = op == "readstring" ? MobileHelper::ReadString_(in.get(), box, arg(1) == "1")
                                           : MobileHelper::ReadDateTimeValue(in.get(), box);
            if (!read)
                results << "false\n";
            else if (op == "readstring")
                results << "ok " << HexUnits(box.Str()) << " " << in->GetOffset() << "\n";
            else
                results << "ok " << (box.Date() ? SecondsText(box.Date()->SecondsSince1970()) : "null") << "\n";
        } catch (const EngineException& e) {
            results << "raise " << e.Name() << "\n";
        }
    } else
        return false;
    // Reads leave ok true, since their failure is reported in results. Only a failed write fails
    // the test here.
    EXPECT_TRUE(ok) << op;
    return true;
}

// Splits at runs of white space, so a blank line gives no words.
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

} // namespace

// Runs a script of commands in one of two modes. With an input file, the written bytes and the
// read results go to the two output files and nothing more is judged here. Otherwise the built-in
// script is written to memory and read back value by value.
TEST(ReaderFeed, BinaryForm)
{
    const char* inPath = Env("KELMO_BINARY_FORM_IN");
    const char* outPath = Env("KELMO_BINARY_FORM_OUT");
    const char* readPath = Env("KELMO_BINARY_FORM_READ_OUT");
    std::string script;
    if (inPath) {
        std::ifstream in(inPath);
        std::stringstream all;
        all << in.rdbuf();
        script = all.str();
        // Checked before any command runs, so a half-configured run stops at once.
        ASSERT_TRUE(outPath && readPath)
            << "KELMO_BINARY_FORM_OUT and KELMO_BINARY_FORM_READ_OUT must name output files";
    } else {
        // Built in: values written, then read back by our own readers.
        script = "short -32768\nuint 4294967295\ndouble 400921fb54442d18\nstring 00410062\nstring null\nstring -\n"
                 "date 1425290645.5\ndate null\ndate -62135596800\nbool 7\nlonglong -2\nfloat 3fc00000\n";
    }
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(0);
    std::ostringstream results;
    std::vector<std::vector<std::string>> commands;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> w = Words(line);
        // The empty test must come first, because a blank line has no w[0] to look at.
        if (w.empty() || w[0][0] == '#')
            continue;
        SCOPED_TRACE(line);
        ASSERT_TRUE(RunCommand(w, out.get(), results)) << "unknown command";
        commands.push_back(std::move(w));
    }
    uint32_t count = 0;
    // Taken after the last write; the stream is not written to again while these bytes are in use.
    const uint8_t* bytes = out->GetBytes(&count);
    if (inPath) {
        // Binary mode keeps a 0x0A byte from being expanded where text streams translate line
        // ends.
        std::ofstream binary(outPath, std::ios::binary);
        binary.write(reinterpret_cast<const char*>(bytes), count);
        std::ofstream text(readPath);
        text << results.str();
        ASSERT_TRUE(binary && text);
        return;
    }
    // The reads below must follow the script's order, since each starts where the one before
    // stopped. A new command in the script needs its read at the same place.
    Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes, count);
    EXPECT_EQ(MobileHelper::ReadShortX(in.get()), -32768);
    EXPECT_EQ(MobileHelper::ReadUIntX(in.get()), 4294967295u);
    // The bits 400921fb54442d18 are the double nearest to pi.
    EXPECT_EQ(MobileHelper::ReadDoubleX(in.get()), 3.141592653589793);
    ObjectRef ab, none, empty;
    ASSERT_TRUE(MobileHelper::ReadString_(in.get(), ab, true));
    EXPECT_EQ(HexUnits(ab.Str()), "00410062");
    ASSERT_TRUE(MobileHelper::ReadString_(in.get(), none, true));
    // A null string is a successful read that leaves no object, unlike the empty string next,
    // which gives a String of no units.
    EXPECT_EQ(none.Object(), nullptr);
    ASSERT_TRUE(MobileHelper::ReadString_(in.get(), empty, true));
    EXPECT_EQ(HexUnits(empty.Str()), "-");
    ObjectRef date, noDate, firstDay;
    ASSERT_TRUE(MobileHelper::ReadDateTimeValue(in.get(), date));
    ASSERT_NE(date.Date(), nullptr);
    // The script wrote 1425290645.5; the half second does not survive the round trip.
    EXPECT_EQ(date.Date()->SecondsSince1970(), 1425290645.0);
    ASSERT_TRUE(MobileHelper::ReadDateTimeValue(in.get(), noDate));
    EXPECT_EQ(noDate.Object(), nullptr);
    ASSERT_TRUE(MobileHelper::ReadDateTimeValue(in.get(), firstDay));
    ASSERT_NE(firstDay.Date(), nullptr);
    // This is 0001-01-01, 719162 days before 1970: 719162 * 86400 = 62135596800. It must come back
    // as a real date and not as the null date read just before.
    EXPECT_EQ(firstDay.Date()->SecondsSince1970(), -62135596800.0);
    // The script says 7, which RunCommand turns into true before writing.
    EXPECT_TRUE(MobileHelper::ReadBoolX(in.get()));
    uint64_t minusTwo = 0;
    EXPECT_TRUE(MobileHelper::ReadULongLong(in.get(), &minusTwo));
    // Written as the signed value -2 and read unsigned, so the same 64 bits give 2^64 - 2.
    EXPECT_EQ(minusTwo, 0xFFFFFFFFFFFFFFFEull);
    // The bits 3fc00000 have exponent 0 and a fraction of one half, so the value is 1.5.
    EXPECT_EQ(MobileHelper::ReadFloatX(in.get()), 1.5f);
    // Nothing may be left over, which catches a writer that emits more than its reader takes.
    EXPECT_EQ(in->GetBytesRemaining(), 0u);
}

namespace {

// Inputs built from tokens whose verdicts compose: every ill-formed token
// ends in an ASCII byte, so neighbours cannot complete it.
struct Token {
    Bytes bytes;
    // Valid is well-formed UTF-8. Accepted has the right lead and continuation shape but is
    // refused by a strict decoder. Invalid breaks that shape. Nul is a zero byte, which the
    // detector refuses.
    enum Kind { Valid, Accepted, Invalid, Nul } kind;
};

// The Accepted group covers overlong forms (C0 AF), encoded surrogates (ED A0 80), values above
// U+10FFFF (F4 90 80 80) and the old five- and six-byte forms. The Invalid group has stray
// continuation bytes, sequences cut short by 'x', and FE and FF, which never start a sequence. A
// new token must keep the rule that ill-formed ones end in ASCII.
const std::vector<Token>& Tokens()
{
    static const std::vector<Token> tokens = {
        { { 'a' }, Token::Valid },
        { { 0x7F }, Token::Valid },
        { { 0xC3, 0xA9 }, Token::Valid },
        { { 0xDF, 0xBF }, Token::Valid },
        { { 0xE2, 0x82, 0xAC }, Token::Valid },
        { { 0xEF, 0xBB, 0xBF }, Token::Valid },
        { { 0xEE, 0x80, 0x80 }, Token::Valid },
        { { 0xF0, 0x9F, 0x98, 0x80 }, Token::Valid },
        { { 0xF4, 0x8F, 0xBF, 0xBF }, Token::Valid },
        { { 0xC0, 0xAF }, Token::Accepted },
        { { 0xC1, 0xBF }, Token::Accepted },
        { { 0xE0, 0x80, 0xAF }, Token::Accepted },
        { { 0xED, 0xA0, 0x80 }, Token::Accepted },
        { { 0xED, 0xBF, 0xBF }, Token::Accepted },
        { { 0xF0, 0x80, 0x80, 0xAF }, Token::Accepted },
        { { 0xF4, 0x90, 0x80, 0x80 }, Token::Accepted },
        { { 0xF7, 0xBF, 0xBF, 0xBF }, Token::Accepted },
        { { 0xF8, 0x88, 0x80, 0x80, 0x80 }, Token::Accepted },
        { { 0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF }, Token::Accepted },
        { { 0x80, 'x' }, Token::Invalid },
        { { 0xBF, 'x' }, Token::Invalid },
        { { 0xC3, 'x' }, Token::Invalid },
        { { 0xE2, 0x82, 'x' }, Token::Invalid },
        { { 0xF0, 0x9F, 0x98, 'x' }, Token::Invalid },
        { { 0xFE, 'x' }, Token::Invalid },
        { { 0xFF, 'x' }, Token::Invalid },
        { { 0xFC, 0x80, 0x80, 0x80, 0x80, 'x' }, Token::Invalid },
        { { 0x00 }, Token::Nul },
    };
    return tokens;
}

} // namespace

// With an input file, writes one verdict line per input line, in the same order, and leaves the
// judging to the reader of that file. Otherwise it generates its own inputs and derives the
// expected verdicts from their tokens.
TEST(ReaderFeed, UTF8Detection)
{
    const char* inPath = Env("KELMO_UTF8_IN");
    if (inPath) {
        const char* outPath = Env("KELMO_UTF8_OUT");
        ASSERT_TRUE(outPath) << "KELMO_UTF8_OUT must name an output file";
        std::ifstream in(inPath);
        std::ofstream out(outPath);
        for (std::string line; std::getline(in, line);) {
            bool ascii = false;
            bool utf8;
            // The length is tested first, as an empty line has no first character. Such a line
            // goes on to HexBytes and is judged as an input of zero bytes.
            if (!line.empty() && line[0] == '@') {
                Ref<String> path = String::CreateFromUTF8Lossy(line.substr(1));
                utf8 = UTF8Helper::IsUTF8File(path.get(), &ascii);
            } else {
                Bytes bytes = HexBytes(line);
                // Sized to the input, so a memory checker can notice a read past its end; one byte
                // is allocated when there is none.
                std::unique_ptr<uint8_t[]> block(new uint8_t[bytes.empty() ? 1 : bytes.size()]);
                if (!bytes.empty())
                    std::memcpy(block.get(), bytes.data(), bytes.size());
                utf8 = UTF8Helper::IsUTF8(block.get(), static_cast<uint32_t>(bytes.size()), &ascii);
            }
            out << (utf8 ? 1 : 0) << ' ' << (ascii ? 1 : 0) << '\n';
        }
        ASSERT_TRUE(out);
        return;
    }
    // Built in: random token strings, checked against the tokens' verdicts
    // and, where no token of the knowingly accepted classes is present,
    // against the strict decoder of the platform layer.
    std::mt19937 random(20240611);
    // The generator has a fixed seed, so a failing round comes back on the next run.
    const std::vector<Token>& tokens = Tokens();
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes;
        bool invalid = false, accepted = false, nul = false, high = false;
        // Between 0 and 7 tokens. With none, the input is empty and must be reported as both UTF-8
        // and pure ASCII.
        int n = static_cast<int>(random() % 8);
        for (int i = 0; i < n; ++i) {
            const Token& t = tokens[random() % tokens.size()];
            // The flag reports bytes >= 0x80 met before the scan ended.
            if (!invalid && !nul)
                high = high || std::any_of(t.bytes.begin(), t.bytes.end(), [](uint8_t b) { return b >= 0x80; });
            // These flags change after high is updated, so the token that ends the scan still
            // counts its own bytes. For FF 'x' high becomes true, but for 00 followed by C3 A9 it
            // stays false, and the expected answer is not UTF-8 yet pure ASCII.
            invalid = invalid || t.kind == Token::Invalid;
            accepted = accepted || t.kind == Token::Accepted;
            nul = nul || t.kind == Token::Nul;
            bytes.insert(bytes.end(), t.bytes.begin(), t.bytes.end());
        }
        SCOPED_TRACE(Hex(bytes.data(), bytes.size()));
        bool ascii = false;
        bool utf8 = UTF8Helper::IsUTF8(bytes.data(), static_cast<uint32_t>(bytes.size()), &ascii);
        // Accepted tokens do not enter into it: the detector checks the shape of sequences, not
        // the values they encode.
        EXPECT_EQ(utf8, !invalid && !nul);
        EXPECT_EQ(ascii, !high);
        // The two judges agree only outside these classes. The strict decoder refuses what
        // Accepted tokens hold, and a zero byte is well-formed UTF-8 although the detector refuses
        // it.
        if (!accepted && !nul) {
            std::u16string decoded;
            EXPECT_EQ(Unicode::DecodeUTF8(
                          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), decoded),
                utf8);
        }
    }
}
