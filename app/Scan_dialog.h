// File > Copy a book from scans...: a window beside the main one where the images of a book
// are chosen in its order, its scale (or "found from the holes") and the MIDI file to write,
// and, on a photo whose backing does not show, the cardboard's four corners set on the image.
// Read the book runs tamvik-cli-scan as a child process from the event loop, so the main
// window goes on meanwhile; Cancel or closing this window stops it. The report goes to the
// message list, and the file written opens like any piece, its damaged holes marked.
#pragma once

#include "app/Book_scan.h"
#include "app/Form1.h"
#include "platform/qt/Qt_child_process.h"
#include "view/Book_marks.h"

#include <QDialog>
#include <QPointF>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace tamvik {

class Corner_picker;

class Scan_dialog : public QDialog {
  public:
    // Not modal. `written` gets what a scan wrote (the MIDI file and the places worth a
    // look); the main window opens it.
    Scan_dialog(QWidget *main_window, Form1 &form,
                std::function<void(const Book_scan_outcome &)> written);
    bool Scanning() const { return Scan_.Running(); }

  protected:
    // Closing the window (or Escape) cancels the scan that runs.
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

  private:
    void Add_images();
    void Remove_image();
    void Browse_output();
    void Image_chosen();
    void Corners_changed();
    void Read_book();
    // Reads the book on the loop, then hands the file written on.
    Task<void> Read_and_open(Book_scan_request request);
    // What the scan asks for, or the reason it cannot start.
    std::optional<Book_scan_request> Request(QString &why) const;
    void Say(const QString &text);
    // The controls enabled as the scan runs or not.
    void Refresh();

    Form1 &Form_;
    std::function<void(const Book_scan_outcome &)> Written_;
    Qt_child_process Child_;
    Book_scan Scan_;
    std::map<QString, std::vector<QPointF>> Corners_; // by image, in its pixels
    QListWidget *Images_ = nullptr;
    QPushButton *Add_ = nullptr;
    QPushButton *Remove_ = nullptr;
    QComboBox *Scale_ = nullptr;
    QLineEdit *Output_ = nullptr;
    QPushButton *Browse_ = nullptr;
    Corner_picker *Picker_ = nullptr;
    QLabel *Corners_count_ = nullptr;
    QPushButton *Clear_corners_ = nullptr;
    QLabel *Status_ = nullptr;
    QProgressBar *Busy_ = nullptr;
    QPushButton *Read_ = nullptr;
    QPushButton *Cancel_ = nullptr;
    QPushButton *Close_ = nullptr;
};

// The places a scan listed as the roll view marks them.
std::vector<Book_mark> Book_marks_of(const Scan_places &places);

// The helper the window runs: tests point it at another program; empty (the default) is
// tamvik-cli-scan found beside the program or in its helper folder.
void Set_scan_helper_override(std::string path);

} // namespace tamvik
