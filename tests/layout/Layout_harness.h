// A generation context over plain containers and fakes, writing into a temporary folder,
// with helpers that add events as the converter writes them.
#pragma once

#include "common/Numbers.h"
#include "opening/Open_piece.h"
#include "platform/fake/Fakes.h"
#include "scales/Scales.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <utility>

namespace tamvik {

struct Layout_harness : Open_piece {
    Generation_state &State = Generation;
    Fake_messages Messages;
    Fake_progress Progress;
    Fake_locale Locale;
    std::filesystem::path Root; // of this test in this process
    Generation_context Context;

    explicit Layout_harness(Form2_hooks hooks = {})
        : Open_piece(std::move(hooks)),
          Root(std::filesystem::path(testing::TempDir()) /
               // the process id: the test programs of two checkouts may run side by side
               ("tamvik_layout_" + std::to_string(::getpid()) + "_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()))),
          Context(Context_for(Piece_services{
              Messages, Progress, Locale, (Root / "Tamvik" / "Temp").string() + "/", {}, {}})) {
        std::filesystem::remove_all(Root);
        Def_notes_Varnel(Scale);
        Piece.File_title = "piece.mid";
        Piece.Longueur_nom = 9;
    }
    ~Layout_harness() {
        std::error_code ignored;
        std::filesystem::remove_all(Root, ignored);
    }

    // One note on channel 1, as the converter writes it; a key is a byte.
    void Note(int debut, int fin, int key) {
        EXPECT_TRUE(key >= 0 && key <= 255) << key;
        Liste_tran.Events.push_back(
            {debut, 480, Event_kind::Note, {1, static_cast<uint8_t>(key), 100}, fin - debut});
    }
    void Tempo(int microseconds) {
        Liste_tran.Events.push_back({0, 0, Event_kind::Temp, {}, microseconds});
    }

    Generation_result Generate() { return tamvik::Genere_gcode(Context, Mode_generation::Complet); }

    std::string File_text() const {
        std::ifstream file(State.Gcode_file, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::vector<std::string> Finale_texts() const {
        std::vector<std::string> texts;
        for (const Final_hole &h : State.List_GC_Finale)
            texts.push_back(Text_of(h));
        return texts;
    }
};

} // namespace tamvik
