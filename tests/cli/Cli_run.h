// Runs the real tamvik-cli in a HOME of its own (settings store and documents there),
// offscreen, and collects its exit code and what it printed.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "tests/support/Midi_writer.h"

#include <fstream>
#include <string>

namespace tamvik::test {

struct Cli_result {
    int Exit = -1; // -1 when it crashed or did not end within a minute
    std::string Out, Err;
};

// tamvik-cli's environment in the HOME of its own: its settings, cache and data folders there,
// offscreen.
inline QProcessEnvironment Cli_environment(const QString &home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// `variable` (NAME=VALUE), when given, is added to the environment; `program` replaces
// the built tamvik-cli (a copy of it elsewhere); `input` is its standard input, which is then
// closed (at once without one).
inline Cli_result Run_cli(const QString &home, const QStringList &args,
                          const QString &variable = {}, const QString &program = TAMVIK_CLI_PATH,
                          const QByteArray &input = {}) {
    QProcess cli;
    QProcessEnvironment env = Cli_environment(home);
    if (!variable.isEmpty())
        env.insert(variable.section('=', 0, 0), variable.section('=', 1));
    cli.setProcessEnvironment(env);
    cli.start(program, args);
    if (cli.waitForStarted()) {
        cli.write(input);
        cli.closeWriteChannel();
    }
    Cli_result result;
    if (cli.waitForFinished(60000) && cli.exitStatus() == QProcess::NormalExit)
        result.Exit = cli.exitCode();
    result.Out = cli.readAllStandardOutput().toStdString();
    result.Err = cli.readAllStandardError().toStdString();
    return result;
}

// A piece of `notes` notes of 250 ms on tracks of the Varnel scale, one every 500 ms.
inline void Write_varnel_piece(const std::string &path, int notes) {
    static constexpr int keys[] = {60, 62, 64, 65, 67, 69, 71, 72};
    Midi_track track;
    for (int k = 0; k < notes; ++k)
        track.Note_on(k == 0 ? 0 : 240, 0, keys[k % 8], 100).Note_off(240, 0, keys[k % 8]);
    track.End();
    const Bytes bytes = Midi_file(0, 480, {track});
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

} // namespace tamvik::test
