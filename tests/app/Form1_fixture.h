// A main window state over the fake platform, with its documents in a temporary folder.
#pragma once

#include "app/Form1.h"
#include "platform/fake/Fake_child_process.h"
#include "platform/fake/Fake_midi.h"
#include "platform/fake/Fake_serial.h"
#include "platform/fake/Fakes.h"
#include "tests/support/Form1_arrangements.h"
#include "tests/support/Run_task.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace tamvik::testing {

// Test bodies run against one Form wired to the fakes declared above it. Members are built in
// declaration order, so Home precedes Documents, Clock precedes the fakes that take it, and Form
// comes last; reordering them would hand out objects not yet constructed.
struct Form1_fixture : ::testing::Test {
    using Arrange = Form1_arrangements;
    // The process id keeps test processes running at once apart, and the test's name separates
    // tests within one: process 4120 running "opens" gets tamvik-test-4120-opens.
    std::filesystem::path Home = std::filesystem::temp_directory_path() /
                                 ("tamvik-test-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Fake_settings_store Store;
    Fake_clock Clock;
    Fake_dialogs Boxes;
    Fake_documents Documents{(Home / "Documents").string()};
    Fake_terminator Terminator;
    Fake_browser Browser;
    Fake_locale Locale;
    Fake_progress Gauge;
    Fake_pointer Pointer;
    Fake_serial_port Port{Clock};
    Fake_device_notifier Notifier;
    Fake_midi_output Midi{Clock};
    Fake_child_process Process{Clock};
    Form1 Form{Form1_platform{Store, Clock, Boxes, Documents, Terminator, Browser, Locale, Gauge,
                              Pointer, Port, Notifier, Midi, Process},
               "/opt/tamvik"};

    void Stored(const std::string &key, const std::string &value) {
        // Stored("Port", "3") sets "Startup/Port", the same prefix Written reads back.
        Store.Values["Startup/" + key] = value;
    }
    std::string Written(const std::string &key) { return Store.Values["Startup/" + key]; }
    // Runs a procedure of the window to its end on the fake clock.
    template <typename T> auto Run(Task<T> task, int64_t limit_ms = 3'600'000) {
        // The default limit is one hour in milliseconds.
        return Run_task(Clock, Form.Loop(), std::move(task), limit_ms);
    }
    // Runs before the members are destroyed, so Form still exists here; a folder that was never
    // created is no error.
    void TearDown() override { std::filesystem::remove_all(Home); }
};

} // namespace tamvik::testing
