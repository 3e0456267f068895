/*
 * Writes and reads fixed-column records described by Fortran-style layout texts. ParsedLayout
 * turns a text into a flat list of descriptors, which Format walks to write items through
 * FormatItem and RecordBuilder, and ReadFields walks to cut fields out of records from a
 * RecordSource. Real numbers are first tried on a fast direct conversion and fall back to exact
 * decimal arithmetic, and both routes have to produce the same characters. Parsed layouts are kept
 * per thread, so threads that format at the same time need no lock. ReadList and ListRecord handle
 * free-form records without a layout.
 */
#include "solver/RecordIO.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <unordered_map>

namespace recio {

// Hands out a copy of the next record. At the end the caller's string is left as it was, and
// further calls keep returning EndOfFile.
Status StringSource::NextRecord(std::string& record) {
    if (next_ >= records_.size()) {
        return Status::EndOfFile;
    }
    record = records_[next_++];
    return Status::Ok;
}

namespace {

// ---------------------------------------------------------------------------------------------
// Layouts, parsed and flattened: repeat counts are expanded so that reading and writing walk a plain
// list of descriptors; reversion restarts at the index where the last top-level group began.

enum class Op { Int, Fixed, Expo, General, Text, Skip, Literal, Slash };

// One step of a layout once repeats are expanded. d holds the decimals or digits of the real
// descriptors, and literal is filled only for quoted text.
struct Desc {
    Op op = Op::Slash;
    int w = 0;  // width; -1 for A without a width; columns for Skip
    int d = 0;
    std::string literal;
    // A data descriptor uses up one item or field; the others act without one, which is why the
    // walks below can stop only at a data descriptor or at the end of the list.
    bool IsData() const {
        return op == Op::Int || op == Op::Fixed || op == Op::Expo || op == Op::General || op == Op::Text;
    }
};

struct FlatLayout {
    std::vector<Desc> descs;
    // In (1X,I4,2(F5.1,I3)) the list is skip, I4, F5.1, I3, F5.1, I3 and reversion is 2.
    std::size_t reversion = 0;
    // Without a data descriptor from reversion onward, repeating the layout would never use up the
    // remaining items, so the walks test this before they start over.
    bool dataAfterReversion = false;
};

// Guards against a run-time count that would expand a layout without end.
constexpr std::size_t kMaxDescriptors = 1u << 16;

// A recursive descent parser for a single use: at_ only moves forward and is not reset. It holds
// views of the text and the counts, so both must outlive it.
class LayoutParser {
public:
    LayoutParser(std::string_view text, std::span<const Count> counts) : text_(text), counts_(counts) {}

    bool Parse(FlatLayout& out) {
        SkipBlanks();
        if (!Take('(')) {
            return false;
        }
        std::size_t lastGroup = 0;
        bool hasGroup = false;
        if (!ParseList(out.descs, true, &lastGroup, &hasGroup) || !Take(')')) {
            return false;
        }
        SkipBlanks();
        if (at_ != text_.size()) {
            return false;
        }
        // A layout without an inner group starts over from its beginning.
        out.reversion = hasGroup ? lastGroup : 0;
        for (std::size_t i = 0; i < out.descs.size(); ++i) {
            if (out.descs[i].IsData() && i >= out.reversion) {
                out.dataAfterReversion = true;
            }
        }
        return true;
    }

private:
    void SkipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) {
            ++at_;
        }
    }
    bool Take(char c) {
        SkipBlanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    char Peek() {
        SkipBlanks();
        return at_ < text_.size() ? text_[at_] : '\0';
    }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    bool Number(long& value) {
        SkipBlanks();
        if (at_ >= text_.size() || !IsDigit(text_[at_])) {
            return false;
        }
        value = 0;
        while (at_ < text_.size() && IsDigit(text_[at_])) {
            value = value * 10 + (text_[at_++] - '0');
            // Stopping at one million keeps value far from overflow however many digits follow.
            if (value > 1000000) {
                return false;
            }
        }
        return true;
    }
    // Accepts a number, a name in angle brackets looked up in counts_, or nothing, which means 1.
    // With NODEG = 3, <NODEG>I5 becomes three I5 descriptors. A negative run-time count is raised
    // to 0, which makes the item vanish, and an unknown name fails. given tells a written 1 from
    // an absent count.
    bool RepeatCount(long& repeat, bool& given) {
        given = false;
        repeat = 1;
        char c = Peek();
        if (IsDigit(c)) {
            given = true;
            return Number(repeat);
        }
        if (c == '<') {
            ++at_;
            std::size_t close = text_.find('>', at_);
            if (close == std::string_view::npos) {
                return false;
            }
            std::string_view name = text_.substr(at_, close - at_);
            at_ = close + 1;
            for (const Count& count : counts_) {
                if (count.name == name) {
                    given = true;
                    repeat = std::max(0L, count.value);
                    return true;
                }
            }
            return false;
        }
        return true;
    }
    static bool Append(std::vector<Desc>& out, const Desc& desc, long repeat) {
        // The size is tested before the insertion, so an excessive count fails without allocating
        // memory for it.
        if (out.size() + static_cast<std::size_t>(repeat) > kMaxDescriptors) {
            return false;
        }
        out.insert(out.end(), static_cast<std::size_t>(repeat), desc);
        return true;
    }

    // Reads items until a closing parenthesis and leaves that character for the caller. Commas are
    // simply skipped, so they need not stand between items. An inner group is parsed into its own
    // list by recursion and then copied as often as its count says.
    bool ParseList(std::vector<Desc>& out, bool topLevel, std::size_t* lastGroup, bool* hasGroup) {
        for (;;) {
            char c = Peek();
            if (c == ',') {
                ++at_;
                continue;
            }
            // The end of the text also ends the list without an error here; the caller's Take(')')
            // then fails, which is how an unclosed layout is rejected.
            if (c == ')' || c == '\0') {
                return true;
            }
            long repeat = 1;
            bool given = false;
            if (!RepeatCount(repeat, given)) {
                return false;
            }
            c = Peek();
            if (c == '(') {
                ++at_;
                std::vector<Desc> inner;
                if (!ParseList(inner, false, nullptr, nullptr) || !Take(')')) {
                    return false;
                }
                // The index is taken before the copies are appended, so starting over runs the
                // whole group with its count. Nested groups do not set it, and a later top-level
                // group replaces an earlier one.
                if (topLevel) {
                    *lastGroup = out.size();
                    *hasGroup = true;
                }
                if (inner.size() * static_cast<std::size_t>(repeat) + out.size() > kMaxDescriptors) {
                    return false;
                }
                for (long r = 0; r < repeat; ++r) {
                    out.insert(out.end(), inner.begin(), inner.end());
                }
            } else if (c == '/') {
                ++at_;
                if (!Append(out, Desc{Op::Slash, 0, 0, {}}, repeat)) {
                    return false;
                }
            } else if (c == '\'' || c == '"') {
                Desc lit{Op::Literal, 0, 0, {}};
                // A count in front of quoted text is refused, whether it is a number or a name.
                if (given || !Literal(c, lit.literal)) {
                    return false;
                }
                out.push_back(std::move(lit));
            } else if (!Descriptor(out, repeat)) {
                return false;
            }
            if (out.size() > kMaxDescriptors) {
                return false;
            }
        }
    }

    // Reads the text directly instead of through Take, because blanks inside quotes belong to the
    // literal. A doubled quote stands for one: 'it''s' gives it's.
    bool Literal(char quote, std::string& literal) {
        ++at_;
        for (;;) {
            if (at_ >= text_.size()) {
                return false;
            }
            char c = text_[at_++];
            if (c == quote) {
                if (at_ < text_.size() && text_[at_] == quote) {
                    literal += quote;
                    ++at_;
                    continue;
                }
                return true;
            }
            literal += c;
        }
    }

    bool Descriptor(std::vector<Desc>& out, long repeat) {
        // Clearing bit 0x20 turns a lower-case letter into upper case; any character without a
        // case below fails in the default branch.
        char letter = static_cast<char>(Peek() & ~0x20);  // upper case
        ++at_;
        Desc desc;
        long w = 0;
        long d = 0;
        switch (letter) {
            case 'X':
                desc.op = Op::Skip;
                // For X the count is the distance, so 10X is one skip of 10 columns and not ten
                // descriptors.
                desc.w = static_cast<int>(repeat);
                out.push_back(desc);
                return true;
            case 'I':
                desc.op = Op::Int;
                if (!Number(w) || w == 0) {
                    return false;
                }
                desc.w = static_cast<int>(w);
                return Append(out, desc, repeat);
            case 'A':
                desc.op = Op::Text;
                // The width -1 lets output take the whole text; ReadFields refuses it, because it
                // could not tell where the field ends.
                desc.w = -1;
                if (IsDigit(Peek())) {
                    if (!Number(w) || w == 0) {
                        return false;
                    }
                    desc.w = static_cast<int>(w);
                }
                return Append(out, desc, repeat);
            case 'F':
            case 'E':
            case 'D':
            case 'G':
                // D and E share one operation, so both are written with the letter E.
                desc.op = letter == 'F' ? Op::Fixed : letter == 'G' ? Op::General : Op::Expo;
                if (!Number(w) || w == 0 || !Take('.') || !Number(d)) {
                    return false;
                }
                // Because a following E is taken as an exponent width, two E descriptors need a
                // comma between them: E12.4E12.4 does not parse.
                if (letter == 'E' && (Peek() == 'E' || Peek() == 'e')) {
                    long exponentDigits = 0;  // Ew.dEe: the exponent width is not used
                    ++at_;
                    if (!Number(exponentDigits)) {
                        return false;
                    }
                }
                desc.w = static_cast<int>(w);
                desc.d = static_cast<int>(d);
                return Append(out, desc, repeat);
            default:
                return false;
        }
    }

    std::string_view text_;
    std::span<const Count> counts_;
    std::size_t at_ = 0;
};

// The flattened layout of a text and the run-time counts it was parsed with, or null when it does not
// parse. The solver writes a few layouts over and over (one record per node and time step), so each
// is parsed once per thread; the cache is emptied when it fills, and a layout that expands to many
// descriptors is parsed anew every time rather than kept.
const FlatLayout* ParsedLayout(std::string_view layout, std::span<const Count> counts) {
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    constexpr std::size_t kMaxCached = 256;
    constexpr std::size_t kMaxCachedDescriptors = 4096;
    // The returned pointers lead into this map. Its elements stay in place when it grows, so a
    // pointer is valid until the map is cleared by a later call on the same thread. Callers
    // therefore finish with one layout before asking for the next.
    thread_local std::unordered_map<std::string, FlatLayout, KeyHash, std::equal_to<>> cache;
    thread_local std::string key;
    thread_local FlatLayout uncached;
    // The layouts of the last calls, by the place of their text: found there by comparing the text
    // and the counts, without the key and its hash (the listing of a large deck asks millions of times).
    struct Recent {
        std::string text;
        std::vector<std::pair<std::string, long>> counts;
        const FlatLayout* flat = nullptr;
    };
    constexpr std::size_t kRecent = 16;
    thread_local Recent recent[kRecent];
    // The address of the text is only a hint for choosing a slot. The text and counts are compared
    // afterwards, so a buffer reused for another layout causes a miss and never a wrong result.
    Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(layout.data()) >> 3) % kRecent];
    auto sameCounts = [&] {
        if (slot.counts.size() != counts.size()) {
            return false;
        }
        for (std::size_t i = 0; i < counts.size(); ++i) {
            if (slot.counts[i].first != counts[i].name || slot.counts[i].second != counts[i].value) {
                return false;
            }
        }
        return true;
    };
    // flat is null in a slot that was never used or whose target went away when the cache was
    // cleared.
    if (slot.flat && slot.text == layout && sameCounts()) {
        return slot.flat;
    }
    auto remember = [&](const FlatLayout* flat) {
        slot.text.assign(layout);
        slot.counts.clear();
        for (const Count& count : counts) {
            slot.counts.emplace_back(std::string(count.name), count.value);
        }
        slot.flat = flat;
        return flat;
    };
    key.assign(layout);
    // The zero characters keep names and values apart. Without them the name N1 with value 2 and
    // the name N with value 12 would both add N12 to the key.
    for (const Count& count : counts) {
        key += '\0';
        key += count.name;
        key += '\0';
        key += std::to_string(count.value);
    }
    if (const auto found = cache.find(std::string_view(key)); found != cache.end()) {
        return remember(&found->second);
    }
    FlatLayout flat;
    if (!LayoutParser(layout, counts).Parse(flat)) {
        return nullptr;
    }
    // A large layout is not passed to remember: uncached is overwritten by the next large one, and
    // a slot pointing at it would then describe a different text.
    if (flat.descs.size() > kMaxCachedDescriptors) {
        uncached = std::move(flat);
        return &uncached;
    }
    if (cache.size() >= kMaxCached) {
        cache.clear();
        // The slots point into the map, so they have to be emptied together with it.
        for (Recent& entry : recent) {
            entry.flat = nullptr;
        }
    }
    return remember(&cache.emplace(key, std::move(flat)).first->second);
}

// ---------------------------------------------------------------------------------------------
// Number output. Rounding works on the exact decimal expansion of the binary value, so that a tie
// is a true tie and goes away from zero.

struct Decimal {
    std::string digits;  // significant digits, no leading zero; value = 0.digits x 10^exp10
    // For 12.5 the digits are 125 and exp10 is 2; for 0.0625 they are 625 and -1.
    int exp10 = 0;
};

// Expects a finite value that is not negative. The text has one digit before the point, so the
// point is dropped and the exponent raised by one to reach the 0.digits form. It needs at most 1 +
// 1 + 767 + 5 = 774 characters, which fits the buffer.
Decimal ExactDecimal(double magnitude) {
    // 767 significant digits hold the exact expansion of every double.
    char buffer[800];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 767);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    std::size_t e = text.find('e');
    Decimal out;
    out.digits.reserve(e);
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') {
            out.digits += text[i];
        }
    }
    // Trailing zeros are removed so that the length of digits shows where the expansion ends; at
    // least one digit stays.
    while (out.digits.size() > 1 && out.digits.back() == '0') {
        out.digits.pop_back();
    }
    int exponent = 0;
    // from_chars does not accept a plus sign, so it is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    out.exp10 = exponent + 1;
    return out;
}

// The first keep significant digits, rounded half away from zero; one digit longer on a carry.
std::string RoundDigits(const Decimal& x, int keep) {
    // A negative keep means that the value lies below a tenth of the last printed place and cannot
    // round up to it. keep = 0 is different: 0.0625 with one decimal keeps no digit, but the first
    // dropped digit 6 rounds it up to 0.1.
    if (keep < 0) {
        return {};
    }
    std::string n = x.digits.substr(0, static_cast<std::size_t>(keep));
    if (n.size() < static_cast<std::size_t>(keep)) {
        n.append(static_cast<std::size_t>(keep) - n.size(), '0');
    }
    // One digit is enough to decide, because the digits are exact: 5 or more means at least half.
    bool up =
        static_cast<std::size_t>(keep) < x.digits.size() && x.digits[static_cast<std::size_t>(keep)] >= '5';
    if (up) {
        int i = static_cast<int>(n.size()) - 1;
        for (; i >= 0; --i) {
            if (n[static_cast<std::size_t>(i)] == '9') {
                n[static_cast<std::size_t>(i)] = '0';
            } else {
                ++n[static_cast<std::size_t>(i)];
                break;
            }
        }
        // When every kept digit was 9 the carry needs a new place: 99.5 kept to two digits gives
        // 100. The callers adjust for the longer result.
        if (i < 0) {
            n.insert(n.begin(), '1');
        }
    }
    return n;
}

std::string Stars(int w) { return std::string(static_cast<std::size_t>(std::max(w, 0)), '*'); }

std::string RightAlign(std::string s, int w) {
    // A number that does not fit is replaced by asterisks over the full width, never cut, since
    // missing digits would give a different number.
    if (static_cast<int>(s.size()) > w) {
        return Stars(w);
    }
    s.insert(0, static_cast<std::size_t>(w) - s.size(), ' ');
    return s;
}

// A field that is one column short may drop the optional zero before the decimal point.
std::string FitNumber(const std::string& sign, const std::string& zeroAndRest, int w) {
    std::string s = sign + zeroAndRest;
    // With w = 4, -0.50 needs five columns and is written as -.50.
    if (static_cast<int>(s.size()) > w && zeroAndRest.size() > 1 && zeroAndRest[0] == '0' &&
        zeroAndRest[1] == '.') {
        s = sign + zeroAndRest.substr(1);
    }
    return RightAlign(s, w);
}

// Returns true when out already holds the finished field, so the caller must not go on to the
// digit arithmetic, which needs a finite value.
bool NotFinite(double v, int w, std::string& out) {
    if (std::isfinite(v)) {
        return false;
    }
    out = RightAlign(std::isnan(v) ? "NaN" : (v < 0 ? "-Inf" : "Inf"), w);
    return true;
}

std::string FormatInt(long v, int w) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return RightAlign(std::string(buffer, result.ptr), w);
}

std::string ExactFixed(double v, int w, int d) {
    std::string special;
    if (NotFinite(v, w, special)) {
        return special;
    }
    double magnitude = std::fabs(v);
    std::string n;
    if (magnitude != 0.0) {
        Decimal x = ExactDecimal(magnitude);
        // exp10 counts the digits before the point, so exp10 + d reaches the last decimal. For
        // 2.375 with d = 2 three digits are kept, 237 is rounded up to 238 and the result is 2.38.
        n = RoundDigits(x, x.exp10 + d);
    }
    // A value that rounds to zero loses its sign: -0.001 with two decimals is written 0.00.
    bool zero = n.find_first_not_of('0') == std::string::npos;
    // Zeros are added in front until one digit is left for the place before the point.
    if (n.size() < static_cast<std::size_t>(d) + 1) {
        n.insert(0, static_cast<std::size_t>(d) + 1 - n.size(), '0');
    }
    std::string body = n.substr(0, n.size() - static_cast<std::size_t>(d)) + "." +
                       n.substr(n.size() - static_cast<std::size_t>(d));
    return FitNumber(v < 0 && !zero ? "-" : "", body, w);
}

std::string ExactExpo(double v, int w, int d) {
    std::string special;
    if (NotFinite(v, w, special)) {
        return special;
    }
    double magnitude = std::fabs(v);
    std::string n(static_cast<std::size_t>(d), '0');
    int exponent = 0;
    bool zero = true;
    if (magnitude != 0.0) {
        Decimal x = ExactDecimal(magnitude);
        n = RoundDigits(x, d);
        exponent = x.exp10;
        // After a carry the extra last zero is dropped and the exponent raised: 99.5 with two
        // digits goes from 100 to 0.10E+03.
        if (n.size() > static_cast<std::size_t>(d)) {
            n.pop_back();
            ++exponent;
        }
        zero = false;
    }
    std::string expText;
    int absExponent = std::abs(exponent);
    char expSign = exponent < 0 ? '-' : '+';
    // A three-digit exponent takes the place of the letter E, so both forms use four columns, as
    // in E+05 and -120.
    if (absExponent <= 99) {
        expText = std::string("E") + expSign + static_cast<char>('0' + absExponent / 10) +
                  static_cast<char>('0' + absExponent % 10);
    } else if (absExponent <= 999) {
        expText = std::string(1, expSign) + static_cast<char>('0' + absExponent / 100) +
                  static_cast<char>('0' + absExponent / 10 % 10) + static_cast<char>('0' + absExponent % 10);
    } else {
        return Stars(w);
    }
    return FitNumber(v < 0 && !zero ? "-" : "", "0." + n + expText, w);
}

std::string ExactGeneral(double v, int w, int d) {
    std::string special;
    if (NotFinite(v, w, special)) {
        return special;
    }
    double magnitude = std::fabs(v);
    if (magnitude == 0.0) {
        return ExactFixed(0.0, w - 4, std::max(d - 1, 0)) + "    ";
    }
    Decimal x = ExactDecimal(magnitude);
    std::string n = RoundDigits(x, d);
    // A carry can move the value up one power of ten, and the choice must use the rounded value:
    // 9.99999999 with seven digits becomes 10.00000, so k is 2.
    int k = x.exp10 + (n.size() > static_cast<std::size_t>(d) ? 1 : 0);
    if (d > 0 && k >= 0 && k <= d) {
        return ExactFixed(v, w - 4, d - k) + "    ";
    }
    return ExactExpo(v, w, d);
}

// The direct path: one correctly rounded conversion at the field's own precision. It rounds ties to
// even where the listing rounds them away from zero, so a value that may be an exact tie at the
// rounding position goes the exact way; so do the rare shapes the direct path does not cover.

// Whether |v| is exactly halfway between two multiples of 10^-p. With |v| = m 2^q (m odd) that is
// 2 |v| 10^p an odd integer: q = -(p + 1), and for p < 0 also 5^-p dividing m.
bool MayBeTie(double magnitude, int p) {
    // frexp and ldexp give the 53-bit significand as an integer, and removing its trailing zero
    // bits leaves the odd m. For 0.125 and p = 2, m is 1 and q is -3, a tie between 0.12 and 0.13.
    // For 25 and p = -1, q is 0 and 5 divides 25, a tie between 20 and 30.
    int e = 0;
    const double f = std::frexp(magnitude, &e);
    auto m = static_cast<std::uint64_t>(std::ldexp(f, 53));
    // Zero must leave here: it has 64 trailing zero bits, and a shift by 64 is undefined.
    if (m == 0) {
        return false;
    }
    const int zeros = std::countr_zero(m);
    m >>= zeros;
    if (e - 53 + zeros != -(p + 1)) {
        return false;
    }
    for (int i = 0; i < -p; ++i) {
        if (m % 5 != 0) {
            return false;
        }
        m /= 5;
    }
    return true;
}

// Places sign and body right-aligned in w columns, dropping the optional leading zero of "0." when
// one column is short, asterisks when still too wide.
void PlaceNumber(bool minus, std::string_view body, int w, std::string& out) {
    if (static_cast<int>(body.size()) + (minus ? 1 : 0) > w && body.size() > 1 && body[0] == '0' &&
        body[1] == '.') {
        body.remove_prefix(1);
    }
    const int width = static_cast<int>(body.size()) + (minus ? 1 : 0);
    if (width > w) {
        out.assign(static_cast<std::size_t>(std::max(w, 0)), '*');
        return;
    }
    out.assign(static_cast<std::size_t>(w - width), ' ');
    if (minus) {
        out += '-';
    }
    out += body;
}

constexpr int kDirectDigits = 40;  // beyond this many decimals or digits the exact path writes

bool DirectFixed(double v, int w, int d, std::string& out) {
    const double magnitude = std::fabs(v);
    // The comparison is written in the negative so that NaN is refused along with infinity and
    // large values. On false the caller has to use the exact path.
    if (d < 0 || d > kDirectDigits || !(magnitude < 1e30) || MayBeTie(magnitude, d)) {
        return false;
    }
    char buffer[96];
    // At most 30 digits, the point and 40 decimals are written, so the buffer is large enough. The
    // last byte is held back for the point that is added when d is 0.
    auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, magnitude, std::chars_format::fixed, d);
    if (result.ec != std::errc()) {
        return false;
    }
    char* end = result.ptr;
    if (d == 0) {
        *end++ = '.';
    }
    std::string_view body(buffer, static_cast<std::size_t>(end - buffer));
    const bool zero = body.find_first_of("123456789") == std::string_view::npos;
    PlaceNumber(v < 0 && !zero, body, w, out);
    return true;
}

// d significant digits of |v| (no zero), as digits and the exponent of the 0.digits form; false
// where the direct path does not hold.
bool DirectDigits(double magnitude, int d, char* digits, int& exp10) {
    if (d < 1 || d > kDirectDigits || magnitude == 0.0) {
        return false;
    }
    char buffer[96];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, d - 1);
    if (result.ec != std::errc()) {
        return false;
    }
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    // A carry may have lifted the exponent by one, so both rounding positions are checked.
    if (MayBeTie(magnitude, d - 1 - exponent) || MayBeTie(magnitude, d - exponent)) {
        return false;
    }
    digits[0] = text[0];
    if (d > 1) {
        // The point at index 1 is left out, so the remaining d - 1 digits start at index 2.
        std::copy(text.begin() + 2, text.begin() + 1 + d, digits + 1);
    }
    exp10 = exponent + 1;
    return true;
}

void PlaceExpo(bool minus, const char* digits, int d, int exponent, int w, std::string& out) {
    const int magnitude = std::abs(exponent);
    if (magnitude > 999) {
        out.assign(static_cast<std::size_t>(std::max(w, 0)), '*');
        return;
    }
    // Two leading characters, up to kDirectDigits digits and four for the exponent fit here, so
    // callers must keep d within that limit.
    char body[kDirectDigits + 8];
    char* at = body;
    *at++ = '0';
    *at++ = '.';
    at = std::copy(digits, digits + d, at);
    const char sign = exponent < 0 ? '-' : '+';
    if (magnitude <= 99) {
        *at++ = 'E';
        *at++ = sign;
    } else {
        *at++ = sign;
        *at++ = static_cast<char>('0' + magnitude / 100);
    }
    *at++ = static_cast<char>('0' + magnitude / 10 % 10);
    *at++ = static_cast<char>('0' + magnitude % 10);
    PlaceNumber(minus, std::string_view(body, static_cast<std::size_t>(at - body)), w, out);
}

bool DirectExpo(double v, int w, int d, std::string& out) {
    if (!std::isfinite(v) || d < 1 || d > kDirectDigits) {
        return false;
    }
    const double magnitude = std::fabs(v);
    char digits[kDirectDigits];
    int exponent = 0;
    if (magnitude == 0.0) {
        // Zero has no leading digit to scale by, so it is written as d zeros with exponent 0.
        std::fill(digits, digits + d, '0');
    } else if (!DirectDigits(magnitude, d, digits, exponent)) {
        return false;
    }
    PlaceExpo(v < 0 && magnitude != 0.0, digits, d, exponent, w, out);
    return true;
}

bool DirectGeneral(double v, int w, int d, std::string& out) {
    const double magnitude = std::fabs(v);
    // Zero is left to ExactGeneral, which has its own choice of decimals for it.
    if (!std::isfinite(v) || magnitude == 0.0) {
        return false;
    }
    char digits[kDirectDigits];
    int k = 0;
    if (!DirectDigits(magnitude, d, digits, k)) {
        return false;
    }
    // k comes from the text after rounding, so a carry is already counted. The fixed form is
    // converted again from v, and a refusal there sends the whole field to the exact path.
    if (k >= 0 && k <= d) {
        if (!DirectFixed(v, w - 4, d - k, out)) {
            return false;
        }
        out += "    ";
        return true;
    }
    PlaceExpo(v < 0, digits, d, k, w, out);
    return true;
}

}  // namespace

// The direct result is used when that path accepts the value; otherwise the exact one is computed,
// so the caller sees no difference between the two.
std::string FormatFixed(double v, int w, int d) {
    std::string out;
    return DirectFixed(v, w, d, out) ? out : ExactFixed(v, w, d);
}

std::string FormatExpo(double v, int w, int d) {
    std::string out;
    return DirectExpo(v, w, d, out) ? out : ExactExpo(v, w, d);
}

std::string FormatGeneral(double v, int w, int d) {
    std::string out;
    return DirectGeneral(v, w, d, out) ? out : ExactGeneral(v, w, d);
}

// These three skip the direct path, and their text has to agree with that of the functions above.
std::string FormatFixedExact(double v, int w, int d) { return ExactFixed(v, w, d); }
std::string FormatExpoExact(double v, int w, int d) { return ExactExpo(v, w, d); }
std::string FormatGeneralExact(double v, int w, int d) { return ExactGeneral(v, w, d); }

namespace {

std::string FormatText(std::string_view s, int w) {
    if (w < 0) {
        return std::string(s);
    }
    // Text that is too long loses its right end, and text that is too short is moved to the right:
    // AB in A6 is written as four blanks and AB.
    if (s.size() >= static_cast<std::size_t>(w)) {
        return std::string(s.substr(0, static_cast<std::size_t>(w)));
    }
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + std::string(s);
}

// Returns false when the item does not suit the descriptor, which Format reports as BadLayout. An
// integer may go into a real descriptor and is converted, but a real is not accepted by I, and
// text goes only with A.
bool FormatItem(const Desc& desc, const Item& item, std::string& out) {
    switch (desc.op) {
        case Op::Int:
            if (item.kind() != Item::Kind::Integer) {
                return false;
            }
            out = FormatInt(item.integer(), desc.w);
            return true;
        case Op::Fixed:
        case Op::Expo:
        case Op::General: {
            if (item.kind() == Item::Kind::Text) {
                return false;
            }
            double v = item.kind() == Item::Kind::Real ? item.real() : static_cast<double>(item.integer());
            const bool direct = desc.op == Op::Fixed  ? DirectFixed(v, desc.w, desc.d, out)
                                : desc.op == Op::Expo ? DirectExpo(v, desc.w, desc.d, out)
                                                      : DirectGeneral(v, desc.w, desc.d, out);
            if (!direct) {
                out = desc.op == Op::Fixed  ? ExactFixed(v, desc.w, desc.d)
                      : desc.op == Op::Expo ? ExactExpo(v, desc.w, desc.d)
                                            : ExactGeneral(v, desc.w, desc.d);
            }
            return true;
        }
        case Op::Text:
            if (item.kind() != Item::Kind::Text) {
                return false;
            }
            out = FormatText(item.text(), desc.w);
            return true;
        default:
            return false;
    }
}

// One record being built; a skip only moves the column, so a final nX leaves no blanks. The records
// go to a list of strings, or one after the other, each with its line end, into one text.
class RecordBuilder {
public:
    explicit RecordBuilder(std::vector<std::string>& records) : records_(&records) {}
    // Exactly one of records_ and text_ is set, and that decides where Record and End work.
    // Starting at the present size of the text leaves what it already holds untouched.
    explicit RecordBuilder(std::string& text) : text_(&text), start_(text.size()) {}

    void Put(std::string_view s) {
        std::string& record = Record();
        const std::size_t column = start_ + column_;
        // Blanks for an earlier skip are added only now, when something follows it: 5, 3X and 7
        // give 5, three blanks and 7.
        if (column > record.size()) {
            record.append(column - record.size(), ' ');
        }
        if (column == record.size()) {
            record.append(s);
        } else {
            record.replace(column, std::min(s.size(), record.size() - column), s);
        }
        column_ += s.size();
    }
    void Skip(int n) { column_ += static_cast<std::size_t>(std::max(n, 0)); }
    void End() {
        if (records_) {
            records_->push_back(std::move(record_));
            // A string that was moved from has no defined content, so it is cleared before the
            // next record is built in it.
            record_.clear();
        } else {
            *text_ += '\n';
            start_ = text_->size();
        }
        column_ = 0;
        ++ended_;
    }
    long Ended() const { return ended_; }

private:
    std::string& Record() { return records_ ? record_ : *text_; }

    std::vector<std::string>* records_ = nullptr;
    std::string* text_ = nullptr;
    std::string record_;
    std::size_t start_ = 0;  // where the record begins in the text
    std::size_t column_ = 0;
    long ended_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Number input.

std::string WithoutBlanks(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    // Blanks are dropped inside a number as well as around it, so 1 2 in a field reads as 12.
    for (char c : field) {
        if (c != ' ' && c != '\t') {
            out += c;
        }
    }
    return out;
}

bool ParseInteger(std::string_view field, long& value) {
    std::string t = WithoutBlanks(field);
    value = 0;
    // An empty field counts as 0 and succeeds, so a caller that needs a written value has to check
    // for it separately.
    if (t.empty()) {
        return true;
    }
    // from_chars takes a minus sign but not a plus sign.
    std::size_t start = t[0] == '+' ? 1 : 0;
    // Without this test +-5 would be read as -5, since the plus is skipped and from_chars accepts
    // the minus.
    if (start == t.size() || (start == 1 && t[1] == '-')) {
        return false;
    }
    auto result = std::from_chars(t.data() + start, t.data() + t.size(), value);
    // The whole field must be used up: 12a fails, and so does a number beyond the range of long.
    return result.ec == std::errc() && result.ptr == t.data() + t.size();
}

// Rebuilds the field in a form that from_chars understands, so that Fortran spellings of the
// exponent are accepted: 1.5D3 becomes 1.5e3 and 1.5+3 becomes 1.5e+3. A blank field gives 0.
bool ParseReal(std::string_view field, double& value) {
    std::string t = WithoutBlanks(field);
    value = 0.0;
    if (t.empty()) {
        return true;
    }
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    std::string normal;
    if (t[i] == '+' || t[i] == '-') {
        if (t[i] == '-') {
            normal += '-';
        }
        ++i;
    }
    int mantissaDigits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (digit(t[i])) {
            ++mantissaDigits;
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
        normal += t[i];
    }
    // Rejects a lone sign or point, and also words such as nan and inf, which therefore never
    // reach from_chars.
    if (mantissaDigits == 0) {
        return false;
    }
    if (i < t.size()) {
        char c = static_cast<char>(t[i] & ~0x20);
        if (c == 'E' || c == 'D' || c == 'Q') {
            ++i;
        } else if (t[i] != '+' && t[i] != '-') {
            return false;
        }
        normal += 'e';
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            normal += t[i++];
        }
        std::size_t expStart = i;
        for (; i < t.size() && digit(t[i]); ++i) {
            normal += t[i];
        }
        // An exponent needs at least one digit and nothing may follow it, so 1.5E and 1E5X are
        // both errors.
        if (i == expStart || i != t.size()) {
            return false;
        }
    }
    auto result =
        std::from_chars(normal.data(), normal.data() + normal.size(), value, std::chars_format::general);
    // A value outside the range of double, such as 1E999, is reported as a failure and not turned
    // into infinity.
    return result.ec == std::errc() && result.ptr == normal.data() + normal.size();
}

bool ReadField(const Desc& desc, std::string_view record, std::size_t column, Field& field) {
    std::string_view slice;
    // Columns past the end of a short record count as blank, so a missing number reads as 0 and
    // missing text as blanks. A field that is only partly there is read from what exists.
    if (column < record.size()) {
        slice = record.substr(column, static_cast<std::size_t>(desc.w));
    }
    switch (desc.op) {
        case Op::Int:
            field.kind = Item::Kind::Integer;
            return ParseInteger(slice, field.integer);
        case Op::Text:
            field.kind = Item::Kind::Text;
            field.text = std::string(slice);
            // Text is filled up with blanks on the right to its full width, whereas output places
            // short text at the right.
            field.text.append(static_cast<std::size_t>(desc.w) - slice.size(), ' ');
            return true;
        default:
            field.kind = Item::Kind::Real;
            // The decimals of the descriptor play no part in reading: 1250 under F10.3 is 1250.
            return ParseReal(slice, field.real);
    }
}

bool IsListSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

}  // namespace

namespace {

// Walks the descriptors and uses one item at each data descriptor. When items remain at the end of
// the list, the record is closed and the walk goes back to reversion.
Status Format(std::string_view layout, std::span<const Item> items, RecordBuilder& record,
              std::span<const Count> counts) {
    const FlatLayout* parsed = ParsedLayout(layout, counts);
    if (!parsed) {
        return Status::BadLayout;
    }
    const FlatLayout& flat = *parsed;
    std::size_t next = 0;
    std::size_t index = 0;
    std::string text;
    for (;;) {
        if (index == flat.descs.size()) {
            record.End();
            // This test comes after the record is closed, so a layout made only of literals is
            // written once even with no items.
            if (next == items.size()) {
                return Status::Ok;
            }
            if (!flat.dataAfterReversion) {
                return Status::BadLayout;
            }
            index = flat.reversion;
            continue;
        }
        const Desc& desc = flat.descs[index++];
        if (desc.IsData()) {
            // Items can run out in the middle of a layout. Literals up to the next data descriptor
            // are still written: (I3,' X',I3) with the single item 5 gives the 5 and the X.
            if (next == items.size()) {
                record.End();
                return Status::Ok;
            }
            if (!FormatItem(desc, items[next++], text)) {
                return Status::BadLayout;
            }
            record.Put(text);
        } else if (desc.op == Op::Slash) {
            record.End();
        } else if (desc.op == Op::Skip) {
            record.Skip(desc.w);
        } else {
            record.Put(desc.literal);
        }
    }
}

}  // namespace

// After a failure the records completed before it remain in the list; FormatRecordsInto takes its
// partial text back instead.
Status FormatRecords(std::string_view layout, std::span<const Item> items, std::vector<std::string>& records,
                     std::span<const Count> counts) {
    RecordBuilder record(records);
    return Format(layout, items, record, counts);
}

Status FormatRecordsInto(std::string_view layout, std::span<const Item> items, std::string& text, long& count,
                         std::span<const Count> counts) {
    // The length is noted so that a failure can cut the text back to what the caller passed in.
    const std::size_t size = text.size();
    RecordBuilder record(text);
    const Status status = Format(layout, items, record, counts);
    if (status != Status::Ok) {
        text.resize(size);
        count = 0;
        return status;
    }
    count = record.Ended();
    return Status::Ok;
}

Status FormatRecords(std::string_view layout, std::initializer_list<Item> items,
                     std::vector<std::string>& records, std::initializer_list<Count> counts) {
    return FormatRecords(layout, std::span<const Item>(items.begin(), items.size()), records,
                         std::span<const Count>(counts.begin(), counts.size()));
}

// count decides when reading stops, not the length of the layout. One record is read even when
// count is 0, and after a failure fields holds what was read before it.
Status ReadFields(std::string_view layout, std::size_t count, RecordSource& source,
                  std::vector<Field>& fields, std::span<const Count> counts) {
    fields.clear();
    const FlatLayout* parsed = ParsedLayout(layout, counts);
    if (!parsed) {
        return Status::BadLayout;
    }
    const FlatLayout& flat = *parsed;
    std::string record;
    Status status = source.NextRecord(record);
    if (status != Status::Ok) {
        return status;
    }
    std::size_t column = 0;
    std::size_t index = 0;
    for (;;) {
        if (index == flat.descs.size()) {
            // Slashes after the last field are still carried out before this point is reached:
            // (I5/) with one field takes two records from the source.
            if (fields.size() == count) {
                return Status::Ok;
            }
            if (!flat.dataAfterReversion) {
                return Status::BadLayout;
            }
            if ((status = source.NextRecord(record)) != Status::Ok) {
                return status;
            }
            column = 0;
            index = flat.reversion;
            continue;
        }
        const Desc& desc = flat.descs[index++];
        if (desc.IsData()) {
            // Descriptors left over once count is reached are ignored: (4I5) with a count of 3
            // does not look at columns 16 to 20.
            if (fields.size() == count) {
                return Status::Ok;
            }
            if (desc.op == Op::Text && desc.w < 0) {
                return Status::BadLayout;
            }
            Field field;
            if (!ReadField(desc, record, column, field)) {
                return Status::BadField;
            }
            fields.push_back(std::move(field));
            // The column moves by the full width even if the record was shorter, so later fields
            // keep their places.
            column += static_cast<std::size_t>(desc.w);
        } else if (desc.op == Op::Slash) {
            if ((status = source.NextRecord(record)) != Status::Ok) {
                return status;
            }
            column = 0;
        } else if (desc.op == Op::Skip) {
            column += static_cast<std::size_t>(desc.w);
        } else {
            // Quoted text has no meaning when reading, so a layout containing it is refused once
            // the walk reaches it.
            return Status::BadLayout;
        }
    }
}

// Reads values parted by blanks, tabs or commas, going on to further records until count values
// are found. Values left on the last record are dropped, and with count 0 no record is read.
Status ReadList(std::size_t count, Item::Kind kind, RecordSource& source, std::vector<Field>& fields) {
    fields.clear();
    if (kind == Item::Kind::Text) {
        return Status::BadLayout;
    }
    std::string record;
    while (fields.size() < count) {
        Status status = source.NextRecord(record);
        if (status != Status::Ok) {
            return status;
        }
        std::size_t i = 0;
        while (fields.size() < count) {
            // A run of separators counts as one, so 1,,2 holds two values and no empty one between
            // them.
            while (i < record.size() && IsListSeparator(record[i])) {
                ++i;
            }
            if (i == record.size()) {
                break;
            }
            std::size_t start = i;
            while (i < record.size() && !IsListSeparator(record[i])) {
                ++i;
            }
            std::string_view token(record.data() + start, i - start);
            Field field;
            field.kind = kind;
            bool ok = kind == Item::Kind::Integer ? ParseInteger(token, field.integer)
                                                  : ParseReal(token, field.real);
            if (!ok) {
                return Status::BadField;
            }
            fields.push_back(std::move(field));
        }
    }
    return Status::Ok;
}

// Starts with one blank, gives integers 11 columns and reals the form G15.7, and adds text as it
// is, with no separator of its own.
std::string ListRecord(std::span<const Item> items) {
    std::string record = " ";
    for (const Item& item : items) {
        switch (item.kind()) {
            case Item::Kind::Text:
                record += item.text();
                break;
            case Item::Kind::Integer:
                record += FormatInt(item.integer(), 11);
                break;
            case Item::Kind::Real:
                record += FormatGeneral(item.real(), 15, 7);
                break;
        }
    }
    // Removes the blanks that the fixed form of G leaves at the end of a last number; a record of
    // blanks alone becomes empty.
    while (!record.empty() && record.back() == ' ') {
        record.pop_back();
    }
    return record;
}

std::string ListRecord(std::initializer_list<Item> items) {
    return ListRecord(std::span<const Item>(items.begin(), items.size()));
}

}  // namespace recio
