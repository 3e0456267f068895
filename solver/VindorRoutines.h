#pragma once
// The routines of the batch solver and the stop helpers they share. Routines keep the names of the
// solver's design (upper case, at most six letters) and talk through the state S of VindorCommon.h.
//
// A routine that can end the run returns bool: false means the run has stopped (the message is in
// the listing, the channels are closed, S is reset), and every caller returns false at once, up to
// VindorMain. [[nodiscard]] keeps a caller from going on after a stop.
#include <cstddef>
#include <initializer_list>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "solver/RecordIO.h"
#include "solver/VindorCommon.h"

namespace vindor {

// ---- listing and stops ----------------------------------------------------------------------------

// Writes one record group to the listing (channel 6); does nothing while the listing is not open.
void Listing(std::string_view layout, std::initializer_list<recio::Item> items = {},
             std::initializer_list<recio::Count> counts = {});
void Listing(std::string_view layout, std::span<const recio::Item> items,
             std::span<const recio::Count> counts = {});

// Writes count pieces of records to the formatted channel unit in their order: piece i is what
// format(i, text) appends to text, records and their line ends (it returns how many records, or -1
// on a layout fault). Long runs of pieces are formatted in blocks on several threads, each block
// into a text of its own, and written block by block: the same bytes as one piece after the other.
// format may read the state S but must change nothing. Nothing is written to a channel that is
// not open (as Listing); the status of the first failed write, or BadLayout.
using PieceFormat = long (*)(int piece, std::string& text, const void* context);
recio::Status WriteInOrder(int unit, int count, PieceFormat format, const void* context = nullptr);
template <class Format>
recio::Status WriteInOrder(int unit, int count, const Format& format) {
    return WriteInOrder(
        unit, count,
        [](int piece, std::string& text, const void* context) {
            return (*static_cast<const Format*>(context))(piece, text);
        },
        &format);
}
// Test seam: the pieces of a block and the threads that WriteInOrder uses from now on (0: its own).
void SetWriteBlocksForTest(int piecesPerBlock, int threads);

// The solver's stop: closes every channel keeping its file, resets S, remembers reason for
// VindorStopText(). Returns false.
[[nodiscard]] bool StopRun(std::string_view reason);

// The input-error path of a deck read with an error branch: scratch channels 1, 3, 4 and 10 closed
// deleting their files, the free-format record "ERROR EN LECTURA DE DATOS " 0 in the listing, stop.
[[nodiscard]] bool InputErrorStop();

// A read without an error branch that failed: a listing message naming the channel, its record and
// the fault, then the stop. On a channel whose writing failed the read only found what the write
// left out: the stop is then the write failure's (WorkFileWriteStop).
[[nodiscard]] bool RuntimeErrorStop(int unit, recio::Status status);

// Work files that could not be written (a full disk): a listing message naming them, then the stop.
[[nodiscard]] bool WorkFileWriteStop();

// Rewinds the work-file channels; a rewind that could not write what the stream still held stops
// the run with WorkFileWriteStop.
[[nodiscard]] bool RewindWorkFiles(std::initializer_list<int> units);

// A deck read (channel 5) without an error branch: a record that cannot be read takes the
// run-time's error path above.
[[nodiscard]] bool ReadDeckPlain(std::string_view layout, std::size_t count,
                                 std::vector<recio::Field>& fields,
                                 std::initializer_list<recio::Count> counts = {});

// A deck value outside the range the solver accepts (a table size, a node, element or material
// number): a listing message naming the value and its limits, then the stop with the file handling of
// the input-error path.
[[nodiscard]] bool DeckLimitStop(std::string_view name, long value, long low, long high,
                                 std::string_view meaning);

// The next deck record is not blank and holds something in each of its fields: the first of
// firstWidth columns, then count fields of width columns (spans: first column and width, 1-based).
// A blank or short record stops the run with a listing message naming the record: a line out of place
// would otherwise be read as zeros and shift every record after it.
[[nodiscard]] bool DeckFieldsPresent(int firstWidth, int width, int count);
[[nodiscard]] bool DeckFieldsPresent(std::initializer_list<std::pair<int, int>> spans);
// A deck record the solver cannot use (its number and what is wrong with it): a listing message, then
// the stop with the file handling of the input-error path.
[[nodiscard]] bool DeckRecordStop(long record, const std::string& what);
// After the last problem: the closing line, then nothing but blank lines.
[[nodiscard]] bool DeckEndsClean();

// The largest magnitude a deck value may have: the limit of the project file's other readers, so
// that the solver refuses what they refuse. A value beyond the range of a 32-bit real is taken as an
// infinity of its sign (DeckReal), and a computation it spoils ends with the stop for results out of
// range, never with numbers written as results.
inline constexpr double kLargestDeckValue = 1e100;

// A deck value as a 32-bit real: rounded, or an infinity of its sign beyond the range.
float DeckReal(double value);

// A deck value beyond kLargestDeckValue: a listing message with the value, the limit and the record.
[[nodiscard]] bool DeckValueStop(double value);

// Any other deck value the solver cannot use: a listing message with the value and an explanation.
[[nodiscard]] bool DeckDataStop(std::string_view name, long value, std::string_view explanation);

// Tables that the memory cannot hold (what they are and the bytes they need): a listing message,
// then the stop with the file handling of the input-error path.
[[nodiscard]] bool MemoryStop(std::string_view what, double bytes);
// Whether bytes more can be had: within the machine's physical memory, so that a deck far beyond it
// is refused at once instead of driving the machine into its swap or its out-of-memory killer.
bool MemoryAvailable(double bytes);
// Test seam: the memory MemoryAvailable allows from now on (bytes; 0 or below: the machine's own).
void SetMemoryForTest(double bytes);

// Sizes tables through size(), which allocates about bytes; a deck whose tables cannot be had stops
// the run with MemoryStop.
template <class Size>
[[nodiscard]] bool SizeTables(std::string_view what, double bytes, Size size) {
    if (!MemoryAvailable(bytes)) {
        return MemoryStop(what, bytes);
    }
    try {
        size();
    } catch (const std::bad_alloc&) {
        return MemoryStop(what, bytes);
    }
    return true;
}

// ---- driver and deck (this run's own) -------------------------------------------------------------

[[nodiscard]] bool LEEDAT();

// ---- element technology ---------------------------------------------------------------------------

void PUNGAU(int16 ndime, int16 nnode, int16 ngaus);
void FUNFOR(float s, float t, float z, int16 ndime, int16 nnode, Vec<float, kMaxElementNodes>& shape,
            Mat<float, 3, kMaxElementNodes>& deriv);
[[nodiscard]] bool JACOBM(int32 ielem, float& djacb, int16 kgasp);
void TIPELE(int32 lprop);
[[nodiscard]] bool MATCON(int32 ielem, int16 kgasp);
void PRODBM();
[[nodiscard]] bool INTLAD(int32 ielem, Mat<float, kMaxElementNodes, kMaxElementNodes>& econv, int32 lprop);
// What INTLAD gives for the side of row `row` of the side table when that row is the last one naming
// the element that it is shown: the element loop, which knows each element's rows, asks it so
// without INTLAD's search of the table.
[[nodiscard]] bool ConvectionSideMatrix(int32 ielem, int row,
                                        Mat<float, kMaxElementNodes, kMaxElementNodes>& econv, int32 lprop);

// The side measures that INTLAD and the side loads of CARLAD share. The length of a side's tangent
// (x', y') is formed as |x'| sqrt(1 + (y'/x')^2) with the components exchanged when |x'| <= 1.0E-10, so
// that the larger one stands first; a side whose nodes coincide has length 0.0.
float TangentLength(float dx, float dy);
// |g1 x g2|: the area of a face per unit of its two local coordinates.
float FaceAreaFactor(const float (&g1)[3], const float (&g2)[3]);

// ---- element loop, loads, assembly, time stepping, results ----------------------------------------

// The record of an element matrix on the scratch channels: its first NEVAB columns, which hold all
// of the element's variables (the rest of the matrix is never read).
using ElementMatrix = Mat<float, kMaxElementNodes, kMaxElementNodes>;
inline std::span<const std::byte> UsedColumns(const ElementMatrix& m) {
    return std::as_bytes(std::span<const float>(m.v, static_cast<std::size_t>(kMaxElementNodes * S.NEVAB)));
}
inline std::span<std::byte> UsedColumnsOf(ElementMatrix& m) {
    return std::as_writable_bytes(
        std::span<float>(m.v, static_cast<std::size_t>(kMaxElementNodes * S.NEVAB)));
}
// The record of an element's flux operator on channel 3: D B at each of its points (the first NEVAB
// columns of DBGAU's plane of the point), then GPCOD whole.
std::size_t FluxOperatorBytes(int points);

[[nodiscard]] bool MATELE();
[[nodiscard]] bool CARGAS();
[[nodiscard]] bool ENSAMB();
[[nodiscard]] bool RESOLV();
[[nodiscard]] bool CONCEN();
[[nodiscard]] bool PASOTI();
[[nodiscard]] bool RESUEL();
[[nodiscard]] bool ESCTEM();
[[nodiscard]] bool FLUGAU();
[[nodiscard]] bool ALISAF();
[[nodiscard]] bool POSTRE(int16 istep, std::string_view title, std::string_view meshPath,
                          std::string_view resultsPath);
// Clears what VindorResultsWritten() reports: at the start of every run and at every stop.
void ForgetWrittenResults();

}  // namespace vindor
