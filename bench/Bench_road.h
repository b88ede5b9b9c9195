// The road a benchmark runs over: an open piece on the Varnel scale, with stand-ins for
// what the window gives it (messages, gauge, locale, a G-code folder of its own).
#pragma once

#include "opening/Open_piece.h"
#include "platform/fake/Fakes.h"
#include "scales/Scales.h"
#include "tests/support/Temporary_folder.h"

#include <cstdint>
#include <string>

namespace tamvik::bench {

struct Road : Open_piece {
    Fake_messages Messages;
    Fake_progress Progress;
    Fake_locale Locale;
    test::Temporary_folder Folder;
    Piece_services Services{Messages, Progress, Locale, Folder.Path().string() + "/", {}, {}};

    explicit Road(const std::string &title = "piece.mid") {
        Def_notes_Varnel(Scale);
        Piece.File_title = title;
        Piece.Longueur_nom = static_cast<int16_t>(title.size());
    }
};

} // namespace tamvik::bench
