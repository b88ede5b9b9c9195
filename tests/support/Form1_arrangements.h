// What a test or a benchmark of the main window sets up that no user action makes directly.
#pragma once

#include "app/Form1.h"

namespace tamvik {

// The set-ups that Form1 lets its tests and benchmarks make beside its own handlers.
struct Form1_arrangements {
    // A roll, a batch's position, marks or a record field set without the dialog or a file.
    static Open_piece &Opened(Form1 &form) { return form.Opened_; }
    // A punch job or a playback taken as running, so that it holds the roll.
    static Job_state &Job(Form1 &form) { return form.Job_; }
    static bool &Lecture_en_cours(Form1 &form) { return form.Lecture_en_cours_; }
    // The scroll bar at a value of the test's choosing, with or without a roll to scroll.
    static Roll_view &View(Form1 &form) { return form.View_; }
    // A port the test opened itself, with the board on it taken as detected.
    static void Board_detected(Form1 &form) { form.Link_status_.Connecte = true; }
    // The message list emptied, so that a test reads only what came after.
    static void Forget_messages(Form1 &form) { form.Messages_.Text.clear(); }
    // The punch job itself, so that a test awaits its end and reads how it ended.
    static Punch_job &Punch(Form1 &form) { return form.Punch_; }
};

} // namespace tamvik
