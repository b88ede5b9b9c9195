// tamvik-cli upload as the real binary in a temporary HOME, against fake-bootloader on a
// pseudo-terminal: with Debian's avrdude when it is installed, and without any avrdude.
#include "Cli_run.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// fake-bootloader with the given options; Path is its serial end.
struct Fake_arduino {
    // The first line the process prints is taken as the device path. Path stays empty when nothing
    // arrives within 5 s.
    explicit Fake_arduino(const QStringList &options) {
        Process.start(FAKE_BOOTLOADER_PATH, options);
        if (Process.waitForReadyRead(5000))
            Path = Process.readLine().trimmed();
    }
    ~Fake_arduino() {
        // Killing only asks for the end; the wait lets the process be gone before its QProcess is
        // destroyed.
        Process.kill();
        Process.waitForFinished(2000);
    }
    QProcess Process;
    QString Path;
};

struct Cli_upload : ::testing::Test {
    QTemporaryDir Home;
    QString Output, Errors;
    // A Grbl image of 300 bytes, in a folder whose name has a blank and a quote.
    QByteArray Image;
    // Built from Home, so Home must stay declared above it: members are initialised in the order
    // of their declaration.
    QString Hex = Home.path() + "/Joe's firmware/grbl 1.1h.hex";

    void SetUp() override {
        // Opening a file for writing does not create its folder, so the folder is made first.
        QDir().mkpath(Home.path() + "/Joe's firmware");
        QFile hex(Hex);
        ASSERT_TRUE(hex.open(QIODevice::WriteOnly));
        // Sixteen bytes a record: 300 = 18 * 16 + 12, so there are 19 records and the second bound
        // of the inner loop cuts the last one to 12 bytes.
        for (int at = 0; at < 300; at += 16) {
            QByteArray record;
            for (int i = at; i < at + 16 && i < 300; ++i)
                record += static_cast<char>((i * 7 + 3) & 0xFF);
            Image += record;
            // An Intel HEX record: length, address with its high byte first, type 0 for data, then
            // the bytes. The last one, at 288 = 0x120, begins 0C 01 20 00.
            QByteArray line = QByteArray(1, static_cast<char>(record.size())) +
                              static_cast<char>(at >> 8) + static_cast<char>(at & 0xFF) + '\0' +
                              record;
            int sum = 0;
            for (char c : line)
                sum += static_cast<unsigned char>(c);
            // The checksum brings the sum of all bytes of the record to 0 modulo 256. For the end
            // record below the sum is 1, and -1 & 0xFF gives FF.
            line += static_cast<char>(-sum & 0xFF);
            hex.write(":" + line.toHex().toUpper() + "\n");
        }
        hex.write(":00000001FF\n");
    }
    // Fills Output and Errors afresh at each call. The path argument lets a test choose which
    // programs tamvik-cli can find.
    int Run(const QStringList &args, const QString &path = qEnvironmentVariable("PATH")) {
        QProcess cli;
        QProcessEnvironment env = tamvik::test::Cli_environment(Home.path());
        // Set after Cli_environment has built the rest, so this PATH is the one that counts.
        env.insert("PATH", path);
        cli.setProcessEnvironment(env);
        cli.start(TAMVIK_CLI_PATH, args);
        cli.waitForFinished(120000);
        Output = QString::fromLocal8Bit(cli.readAllStandardOutput());
        Errors = QString::fromLocal8Bit(cli.readAllStandardError());
        // A crash becomes -1, which none of the tests expects, so it cannot pass for a refusal.
        return cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    }
    // True when the texts appear in Output in this order.
    bool In_order(const QStringList &texts) const {
        qsizetype at = 0;
        for (const QString &text : texts) {
            // The search goes on from the first character of the match, not from its end. A text
            // ending in a newline and a next one beginning with a newline may therefore share it.
            at = Output.indexOf(text, at);
            if (at < 0)
                return false;
        }
        return true;
    }
};

// Looks along the PATH of the test process, the same one Run hands on by default.
bool Avrdude_installed() {
    return !QStandardPaths::findExecutable("avrdude").isEmpty();
}

} // namespace

// The image the user put in their own data folder is the one written, without --hex.
TEST_F(Cli_upload, avrdude_writes_and_verifies_the_image_then_the_new_grbl_answers) {
    // The skip returns from the test at once, before a board is started.
    if (!Avrdude_installed())
        GTEST_SKIP() << "avrdude is not installed";
    const QString dump = Home.path() + "/flash.bin";
    Fake_arduino board({"--dump", dump});
    ASSERT_FALSE(board.Path.isEmpty());
    const QString own = Home.path() + "/.local/share/tamvik/firmware";
    ASSERT_TRUE(QDir().mkpath(own));
    // The same place and name that the last test expects in the message about a missing image.
    ASSERT_TRUE(QFile::copy(Hex, own + "/Tamvik_grblUpload.hex"));
    ASSERT_EQ(Run({"upload", "--board", "nano-old", "--device", board.Path}), 0)
        << Output.toStdString() << Errors.toStdString();
    EXPECT_TRUE(
        In_order({"Waiting for uploading is finished\n", "avrdude: Version", ": 57600\n",
                  "300 bytes of flash verified", "Upload finished\n",
                  "\nGrbl 1.1h ['$' for help]\n", "Select a midi file or enter a command\n"}))
        << Output.toStdString();
    QFile flash(dump);
    ASSERT_TRUE(flash.open(QIODevice::ReadOnly));
    const QByteArray written = flash.readAll();
    // The dump must begin with the image and hold 0xFF, the value of erased flash, from byte 300
    // to its end. A dump shorter than the image fails the first check.
    EXPECT_EQ(written.left(Image.size()), Image);
    EXPECT_EQ(written.mid(Image.size()), QByteArray(written.size() - Image.size(), '\xFF'));
    EXPECT_TRUE(QFile::exists(Home.path() + "/.cache/tamvik/avrdude.sh"));
}

TEST_F(Cli_upload, a_failing_avrdude_is_reported_and_the_old_grbl_answers_again) {
    if (!Avrdude_installed())
        GTEST_SKIP() << "avrdude is not installed";
    Fake_arduino board({"--grbl", "--signature", "1e9514"}); // not an ATmega328P
    // Hex has a blank and a quote in its path, so this run also passes such a name through --hex.
    ASSERT_EQ(Run({"upload", "--board", "uno", "--device", board.Path, "--hex", Hex}), 1);
    EXPECT_TRUE(In_order({"Waiting for uploading is finished\n", "Upload failed (avrdude exit 1)\n",
                          "  avrdude done.  Thank you.\n", "\nGrbl 1.1h",
                          "Select a midi file or enter a command\n"}))
        << Output.toStdString();
}

TEST_F(Cli_upload, a_missing_avrdude_names_the_package_to_install) {
    Fake_arduino board({"--grbl"});
    // With an empty folder as the whole PATH, avrdude is not found even where it is installed, so
    // this test needs no skip.
    QTemporaryDir empty_path;
    ASSERT_EQ(
        Run({"upload", "--board", "uno", "--device", board.Path, "--hex", Hex}, empty_path.path()),
        1);
    EXPECT_TRUE(
        In_order({"Waiting for uploading is finished\n", "install the Debian package avrdude",
                  "\nGrbl 1.1h", "Select a midi file or enter a command\n"}))
        << Output.toStdString();
}

TEST_F(Cli_upload, refuses_a_bad_port_an_unknown_board_and_a_missing_image) {
    EXPECT_EQ(
        Run({"upload", "--board", "uno", "--device", Home.path() + "/no-such-tty", "--hex", Hex}),
        1);
    EXPECT_TRUE(Errors.contains("Bad port number")) << Errors.toStdString();
    // The port is refused before the upload is announced.
    EXPECT_FALSE(Output.contains("Waiting for uploading"));
    // An unknown board, or --hex without a value, is a bad command line and gives 2; a port or an
    // image that is not there gives 1.
    EXPECT_EQ(Run({"upload", "--board", "mega"}), 2);
    EXPECT_EQ(Run({"upload", "--board", "uno", "--hex"}), 2);
    EXPECT_EQ(Run({"upload", "--board", "uno", "--hex", Home.path() + "/none.hex"}), 1);
    EXPECT_TRUE(Errors.contains("no such file"));
    // Home is new, so its data folder holds no image. The port does not exist either, yet the
    // message expected is the one about the image.
    EXPECT_EQ(Run({"upload", "--board", "uno", "--device", Home.path() + "/no-such-tty"}), 1);
    EXPECT_TRUE(Errors.contains("put the Grbl 1.1 image at " + Home.path() +
                                "/.local/share/tamvik/firmware/Tamvik_grblUpload.hex"))
        << Errors.toStdString();
}
