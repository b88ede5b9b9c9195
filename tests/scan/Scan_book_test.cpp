// Books drawn from the rolls of real pieces at 150 to 600 dpi, laser and punch, on dark and
// light backings, spoiled as old books and photos are and cut into overlapping image files,
// read back by the scan and set against the notes the book holds.
#include "Scan_rig.h"
#include "scan/Image_size.h"
#include "scan/Scan_midi.h"
#include "tests/support/Long_piece.h"
#include "tests/support/Temporary_folder.h"

#include <opencv2/imgcodecs.hpp>

using namespace tamvik;
using namespace tamvik::test;

namespace {

const std::string Demo = TAMVIK_SOURCE_DIR "/examples/frere-jacques.mid";

struct Book_case {
    const char *Nom;
    double Dpi;
    bool Laser;
    bool Dark;
    double Longueur; // mm of the book drawn; 0: the whole book
    int Images;
    const char *Format;
    Book_spoils Spoils;
};

// Draws the demo piece's book for each case, cuts it into image files, reads them back and
// holds the notes against the book's: 99.5 % found within 1 mm, 0.5 % made of nothing.
void Expect_read_back(std::span<const Book_case> cases) {
    for (const Book_case &c : cases) {
        SCOPED_TRACE(c.Nom);
        Scan_rig rig(Varnel_name, c.Laser);
        rig.Load_file(Demo);
        const Roll_geometry roll = rig.Book();
        Temporary_folder folder;
        const cv::Mat image = Render_book(roll, {c.Dpi, c.Dark, c.Longueur}, c.Spoils);
        const auto paths =
            Write_pieces(image, c.Images, 40, c.Dpi, folder.Path().string(), "book", c.Format);
        const Book_scale scale = rig.Scale_read();
        const Scan_result result = Scan_book(paths, std::span(&scale, 1));
        ASSERT_TRUE(result.Ok) << result.Message;
        for (const Scan_image_report &r : result.Images) {
            EXPECT_TRUE(r.Lu) << r.Erreur;
            EXPECT_NEAR(r.Dpi, c.Dpi, c.Dpi * 0.01);
        }
        for (size_t i = 1; i < result.Images.size(); ++i)
            EXPECT_TRUE(result.Images[i].Place) << "image " << i + 1;
        const double longueur = c.Longueur > 0 ? c.Longueur : 1e300;
        const Scan_score s = Score(rig.Truth(roll, longueur), result.Notes, longueur);
        EXPECT_GE(s.Part_found(), 0.995) << s.Found << " of " << s.Notes;
        EXPECT_LE(s.False_part(), 0.005) << s.False_reads << " of " << s.Read_count;
    }
}

// The holes cut before `longueur` for the notes that share their stretch of track with no
// other note.
std::vector<Rectangle_mm> Holes_of_lone_notes(const Roll_geometry &roll, double longueur) {
    auto shares = [&](const Rectangle_mm &n) {
        return std::count_if(roll.Whole_holes.begin(), roll.Whole_holes.end(),
                             [&](const Rectangle_mm &m) {
                                 return std::abs(m.X1 - n.X1) < 0.1 && m.Y1 <= n.Y2 + 0.05 &&
                                        n.Y1 <= m.Y2 + 0.05;
                             }) > 1;
    };
    std::vector<Rectangle_mm> holes;
    for (const Rectangle_mm &h : roll.Cut_holes)
        if (std::none_of(
                roll.Whole_holes.begin(), roll.Whole_holes.end(), [&](const Rectangle_mm &n) {
                    return std::abs(n.X1 - h.X1) < 1.6 && n.Y1 <= h.Y2 && h.Y1 <= n.Y2 && shares(n);
                }))
            if (h.Y2 < longueur)
                holes.push_back(h);
    return holes;
}

// The stretches of each track the book's holes cover, a bridge between two holes bridged.
std::vector<Rectangle_mm> Cut_stretches(const Roll_geometry &roll) {
    std::vector<Rectangle_mm> holes = roll.Cut_holes;
    std::sort(holes.begin(), holes.end(), [](const Rectangle_mm &a, const Rectangle_mm &b) {
        return std::tie(a.X1, a.Y1) < std::tie(b.X1, b.Y1);
    });
    std::vector<Rectangle_mm> stretches;
    for (const Rectangle_mm &h : holes)
        if (!stretches.empty() && std::abs(stretches.back().X1 - h.X1) < 0.1 &&
            h.Y1 <= stretches.back().Y2 + 2)
            stretches.back().Y2 = std::max(stretches.back().Y2, h.Y2);
        else
            stretches.push_back(h);
    return stretches;
}

} // namespace

TEST(Scan_book, reads_flat_scans_at_150_300_and_600_dpi) {
    const Book_case cases[] = {
        {"300 dpi laser, one image", 300, true, true, 0, 1, "png", {}},
        {"150 dpi punch on a light backing, three images", 150, false, false, 0, 3, "png", {}},
        {"600 dpi laser, two TIFF images", 600, true, true, 400, 2, "tiff", {}},
    };
    Expect_read_back(cases);
}

TEST(Scan_book, reads_old_books_turned_blurred_stained_torn_and_unevenly_lit) {
    const Book_case cases[] = {
        {"300 dpi laser turned 4.5 degrees, three JPEG images",
         300,
         true,
         true,
         1200,
         3,
         "jpg",
         {.Rotation = 4.5,
          .Blur = 0.1,
          .Noise = 8,
          .Light = 0.25,
          .Stains = 40,
          .Tears = 30,
          .Soft_ends = 20}},
        {"300 dpi punch on a light backing turned -3 degrees",
         300,
         false,
         false,
         800,
         2,
         "png",
         {.Rotation = -3,
          .Blur = 0.08,
          .Noise = 6,
          .Light = 0.2,
          .Stains = 30,
          .Tears = 20,
          .Soft_ends = 20,
          .Graine = 2}},
        {"150 dpi laser turned -5 degrees, two images",
         150,
         true,
         true,
         1500,
         2,
         "png",
         {.Rotation = -4.94,
          .Blur = 0.1,
          .Noise = 8,
          .Light = 0.25,
          .Stains = 40,
          .Tears = 30,
          .Soft_ends = 20,
          .Graine = 12}},
    };
    Expect_read_back(cases);
}

TEST(Scan_book, reads_a_photo_taken_20_degrees_off) {
    const Book_case cases[] = {
        {"a photo tilted 20 degrees along the book, turned 2",
         300,
         true,
         true,
         600,
         1,
         "png",
         {.Rotation = 2, .Tilt = 20, .Blur = 0.08, .Noise = 4, .Light = 0.2}},
    };
    Expect_read_back(cases);
}

TEST(Scan_book, names_the_scale_whose_tracks_the_holes_fit) {
    // A scale twice as fine as Varnel's holds every Varnel hole too: the wider one is meant.
    Scan_rig varnel(Varnel_name), kestrow(Kestrow_name);
    Book_scale fine = varnel.Scale_read();
    fine.Nom = "Fine";
    fine.Axes.clear();
    for (int t = 0; t < Tracks_max; ++t)
        fine.Axes.push_back(6.3 + 2.1 * t);
    fine.Hole_widths.assign(fine.Axes.size(), 1.5);
    fine.Notes.assign(fine.Axes.size(), 60);
    const Book_scale candidates[] = {varnel.Scale_read(), kestrow.Scale_read(), fine};
    struct {
        Scan_rig &Rig;
        const char *Scale;
    } books[] = {{varnel, Varnel_name}, {kestrow, Kestrow_name}};
    for (auto &book : books) {
        SCOPED_TRACE(book.Scale);
        book.Rig.Load(
            bench::Long_piece({.Tracks = 6, .Notes = 120, .Tempo_changes = 0, .Minutes = 1}));
        const Roll_geometry roll = book.Rig.Book();
        Temporary_folder folder;
        const auto paths = Write_pieces(Render_book(roll, {150, true, 500}), 1, 0, 150,
                                        folder.Path().string(), "book", "png");
        const Scan_result result = Scan_book(paths, candidates);
        ASSERT_TRUE(result.Ok) << result.Message;
        EXPECT_EQ(result.Echelle, book.Scale);
        EXPECT_TRUE(result.Scale_found);
        EXPECT_GT(result.Part_on_track, 0.95);
        const Scan_score s = Score(book.Rig.Truth(roll, 500), result.Notes, 500);
        EXPECT_GE(s.Part_found(), 0.995) << s.Found << " of " << s.Notes;
    }
}

TEST(Scan_book, reads_a_book_scanned_face_down_mirrored) {
    Scan_rig rig;
    rig.Load_file(Demo);
    const Roll_geometry roll = rig.Book();
    cv::Mat image = Render_book(roll, {150, true, 800}, {.Rotation = 2});
    cv::flip(image, image, 1); // the border on the right
    Temporary_folder folder;
    const auto paths = Write_pieces(image, 1, 0, 150, folder.Path().string(), "back", "png");
    const Book_scale scale = rig.Scale_read();
    const Scan_result result = Scan_book(paths, std::span(&scale, 1));
    ASSERT_TRUE(result.Ok) << result.Message;
    EXPECT_TRUE(result.Images[0].Turn);
    const Scan_score s = Score(rig.Truth(roll, 800), result.Notes, 800);
    EXPECT_GE(s.Part_found(), 0.995) << s.Found << " of " << s.Notes;
    EXPECT_LE(s.False_part(), 0.005) << s.False_reads << " of " << s.Read_count;
}

TEST(Scan_book, reads_a_book_whose_edges_hide_by_the_corners_set_on_them) {
    Scan_rig rig;
    rig.Load_file(Demo);
    const Roll_geometry roll = rig.Book();
    const double dpi = 150, ppm = dpi / 25.4;
    // No backing beside the book: the image is the cardboard's width.
    Temporary_folder folder;
    const auto paths = Write_pieces(Render_book(roll, {dpi, true, 600, 0}), 1, 0, dpi,
                                    folder.Path().string(), "book", "png");
    const Book_scale scale = rig.Scale_read();
    // Without the corners the edges are not found, and nothing is made up.
    const Scan_result without = Scan_book(paths, std::span(&scale, 1));
    EXPECT_FALSE(without.Ok);
    EXPECT_NE(without.Images[0].Erreur.find("edges cannot be found"), std::string::npos)
        << without.Images[0].Erreur;
    // Corners that span no cardboard are refused, not read.
    const Image_corners none[] = {{0, {10, 10, 10, 10, 10, 10, 10, 10}}};
    EXPECT_NE(Scan_book(paths, std::span(&scale, 1), none).Images[0].Erreur.find("are no book's"),
              std::string::npos);
    const double right = roll.Width * ppm, top = 50 * ppm, foot = 500 * ppm;
    const Image_corners corners[] = {{0, {0, top, right, top, right, foot, 0, foot}}};
    const Scan_result result = Scan_book(paths, std::span(&scale, 1), corners);
    ASSERT_TRUE(result.Ok) << result.Message;
    EXPECT_TRUE(result.Images[0].Lu) << result.Images[0].Erreur;
    const Scan_score s = Score(rig.Truth(roll, 600), result.Notes, 600);
    EXPECT_GE(s.Part_found(), 0.995) << s.Found << " of " << s.Notes;
    EXPECT_LE(s.False_part(), 0.005) << s.False_reads << " of " << s.Read_count;
}

TEST(Scan_book, its_midi_file_opened_on_the_same_scale_gives_the_book_s_holes_back) {
    for (const bool laser : {true, false}) {
        SCOPED_TRACE(laser ? "laser" : "punch");
        Scan_rig book(Varnel_name, laser);
        book.Load_file(Demo);
        const Roll_geometry roll = book.Book();
        Temporary_folder folder;
        const double longueur = 800; // of the book drawn; the holes beyond are left out
        const auto paths = Write_pieces(
            Render_book(roll, {300, true, longueur}, {.Rotation = 3, .Blur = 0.08, .Noise = 6}), 2,
            40, 300, folder.Path().string(), "book", "png");
        const Book_scale scale = book.Scale_read();
        const Scan_result result = Scan_book(paths, std::span(&scale, 1));
        ASSERT_TRUE(result.Ok) << result.Message;
        const std::vector<uint8_t> midi = Scan_midi_bytes(result.Notes, result.Vitcarton, "copy");
        // Format 1, one track, 480 ticks a beat; a beat of 30 mm at 60 mm/s is 500000 us.
        ASSERT_GE(midi.size(), 14u);
        EXPECT_EQ(std::vector<uint8_t>(midi.begin(), midi.begin() + 14),
                  (std::vector<uint8_t>{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 480 >> 8,
                                        480 & 0xFF}));
        EXPECT_EQ(Time_length(60), 30);
        Scan_rig copy(Varnel_name, laser);
        copy.Load(midi);
        const Roll_geometry again = copy.Book();
        // Two notes at once on one track make one hole: the copy lays it out as one note.
        const std::vector<Rectangle_mm> alone = Holes_of_lone_notes(roll, longueur - 3),
                                        copied = Holes_of_lone_notes(again, longueur);
        int matched = 0;
        for (const Rectangle_mm &h : alone)
            if (std::any_of(copied.begin(), copied.end(), [&](const Rectangle_mm &g) {
                    return std::abs(g.X1 - h.X1) <= 0.5 && std::abs(g.Y1 - h.Y1) <= 1 &&
                           std::abs(g.Y2 - h.Y2) <= 1;
                }))
                ++matched;
        EXPECT_GE(matched, alone.size() * 0.995) << alone.size();
        // And no hole where the book has none: each lies on a stretch the book cut (its bridges
        // bridged), within 1 mm.
        const std::vector<Rectangle_mm> cut = Cut_stretches(roll);
        for (const Rectangle_mm &g : again.Cut_holes)
            EXPECT_TRUE(g.Y2 > longueur - 3 ||
                        std::any_of(cut.begin(), cut.end(),
                                    [&](const Rectangle_mm &c) {
                                        return std::abs(c.X1 - g.X1) <= 0.5 && c.Y1 - 1 <= g.Y1 &&
                                               g.Y2 <= c.Y2 + 1;
                                    }))
                << g.X1 << " " << g.Y1 << "-" << g.Y2;
    }
}

TEST(Scan_book, reports_a_patch_on_no_track_and_a_damaged_hole_with_their_place) {
    Scan_rig rig;
    rig.Load_file(Demo);
    Roll_geometry roll = rig.Book();
    const double y = roll.Length - 60;                      // after the last note
    roll.Cut_holes.push_back({28.8, y, 30.0, y + 6});       // between tracks 5 and 6
    roll.Cut_holes.push_back({47.4, y + 20, 49.2, y + 30}); // track 10, 1.8 mm of 3
    Temporary_folder folder;
    const auto paths = Write_pieces(Render_book(roll, {300, false, 0}), 1, 0, 300,
                                    folder.Path().string(), "book", "png");
    const Book_scale scale = rig.Scale_read();
    const Scan_result result = Scan_book(paths, std::span(&scale, 1));
    ASSERT_TRUE(result.Ok) << result.Message;
    ASSERT_EQ(result.Off_track.size(), 1u);
    EXPECT_NEAR(result.Off_track[0].X, 29.4, 0.5);
    EXPECT_NEAR(result.Off_track[0].Y, y + 3, 0.5);
    ASSERT_EQ(result.Damaged_holes.size(), 1u);
    EXPECT_EQ(result.Damaged_holes[0].Piste, 10);
    EXPECT_NEAR(result.Damaged_holes[0].Y, y + 20, 0.5);
    // The damaged hole is still a note: the book's own notes and that one.
    EXPECT_EQ(result.Notes.size(), rig.Truth(roll).size() + 1);
}

TEST(Scan_book, an_image_that_cannot_be_read_is_reported_and_the_others_are_read) {
    Temporary_folder folder;
    const std::string dir = folder.Path().string();
    Scan_rig rig;
    rig.Load_file(Demo);
    const std::string good =
        Write_pieces(Render_book(rig.Book(), {150, true, 300}), 1, 0, 150, dir, "good", "png")[0];
    // A PNG whose header claims 300 000 pixels a side: refused before a pixel is decoded.
    std::vector<uint8_t> huge = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (int i = 0; i < 2; ++i)
        huge.insert(huge.end(), {0x00, 0x04, 0x93, 0xE0});
    cv::imwrite(dir + "/grey.png", cv::Mat(200, 300, CV_8U, cv::Scalar(128)));
    const struct {
        std::string Path;
        const char *Says;
    } bad[] = {
        {dir + "/missing.png", "cannot be read"},
        {folder.Write("text.png", {'n', 'o', ' ', 'i', 'm', 'a', 'g', 'e'}),
         "no PNG, JPEG or TIFF"},
        {folder.Write("huge.png", huge), "more than a 600 dpi scan of a 10 m book"},
        {folder.Write("cut.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16}), "damaged image"},
        {dir + "/grey.png", "shows no cardboard"},
    };
    const Book_scale scale = rig.Scale_read();
    std::vector<std::string> paths;
    for (const auto &b : bad)
        paths.push_back(b.Path);
    paths.push_back(good);
    const Scan_result result = Scan_book(paths, std::span(&scale, 1));
    ASSERT_TRUE(result.Ok) << result.Message;
    ASSERT_EQ(result.Images.size(), std::size(bad) + 1);
    for (size_t i = 0; i < std::size(bad); ++i) {
        EXPECT_FALSE(result.Images[i].Lu) << bad[i].Path;
        EXPECT_NE(result.Images[i].Erreur.find(bad[i].Says), std::string::npos)
            << result.Images[i].Erreur;
    }
    EXPECT_TRUE(result.Images.back().Lu);
    EXPECT_FALSE(result.Notes.empty());

    paths.pop_back();
    const Scan_result none = Scan_book(paths, std::span(&scale, 1));
    EXPECT_FALSE(none.Ok);
    EXPECT_EQ(none.Message, "no image could be read");
}

TEST(Read_image_size, reads_the_size_png_jpeg_and_tiff_headers_state) {
    Temporary_folder folder;
    for (const char *ext : {"png", "jpg", "tiff"}) {
        const std::string path = folder.Path().string() + "/image." + ext;
        ASSERT_TRUE(cv::imwrite(path, cv::Mat(23, 37, CV_8U, cv::Scalar(90))));
        std::string message;
        const std::optional<Image_size> size = Read_image_size(path, message);
        ASSERT_TRUE(size) << ext << ": " << message;
        EXPECT_EQ(size->Width, 37) << ext;
        EXPECT_EQ(size->Height, 23) << ext;
    }
}
