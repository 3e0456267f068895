// POSTRE: the postprocessor's mesh file and results file.
//
// The mesh file is written once per problem (at the steady solution or at the first time step) and
// closed at once; the results file is opened with it and receives, at every solution, a block of nodal
// temperatures and, for two-dimensional problems, a block of smoothed nodal fluxes, each headed by
// its 15-character name, analysis type 1, the step number, the data type, location 1 (nodes) and 0
// (no component names), as the postprocessor's block grammar reads them. Both files are written
// whole beside the previous ones and put in place together when the run ends normally, so a shorter
// run never leaves the tail of an older file behind and a failed one leaves the older files as they
// were.
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "solver/Vindor.h"
#include "solver/VindorRoutines.h"

namespace vindor {

namespace {

using recio::Access;
using recio::Form;
using recio::Status;

// Set by every completed POSTRE of the current run; the shell must not show files that a run did not
// write (a transient problem of 0 steps writes none and leaves older files as they were).
bool resultsWritten = false;

constexpr std::string_view kBlankLine = "ESTA LINEA ES INTENCIONALMENTE EN BLANCO";

// Which file a failed open or write concerns, for the listing and the caller.
bool FileStop(std::string_view what, std::string_view path) {
    Listing("(/1X,A,A)", {what, path});
    return StopRun(std::string(what) + std::string(path));
}

// The ten-character name of the "FICHERO: " heading: the start of the mesh file's name. No reader
// interprets it.
std::string NameField(std::string_view meshPath) {
    std::string name = std::filesystem::path(std::string(meshPath)).filename().string();
    name.resize(10, ' ');
    return name;
}

Status WriteMeshHeading(std::string_view title, std::string_view meshPath) {
    const std::string fichero = "FICHERO: " + NameField(meshPath);
    const std::string_view lines[] = {
        title.substr(0, 45),
        fichero,
        "   V I N D O R  Calculo Transitorio de la",
        "   ecuacion de conduccion del calor",
        "Programa de elementos finitos docente",
        "TK-Quorl  v.1.00",
    };
    for (std::string_view line : lines) {
        const Status status = Channels().Write(kMeshUnit, "(A45)", {line});
        if (status != Status::Ok) {
            return status;
        }
    }
    return Status::Ok;
}

Status WriteMeshBody() {
    Status status = Channels().Write(kMeshUnit, "(1X,3(I5,1X))", {S.NELEM, S.NPNOD, S.NNODE});
    if (status == Status::Ok) {
        status = Channels().Write(kMeshUnit, "(A45)", {kBlankLine});
    }
    const recio::Count ndime{"NDIME", S.NDIME};
    for (int n = 1; n <= S.NPNOD && status == Status::Ok; ++n) {
        recio::Item items[4] = {n, 0.0f, 0.0f, 0.0f};
        for (int d = 1; d <= S.NDIME; ++d) {
            items[d] = S.COORD(n, d);
        }
        status = Channels().Write(kMeshUnit, "(1X,I5,<NDIME>(1X,F10.3))",
                                  std::span<const recio::Item>(items, static_cast<std::size_t>(1 + S.NDIME)),
                                  std::span<const recio::Count>(&ndime, 1));
    }
    if (status == Status::Ok) {
        status = Channels().Write(kMeshUnit, "(A45)", {kBlankLine});
    }
    const recio::Count nnode{"NNODE", S.NNODE};
    for (int e = 1; e <= S.NELEM && status == Status::Ok; ++e) {
        std::vector<recio::Item> items;
        items.reserve(static_cast<std::size_t>(S.NNODE) + 2);
        items.emplace_back(e);
        for (int a = 1; a <= S.NNODE; ++a) {
            items.emplace_back(S.LNODS(e, a));
        }
        items.emplace_back(S.MATNO(e));
        status = Channels().Write(kMeshUnit, "(1X,I5,<NNODE>(1X,I5),1X,I5)", items,
                                  std::span<const recio::Count>(&nnode, 1));
    }
    return status;
}

// Opens both files and writes the whole mesh file. False when the run has stopped.
bool WriteMeshFile(std::string_view title, std::string_view meshPath, std::string_view resultsPath) {
    const std::string mesh(meshPath);
    const std::string results(resultsPath);
    // Both files are written beside the previous ones and put in place at the end of the run.
    if (Channels().Open(kMeshUnit, mesh, Form::Formatted, Access::Replace) != Status::Ok) {
        return FileStop("NO SE PUEDE CREAR EL FICHERO DE MALLA ", mesh);
    }
    if (Channels().Open(kResultsUnit, results, Form::Formatted, Access::Replace) != Status::Ok) {
        return FileStop("NO SE PUEDE CREAR EL FICHERO DE RESULTADOS ", results);
    }
    Status status = WriteMeshHeading(title, meshPath);
    if (status == Status::Ok) {
        status = WriteMeshBody();
    }
    const Status closed = Channels().Close(kMeshUnit, recio::Disposition::Keep);
    if (status != Status::Ok || closed != Status::Ok) {
        return FileStop("NO SE PUEDE ESCRIBIR EL FICHERO DE MALLA ", mesh);
    }
    return true;
}

Status WriteTemperatureBlock(int16 istep) {
    Status status = Channels().Write(kResultsUnit, "(A15,5(1X,I5))", {"TEMPERATURA    ", 1, istep, 1, 1, 0});
    if (status == Status::Ok) {
        status = WriteInOrder(kResultsUnit, S.NPNOD, [](int piece, std::string& text) {
            const recio::Item items[] = {piece + 1, S.TEMPE(piece + 1)};
            long records = 0;
            return recio::FormatRecordsInto("(1X,I5,1X,E12.5)", items, text, records) == Status::Ok ? records
                                                                                                    : -1L;
        });
    }
    return status;
}

Status WriteFluxBlock(int16 istep) {
    Status status =
        Channels().Write(kResultsUnit, "(A15,5(1X,I5))", {"FLUJO SUAVIZADO", 1, istep, S.NDIME, 1, 0});
    if (status != Status::Ok) {
        return status;
    }
    status = Channels().ReadRecord(kSmoothedUnit, {std::as_writable_bytes(std::span<float>(S.FLUSM.v))});
    if (status != Status::Ok) {
        return status;
    }
    return WriteInOrder(kResultsUnit, S.NPNOD, [](int piece, std::string& text) {
        const int n = piece + 1;
        const recio::Count ndime{"NDIME", S.NDIME};
        recio::Item items[4] = {n, 0.0f, 0.0f, 0.0f};
        for (int c = 1; c <= S.NTENS && c <= 3; ++c) {
            items[c] = S.FLUSM((n - 1) * S.NTENS + c);
        }
        long records = 0;
        return recio::FormatRecordsInto(
                   "(1X,I5,1X,<NDIME>(1X,E12.5))",
                   std::span<const recio::Item>(items, static_cast<std::size_t>(1 + S.NDIME)), text, records,
                   std::span<const recio::Count>(&ndime, 1)) == Status::Ok
                   ? records
                   : -1L;
    });
}

}  // namespace

bool POSTRE(int16 istep, std::string_view title, std::string_view meshPath, std::string_view resultsPath) {
    if (!RewindWorkFiles({kFluxMatrixUnit, kSmoothedUnit, kGaussFluxUnit})) {
        return false;
    }
    if ((S.NPASOS < 2 || istep < 2) && !WriteMeshFile(title, meshPath, resultsPath)) {
        return false;
    }
    if (!Channels().IsOpen(kResultsUnit)) {
        return FileStop("EL FICHERO DE RESULTADOS NO ESTA ABIERTO: ", resultsPath);
    }
    Status status = WriteTemperatureBlock(istep);
    if (status == Status::Ok && S.NDIME == 2) {
        status = WriteFluxBlock(istep);
    }
    if (status != Status::Ok) {
        return FileStop("NO SE PUEDE ESCRIBIR EL FICHERO DE RESULTADOS ", resultsPath);
    }
    resultsWritten = true;
    return true;
}

void ForgetWrittenResults() { resultsWritten = false; }

bool VindorResultsWritten() { return resultsWritten; }

}  // namespace vindor
