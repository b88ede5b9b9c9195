// The road from a chosen MIDI file to its G-code file: convert, search the optimising
// width (not for a resume file), generate. The program and tamvik-cli both take it.
#pragma once

#include "layout/Generation.h"
#include "midi/Midi_events.h"
#include "platform/Mouse_pointer.h"
#include "settings/Form2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tamvik {

struct Piece_result {
    int16_t Code_erreur_midi = 0; // the converter's code: non-zero for a damaged file
    std::string Erreur_midi;
    Generation_result Generation;
};

// Converts context.Piece.Fichier_midi into Liste_tran (the list the context reads), runs
// the width search unless the piece is a resume, then a full generation. The previous
// piece's roll is dropped first, and a refused generation leaves the view empty. A damaged
// file still gives the roll of what was read: its error goes to the message list, and the
// report ends by saying the roll holds only that part. A piece the converter refuses, or a
// file of which nothing could be read, stops at its error, the report's last line: no piece
// is open (Longueur_nom 0, Generation.Code Without_piece), no width is searched or stored.
// `octets`, when given, are the file's bytes read elsewhere (standard input).
Piece_result Prepare_piece(Generation_context &context, Event_list &Liste_tran, Form2 &dialog,
                           Mouse_pointer &pointer, const std::vector<uint8_t> *octets = nullptr);

} // namespace tamvik
