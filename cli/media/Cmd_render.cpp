// tamvik-cli render: the roll of a MIDI file drawn as the roll view shows it, the five
// strips joined as the scroll bar places them, written as a PNG (no G-code file).
#include "cli/Cli_session.h"
#include "cli/Command_line.h"
#include "cli/Commands.h"
#include "cli/Standard_streams.h"
#include "common/Numbers.h"
#include "common/Translation.h"
#include "platform/qt/Qt_png_writer.h"
#include "view/Dessine_carton.h"
#include "view/Roll_window.h"

#include <iostream>

namespace tamvik::cli {

namespace {

int Run(const std::vector<std::string> &args) {
    Command_line line;
    if (const auto end = Read_or_end("render", args, line))
        return *end;
    double zoom = 3.0;
    if (const auto given = line.Value("--zoom")) {
        zoom = Leading_number(*given);
        // Negated rather than written as zoom < 1, so that a NaN is refused as well; 1 passes and
        // 0.5 does not.
        if (!(zoom >= 1))
            return Usage_error(*Command_named("render"), Tr("--zoom takes a number 1 or more"));
    }
    // The value is dereferenced unchecked: Read_or_end must already have ended a run that lacks
    // --output.
    Output_target output(*line.Value("--output"), ".png");
    Cli_session session("render");
    session.Platform.Messages.Stream = Report_to(line.Has("--quiet"), output.To_standard_output());
    if (!session.Prepare(line.Words.front(), {{}, true}))
        return Exit_failure;
    // Tested after Prepare, so when both fail only the failure of Prepare ends the run.
    if (output.Path().empty()) {
        std::cerr << "tamvik-cli render: " << output.Error() << "\n";
        return Exit_failure;
    }
    Roll_view view;
    view.Facteur_zoom = zoom;
    Roll_drawing drawing;
    const bool Punch_en_cours = false;
    const int32_t Index_fait = 0;
    // Has to run before Write_png, whose callback draws the band from this same drawing.
    Dessine_carton(view, drawing.Surfaces(),
                   Roll_sources{session.Opened.Generation.List_GC_Finale,
                                session.Opened.Generation.Parameters, session.Opened.Record,
                                session.Opened.Scale, session.Opened.Piece, Punch_en_cours,
                                Index_fait});
    std::string message;
    // The width is the band length cut to a whole number, plus one: a length of 1200 gives 1201
    // pixels. Deliver runs only once the PNG is written.
    if (!Write_png(
            static_cast<int>(Band_length(view)) + 1, Picture_height,
            [&](Surface &surface) { Draw_band(drawing, view, surface); }, output.Path(), message) ||
        !output.Deliver()) {
        // An empty message means Write_png gave no reason, as when Deliver is what failed, so the
        // output's error is shown instead.
        std::cerr << "tamvik-cli render: " << (message.empty() ? output.Error() : message) << "\n";
        return Exit_failure;
    }
    return Exit_success;
}

} // namespace

int Run_render(const std::vector<std::string> &args) {
    return Run(args);
}

} // namespace tamvik::cli
