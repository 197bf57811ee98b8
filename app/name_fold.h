// Names as the user types them and as the catalogues store them, reduced to
// one form for comparison, and the Bayer letter as the font's Greek glyph.
#pragma once

#include <string>
#include <string_view>

// A typed or stored name reduced for comparison: lower case, accents and
// marks dropped, Greek letters as their three-letter abbreviations, blanks
// removed. `marked` texts lose the "," and "." that stand for accents.
std::string foldName(std::string_view text, bool marked);

// The Bayer letter of a star as the font's Greek glyph (bytes 128..152 hold
// alpha..omega), a component digit kept: "kap1" -> kappa + "1".
std::string bayerGlyph(const std::string& bayer);
