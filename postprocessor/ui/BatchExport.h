#pragma once
// PostQuorl without a window: a picture or the results of a mesh file written from the command line,
// for a course's worksheets made in batch.
//
//     postquorl --export placa.dat --output placa.png [--plot isoareas] [--step 3] [--size 1600x1200]
//               [--white] [--project placa.tkq]
//
// The output's extension says what is written: a picture (.png, .svg, .pdf) of the plot asked for
// (--plot: malla, contorno, etiquetas, isoareas, isolineas, vectores; "contorno" when none is named),
// drawn as the screen draws it on a drawing of --view pixels (900x720 when not given) with the page's
// information bar and legend; or the results (.vtu, .pvd, .csv), a transient run's times from
// --project, else from the project file beside the mesh file. --step chooses the step (1 the first;
// the last when not given), --white the white background for print (the screen's otherwise).
//
// The drawing goes through the same kit, device and plots as the program's, on a window double of the
// drawing's size; the program's message boxes go to standard error. Exit status 0 when the file was
// written, 1 when it could not be written, 2 for a bad command line or a file that cannot be read;
// nothing is written on a failure.
#include <iosfwd>
#include <string>
#include <vector>

// Whether the command line asks for an export ("--export" among the arguments).
bool IsBatchExport(const std::vector<std::string>& arguments);
// Whether it asks for the help ("--help" or "-h").
bool IsHelpRequest(const std::vector<std::string>& arguments);
// The text of --help.
std::string PostQuorlUsage();
// Runs the export the arguments ask for; its exit status. The file written is named on out, what went
// wrong on err. Needs the Qt application (offscreen does)
// and the program's string table.
int RunBatchExport(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
