# cmake -DIN=FILE -DOUT=FILE.cpp -P embed_bytes.cmake: FILE's bytes as the
# C++ array kWindowIconPng and its size kWindowIconPngSize.
file(READ ${IN} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
file(WRITE ${OUT} "// Made by tools/embed_bytes.cmake from ${IN}.\n#include <cstddef>\n\n"
  "extern const unsigned char kWindowIconPng[];\nextern const size_t kWindowIconPngSize;\n"
  "const unsigned char kWindowIconPng[] = {\n${bytes}};\nconst size_t kWindowIconPngSize = ${size};\n")
