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
#include "core/ProjectTokens.h"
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
constexpr unsigned kValueTooLarge = 87;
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

// Runs parse(first, last, cursor) over the next count lines of the file, block by block; the file's own
// position is left where it was. The cursor gives the block's lines in order.
template <class Parse>
void ParseLinesInBlocks(const CProjectLines& file, int count, Parse&& parse) {
    const int blocks = (count + kLinesPerBlock - 1) / kLinesPerBlock;
    const long long before = file.LinesRead();
    workers::ForEachBlock(blocks, blocks > 1, [&](int b) {
        const int first = b * kLinesPerBlock;
        const int last = std::min(count, first + kLinesPerBlock);
        CProjectLines::Cursor cursor = file.LinesFrom(before + first + 1);
        parse(first, last, cursor);
    });
}

// Joins the lists the blocks made (each in the reverse of its lines' order) at the head of list, as
// inserting every object at the head in file order would have left them.
template <class T>
void JoinAtHead(std::list<std::unique_ptr<T>>& list, std::vector<std::list<std::unique_ptr<T>>>& blocks) {
    for (auto& block : blocks) list.splice(list.begin(), block);
}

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
    // The leading number as the readers take it: the first token, after any separators.
    return line == first || CProjectTokens(line).Int(1) != 0;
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
    if (!file.Open(path)) {
        platform::ShowMessageBox(AboutFile(path, platform::LoadString(kUnexpectedFormat)), platform::MB_OK);
        return false;
    }
    if (!FirstLineIsAProject(file)) {
        platform::ShowMessageBox(
            AboutFile(path, platform::LoadString(kUnexpectedFormat) + "\n" + TextWithNumber(kLineNumber, 1)),
            platform::MB_OK);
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
        if (m_nUnreportedLine > 0) {
            text += "\n" + TextWithNumber(kLineNumber, m_nUnreportedLine);
            if (!m_ReadDetail.empty())
                text += "\n" + m_ReadDetail;
        }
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

bool COndriselDoc::Fits(CProjectLines& file, long long lines) { return lines <= file.RemainingLines(); }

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
    m_ElementsByNumber.clear();
    m_NodeLines.clear();

    CTaggedString line;
    if (!NextLine(file, line)) {
        m_nUnreportedLine = m_nLineCounter;
        return false;
    }
    // The count alone on its line, as Quorl reads it.
    const CProjectTokens problems(line.Text());
    if (problems.Count() != 1 || !problems.IsInteger(1) || problems.Int(1) < 0) {
        m_nUnreportedLine = m_nLineCounter;
        return false;
    }
    if (problems.Int(1) > 1)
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
    // Nine whole numbers and nothing more, as Quorl reads the line.
    const CProjectTokens tokens(line.Text());
    if (tokens.Count() != 9 || !tokens.AreIntegers(1, 9))
        return false;
    m_nReadNodes = tokens.Int(1);
    m_nReadElements = tokens.Int(2);
    m_nReadPrescribed = tokens.Int(3);
    m_nReadMaterials = tokens.Int(6);
    if (m_nReadNodes < 0 || m_nReadElements < 0 || m_nReadPrescribed < 0 || m_nReadMaterials < 0)
        return false;
    if (!m_Problem.SetType(tokens.Int(4))) {
        if (!Ask(kUnknownType))
            return false;
        m_Problem.SetType(0);
        Warn(kTypeSetToSteady);
    }
    if (tokens.Int(8) != 2 && !Ask(kNotTwoDimensions))
        return false;
    return true;
}

int COndriselDoc::ClassifyElementLine(const CTaggedString& line) const {
    // The line read once (a large mesh has a line per element), by the rules of Quorl's reader.
    int values[CProjectTokens::kMaxTokens + 1];
    int nodes = 0;
    return core::ReadElementLine(line.Text(), values, nodes);
}

bool COndriselDoc::ReadElements(CProjectLines& file) {
    if (m_nReadElements == 0)
        return true;
    if (!Fits(file, m_nReadElements))
        return false;
    const int count = m_nReadElements;
    const int start = m_nLineCounter;
    // Per line: its element (null when the line makes none) and what the check in file order looks
    // at, in the order Quorl's reader looks at it: the line's form, its number, then its material and
    // nodes (a node number out of range, or one named twice).
    m_ElementLines.assign(static_cast<size_t>(count), {nullptr, 0});
    struct Check {
        bool formed = false;
        int number = 0;
        bool inRange = false;  // the material and every node
        int repeated = 0;
    };
    std::vector<Check> checks(static_cast<size_t>(count));
    std::vector<ElementList> made(static_cast<size_t>((count + kLinesPerBlock - 1) / kLinesPerBlock));
    // The elements in one block, in the order of their lines (SectionStorage.h).
    modelstorage::CSectionStorage storage(static_cast<size_t>(count), kMeshElementSize);
    const int nodeCount = m_nReadNodes;
    const int materialCount = m_nReadMaterials;
    ParseLinesInBlocks(file, count, [&](int first, int last, CProjectLines::Cursor& cursor) {
        ElementList& list = made[static_cast<size_t>(first / kLinesPerBlock)];
        int values[CProjectTokens::kMaxTokens + 1];
        for (int i = first; i < last; ++i) {
            int nodes = 0;
            const int type = core::ReadElementLine(cursor.NextLine(), values, nodes);
            // The check stops at this line: the lines after it are never looked at.
            if (type == 0)
                return;
            std::unique_ptr<CMeshElement> element = CreateMeshElement(type, storage, static_cast<size_t>(i));
            if (!element)
                return;
            element->ReadNumbers(values + 1);
            Check& check = checks[static_cast<size_t>(i)];
            check.formed = true;
            check.number = values[1];
            check.inRange = values[2] >= 1 && values[2] <= materialCount;
            // A slip in a node field ("2 3 6 2") makes an element that folds onto itself: the file
            // would open and save without a word and the core refuse it.
            for (int a = 1; a <= nodes && check.inRange && check.repeated == 0; ++a) {
                const int node = values[2 + a];
                check.inRange = node >= 1 && node <= nodeCount;
                for (int b = 1; b < a && check.inRange; ++b) {
                    if (values[2 + b] == node) {
                        check.repeated = node;
                        break;
                    }
                }
            }
            m_ElementLines[static_cast<size_t>(i)] = {element.get(), start + i + 1};
            list.push_front(std::move(element));
        }
    });
    JoinAtHead(m_Elements, made);
    m_ElementsByNumber.assign(static_cast<size_t>(count) + 1, nullptr);
    for (int i = 0; i < count; ++i) {
        const Check& check = checks[static_cast<size_t>(i)];
        // Every element number names one element of the file, 1..E, each once, as Quorl reads them.
        const int number = check.number;
        const bool numberTaken =
            number < 1 || number > count || m_ElementsByNumber[static_cast<size_t>(number)];
        if (!check.formed || numberTaken || !check.inRange || check.repeated != 0) {
            if (check.formed && !numberTaken && check.inRange)
                m_ReadDetail = TextWithNumber(kRepeatedNode, check.repeated);
            m_nLineCounter = start + i + 1;
            m_ElementLines.resize(static_cast<size_t>(i));
            return false;
        }
        m_ElementsByNumber[static_cast<size_t>(number)] = m_ElementLines[static_cast<size_t>(i)].first;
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
    // Per line: its node (null when the line is no node line), its number and the cause of a value
    // that does not read (0: none, 1: no number, 2: too large).
    struct Read {
        CNode* node = nullptr;
        int number = 0;
        int valueFault = 0;
    };
    std::vector<Read> read(static_cast<size_t>(count));
    std::vector<NodeList> made(static_cast<size_t>((count + kLinesPerBlock - 1) / kLinesPerBlock));
    // The nodes in one block, in the order of their lines (SectionStorage.h).
    modelstorage::CSectionStorage storage(static_cast<size_t>(count), sizeof(CNode));
    ParseLinesInBlocks(file, count, [&](int first, int last, CProjectLines::Cursor& cursor) {
        NodeList& list = made[static_cast<size_t>(first / kLinesPerBlock)];
        for (int i = first; i < last; ++i) {
            const CProjectTokens tokens(cursor.NextLine());
            const int number = tokens.Int(1);
            if (tokens.Count() != 3 || !tokens.IsInteger(1) || number < 1 || number > count)
                return;  // the check stops at this line
            std::unique_ptr<CNode> node(new (storage, static_cast<size_t>(i)) CNode());
            node->m_nNumber = number;
            Read& r = read[static_cast<size_t>(i)];
            r = {node.get(), number, 0};
            if (!tokens.Real(2, node->m_dX))
                r.valueFault = tokens.TooLarge(2) ? 2 : 1;
            else if (!tokens.Real(3, node->m_dY))
                r.valueFault = tokens.TooLarge(3) ? 2 : 1;
            list.push_front(std::move(node));
            if (r.valueFault != 0)
                return;
        }
    });
    JoinAtHead(m_Nodes, made);
    m_NodesByNumber.assign(static_cast<size_t>(count) + 1, nullptr);
    for (int i = 0; i < count; ++i) {
        const Read& r = read[static_cast<size_t>(i)];
        // Every node number names one node of the file: 1..N, each once.
        if (!r.node || m_NodesByNumber[static_cast<size_t>(r.number)] || r.valueFault != 0) {
            if (r.node && !m_NodesByNumber[static_cast<size_t>(r.number)] && r.valueFault == 2)
                m_ReadDetail = platform::LoadString(kValueTooLarge);
            m_nLineCounter = start + i + 1;
            return false;
        }
        m_NodesByNumber[static_cast<size_t>(r.number)] = r.node;
    }
    m_NodeLines.resize(static_cast<size_t>(count));
    std::transform(read.begin(), read.end(), m_NodeLines.begin(), [](const Read& r) { return r.node; });
    m_nLineCounter = start + count;
    file.SkipLines(count);
    return true;
}

bool COndriselDoc::ReadRealToken(const CProjectTokens& tokens, int n, double& value) {
    if (tokens.Real(n, value))
        return true;
    if (tokens.TooLarge(n))
        m_ReadDetail = platform::LoadString(kValueTooLarge);
    return false;
}

bool COndriselDoc::ReadPrescribed(CProjectLines& file) {
    if (!Fits(file, m_nReadPrescribed))
        return false;
    CTaggedString line;
    int previous = 0;
    for (int i = 0; i < m_nReadPrescribed; ++i) {
        NextLine(file, line);
        const CProjectTokens tokens(line.Text());
        CNode* node = NodeByNumber(tokens.Int(1));
        // In ascending node order, as written and as Quorl reads them: a line lost and another
        // repeated would otherwise free a node without a word.
        if (tokens.Count() != 3 || !tokens.AreIntegers(1, 2) || !node || node->m_nNumber <= previous)
            return false;
        double temperature = 0.0;
        if (!ReadRealToken(tokens, 3, temperature))
            return false;
        node->m_bPrescribed = tokens.Int(2) == 1 ? 1 : 0;
        node->m_dPrescribedTemperature = temperature;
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
    // Each material in its number's place, as Quorl takes them: the element lines name them so.
    std::vector<std::unique_ptr<CElementBib>> numbered(static_cast<size_t>(m_nReadMaterials));
    auto keepWhatWasRead = [&]() {
        if (m_Materials.empty())
            m_Materials.push_back(DefaultMaterial());
        return false;
    };
    CTaggedString line;
    for (int i = 1; i <= m_nReadMaterials; ++i) {
        NextLine(file, line);
        const CProjectTokens tokens(line.Text());
        const int m = tokens.Int(1);
        // The number and five values, then the name (any number of words, or none).
        if (tokens.Count() < 6 || !tokens.IsInteger(1) || m < 1 || m > m_nReadMaterials ||
            numbered[static_cast<size_t>(m - 1)])
            return keepWhatWasRead();
        double values[5] = {};
        for (int j = 0; j < 5; ++j)
            if (!ReadRealToken(tokens, j + 2, values[j]))
                return keepWhatWasRead();
        auto material = std::make_unique<CElementBib>();
        material->m_Name = TextWithNumber(kMaterialName, m);
        material->ReadLine(line, m);
        double* const fields[] = {&material->m_dConductivityX, &material->m_dConductivityY,
                                  &material->m_dConvection, &material->m_dHeatGeneration,
                                  &material->m_dDensity};
        for (int j = 0; j < 5; ++j) *fields[j] = values[j];
        // Quorl and its solver refuse a material that does not conduct: it is refused here alike.
        if (values[0] <= 0.0 || values[1] <= 0.0) {
            m_ReadDetail = TextWithNumber(kNonPositiveConductivity, m);
            return keepWhatWasRead();
        }
        numbered[static_cast<size_t>(m - 1)] = std::move(material);
    }
    for (auto& material : numbered) m_Materials.push_back(std::move(material));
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
    if (!NextLine(file, line))
        return false;
    const CProjectTokens time(line.Text());
    if (time.Count() != 3 || !time.IsInteger(1) || time.Int(1) < 0 ||
        !time.Real(2, m_Problem.m_dTimeIncrement) || !time.Real(3, m_Problem.m_dAlpha))
        return false;
    m_Problem.m_nTimeSteps = time.Int(1);
    if (!NextLine(file, line))
        return false;
    const CProjectTokens head(line.Text());
    const int count = head.Int(1);
    if (head.Count() != 2 || !head.IsInteger(1) || count < 0 || count > m_nReadNodes ||
        !head.Real(2, m_Problem.m_dInitialTemperature))
        return false;
    m_Problem.m_nInitialCount = count;
    // K = N is a uniform start unless every node has its own value: the node lines then follow,
    // told from the convection head by a real in their second field.
    if (count == m_nReadNodes && !CProjectTokens(file.PeekLine()).LooksReal(2))
        return true;
    if (!Fits(file, count))
        return false;
    for (int i = 0; i < count; ++i) {
        NextLine(file, line);
        const CProjectTokens tokens(line.Text());
        CNode* node = NodeByNumber(tokens.Int(1));
        double temperature = 0.0;
        if (tokens.Count() != 2 || !tokens.IsInteger(1) || !node || !tokens.Real(2, temperature))
            return false;
        node->m_dInitialTemperature = temperature;
    }
    return true;
}

bool COndriselDoc::IsSideOfItsElement(const CSide& side) const {
    const int e = side.m_nElementNumber;
    if (e < 1 || e >= static_cast<int>(m_ElementsByNumber.size()) ||
        !m_ElementsByNumber[static_cast<size_t>(e)])
        return false;
    const int count = side.NodeCount();
    for (int k = 0; k < count; ++k)
        if (!NodeByNumber(side.m_nNodeNumbers[static_cast<size_t>(k)]))
            return false;
    // The nodes are one side of the element, read either way along it.
    const CMeshElement& element = *m_ElementsByNumber[static_cast<size_t>(e)];
    for (int s = 1; s <= element.SideCount(); ++s) {
        const std::array<int, 3> positions = element.SidePositions(s);
        if ((positions[2] != 0 ? 3 : 2) != count)
            continue;
        bool forward = true;
        bool backward = true;
        for (int k = 0; k < count; ++k) {
            const int node = side.m_nNodeNumbers[static_cast<size_t>(k)];
            forward = forward && element.PendingNodeNumber(positions[static_cast<size_t>(k)]) == node;
            backward =
                backward && element.PendingNodeNumber(positions[static_cast<size_t>(count - 1 - k)]) == node;
        }
        if (forward || backward)
            return true;
    }
    return false;
}

bool COndriselDoc::ReadSideHead(CProjectLines& file, int& count) {
    CTaggedString line;
    if (!NextLine(file, line))
        return false;
    // The count and the nodes per side; the count bounded by the lines left, as Quorl bounds it.
    const CProjectTokens head(line.Text());
    count = head.Int(1);
    return head.Count() == 2 && head.AreIntegers(1, 2) && count >= 0 && count <= file.RemainingLines();
}

bool COndriselDoc::ReadConvectionSides(CProjectLines& file) {
    int count = 0;
    if (!ReadSideHead(file, count))
        return false;
    for (int i = 1; i <= count; ++i) {
        auto side = std::make_unique<CSide>();
        if (!side->ReadConvection(file, i, m_nLineCounter) || !IsSideOfItsElement(*side))
            return false;
        m_ConvectionSideLines.emplace_back(side.get(), m_nLineCounter);
        m_ConvectionSides.push_back(std::move(side));
    }
    return true;
}

bool COndriselDoc::ReadLoadFlags(CProjectLines& file) {
    CTaggedString line;
    // The header is fixed text, never blank and never a record of numbers; the flags are three of
    // 0 or 1 and nothing more.
    if (!NextLine(file, line))
        return false;
    const CProjectTokens title(line.Text());
    if (title.Count() == 0 || title.IsInteger(1) || !NextLine(file, line))
        return false;
    const CProjectTokens flags(line.Text());
    if (flags.Count() != 3)
        return false;
    for (int n = 1; n <= 3; ++n)
        if (!flags.IsInteger(n) || (flags.Int(n) != 0 && flags.Int(n) != 1))
            return false;
    m_nReadPointFluxFlag = flags.Int(1);
    m_Problem.m_bHeatGeneration = flags.Int(2);
    m_nReadLoadedSideFlag = flags.Int(3);
    return true;
}

bool COndriselDoc::ReadPointFluxes(CProjectLines& file) {
    if (m_nReadPointFluxFlag == 0)
        return true;
    CTaggedString line;
    int previous = 0;
    for (int i = 0; i < m_nReadNodes; ++i) {
        if (!NextLine(file, line))
            return false;
        const CProjectTokens tokens(line.Text());
        CNode* node = NodeByNumber(tokens.Int(1));
        if (tokens.Count() != 2 || !tokens.IsInteger(1) || !node)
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
        double flux = 0.0;
        if (!ReadRealToken(tokens, 2, flux))
            return false;
        const bool last = node->m_nNumber == m_nReadNodes;
        // A zero on node N's line only closes the section.
        if (!(last && flux == 0.0)) {
            node->m_dPointFlux = flux;
            node->m_bPointFlux = 1;
        }
        if (last)
            return NoFluxAfterTheLast(file);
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
    int count = 0;
    if (!ReadSideHead(file, count))
        return false;
    for (int i = 1; i <= count; ++i) {
        auto side = std::make_unique<CSide>();
        const int first = m_nLineCounter + 1;
        // The side line is checked against its element before its values are read, as Quorl does.
        CTaggedString sideLine;
        if (!NextLine(file, sideLine))
            return false;
        side->m_nNumber = i;
        bool tooLarge = false;
        if (!side->TakeSideLine(sideLine.Text()) || !IsSideOfItsElement(*side) ||
            !side->ReadLoadedValues(file, m_nLineCounter, &tooLarge)) {
            if (tooLarge)
                m_ReadDetail = platform::LoadString(kValueTooLarge);
            return false;
        }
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
