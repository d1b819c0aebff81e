// sonicle2-lessons-doc: doc/lessons.md from the program's table of lessons, so that the page a
// teacher reads can never disagree with the program.
//
//   sonicle2-lessons-doc --write FILE   writes the document to FILE
//   sonicle2-lessons-doc --check FILE   exit status 1, with the first line that differs, where
//                                       FILE is not what the table gives
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "present/lessons.h"

namespace {

// The first line where the two texts differ, counted from 1.
int firstDifferentLine(const std::string& a, const std::string& b) {
    int line = 1;
    for (std::size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i)
        line += a[i] == '\n';
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc == 3 ? argv[1] : "";
    if (mode != "--write" && mode != "--check") {
        std::fputs("usage: sonicle2-lessons-doc --write FILE | --check FILE\n", stderr);
        return 2;
    }
    const std::string document = sonicle2::lessonsDocument();
    if (mode == "--write") {
        std::ofstream out(argv[2], std::ios::binary);
        out << document;
        out.close();
        if (!out) {
            std::fprintf(stderr, "sonicle2-lessons-doc: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    std::ifstream in(argv[2], std::ios::binary);
    const std::string committed{std::istreambuf_iterator<char>(in), {}};
    if (committed != document) {
        std::fprintf(stderr,
                     "sonicle2-lessons-doc: %s differs from the table of lessons from line %d; "
                     "cmake --build build --target lessons_doc writes it anew\n",
                     argv[2], firstDifferentLine(committed, document));
        return 1;
    }
    return 0;
}
