// Opening a large project file: the core's reader against a plain fscanf reader and a plain
// std::from_chars reader of the same file into the same arrays, and the allocation of the global band
// matrix timed on its own. The plain readers check nothing beyond their conversions, while the core's
// reader checks every record, and builds the element objects and the work storage of the problem.
//
// The file is a generated grid of 316 x 316 four-node quadrilaterals (100,489 nodes, 99,856 elements)
// numbered row by row. Numbers from 10,000 on fill their five-column fields, so every field gets a
// blank before it, as the token reader needs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/BandMatrix.h"
#include "core/ElementTypes.h"
#include "core/FemThermal.h"
#include "core/Matrix.h"

namespace {

constexpr int kCells = 316;
constexpr int kRow = kCells + 1;
constexpr int kNodes = kRow * kRow;
constexpr int kElements = kCells * kCells;

// The generated file, removed when the run ends.
struct GridFileHolder {
    std::string path;
    ~GridFileHolder() { std::remove(path.c_str()); }
};

// Writes the grid once per run; the left edge is held at 0 and the right edge at 100.
const std::string& GridFile() {
    static const GridFileHolder holder{[] {
        const std::string file = (std::filesystem::temp_directory_path() /
                                  ("quorl-bench-grid-" + std::to_string(::getpid()) + ".tkq"))
                                     .string();
        std::FILE* out = std::fopen(file.c_str(), "w");
        std::fprintf(out, "    1\nRejilla de %d x %d cuadrilateros\n", kCells, kCells);
        std::fprintf(out, " %5d %5d %5d %5d %5d %5d %5d     2     1\n", kNodes, kElements, 2 * kRow, 0, 4, 1,
                     2);
        for (int j = 0; j < kCells; ++j) {
            for (int i = 0; i < kCells; ++i) {
                const int n1 = j * kRow + i + 1;
                std::fprintf(out, " %5d %5d %5d %5d %5d %5d\n", j * kCells + i + 1, 1, n1, n1 + 1,
                             n1 + kRow + 1, n1 + kRow);
            }
        }
        for (int node = 1; node <= kNodes; ++node) {
            const int i = (node - 1) % kRow;
            const int j = (node - 1) / kRow;
            std::fprintf(out, " %5d %9.5f %9.5f\n", node, i * 0.01, j * 0.01);
        }
        for (int j = 0; j < kRow; ++j) {
            std::fprintf(out, " %5d   1 %12.5f\n", j * kRow + 1, 0.0);
            std::fprintf(out, " %5d   1 %12.5f\n", j * kRow + kRow, 100.0);
        }
        std::fprintf(out, " %5d %15.5g %15.5g %15.5g %15.5g %15.5g                Acero\n", 1, 1.5, 1.5, 0.0,
                     0.0, 0.0);
        std::fprintf(out, " %5d %4d\nPARAMETROS DEL ESTADO DE CARGAS\n     0     0     0\nREJIfv\n", 0, 2);
        std::fclose(out);
        return file;
    }()};
    return holder.path;
}

// The core's problem read for its data alone: the global matrix is timed apart.
class ReadOnlyProblem : public FEM_Thermal {
public:
    explicit ReadOnlyProblem(const std::string& path)
        : FEM_Thermal(CTaggedString(path), FORMAT_MEF, GlobalMatrix::Skip) {}
};

void BM_CoreReader(benchmark::State& state) {
    const std::string& path = GridFile();
    for (auto _ : state) {
        auto problem = std::make_unique<ReadOnlyProblem>(path);
        if (problem->nError != 0 || problem->nElements != kElements)
            state.SkipWithError("the grid was not read");
        benchmark::DoNotOptimize(problem->mCoordinates(kNodes, 2));
        // Closing a problem is not part of opening one.
        state.PauseTiming();
        problem.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CoreReader)->Unit(benchmark::kMillisecond);

// The same file into the same arrays with fscanf, no checks beyond the conversions.
void BM_FscanfReader(benchmark::State& state) {
    const std::string& path = GridFile();
    for (auto _ : state) {
        std::FILE* in = std::fopen(path.c_str(), "r");
        char title[512];
        int problems = 0;
        int nodes = 0, elements = 0, prescribed = 0, type = 0, perElement = 0, materials = 0, family = 0;
        int dimensions = 0, dof = 0;
        bool ok = std::fscanf(in, "%d ", &problems) == 1 && std::fgets(title, sizeof title, in) != nullptr &&
                  std::fscanf(in, "%d %d %d %d %d %d %d %d %d", &nodes, &elements, &prescribed, &type,
                              &perElement, &materials, &family, &dimensions, &dof) == 9;
        CIntVectorHandle elemMaterial(elements);
        CIntMatrixHandle connectivity(elements, 9);
        CMatrixHandle coordinates(nodes, 2);
        CIntVectorHandle prescribedNodes(prescribed);
        CIntMatrixHandle prescribedCodes(prescribed, 1);
        CMatrixHandle prescribedValues(prescribed, 1);
        CMatrixHandle materialValues(materials, 5);
        for (int k = 0; ok && k < elements; ++k) {
            int e = 0, m = 0, a = 0, b = 0, c = 0, d = 0;
            ok = std::fscanf(in, "%d %d %d %d %d %d", &e, &m, &a, &b, &c, &d) == 6;
            elemMaterial(e) = m;
            connectivity(e, 1) = a;
            connectivity(e, 2) = b;
            connectivity(e, 3) = c;
            connectivity(e, 4) = d;
        }
        for (int k = 0; ok && k < nodes; ++k) {
            int node = 0;
            double x = 0.0, y = 0.0;
            ok = std::fscanf(in, "%d %lf %lf", &node, &x, &y) == 3;
            coordinates(node, 1) = x;
            coordinates(node, 2) = y;
        }
        for (int p = 1; ok && p <= prescribed; ++p) {
            int code = 0;
            ok = std::fscanf(in, "%d %d %lf", &prescribedNodes(p), &code, &prescribedValues(p, 1)) == 3;
            prescribedCodes(p, 1) = code == 1;
        }
        for (int m = 1; ok && m <= materials; ++m) {
            int number = 0;
            ok = std::fscanf(in, "%d %lf %lf %lf %lf %lf %*[^\n]", &number, &materialValues(m, 1),
                             &materialValues(m, 2), &materialValues(m, 3), &materialValues(m, 4),
                             &materialValues(m, 5)) == 6;
        }
        std::fclose(in);
        if (!ok)
            state.SkipWithError("fscanf did not read the grid");
        benchmark::DoNotOptimize(coordinates(kNodes, 2));
    }
}
BENCHMARK(BM_FscanfReader)->Unit(benchmark::kMillisecond);

// The same file into the same arrays with std::from_chars on the whole text read at once (as the
// core reads it), no checks beyond the conversions.
class FromCharsScanner {
public:
    explicit FromCharsScanner(const std::string& text) : m_p(text.data()), m_end(text.data() + text.size()) {}
    template <class T>
    bool Next(T& value) {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t')) ++m_p;
        const std::from_chars_result result = std::from_chars(m_p, m_end, value);
        m_p = result.ptr;
        return result.ec == std::errc();
    }
    void SkipLine() {
        while (m_p < m_end && *m_p != '\n') ++m_p;
        if (m_p < m_end)
            ++m_p;
    }

private:
    const char* m_p;
    const char* m_end;
};

void BM_FromCharsReader(benchmark::State& state) {
    const std::string& path = GridFile();
    for (auto _ : state) {
        std::FILE* in = std::fopen(path.c_str(), "rb");
        std::string text;
        std::fseek(in, 0, SEEK_END);
        text.resize(static_cast<size_t>(std::ftell(in)));
        std::rewind(in);
        bool ok = std::fread(text.data(), 1, text.size(), in) == text.size();
        std::fclose(in);
        FromCharsScanner scan(text);
        int problems = 0;
        int nodes = 0, elements = 0, prescribed = 0, type = 0, perElement = 0, materials = 0, family = 0;
        int dimensions = 0, dof = 0;
        ok = ok && scan.Next(problems);
        scan.SkipLine();
        scan.SkipLine();  // the title
        ok = ok && scan.Next(nodes) && scan.Next(elements) && scan.Next(prescribed) && scan.Next(type) &&
             scan.Next(perElement) && scan.Next(materials) && scan.Next(family) && scan.Next(dimensions) &&
             scan.Next(dof);
        CIntVectorHandle elemMaterial(elements);
        CIntMatrixHandle connectivity(elements, 9);
        CMatrixHandle coordinates(nodes, 2);
        CIntVectorHandle prescribedNodes(prescribed);
        CIntMatrixHandle prescribedCodes(prescribed, 1);
        CMatrixHandle prescribedValues(prescribed, 1);
        CMatrixHandle materialValues(materials, 5);
        for (int k = 0; ok && k < elements; ++k) {
            int e = 0, m = 0, a = 0, b = 0, c = 0, d = 0;
            ok = scan.Next(e) && scan.Next(m) && scan.Next(a) && scan.Next(b) && scan.Next(c) && scan.Next(d);
            elemMaterial(e) = m;
            connectivity(e, 1) = a;
            connectivity(e, 2) = b;
            connectivity(e, 3) = c;
            connectivity(e, 4) = d;
        }
        for (int k = 0; ok && k < nodes; ++k) {
            int node = 0;
            double x = 0.0, y = 0.0;
            ok = scan.Next(node) && scan.Next(x) && scan.Next(y);
            coordinates(node, 1) = x;
            coordinates(node, 2) = y;
        }
        for (int p = 1; ok && p <= prescribed; ++p) {
            int code = 0;
            ok = scan.Next(prescribedNodes(p)) && scan.Next(code) && scan.Next(prescribedValues(p, 1));
            prescribedCodes(p, 1) = code == 1;
        }
        for (int m = 1; ok && m <= materials; ++m) {
            int number = 0;
            ok = scan.Next(number) && scan.Next(materialValues(m, 1)) && scan.Next(materialValues(m, 2)) &&
                 scan.Next(materialValues(m, 3)) && scan.Next(materialValues(m, 4)) &&
                 scan.Next(materialValues(m, 5));
            scan.SkipLine();
        }
        if (!ok)
            state.SkipWithError("from_chars did not read the grid");
        benchmark::DoNotOptimize(coordinates(kNodes, 2));
    }
}
BENCHMARK(BM_FromCharsReader)->Unit(benchmark::kMillisecond);

// The global matrix of the grid: 100,489 equations and 319 diagonals (row spread 317 + 1, plus one).
void BM_GlobalMatrixAllocation(benchmark::State& state) {
    for (auto _ : state) {
        CBandMatrix K(kNodes, kRow + 2);
        benchmark::DoNotOptimize(K(1, 1));
    }
}
BENCHMARK(BM_GlobalMatrixAllocation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
