#pragma once
// Replacing a file as a whole: the new contents go to a temporary file in the target's own folder,
// which is flushed to the disk and only then renamed over the target. A write that fails (a full
// disk, a quota, a file-size limit) or a program that stops halfway leaves the previous file exactly
// as it was, and a reader never sees a file cut short.
//
//     platform::AtomicFile file("run/plate.dat");
//     if (!file.Open()) ...                      // nothing touched
//     std::fputs(text, file.Stream());           // any stdio writes
//     if (!file.Finish() || !file.Commit()) ...  // old file still in place
//
// Conventions:
// - The temporary is named ".<target name>.<random>" beside the target (a rename stays atomic only
//   within one file system), created with the target's permissions (a new file: 0666 less the umask).
// - A target that exists and cannot be written (a read-only file, a folder, a device) is refused by
//   Open: replacing it by a rename would override the protection the user gave it.
// - A symbolic link is followed: the file it names is replaced (or created, when the link dangles)
//   and the link stays; a loop of links or a link into a missing folder is refused. A hard-linked
//   target is replaced under this name only; its other names keep the old contents.
// - Nothing throws; every failure is a false result, and errno tells why where the system said.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

namespace platform {

class AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path target);
    // Removes a temporary that was not committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary. False when the target cannot be written or replaced, or the folder
    // takes no new file.
    bool Open();
    // The temporary's stream while it is open (between Open and Finish), else null.
    std::FILE* Stream() const { return m_pStream; }
    // Flushes the temporary to the disk and closes it. False when any byte written failed to reach
    // it; the temporary is then removed.
    bool Finish();
    // Renames the finished temporary over the target. False when that fails (temporary removed).
    bool Commit();
    // Drops the temporary; the target is left as it is.
    void Discard();

    // The file that is replaced (a symbolic link resolved by Open).
    const std::filesystem::path& Target() const { return m_Target; }
    bool IsFinished() const { return m_bFinished; }

private:
    friend bool CommitTogether(std::span<AtomicFile* const> files);

    std::filesystem::path m_Target;
    std::filesystem::path m_Temporary;
    std::FILE* m_pStream = nullptr;
    bool m_bFinished = false;
};

// Commits finished files as one: every target replaced, or (when a file was not finished or a rename
// fails) every target left as it was before the call. The targets replaced before a failing rename
// are put back from a hard link of their old contents taken beforehand; on a file system without
// hard links that putting back is not possible, which only a rename failing between two renames in
// the same folder would show.
bool CommitTogether(std::span<AtomicFile* const> files);
inline bool CommitTogether(std::initializer_list<AtomicFile*> files) {
    return CommitTogether(std::span<AtomicFile* const>(files.begin(), files.size()));
}

// Returns once the blocks of every file that CommitTogether replaced are free again. CommitTogether
// returns as soon as the old files have lost their names and frees their blocks on a thread of its
// own; a caller that measures the disk's work waits here first.
void AwaitReplacedFilesFreed();

// Writes a whole file through write(stream), which returns false to give up: the target is replaced
// only when write succeeds and every byte reached the disk.
bool ReplaceFile(const std::filesystem::path& target, const std::function<bool(std::FILE*)>& write);

// The path made absolute (against the current folder) and freed of symbolic links, "." and ".."
// as far as it exists: a name that does not exist yet keeps the resolved folder it would be created
// in, and a dangling link gives the file a write through it would create. Taken when a file is
// opened, it still names that file after the current folder has changed.
std::filesystem::path ResolvedPath(const std::filesystem::path& path);

// Whether two names stand for one file: the same ResolvedPath, or, for files that exist, the same
// file under two names (a hard link). Writing one of them replaces the other.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace platform
