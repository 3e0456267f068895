#pragma once
// Post-processing, the solver run and program launching: how results leave Quorl and how the other
// programs start.
//
// "PostProceso" writes the mesh file and results file of a steady problem through the core (the
// project file's name with ".dat" and ".res"), or runs the built-in transient solver on a transient
// problem, and starts the postprocessor on the mesh file: PostQuorl, or MXP when the settings say so
// (UsesMXPPost). "Guardar como" writes the same files under a name the student chooses and offers to
// start the postprocessor. The solver reads its four file names from "Vindor.tmp" in the current
// folder; it runs on a thread of its own behind the modal progress window (the call returns when
// it has ended), at most once per opened problem, and its results are shown only when the run ended
// normally and wrote them.
//
// CPostProcess does this for the document, which holds one and forwards its command handlers to it;
// LaunchProgram starts a program for the application ("&Archivo/&Nuevo" and the preprocessor).
// Programs start through CProcessServices (ProcessServices.h), messages go through the message-box
// service.
#include <string>

#include "core/TaggedString.h"

class CPostProcessHost;

class CPostProcess {
public:
    // The host is not owned and must outlive this object.
    explicit CPostProcess(CPostProcessHost& host);
    virtual ~CPostProcess() = default;
    CPostProcess(const CPostProcess&) = delete;
    CPostProcess& operator=(const CPostProcess&) = delete;

    // "&Cálculo/&PostProceso": the solver for a transient problem; otherwise, after the offer to
    // complete an unfinished flow, the steady export and the postprocessor on its mesh file.
    void OnCalcPostprocess();
    // Writes the name file, runs the solver with the progress window and starts the postprocessor
    // on the mesh file; once the solver has run for the problem, only the postprocessor starts.
    // False when nothing could be shown (the reason has been shown).
    bool RunSolver();
    // Starts the postprocessor (MXP or the own one) on file. ask: first ask whether to (own
    // postprocessor only). False when it was not started.
    virtual bool RunPostprocessor(const CTaggedString& file, bool ask);
    // "&Archivo/Gu&ardar como...": exports to a chosen name (format by extension) and offers the
    // postprocessor.
    void OnFileSaveAs();
    // Enabled for an opened steady problem with a flow.
    bool OnUpdateFileSaveAs() const;
    // The project file's path with its extension replaced by ".dat" (in the output folder below).
    CTaggedString GetDefaultExportName() const;
    // The path from which the files a run writes are named: the project file's own, or, when this
    // user cannot write the project's folder (an installed example opened where it lies), the same
    // name in the user's examples folder.
    std::string OutputBase() const;

private:
    bool OfferCompletion();
    bool ExportProblem(const CTaggedString& path, int format);
    bool WriteNameFile(const std::string& path);
    bool RunMxp(const std::string& file);
    bool RunOwnPostprocessor(const std::string& file, bool ask);

    CPostProcessHost& m_host;
};

// The project file's path with its extension (from the last "." of the file name, folders not
// looked at) replaced by extension, or extension appended when the file name has none.
std::string ReplaceExtension(const std::string& path, const std::string& extension);
// The export format of a chosen file: 1 for ".rst", 0 for ".dat", 2 for anything else (any case).
int ExportFormatOf(const std::string& path);

// Starts the program file *path with no arguments in the current folder. When it is not found and
// browsing is allowed, offers to look for it; a located program that starts is stored in *path.
// name is not shown. False when nothing started (the reason has been shown).
bool LaunchProgram(CTaggedString* path, const CTaggedString& name, bool allowBrowse);
