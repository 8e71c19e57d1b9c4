// The program's entry: install the parts every layer offers upward, then run.
#include "platform/process.h"
#include "program/program_parts.h"
#include "resources/res_file_built.h"

int main(int argc, char** argv) {
  InstallProgramParts();
  // Here and not among the parts: the table comes with this build's
  // archives, which the tests' programs and tools do not ship.
  SetBuiltFiles(BuiltFilesOfThisBuild());
  return ERunProcess(argc, argv);
}
