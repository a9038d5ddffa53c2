#include "cli/core_cli.h"

int main(int argc, char** argv) {
    ombly::Core core;
    return ombly::run_core_cli(core, argc, argv);
}
