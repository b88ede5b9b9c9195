/*
 * Gathers the images, scale, output file and cardboard corners of one book, turns them into a
 * Book_scan_request and runs that as a coroutine on the main form's loop. Read_book has Request
 * check and build it, then Read_and_open awaits the scan and hands a written result to the
 * callback given at construction. Corners live in a map keyed by image path, which Corners_changed
 * fills from the picker for the current row. Refresh derives the state of the controls from
 * Scanning(), so it has to run after a scan starts or ends and after the list changes.
 */
#include "app/Scan_dialog.h"

#include "app/Corner_picker.h"
#include "app/Ui_text.h"
#include "common/Program_data.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace tamvik {

namespace {

// Returned by reference so that the setter and Request share one string, which is created on the
// first call.
std::string &Helper_override() {
    static std::string path;
    return path;
}

QString Q(const std::string &text) {
    return QString::fromStdString(text);
}

// The MIDI file a book's images suggest: beside the first, named after it.
QString Suggested_output(const QString &first_image) {
    // completeBaseName drops just the last extension: "/books/waltz.01.png" suggests
    // "/books/waltz.01.mid".
    const QFileInfo image(first_image);
    return image.dir().filePath(image.completeBaseName() + ".mid");
}

} // namespace

void Set_scan_helper_override(std::string path) {
    Helper_override() = std::move(path);
}

// Gives one mark per place, in the same order; a list without places gives no marks.
std::vector<Book_mark> Book_marks_of(const Scan_places &places) {
    std::vector<Book_mark> marks;
    for (const Scan_place &place : places.Places)
        marks.push_back({place.Ms, place.X, place.Damaged});
    return marks;
}

// Scan_ is built from Child_, so Child_ has to stay declared before it in the class: members are
// initialised in the order of their declaration, not in that of this list.
Scan_dialog::Scan_dialog(QWidget *main_window, Form1 &form,
                         std::function<void(const Book_scan_outcome &)> written)
    : QDialog(main_window), Form_(form), Written_(std::move(written)),
      Scan_(Child_, form.Loop(), [this](std::string line) {
          // Each line goes to two places: the form's report keeps it, while the status label shows
          // just the latest. Status_ is null until the body below creates it, so no line may
          // arrive before then.
          Form_.Report(line);
          Say(Q(line));
      }) {
    setWindowTitle(Qtr("Copy a book from scans"));
    setObjectName("Scan_dialog");
    setModal(false);
    auto *column = new QVBoxLayout(this);
    auto *panes = new QHBoxLayout();
    column->addLayout(panes, 1);

    auto *left = new QVBoxLayout();
    panes->addLayout(left, 1);
    left->addWidget(new QLabel(Qtr("Images of the book, in its order (PNG, JPEG or TIFF):"), this));
    Images_ = new QListWidget(this);
    Images_->setObjectName("Scan_images");
    left->addWidget(Images_, 1);
    auto *image_buttons = new QHBoxLayout();
    Add_ = new QPushButton(Qtr("&Add images..."), this);
    Add_->setObjectName("Scan_add");
    // TRANSLATORS: a button: takes the chosen image off the list of the book's images
    Remove_ = new QPushButton(Qtr("&Remove"), this);
    Remove_->setObjectName("Scan_remove");
    image_buttons->addWidget(Add_);
    image_buttons->addWidget(Remove_);
    image_buttons->addStretch();
    left->addLayout(image_buttons);
    auto *fields = new QFormLayout();
    Scale_ = new QComboBox(this);
    Scale_->setObjectName("Scan_scale");
    // TRANSLATORS: the scale list's first entry: the scan chooses the scale itself
    Scale_->addItem(Qtr("Found from the holes"));
    // The name is stored as the item's data as well as its text. The first entry has no data, so
    // when it is chosen Request reads an empty Scale.
    for (const std::string &name : Scan_scale_names(form.Instruments_folder()))
        Scale_->addItem(Q(name), Q(name));
    fields->addRow(Qtr("The book's scale:"), Scale_);
    auto *output_row = new QHBoxLayout();
    Output_ = new QLineEdit(this);
    Output_->setObjectName("Scan_output");
    Output_->setMinimumWidth(300);
    Browse_ = new QPushButton(Qtr("&Browse..."), this);
    Browse_->setObjectName("Scan_browse");
    output_row->addWidget(Output_, 1);
    output_row->addWidget(Browse_);
    fields->addRow(Qtr("MIDI file:"), output_row);
    left->addLayout(fields);

    auto *right = new QVBoxLayout();
    panes->addLayout(right, 1);
    auto *hint = new QLabel(
        Qtr("On a photo whose backing does not show beside the book, click the four corners of "
            "the cardboard on the image (the book running down it): the scan then takes its "
            "edges from them. Drag a corner to move it."),
        this);
    hint->setWordWrap(true);
    right->addWidget(hint);
    Picker_ = new Corner_picker(this);
    Picker_->setObjectName("Scan_corners");
    right->addWidget(Picker_, 1);
    auto *corner_row = new QHBoxLayout();
    Corners_count_ = new QLabel(this);
    Corners_count_->setObjectName("Scan_corners_count");
    Clear_corners_ = new QPushButton(Qtr("C&lear corners"), this);
    Clear_corners_->setObjectName("Scan_clear_corners");
    corner_row->addWidget(Corners_count_, 1);
    corner_row->addWidget(Clear_corners_);
    right->addLayout(corner_row);

    Status_ = new QLabel(this);
    Status_->setObjectName("Scan_status");
    Status_->setWordWrap(true);
    column->addWidget(Status_);
    Busy_ = new QProgressBar(this);
    Busy_->setObjectName("Scan_busy");
    Busy_->setRange(0, 0); // no figure: the helper says what it read as it goes
    column->addWidget(Busy_);
    auto *buttons = new QHBoxLayout();
    buttons->addStretch();
    Read_ = new QPushButton(Qtr("Read the &book"), this);
    Read_->setObjectName("Scan_read");
    // Enter pressed in a field such as the MIDI file's name starts the reading.
    Read_->setDefault(true);
    // TRANSLATORS: a button: stops the scan of the book that runs
    Cancel_ = new QPushButton(Qtr("&Cancel"), this);
    Cancel_->setObjectName("Scan_cancel");
    // TRANSLATORS: a button: closes the scan window (and stops a scan that runs)
    Close_ = new QPushButton(Qtr("Cl&ose"), this);
    Close_->setObjectName("Scan_close");
    for (QPushButton *button : {Read_, Cancel_, Close_})
        buttons->addWidget(button);
    column->addLayout(buttons);
    resize(900, 600);

    connect(Add_, &QPushButton::clicked, this, [this] { Add_images(); });
    connect(Remove_, &QPushButton::clicked, this, [this] { Remove_image(); });
    connect(Browse_, &QPushButton::clicked, this, [this] { Browse_output(); });
    // Also fires when the current row is removed, which is how the picker moves on to another
    // image or is emptied.
    connect(Images_, &QListWidget::currentRowChanged, this, [this] { Image_chosen(); });
    Picker_->Corners_changed = [this] { Corners_changed(); };
    connect(Clear_corners_, &QPushButton::clicked, this, [this] { Picker_->Clear_corners(); });
    connect(Read_, &QPushButton::clicked, this, [this] { Read_book(); });
    connect(Cancel_, &QPushButton::clicked, this, [this] { Scan_.Cancel(); });
    connect(Close_, &QPushButton::clicked, this, [this] { close(); });
    Corners_changed();
    // Sets the idle state: progress bar hidden, Cancel disabled, and Remove disabled because no
    // row is current yet.
    Refresh();
}

void Scan_dialog::Add_images() {
    // Opened, not run: the answer comes back from the event loop, where a job goes on.
    auto *files = new QFileDialog(this, Qtr("Images of the book"), QString(),
                                  Qtr("Images of the book (*.png *.jpg *.jpeg *.tif *.tiff)"));
    files->setObjectName("Scan_image_files");
    files->setFileMode(QFileDialog::ExistingFiles);
    files->setAttribute(Qt::WA_DeleteOnClose);
    connect(files, &QFileDialog::filesSelected, this, [this](const QStringList &chosen) {
        // Row of the first image really added; it stays -1 if the chosen files were all listed
        // already. With a.png and b.png listed, choosing b.png and c.png adds c.png alone and
        // gives 2.
        int first = -1;
        // A path is listed once at most, because Corners_ is keyed by path and two equal rows
        // would share one set of corners.
        for (const QString &path : chosen)
            if (Images_->findItems(path, Qt::MatchExactly).isEmpty()) {
                Images_->addItem(path);
                if (first < 0)
                    first = Images_->count() - 1;
            }
        // A name is suggested just for a blank field, so one typed or browsed earlier survives
        // when more images are added. It comes from row 0, the book's first image.
        if (Output_->text().trimmed().isEmpty() && Images_->count() > 0)
            Output_->setText(Suggested_output(Images_->item(0)->text()));
        // Making the row current loads the image into the picker through Image_chosen. Refresh
        // comes after it so that Remove sees a current row.
        if (first >= 0)
            Images_->setCurrentRow(first);
        Refresh();
    });
    files->open();
}

void Scan_dialog::Remove_image() {
    const int row = Images_->currentRow();
    if (row < 0)
        return;
    // The path is read from the item, so this must come before the item is deleted. An image added
    // again later starts without corners.
    Corners_.erase(Images_->item(row)->text());
    // takeItem gives up the list's ownership of the item, hence the delete.
    delete Images_->takeItem(row);
    Refresh();
}

void Scan_dialog::Browse_output() {
    auto *files = new QFileDialog(this, Qtr("MIDI file of the book"), Output_->text(),
                                  Qtr("MIDI files (*.mid)"));
    files->setObjectName("Scan_output_file");
    files->setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets .mid.
    files->setDefaultSuffix("mid");
    files->setAttribute(Qt::WA_DeleteOnClose);
    connect(files, &QFileDialog::fileSelected, this, [this](const QString &chosen) {
        if (!chosen.isEmpty())
            Output_->setText(chosen);
    });
    files->open();
}

void Scan_dialog::Image_chosen() {
    QListWidgetItem *item = Images_->currentItem();
    // No row is current once the last image is gone: the picker is emptied and the corner count
    // goes back to 0.
    if (!item) {
        Picker_->Clear_image();
        Corners_changed();
        return;
    }
    // Indexing Corners_ makes an empty entry for an image seen for the first time; Request treats
    // that like a missing one. If the image cannot be shown, the reason goes to the status line.
    QString why;
    if (!Picker_->Show_image(item->text(), Corners_[item->text()], why))
        Say(why);
    Corners_changed();
}

// Copies the picker's corners into the map first, then takes the count and the button's state from
// the map, so the label agrees with what Request will read.
void Scan_dialog::Corners_changed() {
    QListWidgetItem *item = Images_->currentItem();
    // Without an image in the picker, the corners stored for the row are left as they are.
    if (item && Picker_->Has_image())
        Corners_[item->text()] = Picker_->Corners();
    const size_t set = item ? Corners_[item->text()].size() : 0;
    Corners_count_->setText(
        QString::fromUtf8(Fill(Tr("Corners set on this image: %1 of 4"), std::to_string(set))));
    // Refresh ends with a call to this method, so the button also follows the start and end of a
    // scan.
    Clear_corners_->setEnabled(set > 0 && !Scanning());
}

// On failure returns nullopt with the reason in `why`; on success `why` is left untouched. The
// checks go from images to output name to corners, and the first one that fails is the one told.
std::optional<Book_scan_request> Scan_dialog::Request(QString &why) const {
    Book_scan_request request;
    // Trimmed, so a name of blanks alone counts as missing.
    const std::string output = Output_->text().trimmed().toStdString();
    if (Images_->count() == 0) {
        why = Qtr("Add the images of the book first.");
        return std::nullopt;
    }
    if (output.empty()) {
        why = Qtr("Name the MIDI file to write.");
        return std::nullopt;
    }
    for (int row = 0; row < Images_->count(); ++row) {
        const QString path = Images_->item(row)->text();
        request.Images.push_back(path.toStdString());
        // find instead of indexing: the method is const, and indexing would insert an entry.
        const auto found = Corners_.find(path);
        const size_t set = found == Corners_.end() ? 0 : found->second.size();
        // All four corners or none: four are sent, none leaves the image out of request.Corners,
        // and one to three refuse the whole request.
        if (set == 4) {
            const std::array<QPointF, 4> c = Scan_order(found->second);
            // The row is also the image's index in request.Images, since each row adds one image.
            // If just the second image has corners, the single entry has index 1, followed by x
            // and y of the four points in the order Scan_order returned.
            request.Corners.push_back(
                {static_cast<size_t>(row),
                 {c[0].x(), c[0].y(), c[1].x(), c[1].y(), c[2].x(), c[2].y(), c[3].x(), c[3].y()}});
        } else if (set > 0) {
            // Counted from 1 for the reader: row 1 with three corners is told as "Image 2 has 3 of
            // its four corners set".
            why = QString::fromUtf8(
                Fill(Tr("Image %1 has %2 of its four corners set: set the others or clear them."),
                     std::to_string(row + 1), std::to_string(set)));
            return std::nullopt;
        }
    }
    const std::string here = Form_.Dossier_programme();
    // A helper set through Set_scan_helper_override wins; the search runs only when none is set.
    // Looked_in is filled in both cases.
    request.Helper = !Helper_override().empty() ? Helper_override()
                                                : Find_program_helper(Scan_helper_name, here);
    request.Looked_in = Program_helper_folders(here);
    request.Scale = Scale_->currentData().toString().toStdString();
    request.Machine = Form_.Settings().Is_laser() ? "laser" : "punch";
    request.Output = output;
    // Named after the output without folder or extension: "/music/waltz.mid" gives "waltz.places".
    // The temporary folder's text is put in front as it stands, with no separator added.
    request.Places_file =
        Form_.Temp_folder() + std::filesystem::path(output).stem().string() + ".places";
    return request;
}

void Scan_dialog::Read_book() {
    // One scan at a time: the dialog has a single Scan_ and a single child process.
    if (Scanning())
        return;
    QString why;
    std::optional<Book_scan_request> request = Request(why);
    if (!request) {
        Say(why);
        return;
    }
    // The request is moved into the coroutine, so it must not be used after this line.
    Form_.Loop().Spawn(Read_and_open(std::move(*request)), [this] { Refresh(); });
    Refresh();
}

// The request is taken by value so that it lives in the coroutine's own frame; a reference to
// Read_book's local would dangle once the coroutine is suspended.
Task<void> Scan_dialog::Read_and_open(Book_scan_request request) {
    const Book_scan_outcome outcome = co_await Scan_.Run(std::move(request));
    // Refreshed before the outcome is looked at, so the controls are updated for a scan that wrote
    // nothing too.
    Refresh();
    // Any other end stops here, and the callback is not run.
    if (outcome.End != Book_scan_end::Written)
        co_return;
    // Only a notice: neither the settings nor the outcome is changed. It is left out when the scan
    // names no scale or names the one in the settings.
    const std::string &read_on = outcome.Places.Echelle;
    if (!read_on.empty() && read_on != Form_.Settings().Standard)
        Form_.Report(Fill(Tr("The book was read on the scale %1; the roll is laid out on %2, the "
                             "scale of the settings (Tools > Settings)"),
                          read_on, Form_.Settings().Standard));
    Written_(outcome);
}

void Scan_dialog::Say(const QString &text) {
    Status_->setText(text);
}

void Scan_dialog::Refresh() {
    const bool scanning = Scanning();
    // Close_ is not in this list: it stays usable during a scan, as a second way to stop it.
    for (QWidget *control :
         std::initializer_list<QWidget *>{Images_, Add_, Scale_, Output_, Browse_, Picker_, Read_})
        control->setEnabled(!scanning);
    Remove_->setEnabled(!scanning && Images_->currentRow() >= 0);
    Cancel_->setEnabled(scanning);
    Busy_->setVisible(scanning);
    // Last, because the Clear corners button depends on the current row's corners as well as on
    // Scanning().
    Corners_changed();
}

// QDialog's own closeEvent calls reject on a visible dialog, so Cancel can run twice for one
// closing, and also when no scan runs.
void Scan_dialog::closeEvent(QCloseEvent *event) {
    Scan_.Cancel();
    QDialog::closeEvent(event);
}

// Escape comes here without passing through closeEvent, so the scan has to be cancelled here too.
void Scan_dialog::reject() {
    Scan_.Cancel();
    QDialog::reject();
}

} // namespace tamvik
