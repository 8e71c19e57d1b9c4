// The program's entry; everything it does lives in the platform layer.
#include "platform/process.h"

int main(int argc, char** argv) { return ERunProcess(argc, argv); }
