#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

namespace {

namespace fs = std::filesystem;

// A name that is not there yet, for a temporary or a backup beside target.
fs::path SiblingName(const fs::path& target, unsigned long number, const char* kind) {
    fs::path name = target;
    name.replace_filename("." + target.filename().string() + kind + std::to_string(number));
    return name;
}

// The file that writing to path reaches: the path made absolute, with every symbolic link on the way
// followed, a dangling one too (the write creates the file it names; a relative link names it from
// the link's own folder). Empty, with ec set, for a loop of links.
fs::path FollowLinks(const fs::path& path, std::error_code& ec) {
    fs::path current = fs::absolute(path, ec);
    // As many links as the system itself follows in one name.
    for (int hop = 0; !ec && hop <= 40; ++hop) {
        const fs::path resolved = fs::weakly_canonical(current, ec);
        if (ec)
            break;
        // weakly_canonical follows every link that leads somewhere; what is left as a link dangles.
        std::error_code notThere;
        if (fs::symlink_status(resolved, notThere).type() != fs::file_type::symlink)
            return resolved;
        const fs::path link = fs::read_symlink(resolved, ec);
        current = resolved.parent_path() / link;
    }
    if (!ec)
        ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return {};
}

unsigned long RandomNumber() {
    static std::mt19937_64 engine{std::random_device{}() ^ static_cast<unsigned long>(::getpid())};
    return static_cast<unsigned long>(engine() % 1000000000UL);
}

// Replaced files whose blocks are still being freed; a plain counter outlives every static object, so
// a release that ends while the program exits touches nothing already destroyed.
std::atomic<int> g_releasing{0};

// Below this many bytes on the disk a replaced file is freed at once: its blocks cost less than
// starting a thread.
constexpr long long kFreedApart = 1 << 20;

// Removes the last name of a replaced file. Freeing a large file's blocks takes tens of milliseconds
// (more on a file system that discards them), which the caller need not wait for: the file is held
// open while its name goes, so the blocks are freed at the last close, here on a thread of its own. A
// crash in between leaves no name behind; the system frees a file without one when it mounts.
void RemoveReplaced(const fs::path& name) {
#if defined(__linux__)
    const int held = ::open(name.c_str(), O_PATH | O_CLOEXEC | O_NOFOLLOW);
    struct stat info {};
    if (held >= 0 &&
        (::fstat(held, &info) != 0 || static_cast<long long>(info.st_blocks) * 512 < kFreedApart)) {
        ::close(held);
    } else if (held >= 0) {
        const bool removed = ::unlink(name.c_str()) == 0;
        g_releasing.fetch_add(1);
        auto release = [held] {
            ::close(held);
            g_releasing.fetch_sub(1);
            g_releasing.notify_all();
        };
        try {
            std::thread(release).detach();
        } catch (const std::system_error&) {
            release();
        }
        if (removed)
            return;
    }
#endif
    ::unlink(name.c_str());
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target) : m_Target(std::move(target)) {}

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Open() {
    Discard();
    std::error_code ec;
    if (fs::is_symlink(m_Target, ec)) {
        // Renaming over the link itself would put a file in its place; a link that leads nowhere
        // reachable (a loop, a missing folder) is refused with the system's reason.
        const fs::path resolved = FollowLinks(m_Target, ec);
        if (ec) {
            errno = ec.value();
            return false;
        }
        m_Target = resolved;
    }
    struct stat old {};
    const bool exists = ::stat(m_Target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    if (exists && ::access(m_Target.c_str(), W_OK) != 0)
        return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path name = SiblingName(m_Target, RandomNumber(), ".tmp");
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        m_Temporary = name;
        if (exists)
            (void)::fchmod(fd, old.st_mode & 07777);
        m_pStream = ::fdopen(fd, "w");
        if (!m_pStream) {
            ::close(fd);
            Discard();
            return false;
        }
        return true;
    }
    return false;
}

bool AtomicFile::Finish() {
    if (!m_pStream)
        return false;
    std::FILE* stream = m_pStream;
    m_pStream = nullptr;
    bool ok = std::fflush(stream) == 0 && !std::ferror(stream);
    // The rename must not reach the disk before the data it names.
    ok = ::fsync(::fileno(stream)) == 0 && ok;
    ok = std::fclose(stream) == 0 && ok;
    if (!ok) {
        const int error = errno;
        Discard();
        errno = error;
        return false;
    }
    m_bFinished = true;
    return true;
}

bool AtomicFile::Commit() {
    if (!m_bFinished || ::rename(m_Temporary.c_str(), m_Target.c_str()) != 0) {
        const int error = errno;
        Discard();
        errno = error;
        return false;
    }
    m_Temporary.clear();
    m_bFinished = false;
    return true;
}

void AtomicFile::Discard() {
    if (m_pStream) {
        std::fclose(m_pStream);
        m_pStream = nullptr;
    }
    if (!m_Temporary.empty()) {
        ::unlink(m_Temporary.c_str());
        m_Temporary.clear();
    }
    m_bFinished = false;
}

bool CommitTogether(std::span<AtomicFile* const> files) {
    bool allFinished = true;
    for (AtomicFile* file : files) allFinished = allFinished && file->IsFinished();
    if (!allFinished) {
        for (AtomicFile* file : files) file->Discard();
        return false;
    }
    // The old contents under a second name, to put back if a later rename fails; none for a target
    // that did not exist.
    std::vector<fs::path> backups;
    for (AtomicFile* file : files) {
        fs::path backup;
        if (::access(file->m_Target.c_str(), F_OK) == 0) {
            backup = SiblingName(file->m_Target, RandomNumber(), ".old");
            if (::link(file->m_Target.c_str(), backup.c_str()) != 0)
                backup = "-";  // cannot be put back
        }
        backups.push_back(backup);
    }
    std::size_t done = 0;
    bool ok = true;
    for (AtomicFile* file : files) {
        if (!file->Commit()) {
            ok = false;
            break;
        }
        ++done;
    }
    std::size_t i = 0;
    for (AtomicFile* file : files) {
        const fs::path& backup = backups[i];
        if (!ok && i < done) {
            if (backup.empty())
                ::unlink(file->m_Target.c_str());
            else if (backup != "-")
                ::rename(backup.c_str(), file->m_Target.c_str());
        } else if (!ok) {
            file->Discard();
        }
        if (!backup.empty() && backup != "-")
            RemoveReplaced(backup);  // gone already when it was put back
        ++i;
    }
    return ok;
}

void AwaitReplacedFilesFreed() {
    for (int pending = g_releasing.load(); pending != 0; pending = g_releasing.load())
        g_releasing.wait(pending);
}

bool ReplaceFile(const std::filesystem::path& target, const std::function<bool(std::FILE*)>& write) {
    AtomicFile file(target);
    if (!file.Open())
        return false;
    if (!write(file.Stream())) {
        file.Discard();
        return false;
    }
    return file.Finish() && file.Commit();
}

fs::path ResolvedPath(const fs::path& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    if (ec)
        return path.lexically_normal();
    const fs::path resolved = FollowLinks(absolute, ec);
    return ec ? absolute.lexically_normal() : resolved;
}

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return ResolvedPath(a) == ResolvedPath(b) || fs::equivalent(a, b, ec);
}

}  // namespace platform
