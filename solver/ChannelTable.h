#pragma once
// Numbered file channels of the batch solver: formatted channels hold text records under the layouts
// of RecordIO.h, unformatted channels hold records of raw values that are written and read back whole,
// in sequence.
//
// - Formatted input accepts LF and CR LF line ends; formatted output writes LF. A record longer than
//   the channel's limit is refused (RecordTooLong), never cut into a shorter one.
// - An input channel needs an existing file (NoFile otherwise: nothing is created); an output or
//   scratch channel creates its file or overwrites it from the start.
// - An unformatted record is stored as its byte count (32 bits, native order), the bytes, and the
//   count again. A write ends the channel's data: records after it, left from before a rewind, are
//   gone, as on a sequential file. A read into fewer bytes than the record holds skips the rest of the
//   record; a read of more bytes than it holds is ShortRecord.
// - Close keeps or deletes the file. A failed write is remembered (WriteFailed, with the file's
//   path in FailedFiles) so that a run that could not write its results does not report success
//   and can say which file it could not write. Buffered writes that fail when a rewind, a close or
//   the switch to reading flushes them count as failed writes too.
// - A Replace channel is an output channel whose file is written beside its target and put in place
//   only by CommitReplaced, after it was closed keeping it: all such files of the run together, or
//   none (platform/AtomicFile.h). Until then the previous file stays as it was; DiscardReplaced (or
//   a close deleting the file) drops the new one. Opening a Replace channel on a target that a
//   closed, uncommitted file is waiting for drops the waiting one.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/AtomicFile.h"
#include "solver/RecordIO.h"

namespace recio {

enum class Form { Formatted, Unformatted };
// Scratch: unformatted, written and read back. Replace: formatted output put in place at commit.
enum class Access { Read, Write, Scratch, Replace };
enum class Disposition { Keep, Delete };

// The bytes of a value (a scalar, a struct or an array) for an unformatted record.
template <class T>
std::span<const std::byte> Bytes(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::as_bytes(std::span<const T, 1>(&value, 1));
}
template <class T>
std::span<std::byte> BytesOf(T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::as_writable_bytes(std::span<T, 1>(&value, 1));
}

class ChannelTable {
public:
    static constexpr int kUnits = 100;  // channel numbers 0..99
    static constexpr std::size_t kDefaultRecordLimit = 65536;

    ChannelTable();
    ~ChannelTable();
    ChannelTable(const ChannelTable&) = delete;
    ChannelTable& operator=(const ChannelTable&) = delete;

    Status Open(int unit, const std::filesystem::path& path, Form form, Access access,
                std::size_t recordLimit = kDefaultRecordLimit);
    // Closing a channel that is not open does nothing.
    Status Close(int unit, Disposition disposition);
    void CloseAll(Disposition disposition);
    bool IsOpen(int unit) const;
    Status Rewind(int unit);

    // Formatted channels.
    Status Write(int unit, std::string_view layout, std::span<const Item> items,
                 std::span<const Count> counts = {});
    Status Write(int unit, std::string_view layout, std::initializer_list<Item> items = {},
                 std::initializer_list<Count> counts = {});
    Status WriteList(int unit, std::initializer_list<Item> items);
    // Records already formatted (each with its line end), records of them.
    Status WriteText(int unit, std::string_view text, long records);
    Status Read(int unit, std::string_view layout, std::size_t count, std::vector<Field>& fields,
                std::span<const Count> counts = {});
    Status Read(int unit, std::string_view layout, std::size_t count, std::vector<Field>& fields,
                std::initializer_list<Count> counts);
    Status ReadList(int unit, std::size_t count, Item::Kind kind, std::vector<Field>& fields);
    // The next record, left unread for the next read.
    Status PeekRecord(int unit, std::string& record);
    // Records read or written on the channel since it was opened or rewound.
    long RecordNumber(int unit) const;

    // Unformatted channels: one record made of the given pieces, in order.
    Status WriteRecord(int unit, std::initializer_list<std::span<const std::byte>> pieces);
    Status ReadRecord(int unit, std::initializer_list<std::span<std::byte>> pieces);
    // The next unformatted record's bytes, without copying them where the channel holds them in
    // memory: record is valid until the channel's next operation. The same statuses as ReadRecord
    // (a reader that needs more bytes than the record holds judges that itself).
    Status ReadRecordView(int unit, std::span<const std::byte>& record);

    // The time spent in formatted writes (Write, WriteList) while timing them, in seconds: what the
    // listing and the postprocessor's files cost a run, for its measurements. Off until switched on
    // (reading the clock at every record costs a tenth of the writing).
    void TimeFormattedWrites(bool on) { timeWrites_ = on; }
    bool TimingFormattedWrites() const { return timeWrites_; }
    double FormattedWriteSeconds() const { return formattedWriteSeconds_; }
    // Formatting done elsewhere for these writes (records formatted on other threads).
    void AddFormattedWriteSeconds(double seconds) { formattedWriteSeconds_ += seconds; }

    bool WriteFailed() const { return writeFailed_; }
    // Whether a write to the file of the open channel unit failed: a read error there is where
    // the data that did not reach the file were looked for.
    bool WriteFailedOn(int unit) const;
    // The files whose writing failed, each once, in the order the failures happened.
    const std::vector<std::filesystem::path>& FailedFiles() const { return failedFiles_; }
    void ClearWriteFailed() {
        writeFailed_ = false;
        failedFiles_.clear();
    }

    // Puts every closed Replace file in place, all of them or none; false (each recorded as failed)
    // when that fails. True when there is none.
    bool CommitReplaced();
    // Drops every closed Replace file that waits for its commit.
    void DiscardReplaced();

    // Test seam: a Write or Scratch channel opened after this call on a file named fileName (the
    // name without its folder) gets a stream whose writes fail (ENOSPC) once room bytes have
    // reached the file, as on a disk that fills up; the stream's buffer still takes the writes
    // until it is flushed, as it would. An empty name ends it.
    static void SetWriteRoomForTest(const std::string& fileName, long room);

private:
    struct Channel;
    Channel* Get(int unit, Form form) const;
    // The start of every read of an unformatted record: the channel of unit (NotOpen without one),
    // the stream switched from writing, EndOfFile at the end, the mirror made.
    Status StartRead(int unit, Channel*& channel);
    void RecordFailure(const std::filesystem::path& path);

    std::vector<std::unique_ptr<Channel>> channels_;
    std::vector<std::unique_ptr<platform::AtomicFile>> waiting_;  // closed Replace files
    std::vector<std::filesystem::path> failedFiles_;
    bool writeFailed_ = false;
    double formattedWriteSeconds_ = 0.0;
    bool timeWrites_ = false;
};

}  // namespace recio
