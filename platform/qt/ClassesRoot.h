#pragma once
// The installer's read-only values of the document types (its classes-root keys): the file
// "classes.ini", one section per key ("[Quorl.Project.File]") and one "name=value" line per string
// value. Section and value names match without regard to case, as registry names do; blanks around
// names and values are dropped; lines starting with ';' or '#' are comments; LF and CR LF line ends
// are both read. The file is never written.
//
// A build keeps the file beside its programs (scripts/write-install-ini); an installation keeps it in
// its data folder, found from the program's own folder (<prefix>/bin/../share/quorl), so that an
// installed tree can be moved or staged (DESTDIR) and still find its examples. A folder value that is
// not absolute is taken from the folder that holds the file.
#include <string>
#include <system_error>

// The folder that holds classes.ini: a test's folder when one is set; else the running program's
// folder when the file is there (a build's); else the installation's data folder.
std::string ClassesRootFolder();
// Makes folder the one that holds classes.ini; an empty folder restores the program's own.
void SetClassesRootFolder(const std::string& folder);
// True when the values come from an installation's data folder rather than a build's or a test's.
bool ClassesRootIsInstalled();

// The string value of a key, or an empty text when the file, the key or the value is missing.
std::string ReadClassesRootString(const std::string& keyName, const std::string& valueName);
// A value that names a folder, made absolute against the folder that holds classes.ini.
std::string ReadClassesRootFolder(const std::string& keyName, const std::string& valueName);

// What a start finds of the examples folder of a document type ("PathExamples").
struct ExamplesFolder {
    enum class Outcome {
        Ready,        // folder is where runs work
        NotRecorded,  // the installer's values are missing or name no folder
        Missing,      // the recorded folder is not there
        CopyFailed,   // the user's copy could not be made: error says why
    };
    Outcome outcome = Outcome::Ready;
    // Where runs work: the user's copy, or a recorded folder of a build or test that this user may
    // write. Empty unless Ready: never a folder of an installation.
    std::string folder;
    std::string installed;  // the recorded folder, made absolute; empty when none is recorded
    std::string copy;       // where the user's copy is kept (UserExamplesFolder)
    std::error_code error;
    // The values are an installation's, and its data folder is there (without it, a build's programs
    // run where no installation stands: nothing is missing from one).
    bool installation = false;
};
// The examples folder as ReadExamplesFolder finds it, with what stood in the way when none was found
// (the copy is tried again at every call that finds it missing).
ExamplesFolder FindExamplesFolder(const std::string& keyName);

// The examples folder of a document type ("PathExamples") as this user works in it. A run writes into
// its examples folder (the solver's name file, listing and scratch files, the results beside the
// project, PostScript), so an installed folder, or any this user cannot write, is not used itself:
// the user's own copy is, under the user's data folder ($XDG_DATA_HOME/quorl/examples, readable by
// that user only), made from the installed folder the first time it is needed and kept from then on.
// Empty when no folder is recorded; the recorded folder itself when the copy cannot be made.
std::string ReadExamplesFolder(const std::string& keyName);
// Where the user's copy of the examples is kept.
std::string UserExamplesFolder();
