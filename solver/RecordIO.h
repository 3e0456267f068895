#pragma once
// Fixed-column text records under edit-descriptor layouts, the record form of the batch solver's
// listing and input deck. A layout is written in the usual notation:
//
//   Iw        integer, right-aligned in w columns
//   Fw.d      real in w columns with d decimals
//   Ew.d      real in w columns in exponent form with d digits   (Dw.d is read and written alike)
//   Gw.d      real, F form when it suits the magnitude, else E form (output only)
//   Aw, A     text in w columns (A: the item's own length, output only)
//   nX        n columns skipped (blanks on output)
//   'text'    a literal ('' stands for one quote)
//   /         ends the record and starts the next
//   r(...)    a group repeated r times; rI5, r/ ... repeat a single descriptor
//   <NAME>    a repeat count taken at run time from the named Count
//
// Output (FormatRecords): a record is written as far as its items go; the literals, skips and record
// ends that follow the last item, up to the next data descriptor or the end of the layout, are
// written too. When the layout is exhausted while items remain, a new record starts at the last
// top-level group with its repeat count (or at the start of the layout when it has no group).
//
// Conventions that the notation leaves open, fixed here:
//   - Ew.d writes 0.ddddE+ee (a leading zero, d significant digits, a two-digit exponent); an exponent
//     of three digits is written 0.dddd+eee without the letter.
//   - Every rounding is half away from zero on the exact binary value (0.125 under F5.2 is 0.13).
//   - A value that rounds to zero is written without a minus sign.
//   - When a field is one column short, the optional leading zero of F and E forms is dropped
//     (".50" under F3.2); a field still too narrow is filled with asterisks.
//   - Gw.d is F(w-4).(d-k) followed by four blanks when the value rounded to d digits lies in
//     [0.1, 10**d) (k its number of integer digits; zero uses F(w-4).(d-1)), otherwise Ew.d.
//   - A text longer than its Aw field is cut to its first w characters; a shorter one is
//     right-aligned (w minus its length blanks first).
//   - A final nX of a record writes nothing: records carry no trailing blanks from skips (blanks
//     inside a text item, such as a blank-padded title under A80, are the item's own and stay).
//   - Records are written with LF line ends.
//   - Numbers are formatted and parsed without the process locale (std::to_chars / from_chars), so a
//     decimal point is always a point.
//
// Input (ReadFields): fields are taken by column; columns beyond a short record read as blanks,
// columns beyond the layout are ignored, and each read starts with a new record. Blanks inside a
// numeric field are ignored and an all-blank field reads zero. Iw takes an optional sign and digits.
// Fw.d, Ew.d, Dw.d and Gw.d read alike: an optional sign, digits with an optional decimal point, and
// an optional exponent (E or D with a signed or unsigned integer, or just a signed integer); a field
// without a decimal point is read at its face value (d does not shift it). Aw takes w columns,
// blank-padded. Anything else in a numeric field, or a value beyond the range of a double or a long,
// is a BadField error.
//
// List-directed forms: ReadList takes values separated by blanks, tabs or commas from as many records
// as needed (the rest of the last record is dropped). ListRecord writes one blank, then each item:
// a text as it is, an integer as I11, a real as G15.7; trailing blanks are removed.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace recio {

enum class Status {
    Ok,
    EndOfFile,      // no record left to read
    BadField,       // a field that does not fit its edit descriptor
    RecordTooLong,  // a record longer than the channel's limit
    ShortRecord,    // an unformatted record holding fewer bytes than asked for
    BadLayout,      // a layout that cannot be parsed, or an item of the wrong kind for its descriptor
    NotOpen,        // no channel, or a channel of the other form
    NoFile,         // an input file that does not exist
    IoError,        // the system refused to open, write or position a file
};

// One value to be written: an integer, a real or a text (a view: the text must outlive the call).
class Item {
public:
    enum class Kind { Integer, Real, Text };

    Item(short v) : kind_(Kind::Integer), integer_(v) {}         // NOLINT: items convert implicitly
    Item(int v) : kind_(Kind::Integer), integer_(v) {}           // NOLINT
    Item(long v) : kind_(Kind::Integer), integer_(v) {}          // NOLINT
    Item(float v) : kind_(Kind::Real), real_(v) {}               // NOLINT
    Item(double v) : kind_(Kind::Real), real_(v) {}              // NOLINT
    Item(std::string_view v) : kind_(Kind::Text), text_(v) {}    // NOLINT
    Item(const char* v) : kind_(Kind::Text), text_(v) {}         // NOLINT
    Item(const std::string& v) : kind_(Kind::Text), text_(v) {}  // NOLINT

    Kind kind() const { return kind_; }
    long integer() const { return integer_; }
    double real() const { return real_; }
    std::string_view text() const { return text_; }

private:
    Kind kind_;
    long integer_ = 0;
    double real_ = 0.0;
    std::string_view text_;
};

// One value read: its kind follows the edit descriptor (I integer; F, E, D, G real; A text).
struct Field {
    Item::Kind kind = Item::Kind::Integer;
    long integer = 0;
    double real = 0.0;
    std::string text;
};

// The value of a run-time repeat count <name> of a layout.
struct Count {
    std::string_view name;
    long value;
};

// Where a read takes its records from (a channel, or a list of strings in tests).
class RecordSource {
public:
    virtual ~RecordSource() = default;
    // The next record without its line end; EndOfFile when there is none.
    virtual Status NextRecord(std::string& record) = 0;
};

// Records held in memory, read in order.
class StringSource : public RecordSource {
public:
    explicit StringSource(std::vector<std::string> records) : records_(std::move(records)) {}
    Status NextRecord(std::string& record) override;

private:
    std::vector<std::string> records_;
    std::size_t next_ = 0;
};

// Writes items under layout; appends one string per record (without line end) to records.
Status FormatRecords(std::string_view layout, std::span<const Item> items, std::vector<std::string>& records,
                     std::span<const Count> counts = {});
Status FormatRecords(std::string_view layout, std::initializer_list<Item> items,
                     std::vector<std::string>& records, std::initializer_list<Count> counts = {});

// The same records appended to text, each with its line end (LF); count receives their number. On a
// failure text is left as it was.
Status FormatRecordsInto(std::string_view layout, std::span<const Item> items, std::string& text, long& count,
                         std::span<const Count> counts = {});

// Reads count values under layout from source into fields (replacing its contents).
Status ReadFields(std::string_view layout, std::size_t count, RecordSource& source,
                  std::vector<Field>& fields, std::span<const Count> counts = {});

// Reads count values of one kind (Integer or Real) in free format.
Status ReadList(std::size_t count, Item::Kind kind, RecordSource& source, std::vector<Field>& fields);

// One real in w columns under Fw.d, Ew.d and Gw.d, as FormatRecords writes it.
std::string FormatFixed(double v, int w, int d);
std::string FormatExpo(double v, int w, int d);
std::string FormatGeneral(double v, int w, int d);

// The same fields worked out from the exact decimal expansion of the value: slow, the reference the
// forms above are held to.
std::string FormatFixedExact(double v, int w, int d);
std::string FormatExpoExact(double v, int w, int d);
std::string FormatGeneralExact(double v, int w, int d);

// One list-directed record.
std::string ListRecord(std::span<const Item> items);
std::string ListRecord(std::initializer_list<Item> items);

}  // namespace recio
