// Test doubles of the platform interfaces: a clock that moves when events are pumped,
// a store in memory, scripted dialog answers, and recorders.
#pragma once

#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Documents_folder.h"
#include "platform/Message_sink.h"
#include "platform/Mouse_pointer.h"
#include "platform/Process_terminator.h"
#include "platform/Progress_gauge.h"
#include "platform/Settings_store.h"
#include "platform/User_locale.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace tamvik {

// A clock that moves only when a test moves it. Its timers fire in order of their due
// time (then of their start) as Advance or Run_until passes them; a test drives the
// program's waits, the link's peer and the user's clicks through them.
struct Fake_clock : Clock {
    int32_t Now = 1000;
    int64_t Elapsed = 0; // ms since the clock was made, never wrapping: the timers' time

    struct Timer {
        int64_t Due;
        Timer_id Id;
        std::function<void()> Fire;
    };
    std::vector<Timer> Timers; // kept in firing order
    Timer_id Next_id = 1;
    long Fired = 0;

    int32_t Tick_ms() override { return Now; }
    int32_t Multimedia_ms() override { return Now; }
    Timer_id Start_timer(int ms, std::function<void()> fire) override {
        Timer timer{Elapsed + (ms > 0 ? ms : 0), Next_id++, std::move(fire)};
        auto at = Timers.end();
        while (at != Timers.begin() && std::prev(at)->Due > timer.Due)
            --at;
        Timers.insert(at, std::move(timer));
        return Next_id - 1;
    }
    void Stop_timer(Timer_id id) override {
        for (auto it = Timers.begin(); it != Timers.end(); ++it)
            if (it->Id == id) {
                Timers.erase(it);
                return;
            }
    }
    // Moves the clock `ms` on, firing every timer that falls due on the way, at its time.
    void Advance(int ms) {
        Run_until([] { return false; }, ms);
    }
    // Fires the timers due now, those they start for now included.
    void Run_pending() {
        Run_until([] { return false; }, 0);
    }
    // Fires timers in order until `done` holds, or until `limit_ms` have passed (the clock
    // then stands at the limit); true when `done` holds.
    bool Run_until(const std::function<bool()> &done, int64_t limit_ms) {
        const int64_t limit = Elapsed + limit_ms;
        while (!done()) {
            if (Timers.empty() || Timers.front().Due > limit) {
                Move_to(limit);
                return done();
            }
            Timer timer = std::move(Timers.front());
            Timers.erase(Timers.begin());
            Move_to(timer.Due);
            ++Fired;
            timer.Fire();
        }
        return true;
    }

  private:
    void Move_to(int64_t elapsed) {
        if (elapsed <= Elapsed)
            return;
        Now = static_cast<int32_t>(static_cast<uint32_t>(Now) +
                                   static_cast<uint32_t>(elapsed - Elapsed));
        Elapsed = elapsed;
    }
};

struct Fake_messages : Message_sink {
    std::string Text;
    void Append(std::string_view text) override { Text += text; }
    void Replace_all(std::string_view text) override { Text = text; }
    void Keep_last(size_t length) override {
        if (Text.size() > length)
            Text.erase(0, Text.size() - length);
    }
};

struct Fake_settings_store : Settings_store {
    std::map<std::string, std::string> Values; // key "Section/Key"
    std::set<std::string> Unreadable;          // keys whose read fails
    bool Store_unreadable = false;             // the whole store: every key reads its fallback
    std::vector<std::pair<std::string, std::string>> Writes; // in write order
    int Flushes = 0;
    std::optional<std::string> Read(const std::string &section, const std::string &key,
                                    const std::string &fallback) override {
        std::string k = section + "/" + key;
        if (Store_unreadable)
            return fallback; // read as an empty store, as on a first run
        if (Unreadable.count(k))
            return std::nullopt;
        auto it = Values.find(k);
        return it == Values.end() ? fallback : it->second;
    }
    void Write(const std::string &section, const std::string &key,
               const std::string &value) override {
        Values[section + "/" + key] = value;
        Writes.emplace_back(key, value);
    }
    bool Flush_fails = false; // the disk refuses the settings file
    bool Flush() override {
        ++Flushes;
        return !Flush_fails;
    }
};

struct Fake_progress : Progress_gauge {
    int Maximum = 0, Value = 0, Redraws = 0;
    void Set_maximum(int maximum) override { Maximum = maximum; }
    void Set_value(int value) override { Value = value; }
    void Redraw() override { ++Redraws; }
};

struct Fake_pointer : Mouse_pointer {
    bool Busy = false;
    int Busy_calls = 0;
    void Show_busy() override {
        Busy = true;
        ++Busy_calls;
    }
    void Show_default() override { Busy = false; }
};

struct Fake_dialogs : Dialogs {
    std::vector<std::string> Boxes;
    std::deque<bool> Yes_no_answers;
    std::deque<std::string> Input_answers;
    std::vector<std::string> Input_prompts;
    std::deque<Open_choice> Open_answers;
    std::vector<std::vector<File_filter>> Open_filters;
    std::vector<std::string> Open_folders; // the folder each open dialog showed
    void Message_box(const std::string &text) override { Boxes.push_back(text); }
    void Yes_no(const std::string &text, std::function<void(bool)> answer) override {
        Boxes.push_back(text);
        bool a = false;
        if (!Yes_no_answers.empty()) {
            a = Yes_no_answers.front();
            Yes_no_answers.pop_front();
        }
        answer(a);
    }
    // The answers come at once, before the call returns, as a box that answers itself may.
    void Input_box(const std::string &prompt, const std::string &title, const std::string &,
                   std::function<void(std::string)> answer) override {
        Input_prompts.push_back(title + ": " + prompt);
        std::string a;
        if (!Input_answers.empty()) {
            a = Input_answers.front();
            Input_answers.pop_front();
        }
        answer(std::move(a));
    }
    void Open_files(const std::vector<File_filter> &filters, const std::string &folder,
                    std::function<void(Open_choice)> answer) override {
        Open_filters.push_back(filters);
        Open_folders.push_back(folder);
        Open_choice a;
        if (!Open_answers.empty()) {
            a = Open_answers.front();
            Open_answers.pop_front();
        }
        answer(std::move(a));
    }
};

struct Fake_documents : Documents_folder {
    explicit Fake_documents(std::string path) : Root(std::move(path)) {}
    std::string Root;
    std::string Path() override { return Root; }
    bool Ensure_folder(const std::string &path) override {
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        return std::filesystem::is_directory(path, ec);
    }
};

struct Fake_terminator : Process_terminator {
    int Calls = 0;
    void Terminate_other_copies() override { ++Calls; }
};

struct Fake_browser : Browser {
    std::vector<std::string> Urls;
    bool Starts = true;
    bool Open_url(const std::string &url) override {
        Urls.push_back(url);
        return Starts;
    }
};

struct Fake_locale : User_locale {
    std::string Separator = ".";
    std::string Decimal_separator() override { return Separator; }
};

} // namespace tamvik
