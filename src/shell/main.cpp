// The program entry.
#include "shell/program_entry.h"

int main(int argc, char** argv) { return quelda::RunProgram(argc, argv); }
