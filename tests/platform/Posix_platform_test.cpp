// The plain settings reader on crafted files (the answers are those Qt 6 gives for the
// same files), the documents folder over a temporary home, and the locale's separator.
#include "platform/posix/Ini_settings_store.h"
#include "platform/posix/Posix_locale.h"
#include "platform/posix/Xdg_documents_folder.h"
#include "tests/platform/Environment.h"
#include "tests/support/Temporary_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace tamvik;
namespace fs = std::filesystem;

namespace {

// A temporary home with its own configuration folders, nothing from the machine's.
struct Home {
    // Folder comes before Env, so on destruction the variables are restored first and the folder
    // object goes last.
    test::Temporary_folder Folder;
    test::Environment Env;
    Home() {
        Env.Set("HOME", Folder.Path().string());
        // Unset, so the default of .config under HOME applies, which is the path Config() returns.
        Env.Set("XDG_CONFIG_HOME", std::nullopt);
        Env.Set("XDG_CONFIG_DIRS", (Folder.Path() / "system").string());
    }
    fs::path Config() const { return Folder.Path() / ".config"; }
    // Makes the parent folders first, since opening a file for writing does not create them.
    void Write(const fs::path &path, const std::string &text) const {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void Settings(const std::string &text) const { Write(Config() / "Tamvik/Tamvik.ini", text); }
};

// Expected where the key exists but its value cannot be given as text. This is distinct from
// "FALLBACK", the answer for an absent key.
const std::optional<std::string> Not_text = std::nullopt;

// File is the whole content of the settings file, Key the lookup made in it. Expected is the text,
// "FALLBACK", or Not_text.
struct Read_case {
    const char *Name;
    std::string File;
    std::string Key; // "section/key" split at the first '/'
    std::optional<std::string> Expected;
};

// "a/b/c" asks section "a" for key "b/c", "e/" asks section "e" for an empty key, and "/S//k/"
// asks the empty section for "S//k/". The text must contain a slash: without one, npos + 1 wraps
// to 0 and the whole text would serve as section and key alike.
std::optional<std::string> Read(Ini_settings_store &store, const std::string &full) {
    const auto slash = full.find('/');
    return store.Read(full.substr(0, slash), full.substr(slash + 1), "FALLBACK");
}

} // namespace

TEST(Ini_settings_store, reads_values_as_qt_does) {
    // In "escapes", \x41 gives A, \x4e01 one character of three bytes, \101 is octal for A, and
    // the unknown \8 and \q vanish. \x takes every hex digit that follows, so \x00041x is A and
    // then x. A list of texts reads as an empty text, not as the fallback, while a list holding a
    // variant is no text. The @Variant bytes are a four-byte type, 2, followed by a four-byte
    // number, 5, hence "5".
    const Read_case cases[] = {
        {"plain", "[Startup]\nPort=/dev/ttyUSB0\n", "Startup/Port", "/dev/ttyUSB0"},
        {"absent key", "[Startup]\nPort=x\n", "Startup/Other", "FALLBACK"},
        {"escapes", "[S]\na=x\\ty\\\\z\\\"q\\x41\\x4e01g\\101\\8\\q\\xz\n", "S/a",
         "x\ty\\z\"qA\xe4\xb8\x81gAz"},
        {"quoted with ; and =", "[S]\nb=\"a;b=c\" ; comment\n", "S/b", "a;b=c"},
        {"blanks cut", "[S]\nc=  sp  \n", "S/c", "sp"},
        {"blanks quoted", "[S]\nd=\" sp \"\n", "S/d", " sp "},
        {"escaped blank kept", "[S]\nd=a\\t  \n", "S/d", "a\t"},
        {"line continued", "[S]\ne=a\\\n  cont\n", "S/e", "a  cont"},
        {"newline in quotes", "[S]\nf=\"multi\nline\"\n", "S/f", "multi\nline"},
        {"octal nul then digit", "[S]\ng=\\x00041x\n", "S/g", "Ax"},
        {"cut UTF-8 joined over an escape", "[S]\ni=\xc3\\n\xb6\n", "S/i", "\n\xc3\xb6"},
        {"unfinished UTF-8 at the end dropped", "[S]\nj=ab\xc3\n", "S/j", "ab"},
        {"malformed UTF-8", "[S]\nk=\xe2\x82x|\xc0\xaf|\xff\n", "S/k",
         "\xef\xbf\xbd\xef\xbf\xbdx|\xef\xbf\xbd\xef\xbf\xbd|\xef\xbf\xbd"},
        {"lone surrogate", "[S]\nl=\\xd800\n", "S/l", "?"},
        {"surrogate pair", "[S]\nm=\\xd83d\\xde00\n", "S/m", "\xf0\x9f\x98\x80"},
        {"byte-order mark opening a value", "[S]\na=\xef\xbb\xbfx\n", "S/a", "x"},
        {"UTF-8", "[S]\nv=L\xc3\xb6we \xe2\x99\xaa\n", "S/v", "L\xc3\xb6we \xe2\x99\xaa"},
        {"list of texts", "[S]\na=x,y\n", "S/a", ""},
        {"list of variants", "[S]\ne=@a,b\n", "S/e", Not_text},
        {"list with @@", "[S]\nd=@@a,b\n", "S/d", ""},
        {"quoted comma", "[S]\na=\"x,y\"\n", "S/a", "x,y"},
        {"@@", "[S]\na=@@x\n", "S/a", "@x"},
        {"@String", "[S]\na=@String(x)\n", "S/a", "x"},
        {"@Invalid", "[S]\na=@Invalid()\n", "S/a", Not_text},
        {"@ByteArray", "[S]\nh=@ByteArray(L\xc3\xb6we)\n", "S/h", "L\xef\xbf\xbdwe"},
        {"@Rect", "[S]\ni=@Rect(1 2 3 4)\n", "S/i", Not_text},
        {"@Rect of two", "[S]\nk=@Rect(1 2)\n", "S/k", "@Rect(1 2)"},
        {"@Size", "[S]\nj=@Size(1 2)\n", "S/j", Not_text},
        {"@Variant int", "[S]\nl=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n", "S/l", "5"},
        {"comment lines and blanks", "; top\n\n[S]\n;n=1\n n = 2 \n", "S/n", "2"},
        {"duplicate key and section: the last", "[S]\nA=1\nA=2\n[O]\n[S]\nA=3\n", "S/A", "3"},
        {"keys by case", "[S]\na=1\n[s]\nA=3\n", "S/A", "FALLBACK"},
        {"section by case", "[S]\na=1\n[s]\nA=3\n", "s/A", "3"},
        {"escaped keys", "[S]\na%20b=1\n", "S/a b", "1"},
        {"unicode escaped key", "[S]\n%U00f6=2\n", "S/\xc3\xb6", "2"},
        {"UTF-8 key", "[S]\nL\xc3\xb6we=3\n", "S/L\xc3\xb6we", "3"},
        {"bad escape kept", "[S]\n%zz=4\n", "S/%zz", "4"},
        {"backslash in key", "[S]\na\\b=7\n", "S/a/b", "7"},
        {"quotes kept in key", "[S]\n\"q=r\"=8\n", "S/\"q=r\"", "8"},
        {"escaped section", "[a%2Fb]\nc=1\n", "a/b/c", "1"},
        {"%General section", "[%General]\nd=2\n", "General/d", "2"},
        {"[General] is the root", "[ general ]\ne=3\n", "e/", "3"},
        {"junk after ]", "[ x y ]  junk\nf=4\n", "x y/f", "4"},
        {"slashes in the lookup", "[S]\nk=1\n", "/S//k/", "1"},
        {"root key not seen through its section", "Startup\\Port=root\n[Startup]\nA=1\n",
         "Startup/Port", "FALLBACK"},
        {"CR LF and BOM", "\xef\xbb\xbf[S]\r\na=1\r\nb=\"x\r\ny\"\r\n", "S/b", "x\r\ny"},
        {"line without =", "[S]\nPort=1\ngarbage\n", "S/Port", "1"},
    };
    for (const auto &c : cases) {
        // A new home for each case, made and filled before the store, which finds its file through
        // the variables Home sets.
        Home home;
        home.Settings(c.File);
        Ini_settings_store store;
        // Odd content is not damage: even the file with a line lacking "=" is accepted without a
        // message, unlike the unclosed header in the next test.
        EXPECT_EQ(store.Problem(), "") << c.Name;
        EXPECT_EQ(Read(store, c.Key), c.Expected) << c.Name;
    }
}

TEST(Ini_settings_store, a_damaged_or_unreadable_file_gives_every_fallback_and_says_so) {
    const std::string problem = " cannot be read: default settings are used and will not be saved";
    // Three kinds of damage: 0 is a section header without its bracket, 1 a file that is too
    // large, 2 a folder in the file's place.
    for (int damage = 0; damage < 3; ++damage) {
        Home home;
        const fs::path file = home.Config() / "Tamvik/Tamvik.ini";
        if (damage == 0) {
            home.Settings("[Startup]\nPort=COM1\n[Broken\n");
        } else if (damage == 1) {
            home.Settings("[Startup]\nPort=COM1\n");
            // Growing the file keeps its valid beginning, so COM1 would be found if the size were
            // not checked. The added bytes read as zero.
            fs::resize_file(file, 17u * 1024 * 1024); // beyond the limit
        } else {
            fs::create_directories(file); // a folder where the file should be
        }
        Ini_settings_store store;
        EXPECT_EQ(store.Problem(), "Settings file " + file.string() + problem) << damage;
        // In the first two rounds the file does hold a good Port line, yet nothing from a damaged
        // file is used.
        EXPECT_EQ(store.Read("Startup", "Port", "none"), "none") << damage;
        store.Write("Startup", "Port", "COM2");
        // A write to a damaged store is dropped, so even the value just given does not come back.
        EXPECT_EQ(store.Read("Startup", "Port", "none"), "none") << damage;
    }
    Home home; // a damaged file further down the chain damages the whole store too
    home.Settings("[Startup]\nPort=COM1\n");
    // An unclosed header in the last file searched. The user's own file is sound, but its Port is
    // withheld as well.
    home.Write(home.Folder.Path() / "system/Tamvik.ini", "[x\n");
    Ini_settings_store store;
    EXPECT_NE(store.Problem(), "");
    EXPECT_EQ(store.Read("Startup", "Port", "none"), "none");
}

TEST(Ini_settings_store, files_are_found_where_qt_looks_and_writes_stay_in_memory) {
    Home home;
    // No file at all: an empty store, no problem.
    {
        Ini_settings_store store;
        EXPECT_EQ(store.Problem(), "");
        // The name is that of the file the store would use, given even though no such file exists
        // yet.
        EXPECT_EQ(store.File_name(), (home.Config() / "Tamvik/Tamvik.ini").string());
        EXPECT_EQ(store.Read("Startup", "Port", "none"), "none");
    }
    // The application's file, then the organisation's, then the system folders'.
    home.Settings("[S]\na=app\n");
    home.Write(home.Config() / "Tamvik.ini", "[S]\na=org\nb=org\n");
    home.Write(home.Folder.Path() / "system/Tamvik/Tamvik.ini", "[S]\nb=sys\nc=sys\n");
    home.Write(home.Folder.Path() / "system/Tamvik.ini", "[S]\nc=sysorg\nd=sysorg\n");
    // Each file but the last shares a key with the next one under another value: a is in the first
    // two, b in the second and third, c in the third and fourth. Reading "app", "org", "sys" and
    // "sysorg" thus shows that the earlier file wins and that a missing key is looked for further
    // down.
    Ini_settings_store store;
    EXPECT_EQ(store.Read("S", "a", "-"), "app");
    EXPECT_EQ(store.Read("S", "b", "-"), "org");
    EXPECT_EQ(store.Read("S", "c", "-"), "sys");
    EXPECT_EQ(store.Read("S", "d", "-"), "sysorg");
    store.Write("S", "a", "written");
    EXPECT_EQ(store.Read("S", "a", "-"), "written");
    // False says that nothing was saved. The written value lives in this store alone, and a second
    // store still reads "app" from the file.
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(Ini_settings_store().Read("S", "a", "-"), "app") << "the file is never written";

    // $XDG_CONFIG_HOME, cleaned, relative to the current folder when it is relative.
    home.Env.Set("XDG_CONFIG_HOME", home.Folder.Path().string() + "//x/../conf/");
    // "//x/../conf/" becomes "/conf": the double slash is merged and x/.. cancels out, although no
    // folder x exists.
    EXPECT_EQ(Ini_settings_store().File_name(),
              (home.Folder.Path() / "conf/Tamvik/Tamvik.ini").string());
    home.Env.Set("XDG_CONFIG_HOME", "relative");
    EXPECT_EQ(Ini_settings_store().File_name(),
              (fs::current_path() / "relative/Tamvik/Tamvik.ini").string());
    // An empty value counts as unset, so the path falls back to HOME. With HOME missing too,
    // .config lands directly under the root. The name alone is asked for here, and nothing is
    // created there.
    home.Env.Set("XDG_CONFIG_HOME", "");
    home.Env.Set("HOME", std::nullopt);
    EXPECT_EQ(Ini_settings_store().File_name(), "/.config/Tamvik/Tamvik.ini");
}

TEST(Xdg_documents_folder, path_follows_user_dirs_as_qt_reads_it) {
    struct Case {
        std::optional<std::string> User_dirs; // nothing: no file
        std::string Expected;                 // "~" stands for the home
    };
    // $HOME is replaced as plain text at the start, so "$HOMEx" gives the home path with an x
    // appended. An empty value means the home itself, but a quoted empty one stays as two quote
    // marks. Of several assignments the last one counts, and a line that begins with a blank or
    // "#" is passed over. A carriage return before the line feed is dropped, while one in the
    // middle does not end the line.
    const Case cases[] = {
        {std::nullopt, "~/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Docs/\"\n", "~/Docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", "~"},
        {"XDG_DOCUMENTS_DIR=\n", "~"},
        {"XDG_DOCUMENTS_DIR=\"\"\n", "\"\""},
        {"XDG_DOCUMENTS_DIR=\"/a b/c\"\r\n", "/a b/c"},
        {"XDG_DOCUMENTS_DIR=\"/x\"\nXDG_DOCUMENTS_DIR=\"/y\"\n# XDG_DOCUMENTS_DIR=\"/z\"\n", "/y"},
        {" XDG_DOCUMENTS_DIR=\"/x\"\n", "~/Documents"},
        {"XDG_DOCUMENTS_DIR=\"/\"\n", "/"},
        {"XDG_DOCUMENTS_DIR=rel\n", "rel"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEx\"\n", "~x"},
        {"XDG_DOCUMENTS_DIR=\"a\n", "\"a"},
        {"XDG_DOCUMENTS_DIR=/x\rXDG_MUSIC_DIR=/m\n", "~/Documents"},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", "~/Documents"},
    };
    for (const auto &c : cases) {
        Home home;
        const std::string path = home.Folder.Path().string();
        // The slash at the end is deliberate: the expected paths are built without it, so the
        // result has to come out cleaned.
        home.Env.Set("HOME", path + "/");
        // With no text given, no file is written, which tests the default of Documents in the
        // home.
        if (c.User_dirs)
            home.Write(home.Config() / "user-dirs.dirs", *c.User_dirs);
        std::string expected = c.Expected;
        // rfind with position 0 matches at the beginning only. "~x" becomes the home path followed
        // directly by x, with no slash between.
        if (expected.rfind("~", 0) == 0)
            expected = path + expected.substr(1);
        EXPECT_EQ(Xdg_documents_folder().Path(), expected) << c.User_dirs.value_or("(none)");
    }
}

TEST(Xdg_documents_folder, ensure_folder_creates_parents_and_fails_under_a_file) {
    test::Temporary_folder folder;
    Xdg_documents_folder documents;
    const fs::path nested = folder.Path() / "a/b/c";
    EXPECT_TRUE(documents.Ensure_folder(nested.string()));
    EXPECT_TRUE(fs::is_directory(nested));
    // An existing folder counts as success, so callers may ask for it repeatedly.
    EXPECT_TRUE(documents.Ensure_folder(nested.string()));
    const std::string file = folder.Write("file", {'x'});
    // The path exists but is a file, which is not the folder asked for. Nor can a folder be made
    // below it.
    EXPECT_FALSE(documents.Ensure_folder(file));
    EXPECT_FALSE(documents.Ensure_folder(file + "/below"));
}

TEST(Posix_locale, separator_of_c_posix_and_unknown_locales_is_a_point) {
    // One object for the whole loop: it keeps the value each variable had before its first change
    // and restores that at the end, however often the names are set.
    test::Environment env;
    // An empty LC_ALL counts as unset. LC_NUMERIC and LANG would then be consulted, so both are
    // removed below to leave the default locale.
    for (const char *name : {"C", "POSIX", "C.UTF-8", "xx_YY.UTF-8", ""}) {
        env.Set("LC_ALL", name);
        env.Set("LC_NUMERIC", std::nullopt);
        env.Set("LANG", std::nullopt);
        EXPECT_EQ(Posix_locale().Decimal_separator(), ".") << name;
    }
}
