// The solver's driver: name file, channels, the problem loop and the stops.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "solver/Vindor.h"
#include "solver/VindorRoutines.h"

namespace vindor {

Common S;
ProgressHook SolverProgressStep = nullptr;

namespace {

using recio::Access;
using recio::Disposition;
using recio::Field;
using recio::Form;
using recio::Status;

constexpr const char* kNameFile = "Vindor.tmp";

struct ScratchFile {
    int unit;
    const char* name;
};
// The scratch names carry no folder: the files lie in the current folder.
constexpr ScratchFile kScratchFiles[] = {
    {kStiffnessUnit, "TEMP1.TMP"}, {kFluxMatrixUnit, "TEMP3.TMP"}, {kCapacityUnit, "TEMP4.TMP"},
    {kSmoothedUnit, "TEMP8.TMP"},  {kGaussFluxUnit, "TEMP10.TMP"}, {kBremalUnit, "BREMAL.POS"},
};

std::string& StopTextStore() {
    static std::string text;
    return text;
}

bool running = false;

RunPhases phases;

// Runs step, adding its time without the formatted writing done within it to phase.
template <class Step>
bool Timed(double& phase, Step step) {
    const auto start = std::chrono::steady_clock::now();
    const double writingBefore = Channels().FormattedWriteSeconds();
    const bool ok = step();
    const double writing = Channels().FormattedWriteSeconds() - writingBefore;
    phase += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() - writing;
    return ok;
}

// The files whose writing failed that the text does not name yet, as ", NO SE HA PODIDO ESCRIBIR EL
// FICHERO a, b"; empty when there is none.
std::string UnnamedFailedFiles(std::string_view text) {
    std::string names;
    for (const std::filesystem::path& file : Channels().FailedFiles()) {
        if (text.find(file.string()) == std::string_view::npos) {
            names += (names.empty() ? "" : ", ") + file.string();
        }
    }
    return names.empty() ? names : "; NO SE HA PODIDO ESCRIBIR EL FICHERO " + names;
}

const char* StatusMessage(Status status) {
    switch (status) {
        case Status::EndOfFile:
            return "FIN DEL FICHERO ANTES DE TIEMPO";
        case Status::BadField:
            return "DATO ILEGIBLE";
        case Status::RecordTooLong:
            return "REGISTRO DEMASIADO LARGO";
        case Status::ShortRecord:
            return "REGISTRO MAS CORTO QUE SUS DATOS";
        case Status::NoFile:
            return "EL FICHERO NO EXISTE";
        default:
            return "ERROR DE ENTRADA/SALIDA";
    }
}

// Every work file of the run that is still open: a channel is open only on a file this run created
// (or emptied and rewrote), so a file of the same name that the run never opened is left alone.
void RemoveOpenWorkFiles() {
    for (const ScratchFile& scratch : kScratchFiles) {
        Channels().Close(scratch.unit, Disposition::Delete);
    }
    Channels().Close(kSmoothWorkUnit, Disposition::Delete);
}

void CloseDeletingWorkFiles() {
    for (int unit : {kStiffnessUnit, kFluxMatrixUnit, kCapacityUnit, kGaussFluxUnit}) {
        Channels().Close(unit, Disposition::Delete);
    }
}

bool ReadNameFile() {
    Status status = Channels().Open(kNameFileUnit, kNameFile, Form::Formatted, Access::Read, kPathLength);
    if (status != Status::Ok) {
        return StopRun(std::string("NO SE PUEDE LEER EL FICHERO DE NOMBRES ") + kNameFile + ": " +
                       StatusMessage(status));
    }
    Text<kPathLength>* paths[] = {&S.DECK, &S.LISTNG, &S.MESHF, &S.RESULF};
    std::vector<Field> fields;
    for (int line = 1; line <= 4; ++line) {
        status = Channels().Read(kNameFileUnit, "(A255)", 1, fields);
        if (status != Status::Ok) {
            return StopRun(
                std::string("FICHERO DE NOMBRES ") + kNameFile + ", LINEA " + std::to_string(line) + ": " +
                (status == Status::RecordTooLong ? "MAS DE 255 CARACTERES" : StatusMessage(status)));
        }
        paths[line - 1]->Set(fields[0].text);
    }
    Channels().Close(kNameFileUnit, Disposition::Keep);
    return true;
}

// An output named like the deck would overwrite the deck before it is read, and two outputs under
// one name would write over each other through two channels.
bool NamesAreDistinct() {
    const Text<kPathLength>* files[] = {&S.DECK, &S.LISTNG, &S.MESHF, &S.RESULF};
    std::filesystem::path names[4];
    for (int i = 0; i < 4; ++i) {
        names[i] = std::string(files[i]->Trimmed());
    }
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) {
            if (!platform::SameFile(names[i], names[j])) {
                continue;
            }
            return StopRun("FICHERO DE NOMBRES " + std::string(kNameFile) +
                           (i == 0 ? ": UN FICHERO DE RESULTADOS TIENE EL NOMBRE DEL FICHERO DE DATOS "
                                   : ": DOS FICHEROS DE RESULTADOS TIENEN EL MISMO NOMBRE ") +
                           std::string(files[j]->Trimmed()));
        }
    }
    return true;
}

// The deck is opened before any output, so that no output can be created over it first.
bool OpenChannels() {
    std::string deck(S.DECK.Trimmed());
    const Status status = Channels().Open(kDeckUnit, deck, Form::Formatted, Access::Read);
    std::string listing(S.LISTNG.Trimmed());
    if (Channels().Open(kListingUnit, listing, Form::Formatted, Access::Write) != Status::Ok) {
        return StopRun("NO SE PUEDE CREAR EL LISTADO " + listing);
    }
    if (status != Status::Ok) {
        const char* text = status == Status::NoFile ? "NO EXISTE EL FICHERO DE DATOS "
                                                    : "NO SE PUEDE LEER EL FICHERO DE DATOS ";
        Listing("(/1X,A,A)", {text, deck});
        return StopRun(text + deck);
    }
    for (const ScratchFile& scratch : kScratchFiles) {
        if (Channels().Open(scratch.unit, scratch.name, Form::Unformatted, Access::Scratch) != Status::Ok) {
            Listing("(/1X,'NO SE PUEDE CREAR EL FICHERO DE TRABAJO ',A)", {scratch.name});
            return StopRun(std::string("NO SE PUEDE CREAR EL FICHERO DE TRABAJO ") + scratch.name);
        }
    }
    return true;
}

// Temperatures, reactions and smoothed fluxes are finite numbers: values near the limit of a 32-bit
// real overflow on the way, and a non-number is never written to the postprocessor's files.
bool ResultsAreFinite() {
    bool finite = true;
    for (int i = 1; i <= S.NPNOD * S.NGDLN; ++i) {
        finite = finite && std::isfinite(S.TEMPE(i)) && std::isfinite(S.REACT(i));
    }
    for (int g = 1; g <= S.NPNOD * S.NTENS; ++g) {
        finite = finite && std::isfinite(S.FLUSM(g));
    }
    if (finite) {
        return true;
    }
    Listing(
        "(/1X,'RESULTADOS NO NUMERICOS (INFINITOS O INDETERMINADOS):'/1X,"
        "'LOS VALORES DEL PROBLEMA EXCEDEN EL RANGO DEL CALCULO')");
    CloseDeletingWorkFiles();
    return StopRun(
        "RESULTADOS NO NUMERICOS (INFINITOS O INDETERMINADOS): LOS VALORES DEL PROBLEMA EXCEDEN EL "
        "RANGO DEL CALCULO");
}

// One steady solution, or one time step's solution after its right-hand side.
bool SolveAndReport(bool firstFactorisation) {
    if (!(firstFactorisation ? Timed(phases.factorisation, [] { return RESOLV(); })
                             : Timed(phases.steps, [] { return RESUEL(); }))) {
        return false;
    }
    return Timed(phases.steps, [] {
        return ESCTEM() && FLUGAU() && ALISAF() && ResultsAreFinite() &&
               POSTRE(S.ISTEP, S.TITLE.View(), S.MESHF.Trimmed(), S.RESULF.Trimmed());
    });
}

bool RunTransient() {
    if (S.ALFAT == 0.0f && !CONCEN()) {
        return false;
    }
    const int steps = S.NPASOS;
    S.ISTEP = 1;
    for (int n = 1; n <= steps; ++n) {
        if (SolverProgressStep) {
            SolverProgressStep(&S.ISTEP);
        }
        if (!Timed(phases.steps, [] { return PASOTI(); }) || !SolveAndReport(S.ISTEP == 1)) {
            return false;
        }
        for (int i = 1; i <= S.NPNOD * S.NGDLN; ++i) {
            S.TOLD(i) = S.TEMPE(i);
        }
        S.ISTEP = static_cast<int16>(S.ISTEP + 1);
    }
    return true;
}

bool RunProblem(int problem) {
    if (!RewindWorkFiles({kStiffnessUnit, kFluxMatrixUnit, kCapacityUnit})) {
        return false;
    }
    Listing("(/////6X,'PROBLEMA NO.',I3////)", {problem});
    std::vector<Field> fields;
    if (!DeckFieldsPresent(0, 0, 0) || !ReadDeckPlain("(A80)", 1, fields)) {
        return false;
    }
    S.TITLE.Set(fields[0].text);
    Listing("(A80////)", {S.TITLE.View()});

    if (!Timed(phases.read, [] { return LEEDAT(); })) {
        return false;
    }
    PUNGAU(S.NDIME, S.NNODE, S.NGAUS);
    if (!Timed(phases.assembly, [] { return MATELE() && CARGAS() && ENSAMB(); })) {
        return false;
    }
    if (S.NTRAN == 0) {
        // A steady problem is step 0, also when it follows a transient one in the same deck.
        S.ISTEP = 0;
        return SolveAndReport(true);
    }
    return RunTransient();
}

// The normal end: the work files deleted, the postprocessor's files put in place (both or, after any
// failed write, neither: the previous ones stay), the listing closed. False, with the names of the
// files that could not be written in the listing (as far as it can still be written) and in the stop
// text, when a write failed.
bool CloseAtNormalEnd() {
    RemoveOpenWorkFiles();
    Channels().Close(kMeshUnit, Disposition::Keep);
    Channels().Close(kResultsUnit, Disposition::Keep);
    if (Channels().WriteFailed()) {
        Channels().DiscardReplaced();
    } else {
        // Complete on disk before the caller starts the postprocessor.
        (void)Channels().CommitReplaced();
    }
    for (const std::filesystem::path& file : Channels().FailedFiles()) {
        Listing("(/1X,'NO SE HA PODIDO ESCRIBIR EL FICHERO ',A)", {file.string()});
    }
    Channels().CloseAll(Disposition::Keep);
    if (!Channels().WriteFailed()) {
        return true;
    }
    StopTextStore() = UnnamedFailedFiles("").substr(2);
    ForgetWrittenResults();
    return false;
}

bool Run() {
    Channels().CloseAll(Disposition::Keep);
    Channels().ClearWriteFailed();
    ForgetWrittenResults();
    ResetCommon();
    StopTextStore().clear();
    phases = RunPhases{};
    const double writingBefore = Channels().FormattedWriteSeconds();
    struct WritingTotal {
        double before;
        ~WritingTotal() { phases.writing = Channels().FormattedWriteSeconds() - before; }
    } writingTotal{writingBefore};

    if (!ReadNameFile() || !NamesAreDistinct() || !OpenChannels()) {
        return false;
    }
    std::vector<Field> fields;
    if (!ReadDeckPlain("(I5)", 1, fields)) {
        return false;
    }
    if (fields[0].integer < 0 || fields[0].integer > INT16_MAX) {
        return DeckLimitStop("NPROB", fields[0].integer, 0, INT16_MAX,
                             "NUMERO DE PROBLEMAS DEL FICHERO DE DATOS");
    }
    S.NPROB = static_cast<int16>(fields[0].integer);
    Listing("(//10X,'NUMERO DE PROBLEMAS= ',I5)", {S.NPROB});
    Channels().WriteRecord(kBremalUnit, {recio::Bytes(S.NPROB)});
    S.ISTEP = 0;

    const int problems = S.NPROB;
    for (int problem = 1; problem <= problems; ++problem) {
        if (!RunProblem(problem)) {
            return false;
        }
    }
    if (!DeckEndsClean()) {
        return false;
    }
    return CloseAtNormalEnd();
}

}  // namespace

// Built again in place, not assigned from a temporary: the state is large for a thread's stack.
void ResetCommon() {
    S.~Common();
    new (&S) Common();
}

recio::ChannelTable& Channels() {
    static recio::ChannelTable table;
    return table;
}

void Listing(std::string_view layout, std::initializer_list<recio::Item> items,
             std::initializer_list<recio::Count> counts) {
    Listing(layout, std::span<const recio::Item>(items.begin(), items.size()),
            std::span<const recio::Count>(counts.begin(), counts.size()));
}

void Listing(std::string_view layout, std::span<const recio::Item> items,
             std::span<const recio::Count> counts) {
    if (Channels().IsOpen(kListingUnit)) {
        [[maybe_unused]] Status status = Channels().Write(kListingUnit, layout, items, counts);
        assert(status != Status::BadLayout);
    }
}

bool StopRun(std::string_view reason) {
    RemoveOpenWorkFiles();
    Channels().CloseAll(Disposition::Keep);
    // The postprocessor's files of a run that stopped never replace the previous ones.
    Channels().DiscardReplaced();
    ForgetWrittenResults();
    ResetCommon();
    // A write that failed earlier (the listing on a full disk) may be what the stop is about.
    StopTextStore() = std::string(reason) + UnnamedFailedFiles(reason);
    return false;
}

bool InputErrorStop() {
    CloseDeletingWorkFiles();
    Channels().Close(kDeckUnit, Disposition::Keep);
    Channels().WriteList(kListingUnit, {"ERROR EN LECTURA DE DATOS ", 0});
    return StopRun("ERROR EN LECTURA DE DATOS");
}

bool WorkFileWriteStop() {
    std::string names;
    for (const auto& file : Channels().FailedFiles()) {
        names += " " + file.filename().string();
    }
    Listing("(/1X,'NO SE PUEDE ESCRIBIR EN LOS FICHEROS DE TRABAJO',A)", {names});
    return StopRun("NO SE PUEDE ESCRIBIR EN LOS FICHEROS DE TRABAJO" + names);
}

bool RewindWorkFiles(std::initializer_list<int> units) {
    bool failed = false;
    for (int unit : units) {
        (void)Channels().Rewind(unit);
        failed = failed || Channels().WriteFailedOn(unit);
    }
    return failed ? WorkFileWriteStop() : true;
}

bool RuntimeErrorStop(int unit, Status status) {
    if (Channels().WriteFailedOn(unit)) {
        return WorkFileWriteStop();
    }
    // A read that ran out of records, or found one too long to take, failed on the record after the
    // last one read.
    long record = Channels().RecordNumber(unit) +
                  (status == Status::EndOfFile || status == Status::RecordTooLong ? 1 : 0);
    const char* text = StatusMessage(status);
    Listing("(/1X,'ERROR DE LECTURA EN LA UNIDAD',I3,', REGISTRO',I6/1X,A)", {unit, record, text});
    return StopRun(std::string("ERROR DE LECTURA EN LA UNIDAD ") + std::to_string(unit) + ", REGISTRO " +
                   std::to_string(record) + ": " + text);
}

bool ReadDeckPlain(std::string_view layout, std::size_t count, std::vector<Field>& fields,
                   std::initializer_list<recio::Count> counts) {
    const Status status = Channels().Read(kDeckUnit, layout, count, fields, counts);
    if (status != Status::Ok) {
        return RuntimeErrorStop(kDeckUnit, status);
    }
    return true;
}

bool DeckLimitStop(std::string_view name, long value, long low, long high, std::string_view meaning) {
    Listing("(/1X,'ERROR EN LOS DATOS: ',A,' =',I6,' FUERA DE LOS LIMITES',I6,' -',I6/1X,A)",
            {name, value, low, high, meaning});
    CloseDeletingWorkFiles();
    return StopRun("ERROR EN LOS DATOS: " + std::string(name) + " = " + std::to_string(value) +
                   " FUERA DE LOS LIMITES " + std::to_string(low) + " - " + std::to_string(high) + " (" +
                   std::string(meaning) + ")");
}

namespace {

bool RecordStop(long record, const std::string& what) {
    Listing("(/1X,'ERROR EN LOS DATOS: REGISTRO',I6,' DEL FICHERO DE DATOS'/1X,A)", {record, what});
    CloseDeletingWorkFiles();
    return StopRun("ERROR EN LOS DATOS: REGISTRO " + std::to_string(record) +
                   " DEL FICHERO DE DATOS: " + what);
}

bool IsBlankText(std::string_view text) { return text.find_first_not_of(" \t\r") == std::string_view::npos; }

}  // namespace

bool DeckRecordStop(long record, const std::string& what) { return RecordStop(record, what); }

namespace {

bool FieldsPresent(std::span<const std::pair<int, int>> spans) {
    std::string record;
    const Status status = Channels().PeekRecord(kDeckUnit, record);
    if (status != Status::Ok) {
        return RuntimeErrorStop(kDeckUnit, status);
    }
    const long number = Channels().RecordNumber(kDeckUnit) + 1;
    if (IsBlankText(record)) {
        return RecordStop(number, "REGISTRO EN BLANCO DONDE SE ESPERABAN DATOS");
    }
    for (const auto& [first, width] : spans) {
        const std::size_t at = static_cast<std::size_t>(first - 1);
        const std::string_view field =
            at < record.size() ? std::string_view(record).substr(at, static_cast<std::size_t>(width)) : "";
        if (IsBlankText(field)) {
            return RecordStop(number, "FALTA EL DATO DE LAS COLUMNAS " + std::to_string(first) + "-" +
                                          std::to_string(first + width - 1));
        }
    }
    return true;
}

}  // namespace

bool DeckFieldsPresent(std::initializer_list<std::pair<int, int>> spans) {
    return FieldsPresent(std::span<const std::pair<int, int>>(spans.begin(), spans.size()));
}

bool DeckFieldsPresent(int firstWidth, int width, int count) {
    std::vector<std::pair<int, int>> spans;
    if (firstWidth > 0) {
        spans.emplace_back(1, firstWidth);
    }
    for (int k = 0; k < count; ++k) {
        spans.emplace_back(1 + firstWidth + k * width, width);
    }
    return FieldsPresent(spans);
}

bool DeckEndsClean() {
    std::string record;
    bool closingLine = true;
    while (Channels().PeekRecord(kDeckUnit, record) == Status::Ok) {
        const long number = Channels().RecordNumber(kDeckUnit) + 1;
        if (!closingLine && !IsBlankText(record)) {
            return RecordStop(number, "DATOS SOBRANTES DESPUES DEL ULTIMO PROBLEMA");
        }
        closingLine = false;
        std::vector<Field> skipped;
        if (Channels().Read(kDeckUnit, "(A1)", 1, skipped) != Status::Ok) {
            break;
        }
    }
    return true;
}

float DeckReal(double value) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    // Half a unit of the largest real past it: from there on the value rounds to infinity.
    constexpr double kOverflow = kLargest + 0x1p103;
    if (std::fabs(value) >= kOverflow) {
        return std::copysign(std::numeric_limits<float>::infinity(),
                             static_cast<float>(std::signbit(value) ? -1 : 1));
    }
    return static_cast<float>(std::clamp(value, -kLargest, kLargest));
}

bool DeckValueStop(double value) {
    const long record = Channels().RecordNumber(kDeckUnit);
    Listing(
        "(/1X,'ERROR EN LOS DATOS: VALOR ',E12.5,' MAYOR QUE EL LIMITE ',E12.5/1X,'REGISTRO',I6,"
        "' DEL FICHERO DE DATOS')",
        {value, kLargestDeckValue, record});
    CloseDeletingWorkFiles();
    char text[160];
    std::snprintf(text, sizeof text, "ERROR EN LOS DATOS: VALOR %.5E MAYOR QUE EL LIMITE %.1E, REGISTRO %ld",
                  value, kLargestDeckValue, record);
    return StopRun(text);
}

namespace {
double memoryForTest = 0.0;
}  // namespace

void SetMemoryForTest(double bytes) { memoryForTest = bytes; }

bool MemoryAvailable(double bytes) {
    if (memoryForTest > 0.0) {
        return bytes <= memoryForTest;
    }
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pages <= 0 || pageSize <= 0 || bytes <= static_cast<double>(pages) * static_cast<double>(pageSize);
}

bool MemoryStop(std::string_view what, double bytes) {
    const long megabytes = static_cast<long>(std::ceil(bytes / (1024.0 * 1024.0)));
    Listing("(/1X,'ERROR: NO HAY MEMORIA SUFICIENTE PARA ',A/1X,'SE NECESITAN',I12,' MB')",
            {what, megabytes});
    CloseDeletingWorkFiles();
    return StopRun("ERROR: NO HAY MEMORIA SUFICIENTE PARA " + std::string(what) + " (SE NECESITAN " +
                   std::to_string(megabytes) + " MB)");
}

bool DeckDataStop(std::string_view name, long value, std::string_view explanation) {
    Listing("(/1X,'ERROR EN LOS DATOS: ',A,' =',I6/1X,A)", {name, value, explanation});
    CloseDeletingWorkFiles();
    return StopRun("ERROR EN LOS DATOS: " + std::string(name) + " = " + std::to_string(value) + " (" +
                   std::string(explanation) + ")");
}

bool VindorMain() {
    if (running) {
        return false;
    }
    running = true;
    bool completed = false;
    try {
        completed = Run();
    } catch (...) {
        // A library exception (out of memory) ends the run like a stop.
        (void)StopRun("ERROR INTERNO DEL PROGRAMA");
        completed = false;
    }
    running = false;
    return completed;
}

std::string VindorStopText() { return StopTextStore(); }

RunPhases LastRunPhases() { return phases; }

void MeasureWriting(bool on) { Channels().TimeFormattedWrites(on); }

}  // namespace vindor
