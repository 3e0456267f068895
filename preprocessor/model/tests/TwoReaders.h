#pragma once
// One project file read by both of its readers, PreQuorl's document and Quorl's core, and what each
// made of it in terms that can be compared: the verdict, the line named, the cause told (the kind of
// fault and the numbers the message names, whatever the words of each program's table), and on
// acceptance the model read, field by field.
#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/FemThermal.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "preprocessor/model/Node.h"
#include "preprocessor/model/tests/ModelTestSupport.h"
#include "resources/strings/PreQuorlStrings.h"
#include "resources/strings/QuorlStrings.h"

namespace tworeaders {

// What one reader made of a file, in the terms both share.
struct Model {
    std::vector<std::array<double, 2>> nodes;  // by node number
    std::vector<std::vector<int>> elements;    // by element number: material, then nodes
    std::set<std::pair<int, double>> prescribed;
    std::vector<std::array<double, 5>> materials;  // by material number
    int problemType = 0, timeSteps = 0, heatGeneration = 0;
    std::set<std::tuple<int, int, int, int>> convectionSides;  // element, its nodes in ascending order
    std::set<std::pair<int, double>> pointFluxes;
    std::set<std::tuple<int, int, double, double>> loadedSideNodes;  // element, node, flux, temperature
    size_t loadedSides = 0;
    bool operator==(const Model&) const = default;
};

struct Outcome {
    bool accepted = false;
    int line = 0;                    // the line named (0: none)
    std::string cause;               // the kind of fault and the numbers it names; empty on acceptance
    Model model;                     // on acceptance
    std::string text;                // what the user read, for the failure report
    std::vector<std::string> asked;  // every box shown
    bool operator==(const Outcome& other) const {
        return accepted == other.accepted && line == other.line && cause == other.cause &&
               (!accepted || model == other.model);
    }
};

// Answers every question with Yes (a mixed mesh read on; PreQuorl takes one without asking) and keeps
// every text shown.
class YesToAll : public platform::MessageBoxService {
public:
    YesToAll() : m_pPrevious(platform::CurrentMessageBoxService()) { platform::SetMessageBoxService(this); }
    ~YesToAll() override { platform::SetMessageBoxService(m_pPrevious); }
    YesToAll(const YesToAll&) = delete;
    YesToAll& operator=(const YesToAll&) = delete;
    int Show(const std::string& text, const std::string&, unsigned style) override {
        texts.push_back(text);
        return (style & platform::MB_TYPEMASK) == platform::MB_YESNO ? platform::IDYES : platform::IDOK;
    }
    std::vector<std::string> texts;

private:
    platform::MessageBoxService* m_pPrevious;
};

// The kind of fault a message tells, by the words both programs' tables use for it, followed by the
// numbers it names: "format", "too large", "repeated node 5", "flux order 3 6" ...
inline std::string CauseOf(const std::string& message) {
    struct Kind {
        const char* words;
        const char* name;
    };
    const Kind kinds[] = {{"repite el nodo", "repeated node"},
                          {"orden creciente", "flux order"},
                          {"está repetido", "flux repeated"},
                          {"conductividad", "conductivity"},
                          {"demasiado grande", "too large"},
                          {"geometría", "geometry"},
                          {"abortado", "aborted"},
                          {"puntos nodales es menor", "no node"},
                          {"elementos es menor", "no element"},
                          {"temperatura prescrita", "no prescribed node"},
                          {"ningún material", "no material"}};
    std::string cause = "format";
    for (const Kind& kind : kinds)
        if (message.find(kind.words) != std::string::npos) {
            cause = kind.name;
            break;
        }
    if (cause == "format")
        return cause;
    for (size_t i = 0; i < message.size();) {
        if (std::isdigit(static_cast<unsigned char>(message[i])) == 0) {
            ++i;
            continue;
        }
        const size_t end = message.find_first_not_of("0123456789", i);
        cause += " " + message.substr(i, end - i);
        i = end == std::string::npos ? message.size() : end;
    }
    return cause;
}

// The number that follows mark in text; 0 when the mark is not there.
inline int NumberAfter(const std::string& text, const std::string& mark, size_t* at = nullptr) {
    const size_t found = text.find(mark);
    if (found == std::string::npos)
        return 0;
    if (at)
        *at = found;
    return std::atoi(text.c_str() + found + mark.size());
}

inline Outcome ReadWithCore(const std::string& path) {
    Outcome out;
    resources::InstallQuorlStrings();
    YesToAll boxes;
    const FEM_Thermal problem(CTaggedString(path), FORMAT_MEF);
    const std::string declined = platform::LoadString(161);
    resources::InstallPreQuorlStrings();
    out.text = problem.sErrorText.Text();
    out.asked = boxes.texts;
    if (problem.nError != 0) {
        std::string message = out.text;
        size_t at = 0;
        out.line = NumberAfter(message, "Línea del archivo: ", &at);
        if (out.line != 0)
            message.resize(at);
        out.cause = message == declined ? "declined" : CauseOf(message);
        return out;
    }
    out.accepted = true;
    Model& m = out.model;
    for (int n = 1; n <= problem.nNodes; ++n)
        m.nodes.push_back({problem.mCoordinates(n, 1), problem.mCoordinates(n, 2)});
    for (int e = 1; e <= problem.nElements; ++e) {
        std::vector<int> row = {problem.vElemMaterial(e)};
        for (int k = 1; k <= 9 && problem.mConnectivity(e, k) != 0; ++k)
            row.push_back(problem.mConnectivity(e, k));
        m.elements.push_back(row);
    }
    for (int i = 1; i <= problem.nPrescribed; ++i)
        if (problem.mPrescribedCodes(i, 1) == 1)
            m.prescribed.insert({problem.vPrescribedNodes(i), problem.mPrescribedValues(i, 1)});
    for (int k = 1; k <= problem.nMaterials; ++k)
        m.materials.push_back({problem.mMaterials(k, 1), problem.mMaterials(k, 2), problem.mMaterials(k, 3),
                               problem.mMaterials(k, 4), problem.mMaterials(k, 5)});
    m.problemType = problem.nProblemType;
    m.timeSteps = problem.nProblemType != 0 ? problem.nTimeSteps : 0;
    for (int i = 1; i <= problem.nConvSides; ++i) {
        std::array<int, 3> nodes = {problem.mConvSides(i, 2), problem.mConvSides(i, 3),
                                    problem.mConvSides(i, 4)};
        std::sort(nodes.begin(), nodes.end());
        m.convectionSides.insert({problem.mConvSides(i, 1), nodes[0], nodes[1], nodes[2]});
    }
    m.heatGeneration = problem.vLoadFlags(2);
    for (int p = 1; p <= problem.nPointFluxes; ++p)
        m.pointFluxes.insert({problem.vPointFluxNodes(p), problem.mPointFluxValues(p, 1)});
    m.loadedSides = static_cast<size_t>(problem.nLoadedSides);
    for (int s = 1; s <= problem.nLoadedSides; ++s)
        for (int k = 1; k <= 3 && problem.mLoadedSideNodes(s, k) != 0; ++k)
            m.loadedSideNodes.insert({problem.vLoadedSideElem(s), problem.mLoadedSideNodes(s, k),
                                      problem.mSideValuesA(s, k), problem.mSideValuesB(s, k)});
    return out;
}

inline Outcome ReadWithPreQuorl(const std::string& path) {
    Outcome out;
    YesToAll boxes;
    COndriselDoc doc;
    out.accepted = doc.ReadFile(path);
    out.asked = boxes.texts;
    for (const std::string& text : boxes.texts) out.text += text + "\n--\n";
    if (!out.accepted) {
        // The message that names the line: a section's, or the format message that follows a section
        // without one. What follows the line named is the cause.
        out.cause = "format";
        for (const std::string& text : boxes.texts) {
            size_t at = 0;
            const int line = NumberAfter(text, "nº ", &at);
            if (line == 0)
                continue;
            out.line = line;
            const size_t detail = text.find('\n', at);
            if (detail != std::string::npos)
                out.cause = CauseOf(text.substr(detail + 1));
            break;
        }
        return out;
    }
    Model& m = out.model;
    const int nodes = static_cast<int>(doc.m_Nodes.size());
    m.nodes.resize(doc.m_Nodes.size());
    for (const auto& node : doc.m_Nodes) {
        if (node->m_nNumber < 1 || node->m_nNumber > nodes)
            continue;
        m.nodes[static_cast<size_t>(node->m_nNumber - 1)] = {node->m_dX, node->m_dY};
        if (node->m_bPrescribed)
            m.prescribed.insert({node->m_nNumber, node->m_dPrescribedTemperature});
        if (node->m_bPointFlux && !(node->m_nNumber == nodes && node->m_dPointFlux == 0.0))
            m.pointFluxes.insert({node->m_nNumber, node->m_dPointFlux});
    }
    m.elements.resize(doc.m_Elements.size());
    for (const auto& element : doc.m_Elements) {
        const int e = element->GetNumber();
        if (e < 1 || e > static_cast<int>(m.elements.size()))
            continue;
        // The material by its place in the list, which is its number in the file.
        int material = 0;
        for (size_t i = 0; i < doc.m_Materials.size(); ++i)
            if (doc.m_Materials[i].get() == element->GetMaterial())
                material = static_cast<int>(i) + 1;
        std::vector<int> row = {material};
        for (int k = 1; k <= element->NodeCount(); ++k)
            row.push_back(element->GetNode(k) ? element->GetNode(k)->m_nNumber : 0);
        m.elements[static_cast<size_t>(e - 1)] = row;
    }
    for (const auto& material : doc.m_Materials)
        m.materials.push_back({material->m_dConductivityX, material->m_dConductivityY,
                               material->m_dConvection, material->m_dHeatGeneration, material->m_dDensity});
    m.problemType = doc.m_Problem.GetType();
    m.timeSteps = doc.m_Problem.m_nTimeSteps;
    m.heatGeneration = doc.m_Problem.m_bHeatGeneration;
    for (const auto& side : doc.m_ConvectionSides) {
        std::array<int, 3> sideNodes = {side->m_nNodeNumbers[0], side->m_nNodeNumbers[1],
                                        side->m_nNodeNumbers[2]};
        std::sort(sideNodes.begin(), sideNodes.end());
        m.convectionSides.insert({side->m_nElementNumber, sideNodes[0], sideNodes[1], sideNodes[2]});
    }
    m.loadedSides = doc.m_LoadedSides.size();
    for (const auto& side : doc.m_LoadedSides)
        for (int k = 0; k < side->NodeCount(); ++k)
            m.loadedSideNodes.insert({side->m_nElementNumber, side->m_nNodeNumbers[static_cast<size_t>(k)],
                                      side->m_dValues[static_cast<size_t>(2 * k)],
                                      side->m_dValues[static_cast<size_t>(2 * k + 1)]});
    return out;
}

}  // namespace tworeaders
