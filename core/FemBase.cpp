#include "core/FemBase.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <vector>

#include "core/ElementTypes.h"
#include "core/WorkerPool.h"
#include "platform/AtomicFile.h"

namespace {

// Error text of a problem that fails without saying why (a declined question).
constexpr unsigned kUndeterminedError = 161;
// The global matrix could not be allocated.
constexpr unsigned kNoMemoryForSystem = 155;
// 4 GiB of cells that can hold a value. The band reserves address space for all its diagonals, but
// only the diagonals on which some element couples two equations are ever written (CBandMatrix leaves
// the others untouched), so the limit counts those: a 1000 x 1000 grid numbered row by row has 1003
// diagonals in its band but five that are used, 5 million cells.
constexpr double kLargestBandEntries = 512.0 * 1024 * 1024;
// Elements per block of the band's measures on the core's threads.
constexpr int kElementsPerBlock = 16384;

// The cells on the diagonals 0..diagonals-1 that the elements' couplings reach: equations
// (p - 1) nDofNode + i and (q - 1) nDofNode + j of two nodes p, q of one element meet on diagonal
// |(p - q) nDofNode + i - j|, which holds n - k cells.
double CoupledBandEntries(const FEM_Base& problem, int diagonals) {
    const int n = problem.nEquations;
    const int dofs = problem.nDofNode;
    // Marked by the element blocks on the core's threads; a mark is only ever set, so the outcome does
    // not depend on which block sets it first.
    std::vector<std::atomic<unsigned char>> used(static_cast<size_t>(std::max(diagonals, 1)));
    used[0].store(1, std::memory_order_relaxed);
    const int rows = std::min(problem.nElements, problem.mConnectivity.Rows());
    const int columns = problem.mConnectivity.Columns();
    const int blocks = (std::max(rows, 0) + kElementsPerBlock - 1) / kElementsPerBlock;
    // The rows read straight from the storage: a large mesh has a million of them.
    const int* cells = problem.mConnectivity.Storage()->m_pData;
    // Read before written: a mark that every thread kept storing would bounce its cache line between
    // them at every coupling of the mesh. The marks and the bounds are held in locals, which the
    // compiler would otherwise fetch again around every atomic access.
    std::atomic<unsigned char>* const marks = used.data();
    auto mark = [marks, diagonals](long long k) {
        if (k < diagonals && marks[k].load(std::memory_order_relaxed) == 0)
            marks[k].store(1, std::memory_order_relaxed);
    };
    workers::ForEachBlock(blocks, blocks > 1, [cells, rows, columns, dofs, &mark](int block) {
        const int last = std::min(rows, (block + 1) * kElementsPerBlock);
        for (int e = block * kElementsPerBlock + 1; e <= last; ++e) {
            const int* row = cells + static_cast<size_t>(e - 1) * static_cast<size_t>(columns);
            int count = 0;
            while (count < columns && row[count] > 0) ++count;
            for (int a = 0; a < count; ++a) {
                const int p = row[a];
                for (int b = a; b < count; ++b) {  // b = a: the node's own degrees of freedom
                    const long long spread = static_cast<long long>(p - row[b]) * dofs;
                    if (dofs == 1) {
                        mark(std::llabs(spread));
                        continue;
                    }
                    for (int i = 1; i <= dofs; ++i)
                        for (int j = 1; j <= dofs; ++j) mark(std::llabs(spread + (i - j)));
                }
            }
        }
    });
    double entries = 0.0;
    for (int k = 0; k < diagonals; ++k)
        if (used[static_cast<size_t>(k)].load(std::memory_order_relaxed) != 0)
            entries += std::max(n - k, 0);
    return entries;
}

}  // namespace

FEM_Base::FEM_Base(const CTaggedString& path, int format) {
    Construct(path.Text(), nullptr, format, GlobalMatrix::Allocate);
}

FEM_Base::FEM_Base(CProjectLines& file, const std::string& path, int format) {
    Construct(path, &file, format, GlobalMatrix::Allocate);
}

FEM_Base::FEM_Base(const CTaggedString& path, int format, GlobalMatrix globalMatrix) {
    Construct(path.Text(), nullptr, format, globalMatrix);
}

void FEM_Base::Construct(const std::string& path, CProjectLines* file, int format,
                         GlobalMatrix globalMatrix) {
    sErrorText = CTaggedString(kUndeterminedError);
    sFileName = path;
    sResolvedFileName = path.empty() ? std::string() : platform::ResolvedPath(path).string();
    nError = 0;
    nFormat = format;

    SeleccioFormat();
    if (file != nullptr)
        ReadData(*file);
    else
        ReadData();

    nDofElem = nDofNode * nNodesElem;
    nEquations = nNodes * nDofNode;
    if (nError == 0)
        SizeWorkStorage(globalMatrix);
}

void FEM_Base::SizeWorkStorage(GlobalMatrix globalMatrix) {
    nCurMaterial = -1;
    nCurElement = -1;
    pTemplateElem = new FEM_ElemTri3(0, nullptr);
    mD = CMatrixHandle(nFluxComp, nFluxComp);
    mKe = CMatrixHandle(nDofElem, nDofElem);
    mB = CMatrixHandle(nDim, nNodesElem);
    mBi = CMatrixHandle(nDofNode, nFluxComp);
    mBj = CMatrixHandle(nFluxComp, nDofNode);
    mKij = CMatrixHandle(nDofNode, nDofNode);
    vN = CVector(nNodesElem);
    mLocalDeriv = CMatrixHandle(nDim, nNodesElem);
    vFe = CVector(nDofElem);
    vF = CVector(nEquations);
    vU = CVector(nEquations);
    if (globalMatrix == GlobalMatrix::Skip)
        return;
    // A hand-made mesh whose numbering spreads one element over far-apart nodes can ask for a band
    // far beyond memory: such a problem is refused before the allocation is tried, and an allocation
    // that fails all the same leaves the band matrix empty.
    const int diagonals = BandWidth();
    if (CoupledBandEntries(*this, diagonals) > kLargestBandEntries) {
        Refuse(kNoMemoryForSystem);
        return;
    }
    K = CBandMatrix(nEquations, diagonals);
    if (K.Dimension() != nEquations) {
        K = CBandMatrix();
        Refuse(kNoMemoryForSystem);
    }
}

FEM_Base::~FEM_Base() {
    delete pTemplateElem;
    for (FEM_ObjArray* array : {&aElements, &aLoadedSides, &aConvSides}) {
        for (FEM_Element* element : *array)
            if (!m_ElementStore.Holds(element))
                delete element;
        array->RemoveAll();
    }
    m_ElementStore.Clear();
}

void FEM_Base::SeleccioFormat() {
    if (nFormat == 3) {
        nFormat = FORMAT_MEF;
        TraceMessage("Funció:\nvoid FEM_Base::SeleccioFormat()\nPendent de programació");
    }
}

void FEM_Base::ReadData() {
    if (nFormat == 1 || nFormat == 2) {
        if (!ReadProblemFile(sFileName))
            nError = 1;
    } else {
        nError = 1;
    }
}

void FEM_Base::ReadData(CProjectLines& file) {
    if (nFormat == 1 || nFormat == 2) {
        if (!ReadProblemLines(file))
            nError = 1;
    } else {
        nError = 1;
    }
}

bool FEM_Base::Refuse(unsigned id) {
    sErrorText = CTaggedString(id);
    nError = 1;
    return false;
}

CVector FEM_Base::GetNodeValues(int node) const {
    CVector values(nDofNode);
    for (int j = 1; j <= nDofNode; ++j) {
        const long long equation = static_cast<long long>(node - 1) * nDofNode + j;
        if (equation >= 1 && equation <= vU.Count())
            values(j) = vU(static_cast<int>(equation));
    }
    return values;
}

int FEM_Base::ElementNodeCount(int e) const {
    const FEM_Element* element = Element(e);
    return element ? element->nNodes : 0;
}

int FEM_Base::BandWidth() const {
    // The widest element of each block of elements on the core's threads, then the widest of those.
    const int rows = std::min(nElements, mConnectivity.Rows());
    const int blocks = (std::max(rows, 0) + kElementsPerBlock - 1) / kElementsPerBlock;
    std::vector<int> spreads(static_cast<size_t>(blocks), 0);
    // The rows read straight from the storage: a large mesh has a million of them.
    const int* cells = mConnectivity.Storage()->m_pData;
    const int columns = mConnectivity.Columns();
    workers::ForEachBlock(blocks, blocks > 1, [&](int block) {
        const int last = std::min(rows, (block + 1) * kElementsPerBlock);
        int spread = 0;
        for (int e = block * kElementsPerBlock + 1; e <= last; ++e) {
            int lowest = 0;
            int highest = 0;
            const int* row = cells + static_cast<size_t>(e - 1) * static_cast<size_t>(columns);
            for (int k = 0; k < columns; ++k) {
                const int node = row[k];
                if (node <= 0)
                    break;
                lowest = lowest == 0 ? node : std::min(lowest, node);
                highest = std::max(highest, node);
            }
            spread = std::max(spread, highest - lowest);
        }
        spreads[static_cast<size_t>(block)] = spread;
    });
    int spread = 0;
    for (const int blockSpread : spreads) spread = std::max(spread, blockSpread);
    return nDofNode * (spread + 1);
}

CMatrixHandle FEM_Base::ClcN(double /*xi*/, double /*eta*/) {
    if (nNodesElem != 3)
        TraceMessage("Error en ClcN:\nElement desconegut");
    // The triangle's derivatives are constants: N1 = 1 - xi - eta, N2 = xi, N3 = eta.
    static constexpr double kDerivatives[2][3] = {{-1.0, 1.0, 0.0}, {-1.0, 0.0, 1.0}};
    for (int i = 1; i <= 2; ++i)
        for (int k = 1; k <= 3; ++k) mLocalDeriv(i, k) = kDerivatives[i - 1][k - 1];
    return mLocalDeriv;
}

CMatrixHandle FEM_Base::Jacobian(int g, int e) {
    CMatrixHandle J(nDim, nDim);
    FEM_Element* element = Element(e);
    if (!element || g < 1 || g > element->nGauss)
        return J;
    const CMatrixHandle* elementJ = element->Jacobian(g);
    if (!elementJ)
        return J;
    J = *elementJ;
    if (element->pDerivatives)
        mLocalDeriv = *element->pDerivatives;
    return J;
}

CVector FEM_Base::ShapeFunctionsAt(double xi, double eta) {
    if (nNodesElem != 3) {
        TraceMessage("Error en ClcN:\nElement desconegut");
        return CVector();
    }
    CVector N(3);
    N(1) = 1.0 - xi - eta;
    N(2) = xi;
    N(3) = eta;
    return N;
}
