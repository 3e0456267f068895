#pragma once
// The installer's read-only values of the document types (its classes-root keys): the file
// "classes.ini" beside the programs, one section per key ("[Quorl.Project.File]") and one
// "name=value" line per string value. Section and value names match without regard to case, as
// registry names do; blanks around names and values are dropped; lines starting with ';' or '#' are
// comments; LF and CR LF line ends are both read. The file is never written.
#include <string>

// The folder that holds classes.ini: the running program's folder unless a test set another.
std::string ClassesRootFolder();
// Makes folder the one that holds classes.ini; an empty folder restores the program's folder.
void SetClassesRootFolder(const std::string& folder);

// The string value of a key, or an empty text when the file, the key or the value is missing.
std::string ReadClassesRootString(const std::string& keyName, const std::string& valueName);
