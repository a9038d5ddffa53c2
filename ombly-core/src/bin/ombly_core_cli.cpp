#include "cli/core_cli.h"

int main(int argc, char** argv) { return ombly::run_core_cli(argc, argv); }
