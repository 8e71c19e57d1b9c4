// The program's entry: install the parts every layer offers upward, then run.
#include "platform/process.h"
#include "program/program_parts.h"

int main(int argc, char** argv) {
  InstallProgramParts();
  return ERunProcess(argc, argv);
}
