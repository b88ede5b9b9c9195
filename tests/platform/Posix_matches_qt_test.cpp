// The plain POSIX settings store, documents folder and locale give the answers Qt's give:
// values and keys written by Qt_settings_store, hand-written damaged files, user-dirs.dirs
// contents and the machine's locales. QSettings takes its folders from the environment
// once per process, so the configuration folder is set before any Qt call and each case
// gives its file a new modification time (Qt keeps a file it read while it looks unchanged).
#include "platform/posix/Ini_settings_store.h"
#include "platform/posix/Posix_locale.h"
#include "platform/posix/Xdg_documents_folder.h"
#include "platform/qt/Qt_documents_folder.h"
#include "platform/qt/Qt_locale.h"
#include "platform/qt/Qt_settings_store.h"
#include "tests/platform/Environment.h"
#include "tests/support/Temporary_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tamvik;
namespace fs = std::filesystem;

namespace {

// The environment and folder shared by the tests that read settings or the documents folder. Env
// is declared after Folder and so destroyed first: the variables are restored before the folder
// object goes.
struct Config {
    test::Temporary_folder Folder;
    test::Environment Env;
    Config() {
        Env.Set("HOME", Folder.Path().string());
        Env.Set("XDG_CONFIG_HOME", (Folder.Path() / "config").string());
        // Points the system-wide search into the temporary folder too, so the machine's own
        // settings cannot reach either store.
        Env.Set("XDG_CONFIG_DIRS", (Folder.Path() / "system").string());
    }
    fs::path File() const { return Folder.Path() / "config/Tamvik/Tamvik.ini"; }
    // Rewrites the file by hand with a modification time no earlier case had.
    void Write(const std::string &text) const {
        // Counts across calls: the first file is dated one hour back, the second two, and so on.
        // Steps of an hour far outweigh the time that passes between two cases, so no two dates
        // meet.
        static int age = 0;
        fs::create_directories(File().parent_path());
        std::ofstream(File(), std::ios::binary) << text;
        fs::last_write_time(File(), fs::file_time_type::clock::now() - std::chrono::hours(++age));
    }
};

// Built at the first call and kept until the process ends. Tests that need it call it before
// making a Qt object, so each can also be run alone.
Config &The_config() {
    static Config config;
    return config;
}

struct Entry {
    std::string Section, Key, Value;
};

} // namespace

TEST(Posix_matches_qt, values_and_keys_written_by_qt_read_the_same) {
    Config &config = The_config();
    std::vector<Entry> entries;
    // Texts that an INI file must quote or escape, or that look like its own markers, such as
    // "@Invalid()" stored as plain text. The literal before "1" is split so that the digit is not
    // taken into the \x01 escape. The last value is 8003 bytes long: 5000 + 2 + 3000 + 1.
    const std::string values[] = {
        "a,b",
        "one, two ,three",
        "\"quoted\"",
        " lead",
        "trail ",
        "  both  ",
        "a;b",
        "a=b",
        "#hash",
        "@at",
        "@@two",
        "@String(x)",
        "@Invalid()",
        "back\\slash\\",
        "tab\there",
        "line\nbreak\r\n",
        "L\xc3\xb6we \xe2\x99\xaa",
        "",
        "\\x41",
        "\x7f\x01"
        "1",
        std::string(5000, 'x') + ",\"" + std::string(3000, ' ') + "y",
    };
    // The values get the keys k0, k1 and so on, so a failure message leads back to the position in
    // the list.
    for (std::size_t i = 0; i < std::size(values); ++i)
        entries.push_back({"Startup", "k" + std::to_string(i), values[i]});
    // "Case" and "case" must stay two keys, "a/b" contains the separator of section and key, and
    // "%U0041" looks like an escape but is meant literally.
    const char *keys[] = {"with space", "a/b",        "L\xc3\xb6we", "100%",
                          "%U0041",     "semi;colon", "eq=ual",      "back\\slash",
                          "[bracket]",  "General",    "Case",        "case"};
    // Each name serves twice, as a key in Startup and as a section, since the two are written in
    // different places in the file.
    for (const char *key : keys) {
        entries.push_back({"Startup", key, std::string("value of ") + key});
        entries.push_back({key, "k", std::string("in section ") + key});
    }
    // Another test may have left its file here; the writer has to start from nothing.
    fs::remove(config.File());
    {
        // The inner block ends the writer before the two readers are made, so they work from the
        // file.
        Qt_settings_store writer;
        for (const auto &e : entries)
            writer.Write(e.Section, e.Key, e.Value);
        ASSERT_TRUE(writer.Flush());
    }
    Qt_settings_store qt;
    Ini_settings_store plain;
    EXPECT_EQ(plain.Problem(), qt.Problem());
    for (const auto &e : entries) {
        // Agreement alone is not enough, since both stores could return the fallback "-". The
        // second check compares with the text that was written.
        EXPECT_EQ(plain.Read(e.Section, e.Key, "-"), qt.Read(e.Section, e.Key, "-"))
            << e.Section << " / " << e.Key;
        EXPECT_EQ(plain.Read(e.Section, e.Key, "-"), e.Value) << e.Section << " / " << e.Key;
    }
    EXPECT_EQ(plain.Read("Startup", "absent", "fb"), qt.Read("Startup", "absent", "fb"));
}

TEST(Posix_matches_qt, hand_written_and_damaged_files_read_the_same) {
    Config &config = The_config();
    // What matters is that both stores agree, so no expected values are listed: unclosed section
    // headers and quotes, lines without "=", a backslash at the end of the file, cut @Variant data
    // and broken UTF-8.
    const std::string files[] = {
        "[Startup\nPort=1\n",
        "[Startup]\nPort=1\ngarbage\n",
        "Port=root\n[Startup]\nPort=1\n",
        "[Startup]\nPort=a\\\n b\\x\n",
        "[Startup]\nPort=\"open quote\nPort2=x\n",
        "[Startup]\nPort=@Variant(\\0\\0\\0\\x1\\x1)\nPort2=@Variant("
        "\\0\\0\\0\\x4\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xfe)\n",
        "[Startup]\nPort=@Variant(\\0\\0\\0\\x2\\0)\nPort2=@Variant(\\0\\0)\n",
        "[Startup]\n%U0x41=hex\nPort=\\x\nPort2=a \\\n",
        "[Startup]\n\x0bPort\x0c=vt\nPort2=\xe0\x80\\n\x80z\n",
        "\n\n;only comments\n   \n",
    };
    for (const auto &text : files) {
        config.Write(text);
        Qt_settings_store qt;
        Ini_settings_store plain;
        EXPECT_EQ(plain.Problem(), qt.Problem()) << text;
        // "A" is asked for because of the key %U0x41, which a lenient reader of hex digits would
        // store under that name.
        for (const char *key : {"Port", "Port2", "A"})
            EXPECT_EQ(plain.Read("Startup", key, "-"), qt.Read("Startup", key, "-")) << text << key;
        // An empty section means the root, where the third file puts a Port above its first
        // header.
        EXPECT_EQ(plain.Read("", "Port", "-"), qt.Read("", "Port", "-")) << text;
    }
    // A folder in the file's place.
    fs::remove(config.File());
    fs::create_directories(config.File());
    EXPECT_EQ(Ini_settings_store().Problem(), Qt_settings_store().Problem());
    // Removes the folder, which is empty, so that a later case can put a file at this path again.
    fs::remove(config.File());
}

// As root every file can be read, so there the case proves nothing and is skipped.
TEST(Posix_matches_qt, an_unreadable_file_reads_the_same) {
    Config &config = The_config();
    if (geteuid() == 0)
        GTEST_SKIP() << "run as root: a file without read permission is still read";
    config.Write("[Startup]\nPort=1\n");
    fs::permissions(config.File(), fs::perms::none);
    EXPECT_EQ(Ini_settings_store().Problem(), Qt_settings_store().Problem());
    // Without this, two stores that both overlooked the failure would agree on an empty text and
    // pass.
    EXPECT_NE(Ini_settings_store().Problem(), "");
    // Deleting needs rights on the folder, not on the file, so it works although the file has no
    // permissions left.
    fs::remove(config.File());
}

TEST(Posix_matches_qt, documents_folder_is_the_same) {
    Config &config = The_config();
    // Lies directly in the XDG_CONFIG_HOME folder set by Config, beside the Tamvik folder.
    const fs::path user_dirs = config.Folder.Path() / "config/user-dirs.dirs";
    const std::string contents[] = {
        "",
        "XDG_DOCUMENTS_DIR=\"$HOME/My Documents/\"\n",
        "XDG_DOCUMENTS_DIR=\"$HOME\"\n",
        "# XDG_DOCUMENTS_DIR=\"/nowhere\"\nXDG_DOCUMENTS_DIR=/abs//\n",
        "XDG_DOCUMENTS_DIR=\n",
        "XDG_DOCUMENTS_DIR=\"\"\r\n",
        "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n",
    };
    for (const auto &text : contents) {
        fs::create_directories(user_dirs.parent_path());
        std::ofstream(user_dirs, std::ios::binary) << text;
        EXPECT_EQ(Xdg_documents_folder().Path(), Qt_documents_folder().Path()) << text;
    }
    // The last comparison is for a home without any user-dirs.dirs, which differs from the empty
    // file tried first in the loop.
    fs::remove(user_dirs);
    EXPECT_EQ(Xdg_documents_folder().Path(), Qt_documents_folder().Path());
}

// Qt reads the locale once per process: each name is asked in a child of its own.
TEST(Posix_matches_qt, decimal_separator_is_the_same_for_the_machines_locales) {
    // These three are tried even if the list command fails. Names it repeats are merely tested
    // twice.
    std::vector<std::string> names{"C", "POSIX", "C.UTF-8"};
    if (FILE *list = popen("locale -a 2>/dev/null", "r")) {
        char line[256];
        while (fgets(line, sizeof line, list)) {
            std::string name(line);
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
                name.pop_back();
            names.push_back(name);
        }
        pclose(list);
    }
    for (const auto &name : names) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The variable is set in the child alone, so the parent's locale stays as it was. _exit
        // leaves without running static destructors or the test framework's own ending, which
        // belong to the parent.
        if (child == 0) {
            setenv("LC_ALL", name.c_str(), 1);
            _exit(Posix_locale().Decimal_separator() == Qt_locale().Decimal_separator() ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child ended by a signal has no exit code and counts as a failure as well.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    }
}

// A locale whose separator is a comma, compiled into a folder of the test's own (skipped
// where the system's locale sources are not installed): both read "," for it.
TEST(Posix_matches_qt, decimal_separator_of_a_comma_locale_is_the_same) {
    const test::Temporary_folder folder;
    const std::string compiled = (folder.Path() / "de_DE.UTF-8").string();
    const std::string command = "localedef -i de_DE -f UTF-8 '" + compiled + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !fs::exists(compiled))
        GTEST_SKIP() << "the locale sources (package locales) are not installed";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The C library looks in LOCPATH for a folder named like the locale, which is why the
        // compiled one is called de_DE.UTF-8.
        setenv("LOCPATH", folder.Path().c_str(), 1);
        setenv("LC_ALL", "de_DE.UTF-8", 1);
        const std::string ours = Posix_locale().Decimal_separator();
        // The comma is checked by itself: if neither side found the locale, both would answer "."
        // and agree.
        _exit(ours == "," && ours == Qt_locale().Decimal_separator() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
