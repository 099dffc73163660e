#pragma once

// The crash record and the offer to send it. The file browser names the
// local file that is open, an editor's close empties it, and a crash
// records it with the crash's reason and call stack.
//
// A crash is captured in two steps. The signal and terminate handlers the
// program installs write only a small crash file (open, write, rename on
// a path made at start, nothing that allocates or locks), because at that
// moment the process is broken and the settings file holds every setting.
// The next start moves that file into the settings store's four record
// keys and deletes it; after the next authorisation the window offers the
// report (MessageView). Main thread only, except the handlers.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class MessageView;
class OfficeFileManager;
class UIView;
class UIViewController;

// The names a capture puts into an exception that stands for a signal.
extern const char16_t* const UncaughtExceptionHandlerSignalExceptionName;
extern const char16_t* const UncaughtExceptionHandlerSignalKey;
extern const char16_t* const UncaughtExceptionHandlerAddressesKey;

// What a capture hands the handler: an exception's name, reason and user
// information (the signal number under UncaughtExceptionHandlerSignalKey,
// the call-stack lines under UncaughtExceptionHandlerAddressesKey).
struct HandledException {
    std::u16string name;
    std::u16string reason;
    int signal = 0;
    std::vector<std::string> addresses;
};

class ExceptionHandler {
public:
    // Record file: at most this much is read back; longer files are cut.
    static constexpr size_t kMaxCrashFileBytes = 64 * 1024;
    // Record values read from the store longer than this are cut (a 10 MB
    // "exception_info" would stall the offer and the mail).
    static constexpr size_t kMaxRecordValueUnits = 32 * 1024;
    // The crash file's first line: a file of another version is dropped.
    static constexpr std::string_view kCrashFileMagic = "kelmo-crash-record 1";

    // The one handler, made on the first call and never released.
    static ExceptionHandler& instance();

    // A local file (no storage service) with a path becomes the record;
    // a path with a service, or no path, changes nothing. An empty path
    // empties the record.
    void setDocument(const String* path, const Object* service);
    // The recorded path; empty when no file is open.
    const String& filepath() const { return *m_filepath; }

    // Writes the record of exception into the settings store, then ends
    // the process by the exception's signal (or SIGABRT) with the default
    // action. For callers on a sound thread; the installed handlers write
    // the crash file instead.
    [[noreturn]] void handleException(const HandledException& exception);
    // The three record keys from exception and the open file; synchronised.
    void saveExceptionData(const HandledException& exception);
    // Puts the offer over view's first subview when a record exists (an
    // empty record is reset). YES when the offer was put on screen.
    bool sendExceptionDataIfExists(UIView& view);
    // The offer's removal callback.
    void removeSelector() { m_hasMessageView = false; }
    bool hasMessageView() const { return m_hasMessageView; }
    MessageView& messageView();

    // Up to five symbolised lines: frames 4 to 8 of the current stack.
    static std::vector<std::string> backtrace();

    // Installs the terminate handler and the handlers of SIGABRT, SIGILL,
    // SIGSEGV, SIGFPE, SIGBUS and SIGPIPE, which write the crash file at
    // hostPath (made here; an absolute host path) and then die by the
    // signal's default action. False with the reason when they cannot be.
    static bool installCrashCapture(const std::string& hostPath, std::string* why = nullptr);
    // Restores the default actions and the previous terminate handler.
    static void uninstallCrashCapture();
    // Moves the crash file at hostPath into store's record keys and deletes
    // it; a file of another version, or unreadable, is deleted with the
    // reason in why. YES when a record was moved.
    static bool importCrashFile(
        const std::string& hostPath, const OfficeFileManager& store, std::string* why = nullptr);

private:
    ExceptionHandler();
    void publishFilepath();
    const OfficeFileManager& defaults() const;

    bool m_hasMessageView = false;
    Ref<String> m_filepath;
    RefPtr<MessageView> m_messageView;
};

// The record's values as strings ("" when absent or of another type).
Ref<String> validExceptionReasonStringOrEmptyFromUserDefaults(const OfficeFileManager* store);
Ref<String> validExceptionInfoStringOrEmptyFromUserDefaults(const OfficeFileManager* store);
// "reason\n\ninfo", with "SessionID: UUID\n" before it when withID; null
// when both values are empty.
RefPtr<String> exceptionDetails(const OfficeFileManager* store, bool withID);
// Empties the three record keys and synchronises.
void resetExceptionDetails(const OfficeFileManager* store);

} // namespace kelmo
