// The project-file reader of FEM_Base: the file is taken apart line by line and token by token, each
// section filling its members of the model and building its element objects. The long sections
// (elements, coordinates, prescribed temperatures, point fluxes) are parsed in fixed blocks of lines on
// the core's threads and then taken in line order on the caller's thread (ReadRecords), where every
// check that looks at an earlier line is made and every question asked: a file is accepted or refused,
// with the same text and line, as read line by line.
//
// The file is edited by hand and comes from older versions, so every count, number and node is
// checked before it is used: a refusal sets the problem's error flag and a string-table text, and no
// value is ever stored outside its table. Lines are read whole, whatever their length, with LF or
// CR LF ends; the tokens and numbers are read by core/ProjectTokens.h, the one reading PreQuorl's
// reader shares, so that both programs accept and refuse the same lines.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/CLocale.h"
#include "core/ElementTypes.h"
#include "core/FemBase.h"
#include "core/ProjectLines.h"
#include "core/ProjectTokens.h"
#include "core/WorkerPool.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace {

// String-table texts of the reader.
constexpr unsigned kNoMaterial = 150;
constexpr unsigned kNoNode = 151;
constexpr unsigned kNoElement = 152;
constexpr unsigned kNoPrescribed = 153;
constexpr unsigned kDegenerateElement = 154;
constexpr unsigned kCannotOpen = 156;
constexpr unsigned kValueTooLarge = 157;
constexpr unsigned kOutOfRange = 158;
constexpr unsigned kLineNumber = 159;
constexpr unsigned kManyProblems = 212;
constexpr unsigned kNoProblem = 215;
constexpr unsigned kFewNodes = 217;
constexpr unsigned kFewElements = 218;
constexpr unsigned kFewPrescribed = 219;
constexpr unsigned kFewMaterials = 226;
constexpr unsigned kWrongDimensions = 231;
constexpr unsigned kMixedElements = 282;
constexpr unsigned kReadingAborted = 284;
constexpr unsigned kRepeatedNode = 818;
constexpr unsigned kPointFluxOutOfOrder = 819;
constexpr unsigned kPointFluxRepeated = 820;
constexpr unsigned kNonPositiveConductivity = 829;

// A Yes/No question of the reader; true to go on.
bool Ask(unsigned id, unsigned style = platform::MB_ICONQUESTION) {
    return platform::ShowMessageBox(platform::LoadString(id), platform::MB_YESNO | style) == platform::IDYES;
}

// A string-table text with its "%d" fields replaced by the numbers in order; never used as a format.
std::string TextWithNumbers(unsigned id, std::initializer_list<int> numbers) {
    std::string text = platform::LoadString(id);
    for (int number : numbers) {
        const size_t at = text.find("%d");
        if (at != std::string::npos)
            text.replace(at, 2, std::to_string(number));
    }
    return text;
}

}  // namespace

namespace {

// The refusal of a real token that Real did not take: too large for the computation, or no number.
unsigned RealRefusal(const CProjectTokens& tokens, int n) {
    return tokens.TooLarge(n) ? kValueTooLarge : kOutOfRange;
}

// Reads one whole line of any length (without its line end) from an open file; false at the end.
bool ReadWholeLine(std::FILE* file, std::string& line) {
    line.clear();
    int c = 0;
    while ((c = std::fgetc(file)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return c != EOF || !line.empty();
}

// Lines per block of a large section parsed on the core's threads, and the lines of the blocks parsed at
// once. A piece bounds the records held at once (fresh memory at every open: 16 blocks are some 1 MB),
// and each piece ends in a wait for its slowest thread, which on a busy machine is often one the system
// has just taken away: with 16 blocks a thread has a tenth of a millisecond of work per piece, as little
// as that wait. A long section is therefore taken in longer pieces. The length follows from the
// section's count alone, never from the threads.
constexpr long long kLinesPerBlock = 1024;
long long PieceLines(long long count) {
    return std::clamp(count / (4 * kLinesPerBlock), 16LL, 64LL) * kLinesPerBlock;
}

// What placing a record says: go on to the next, the section ended with this one, or refused.
enum class Placed { Next, Last, Refused };

// A section whose records place stores everything itself.
struct NoStore {
    template <class Record>
    void operator()(const Record&, long long) const {}
};

// Reads up to count lines as one section's records. parse(line, record, index) makes each record from its
// line alone (index 0 for the section's first line), in fixed blocks of lines on the core's threads (the
// blocks follow from the line numbers only); place(record, i) then takes record i (1 for the section's first)
// in line order on the caller's thread, where everything that depends on the lines before it is checked and
// every question asked. store(record, i) then stores what a record placed holds, in blocks on the core's
// threads: what no later line's check looks at, each record into places of its own (the rows of distinct
// elements or nodes, which place made sure of). The first refusal is so the refusal of the lowest line,
// whatever the number of threads, with every record before it stored, and the file then stands at that
// line, as if the lines had been read one by one up to it; as it stands after the last record placed
// otherwise. False on a refusal, else true; ended tells whether a record ended the section.
template <class Record, class Parse, class Place, class Store = NoStore>
bool ReadRecords(CProjectLines& file, long long count, const Parse& parse, const Place& place,
                 bool* ended = nullptr, const Store& store = Store()) {
    constexpr bool kStores = !std::is_same_v<Store, NoStore>;
    const long long before = file.LinesRead();
    const long long pieceLines = PieceLines(count);
    // Two sets of records where the section stores: a piece is parsed into one while the piece before it
    // is stored from the other, in one piece of work on the threads.
    const size_t held = static_cast<size_t>(std::clamp(count, 0LL, pieceLines));
    std::vector<Record> sets[2] = {std::vector<Record>(held), std::vector<Record>(kStores ? held : 0)};
    if (ended)
        *ended = false;
    // Block b of the storing of records 0..placed-1 of `records`, the piece that starts at record first.
    auto storeBlock = [&](const std::vector<Record>& records, long long first, long long placed, int b) {
        const long long to = std::min(placed, (b + 1) * kLinesPerBlock);
        for (long long i = b * kLinesPerBlock; i < to; ++i)
            store(records[static_cast<size_t>(i)], first + i + 1);
    };
    auto blocksOf = [](long long lines) {
        return static_cast<int>((lines + kLinesPerBlock - 1) / kLinesPerBlock);
    };
    // The piece placed last and not stored yet: its first record and its records placed.
    long long waitingFirst = 0, waiting = 0;
    int piece = 0;
    for (long long first = 0; first < count; first += pieceLines, ++piece) {
        std::vector<Record>& records = sets[kStores ? piece % 2 : 0];
        const std::vector<Record>& stored = sets[kStores ? (piece + 1) % 2 : 0];
        const long long lines = std::min(pieceLines, count - first);
        const int blocks = blocksOf(lines);
        const int storeBlocks = kStores ? blocksOf(waiting) : 0;
        workers::ForEachBlock(blocks + storeBlocks, [&](int b) {
            if (b >= blocks) {
                storeBlock(stored, waitingFirst, waiting, b - blocks);
                return;
            }
            const long long from = b * kLinesPerBlock;
            const long long to = std::min(lines, from + kLinesPerBlock);
            CProjectLines::Cursor cursor = file.LinesFrom(before + first + from + 1);
            for (long long i = from; i < to; ++i)
                parse(cursor.NextLine(), records[static_cast<size_t>(i)], first + i);
        });
        waiting = 0;
        for (long long i = 0; i < lines; ++i) {
            const Placed placed = place(records[static_cast<size_t>(i)], first + i + 1);
            if (placed == Placed::Next)
                continue;
            if constexpr (kStores) {
                const long long stores = placed == Placed::Last ? i + 1 : i;
                workers::ForEachBlock(blocksOf(stores),
                                      [&](int b) { storeBlock(records, first, stores, b); });
            }
            file.SkipLines(first + i + 1);
            if (ended)
                *ended = placed == Placed::Last;
            return placed == Placed::Last;
        }
        waitingFirst = first;
        waiting = lines;
    }
    if constexpr (kStores)
        workers::ForEachBlock(blocksOf(waiting),
                              [&](int b) { storeBlock(sets[(piece + 1) % 2], waitingFirst, waiting, b); });
    file.SkipLines(count);
    return true;
}

}  // namespace

int core::LateFluxNode(std::string_view line, int nodes, bool loadedSidesFollow) {
    // A loaded-side head is two whole numbers and the closing line ends with "fv", so a line that
    // is a node below N and a value can only be a flux line; a head with a whole value is taken as
    // a head, as written.
    const CProjectTokens tokens(line);
    double value = 0.0;
    const int node = tokens.Int(1);
    if (tokens.Count() != 2 || !tokens.IsInteger(1) || node < 1 || node >= nodes || !tokens.Real(2, value))
        return 0;
    return !loadedSidesFollow || !tokens.IsInteger(2) ? node : 0;
}

bool core::IsRecordOf(std::string_view line, int count, int integers) {
    const CProjectTokens tokens(line);
    if (tokens.Count() != count)
        return false;
    double value = 0.0;
    for (int n = 1; n <= count; ++n)
        if (n <= integers ? !tokens.IsInteger(n) : !tokens.Real(n, value))
            return false;
    return true;
}

bool core::IsNumbersOnly(std::string_view line) {
    const CProjectTokens tokens(line);
    double value = 0.0;
    for (int n = 1; n <= tokens.Count(); ++n)
        if (!tokens.IsInteger(n) && !tokens.Real(n, value) && !tokens.TooLarge(n))
            return false;
    return tokens.Count() > 0;
}

namespace {

// The line that holds the problem type, and its token there.
int ModelLine(int format) { return format == FORMAT_MEF ? 3 : 2; }
int ModelToken(std::string_view line, int format) {
    const CProjectTokens tokens(line);
    return format == FORMAT_MEF ? tokens.Int(4) : tokens.Int(1);
}

}  // namespace

int FEM_Base::GetModel(const CTaggedString& path, int format) {
    std::FILE* file = core::OpenProjectFile(path.Text());
    if (!file)
        return -1;
    if (format != FORMAT_MEF && format != 2)
        MessageF("Function: int GetModel()\nOnly implemented for nFormat=FORMAT_MEF");
    std::string line;
    for (int i = 1; i <= ModelLine(format); ++i) ReadWholeLine(file, line);
    std::fclose(file);
    return ModelToken(line, format);
}

int FEM_Base::GetModel(const CProjectLines& file, int format) {
    if (format != FORMAT_MEF && format != 2)
        MessageF("Function: int GetModel()\nOnly implemented for nFormat=FORMAT_MEF");
    return ModelToken(file.LinesFrom(ModelLine(format)).NextLine(), format);
}

bool FEM_Base::ReadProblemFile(const CTaggedString& path) {
    CProjectLines file;
    if (!file.Open(path.Text())) {
        Refuse(kCannotOpen);
        sErrorText.AppendText("\n" + path.Text());
        return false;
    }
    return ReadProblemLines(file);
}

bool FEM_Base::ReadProblemLines(CProjectLines& file) {
    // The count alone on its line: an empty line is no count of 0, and a count with more after it
    // is no count.
    const CProjectTokens count(file.NextLine());
    nProblems = count.Int(1);
    if (count.Count() != 1 || !count.IsInteger(1) || nProblems < 0) {
        Refuse(kOutOfRange);
        sErrorText.AppendText(CTaggedString(kLineNumber).Text());
        sErrorText.AppendFormat("%lld", file.LineNumber());
        return false;
    }
    if (nProblems > 1 && !Ask(kManyProblems))
        return false;
    if (nProblems == 0 && !Ask(kNoProblem))
        return false;

    const std::string_view title = file.NextLine();
    sTitle = std::string(title) + (file.LastHadLineEnd() ? "\n" : "");

    if (!ReadSections(file)) {
        // Where the reading stopped: the line that did not fit its section.
        if (nError != 0) {
            sErrorText.AppendText(CTaggedString(kLineNumber).Text());
            sErrorText.AppendFormat("%lld", file.LineNumber());
        }
        return false;
    }
    return PrepareElementGeometry();
}

// The sections are strict where the file's layout is: a line out of place (a blank line inserted, a
// line repeated or lost) would otherwise be read as the next record and shift every record after it,
// and the loads would be lost without a word.
bool FEM_Base::ReadSections(CProjectLines& file) {
    if (!ReadControlLine(file) || !ReadElements(file) || !ReadCoordinates(file) || !ReadPrescribed(file) ||
        !ReadMaterials(file) || !ReadTransient(file) || !ReadConvectionSides(file))
        return false;

    // The load title is fixed text, never blank and never a record of numbers.
    const CProjectTokens loadTitle(file.NextLine());
    if (loadTitle.Count() == 0 || loadTitle.IsInteger(1) || file.ReadPastEnd())
        return Refuse(kOutOfRange);
    vLoadFlags = CIntVectorHandle(4);
    const CProjectTokens flags(file.NextLine());
    if (flags.Count() != 3)
        return Refuse(kOutOfRange);
    for (int n = 1; n <= 3; ++n) {
        if (!flags.IsInteger(n) || (flags.Int(n) != 0 && flags.Int(n) != 1))
            return Refuse(kOutOfRange);
    }
    vLoadFlags(1) = flags.Int(1);
    vLoadFlags(2) = flags.Int(2);
    vLoadFlags(4) = flags.Int(3);

    if (!ReadPointFluxes(file) || !ReadLoadedSides(file))
        return false;
    // A save that fails halfway leaves the lines written before it, and the missing records would
    // read as zeros: the convection sides, the loads or a side's values lost without a word. The
    // closing line carries the file's name only and may be missing; after it only blank lines.
    if (file.ReadPastEnd())
        return Refuse(kOutOfRange);
    // A record where the closing line should be is one too many in the section before it.
    if (core::IsNumbersOnly(file.NextLine()) || !file.OnlyBlankLinesLeft())
        return Refuse(kOutOfRange);
    return true;
}

bool FEM_Base::ReadControlLine(CProjectLines& file) {
    const CProjectTokens tokens(file.NextLine());
    if (tokens.Count() != 9 || !tokens.AreIntegers(1, 9))
        return Refuse(kOutOfRange);
    nNodes = tokens.Int(1);
    if (nNodes < 1)
        return Refuse(kFewNodes);
    nElements = tokens.Int(2);
    if (nElements < 1)
        return Refuse(kFewElements);
    nPrescribed = tokens.Int(3);
    if (nPrescribed < 1)
        return Refuse(kFewPrescribed);
    nProblemType = tokens.Int(4);
    nNodesElem = tokens.Int(5);
    nMaterials = tokens.Int(6);
    if (nMaterials < 1)
        return Refuse(kFewMaterials);
    nElemFamily = tokens.Int(7);
    if (tokens.Int(8) != 2 && !Ask(kWrongDimensions))
        return false;
    nMatValues = 5;
    nDofNode = 1;
    nDim = 2;
    nFluxComp = 2;
    // 0 steady, 1-3 the three transient schemes: nothing else can be computed.
    if (nProblemType < 0 || nProblemType > 3)
        return Refuse(kOutOfRange);
    return true;
}

bool FEM_Base::ReadElements(CProjectLines& file) {
    if (nElements < 1)
        return Refuse(kNoElement);
    if (nElements > file.RemainingLines())
        return Refuse(kOutOfRange);
    vElemMaterial = CIntVectorHandle(nElements);
    mConnectivity = CIntMatrixHandle(nElements, 9);
    aElements.SetSize(nElements);

    // What one element line says, in the order the checks meet it: a refusal of the line's form, then
    // (after the question of a mixed mesh) the element number, then a refusal of its material or nodes.
    struct Record {
        unsigned formError = 0;
        int count = 0;
        int e = 0;
        unsigned lateError = 0;
        int repeatedNode = 0;
        int material = 0;
        int nodes[9] = {};
        FEM_Element* element = nullptr;  // made in m_ElementStore's slot of the line
    };
    // A refused line's element stays in its slot until the store is cleared.
    m_ElementStore.Reserve(static_cast<size_t>(nElements));
    auto parse = [this](std::string_view line, Record& r, long long index) {
        r.formError = r.lateError = 0;
        r.element = nullptr;
        // Each token read once: a large mesh has hundreds of thousands of these lines. Only the
        // tokens' own values are ever read, so the rest of the array is left as it is.
        int values[CProjectTokens::kMaxTokens + 1];
        int count = 0;
        const int type = core::ReadElementLine(line, values, count);
        if (type == 0) {
            r.formError = kOutOfRange;
            return;
        }
        r.count = count;
        r.e = values[1];
        if (r.e < 1 || r.e > nElements)
            return;  // refused by the element number before anything else is looked at
        // Material 0 is how an element without a material is saved (as -1); it has no conductivity.
        r.material = values[2];
        if (r.material < 1 || r.material > nMaterials) {
            r.lateError = kOutOfRange;
            return;
        }
        // The nodes are compared in the line's own values, not in the record just written.
        const int* nodes = values + 3;
        for (int k = 1; k <= count; ++k) {
            r.nodes[k - 1] = nodes[k - 1];
            if (!IsNode(nodes[k - 1])) {
                r.lateError = kOutOfRange;
                return;
            }
            for (int other = 1; other < k; ++other) {
                if (nodes[other - 1] == nodes[k - 1]) {
                    // A slip in a node field, not a value out of range: the node is named.
                    r.lateError = kRepeatedNode;
                    r.repeatedNode = nodes[k - 1];
                    return;
                }
            }
        }
        r.element = m_ElementStore.Make(static_cast<size_t>(index), type, r.e, &mCoordinates, r.nodes);
    };

    int firstCount = 0;
    bool mixedAccepted = false;
    auto place = [&](Record& r, long long line) {
        if (r.formError != 0)
            return Refuse(r.formError), Placed::Refused;
        nNodesElem = r.count;
        if (line == 1) {
            firstCount = r.count;
        } else if (r.count != firstCount && !mixedAccepted) {
            if (!Ask(kMixedElements, platform::MB_ICONEXCLAMATION | platform::MB_DEFBUTTON2))
                return Refuse(kReadingAborted), Placed::Refused;
            mixedAccepted = true;
        }
        const int e = r.e;
        if (e < 1 || e > nElements || aElements[e - 1] != nullptr)
            return Refuse(kOutOfRange), Placed::Refused;
        if (r.lateError != 0) {
            Refuse(r.lateError);
            if (r.lateError == kRepeatedNode)
                sErrorText.AppendText(std::to_string(r.repeatedNode));
            return Placed::Refused;
        }
        aElements[e - 1] = r.element;
        return Placed::Next;
    };
    // Straight into the tables' cells: their access through the handles resets a spare cell that every
    // thread would share.
    CIntMatrix& connectivity = *mConnectivity.Storage();
    CIntMatrix& materials = *vElemMaterial.Storage();
    auto store = [&connectivity, &materials](const Record& r, long long) {
        int* row = connectivity.m_pData +
                   static_cast<size_t>(r.e - 1) * static_cast<size_t>(connectivity.m_nColumns);
        std::copy(r.nodes, r.nodes + r.count, row);
        materials.m_pData[r.e - 1] = r.material;
    };
    return ReadRecords<Record>(file, nElements, parse, place, nullptr, store);
}

bool FEM_Base::ReadCoordinates(CProjectLines& file) {
    if (nNodes < 1)
        return Refuse(kNoNode);
    if (nNodes > file.RemainingLines())
        return Refuse(kOutOfRange);
    mCoordinates = CMatrixHandle(nNodes, nDim);
    if (nDim < 1 || nDim > 3)
        return Refuse(kOutOfRange);
    struct Record {
        bool wellFormed = false;
        int node = 0;
        int good = 0;  // the values read before valueError
        unsigned valueError = 0;
        double values[3] = {};
    };
    auto parse = [this](std::string_view line, Record& r, long long) {
        const CProjectTokens tokens(line);
        r.node = tokens.Int(1);
        r.good = 0;
        r.valueError = 0;
        r.wellFormed = tokens.Count() == 1 + nDim && tokens.IsInteger(1) && IsNode(r.node);
        if (!r.wellFormed)
            return;
        for (int j = 1; j <= nDim; ++j) {
            if (!tokens.Real(j + 1, r.values[j - 1])) {
                r.valueError = RealRefusal(tokens, j + 1);
                return;
            }
            ++r.good;
        }
    };
    std::vector<bool> named(static_cast<size_t>(nNodes) + 1, false);
    auto place = [&](const Record& r, long long) {
        // Every node once: a node named twice means another one is missing.
        if (!r.wellFormed || named[static_cast<size_t>(r.node)])
            return Refuse(kOutOfRange), Placed::Refused;
        named[static_cast<size_t>(r.node)] = true;
        if (r.valueError != 0) {
            for (int j = 1; j <= r.good; ++j) mCoordinates(r.node, j) = r.values[j - 1];
            return Refuse(r.valueError), Placed::Refused;
        }
        return Placed::Next;
    };
    CMatrix& coordinates = *mCoordinates.Storage();
    auto store = [&coordinates](const Record& r, long long) {
        std::copy(r.values, r.values + r.good,
                  coordinates.m_pData +
                      static_cast<size_t>(r.node - 1) * static_cast<size_t>(coordinates.m_nColumns));
    };
    return ReadRecords<Record>(file, nNodes, parse, place, nullptr, store);
}

bool FEM_Base::ReadPrescribed(CProjectLines& file) {
    if (nPrescribed < 1)
        return Refuse(kNoPrescribed);
    if (nPrescribed > file.RemainingLines())
        return Refuse(kOutOfRange);
    vPrescribedNodes = CIntVectorHandle(nPrescribed);
    mPrescribedCodes = CIntMatrixHandle(nPrescribed, nDofNode);
    mPrescribedValues = CMatrixHandle(nPrescribed, nDofNode);
    struct Record {
        bool wellFormed = false;
        int node = 0;
        int code = 0;
        unsigned valueError = 0;
        double value = 0.0;
    };
    auto parse = [this](std::string_view line, Record& r, long long) {
        const CProjectTokens tokens(line);
        r.node = tokens.Int(1);
        r.code = tokens.Int(2);
        r.valueError = 0;
        r.wellFormed = tokens.Count() == 3 && tokens.AreIntegers(1, 2) && IsNode(r.node);
        if (r.wellFormed && !tokens.Real(3, r.value))
            r.valueError = RealRefusal(tokens, 3);
    };
    auto place = [&](const Record& r, long long line) {
        const int i = static_cast<int>(line);
        // In ascending node order, as written: a line lost and another repeated would otherwise
        // free a node without a word.
        if (!r.wellFormed || (i > 1 && r.node <= vPrescribedNodes(i - 1)))
            return Refuse(kOutOfRange), Placed::Refused;
        if (r.valueError != 0)
            return Refuse(r.valueError), Placed::Refused;
        vPrescribedNodes(i) = r.node;
        mPrescribedCodes(i, 1) = r.code == 1 ? 1 : 0;
        mPrescribedValues(i, 1) = r.value;
        return Placed::Next;
    };
    return ReadRecords<Record>(file, nPrescribed, parse, place);
}

bool FEM_Base::ReadMaterials(CProjectLines& file) {
    if (nMaterials < 1)
        return Refuse(kNoMaterial);
    if (nMaterials > file.RemainingLines())
        return Refuse(kOutOfRange);
    mMaterials = CMatrixHandle(nMaterials, nMatValues);
    std::vector<bool> named(static_cast<size_t>(nMaterials) + 1, false);
    for (int line = 1; line <= nMaterials; ++line) {
        const CProjectTokens tokens(file.NextLine());
        const int m = tokens.Int(1);
        // The values, then the name (any number of words, or none).
        if (tokens.Count() < 1 + nMatValues || !tokens.IsInteger(1) || m < 1 || m > nMaterials ||
            named[static_cast<size_t>(m)])
            return Refuse(kOutOfRange);
        named[static_cast<size_t>(m)] = true;
        for (int j = 1; j <= nMatValues; ++j) {
            double value = 0.0;
            if (!tokens.Real(j + 1, value))
                return Refuse(RealRefusal(tokens, j + 1));
            mMaterials(m, j) = value;
        }
        // No material conducts heat against the gradient, nor not at all: the system would be singular
        // or its temperatures meaningless, and solved without a word.
        if (mMaterials(m, 1) <= 0.0 || mMaterials(m, 2) <= 0.0) {
            Refuse(kNonPositiveConductivity);
            sErrorText.AppendText(std::to_string(m));
            return false;
        }
    }
    return true;
}

bool FEM_Base::ReadTransient(CProjectLines& file) {
    if (nProblemType <= 0)
        return true;
    double value = 0.0;
    const CProjectTokens timeData(file.NextLine());
    nTimeSteps = timeData.Int(1);
    if (timeData.Count() != 3 || !timeData.IsInteger(1) || nTimeSteps < 0 ||
        !timeData.Real(2, dTimeIncrement) || !timeData.Real(3, value))
        return Refuse(kOutOfRange);
    const CProjectTokens initialHead(file.NextLine());
    const int count = initialHead.Int(1);
    if (initialHead.Count() != 2 || !initialHead.IsInteger(1) || count < 0 || count > nNodes ||
        !initialHead.Real(2, value))
        return Refuse(kOutOfRange);
    // K = N means a uniform start, unless every node has its own value: then the writer lists all
    // N nodes, and the next line is a node line with a real temperature rather than the convection
    // head, whose second field is a whole number.
    if (count == nNodes && !CProjectTokens(file.PeekLine()).LooksReal(2))
        return true;
    if (count > file.RemainingLines())
        return Refuse(kOutOfRange);
    vInitTempNodes = CIntVectorHandle(count > 0 ? count : 1);
    for (int i = 1; i <= count; ++i) {
        const CProjectTokens tokens(file.NextLine());
        const int node = tokens.Int(1);
        double temperature = 0.0;
        if (tokens.Count() != 2 || !tokens.IsInteger(1) || !IsNode(node) || !tokens.Real(2, temperature))
            return Refuse(kOutOfRange);
        vInitTempNodes(i) = node;
    }
    return true;
}

bool FEM_Base::ReadConvectionSides(CProjectLines& file) {
    const CProjectTokens head(file.NextLine());
    nConvSides = head.Int(1);
    nConvSideNodes = head.Int(2);
    if (head.Count() != 2 || !head.AreIntegers(1, 2) || nConvSides < 0 || nConvSides > file.RemainingLines())
        return Refuse(kOutOfRange);
    if (nConvSides == 0)
        return true;
    mConvSides = CIntMatrixHandle(nConvSides, 4);
    aConvSides.SetSize(nConvSides);
    for (int i = 1; i <= nConvSides; ++i) {
        const CProjectTokens tokens(file.NextLine());
        const int e = tokens.Int(1);
        const int nodes[3] = {tokens.Int(2), tokens.Int(3), tokens.Int(4)};
        const int count = nodes[2] != 0 ? 3 : 2;
        if (tokens.Count() != 1 + count || !tokens.AreIntegers(1, tokens.Count()) || e < 1 || e > nElements)
            return Refuse(kOutOfRange);
        for (int k = 0; k < count; ++k) {
            if (!IsNode(nodes[k]))
                return Refuse(kOutOfRange);
        }
        if (FindElementSide(e, nodes, count) == 0)
            return Refuse(kOutOfRange);
        mConvSides(i, 1) = e;
        for (int k = 1; k <= 3; ++k) mConvSides(i, k + 1) = nodes[k - 1];
        // A three-node side spans the whole side of a quadratic element only with its middle node.
        std::unique_ptr<FEM_Element> side =
            CreateElement(count == 3 ? kElemLin3 : kElemLin2, i, &mCoordinates);
        for (int k = 1; k <= count; ++k) side->SetNode(k, nodes[k - 1]);
        aConvSides[i - 1] = side.release();
    }
    return true;
}

bool FEM_Base::ReadPointFluxes(CProjectLines& file) {
    mPointFluxValues = CMatrixHandle(1, nDofNode);
    vPointFluxNodes = CIntVectorHandle(1);
    nPointFluxes = 0;
    if (vLoadFlags(1) == 0)
        return true;

    // The section ends with the line of node N (with 0 when node N carries no flux), at most N lines;
    // the lines after it that the blocks read as well are left for the next section.
    struct Record {
        bool wellFormed = false;
        int node = 0;
        unsigned valueError = 0;
        double value = 0.0;
    };
    if (nDofNode != 1)
        return Refuse(kOutOfRange);
    auto parse = [this](std::string_view line, Record& r, long long) {
        const CProjectTokens tokens(line);
        r.node = tokens.Int(1);
        r.valueError = 0;
        r.wellFormed = tokens.Count() == 1 + nDofNode && tokens.IsInteger(1) && IsNode(r.node);
        if (r.wellFormed && !tokens.Real(2, r.value))
            r.valueError = RealRefusal(tokens, 2);
    };
    std::vector<int> nodes;
    std::vector<double> values;
    auto place = [&](const Record& r, long long) {
        if (!r.wellFormed)
            return Refuse(kOutOfRange), Placed::Refused;
        // In ascending node order, as written: a repeated line would be counted twice here and once
        // by the solver, and one out of place may hide node N's line. PreQuorl refuses them alike.
        if (!nodes.empty() && r.node <= nodes.back()) {
            Refuse(kOutOfRange);
            sErrorText = std::find(nodes.begin(), nodes.end(), r.node) != nodes.end()
                             ? TextWithNumbers(kPointFluxRepeated, {r.node})
                             : TextWithNumbers(kPointFluxOutOfOrder, {r.node, nodes.back()});
            return Placed::Refused;
        }
        nodes.push_back(r.node);
        if (r.valueError != 0)
            return Refuse(r.valueError), Placed::Refused;
        values.push_back(r.value);
        return r.node == nNodes ? Placed::Last : Placed::Next;
    };
    const long long available = std::min<long long>(nNodes, file.RemainingLines());
    bool closed = false;
    if (!ReadRecords<Record>(file, available, parse, place, &closed))
        return false;
    if (!closed) {
        // The lines ran out before node N: the line after the last is what did not fit.
        if (available < nNodes)
            file.NextLine();
        return Refuse(kOutOfRange);
    }
    // Node N's line ends the section, so a flux line of a lower node after it would be taken for the
    // next record and its flux lost: the lines were out of node order.
    if (const int late = core::LateFluxNode(file.PeekLine(), nNodes, vLoadFlags(4) != 0); late != 0) {
        file.NextLine();
        Refuse(kOutOfRange);
        sErrorText = TextWithNumbers(kPointFluxOutOfOrder, {late, nNodes});
        return false;
    }
    if (values[values.size() - static_cast<size_t>(nDofNode)] == 0.0) {
        nodes.pop_back();
        values.resize(values.size() - static_cast<size_t>(nDofNode));
    }

    nPointFluxes = static_cast<int>(nodes.size());
    if (nPointFluxes == 0)
        return true;
    mPointFluxValues = CMatrixHandle(nPointFluxes, nDofNode);
    vPointFluxNodes = CIntVectorHandle(nPointFluxes);
    for (int p = 1; p <= nPointFluxes; ++p) {
        vPointFluxNodes(p) = nodes[static_cast<size_t>(p - 1)];
        for (int j = 1; j <= nDofNode; ++j)
            mPointFluxValues(p, j) = values[static_cast<size_t>((p - 1) * nDofNode + j - 1)];
    }
    return true;
}

bool FEM_Base::ReadLoadedSides(CProjectLines& file) {
    if (vLoadFlags(4) == 0) {
        nLoadedSides = 0;
        nSideNodes = 2;
        vLoadedSideElem = CIntVectorHandle(1);
        mLoadedSideNodes = CIntMatrixHandle(1, 2);
        mSideValuesA = CMatrixHandle(1, 2);
        mSideValuesB = CMatrixHandle(1, 2);
        IndexLoadedSides();
        return true;
    }

    const CProjectTokens head(file.NextLine());
    nLoadedSides = head.Int(1);
    if (head.Count() != 2 || !head.AreIntegers(1, 2) || nLoadedSides < 0 ||
        nLoadedSides > file.RemainingLines())
        return Refuse(kOutOfRange);
    if (nLoadedSides == 0)
        vLoadFlags(4) = 0;
    const int rows = nLoadedSides > 0 ? nLoadedSides : 1;
    vLoadedSideElem = CIntVectorHandle(rows);
    mLoadedSideNodes = CIntMatrixHandle(rows, 3);
    mSideValuesA = CMatrixHandle(rows, 3);
    mSideValuesB = CMatrixHandle(rows, 3);
    aLoadedSides.SetSize(nLoadedSides);

    for (int s = 1; s <= nLoadedSides; ++s) {
        const CProjectTokens tokens(file.NextLine());
        const int e = tokens.Int(1);
        if (e < 1 || e > nElements)
            return Refuse(kOutOfRange);
        vLoadedSideElem(s) = e;
        const int listed[3] = {tokens.Int(2), tokens.Int(3), tokens.Int(4)};
        nSideNodes = listed[2] != 0 ? 3 : 2;
        if (tokens.Count() != 1 + nSideNodes || !tokens.AreIntegers(1, tokens.Count()))
            return Refuse(kOutOfRange);
        for (int k = 0; k < nSideNodes; ++k) {
            if (!IsNode(listed[k]))
                return Refuse(kOutOfRange);
        }

        // The file lists a side against the element's node order; the table keeps the element's
        // order, so that the side's first node is where the element's walk along it begins. A side
        // listed the other way round is turned.
        int columns[3] = {};
        for (int k = 1; k <= nSideNodes; ++k) columns[k - 1] = listed[nSideNodes - k];
        const int side = FindElementSide(e, columns, nSideNodes);
        if (side == 0)
            return Refuse(kOutOfRange);
        if (side < 0)
            std::swap(columns[0], columns[nSideNodes - 1]);
        for (int k = 1; k <= nSideNodes; ++k) mLoadedSideNodes(s, k) = columns[k - 1];

        std::unique_ptr<FEM_Element> sideElement =
            CreateElement(nSideNodes == 3 ? kElemLin3 : kElemLin2, s, &mCoordinates);
        for (int k = 1; k <= nSideNodes; ++k) sideElement->SetNode(k, columns[k - 1]);

        // One value line per node, in the order the side line lists them; each goes to the column
        // that holds its node.
        for (int k = 1; k <= nSideNodes; ++k) {
            const CProjectTokens values(file.NextLine());
            double flux = 0.0;
            double temperature = 0.0;
            if (values.Count() != 2)
                return Refuse(kOutOfRange);
            if (!values.Real(1, flux))
                return Refuse(RealRefusal(values, 1));
            if (!values.Real(2, temperature))
                return Refuse(RealRefusal(values, 2));
            int column = 1;
            while (column < nSideNodes && columns[column - 1] != listed[k - 1]) ++column;
            mSideValuesA(s, column) = flux;
            mSideValuesB(s, column) = temperature;
        }

        sideElement->PrepareGeometry();
        sideElement->SetSideValuesA(&mSideValuesA);
        sideElement->SetSideValuesB(&mSideValuesB);
        aLoadedSides[s - 1] = sideElement.release();
    }
    IndexLoadedSides();
    return true;
}

bool FEM_Base::PrepareElementGeometry() {
    // In fixed blocks of elements on the core's threads; each block finds its first element that
    // fails, and the blocks are looked at in order, so the element named is the first in the mesh.
    constexpr int kElementsPerBlock = 1024;
    const int blocks = (std::max(nElements, 0) + kElementsPerBlock - 1) / kElementsPerBlock;
    struct Failure {
        int e = 0;
        unsigned id = 0;
    };
    std::vector<Failure> failures(static_cast<size_t>(blocks));
    // The elements were made on the problem's coordinates with nothing cached, their nodes are their
    // rows of the connectivity and their type the one of their rows' node count: each is checked from
    // its row, which a large mesh holds in a seventh of the memory of its element objects.
    const CIntMatrix& connectivity = *mConnectivity.Storage();
    const int columns = std::min(connectivity.m_nColumns, 9);
    const std::span<const ElementTable* const> tables = AreaElementTables();
    workers::ForEachBlock(blocks, [&](int b) {
        const int last = std::min(nElements, (b + 1) * kElementsPerBlock);
        for (int e = b * kElementsPerBlock + 1; e <= last; ++e) {
            const FEM_Element* element = Element(e);
            if (!element || e > connectivity.m_nRows) {
                failures[static_cast<size_t>(b)] = {e, kOutOfRange};
                return;
            }
            int nodes[9] = {};
            const int* row = connectivity.m_pData +
                             static_cast<size_t>(e - 1) * static_cast<size_t>(connectivity.m_nColumns);
            int count = 0;
            while (count < columns && row[count] != 0) {
                nodes[count] = row[count];
                ++count;
            }
            const int place = AreaElementPlace(core::ElementTypeOfNodeCount(count));
            const ElementTable& table = place >= 0 ? *tables[static_cast<size_t>(place)] : element->Table();
            if (FEM_Element::IsDegenerate(table, nodes, &mCoordinates)) {
                failures[static_cast<size_t>(b)] = {e, kDegenerateElement};
                return;
            }
        }
    });
    for (const Failure& failure : failures) {
        if (failure.id == 0)
            continue;
        Refuse(failure.id);
        if (failure.id == kDegenerateElement)
            sErrorText.AppendFormat("%d", failure.e);
        return false;
    }
    return true;
}

int FEM_Base::FindElementSide(int e, const int* nodes, int count) const {
    FEM_Element* element = Element(e);
    if (!element || element->NodesPerSide() != count)
        return 0;
    for (int k = 1; k <= element->SideCount(); ++k) {
        int a = 0;
        int b = 0;
        int c = 0;
        element->SideNodes(k, a, b, c);
        const int side[3] = {element->Node(a), element->Node(b), c != 0 ? element->Node(c) : 0};
        bool forward = true;
        bool backward = true;
        for (int i = 0; i < count; ++i) {
            forward = forward && side[i] == nodes[i];
            backward = backward && side[count - 1 - i] == nodes[i];
        }
        if (forward)
            return k;
        if (backward)
            return -k;
    }
    return 0;
}
