#pragma once
// Programs that run command lines given to them: shells, interpreters with a command-string option
// (python3 -c, perl -e, node -e, ...) and programs that start another one from their arguments (env,
// nice, xargs, ...). Told by what the program is, not by how the control file spells it: the name is
// looked up on PATH and followed through its links to the file that runs.

#include <string>
#include <vector>

// The file a program name runs, as the process starter finds it (plat::FindProgram), followed through
// symbolic links; empty when none is found.
std::string NuProgramFile(const std::string& Program);

// Whether the file (as NuProgramFile gives it) is such a program, by its own name without a version
// ("python3.12" is python, "ksh93" is ksh).
bool NuRunsCommandLines(const std::string& File);

// The file of the program that would be given a command line: the program itself when it is such a
// program and has arguments, else the first argument that names one (what a launcher not listed
// would start); empty when none.
std::string NuCommandLineRunner(const std::string& Program, const std::vector<std::string>& Args);
