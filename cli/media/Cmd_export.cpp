// tamvik-cli export: the roll of a MIDI file, after the program's road (no G-code file
// written), as a printable PDF at true size and/or an SVG in millimetres.
#include "cli/Cli_session.h"
#include "cli/Command_line.h"
#include "cli/Commands.h"
#include "cli/Standard_streams.h"
#include "common/Translation.h"
#include "export/Export_roll.h"
#include "export/Pages_roll.h"
#include "platform/qt/Qt_pdf_writer.h"

#include <iostream>
#include <optional>

namespace tamvik::cli {

namespace {

int Run(const std::vector<std::string> &args) {
    Command_line line;
    if (const auto end = Read_or_end("export", args, line))
        return *end;
    const Command &command = *Command_named("export");
    const std::optional<std::string> pdf = line.Value("--pdf"), svg = line.Value("--svg");
    const std::string paper = line.Value("--paper").value_or("a4");
    if (!pdf && !svg)
        return Usage_error(command, Tr("give --pdf FILE, --svg FILE or both"));
    if (pdf && svg && *pdf == Standard_stream_name && *svg == Standard_stream_name)
        return Usage_error(command, Tr("only one of --pdf and --svg can go to standard output"));
    // Checked even when only --svg is given, and before Prepare, so a mistyped paper ends the run
    // before the piece is opened.
    if (!Find_paper(paper))
        return Usage_error(command, Fill(Tr("unknown paper '%1' (a4 or letter)"), paper));
    Cli_session session("export");
    // One of the two going to standard output is enough; Report_to needs to know it when it picks
    // the stream for the messages.
    const bool to_standard_output =
        (pdf && *pdf == Standard_stream_name) || (svg && *svg == Standard_stream_name);
    session.Platform.Messages.Stream = Report_to(line.Has("--quiet"), to_standard_output);
    if (!session.Prepare(line.Words.front(), {{}, true}))
        return Exit_failure;
    const Export_sources sources{session.Opened.Liste_tran, session.Opened.Generation,
                                 session.Opened.Record, session.Opened.Scale, session.Opened.Piece};
    Qt_pdf_writer writer;
    int status = Exit_success;
    // Called once per format and does nothing for an option not given. A failure sets status and
    // nothing sets it back, so when the PDF fails and the SVG succeeds, the SVG is still delivered
    // and the run returns Exit_failure.
    auto exporte = [&](Format_export format, const std::optional<std::string> &file,
                       const char *suffix) {
        if (!file)
            return;
        Output_target output(*file, suffix);
        // An empty path means the output could not be set up: its error becomes the result,
        // Export_roll is skipped, and the failure is reported below like one of the export itself.
        const Export_result result =
            output.Path().empty() ? Export_result{false, output.Error()}
                                  : Export_roll(sources, {format, paper, output.Path()}, writer);
        // Deliver is reached only after a good export, so a failed one is never delivered.
        const bool delivered = result.Ok && output.Deliver();
        if (!output.To_standard_output())
            session.Platform.Messages.Append_line(result.Message);
        if (!delivered) {
            // With result.Ok true, the export worked and Deliver failed, so the reason is the
            // output's.
            std::cerr << "tamvik-cli export: " << (result.Ok ? output.Error() : result.Message)
                      << "\n";
            status = Exit_failure;
        }
    };
    exporte(Format_export::Pdf, pdf, ".pdf");
    exporte(Format_export::Svg, svg, ".svg");
    return status;
}

} // namespace

int Run_export(const std::vector<std::string> &args) {
    return Run(args);
}

} // namespace tamvik::cli
