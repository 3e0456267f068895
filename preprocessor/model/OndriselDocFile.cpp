// COndriselDoc: the project file, written and read section by section.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/ProjectLines.h"
#include "core/WorkerPool.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/SystemText.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/ProjectFields.h"

using projectfields::After;

namespace {

constexpr unsigned kTitleWhenEmpty = 30;
constexpr unsigned kFirstLine = 36;
constexpr unsigned kLoadTitle = 37;
constexpr unsigned kMaterialName = 25;
constexpr unsigned kManyProblems = 56;
constexpr unsigned kUnknownType = 58;
constexpr unsigned kTypeSetToSteady = 59;
constexpr unsigned kNotTwoDimensions = 61;
constexpr unsigned kElementsMessage = 63;
constexpr unsigned kNodesMessage = 64;
constexpr unsigned kPrescribedMessage = 65;
constexpr unsigned kMaterialsMessage = 66;
constexpr unsigned kPointFluxMessage = 67;
constexpr unsigned kLoadedSideMessage = 68;
constexpr unsigned kMixedTransient = 72;
constexpr unsigned kUnexpectedFormat = 61728;
constexpr unsigned kLineNumber = 75;
constexpr unsigned kValuesNotReadable = 76;
constexpr unsigned kFileMissing = 61729;
constexpr unsigned kRepeatedNode = 77;
constexpr unsigned kNotRegularFile = 78;
constexpr unsigned kPointFluxOutOfOrder = 79;
constexpr unsigned kPointFluxRepeated = 80;
constexpr unsigned kNonPositiveConductivity = 81;
constexpr unsigned kCannotOpen = 61697;

// A string-table text with its "%d" replaced by a number; the text is never used as a format.
std::string TextWithNumber(unsigned id, int number) {
    std::string text = platform::LoadString(id);
    const size_t at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(number));
    return text;
}

std::string TextWithNumbers(unsigned id, int first, int second) {
    std::string text = TextWithNumber(id, first);
    const size_t at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(second));
    return text;
}

bool Ask(unsigned id) {
    return platform::ShowMessageBox(platform::LoadString(id),
                                    platform::MB_YESNO | platform::MB_ICONEXCLAMATION) == platform::IDYES;
}

void Warn(unsigned id) {
    platform::ShowMessageBox(platform::LoadString(id), platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

// One line of text: a title or a name with a line break would split its record in two.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

// The closing line: the first four characters of the file name (after the last '/' or '\'),
// upper-cased, and "fv".
std::string ClosingLine(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string head;
    int characters = 0;
    for (size_t i = 0; i < name.size() && characters < 4; ++characters) {
        // Whole UTF-8 characters: a lead byte and its continuation bytes.
        size_t length = 1;
        while (i + length < name.size() && (static_cast<unsigned char>(name[i + length]) & 0xC0) == 0x80)
            ++length;
        for (size_t k = 0; k < length; ++k) {
            const unsigned char c = static_cast<unsigned char>(name[i + k]);
            head += c < 0x80 ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
        }
        i += length;
    }
    return head + "fv\n";
}

// Writes the whole text to path, or leaves path as it was (a full disk, a folder that takes no file);
// failure tells the system's reason.
bool SaveText(const std::string& path, const std::string& text, std::string& failure) {
    errno = 0;
    if (platform::ReplaceFile(path, [&](std::FILE* file) {
            return std::fwrite(text.data(), 1, text.size(), file) == text.size();
        }))
        return true;
    failure = errno != 0 ? platform::SystemErrorText(errno) : std::string();
    return false;
}

// A message about the file at path: its name, then the text.
std::string AboutFile(const std::string& path, const std::string& text) { return path + ":\n\n" + text; }

// The lines of a large section are parsed in blocks of a fixed line count (never of the thread count)
// on the core's threads, and checked in file order afterwards, so that a refusal names the same first
// line at fault whatever the number of threads.
constexpr int kLinesPerBlock = 4096;

// Runs parse(first, last, lines) over the next count lines of the file, block by block; the file's own
// position is left where it was. lines gives the block's lines in order, each as a tagged string.
template <class Parse>
void ParseInBlocks(const CProjectLines& file, int count, Parse&& parse) {
    const int blocks = (count + kLinesPerBlock - 1) / kLinesPerBlock;
    const long long before = file.LinesRead();
    workers::ForEachBlock(blocks, blocks > 1, [&](int b) {
        const int first = b * kLinesPerBlock;
        const int last = std::min(count, first + kLinesPerBlock);
        CProjectLines::Cursor cursor = file.LinesFrom(before + first + 1);
        std::string text;
        CTaggedString line;
        auto next = [&]() -> const CTaggedString& {
            text.assign(cursor.NextLine());
            line = text;
            return line;
        };
        parse(first, last, next);
    });
}

// Joins the lists the blocks made (each in the reverse of its lines' order) at the head of list, as
// inserting every object at the head in file order would have left them.
template <class T>
void JoinAtHead(std::list<std::unique_ptr<T>>& list, std::vector<std::list<std::unique_ptr<T>>>& blocks) {
    for (auto& block : blocks) list.splice(list.begin(), block);
}

bool LooksReal(const CTaggedString& token) { return token.Text().find_first_of(".eE") != std::string::npos; }

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Writing

// Visits items 1..count in ascending number, so a file read and saved again keeps its bytes; a gap in
// the numbering (an item missing) refuses the write.
template <class Item, class Visit>
bool ForEachByNumber(const std::list<std::unique_ptr<Item>>& items, int count, Visit visit) {
    const CNumberIndex<Item> byNumber(items, CNumberIndex<Item>::Repeat::FirstWins);
    for (int n = 1; n <= count; ++n) {
        const Item* item = byNumber.Find(n);
        if (!item)
            return false;
        visit(*item);
    }
    return true;
}

bool COndriselDoc::WriteText(const std::string& path) {
    m_SaveFailure.clear();
    // A real the readers refuse would make a file that does not open again.
    if (!ValuesReadBack()) {
        m_SaveFailure = platform::LoadString(kValuesNotReadable);
        return false;
    }
    // Nor a material that does not conduct, which every reader refuses.
    for (size_t i = 0; i < m_Materials.size(); ++i) {
        if (m_Materials[i]->m_dConductivityX <= 0.0 || m_Materials[i]->m_dConductivityY <= 0.0) {
            m_SaveFailure = TextWithNumber(kNonPositiveConductivity, static_cast<int>(i) + 1);
            return false;
        }
    }
    std::string out;
    if (!ComposeText(path, out) || !SaveText(path, out, m_SaveFailure))
        return false;
    m_bModified = false;
    return true;
}

bool COndriselDoc::ValuesReadBack() const {
    using projectfields::Readable;
    for (const auto& node : m_Nodes) {
        if (!Readable(node->m_dX) || !Readable(node->m_dY) ||
            (node->m_bPrescribed && !Readable(node->m_dPrescribedTemperature)) ||
            (node->m_bPointFlux && !Readable(node->m_dPointFlux)) ||
            (m_Problem.GetType() != 0 && !Readable(node->m_dInitialTemperature)))
            return false;
    }
    for (const auto& material : m_Materials) {
        for (double value : {material->m_dConductivityX, material->m_dConductivityY, material->m_dConvection,
                             material->m_dHeatGeneration, material->m_dDensity})
            if (!Readable(value))
                return false;
    }
    for (const auto& side : m_LoadedSides) {
        for (double value : side->m_dValues)
            if (!Readable(value))
                return false;
    }
    if (m_Problem.GetType() != 0 && (!Readable(m_Problem.m_dTimeIncrement) || !Readable(m_Problem.m_dAlpha) ||
                                     !Readable(m_Problem.m_dInitialTemperature)))
        return false;
    return true;
}

bool COndriselDoc::ComposeText(const std::string& path, std::string& out) {
    out.clear();
    out += platform::LoadString(kFirstLine);
    out += m_Problem.m_Title.IsEmpty() ? platform::LoadString(kTitleWhenEmpty)
                                       : OneLine(m_Problem.m_Title.Text());
    out += '\n';
    if (!WriteControlLine(out))
        return false;
    WriteMaterials(nullptr);
    if (!WriteElements(out) || !WriteNodes(out) || !WritePrescribed(out) || !WriteMaterials(&out))
        return false;
    if (m_Problem.GetType() != 0 && !WriteTransient(out))
        return false;
    if (!WriteConvectionSides(out))
        return false;
    out += platform::LoadString(kLoadTitle);
    out += '\n';
    if (!WriteLoadFlags(out))
        return false;
    const bool pointFluxes =
        std::any_of(m_Nodes.begin(), m_Nodes.end(), [](const auto& n) { return n->m_bPointFlux; });
    if (pointFluxes && !WritePointFluxes(out))
        return false;
    if (!m_LoadedSides.empty() && !WriteLoadedSides(out))
        return false;
    out += ClosingLine(path);
    return true;
}

bool COndriselDoc::WriteControlLine(std::string& out) {
    const int prescribed = static_cast<int>(
        std::count_if(m_Nodes.begin(), m_Nodes.end(), [](const auto& n) { return n->m_bPrescribed; }));
    int nodesPerElement = 0;
    int family = 0;
    if (!m_Elements.empty()) {
        const int type = m_Elements.front()->TypeCode();
        const bool oneType = std::all_of(m_Elements.begin(), m_Elements.end(),
                                         [type](const auto& e) { return e->TypeCode() == type; });
        if (oneType) {
            nodesPerElement = m_Elements.front()->NodeCount();
            family = type == kElemTri3 ? 1 : type == kElemQu4 ? 2 : 3;
        }
    }
    if (!m_Problem.IsSteady() && (nodesPerElement == 0 || family == 0)) {
        Warn(kMixedTransient);
        return false;
    }
    const int fields[] = {static_cast<int>(m_Nodes.size()),
                          static_cast<int>(m_Elements.size()),
                          prescribed,
                          m_Problem.GetType(),
                          nodesPerElement,
                          static_cast<int>(m_Materials.size()),
                          family};
    bool first = true;
    for (int value : fields) {
        out += projectfields::Int(value, 5, first ? After::LineStartOrBlank : After::Field);
        first = false;
    }
    out += "    2    1\n";
    return true;
}

bool COndriselDoc::WriteMaterials(std::string* out) {
    int number = 0;
    for (auto& material : m_Materials) {
        if (out) {
            const CTaggedString name = material->m_Name;
            material->m_Name = OneLine(name.Text());
            material->WriteLine(out, ++number);
            material->m_Name = name;
        } else {
            material->WriteLine(nullptr, ++number);
        }
    }
    return true;
}

bool COndriselDoc::WriteElements(std::string& out) {
    return ForEachByNumber(m_Elements, static_cast<int>(m_Elements.size()),
                           [&](const CMeshElement& element) { element.WriteLine(out); });
}

bool COndriselDoc::WriteNodes(std::string& out) {
    return ForEachByNumber(m_Nodes, static_cast<int>(m_Nodes.size()),
                           [&](const CNode& node) { node.WriteCoordinates(out); });
}

bool COndriselDoc::WritePrescribed(std::string& out) {
    return ForEachByNumber(m_Nodes, static_cast<int>(m_Nodes.size()), [&](const CNode& node) {
        if (node.m_bPrescribed)
            node.WritePrescribed(out);
    });
}

bool COndriselDoc::WriteTransient(std::string& out) {
    out += projectfields::Int(m_Problem.m_nTimeSteps, 5, After::LineStartOrBlank);
    out += projectfields::Fixed(m_Problem.m_dTimeIncrement, 15, 5, After::Field);
    out += projectfields::Fixed(m_Problem.m_dAlpha, 15, 5, After::Field);
    out += '\n';
    const int own = static_cast<int>(std::count_if(m_Nodes.begin(), m_Nodes.end(),
                                                   [](const auto& n) { return n->HasInitialTemperature(); }));
    m_Problem.m_nInitialCount = own > 0 ? own : static_cast<int>(m_Nodes.size());
    out += projectfields::Int(m_Problem.m_nInitialCount, 5, After::LineStartOrBlank);
    out += projectfields::Fixed(m_Problem.m_dInitialTemperature, 15, 5, After::Field);
    out += '\n';
    if (own == 0)
        return true;
    return ForEachByNumber(m_Nodes, static_cast<int>(m_Nodes.size()), [&](const CNode& node) {
        if (node.HasInitialTemperature())
            node.WriteInitialTemperature(out);
    });
}

int COndriselDoc::SideNodeCode() const {
    if (m_Elements.empty())
        return 0;
    auto quadratic = [](const auto& e) { return e->TypeCode() != kElemTri3 && e->TypeCode() != kElemQu4; };
    if (std::all_of(m_Elements.begin(), m_Elements.end(), quadratic))
        return 3;
    if (std::none_of(m_Elements.begin(), m_Elements.end(), quadratic))
        return 2;
    return 0;
}

bool COndriselDoc::WriteConvectionSides(std::string& out) {
    out += projectfields::Int(static_cast<int>(m_ConvectionSides.size()), 5, After::LineStartOrBlank);
    out += projectfields::Int(SideNodeCode(), 4, After::Field);
    out += '\n';
    for (const auto& side : m_ConvectionSides) side->WriteConvection(out);
    return true;
}

bool COndriselDoc::WriteLoadFlags(std::string& out) {
    const bool pointFluxes =
        std::any_of(m_Nodes.begin(), m_Nodes.end(), [](const auto& n) { return n->m_bPointFlux; });
    out += pointFluxes ? "    1" : "    0";
    out += m_Problem.m_bHeatGeneration ? "    1" : "    0";
    out += m_LoadedSides.empty() ? "    0" : "    1";
    out += '\n';
    return true;
}

bool COndriselDoc::WritePointFluxes(std::string& out) {
    // In ascending node number; the section always ends with the line of node N.
    const int count = static_cast<int>(m_Nodes.size());
    if (!ForEachByNumber(m_Nodes, count - 1, [&](const CNode& node) {
            if (node.m_bPointFlux)
                node.WritePointFlux(out);
        }))
        return false;
    const CNumberIndex<CNode> byNumber(m_Nodes, CNumberIndex<CNode>::Repeat::FirstWins);
    const CNode* last = byNumber.Find(count);
    if (!last)
        return false;
    out += projectfields::Int(count, 5, After::LineStartOrBlank);
    out += ' ';
    out +=
        projectfields::General(last->m_bPointFlux ? last->m_dPointFlux : 0.0, 9, 5, After::LineStartOrBlank);
    out += '\n';
    return true;
}

bool COndriselDoc::WriteLoadedSides(std::string& out) {
    out += projectfields::Int(static_cast<int>(m_LoadedSides.size()), 5, After::LineStartOrBlank);
    out += projectfields::Int(SideNodeCode(), 5, After::Field);
    out += '\n';
    for (const auto& side : m_LoadedSides) side->WriteLoaded(out);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Reading

namespace {

// Whether the file's first line is that of a project file; the file is left at its start.
bool FirstLineIsAProject(CProjectLines& file) {
    const std::string line(file.PeekLine());
    std::string first = platform::LoadString(kFirstLine);
    if (!first.empty() && first.back() == '\n')
        first.pop_back();
    return line == first || std::atoi(line.c_str()) != 0;
}

}  // namespace

bool COndriselDoc::IsProjectFile(const std::string& path) const {
    CProjectLines file;
    return file.Open(path) && FirstLineIsAProject(file);
}

bool COndriselDoc::ReadFile(const std::string& path) {
    // A file that is not there is no question of format: the student is told which name was sought.
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) {
        std::string text = platform::LoadString(kFileMissing);
        if (const auto at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, path);
        platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    // A folder or a named pipe under a project's name is no question of format either, nor is a
    // file the system does not let us read.
    std::error_code notRegular;
    if (!std::filesystem::is_regular_file(path, notRegular)) {
        platform::ShowMessageBox(AboutFile(path, platform::LoadString(kNotRegularFile)),
                                 platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    errno = 0;
    if (std::FILE* probe = core::OpenProjectFile(path)) {
        std::fclose(probe);
    } else {
        std::string text = platform::LoadString(kCannotOpen);
        if (errno != 0)
            text += "\n" + platform::SystemErrorText(errno);
        platform::ShowMessageBox(AboutFile(path, text), platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    // The text is read once, for the test of its first line and for the reading (a large mesh's file is
    // some tens of megabytes).
    CProjectLines file;
    if (!file.Open(path) || !FirstLineIsAProject(file)) {
        platform::ShowMessageBox(AboutFile(path, platform::LoadString(kUnexpectedFormat)), platform::MB_OK);
        return false;
    }
    m_pHost->BeginWaitCursor();
    DeleteContents();
    m_bModified = true;
    const bool read = ReadText(path, file);
    ++m_nEditCount;
    if (read) {
        // Each list holds its section's lines in reverse.
        m_ElementsAsRead.resize(m_ElementLines.size());
        std::transform(m_ElementLines.rbegin(), m_ElementLines.rend(), m_ElementsAsRead.begin(),
                       [](const auto& line) { return line.first; });
        m_NodesAsRead.assign(m_NodeLines.rbegin(), m_NodeLines.rend());
        m_nEditCountAsRead = m_nEditCount;
    }
    m_pHost->EndWaitCursor();
    if (!read) {
        // A section without a message of its own names its line here.
        std::string text = platform::LoadString(kUnexpectedFormat);
        if (m_nUnreportedLine > 0)
            text += "\n" + TextWithNumber(kLineNumber, m_nUnreportedLine);
        platform::ShowMessageBox(AboutFile(path, text), platform::MB_OK);
        // Half a problem under the name of a file would overwrite that file at the next save: the
        // document starts afresh, without a path.
        DeleteContents();
        m_PathName.clear();
        m_bModified = false;
        return false;
    }
    return true;
}

bool COndriselDoc::NextLine(CProjectLines& file, CTaggedString& line) {
    if (file.RemainingLines() < 1) {
        ++m_nLineCounter;
        return false;
    }
    ++m_nLineCounter;
    m_LineText.assign(file.NextLine());
    line = m_LineText;
    return true;
}

bool COndriselDoc::Fits(CProjectLines& file, long long lines) {
    if (lines <= file.RemainingLines())
        return true;
    m_nLineCounter += static_cast<int>(file.RemainingLines()) + 1;
    return false;
}

void COndriselDoc::SectionMessage(unsigned id) const {
    std::string text = TextWithNumber(id, m_nLineCounter);
    if (!m_ReadDetail.empty())
        text += "\n" + m_ReadDetail;
    platform::ShowMessageBox(AboutFile(m_ReadingPath, text), platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

CNode* COndriselDoc::NodeByNumber(int number) const {
    if (number < 1 || number >= static_cast<int>(m_NodesByNumber.size()))
        return nullptr;
    return m_NodesByNumber[static_cast<size_t>(number)];
}

bool COndriselDoc::ReadText(const std::string& path) {
    CProjectLines file;
    if (!file.Open(path)) {
        m_ReadingPath = path;
        m_nUnreportedLine = 0;
        m_ReadDetail.clear();
        return false;
    }
    return ReadText(path, file);
}

bool COndriselDoc::ReadText(const std::string& path, CProjectLines& file) {
    m_ReadingPath = path;
    m_nUnreportedLine = 0;
    m_ReadDetail.clear();
    m_nLineCounter = 0;
    m_ElementLines.clear();
    m_LoadedSideLines.clear();
    m_ConvectionSideLines.clear();
    m_NodesByNumber.clear();
    m_NodeLines.clear();

    CTaggedString line;
    if (!NextLine(file, line)) {
        m_nUnreportedLine = m_nLineCounter;
        return false;
    }
    if (line.GetTokenInt(1, kDelimiters) > 1)
        Warn(kManyProblems);
    if (!NextLine(file, line)) {
        m_nUnreportedLine = m_nLineCounter;
        return false;
    }
    m_Problem.m_Title = line.Text();

    if (!ReadControlLine(file)) {
        m_nUnreportedLine = m_nLineCounter;
        return false;
    }
    struct Section {
        bool (COndriselDoc::*read)(CProjectLines&);
        unsigned message;  // 0: none of its own
    };
    const Section sections[] = {
        {&COndriselDoc::ReadElements, kElementsMessage},
        {&COndriselDoc::ReadNodes, kNodesMessage},
        {&COndriselDoc::ReadPrescribed, kPrescribedMessage},
        {&COndriselDoc::ReadMaterials, kMaterialsMessage},
        {&COndriselDoc::ReadTransient, 0},
        {&COndriselDoc::ReadConvectionSides, 0},
        {&COndriselDoc::ReadLoadFlags, 0},
        {&COndriselDoc::ReadPointFluxes, kPointFluxMessage},
        {&COndriselDoc::ReadLoadedSides, kLoadedSideMessage},
    };
    for (const Section& section : sections) {
        if (!(this->*section.read)(file)) {
            if (section.message != 0)
                SectionMessage(section.message);
            else
                m_nUnreportedLine = m_nLineCounter;
            return false;
        }
    }
    if (!OnlyClosingLineLeft(file)) {
        m_nUnreportedLine = m_nLineCounter;
        return false;
    }
    if (!ResolveReferences())
        return false;
    RecomputeSideLoadReference();
    m_PathName = path;
    m_pHost->AddToRecentFileList(path);
    m_bModified = false;
    return true;
}

bool COndriselDoc::ReadControlLine(CProjectLines& file) {
    CTaggedString line;
    if (!NextLine(file, line))
        return false;
    m_nReadNodes = line.GetTokenInt(1, kDelimiters);
    m_nReadElements = line.GetTokenInt(2, kDelimiters);
    m_nReadPrescribed = line.GetTokenInt(3, kDelimiters);
    m_nReadMaterials = line.GetTokenInt(6, kDelimiters);
    if (m_nReadNodes < 0 || m_nReadElements < 0 || m_nReadPrescribed < 0 || m_nReadMaterials < 0)
        return false;
    if (!m_Problem.SetType(line.GetTokenInt(4, kDelimiters))) {
        if (!Ask(kUnknownType))
            return false;
        m_Problem.SetType(0);
        Warn(kTypeSetToSteady);
    }
    if (line.GetTokenInt(8, kDelimiters) != 2 && !Ask(kNotTwoDimensions))
        return false;
    return true;
}

namespace {

// An element line's first integer tokens: its number, material and nodes, and the zero that follows
// the last node of the longest type.
constexpr int kElementLineTokens = 27;

// The element type of an element line by its count of non-zero integer tokens; 0 for none.
int TypeOfElementLine(const int* values) {
    if (values[0] == 0 || values[1] == 0)
        return 0;
    int tokens = 2;
    while (tokens < kElementLineTokens && values[tokens] != 0) ++tokens;
    switch (tokens) {
        case 5:
            return kElemTri3;
        case 6:
            return kElemQu4;
        case 8:
            return kElemTri6;
        case 10:
            return kElemQu8;
        case 11:
            return kElemQu9;
        default:
            return 0;
    }
}

}  // namespace

int COndriselDoc::ClassifyElementLine(const CTaggedString& line) const {
    // The line read once (a large mesh has a line per element).
    int values[kElementLineTokens];
    line.GetTokenInts(kDelimiters, values, kElementLineTokens);
    return TypeOfElementLine(values);
}

bool COndriselDoc::ReadElements(CProjectLines& file) {
    if (m_nReadElements == 0)
        return true;
    if (!Fits(file, m_nReadElements))
        return false;
    const int count = m_nReadElements;
    const int start = m_nLineCounter;
    // Per line: its element (null when the line makes none), its number (0 without an element; a
    // made element's is never 0) and a node number it names twice (0: none), so that the check in file
    // order reads no element.
    m_ElementLines.assign(static_cast<size_t>(count), {nullptr, 0});
    struct Check {
        int number = 0;
        int repeated = 0;
    };
    std::vector<Check> checks(static_cast<size_t>(count));
    std::vector<ElementList> made(static_cast<size_t>((count + kLinesPerBlock - 1) / kLinesPerBlock));
    // The elements in one block, in the order of their lines (SectionStorage.h).
    modelstorage::CSectionStorage storage(static_cast<size_t>(count), kMeshElementSize);
    ParseInBlocks(file, count, [&](int first, int last, auto next) {
        ElementList& list = made[static_cast<size_t>(first / kLinesPerBlock)];
        int values[kElementLineTokens];
        for (int i = first; i < last; ++i) {
            next().GetTokenInts(kDelimiters, values, kElementLineTokens);
            std::unique_ptr<CMeshElement> element =
                CreateMeshElement(TypeOfElementLine(values), storage, static_cast<size_t>(i));
            // The check stops at this line: the lines after it are never looked at.
            if (!element)
                return;
            element->ReadNumbers(values);
            Check& check = checks[static_cast<size_t>(i)];
            check.number = element->GetNumber();
            // A slip in a node field ("2 3 6 2") makes an element that folds onto itself: the file
            // would open and save without a word and the core refuse it.
            for (int a = 2; a <= element->NodeCount() && check.repeated == 0; ++a) {
                for (int b = 1; b < a; ++b) {
                    if (element->PendingNodeNumber(a) == element->PendingNodeNumber(b)) {
                        check.repeated = element->PendingNodeNumber(a);
                        break;
                    }
                }
            }
            m_ElementLines[static_cast<size_t>(i)] = {element.get(), start + i + 1};
            list.push_front(std::move(element));
        }
    });
    JoinAtHead(m_Elements, made);
    std::vector<bool> numbered(static_cast<size_t>(count) + 1, false);
    for (int i = 0; i < count; ++i) {
        const Check& check = checks[static_cast<size_t>(i)];
        // Every element number names one element of the file, 1..E, each once, as Quorl reads them.
        const int number = check.number;
        const bool numberTaken = number < 1 || number > count || numbered[static_cast<size_t>(number)];
        if (numberTaken || check.repeated != 0) {
            if (!numberTaken)
                m_ReadDetail = TextWithNumber(kRepeatedNode, check.repeated);
            m_nLineCounter = start + i + 1;
            m_ElementLines.resize(static_cast<size_t>(i));
            return false;
        }
        numbered[static_cast<size_t>(number)] = true;
    }
    m_nLineCounter = start + count;
    file.SkipLines(count);
    m_pHost->ElementTypeRead(m_ElementLines.front().first->TypeName());
    return true;
}

bool COndriselDoc::ReadNodes(CProjectLines& file) {
    if (!Fits(file, m_nReadNodes))
        return false;
    const int count = m_nReadNodes;
    const int start = m_nLineCounter;
    // Per line: its node, null when the line does not read as one, and its number.
    std::vector<std::pair<CNode*, int>> read(static_cast<size_t>(count), {nullptr, 0});
    std::vector<NodeList> made(static_cast<size_t>((count + kLinesPerBlock - 1) / kLinesPerBlock));
    // The nodes in one block, in the order of their lines (SectionStorage.h).
    modelstorage::CSectionStorage storage(static_cast<size_t>(count), sizeof(CNode));
    ParseInBlocks(file, count, [&](int first, int last, auto next) {
        NodeList& list = made[static_cast<size_t>(first / kLinesPerBlock)];
        for (int i = first; i < last; ++i) {
            std::unique_ptr<CNode> node(new (storage, static_cast<size_t>(i)) CNode());
            if (!node->ReadCoordinates(next()))
                return;
            read[static_cast<size_t>(i)] = {node.get(), node->m_nNumber};
            list.push_front(std::move(node));
        }
    });
    JoinAtHead(m_Nodes, made);
    m_NodesByNumber.assign(static_cast<size_t>(count) + 1, nullptr);
    for (int i = 0; i < count; ++i) {
        const auto [node, number] = read[static_cast<size_t>(i)];
        // Every node number names one node of the file: 1..N, each once.
        if (!node || number < 1 || number > count || m_NodesByNumber[static_cast<size_t>(number)]) {
            m_nLineCounter = start + i + 1;
            return false;
        }
        m_NodesByNumber[static_cast<size_t>(number)] = node;
    }
    m_NodeLines.resize(static_cast<size_t>(count));
    std::transform(read.begin(), read.end(), m_NodeLines.begin(),
                   [](const auto& line) { return line.first; });
    m_nLineCounter = start + count;
    file.SkipLines(count);
    return true;
}

bool COndriselDoc::ReadPrescribed(CProjectLines& file) {
    if (!Fits(file, m_nReadPrescribed))
        return false;
    CTaggedString line;
    int previous = 0;
    for (int i = 0; i < m_nReadPrescribed; ++i) {
        NextLine(file, line);
        CNode* node = NodeByNumber(line.GetTokenInt(1, kDelimiters));
        // In ascending node order, as written and as Quorl reads them: a line lost and another
        // repeated would otherwise free a node without a word.
        if (!node || node->m_nNumber <= previous || !core::IsRecordOf(line.Text(), 3, 2) ||
            !node->ReadPrescribed(line))
            return false;
        previous = node->m_nNumber;
    }
    return true;
}

bool COndriselDoc::ReadMaterials(CProjectLines& file) {
    if (m_nReadMaterials == 0)
        return true;
    if (!Fits(file, m_nReadMaterials))
        return false;
    m_Materials.clear();
    CTaggedString line;
    for (int i = 1; i <= m_nReadMaterials; ++i) {
        NextLine(file, line);
        auto material = std::make_unique<CElementBib>();
        material->m_Name = TextWithNumber(kMaterialName, i);
        const bool read = material->ReadLine(line, i);
        // Quorl and its solver refuse a material that does not conduct: it is refused here alike.
        if (read && (material->m_dConductivityX <= 0.0 || material->m_dConductivityY <= 0.0))
            m_ReadDetail = TextWithNumber(kNonPositiveConductivity, material->m_nReadNumber);
        if (!read || !m_ReadDetail.empty()) {
            if (m_Materials.empty())
                m_Materials.push_back(DefaultMaterial());
            return false;
        }
        m_Materials.push_back(std::move(material));
    }
    return true;
}

bool COndriselDoc::ReadTransient(CProjectLines& file) {
    if (m_Problem.GetType() == 0) {
        m_Problem.m_dAlpha = m_Problem.m_dTimeIncrement = m_Problem.m_dInitialTemperature = 0.0;
        m_Problem.m_nTimeSteps = m_Problem.m_nInitialCount = 0;
        return true;
    }
    CTaggedString line;
    // The time data and the initial head are records of their own: a line lost or added would shift
    // the sections after them.
    if (!NextLine(file, line) || !core::IsRecordOf(line.Text(), 3, 1) || line.GetTokenInt(1, kDelimiters) < 0)
        return false;
    m_Problem.m_nTimeSteps = line.GetTokenInt(1, kDelimiters);
    m_Problem.m_dTimeIncrement = line.GetTokenDouble(2, kDelimiters);
    m_Problem.m_dAlpha = line.GetTokenDouble(3, kDelimiters);
    if (!projectfields::Readable(m_Problem.m_dTimeIncrement) || !projectfields::Readable(m_Problem.m_dAlpha))
        return false;
    if (!NextLine(file, line) || !core::IsRecordOf(line.Text(), 2, 1))
        return false;
    const int count = line.GetTokenInt(1, kDelimiters);
    if (count < 0 || count > m_nReadNodes)
        return false;
    m_Problem.m_nInitialCount = count;
    m_Problem.m_dInitialTemperature = line.GetTokenDouble(2, kDelimiters);
    if (!projectfields::Readable(m_Problem.m_dInitialTemperature))
        return false;
    // K = N is a uniform start unless every node has its own value: the node lines then follow,
    // told from the convection head by a real in their second field.
    bool lines = count >= 1 && count != m_nReadNodes;
    if (count >= 1 && count == m_nReadNodes && file.RemainingLines() > 0)
        lines = LooksReal(CTaggedString(std::string(file.PeekLine())).GetToken(2, kDelimiters));
    if (!lines)
        return true;
    if (!Fits(file, count))
        return false;
    for (int i = 0; i < count; ++i) {
        NextLine(file, line);
        CNode* node = NodeByNumber(line.GetTokenInt(1, kDelimiters));
        if (!node || !node->ReadInitialTemperature(line))
            return false;
    }
    return true;
}

bool COndriselDoc::ReadConvectionSides(CProjectLines& file) {
    CTaggedString line;
    if (!NextLine(file, line))
        return false;
    const int count = line.GetTokenInt(1, kDelimiters);
    if (count < 0 || !Fits(file, count))
        return false;
    for (int i = 1; i <= count; ++i) {
        auto side = std::make_unique<CSide>();
        if (!side->ReadConvection(file, i, m_nLineCounter))
            return false;
        m_ConvectionSideLines.emplace_back(side.get(), m_nLineCounter);
        m_ConvectionSides.push_back(std::move(side));
    }
    return true;
}

bool COndriselDoc::ReadLoadFlags(CProjectLines& file) {
    CTaggedString line;
    // The header is fixed text, never a record of numbers; the flags are three of 0 or 1.
    if (!NextLine(file, line) || line.Text().find_first_not_of(" \t\r,") == std::string::npos ||
        core::IsRecordOf(line.GetToken(1, kDelimiters).Text(), 1, 1) || !NextLine(file, line) ||
        !core::IsRecordOf(line.Text(), 3, 3))
        return false;
    for (int n = 1; n <= 3; ++n)
        if (line.GetTokenInt(n, kDelimiters) != 0 && line.GetTokenInt(n, kDelimiters) != 1)
            return false;
    m_nReadPointFluxFlag = line.GetTokenInt(1, kDelimiters);
    m_Problem.m_bHeatGeneration = line.GetTokenInt(2, kDelimiters);
    m_nReadLoadedSideFlag = line.GetTokenInt(3, kDelimiters);
    return true;
}

bool COndriselDoc::ReadPointFluxes(CProjectLines& file) {
    if (m_nReadPointFluxFlag == 0)
        return true;
    CTaggedString line;
    if (!NextLine(file, line))
        return false;
    int previous = 0;
    for (int i = 0; i < m_nReadNodes; ++i) {
        CNode* node = NodeByNumber(line.GetTokenInt(1, kDelimiters));
        if (!node)
            return false;
        // In ascending node order, as written and as Quorl and its solver read them: a repeated line
        // would be one flux here and two in Quorl.
        if (node->m_nNumber <= previous) {
            m_ReadDetail = node->m_bPointFlux
                               ? TextWithNumber(kPointFluxRepeated, node->m_nNumber)
                               : TextWithNumbers(kPointFluxOutOfOrder, node->m_nNumber, previous);
            return false;
        }
        previous = node->m_nNumber;
        const bool last = node->m_nNumber == m_nReadNodes;
        // A zero on node N's line only closes the section.
        if (last && line.GetTokenDouble(2, kDelimiters) == 0.0)
            return NoFluxAfterTheLast(file);
        if (!node->ReadPointFlux(line))
            return false;
        if (last)
            return NoFluxAfterTheLast(file);
        if (!NextLine(file, line))
            return false;
    }
    // The section did not end with node N's line: the sections after it would read the wrong lines.
    return false;
}

bool COndriselDoc::NoFluxAfterTheLast(CProjectLines& file) {
    // Node N's line ends the section: a lower node's line after it would be passed over, its flux lost.
    const int late = core::LateFluxNode(file.PeekLine(), m_nReadNodes, m_nReadLoadedSideFlag != 0);
    if (late == 0)
        return true;
    CTaggedString line;
    NextLine(file, line);
    m_ReadDetail = TextWithNumbers(kPointFluxOutOfOrder, late, m_nReadNodes);
    return false;
}

bool COndriselDoc::OnlyClosingLineLeft(CProjectLines& file) {
    // Lines past the loads are records a save in the wrong place left, or a section longer than its
    // count: Quorl refuses them, and a save here would drop them without a word.
    CTaggedString line;
    if (NextLine(file, line) && core::IsNumbersOnly(line.Text()))
        return false;
    while (file.RemainingLines() > 0) {
        NextLine(file, line);
        if (line.Text().find_first_not_of(" \t\r") != std::string::npos)
            return false;
    }
    return true;
}

bool COndriselDoc::ReadLoadedSides(CProjectLines& file) {
    if (m_nReadLoadedSideFlag == 0)
        return true;
    CTaggedString line;
    if (!NextLine(file, line))
        return false;
    const int count = line.GetTokenInt(1, kDelimiters);
    // Each side takes three or four lines.
    if (count < 0 || !Fits(file, 3LL * count))
        return false;
    for (int i = 1; i <= count; ++i) {
        auto side = std::make_unique<CSide>();
        const int first = m_nLineCounter + 1;
        if (!side->ReadLoaded(file, i, m_nLineCounter))
            return false;
        m_LoadedSideLines.emplace_back(side.get(), first);
        m_LoadedSides.push_back(std::move(side));
    }
    return true;
}

bool COndriselDoc::ResolveReferences() {
    // The node lines numbered every node once: the table of the read is the index by number.
    const CNumberIndex<CNode> nodes(m_NodesByNumber, 0);
    // Each element is linked on its own, block by block; the first element of the file that names what
    // is not there is the one named, and the materials in use are marked once all are linked.
    const int count = static_cast<int>(m_ElementLines.size());
    const int blocks = (count + kLinesPerBlock - 1) / kLinesPerBlock;
    const size_t materials = m_Materials.size();
    std::vector<int> firstFailing(static_cast<size_t>(blocks), count);
    std::vector<std::vector<char>> used(static_cast<size_t>(blocks), std::vector<char>(materials, 0));
    workers::ForEachBlock(blocks, blocks > 1, [&](int b) {
        const int last = std::min(count, (b + 1) * kLinesPerBlock);
        for (int i = b * kLinesPerBlock; i < last; ++i) {
            CMeshElement* element = m_ElementLines[static_cast<size_t>(i)].first;
            // A material the file does not hold is refused as a node it does not hold is.
            const int material = element->PendingMaterialNumber();
            if (material < 1 || material > static_cast<int>(materials) ||
                !element->ResolveNumbers(nodes, m_Materials, false)) {
                firstFailing[static_cast<size_t>(b)] = i;
                return;
            }
            used[static_cast<size_t>(b)][static_cast<size_t>(material - 1)] = 1;
        }
    });
    for (int b = 0; b < blocks; ++b) {
        if (const int failing = firstFailing[static_cast<size_t>(b)]; failing < count) {
            m_nLineCounter = m_ElementLines[static_cast<size_t>(failing)].second;
            SectionMessage(kElementsMessage);
            return false;
        }
    }
    for (const auto& marks : used)
        for (size_t m = 0; m < materials; ++m)
            if (marks[m])
                m_Materials[m]->m_bInUse = 1;
    if (m_LoadedSideLines.empty() && m_ConvectionSideLines.empty())
        return true;
    const CNumberIndex<CMeshElement> elements(m_Elements, CNumberIndex<CMeshElement>::Repeat::FirstWins);
    for (const auto& [side, line] : m_LoadedSideLines) {
        if (!side->ResolveLinks(nodes, elements)) {
            m_nLineCounter = line;
            SectionMessage(kLoadedSideMessage);
            return false;
        }
    }
    for (const auto& [side, line] : m_ConvectionSideLines) {
        if (!side->ResolveLinks(nodes, elements)) {
            m_nUnreportedLine = line;
            return false;
        }
    }
    return true;
}
