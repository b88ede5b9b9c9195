// File > Copy a book from scans...: the images of a book chosen, then its scale (or "found
// from the holes") and the MIDI file to write; the scan's report goes to the message list.
#pragma once

#include "app/Form1.h"

#include <string>
#include <vector>

class QWidget;

namespace tamvik {

// Asks for the images, the scale and the file, reads the book and writes its MIDI file;
// the file written (to be opened like any piece), or none when the user cancelled or
// nothing could be read or written. Called by the main window.
std::vector<std::string> Copy_book_Click(QWidget *parent, Form1 &form);

} // namespace tamvik
