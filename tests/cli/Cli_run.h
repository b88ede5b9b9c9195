// Runs the real tamvik-cli in a HOME of its own (settings store and documents there),
// offscreen, and collects its exit code and what it printed.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <string>

namespace tamvik::test {

struct Cli_result {
    int Exit = -1; // -1 when it crashed or did not end within a minute
    std::string Out, Err;
};

// `variable` (NAME=VALUE), when given, is added to the environment; `program` replaces
// the built tamvik-cli (a copy of it elsewhere); `input` is its standard input, which is then
// closed (at once without one).
inline Cli_result Run_cli(const QString &home, const QStringList &args,
                          const QString &variable = {}, const QString &program = TAMVIK_CLI_PATH,
                          const QByteArray &input = {}) {
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("QT_QPA_PLATFORM", "offscreen");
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

} // namespace tamvik::test
