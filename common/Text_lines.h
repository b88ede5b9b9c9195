// Reading the text files the user keeps (scale files, resume files), whichever system
// wrote their line ends.
#pragma once

#include <istream>
#include <string>

namespace tamvik {

// The next line of `in` without its "\n" or "\r\n"; false at the end of the stream.
// Used by the scale file and resume file readers.
bool Read_text_line(std::istream &in, std::string &line);

} // namespace tamvik
