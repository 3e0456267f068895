#include "solver/ChannelTable.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <new>
#include <system_error>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace recio {

namespace {

// Adds the time from its making to its end to total, when on.
class WriteTimer {
public:
    WriteTimer(double& total, bool on) : total_(on ? &total : nullptr) {
        if (total_) {
            start_ = std::chrono::steady_clock::now();
        }
    }
    ~WriteTimer() {
        if (total_) {
            *total_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        }
    }
    WriteTimer(const WriteTimer&) = delete;
    WriteTimer& operator=(const WriteTimer&) = delete;

private:
    double* total_;
    std::chrono::steady_clock::time_point start_;
};

// The stream buffer of a scratch channel. Its records are written once and read back whole at every
// time step (element arrays of some 36 KB), and with the C library's default buffer of one block
// every record read costs two system calls: a fill for its length and a direct read of its bytes.
// 64 KiB take a record or two per call; larger buffers gained nothing in bench_vindor, since their
// fresh pages cost more to touch than the calls they save.
constexpr std::size_t kScratchBufferBytes = std::size_t{1} << 16;

// A scratch channel of some size that is read through a second time (the element arrays that every time
// step reads back) keeps its data in memory from then on, up to this size, and its records are read from
// there instead of passing through the kernel and the stream's buffer at every step. The file is still
// written as before, the same bytes flushed at the same points, so a full disk stops the run where it
// always did. Beyond this size (a long transient's results) the file serves the reads again.
constexpr std::size_t kScratchMirrorBytes = std::size_t{64} << 20;
// Smaller data are read through the stream's buffer a record or two per call, which costs less than
// the memory of a mirror.
constexpr std::size_t kScratchMirrorFrom = std::size_t{1} << 20;

// Zeroed memory for a channel's mirror, mapped at its full size and touched as it fills, in huge pages
// where the system has them: on a virtual machine the first touch of each small page costs more than
// copying the data it holds.
class MirrorStore {
public:
    MirrorStore() {
#if defined(__linux__)
        constexpr std::size_t kHugePage = std::size_t{2} << 20;
        void* raw = mmap(nullptr, kScratchMirrorBytes + kHugePage, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (raw == MAP_FAILED) {
            return;
        }
        raw_ = raw;
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
        data_ = reinterpret_cast<std::byte*>(aligned);
#if defined(MADV_HUGEPAGE)
        madvise(data_, kScratchMirrorBytes, MADV_HUGEPAGE);
#endif
#endif
    }
    ~MirrorStore() {
#if defined(__linux__)
        if (raw_) {
            munmap(raw_, kScratchMirrorBytes + (std::size_t{2} << 20));
        }
#endif
    }
    MirrorStore(const MirrorStore&) = delete;
    MirrorStore& operator=(const MirrorStore&) = delete;

    std::byte* data() const { return data_; }

private:
    void* raw_ = nullptr;
    std::byte* data_ = nullptr;
};

// The test seam's file and room (SetWriteRoomForTest).
std::string roomFile;
long roomBytes = 0;

// A stream over the file descriptor fd whose writes fail once room bytes have gone through.
struct RoomedFile {
    int fd;
    long room;
};

ssize_t RoomedWrite(void* cookie, const char* data, size_t size) {
    auto* file = static_cast<RoomedFile*>(cookie);
    const auto allowed = static_cast<size_t>(std::max(0L, std::min(file->room, static_cast<long>(size))));
    if (allowed == 0) {
        errno = ENOSPC;
        return 0;  // the stream's mark of a failed write
    }
    const ssize_t written = ::write(file->fd, data, allowed);
    if (written > 0) {
        file->room -= written;
    }
    return written < 0 ? 0 : written;
}

ssize_t RoomedRead(void* cookie, char* data, size_t size) {
    return ::read(static_cast<RoomedFile*>(cookie)->fd, data, size);
}

int RoomedSeek(void* cookie, off64_t* offset, int whence) {
    const off64_t at = ::lseek64(static_cast<RoomedFile*>(cookie)->fd, *offset, whence);
    if (at < 0) {
        return -1;
    }
    *offset = at;
    return 0;
}

int RoomedClose(void* cookie) {
    auto* file = static_cast<RoomedFile*>(cookie);
    const int closed = ::close(file->fd);
    delete file;
    return closed;
}

// The opened file under the test seam's room when it is the seam's file; the file itself otherwise.
std::FILE* WithTestRoom(std::FILE* file, const std::filesystem::path& path, const char* mode) {
    if (!file || roomFile.empty() || path.filename() != roomFile) {
        return file;
    }
    const int fd = ::dup(fileno(file));
    std::fclose(file);
    if (fd < 0) {
        return nullptr;
    }
    auto* cookie = new RoomedFile{fd, roomBytes};
    std::FILE* roomed = fopencookie(cookie, mode, {RoomedRead, RoomedWrite, RoomedSeek, RoomedClose});
    if (!roomed) {
        ::close(fd);
        delete cookie;
    }
    return roomed;
}

}  // namespace

void ChannelTable::SetWriteRoomForTest(const std::string& fileName, long room) {
    roomFile = fileName;
    roomBytes = room;
}

struct ChannelTable::Channel : RecordSource {
    std::FILE* file = nullptr;
    // A scratch channel's stream buffer (null for the others): Close closes the stream before the
    // channel, and with it the buffer, goes away.
    std::unique_ptr<char[]> buffer;
    std::unique_ptr<platform::AtomicFile> replacement;  // a Replace channel's file
    std::filesystem::path path;
    Form form = Form::Formatted;
    Access access = Access::Read;
    std::size_t limit = kDefaultRecordLimit;
    std::optional<std::string> pending;  // a peeked record
    long records = 0;
    long end = 0;       // unformatted: where the channel's data end
    long position = 0;  // unformatted: where the next record starts (kept here, not asked of the stream)
    bool lastWasWrite = false;
    // Scratch: records were read since the last rewind, and a pass of reads has been made before the
    // one that a read at the channel's start would open (the next such read builds the mirror).
    bool readSinceRewind = false;
    bool readBefore = false;
    // Scratch: while set, the bytes [0, end) of the file; dropped for good when a write or a rewind
    // fails or the data outgrow kScratchMirrorBytes, and the file serves the reads from then on.
    std::unique_ptr<MirrorStore> mirror;
    bool mirrorDropped = false;
    // False after reads from the mirror, which leave the stream where it was.
    bool streamAtPosition = true;
    // The record that ReadRecordView read from the file.
    std::vector<std::byte> viewBuffer;

    void DropMirror() {
        mirror.reset();
        mirrorDropped = true;
    }

    // At the first read of a second pass over a scratch channel: the file's data, flushed by the
    // rewind or by the switch from writing to reading, copied into memory. No mirror when they cannot
    // be had whole.
    void StartMirror() {
        if (access != Access::Scratch || mirror || mirrorDropped || !readBefore || position != 0) {
            return;
        }
        if (static_cast<std::size_t>(end) < kScratchMirrorFrom ||
            static_cast<std::size_t>(end) > kScratchMirrorBytes) {
            return;
        }
        auto store = std::make_unique<MirrorStore>();
        if (!store->data()) {
            return;
        }
        const int fd = fileno(file);
        std::size_t done = 0;
        const auto total = static_cast<std::size_t>(end);
        while (done < total) {
            const ssize_t got = pread(fd, store->data() + done, total - done, static_cast<off_t>(done));
            if (got <= 0) {
                return;
            }
            done += static_cast<std::size_t>(got);
        }
        mirror = std::move(store);
    }

    // Copies a record that was written to the file at position into the mirror.
    void Mirror(std::uint32_t length, std::initializer_list<std::span<const std::byte>> pieces) {
        if (!mirror) {
            return;
        }
        const auto start = static_cast<std::size_t>(position);
        if (start + 2 * sizeof length + length > kScratchMirrorBytes) {
            DropMirror();
            return;
        }
        std::byte* to = mirror->data() + start;
        std::memcpy(to, &length, sizeof length);
        to += sizeof length;
        for (const auto& piece : pieces) {
            if (!piece.empty()) {
                std::memcpy(to, piece.data(), piece.size());
            }
            to += piece.size();
        }
        std::memcpy(to, &length, sizeof length);
    }

    // The record at position from the mirror, as ReadRecord reads it from the file.
    Status ReadMirrored(std::initializer_list<std::span<std::byte>> pieces) {
        const auto start = static_cast<std::size_t>(position);
        std::uint32_t length = 0;
        std::memcpy(&length, mirror->data() + start, sizeof length);
        if (position + static_cast<long>(2 * sizeof length) + static_cast<long>(length) > end) {
            return Status::IoError;
        }
        std::uint64_t wanted = 0;
        for (const auto& piece : pieces) {
            wanted += piece.size();
        }
        Status status = Status::ShortRecord;
        if (wanted <= length) {
            const std::byte* from = mirror->data() + start + sizeof length;
            for (const auto& piece : pieces) {
                if (!piece.empty()) {
                    std::memcpy(piece.data(), from, piece.size());
                }
                from += piece.size();
            }
            status = Status::Ok;
        }
        position = static_cast<long>(start + 2 * sizeof length + length);
        streamAtPosition = false;
        ++records;
        return status;
    }

    Status NextRecord(std::string& record) override {
        if (access != Access::Read) {
            return Status::NotOpen;
        }
        if (pending) {
            record = std::move(*pending);
            pending.reset();
            ++records;
            return Status::Ok;
        }
        Status status = ReadLine(record);
        if (status == Status::Ok) {
            ++records;
        }
        return status;
    }

    Status ReadLine(std::string& record) {
        record.clear();
        bool any = false;
        bool overflow = false;
        int c;
        while ((c = getc_unlocked(file)) != EOF) {
            any = true;
            if (c == '\n') {
                break;
            }
            // One column more than the limit is kept for a CR before the LF.
            if (record.size() <= limit) {
                record.push_back(static_cast<char>(c));
            } else {
                overflow = true;
            }
        }
        if (std::ferror(file)) {
            return Status::IoError;
        }
        if (!any) {
            return Status::EndOfFile;
        }
        if (!record.empty() && record.back() == '\r') {
            record.pop_back();
        }
        if (overflow || record.size() > limit) {
            return Status::RecordTooLong;
        }
        return Status::Ok;
    }
};

ChannelTable::ChannelTable() : channels_(kUnits) {}

ChannelTable::~ChannelTable() { CloseAll(Disposition::Keep); }

ChannelTable::Channel* ChannelTable::Get(int unit, Form form) const {
    if (unit < 0 || unit >= kUnits || !channels_[static_cast<std::size_t>(unit)]) {
        return nullptr;
    }
    Channel* channel = channels_[static_cast<std::size_t>(unit)].get();
    return channel->form == form ? channel : nullptr;
}

bool ChannelTable::IsOpen(int unit) const {
    return unit >= 0 && unit < kUnits && channels_[static_cast<std::size_t>(unit)] != nullptr;
}

Status ChannelTable::Open(int unit, const std::filesystem::path& path, Form form, Access access,
                          std::size_t recordLimit) {
    if (unit < 0 || unit >= kUnits || (access == Access::Scratch) != (form == Form::Unformatted)) {
        return Status::NotOpen;
    }
    Close(unit, Disposition::Keep);
    std::error_code ec;
    if (access == Access::Read && !std::filesystem::is_regular_file(path, ec)) {
        return Status::NoFile;
    }
    auto channel = std::make_unique<Channel>();
    std::FILE* file = nullptr;
    if (access == Access::Replace) {
        std::erase_if(waiting_, [&](const auto& waiting) {
            return waiting->Target() == path || std::filesystem::equivalent(waiting->Target(), path, ec);
        });
        channel->replacement = std::make_unique<platform::AtomicFile>(path);
        if (!channel->replacement->Open()) {
            return Status::IoError;
        }
        file = channel->replacement->Stream();
    } else {
        const char* mode = access == Access::Read ? "rb" : access == Access::Write ? "wb" : "w+b";
        file = std::fopen(path.c_str(), mode);
        if (access != Access::Read) {
            file = WithTestRoom(file, path, mode);
        }
    }
    if (!file) {
        return Status::IoError;
    }
    if (access == Access::Scratch) {
        // setvbuf with a null buffer would keep the C library's own size, so the buffer is ours.
        channel->buffer.reset(new (std::nothrow) char[kScratchBufferBytes]);
        if (channel->buffer && std::setvbuf(file, channel->buffer.get(), _IOFBF, kScratchBufferBytes) != 0) {
            channel->buffer.reset();
        }
    }
    channel->file = file;
    channel->path = path;
    channel->form = form;
    channel->access = access;
    channel->limit = recordLimit;
    channels_[static_cast<std::size_t>(unit)] = std::move(channel);
    return Status::Ok;
}

Status ChannelTable::Close(int unit, Disposition disposition) {
    if (!IsOpen(unit)) {
        return Status::Ok;
    }
    std::unique_ptr<Channel> channel = std::move(channels_[static_cast<std::size_t>(unit)]);
    Status status = Status::Ok;
    if (channel->replacement) {
        if (disposition == Disposition::Delete) {
            channel->replacement->Discard();
        } else if (channel->replacement->Finish()) {
            waiting_.push_back(std::move(channel->replacement));
        } else {
            status = Status::IoError;
            RecordFailure(channel->path);
        }
        return status;
    }
    if (std::fclose(channel->file) != 0) {
        status = Status::IoError;
        if (channel->access != Access::Read) {
            RecordFailure(channel->path);
        }
    }
    if (disposition == Disposition::Delete) {
        std::error_code ec;
        std::filesystem::remove(channel->path, ec);
    }
    return status;
}

void ChannelTable::CloseAll(Disposition disposition) {
    for (int unit = 0; unit < kUnits; ++unit) {
        Close(unit, disposition);
    }
}

Status ChannelTable::Rewind(int unit) {
    if (!IsOpen(unit)) {
        return Status::NotOpen;
    }
    Channel& channel = *channels_[static_cast<std::size_t>(unit)];
    // The rewind flushes what the stream still holds: on a nearly full disk that is where the
    // records written last fail to reach the file.
    if (channel.access != Access::Read && std::fflush(channel.file) != 0) {
        channel.DropMirror();
        RecordFailure(channel.path);
        return Status::IoError;
    }
    if (std::fseek(channel.file, 0, SEEK_SET) != 0) {
        channel.DropMirror();
        return Status::IoError;
    }
    channel.readBefore = channel.readBefore || channel.readSinceRewind;
    channel.pending.reset();
    channel.records = 0;
    channel.position = 0;
    channel.lastWasWrite = false;
    channel.readSinceRewind = false;
    channel.streamAtPosition = true;
    return Status::Ok;
}

long ChannelTable::RecordNumber(int unit) const {
    return IsOpen(unit) ? channels_[static_cast<std::size_t>(unit)]->records : 0;
}

Status ChannelTable::Write(int unit, std::string_view layout, std::span<const Item> items,
                           std::span<const Count> counts) {
    Channel* channel = Get(unit, Form::Formatted);
    if (!channel || (channel->access != Access::Write && channel->access != Access::Replace)) {
        return Status::NotOpen;
    }
    const WriteTimer timer(formattedWriteSeconds_, timeWrites_);
    // The listing of a large deck is millions of records: the records of one call go to the stream
    // in one write, through storage kept from call to call. The stream is this thread's alone.
    thread_local std::string text;
    text.clear();
    long records = 0;
    const Status status = FormatRecordsInto(layout, items, text, records, counts);
    if (status != Status::Ok) {
        return status;
    }
    if (fwrite_unlocked(text.data(), 1, text.size(), channel->file) != text.size()) {
        RecordFailure(channel->path);
        return Status::IoError;
    }
    channel->records += records;
    return Status::Ok;
}

Status ChannelTable::Write(int unit, std::string_view layout, std::initializer_list<Item> items,
                           std::initializer_list<Count> counts) {
    return Write(unit, layout, std::span<const Item>(items.begin(), items.size()),
                 std::span<const Count>(counts.begin(), counts.size()));
}

Status ChannelTable::WriteText(int unit, std::string_view text, long records) {
    Channel* channel = Get(unit, Form::Formatted);
    if (!channel || (channel->access != Access::Write && channel->access != Access::Replace)) {
        return Status::NotOpen;
    }
    const WriteTimer timer(formattedWriteSeconds_, timeWrites_);
    if (fwrite_unlocked(text.data(), 1, text.size(), channel->file) != text.size()) {
        RecordFailure(channel->path);
        return Status::IoError;
    }
    channel->records += records;
    return Status::Ok;
}

Status ChannelTable::WriteList(int unit, std::initializer_list<Item> items) {
    Channel* channel = Get(unit, Form::Formatted);
    if (!channel || (channel->access != Access::Write && channel->access != Access::Replace)) {
        return Status::NotOpen;
    }
    const WriteTimer timer(formattedWriteSeconds_, timeWrites_);
    std::string record = ListRecord(items);
    record += '\n';
    if (fwrite_unlocked(record.data(), 1, record.size(), channel->file) != record.size()) {
        RecordFailure(channel->path);
        return Status::IoError;
    }
    ++channel->records;
    return Status::Ok;
}

Status ChannelTable::Read(int unit, std::string_view layout, std::size_t count, std::vector<Field>& fields,
                          std::span<const Count> counts) {
    fields.clear();
    Channel* channel = Get(unit, Form::Formatted);
    if (!channel || channel->access != Access::Read) {
        return Status::NotOpen;
    }
    return ReadFields(layout, count, *channel, fields, counts);
}

Status ChannelTable::Read(int unit, std::string_view layout, std::size_t count, std::vector<Field>& fields,
                          std::initializer_list<Count> counts) {
    return Read(unit, layout, count, fields, std::span<const Count>(counts.begin(), counts.size()));
}

Status ChannelTable::ReadList(int unit, std::size_t count, Item::Kind kind, std::vector<Field>& fields) {
    fields.clear();
    Channel* channel = Get(unit, Form::Formatted);
    if (!channel || channel->access != Access::Read) {
        return Status::NotOpen;
    }
    return recio::ReadList(count, kind, *channel, fields);
}

Status ChannelTable::PeekRecord(int unit, std::string& record) {
    Channel* channel = Get(unit, Form::Formatted);
    if (!channel || channel->access != Access::Read) {
        return Status::NotOpen;
    }
    if (!channel->pending) {
        std::string line;
        Status status = channel->ReadLine(line);
        if (status != Status::Ok) {
            return status;
        }
        channel->pending = std::move(line);
    }
    record = *channel->pending;
    return Status::Ok;
}

Status ChannelTable::WriteRecord(int unit, std::initializer_list<std::span<const std::byte>> pieces) {
    Channel* channel = Get(unit, Form::Unformatted);
    if (!channel) {
        return Status::NotOpen;
    }
    std::uint64_t total = 0;
    for (const auto& piece : pieces) {
        total += piece.size();
    }
    if (total > UINT32_MAX) {
        return Status::IoError;
    }
    auto length = static_cast<std::uint32_t>(total);
    // The C library needs a positioning call between a read and a write on the same stream; after
    // reads from the mirror it also brings the stream to the channel's position.
    if (!channel->lastWasWrite) {
        const int moved = channel->streamAtPosition ? std::fseek(channel->file, 0, SEEK_CUR)
                                                    : std::fseek(channel->file, channel->position, SEEK_SET);
        if (moved != 0) {
            channel->DropMirror();
            RecordFailure(channel->path);
            return Status::IoError;
        }
        channel->streamAtPosition = true;
    }
    bool ok = fwrite_unlocked(&length, sizeof length, 1, channel->file) == 1;
    for (const auto& piece : pieces) {
        ok = ok &&
             (piece.empty() || fwrite_unlocked(piece.data(), 1, piece.size(), channel->file) == piece.size());
    }
    ok = ok && fwrite_unlocked(&length, sizeof length, 1, channel->file) == 1;
    if (!ok) {
        channel->DropMirror();
        RecordFailure(channel->path);
        return Status::IoError;
    }
    channel->Mirror(length, pieces);
    channel->lastWasWrite = true;
    channel->position += static_cast<long>(2 * sizeof length) + static_cast<long>(length);
    channel->end = channel->position;
    ++channel->records;
    return Status::Ok;
}

Status ChannelTable::StartRead(int unit, Channel*& channel) {
    channel = Get(unit, Form::Unformatted);
    if (!channel) {
        return Status::NotOpen;
    }
    if (channel->lastWasWrite) {
        // The switch to reading flushes the records written last.
        if (std::fseek(channel->file, 0, SEEK_CUR) != 0) {
            RecordFailure(channel->path);
            return Status::IoError;
        }
        channel->lastWasWrite = false;
    }
    if (channel->position >= channel->end) {
        return Status::EndOfFile;
    }
    channel->StartMirror();
    channel->readSinceRewind = true;
    return Status::Ok;
}

Status ChannelTable::ReadRecord(int unit, std::initializer_list<std::span<std::byte>> pieces) {
    Channel* channel = nullptr;
    if (const Status started = StartRead(unit, channel); started != Status::Ok) {
        return started;
    }
    const long start = channel->position;
    if (channel->mirror) {
        return channel->ReadMirrored(pieces);
    }
    if (!channel->streamAtPosition) {
        if (std::fseek(channel->file, start, SEEK_SET) != 0) {
            return Status::IoError;
        }
        channel->streamAtPosition = true;
    }
    std::uint32_t length = 0;
    if (fread_unlocked(&length, sizeof length, 1, channel->file) != 1 ||
        start + static_cast<long>(2 * sizeof length) + static_cast<long>(length) > channel->end) {
        return Status::IoError;
    }
    std::uint64_t wanted = 0;
    for (const auto& piece : pieces) {
        wanted += piece.size();
    }
    Status status = Status::Ok;
    std::uint64_t consumed = 0;
    if (wanted > length) {
        status = Status::ShortRecord;
    } else {
        for (const auto& piece : pieces) {
            if (!piece.empty() &&
                fread_unlocked(piece.data(), 1, piece.size(), channel->file) != piece.size()) {
                return Status::IoError;
            }
        }
        consumed = wanted;
    }
    // A positioning call empties the stream's buffer, so the usual whole record is finished by
    // reading its trailing length; only a partly read one is skipped by a seek.
    if (consumed < length && std::fseek(channel->file, static_cast<long>(length - consumed), SEEK_CUR) != 0) {
        return Status::IoError;
    }
    std::uint32_t trailer = 0;
    if (fread_unlocked(&trailer, sizeof trailer, 1, channel->file) != 1) {
        return Status::IoError;
    }
    channel->position = start + static_cast<long>(2 * sizeof length) + static_cast<long>(length);
    ++channel->records;
    return status;
}

Status ChannelTable::ReadRecordView(int unit, std::span<const std::byte>& record) {
    record = {};
    Channel* channel = nullptr;
    if (const Status started = StartRead(unit, channel); started != Status::Ok) {
        return started;
    }
    const long start = channel->position;
    std::uint32_t length = 0;
    if (channel->mirror) {
        const std::byte* at = channel->mirror->data() + start;
        std::memcpy(&length, at, sizeof length);
        if (start + static_cast<long>(2 * sizeof length) + static_cast<long>(length) > channel->end) {
            return Status::IoError;
        }
        record = std::span<const std::byte>(at + sizeof length, length);
        channel->position = start + static_cast<long>(2 * sizeof length) + static_cast<long>(length);
        channel->streamAtPosition = false;
        ++channel->records;
        return Status::Ok;
    }
    if (!channel->streamAtPosition) {
        if (std::fseek(channel->file, start, SEEK_SET) != 0) {
            return Status::IoError;
        }
        channel->streamAtPosition = true;
    }
    if (fread_unlocked(&length, sizeof length, 1, channel->file) != 1 ||
        start + static_cast<long>(2 * sizeof length) + static_cast<long>(length) > channel->end) {
        return Status::IoError;
    }
    channel->viewBuffer.resize(length);
    std::uint32_t trailer = 0;
    if ((length > 0 && fread_unlocked(channel->viewBuffer.data(), 1, length, channel->file) != length) ||
        fread_unlocked(&trailer, sizeof trailer, 1, channel->file) != 1) {
        return Status::IoError;
    }
    record = std::span<const std::byte>(channel->viewBuffer.data(), length);
    channel->position = start + static_cast<long>(2 * sizeof length) + static_cast<long>(length);
    ++channel->records;
    return Status::Ok;
}

bool ChannelTable::WriteFailedOn(int unit) const {
    return IsOpen(unit) && std::find(failedFiles_.begin(), failedFiles_.end(),
                                     channels_[static_cast<std::size_t>(unit)]->path) != failedFiles_.end();
}

void ChannelTable::RecordFailure(const std::filesystem::path& path) {
    writeFailed_ = true;
    if (std::find(failedFiles_.begin(), failedFiles_.end(), path) == failedFiles_.end()) {
        failedFiles_.push_back(path);
    }
}

bool ChannelTable::CommitReplaced() {
    std::vector<platform::AtomicFile*> files;
    for (const auto& file : waiting_) {
        files.push_back(file.get());
    }
    const bool ok = platform::CommitTogether(files);
    if (!ok) {
        for (const auto& file : waiting_) {
            RecordFailure(file->Target());
        }
    }
    waiting_.clear();
    return ok;
}

void ChannelTable::DiscardReplaced() { waiting_.clear(); }

}  // namespace recio
