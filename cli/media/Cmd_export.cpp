// tamvik-cli export: the roll of a MIDI file, after the program's road, as a printable PDF
// at true size and/or an SVG in millimetres.
#include "cli/Cli_session.h"
#include "cli/Commands.h"
#include "cli/Option_values.h"
#include "export/Export_roll.h"
#include "export/Pages_roll.h"
#include "platform/qt/Qt_pdf_writer.h"

#include <iostream>

namespace tamvik::cli {

namespace {

struct Export_options {
    std::string Pdf, Svg, Paper = "a4";
    std::vector<std::string> Files;
};

bool Parse(const std::vector<std::string> &args, Export_options &options) {
    if (!Read_options(args, {{"--pdf", &options.Pdf}, {"--svg", &options.Svg}, {"--paper", &options.Paper}},
                      options.Files))
        return false;
    // Exactly one file and at least one output are required; the paper must be known even when
    // only --svg is given.
    return options.Files.size() == 1 && (!options.Pdf.empty() || !options.Svg.empty()) &&
           Find_paper(options.Paper);
}

int Run(const std::vector<std::string> &args) {
    Export_options options;
    if (!Parse(args, options)) {
        std::cerr << "usage: tamvik-cli export FILE.mid [--pdf roll.pdf] [--paper a4|letter] "
                     "[--svg roll.svg]\n       (at least one of --pdf and --svg)\n";
        return 2;
    }
    Cli_session session;
    if (!session.Prepare(options.Files.front()))
        return 1;
    const Export_sources sources{session.Opened.Liste_tran, session.Opened.Generation, session.Opened.Record, session.Opened.Scale,
                                 session.Opened.Piece};
    Qt_pdf_writer pdf;
    int status = 0;
    // A failed PDF does not stop the SVG: a call that fails sets status to 1 and none sets it
    // back, so one failure out of two still gives exit code 1.
    auto exporte = [&](Format_export format, const std::string &path) {
        // An empty path means its option was not given; Parse has made sure that at least one of
        // the two is filled.
        if (path.empty())
            return;
        const Export_result result = Export_roll(sources, {format, options.Paper, path}, pdf);
        // The message goes to the session's messages in either case, and to standard error as well
        // when the export failed.
        session.Platform.Messages.Append_line(result.Message);
        if (!result.Ok) {
            std::cerr << "tamvik-cli: " << result.Message << "\n";
            status = 1;
        }
    };
    exporte(Format_export::Pdf, options.Pdf);
    exporte(Format_export::Svg, options.Svg);
    return status;
}

} // namespace

int Run_export(const std::vector<std::string> &args) { return Run(args); }

} // namespace tamvik::cli
