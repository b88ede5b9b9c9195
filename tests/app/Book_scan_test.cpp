// The window's scan of a book over a fake tamvik-cli-scan on the fake clock: its arguments,
// its report shown as it comes, the places read once it wrote the MIDI file, and every way it
// can end without one (not installed, failed, crashed, cancelled) said in the message list.
#include "app/Book_scan.h"
#include "platform/fake/Fake_child_process.h"
#include "tests/support/Run_task.h"
#include "tests/support/Temporary_folder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace tamvik;

namespace {

// Runs one Book_scan against a scripted child process and checks what it leaves behind: the
// outcome, the arguments the child was started with and the lines sent to the message list. The
// rig puts the child and the wait loop on the same fake clock, so minutes of scanning pass without
// real waiting. A test first sets the child's output, duration and end, then starts Run, through
// Run_task to its end or through Spawn where it has to look in the middle of a run.
struct Scan_rig {
    Fake_clock Clock;
    Wait_loop Loop{Clock};
    Fake_child_process Child{Clock};
    test::Temporary_folder Folder;
    std::vector<std::string> Messages;
    // The callback writes to Messages through this, so Messages is declared before Scan and
    // outlives it.
    Book_scan Scan{Child, Loop, [this](std::string line) { Messages.push_back(line); }};
    // The destructor body runs before the members are destroyed, so waiting tasks are dropped
    // while Scan, Child and Messages still exist.
    ~Scan_rig() { Loop.Cancel_all(); }

    Book_scan_request Request() const {
        const std::string dir = Folder.Path().string();
        return {"/opt/tamvik/libexec/tamvik-cli-scan",
                {"/opt/tamvik/libexec"},
                {dir + "/a.png", dir + "/b.png"},
                "",
                "laser",
                {},
                dir + "/copy.mid",
                dir + "/copy.places"};
    }
    // The helper, once it has run: prints the report and lists `places`.
    void Writes_places(const std::string &places) {
        // Both lines are stamped before the end of the run at 80, so they come while the helper is
        // still running.
        Child.Output = {{20, "Image 1 of 2, a.png: cardboard 127.3 mm wide\n"},
                        {60, "Written: copy.mid\n"}};
        Child.Runs_ms = 80;
        // The file appears as the run ends. The text is captured by value because the parameter is
        // gone by then, and the temporary stream closes, and so flushes, within the statement.
        Child.On_end = [this, places] { std::ofstream(Folder.Path() / "copy.places") << places; };
    }
};

} // namespace

TEST(Book_scan, runs_the_helper_shows_its_report_and_reads_the_places_it_listed) {
    Scan_rig rig;
    Book_scan_request request = rig.Request();
    request.Scale = "Varnel 27-29";
    // The image index counts from 0 here and from 1 on the command line: index 1 becomes "2:"
    // followed by the same eight numbers.
    request.Corners = {{1, {0, 10, 700, 10, 700, 3000, 0, 3000}}};
    // A file left by an earlier scan is not read as this one's.
    std::ofstream(rig.Folder.Path() / "copy.places") << "scale Earlier\ndamaged 1 2 3\n";
    rig.Writes_places("scale Varnel 27-29\ndamaged 12345.5 48.3 11\noff-track 20000 29.4\n");
    const auto outcome = Run_task(rig.Clock, rig.Loop, rig.Scan.Run(request));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(rig.Child.Program, request.Helper);
    EXPECT_EQ(rig.Child.Folder, rig.Folder.Path().string());
    EXPECT_EQ(rig.Child.Arguments,
              (std::vector<std::string>{"scan", request.Images[0], request.Images[1], "--output",
                                        request.Output, "--marks", request.Places_file, "--scale",
                                        "Varnel 27-29", "--machine", "laser", "--corners",
                                        "2:0,10,700,10,700,3000,0,3000"}));
    EXPECT_EQ(rig.Messages,
              (std::vector<std::string>{"Reading the book from 2 images...",
                                        "Image 1 of 2, a.png: cardboard 127.3 mm wide",
                                        "Written: copy.mid"}));
    EXPECT_EQ(outcome->End, Book_scan_end::Written);
    EXPECT_EQ(outcome->Midi, request.Output);
    EXPECT_EQ(outcome->Places.Echelle, "Varnel 27-29");
    // The last number of a damaged line also drops by one, 11 becoming 10, and an off-track line,
    // which has none, gets -1.
    EXPECT_EQ(outcome->Places.Places,
              (std::vector<Scan_place>{{true, 12345.5, 48.3, 10}, {false, 20000, 29.4, -1}}));
    EXPECT_FALSE(std::filesystem::exists(request.Places_file)); // read, then let go
    EXPECT_FALSE(rig.Scan.Running());
}

TEST(Book_scan, a_places_file_that_cannot_be_read_still_gives_the_midi_file) {
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "damaged");
        Scan_rig rig;
        const Book_scan_request request = rig.Request();
        rig.Writes_places("scale V\ndamaged 1\n");
        if (missing)
            rig.Child.On_end = nullptr;
        const auto outcome = Run_task(rig.Clock, rig.Loop, rig.Scan.Run(request));
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->End, Book_scan_end::Written);
        EXPECT_TRUE(outcome->Places.Places.empty());
        EXPECT_EQ(
            rig.Messages.back(),
            "The damaged holes cannot be marked on the roll: " + request.Places_file + ": " +
                (missing ? "it cannot be opened" : "line 2 is no place on the book: damaged 1"));
    }
}

TEST(Book_scan, every_end_without_a_midi_file_is_said_in_the_message_list) {
    const struct {
        const char *Name;
        bool Found, Installed;
        Exit_status Ends_with;
        Book_scan_end End;
        const char *Said;
    } cases[] = {
        {"not found",
         false,
         true,
         {},
         Book_scan_end::Not_installed,
         "The book cannot be read: tamvik-cli-scan, the helper that reads a book from its images, "
         "is not installed (looked in /opt/tamvik/libexec)"},
        {"gone since it was found",
         true,
         false,
         {},
         Book_scan_end::Not_installed,
         "The book cannot be read: tamvik-cli-scan, the helper that reads a book from its images, "
         "is not installed (looked in /opt/tamvik/libexec/tamvik-cli-scan)"},
        {"nothing read",
         true,
         true,
         {false, 1},
         Book_scan_end::Failed,
         "The book was not copied (tamvik-cli-scan ended with exit code 1)"},
        {"crashed",
         true,
         true,
         {true, 11},
         Book_scan_end::Failed,
         "The scan of the book failed: tamvik-cli-scan crashed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Scan_rig rig;
        Book_scan_request request = rig.Request();
        // An empty Helper is refused before a start, so Starts stays 0 and the message names the
        // folder searched. A helper that has gone is found out by trying: Starts is 1 and the
        // message names its full path.
        if (!c.Found)
            request.Helper.clear();
        rig.Child.Installed = c.Installed;
        rig.Child.Ends_with = c.Ends_with;
        const auto outcome = Run_task(rig.Clock, rig.Loop, rig.Scan.Run(request));
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->End, c.End);
        EXPECT_TRUE(outcome->Midi.empty());
        ASSERT_FALSE(rig.Messages.empty());
        EXPECT_EQ(rig.Messages.back(), c.Said);
        EXPECT_EQ(rig.Child.Starts, c.Found ? 1 : 0);
    }
}

TEST(Book_scan, cancel_kills_the_helper_and_a_hung_one_is_stopped_after_the_limit) {
    Scan_rig rig;
    rig.Child.Runs_ms = -1; // it would read for ever
    // Shared with the coroutine, which fills it when the run ends; until then the optional is
    // empty, which shows that the scan is still going.
    auto done = std::make_shared<std::optional<Book_scan_outcome>>();
    // The task and the result are parameters, not captures: a coroutine keeps its parameters in
    // its frame, while captures would go with the temporary lambda at the end of this statement.
    rig.Loop.Spawn([](Task<Book_scan_outcome> run,
                      std::shared_ptr<std::optional<Book_scan_outcome>> out) -> Task<void> {
        *out = co_await run;
    }(rig.Scan.Run(rig.Request()), done));
    rig.Clock.Advance(5000);
    EXPECT_TRUE(rig.Scan.Running());
    EXPECT_FALSE(*done);
    rig.Scan.Cancel();
    rig.Clock.Advance(10);
    ASSERT_TRUE(*done);
    EXPECT_EQ((*done)->End, Book_scan_end::Cancelled);
    EXPECT_EQ(rig.Child.Kills, 1);
    EXPECT_EQ(rig.Messages.back(), "The scan of the book was cancelled: no MIDI file is opened");
    EXPECT_FALSE(rig.Scan.Running());
    rig.Scan.Cancel(); // none runs: nothing to kill
    EXPECT_EQ(rig.Child.Kills, 1);

    // The same Scan runs again after a cancel, with Runs_ms still -1. The limit of 30 minutes is
    // 1800000 ms, and the extra second lets the clock pass it.
    const auto hung = Run_task(rig.Clock, rig.Loop, rig.Scan.Run(rig.Request()),
                               Scan_time_limit_minutes * 60000 + 1000);
    ASSERT_TRUE(hung);
    EXPECT_EQ(hung->End, Book_scan_end::Failed);
    EXPECT_EQ(rig.Messages.back(), "The scan of the book was stopped after 30 minutes");
}
