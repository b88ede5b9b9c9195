// The main of a window test: a temporary HOME whose settings and documents the program
// uses, the offscreen platform, then every test.
#pragma once

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tamvik::testing {

// Runs the tests with `home` pointing at the temporary HOME while they run.
inline int Run_in_offscreen_home(int argc, char **argv, QTemporaryDir *&home) {
    QTemporaryDir folder;
    home = &folder;
    qputenv("HOME", folder.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (folder.path() + "/.config").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (folder.path() + "/Documents").toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    home = nullptr;
    return result;
}

} // namespace tamvik::testing
