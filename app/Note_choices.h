// Tools > Transpose...: the transposition in semitones and the percussion choice set into
// the settings record, and the open piece generated again with them.
#pragma once

#include "app/Form1.h"

namespace tamvik {

// Stores the two choices in the record (saved at shutdown with the other settings); when
// they change and a piece is open, generates it again; while a job or a playback runs, as
// the message list says, Punch waits for the generation that follows its end. Called by the
// Transpose dialog.
void Applique_choix_notes(Form1 &form, int transposition, bool sans_percussions);

} // namespace tamvik
