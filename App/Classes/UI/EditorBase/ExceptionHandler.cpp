/*
 * Records how the program died and offers the record to the user on a later start. A caught signal
 * or an uncaught exception makes the handlers write a small file from buffers that
 * installCrashCapture and setDocument filled beforehand. On a later start importCrashFile moves
 * that file into the settings store, and sendExceptionDataIfExists then puts up a message view if
 * the store holds a record. handleException is the direct way: it writes the store itself and ends
 * the process. Signal handlers may interrupt an allocation or a held lock, so their path avoids
 * both.
 */
#include "App/Classes/UI/EditorBase/ExceptionHandler.h"

#include "App/Classes/UI/EditorBase/MessageView.h"
#include "App/Classes/iPhone/OfficeFileManager.h"

#include "Platform/Crypto/SecureRandom.h"
#include "Platform/Foundation/Array.h"
#include "Platform/UI/UIView.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace kelmo {

const char16_t* const UncaughtExceptionHandlerSignalExceptionName = u"UncaughtExceptionHandlerSignalExceptionName";
const char16_t* const UncaughtExceptionHandlerSignalKey = u"UncaughtExceptionHandlerSignalKey";
const char16_t* const UncaughtExceptionHandlerAddressesKey = u"UncaughtExceptionHandlerAddressesKey";

namespace {

// The store keys shared by the writers and the readers; renaming one loses a record saved by the
// run before.
constexpr const char16_t* kReasonKey = u"exception_reason";
constexpr const char16_t* kInfoKey = u"exception_info";
constexpr const char16_t* kFilepathKey = u"exception_filepath";
constexpr const char16_t* kSessionKey = u"lastSessionUUID";

constexpr int kCapturedSignals[] = { SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS, SIGPIPE };

// ---- State the handlers read: fixed buffers filled on a sound thread ----

constexpr size_t kMaxPathBytes = 4096;
constexpr size_t kMaxReasonBytes = 1024;

char s_crashPath[kMaxPathBytes];
// The extra bytes hold the suffix: a path of at most 4095 bytes plus ".tmp" and its NUL needs
// 4100.
char s_crashTempPath[kMaxPathBytes + 8];
// Tells whether OnTerminate is in place, so that the handler it replaced is saved once and
// restored once.
std::atomic<bool> s_installed { false };
// Set by the first crash to arrive; later ones see it and write nothing.
std::atomic<bool> s_capturing { false };
std::terminate_handler s_previousTerminate = nullptr;

// The open file's path, twice: the handler reads the one the index names
// while setDocument fills the other.
struct PublishedPath {
    char bytes[kMaxPathBytes];
    // The bytes carry no NUL, so this length alone says where the path ends; 0 means no path.
    size_t length = 0;
};
PublishedPath s_paths[2];
std::atomic<int> s_pathIndex { 0 };

// Big enough for the handler's own frames when the stack overflowed.
alignas(16) char s_alternateStack[64 * 1024];

// ---- Async-signal-safe writing ----

void WriteAll(int fd, const char* bytes, size_t length)
{
    // write may take only part of the bytes: if it takes 100 of 250, the next round goes on with
    // the other 150.
    while (length > 0) {
        const ssize_t wrote = ::write(fd, bytes, length);
        if (wrote <= 0)
            return;
        bytes += wrote;
        length -= size_t(wrote);
    }
}

void WriteText(int fd, const char* text)
{
    WriteAll(fd, text, std::strlen(text));
}

void WriteNumber(int fd, size_t value)
{
    // Digits are filled in from the end, so 407 is stored as 7, 0, 4 and written from the front.
    // The loop body runs once even for 0. A 64-bit value has at most 20 digits, which fit. The
    // printf family is avoided because it is not async-signal-safe.
    char digits[24];
    size_t at = sizeof digits;
    do {
        digits[--at] = char('0' + value % 10);
        value /= 10;
    } while (value && at);
    WriteAll(fd, digits + at, sizeof digits - at);
}

// "NAME LENGTH\n" then the bytes and "\n": a field may hold any bytes.
void WriteField(int fd, const char* name, const char* bytes, size_t length)
{
    // The bytes "abort" under the name "reason" come out as "reason 5\nabort\n". With the length
    // first, ReadField can take line feeds inside the bytes as data.
    WriteText(fd, name);
    WriteText(fd, " ");
    WriteNumber(fd, length);
    WriteText(fd, "\n");
    WriteAll(fd, bytes, length);
    WriteText(fd, "\n");
}

const char* SignalName(int signal)
{
    // Fixed literals, because strsignal is not async-signal-safe.
    switch (signal) {
    case SIGABRT:
        return "SIGABRT";
    case SIGILL:
        return "SIGILL";
    case SIGSEGV:
        return "SIGSEGV";
    case SIGFPE:
        return "SIGFPE";
    case SIGBUS:
        return "SIGBUS";
    case SIGPIPE:
        return "SIGPIPE";
    default:
        return "signal";
    }
}

// The crash file: written beside its name and renamed over it, so the next
// start sees a whole file or none.
void WriteCrashFile(const char* reason, size_t reasonLength, int signal, bool withStack)
{
    // No path has been set before installCrashCapture, so there is nowhere to write.
    if (!s_crashPath[0])
        return;
    // Leftovers of an interrupted write are cut off, a symbolic link at this name is refused, and
    // only the owner can read the file.
    const int fd = ::open(s_crashTempPath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    WriteAll(fd, ExceptionHandler::kCrashFileMagic.data(), ExceptionHandler::kCrashFileMagic.size());
    WriteText(fd, "\n");
    WriteField(fd, "reason", reason, reasonLength);
    // Pairs with the release store in publishFilepath: whoever sees the new index also sees the
    // bytes and length written before it.
    const PublishedPath& path = s_paths[s_pathIndex.load(std::memory_order_acquire)];
    WriteField(fd, "filepath", path.bytes, path.length);
    WriteText(fd, "signal ");
    WriteNumber(fd, size_t(signal));
    WriteText(fd, "\nstack\n");
    if (withStack) {
        void* frames[128];
        // At most twelve frames are printed: of 20 captured, 17 remain after the skipped ones and
        // 12 are written. The symbols go straight to the descriptor, since backtrace_symbols would
        // allocate.
        const int count = ::backtrace(frames, 128);
        // Frames 0 to 2 are this writer and the handler.
        if (count > 3)
            ::backtrace_symbols_fd(frames + 3, count - 3 > 12 ? 12 : count - 3, fd);
    }
    ::fsync(fd);
    ::close(fd);
    ::rename(s_crashTempPath, s_crashPath);
}

void RestoreDefaultActions()
{
    for (int signal : kCapturedSignals)
        ::signal(signal, SIG_DFL);
}

void OnSignal(int signal)
{
    // A second crash (in another thread, or in this handler once its
    // action was reset) takes the default action at once.
    if (s_capturing.exchange(true)) {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        // The raised signal is blocked while its own handler runs, so it takes effect once this
        // returns.
        return;
    }
    // Builds text such as "Signal 11 (SIGSEGV) was raised." by hand. The longest case, a ten-digit
    // number with a seven-letter name, takes 39 bytes, so the buffer has room.
    char reason[96] = "Signal ";
    size_t length = std::strlen(reason);
    char digits[12];
    size_t at = sizeof digits;
    unsigned value = unsigned(signal);
    do {
        digits[--at] = char('0' + value % 10);
        value /= 10;
    } while (value && at);
    std::memcpy(reason + length, digits + at, sizeof digits - at);
    length += sizeof digits - at;
    const char* name = SignalName(signal);
    const char* tail = ") was raised.";
    reason[length++] = ' ';
    reason[length++] = '(';
    std::memcpy(reason + length, name, std::strlen(name));
    length += std::strlen(name);
    std::memcpy(reason + length, tail, std::strlen(tail));
    length += std::strlen(tail);
    WriteCrashFile(reason, length, signal, true);
    RestoreDefaultActions();
    // Pending until the handler returns, then the default action ends the
    // process; a fault re-executed after the return ends it the same way.
    ::raise(signal);
}

void OnTerminate()
{
    // When another crash is already being recorded, this one only ends the process.
    if (!s_capturing.exchange(true)) {
        static char reason[kMaxReasonBytes];
        const char* prefix = "Uncaught exception: ";
        size_t length = std::strlen(prefix);
        std::memcpy(reason, prefix, length);
        const char* what = "of unknown type";
        // Rethrowing is the way to learn the type of the current exception; one that is not a
        // std::exception keeps the text "of unknown type".
        if (std::exception_ptr current = std::current_exception()) {
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& exception) {
                what = exception.what();
            } catch (...) {
            }
        } else {
            what = "none (terminate called directly)";
        }
        // The prefix takes 20 bytes, so up to 1004 bytes of the message fit. No NUL is added,
        // because the length is passed along.
        const size_t whatLength = std::min(std::strlen(what), sizeof reason - length);
        std::memcpy(reason + length, what, whatLength);
        WriteCrashFile(reason, length + whatLength, SIGABRT, true);
    }
    // Done before abort, so that its SIGABRT ends the process without passing through OnSignal.
    RestoreDefaultActions();
    std::abort();
}

// ---- Reading the crash file back ----

struct CrashFile {
    std::string reason;
    std::string filepath;
    std::string stack;
};

// A "NAME LENGTH\n" field at pos; false when the bytes are not one.
bool ReadField(std::string_view text, size_t& pos, std::string_view name, std::string& out)
{
    // pos must not lie past the end, or substr throws; each successful read leaves it at the end
    // at most.
    if (text.substr(pos, name.size()) != name || pos + name.size() >= text.size() || text[pos + name.size()] != ' ')
        return false;
    pos += name.size() + 1;
    size_t length = 0;
    size_t digits = 0;
    // Nine digits at most keep the length below 1,000,000,000, so it cannot overflow; a tenth
    // digit then fails the line feed test below.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 9) {
        length = length * 10 + size_t(text[pos] - '0');
        ++pos;
        ++digits;
    }
    if (!digits || pos >= text.size() || text[pos] != '\n')
        return false;
    ++pos;
    // Compared with what is left rather than by adding to pos. A field cut short by a truncated
    // file is refused here.
    if (length > text.size() - pos)
        return false;
    out.assign(text.substr(pos, length));
    pos += length;
    if (pos < text.size() && text[pos] == '\n')
        ++pos;
    return true;
}

bool ParseCrashFile(std::string_view text, CrashFile& out, std::string* why)
{
    const size_t end = text.find('\n');
    // The first line must equal the magic exactly, so a record in another layout is refused before
    // its fields are read.
    if (end == std::string_view::npos || text.substr(0, end) != ExceptionHandler::kCrashFileMagic) {
        if (why)
            *why = "the crash record is of another version or damaged";
        return false;
    }
    size_t pos = end + 1;
    // The order is the one WriteCrashFile uses; a missing or swapped field makes the record
    // damaged.
    if (!ReadField(text, pos, "reason", out.reason) || !ReadField(text, pos, "filepath", out.filepath)) {
        if (why)
            *why = "the crash record is damaged";
        return false;
    }
    // The search starts one byte early so that the line feed closing the last field can also open
    // the marker, as when no signal line stands between. The marker is 7 bytes long, hence the
    // step below.
    const size_t stack = text.find("\nstack\n", pos == 0 ? 0 : pos - 1);
    if (stack != std::string_view::npos)
        out.stack.assign(text.substr(stack + 7));
    // The signal line sits between the fields and the stack.
    const size_t signal = text.find("signal ", pos);
    // A match after the stack marker is part of a frame's text, not the signal line.
    if (signal != std::string_view::npos && (stack == std::string_view::npos || signal < stack)) {
        const size_t lineEnd = text.find('\n', signal);
        const std::string_view line
            = text.substr(signal, lineEnd == std::string_view::npos ? text.npos : lineEnd - signal);
        if (!out.stack.empty() && out.stack.back() != '\n')
            out.stack.push_back('\n');
        // The signal line goes on top, so the stored text reads "signal 11", then the frames.
        // Without a stack it stands alone.
        out.stack.insert(0, std::string(line) + "\n");
    }
    return true;
}

// Text for the store: valid UTF-16 with no NUL or control character but
// tab and line feed, at most the record's cap.
Ref<String> RecordText(std::string_view bytes)
{
    Ref<String> decoded = String::CreateFromUTF8Lossy(bytes);
    std::u16string text;
    text.reserve(std::min<size_t>(decoded->View().size(), ExceptionHandler::kMaxRecordValueUnits));
    for (char16_t unit : decoded->View()) {
        // The cap counts UTF-16 units, so a character outside the basic plane uses two.
        if (text.size() >= ExceptionHandler::kMaxRecordValueUnits)
            break;
        // The settings file holds XML text: no NUL or other C0 control.
        if (unit >= 0x20 || unit == u'\t' || unit == u'\n')
            text.push_back(unit);
    }
    // A cut never leaves half a surrogate pair.
    if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF)
        text.pop_back();
    return String::Create(std::move(text));
}

Ref<String> NewUUID()
{
    uint8_t bytes[16] = {};
    if (!SecureRandomBytes(bytes, sizeof bytes))
        IdentifierRandomBytes(bytes, sizeof bytes);
    // These two bytes carry the version 4 and variant marks of a random UUID: 0xFF becomes 0x4F in
    // the first and 0xBF in the second.
    bytes[6] = uint8_t((bytes[6] & 0x0F) | 0x40);
    bytes[8] = uint8_t((bytes[8] & 0x3F) | 0x80);
    static const char* const kHex = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give the usual groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(kHex[bytes[i] >> 4]);
        text.push_back(kHex[bytes[i] & 15]);
    }
    return String::CreateFromUTF8Lossy(text);
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines) {
        if (!out.empty())
            out.push_back('\n');
        out += line;
    }
    return out;
}

} // namespace

// ---- The handler ----

ExceptionHandler::ExceptionHandler() : m_filepath(String::Create(u"")) { }

ExceptionHandler& ExceptionHandler::instance()
{
    // Never deleted, so code still running at exit cannot meet a destroyed handler.
    static ExceptionHandler* handler = new ExceptionHandler;
    return *handler;
}

const OfficeFileManager& ExceptionHandler::defaults() const
{
    return OfficeFileManager::defaultManager();
}

MessageView& ExceptionHandler::messageView()
{
    // Made at first need. The callback may hold a plain this because the handler is never
    // destroyed.
    if (!m_messageView) {
        m_messageView = MessageView::init();
        m_messageView->removeDelegate = [this] { removeSelector(); };
    }
    return *m_messageView;
}

void ExceptionHandler::setDocument(const String* path, const Object* service)
{
    // A null path, or a document that comes with a service, leaves the recorded path as it was.
    if (!path || service)
        return;
    m_filepath = String::Create(path->View());
    publishFilepath();
}

void ExceptionHandler::publishFilepath()
{
    const std::string bytes = m_filepath->UTF8();
    // The slot not in use is filled and then named by the index. Two calls at once would fill the
    // same slot, so publishing belongs to one thread at a time.
    const int next = 1 - s_pathIndex.load(std::memory_order_relaxed);
    PublishedPath& target = s_paths[next];
    // A path too long for the buffer is not recorded at all: half a path
    // could name another file.
    target.length = bytes.size() <= sizeof target.bytes ? bytes.size() : 0;
    std::memcpy(target.bytes, bytes.data(), target.length);
    s_pathIndex.store(next, std::memory_order_release);
}

void ExceptionHandler::saveExceptionData(const HandledException& exception)
{
    // This allocates and uses the store, so it is for ordinary code and must not be called from a
    // signal handler.
    const OfficeFileManager& store = defaults();
    store.setObject(RecordText(String::Create(exception.reason)->UTF8()).get(), String::Create(kReasonKey));
    store.setObject(RecordText(JoinLines(exception.addresses)).get(), String::Create(kInfoKey));
    store.setObject(String::Create(m_filepath->View()).get(), String::Create(kFilepathKey));
    // The process is about to end in handleException, so the values are flushed now.
    store.synchronize();
}

void ExceptionHandler::handleException(const HandledException& exception)
{
    // The record is saved first, then the handlers are removed; otherwise the raise or abort below
    // would run them and write a second record. If the signal does not end the process, the exit
    // status follows the shell convention: signal 11 gives 139.
    saveExceptionData(exception);
    uninstallCrashCapture();
    if (exception.name == UncaughtExceptionHandlerSignalExceptionName && exception.signal > 0) {
        ::raise(exception.signal);
        // A signal whose default action does not end the process.
        ::_exit(128 + exception.signal);
    }
    std::abort();
}

bool ExceptionHandler::sendExceptionDataIfExists(UIView& view)
{
    const OfficeFileManager& store = defaults();
    if (!exceptionDetails(&store, false)) {
        // Reached when reason and info are both empty; the reset also clears a file path left
        // without them.
        resetExceptionDetails(&store);
        return false;
    }
    if (m_hasMessageView)
        return false;
    // The offer is added to the first subview, so there has to be one.
    if (view.subviews().empty())
        return false;
    m_hasMessageView = true;
    MessageView& offer = messageView();
    offer.setup();
    view.subviews().front()->addSubview(offer);
    // Each offer gets a new session identifier, which exceptionDetails puts at the head of the
    // text when asked for it.
    store.setObject(NewUUID().get(), String::Create(kSessionKey));
    store.synchronize();
    return true;
}

std::vector<std::string> ExceptionHandler::backtrace()
{
    void* frames[128];
    const int count = ::backtrace(frames, 128);
    std::vector<std::string> out;
    if (count <= 4)
        return out;
    // The first four frames are skipped and up to five kept: 20 captured frames give numbers 4 to
    // 8, and 6 give two.
    const int taken = std::min(count - 4, 5);
    char** symbols = ::backtrace_symbols(frames + 4, taken);
    if (!symbols)
        return out;
    for (int i = 0; i < taken; ++i)
        out.emplace_back(symbols[i] ? symbols[i] : "");
    // The strings share one allocated block, so a single free releases them all, after the loop
    // has copied them.
    std::free(symbols);
    return out;
}

bool ExceptionHandler::installCrashCapture(const std::string& hostPath, std::string* why)
{
    // An absolute path still names the same file after a change of working directory, and the
    // length limit leaves room for the NUL.
    if (hostPath.empty() || hostPath[0] != '/' || hostPath.size() >= kMaxPathBytes) {
        if (why)
            *why = "the crash record's path must be absolute and shorter than 4096 bytes";
        return false;
    }
    // The paths are filled before any handler is installed, so a crash from then on finds them
    // ready. The 5 below is ".tmp" with its NUL.
    std::memcpy(s_crashPath, hostPath.c_str(), hostPath.size() + 1);
    std::memcpy(s_crashTempPath, hostPath.c_str(), hostPath.size());
    std::memcpy(s_crashTempPath + hostPath.size(), ".tmp", 5);
    instance().publishFilepath();
    // The first call loads the unwinder, which allocates: never in a handler.
    void* warm[4];
    ::backtrace(warm, 4);
    // After a stack overflow the normal stack has no room for a handler. The alternate stack
    // belongs to the calling thread alone.
    stack_t alternate {};
    alternate.ss_sp = s_alternateStack;
    alternate.ss_size = sizeof s_alternateStack;
    ::sigaltstack(&alternate, nullptr);
    struct sigaction action { };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_ONSTACK selects the alternate stack. SA_RESETHAND drops the handler on entry, so the same
    // signal raised again meets the default action.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int signal : kCapturedSignals) {
        if (::sigaction(signal, &action, nullptr) != 0) {
            if (why)
                *why = std::string("cannot handle ") + SignalName(signal) + ": " + std::strerror(errno);
            // One refusal takes back the handlers already set, so capture of signals is either
            // complete or off.
            RestoreDefaultActions();
            return false;
        }
    }
    // A repeated install must not save OnTerminate as its own predecessor, which would lose the
    // original handler.
    if (!s_installed.exchange(true))
        s_previousTerminate = std::set_terminate(OnTerminate);
    s_capturing = false;
    return true;
}

void ExceptionHandler::uninstallCrashCapture()
{
    RestoreDefaultActions();
    // The previous handler is put back only if it was saved by an install; a second uninstall
    // changes nothing here.
    if (s_installed.exchange(false))
        std::set_terminate(s_previousTerminate);
}

bool ExceptionHandler::importCrashFile(const std::string& hostPath, const OfficeFileManager& store, std::string* why)
{
    // A file that cannot be opened, as after a normal run, gives false and leaves why untouched.
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        bytes.append(buffer, size_t(got));
        // The cap bounds the memory a huge file can take; the part read so far is still parsed.
        if (bytes.size() >= kMaxCrashFileBytes) {
            bytes.resize(kMaxCrashFileBytes);
            break;
        }
    }
    ::close(fd);
    ::unlink(hostPath.c_str());
    CrashFile file;
    // The file is unlinked by now, so a damaged record is reported once and not met again at the
    // next start.
    if (!ParseCrashFile(bytes, file, why))
        return false;
    // The file may hold any bytes, so each value is cleaned and capped before it enters the store.
    store.setObject(RecordText(file.reason).get(), String::Create(kReasonKey));
    store.setObject(RecordText(file.stack).get(), String::Create(kInfoKey));
    store.setObject(RecordText(file.filepath).get(), String::Create(kFilepathKey));
    store.synchronize();
    return true;
}

// ---- The record's readers ----

namespace {

Ref<String> StringValue(const OfficeFileManager* store, const char16_t* key, bool acceptList)
{
    // A missing store, a missing key or a value of another type reads as empty text, so callers
    // need no null check.
    if (!store)
        return String::Create(u"");
    RefPtr<Object> value = store->objectForKey(String::Create(key));
    if (auto* text = dynamic_cast<String*>(value.get()))
        return RecordText(text->UTF8());
    // Only the info value may also be a list of lines; entries that are not strings are skipped.
    if (auto* list = acceptList ? dynamic_cast<Array*>(value.get()) : nullptr) {
        std::vector<std::string> lines;
        for (uint32_t i = 0; i < list->Count(); ++i) {
            if (auto* line = dynamic_cast<String*>(list->ObjectAt(i)))
                lines.push_back(line->UTF8());
        }
        return RecordText(JoinLines(lines));
    }
    return String::Create(u"");
}

} // namespace

Ref<String> validExceptionReasonStringOrEmptyFromUserDefaults(const OfficeFileManager* store)
{
    return StringValue(store, kReasonKey, false);
}

Ref<String> validExceptionInfoStringOrEmptyFromUserDefaults(const OfficeFileManager* store)
{
    return StringValue(store, kInfoKey, true);
}

RefPtr<String> exceptionDetails(const OfficeFileManager* store, bool withID)
{
    Ref<String> reason = validExceptionReasonStringOrEmptyFromUserDefaults(store);
    Ref<String> info = validExceptionInfoStringOrEmptyFromUserDefaults(store);
    // One of the two is enough for a record; null means that both are empty.
    if (reason->View().empty() && info->View().empty())
        return nullptr;
    // The layout is the reason, a blank line, then the info. With the identifier, a "SessionID: "
    // line comes first, left blank after the colon when none is stored.
    std::u16string text = std::u16string(reason->View()) + u"\n\n" + std::u16string(info->View());
    if (withID) {
        RefPtr<String> session = store ? store->stringForKey(String::Create(kSessionKey)) : nullptr;
        text = u"SessionID: " + std::u16string(session ? session->View() : u"") + u"\n" + text;
    }
    return String::Create(std::move(text));
}

void resetExceptionDetails(const OfficeFileManager* store)
{
    if (!store)
        return;
    // Empty text stands for no record, as the readers above take it. The session identifier is
    // left in place.
    for (const char16_t* key : { kReasonKey, kInfoKey, kFilepathKey })
        store->setObject(String::Create(u"").get(), String::Create(key));
    store->synchronize();
}

} // namespace kelmo
