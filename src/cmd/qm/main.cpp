// The editor's entry point.
#include "cmd/qm/EditorMain.h"

int main(int argc, char** argv) { return runEditor(argc, argv); }
