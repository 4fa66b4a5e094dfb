#include "io/formats/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

#include "basics/translation.h"
#include "io/formats/file_error.h"
#include "io/formats/temporary_files.h"

namespace tevra {

namespace {

constexpr Message kCannotOpen = TEVRA_TEXT("開けません");
constexpr Message kCannotCreate = TEVRA_TEXT("作成できません");
constexpr Message kCannotWrite = TEVRA_TEXT("書き込めません");
constexpr Message kCannotReplace = TEVRA_TEXT("置き換えられません");

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A random suffix for a temporary name; a clash only costs another try.
std::string RandomSuffix() {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(8, 'a');
    for (char& c : suffix) c = kLetters[generator() % (sizeof kLetters - 1)];
    return suffix;
}

// Best effort: makes a finished rename survive a crash.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::atomic<LinkAtName> g_defaultLinks{LinkAtName::kFollow};

// Whether the link at path stands for one of the process's descriptors (/dev/stdout points into
// /proc, /dev/fd/1 lies there): the file it stands for is the output the user redirected.
bool StandsForADescriptor(const std::string& path) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
    if (length < 0) return false;
    if (std::string(target, static_cast<std::size_t>(length)).rfind("/proc/", 0) == 0) return true;
    char* folder = ::realpath(FolderOf(path).c_str(), nullptr);
    if (!folder) return false;
    const bool inProc = std::string(folder).rfind("/proc/", 0) == 0;
    std::free(folder);
    return inProc;
}

// Whether path is a symbolic link that the writer replaces: one that leads to a regular file,
// a folder, nothing or itself; one to a device, a pipe or a descriptor is written through.
bool ReplacesLink(const std::string& path) {
    struct stat linkInfo {};
    if (::lstat(path.c_str(), &linkInfo) != 0 || !S_ISLNK(linkInfo.st_mode)) return false;
    if (StandsForADescriptor(path)) return false;
    struct stat info {};
    return ::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode);
}

}  // namespace

LinkAtName DefaultLinkAtName() { return g_defaultLinks.load(std::memory_order_relaxed); }

void SetDefaultLinkAtName(LinkAtName links) {
    g_defaultLinks.store(links, std::memory_order_relaxed);
}

AtomicFileWriter::AtomicFileWriter(const std::string& path, LinkAtName links)
    : m_path(path), m_target(path) {
    if (links == LinkAtName::kReplace && ReplacesLink(path)) {
        // rename never follows a link at its new name: the link itself is replaced.
        OpenTemporary(FolderOf(path), false, 0, 0, 0);
        return;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) Fail(kCannotOpen, EISDIR);
        if (!S_ISREG(info.st_mode)) {
            m_direct = true;
            OpenDirect();
            return;
        }
        // Replace the file a link points to, not the link.
        struct stat linkInfo {};
        if (::lstat(path.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
            if (char* resolved = ::realpath(path.c_str(), nullptr)) {
                m_target = resolved;
                std::free(resolved);
            }
        }
        OpenTemporary(FolderOf(m_target), true, info.st_mode & 0777, info.st_uid, info.st_gid);
        return;
    }
    if (errno != ENOENT) Fail(kCannotOpen, errno);
    OpenTemporary(FolderOf(m_target), false, 0, 0, 0);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_committed && !m_temporary.empty()) ::unlink(m_temporary.c_str());
    ForgetTemporaryFile(m_signalSlot);
}

void AtomicFileWriter::OpenDirect() {
    // Not blocking on open, so that a pipe without a reader fails instead of hanging; writes
    // then block as usual.
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) Fail(kCannotOpen, errno);
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags >= 0) ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK);
}

void AtomicFileWriter::OpenTemporary(const std::string& folder, bool keepMode, mode_t mode,
                                     uid_t owner, gid_t group) {
    const std::string prefix = (folder == "/" ? std::string("/") : folder + "/") + ".tevra-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix + RandomSuffix() + ".tmp";
        // Noted before it exists, so that no moment leaves it unknown to a signal handler.
        m_signalSlot = RegisterTemporaryFile(name.c_str());
        // 0666 less the umask, as for any new file.
        m_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_temporary = std::move(name);
            break;
        }
        const int error = errno;
        ForgetTemporaryFile(m_signalSlot);
        m_signalSlot = -1;
        if (error != EEXIST) Fail(kCannotCreate, error);
    }
    if (m_fd < 0) Fail(kCannotCreate, EEXIST);
    if (keepMode) {
        // The owner can only be kept where the user may give files away; otherwise the new
        // file is the user's own.
        struct stat created {};
        if (::fstat(m_fd, &created) == 0 && (created.st_uid != owner || created.st_gid != group)) {
            [[maybe_unused]] const int ignored = ::fchown(m_fd, owner, group);
        }
        ::fchmod(m_fd, mode);
    }
}

void AtomicFileWriter::Write(const void* data, std::size_t size) {
    if (m_fd < 0 || m_committed) Fail(kCannotWrite, EBADF);
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const std::size_t chunk = size < static_cast<std::size_t>(SSIZE_MAX) ? size : SSIZE_MAX;
        const ssize_t written = ::write(m_fd, bytes, chunk);
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail(kCannotWrite, errno);
        }
        if (written == 0) Fail(kCannotWrite, EIO);
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void AtomicFileWriter::Commit() {
    if (m_fd < 0 || m_committed) Fail(kCannotWrite, EBADF);
    // Devices and pipes may not support syncing; their written data is what counts.
    if (::fsync(m_fd) != 0 && !(m_direct && (errno == EINVAL || errno == EROFS)))
        Fail(kCannotWrite, errno);
    PutInPlace();
    if (!m_direct) SyncFolder(FolderOf(m_target));
}

// Closes the synced file and renames it over the target.
void AtomicFileWriter::PutInPlace() {
    const int fd = m_fd;
    m_fd = -1;  // released by close whatever it returns
    if (::close(fd) != 0 && errno != EINTR) Fail(kCannotWrite, errno);
    if (!m_direct) {
        if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) Fail(kCannotReplace, errno);
        ForgetTemporaryFile(m_signalSlot);
        m_signalSlot = -1;
    }
    m_committed = true;
}

void AtomicFileWriter::StartWriteback() {
    if (m_fd >= 0 && !m_direct) ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

void AtomicFileWriter::CommitTogether(const std::vector<AtomicFileWriter*>& writers) {
    // Every file is synced before any is renamed: the file system's journal then commits the
    // data and metadata of all of them in the first sync, and the later ones find little left
    // to do, where a rename and a folder sync between them would each start a commit of its own.
    // Only these files are waited for; a sync of the whole file system (syncfs) would also wait
    // for every other program's unwritten data on it.
    std::size_t synced = 0;
    int syncError = 0;
    for (; synced < writers.size(); ++synced) {
        const AtomicFileWriter& writer = *writers[synced];
        if (writer.m_committed || writer.m_direct || writer.m_fd < 0) continue;
        if (::fsync(writer.m_fd) != 0) {
            syncError = errno;
            break;
        }
    }
    // Each folder is synced once, after its last rename, also when a later file fails.
    struct FolderSync {
        std::vector<std::string> folders;
        ~FolderSync() {
            for (const std::string& folder : folders) SyncFolder(folder);
        }
    } folderSync;
    for (std::size_t i = 0; i < synced; ++i) {
        AtomicFileWriter& writer = *writers[i];
        if (writer.m_committed) continue;
        if (writer.m_direct || writer.m_fd < 0) {
            writer.Commit();
            continue;
        }
        writer.PutInPlace();
        const std::string folder = FolderOf(writer.m_target);
        if (std::find(folderSync.folders.begin(), folderSync.folders.end(), folder) ==
            folderSync.folders.end())
            folderSync.folders.push_back(folder);
    }
    if (synced < writers.size()) writers[synced]->Fail(kCannotWrite, syncError);
}

void AtomicFileWriter::Fail(Message what, int errorNumber) {
    throw FileError(m_path,
                    std::string(Tr(what)) + Tr("（") + SystemErrorText(errorNumber) + Tr("）"));
}

void WriteWholeFile(const std::string& path, const void* data, std::size_t size, LinkAtName links) {
    AtomicFileWriter writer(path, links);
    writer.Write(data, size);
    writer.Commit();
}

}  // namespace tevra
