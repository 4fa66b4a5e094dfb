// Writing a file so that a failure never leaves a partial file under the user's name.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "basics/translation.h"

namespace tevra {

// What a writer does with a symbolic link at its name that leads to a regular file, to nothing
// or to itself: kFollow replaces the file it points to (the window's Save onto a link updates
// that file), kReplace puts the new file in place of the link and leaves what it points to
// alone (the tools' outputs, whose names come from a prefix and a folder: a planted link must
// not make them write elsewhere, nor two names linked to one file lose one of them). A link to
// a device or a pipe is written directly either way.
enum class LinkAtName { kFollow, kReplace };

// The treatment of writers that do not choose one: kFollow unless a tool sets kReplace at its
// start.
LinkAtName DefaultLinkAtName();
void SetDefaultLinkAtName(LinkAtName links);

// One file being written. A regular file, or a name that does not exist yet, is written to a
// temporary file in the same folder, which replaces the target (a link as `links` says) only in
// Commit, after everything was written and synced; a replaced file keeps its permission bits, a
// new one (also one in place of a link) gets 0666 less the umask. A target that exists and is
// not a regular file (a device, a pipe) is written directly. Every failure throws FileError
// naming the path and the cause; a writer destroyed before Commit removes its temporary file,
// so the earlier content of the target stays intact.
class AtomicFileWriter {
  public:
    // Opens the temporary file, or the device. Throws FileError.
    explicit AtomicFileWriter(const std::string& path, LinkAtName links = DefaultLinkAtName());
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Writes all size bytes. Throws FileError (a full disc, a file size limit, an I/O error).
    void Write(const void* data, std::size_t size);
    // Syncs and closes the file and puts it in place of the target. Throws FileError.
    void Commit();

    // Whether the target is written directly (it is not a regular file).
    bool WritesDirectly() const { return m_direct; }
    // Whether the file is in place (Commit or CommitTogether).
    bool Committed() const { return m_committed; }

    // Asks the system to start writing the data written so far to the disc, without waiting, so
    // that the sync of a later commit has little left to wait for. Best effort.
    void StartWriteback();

    // Commits the writers in their order as Commit would, but syncs every file before the first
    // rename and each folder once after its last, instead of syncing the folder after each
    // rename. Throws FileError at the first file that fails: the files before it are in place,
    // it and the later ones are not (their writers remove their temporary files).
    static void CommitTogether(const std::vector<AtomicFileWriter*>& writers);

  private:
    void OpenDirect();
    void OpenTemporary(const std::string& folder, bool keepMode, mode_t mode, uid_t owner,
                       gid_t group);
    void PutInPlace();
    [[noreturn]] void Fail(Message what, int errorNumber);

    std::string m_path;       // the name the user gave, used in every message
    std::string m_target;     // the file that is replaced (the path with links resolved)
    std::string m_temporary;  // empty when writing directly
    int m_signalSlot = -1;    // where a signal handler finds the temporary file
    int m_fd = -1;
    bool m_direct = false;
    bool m_committed = false;
};

// Writes size bytes as the whole new content of path through an AtomicFileWriter.
void WriteWholeFile(const std::string& path, const void* data, std::size_t size,
                    LinkAtName links = DefaultLinkAtName());

}  // namespace tevra
