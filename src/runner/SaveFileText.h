#pragma once
// A save file as readable text (`--print-save FILE`).
#include <iosfwd>
#include <string>

// Prints the file's object and each of its fields; false, with error saying why, when the
// file cannot be read or holds no object.
bool PrintSaveFile(const std::string& path, std::ostream& out, std::string& error);
