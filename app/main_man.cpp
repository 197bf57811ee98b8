// vizura-man TEMPLATE: the man page, its options, keys, batch commands and
// print fields filled in from the usage table (app/usage.cpp). The build
// makes the installed page with it; tools/make_man.sh refreshes the copy in
// packaging/.
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/usage.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vizura-man TEMPLATE\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "vizura-man: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::cout << manPage(text.str());
    return std::cout.good() ? 0 : 1;
}
