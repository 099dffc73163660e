#pragma once

// Writes one file so that it is never seen half-written: the bytes go to a
// new temporary file beside the target (made by mkostemp with O_NOFOLLOW:
// exclusive, with an unpredictable name, never through a planted link), are
// flushed to disk, and the temporary file is renamed over the target only
// when every step succeeded. On failure the target is untouched and the
// temporary file removed.
//
// A target that exists and is not a regular file (/dev/null, a FIFO, a
// terminal) is written straight through instead, as nothing could be renamed
// over it. A symbolic link to a regular file as the target is replaced by a
// new file (0666 less the umask), never followed: neither the mode nor the
// owner of the file it named passes to it.
//
// Modes: private content such as a decrypted document is 0600 and the
// caller's, whatever the target was; otherwise an existing target keeps its
// permission bits (and, where allowed, its owner) and a new one gets 0666
// less the umask.
//
// SIGINT, SIGTERM and SIGHUP while a temporary file exists remove it before
// the process dies of the signal (when the program left those signals at
// their default action).

#include <cstdint>
#include <span>
#include <string>

namespace kelmo {

class AtomicFileWriter {
public:
    enum class Content { Plain, Private };

    // Opens the temporary file (or the special file); Failed() tells when
    // that did not work.
    AtomicFileWriter(const std::string& path, Content content);
    // Discards what was written unless Commit succeeded.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Appends all the bytes; false (and failed from then on) when a write
    // fails.
    bool Write(std::span<const uint8_t> bytes);
    // Moves the write position to offset, so later writes overwrite from
    // there (patching a header); false, without failing the writer, when the
    // target cannot seek (a FIFO written in place).
    bool Seek(uint64_t offset);
    // Flushes, closes and renames over the target; false when any step
    // failed, the target then untouched.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();

    bool Failed() const noexcept { return m_error != 0; }
    // The errno of the first failed step; 0 when none failed.
    int Error() const noexcept { return m_error; }
    // True when the target is a special file written in place.
    bool WritesInPlace() const noexcept { return m_inPlace; }

    // The one write loop of the file layer: writes all the bytes to fd,
    // retrying after signals and short writes. 0, or the errno of the
    // failure (ENOSPC for a write that makes no progress).
    static int WriteFully(int fd, std::span<const uint8_t> bytes);

private:
    void Fail(int error);
    // The temporary file's name, removed by the signal handler while held.
    void HoldTemporary();
    void ReleaseTemporary();

    std::string m_path;
    std::string m_temporary;
    int m_slot = -1;
    int m_fd = -1;
    int m_error = 0;
    bool m_inPlace = false;
    bool m_done = false;
};

} // namespace kelmo
