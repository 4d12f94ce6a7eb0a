#include <cstring>
#include <iostream>

#include "cli.h"

namespace {

void Usage() {
    std::cerr << "usage: quillary-cli calc < cases.jsonl\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        Usage();
        return 2;
    }
    if (std::strcmp(argv[1], "calc") == 0) return quillary::cli::RunCalc();
    Usage();
    return 2;
}
