// The record library's conventions. Every expected record is worked out by hand from the layout and
// the conventions stated in RecordIO.h (column counts, rounding half away from zero on the exact value).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "solver/ChannelTable.h"
#include "solver/RecordIO.h"
#include "solver/tests/TestFolder.h"

namespace {

using recio::Count;
using recio::Field;
using recio::Item;
using recio::Status;

struct OutputCase {
    const char* name;
    const char* layout;
    std::vector<Item> items;
    std::vector<Count> counts;
    std::vector<std::string> expected;
};

std::vector<OutputCase> OutputCases() {
    std::vector<Item> thirteen = {1};
    for (int i = 1; i <= 12; ++i) {
        thirteen.emplace_back(static_cast<float>(i));
    }
    const std::string row1 = "    1       0.1000E+01  0.2000E+01  0.3000E+01  0.4000E+01  0.5000E+01";
    const std::string row2 = "            0.6000E+01  0.7000E+01  0.8000E+01  0.9000E+01  0.1000E+02";
    const std::string row3 = "            0.1100E+02  0.1200E+02";
    return {
        // 22.222221 as a float is 22.2222213..., six digits 0.222222.
        {"IntegerAndExponent", "(I10,3E14.6)", {2, 22.222221f}, {}, {"         2  0.222222E+02"}},
        {"NegativeExponentFillsField", "(E12.5)", {-12.5f}, {}, {"-0.12500E+02"}},
        // 0.125 is exact in binary: a true tie, rounded away from zero.
        {"FixedTieAwayFromZero", "(F5.2)", {0.125}, {}, {" 0.13"}},
        {"NegativeFixedTie", "(F5.2)", {-0.125}, {}, {"-0.13"}},
        {"ExponentTieAwayFromZero", "(E10.2)", {0.125}, {}, {"  0.13E+00"}},
        {"FixedNoDecimalsTie", "(F3.0,F4.0)", {2.5, -2.5}, {}, {" 3. -3."}},
        {"RoundedToZeroHasNoSign", "(F6.1,E11.3)", {-0.04, -0.0}, {}, {"   0.0  0.000E+00"}},
        {"ShortFieldDropsLeadingZero", "(F3.2,E9.3)", {0.5, -0.5}, {}, {".50-.500E+00"}},
        {"TooNarrowIsAsterisks",
         "(F4.1,I3,E10.4,E8.4)",
         {12345.0, 1234, 1.0, 1.0},
         {},
         {"*******0.1000E+01********"}},
        {"ExponentCarry", "(E11.4)", {9.99996}, {}, {" 0.1000E+02"}},
        {"ThreeDigitExponent", "(E12.4)", {1.0e-120}, {}, {"  0.1000-119"}},
        {"ZeroInExponentForm", "(E10.3)", {0.0f}, {}, {" 0.000E+00"}},
        {"TextCutAndRightAligned", "(A5,A8,A)", {"abcdefg", "abc", "xy"}, {}, {"abcde     abcxy"}},
        {"FinalSkipWritesNothing", "(1X,I5,5X)", {7}, {}, {"     7"}},
        {"TrailingLiteralsUpToNextItem", "(1X,I4,' ABC',I4,' DEF')", {1}, {}, {"    1 ABC"}},
        {"LiteralWithQuote", "('IT''S',I2)", {5}, {}, {"IT'S 5"}},
        {"LeadingSlashes",
         "(//10X,'NUMERO DE PROBLEMAS= ',I5)",
         {0},
         {},
         {"", "", "          NUMERO DE PROBLEMAS=     0"}},
        {"TrailingSlashesAfterLastItem", "(A3////)", {"abc"}, {}, {"abc", "", "", "", ""}},
        {"RepeatGroupOverRecords", "(1X,I4,5X,5E12.4,11(/,10X,5E12.4))", thirteen, {}, {row1, row2, row3}},
        {"ReversionToWholeLayout",
         "(1X,3I4)",
         {1, 2, 3, 4, 5, 6, 7},
         {},
         {"    1   2   3", "    4   5   6", "    7"}},
        {"ReversionToLastGroup", "(1X,'H',2(I3))", {1, 2, 3, 4, 5}, {}, {" H  1  2", "  3  4", "  5"}},
        {"RunTimeCount",
         "(1X,I4,<NDIME>('     K=',E15.2))",
         {1, 1.5f, 2.5f},
         {{"NDIME", 2}},
         {"    1     K=       0.15E+01     K=       0.25E+01"}},
        {"RunTimeCountZero", "(3X,I4,4X,<NNCON>(I4,1X))", {5}, {{"NNCON", 0}}, {"      5"}},
        {"NoItems", "(I5)", {}, {}, {""}},
        // The steady material echo: the literal after the last value is written, the next value is not.
        {"LiteralBeforeMissingItem",
         "(5X,' ALPHA=',E15.2,'   ROr=',E15.2,'   ROc=',E15.2/)",
         {0.0f, 0.0f},
         {},
         {"      ALPHA=       0.00E+00   ROr=       0.00E+00   ROc="}},
        // Gw.d: F(w-4).(d-k) and four blanks inside [0.1, 10**d), else Ew.d.
        {"GeneralForms",
         "(G15.7,G15.7,G15.7,G15.7)",
         {1.5f, 0.0f, 1.0e-5, 12345678.0},
         {},
         {"   1.500000       0.000000      0.1000000E-04  0.1234568E+08"}},
    };
}

class OutputConventions : public testing::TestWithParam<OutputCase> {};

TEST_P(OutputConventions, WritesRecordsByHand) {
    const OutputCase& c = GetParam();
    std::vector<std::string> records;
    ASSERT_EQ(recio::FormatRecords(c.layout, c.items, records, c.counts), Status::Ok);
    EXPECT_EQ(records, c.expected);

    // Into one text, after what it held, each record with its line end; the layout's text from
    // another place, as a channel's caller may build it, reads the same.
    std::string joined;
    for (const std::string& record : c.expected) {
        joined += record + "\n";
    }
    const std::string elsewhere(c.layout);
    for (std::string_view layout : {std::string_view(c.layout), std::string_view(elsewhere)}) {
        std::string text = "before\n";
        long count = -1;
        ASSERT_EQ(recio::FormatRecordsInto(layout, c.items, text, count, c.counts), Status::Ok);
        EXPECT_EQ(text, "before\n" + joined);
        EXPECT_EQ(count, static_cast<long>(c.expected.size()));
    }
}

// A layout that fails leaves the text as it was; the next layout of the same text place is its own.
TEST(RecordIO, FormattingIntoATextKeepsItOnAFailure) {
    std::string text = "kept\n";
    long count = -1;
    const std::vector<Item> items = {1, 2};
    EXPECT_EQ(recio::FormatRecordsInto("(I5,", items, text, count), Status::BadLayout);
    EXPECT_EQ(recio::FormatRecordsInto("(I5,A3)", items, text, count), Status::BadLayout);
    EXPECT_EQ(text, "kept\n");
    EXPECT_EQ(count, 0);
    std::string layout = "(I3)";
    ASSERT_EQ(recio::FormatRecordsInto(layout, items, text, count), Status::Ok);
    layout = "(I4)";  // the same place, another layout
    ASSERT_EQ(recio::FormatRecordsInto(layout, items, text, count), Status::Ok);
    EXPECT_EQ(text, "kept\n  1\n  2\n   1\n   2\n");
}

INSTANTIATE_TEST_SUITE_P(RecordIO, OutputConventions, testing::ValuesIn(OutputCases()),
                         [](const testing::TestParamInfo<OutputCase>& info) { return info.param.name; });

// The direct formatter against the exact decimal expansion, over values that sit where a shortcut
// could go wrong: exact ties at the rounding position (which go away from zero, not to even), values
// one ulp either side of them, carries into a new power of ten, zeros of both signs, the extremes of
// the range, non-finite values and fields too narrow for the value.
TEST(RecordIO, DirectFormattingMatchesTheExactExpansion) {
    std::vector<double> values = {0.0,
                                  0.125,
                                  0.375,
                                  0.5,
                                  1.5,
                                  2.5,
                                  12.5,
                                  0.05,
                                  0.15,
                                  0.25,
                                  0.45,
                                  9.5,
                                  9.95,
                                  9.995,
                                  99.5,
                                  999.5,
                                  0.0095,
                                  0.00095,
                                  0.995,
                                  1.0,
                                  10.0,
                                  100.0,
                                  12345.0,
                                  1234.5,
                                  125.0,
                                  1.0 / 3.0,
                                  2.0 / 3.0,
                                  3.14159265358979,
                                  1e-5,
                                  4.9e-324,
                                  2.2250738585072014e-308,
                                  1.7976931348623157e308,
                                  1e100,
                                  1e-100,
                                  1e99,
                                  9.9999999e99,
                                  1e-99,
                                  0.099999999,
                                  0.1,
                                  1e15,
                                  123456789.0,
                                  9.999999999e9,
                                  0.1 + 0.2,
                                  7.0e22,
                                  5.0e-7,
                                  2.5e-3};
    const std::size_t base = values.size();
    for (std::size_t i = 1; i < base; ++i) {
        values.push_back(std::nextafter(values[i], 0.0));
        values.push_back(std::nextafter(values[i], 1e308));
    }
    for (std::size_t i = 0, n = values.size(); i < n; ++i) {
        values.push_back(-values[i]);
    }
    values.push_back(std::numeric_limits<double>::infinity());
    values.push_back(-std::numeric_limits<double>::infinity());
    values.push_back(std::numeric_limits<double>::quiet_NaN());
    const std::pair<int, int> fields[] = {{1, 0},  {3, 2},  {4, 0},  {5, 0},  {5, 2},   {6, 1},   {8, 3},
                                          {10, 4}, {12, 5}, {15, 7}, {15, 8}, {20, 12}, {25, 16}, {40, 20}};
    for (double v : values) {
        for (auto [w, d] : fields) {
            SCOPED_TRACE(testing::Message()
                         << std::hexfloat << v << std::defaultfloat << " w=" << w << " d=" << d);
            EXPECT_EQ(recio::FormatFixed(v, w, d), recio::FormatFixedExact(v, w, d));
            EXPECT_EQ(recio::FormatExpo(v, w, d), recio::FormatExpoExact(v, w, d));
            EXPECT_EQ(recio::FormatGeneral(v, w, d), recio::FormatGeneralExact(v, w, d));
        }
    }
}

TEST(RecordIO, ListDirectedRecords) {
    EXPECT_EQ(recio::ListRecord({"ERROR EN LECTURA DE DATOS ", 0}), " ERROR EN LECTURA DE DATOS           0");
    EXPECT_EQ(recio::ListRecord({1.5f}), "    1.500000");
    EXPECT_EQ(recio::ListRecord({-22.222221f}), "   -22.22222");
    EXPECT_EQ(recio::ListRecord({1.0e-5}), "   0.1000000E-04");
}

TEST(RecordIO, LayoutAndItemMistakesAreReported) {
    std::vector<std::string> records;
    EXPECT_EQ(recio::FormatRecords("(I5", {1}, records), Status::BadLayout);
    EXPECT_EQ(recio::FormatRecords("(I5)", {1.5f}, records), Status::BadLayout);
    EXPECT_EQ(recio::FormatRecords("(F5.1)", {"text"}, records), Status::BadLayout);
    EXPECT_EQ(recio::FormatRecords("(<N>I5)", {1}, records), Status::BadLayout);  // unknown count
    EXPECT_EQ(recio::FormatRecords("(I5,2('x'))", {1, 2}, records),
              Status::BadLayout);  // reversion without data
    EXPECT_EQ(recio::FormatRecords("(Q5)", {1}, records), Status::BadLayout);
}

struct InputCase {
    const char* name;
    const char* layout;
    std::vector<std::string> records;
    std::size_t count;
    Status status;
    std::vector<double> values;  // integers and reals alike
};

std::vector<InputCase> InputCases() {
    return {
        {"FaceValueWithoutPoint", "(F10.3)", {"       100"}, 1, Status::Ok, {100.0}},
        {"DExponent", "(E15.5)", {"1.5D2"}, 1, Status::Ok, {150.0}},
        {"SignedExponentWithoutLetter", "(E15.5)", {"  1.5-02"}, 1, Status::Ok, {0.015}},
        {"EExponentLowerCase", "(E15.5)", {"   -2.5e+1"}, 1, Status::Ok, {-25.0}},
        {"BlankFieldIsZero", "(I5,F10.5)", {""}, 2, Status::Ok, {0.0, 0.0}},
        {"BlanksInsideIgnored", "(I5)", {"  1 2"}, 1, Status::Ok, {12.0}},
        {"IntegerDigitsUnderF", "(I5,5F10.5)", {"    3        12"}, 2, Status::Ok, {3.0, 12.0}},
        {"ColumnsBeyondLayoutIgnored",
         "(1X,I4,3X,I1,F10.5)",
         {"    4   1    20.00000"},
         3,
         Status::Ok,
         {4, 1, 20.0}},
        {"OnlyTheItemsAreConverted",
         "(13I5)",
         {"    4    2    2    1    4    1    2    2    1  abc"},
         9,
         Status::Ok,
         {4, 2, 2, 1, 4, 1, 2, 2, 1}},
        {"ReversionReadsNextRecord",
         "(1X,3I4)",
         {"    1   2   3", "    4   5"},
         5,
         Status::Ok,
         {1, 2, 3, 4, 5}},
        {"SlashReadsNextRecord", "(I5/10X,I5)", {"    7", "              8"}, 2, Status::Ok, {7, 8}},
        {"LetterInInteger", "(I5)", {"   1a"}, 1, Status::BadField, {}},
        {"TwoSigns", "(I5)", {"  +-3"}, 1, Status::BadField, {}},
        {"ExponentWithoutDigits", "(E10.3)", {"    1.5E"}, 1, Status::BadField, {}},
        {"SignOnly", "(F10.3)", {"         -"}, 1, Status::BadField, {}},
        {"IntegerOverflow", "(I30)", {"123456789012345678901234567890"}, 1, Status::BadField, {}},
        {"RealOverflow", "(E15.5)", {"1.0E999"}, 1, Status::BadField, {}},
        {"RunsOutOfRecords", "(I5/I5)", {"    1"}, 2, Status::EndOfFile, {}},
    };
}

class InputConventions : public testing::TestWithParam<InputCase> {};

TEST_P(InputConventions, ReadsFieldsByColumn) {
    const InputCase& c = GetParam();
    recio::StringSource source(c.records);
    std::vector<Field> fields;
    ASSERT_EQ(recio::ReadFields(c.layout, c.count, source, fields), c.status);
    if (c.status != Status::Ok) {
        return;
    }
    ASSERT_EQ(fields.size(), c.values.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        double value =
            fields[i].kind == Item::Kind::Integer ? static_cast<double>(fields[i].integer) : fields[i].real;
        EXPECT_DOUBLE_EQ(value, c.values[i]) << "field " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(RecordIO, InputConventions, testing::ValuesIn(InputCases()),
                         [](const testing::TestParamInfo<InputCase>& info) { return info.param.name; });

TEST(RecordIO, TextFieldsKeepTheirColumns) {
    recio::StringSource source({"ab"});
    std::vector<Field> fields;
    ASSERT_EQ(recio::ReadFields("(A5)", 1, source, fields), Status::Ok);
    EXPECT_EQ(fields[0].text, "ab   ");
}

TEST(RecordIO, FreeFormatTakesAsManyRecordsAsNeeded) {
    recio::StringSource source({"  4, 7", " 3 9", "   11"});
    std::vector<Field> fields;
    ASSERT_EQ(recio::ReadList(3, Item::Kind::Integer, source, fields), Status::Ok);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].integer, 4);
    EXPECT_EQ(fields[1].integer, 7);
    EXPECT_EQ(fields[2].integer, 3);
    // The rest of the last record read (the 9) is dropped: the next read starts with a new record.
    ASSERT_EQ(recio::ReadList(1, Item::Kind::Integer, source, fields), Status::Ok);
    EXPECT_EQ(fields[0].integer, 11);

    recio::StringSource bad({" 1 x 3"});
    EXPECT_EQ(recio::ReadList(3, Item::Kind::Integer, bad, fields), Status::BadField);
    recio::StringSource reals({"1.5,2e3"});
    ASSERT_EQ(recio::ReadList(2, Item::Kind::Real, reals, fields), Status::Ok);
    EXPECT_DOUBLE_EQ(fields[1].real, 2000.0);
}

// ---- channels -----------------------------------------------------------------------------------

using recio::Access;
using recio::ChannelTable;
using recio::Disposition;
using recio::Form;

TEST(ChannelTable, FormattedRecordsRoundTripWithLfAndReadCrLf) {
    solvertest::TempFolder folder;
    ChannelTable channels;
    ASSERT_EQ(channels.Open(6, folder / "out.txt", Form::Formatted, Access::Write), Status::Ok);
    ASSERT_EQ(channels.Write(6, "(I5,F8.2/A)", {12, 3.25f, "end"}), Status::Ok);
    ASSERT_EQ(channels.Close(6, Disposition::Keep), Status::Ok);
    EXPECT_EQ(solvertest::ReadFile(folder / "out.txt"), "   12    3.25\nend\n");

    solvertest::WriteFile(folder / "in.txt", "   12    3.25\r\nend\r\n");
    ASSERT_EQ(channels.Open(5, folder / "in.txt", Form::Formatted, Access::Read), Status::Ok);
    std::vector<Field> fields;
    ASSERT_EQ(channels.Read(5, "(I5,F8.2)", 2, fields), Status::Ok);
    EXPECT_EQ(fields[0].integer, 12);
    EXPECT_DOUBLE_EQ(fields[1].real, 3.25);
    std::string peeked;
    ASSERT_EQ(channels.PeekRecord(5, peeked), Status::Ok);
    EXPECT_EQ(peeked, "end");
    ASSERT_EQ(channels.Read(5, "(A10)", 1, fields), Status::Ok);
    EXPECT_EQ(fields[0].text, "end       ");  // no CR in the record
    EXPECT_EQ(channels.Read(5, "(A10)", 1, fields), Status::EndOfFile);
    EXPECT_EQ(channels.RecordNumber(5), 2);
}

TEST(ChannelTable, RecordsLongerThanTheLimitAreRefused) {
    solvertest::TempFolder folder;
    const std::string exact(255, 'a');
    solvertest::WriteFile(folder / "names", exact + "\r\n" + std::string(256, 'b') + "\n" + "c\n");
    ChannelTable channels;
    ASSERT_EQ(channels.Open(2, folder / "names", Form::Formatted, Access::Read, 255), Status::Ok);
    std::vector<Field> fields;
    ASSERT_EQ(channels.Read(2, "(A255)", 1, fields), Status::Ok);
    EXPECT_EQ(fields[0].text, exact);
    EXPECT_EQ(channels.Read(2, "(A255)", 1, fields), Status::RecordTooLong);
    // The refused record is consumed whole: the next read does not get its tail as a new path.
    ASSERT_EQ(channels.Read(2, "(A1)", 1, fields), Status::Ok);
    EXPECT_EQ(fields[0].text, "c");
}

TEST(ChannelTable, MissingInputIsNotCreated) {
    solvertest::TempFolder folder;
    ChannelTable channels;
    EXPECT_EQ(channels.Open(5, folder / "missing.tkq", Form::Formatted, Access::Read), Status::NoFile);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.tkq"));
    EXPECT_FALSE(channels.IsOpen(5));
    std::vector<Field> fields;
    EXPECT_EQ(channels.Read(5, "(I5)", 1, fields), Status::NotOpen);
    EXPECT_EQ(channels.Write(7, "(I5)", {1}), Status::NotOpen);
}

TEST(ChannelTable, UnformattedRecordsAreSequentialWithRewind) {
    solvertest::TempFolder folder;
    ChannelTable channels;
    ASSERT_EQ(channels.Open(1, folder / "TEMP1.TMP", Form::Unformatted, Access::Scratch), Status::Ok);
    const float matrix[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    const std::int16_t count = 7;
    ASSERT_EQ(channels.WriteRecord(1, {recio::Bytes(matrix)}), Status::Ok);
    ASSERT_EQ(channels.WriteRecord(1, {recio::Bytes(count), recio::Bytes(matrix)}), Status::Ok);
    ASSERT_EQ(channels.WriteRecord(1, {recio::Bytes(count)}), Status::Ok);

    ASSERT_EQ(channels.Rewind(1), Status::Ok);
    float back[4] = {};
    ASSERT_EQ(channels.ReadRecord(1, {recio::BytesOf(back)}), Status::Ok);
    EXPECT_EQ(back[3], 4.0f);
    std::int16_t n = 0;
    ASSERT_EQ(channels.ReadRecord(1, {recio::BytesOf(n)}), Status::Ok);  // the rest of the record is skipped
    EXPECT_EQ(n, 7);
    EXPECT_EQ(channels.ReadRecord(1, {recio::BytesOf(back)}), Status::ShortRecord);
    EXPECT_EQ(channels.ReadRecord(1, {recio::BytesOf(n)}), Status::EndOfFile);

    // A write after a rewind ends the data there: the records of before are gone.
    ASSERT_EQ(channels.Rewind(1), Status::Ok);
    ASSERT_EQ(channels.WriteRecord(1, {recio::Bytes(count)}), Status::Ok);
    ASSERT_EQ(channels.Rewind(1), Status::Ok);
    ASSERT_EQ(channels.ReadRecord(1, {recio::BytesOf(n)}), Status::Ok);
    EXPECT_EQ(channels.ReadRecord(1, {recio::BytesOf(n)}), Status::EndOfFile);
}

// Views of small records come from the file: each view holds its record's bytes, the end of the data
// is EndOfFile, and a view after a write sees what was written.
TEST(ChannelTable, RecordViewsReadTheRecordsInSequence) {
    solvertest::TempFolder folder;
    ChannelTable channels;
    ASSERT_EQ(channels.Open(1, folder / "TEMP1.TMP", Form::Unformatted, Access::Scratch), Status::Ok);
    const std::int16_t values[3] = {5, -6, 7};
    ASSERT_EQ(channels.WriteRecord(1, {recio::Bytes(values)}), Status::Ok);
    ASSERT_EQ(channels.WriteRecord(1, {}), Status::Ok);  // an empty record
    ASSERT_EQ(channels.Rewind(1), Status::Ok);
    std::span<const std::byte> bytes;
    ASSERT_EQ(channels.ReadRecordView(1, bytes), Status::Ok);
    ASSERT_EQ(bytes.size(), sizeof values);
    std::int16_t back[3] = {};
    std::memcpy(back, bytes.data(), sizeof back);
    EXPECT_EQ(back[1], -6);
    ASSERT_EQ(channels.ReadRecordView(1, bytes), Status::Ok);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(channels.ReadRecordView(1, bytes), Status::EndOfFile);
    ASSERT_EQ(channels.WriteRecord(1, {recio::Bytes(values[2])}), Status::Ok);
    ASSERT_EQ(channels.Rewind(1), Status::Ok);
    ASSERT_EQ(channels.ReadRecord(1, {recio::BytesOf(back)}), Status::Ok);
    ASSERT_EQ(channels.ReadRecordView(1, bytes), Status::Ok);
    ASSERT_EQ(channels.ReadRecordView(1, bytes), Status::Ok);
    ASSERT_EQ(bytes.size(), sizeof values[2]);
    EXPECT_EQ(channels.RecordNumber(1), 3);
    EXPECT_EQ(channels.ReadRecordView(7, bytes), Status::NotOpen);
}

// A scratch channel of more than a mebibyte read through a second time: the element arrays of a
// transient run, read back at every step. Every pass must give what was written, a write in the
// middle of the data must end them there, and the file must hold exactly the records as documented
// (byte count, bytes, byte count) whichever way the reads were served.
TEST(ChannelTable, LargeScratchReadManyTimesKeepsItsRecordsAndItsFile) {
    solvertest::TempFolder folder;
    ChannelTable channels;
    ASSERT_EQ(channels.Open(3, folder / "TEMP3.TMP", Form::Unformatted, Access::Scratch), Status::Ok);
    constexpr int kWords = 8192;  // 32 KiB a record; 40 records pass the mebibyte
    auto record = [](int tag) {
        std::vector<std::int32_t> words(kWords);
        for (int i = 0; i < kWords; ++i) words[static_cast<std::size_t>(i)] = tag * 100000 + i;
        return words;
    };
    auto write = [&](int tag) {
        const std::vector<std::int32_t> words = record(tag);
        return channels.WriteRecord(3, {std::as_bytes(std::span(words))});
    };
    std::vector<int> tags;  // the records the channel holds, in order
    for (int tag = 1; tag <= 40; ++tag) {
        ASSERT_EQ(write(tag), Status::Ok);
        tags.push_back(tag);
    }
    auto readAll = [&](const char* pass) {
        ASSERT_EQ(channels.Rewind(3), Status::Ok) << pass;
        std::vector<std::int32_t> back(kWords);
        for (int tag : tags) {
            ASSERT_EQ(channels.ReadRecord(3, {std::as_writable_bytes(std::span(back))}), Status::Ok) << pass;
            ASSERT_EQ(back, record(tag)) << pass << ", record " << tag;
        }
        EXPECT_EQ(channels.ReadRecord(3, {std::as_writable_bytes(std::span(back))}), Status::EndOfFile)
            << pass;
    };
    // The same records as views of their bytes, without a copy where the channel holds them.
    auto viewAll = [&](const char* pass) {
        ASSERT_EQ(channels.Rewind(3), Status::Ok) << pass;
        for (int tag : tags) {
            std::span<const std::byte> bytes;
            ASSERT_EQ(channels.ReadRecordView(3, bytes), Status::Ok) << pass;
            const std::vector<std::int32_t> words = record(tag);
            ASSERT_EQ(bytes.size(), words.size() * sizeof(std::int32_t)) << pass;
            ASSERT_TRUE(std::equal(bytes.begin(), bytes.end(), std::as_bytes(std::span(words)).begin()))
                << pass << ", record " << tag;
        }
        std::span<const std::byte> bytes;
        EXPECT_EQ(channels.ReadRecordView(3, bytes), Status::EndOfFile) << pass;
    };
    readAll("first pass");
    viewAll("first views");
    readAll("second pass");
    viewAll("second views");
    readAll("third pass");

    // Part of a record, a read of more than a record holds, then a write after the third record.
    ASSERT_EQ(channels.Rewind(3), Status::Ok);
    std::int32_t first = 0;
    ASSERT_EQ(channels.ReadRecord(3, {recio::BytesOf(first)}), Status::Ok);
    EXPECT_EQ(first, 100000);
    std::vector<std::int32_t> tooMany(kWords + 1);
    EXPECT_EQ(channels.ReadRecord(3, {std::as_writable_bytes(std::span(tooMany))}), Status::ShortRecord);
    std::vector<std::int32_t> third(kWords);
    ASSERT_EQ(channels.ReadRecord(3, {std::as_writable_bytes(std::span(third))}), Status::Ok);
    EXPECT_EQ(third, record(3));
    ASSERT_EQ(write(77), Status::Ok);
    ASSERT_EQ(write(78), Status::Ok);
    tags = {1, 2, 3, 77, 78};
    readAll("after the write");
    // Reads to the end, then a write there: the data grow again.
    ASSERT_EQ(write(79), Status::Ok);
    tags.push_back(79);
    readAll("after the append");
    viewAll("views after the append");

    ASSERT_EQ(channels.Close(3, Disposition::Keep), Status::Ok);
    EXPECT_FALSE(channels.WriteFailed());
    std::string expected;
    for (int tag : tags) {
        const std::vector<std::int32_t> words = record(tag);
        const std::uint32_t length = kWords * sizeof(std::int32_t);
        expected.append(reinterpret_cast<const char*>(&length), sizeof length);
        expected.append(reinterpret_cast<const char*>(words.data()), length);
        expected.append(reinterpret_cast<const char*>(&length), sizeof length);
    }
    // The file may keep bytes beyond the data's end from before the write in the middle; the data
    // themselves come first.
    const std::string file = solvertest::ReadFile(folder / "TEMP3.TMP");
    ASSERT_GE(file.size(), expected.size());
    EXPECT_TRUE(file.compare(0, expected.size(), expected) == 0);
}

TEST(ChannelTable, CloseKeepsOrDeletesTheFile) {
    solvertest::TempFolder folder;
    ChannelTable channels;
    ASSERT_EQ(channels.Open(3, folder / "keep", Form::Unformatted, Access::Scratch), Status::Ok);
    ASSERT_EQ(channels.Open(4, folder / "delete", Form::Unformatted, Access::Scratch), Status::Ok);
    channels.Close(3, Disposition::Keep);
    channels.Close(4, Disposition::Delete);
    EXPECT_TRUE(std::filesystem::exists(folder / "keep"));
    EXPECT_FALSE(std::filesystem::exists(folder / "delete"));
    EXPECT_FALSE(channels.WriteFailed());
}

}  // namespace
