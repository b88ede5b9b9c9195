// tamvik-cli render: the roll of a MIDI file drawn as the roll view shows it, the five
// strips joined as the scroll bar places them, written as a PNG.
#include "cli/Cli_session.h"
#include "cli/Commands.h"
#include "common/Numbers.h"
#include "platform/qt/Qt_png_writer.h"
#include "view/Dessine_carton.h"
#include "view/Roll_window.h"

#include <iostream>

namespace tamvik::cli {

namespace {

int Run(const std::vector<std::string> &args) {
    std::string file, output;
    double zoom = 3.0;
    bool ok = true;
    // An option in last place fails its length test and falls through to the file test, which
    // refuses anything starting with "--"; a second file name ends in the same usage message.
    for (size_t i = 0; i < args.size() && ok; ++i) {
        if (args[i] == "--output" && i + 1 < args.size()) {
            output = args[++i];
        } else if (args[i] == "--zoom" && i + 1 < args.size()) {
            zoom = Leading_number(args[++i]);
            // A zoom below 1, such as 0.5, ends the loop and prints the usage.
            ok = zoom >= 1;
        } else if (args[i].rfind("--", 0) != 0 && file.empty()) {
            file = args[i];
        } else {
            ok = false;
        }
    }
    if (!ok || file.empty() || output.empty()) {
        std::cerr << "usage: tamvik-cli render FILE.mid --output roll.png [--zoom Z]  (Z >= 1)\n";
        return 2;
    }
    Cli_session session;
    if (!session.Prepare(file))
        return 1;
    Roll_view view;
    view.Facteur_zoom = zoom;
    Roll_drawing drawing;
    // Nothing is being punched during this command, so the roll is drawn with that flag off and
    // the index at 0.
    const bool Punch_en_cours = false;
    const int32_t Index_fait = 0;
    Dessine_carton(view, drawing.Surfaces(),
                   Roll_sources{session.Opened.Generation.List_GC_Finale, session.Opened.Generation.Parametres,
                                session.Opened.Record, session.Opened.Scale, session.Opened.Piece, Punch_en_cours,
                                Index_fait});
    std::string message;
    // Dessine_carton must have drawn the surfaces by now, as the lambda draws from them. The width
    // is the strip length cut to a whole number, plus one: 1234 gives 1235.
    if (!Write_png(static_cast<int>(Longueur_bande(view)) + 1, Hauteur_picture,
                   [&](Surface &surface) { Dessine_bande(drawing, view, surface); }, output,
                   message)) {
        std::cerr << "tamvik-cli: " << message << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int Run_render(const std::vector<std::string> &args) { return Run(args); }

} // namespace tamvik::cli
