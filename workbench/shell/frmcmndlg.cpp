/*
 * Runs the modal dialog for choosing a project or data file, with a preview of the chosen file.
 * RunOpenDialogWindow calls Prepare, runs the dialog and fetches the result with Evaluate, which
 * yields it once after AcceptFile has set accepted_. folder_ and pattern_ decide what the lists
 * show and are changed through SetFolder and SetPattern, which refill them. Selecting a file leads
 * through filOpenList_Click to ViewExpFile or ViewProjectFile. The project preview also remembers
 * the comment, which Evaluate copies into the shared workbench state if the accepted file is the
 * one previewed.
 */
#include "workbench/shell/frmcmndlg.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStorageInfo>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/freeformat.h"
#include "common/textfile.h"
#include "platform/mdi/placement.h"
#include "wbcore/databank.h"
#include "wbcore/dialogs.h"
#include "wbcore/fileerrors.h"
#include "wbcore/filetext.h"
#include "wbcore/projectfile.h"
#include "wbcore/workbench_state.h"
#include "workbench/services/appstate.h"
#include "workbench/services/windowservices.h"
#include "workbench/services/windowservices_qt.h"
#include "workbench/shell/shellforms.h"

namespace fs = std::filesystem;

namespace wb {

namespace {

// Measures of the form in twips. Form heights count the caption and the
// borders (kCaption) as the window's outer height does.
constexpr int kFormWidth = 6696;
constexpr int kFormHeight = 7728;
constexpr int kBorder = 120;
constexpr int kCaption = 450;
constexpr int kAreaLeft = 120;
constexpr int kAreaTop = 120;
constexpr int kAreaWidth = 6372;
constexpr int kFrameHeight = 3012;
// Below this height the page is no longer squeezed but scrolls. At 6400 the picker area is 6400 -
// 3012 - 760 = 2628 high, which still leaves 1328 for the file list and 1028 for the folder list.
constexpr int kMinFormHeight = 6400;

// Folder items carry their full path under this role, because their visible text is indented and
// holds just the last part of the path.
constexpr int kPathRole = Qt::UserRole + 1;

// Takes twips and sets pixels, so callers can work in the form's own measures throughout.
void place(QWidget* w, int left, int top, int width, int height) {
    int px = Px(width);
    // A label at least as wide as its text.
    if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap())
        px = std::max(px, l->sizeHint().width());
    w->setGeometry(Px(left), Px(top), px, Px(height));
}

QLabel* label(QWidget* parent, const char* name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// These two characters decide whether typed text is treated as a pattern for the file list or as
// the name of a file or folder.
bool hasWildcard(const QString& s) {
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

// The system's word for a folder that cannot be shown.
QString folderError(const QFileInfo& fi) {
    // Existence is tested first, because a missing folder is not readable either and would
    // otherwise be reported as access denied.
    if (!fi.exists() || !fi.isDir()) return QStringLiteral("Pfad nicht gefunden");
    if (!fi.isReadable() || !fi.isExecutable()) return QStringLiteral("Zugriff verweigert");
    return QString::fromUtf8(wbcore::kFileAccessText);
}

// The root is its own parent, and FillFolderList relies on that to end its walk upwards.
QString parentFolder(const QString& folder) {
    return QDir::cleanPath(QFileInfo(folder).absolutePath());
}

}  // namespace

// The order matters: the controls must exist before they are connected, and both groups must have
// moved to the page before LayOut arranges them.
frmCmnDlg::frmCmnDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("frmCmnDlg");
    setProperty("Tag", QStringLiteral("OPEN"));
    BuildFilePicker();
    BuildPreview();
    ConnectControls();
    // The controls on a page at least of the least height, which scrolls on
    // a screen lower than that.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("frmCmnDlgScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget;
    page->setObjectName("frmCmnDlgPage");
    pctFileOpen_->setParent(page);
    fraViewStoff_->setParent(page);
    // The scroll area now owns the page. It is not told to resize its widget, so LayOut has to set
    // the page's size itself.
    scroll->setWidget(page);
    const int least = Px(kMinFormHeight - kCaption);
    const QScreen* s = screen();
    // True when the usable screen height, less a title bar, cannot take the least page height of
    // 6400 - 450 = 5950 twips.
    const bool low =
        s &&
        s->availableGeometry().height() - style()->pixelMetric(QStyle::PM_TitleBarHeight) < least;
    // At 20, 600 twips from the screen corner, 6696 by 7728 twips large;
    // with room for the page's scroll bar where it scrolls.
    setFixedWidth(Px(kFormWidth - kBorder) +
                  (low ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0));
    // On a low screen the window may shrink to a quarter of the least height while the page keeps
    // its own and scrolls. Elsewhere the window cannot get lower than the page, so the extra width
    // for a scroll bar is not needed.
    setMinimumHeight(low ? least / 4 : least);
    resize(width(), Px(kFormHeight - kCaption));
    platform::MoveOnScreen(this, QPoint(Px(20), Px(600)));
    // Qt holds back the resize event of a hidden window until it is shown, so the first
    // arrangement is made here.
    LayOut();
}

// Path, folder and file lists, file name and the three buttons.
void frmCmnDlg::BuildFilePicker() {
    pctFileOpen_ = new QWidget(this);
    pctFileOpen_->setObjectName("pctFileOpen");
    pctFileOpen_->setVisible(false);

    lblPath_ = label(pctFileOpen_, "lblPath", QStringLiteral("Pfad:"));
    lblOpenPath_ = label(pctFileOpen_, "lblOpenPath");
    cmdReturn_ = new QToolButton(pctFileOpen_);
    cmdReturn_->setObjectName("cmdReturn");
    cmdReturn_->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    cmdReturn_->setToolTip(QStringLiteral(" übergeordneter Ordner "));
    drvOpenList_ = new QComboBox(pctFileOpen_);
    drvOpenList_->setObjectName("drvOpenList");
    dirOpenList_ = new QListWidget(pctFileOpen_);
    dirOpenList_->setObjectName("dirOpenList");
    filOpenList_ = new QListWidget(pctFileOpen_);
    filOpenList_->setObjectName("filOpenList");
    // Lets eventFilter catch the Delete key while the file list has the focus.
    filOpenList_->installEventFilter(this);
    cmdOpenOK_ = new QPushButton(QStringLiteral("OK, Laden"), pctFileOpen_);
    cmdOpenOK_->setObjectName("cmdOpenOK");
    // Enter triggers this button. The other two push buttons have autoDefault switched off, so
    // they do not take Enter over when they get the focus.
    cmdOpenOK_->setDefault(true);
    cmdOpenCancel_ = new QPushButton(QStringLiteral("Abbrechen"), pctFileOpen_);
    cmdOpenCancel_->setObjectName("cmdOpenCancel");
    cmdOpenCancel_->setAutoDefault(false);
    cmdHelp_ = new QPushButton(QStringLiteral("Hilfe"), pctFileOpen_);
    cmdHelp_->setObjectName("cmdHelp");
    cmdHelp_->setAutoDefault(false);
    lblOpenFile_ = label(pctFileOpen_, "lblOpenFile", QStringLiteral("Dateiname:"));
    txtOpenFile_ = new QLineEdit(pctFileOpen_);
    txtOpenFile_->setObjectName("txtOpenFile");
    // Never shown: its text holds the mode, OSC or EX5, which Prepare sets and ProjectMode reads.
    Label6_ = label(pctFileOpen_, "Label6");
    Label6_->setVisible(false);

    // These places are fixed. The two lists and the file name depend on the height of the form and
    // are placed in LayOut.
    place(lblPath_, 0, 60, 450, 270);
    place(lblOpenPath_, 480, 60, 5400, 270);
    place(cmdReturn_, 5952, 0, 420, 390);
    place(drvOpenList_, 0, 420, 2640, 330);
    place(cmdOpenOK_, 5310, 480, 1062, 390);
    place(cmdOpenCancel_, 5310, 960, 1062, 390);
    place(cmdHelp_, 5310, 1440, 1062, 390);
}

// The preview of the chosen file: its header, its comment (editable) and
// the databank it names.
void frmCmnDlg::BuildPreview() {
    fraViewStoff_ = new QGroupBox(this);
    fraViewStoff_->setObjectName("fraViewStoff");
    Label3_ = label(fraViewStoff_, "Label3");
    Text1_ = new QPlainTextEdit(fraViewStoff_);
    Text1_->setObjectName("Text1");
    Text1_->setReadOnly(true);
    Text2_ = new QPlainTextEdit(fraViewStoff_);
    Text2_->setObjectName("Text2");
    for (QPlainTextEdit* box : {Text1_, Text2_})
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Label2_ = label(fraViewStoff_, "Label2", QStringLiteral("Dateikommentar (editierbar):"));
    Label4_ = label(fraViewStoff_, "Label4", QStringLiteral("Datenbank:"));
    Label5_ = label(fraViewStoff_, "Label5");
    place(Label3_, 120, 270, 6000, 240);
    place(Text1_, 120, 510, 6132, 930);
    place(Label2_, 120, 1500, 6000, 240);
    place(Text2_, 120, 1740, 6132, 780);
    place(Label4_, 120, 2610, 1110, 270);
    place(Label5_, 1260, 2610, 4992, 270);
}

void frmCmnDlg::ConnectControls() {
    connect(cmdOpenOK_, &QPushButton::clicked, this, &frmCmnDlg::cmdOpenOK_Click);
    connect(cmdOpenCancel_, &QPushButton::clicked, this, &frmCmnDlg::cmdOpenCancel_Click);
    connect(cmdReturn_, &QToolButton::clicked, this, &frmCmnDlg::cmdReturn_Click);
    connect(cmdHelp_, &QPushButton::clicked, this, &frmCmnDlg::cmdHelp_Click);
    // Reacts to the current row and not to the click, so moving with the arrow keys updates the
    // preview too. Row -1 means that no file is current.
    connect(filOpenList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) filOpenList_Click();
    });
    // A click on the row that is already current changes no row, yet it must put the file's name
    // back after the user has typed something else.
    connect(filOpenList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { txtOpenFile_->setText(item->text()); });
    connect(filOpenList_, &QListWidget::itemDoubleClicked, this, &frmCmnDlg::filOpenList_DblClick);
    connect(dirOpenList_, &QListWidget::itemDoubleClicked, this, &frmCmnDlg::dirOpenList_DblClick);
    // Qt sends activated on the user's choice but not on setCurrentIndex, so FillDriveList can set
    // the entry without changing the folder.
    connect(drvOpenList_, &QComboBox::activated, this, &frmCmnDlg::drvOpenList_Change);
}

// Meaningful once Prepare has run; until then the label is empty and the answer is false.
bool frmCmnDlg::ProjectMode() const { return Label6_->text() == QStringLiteral("OSC"); }

void frmCmnDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayOut();
}

void frmCmnDlg::LayOut() {
    auto* scroll = findChild<QScrollArea*>("frmCmnDlgScroll", Qt::FindDirectChildrenOnly);
    // Before the constructor has added the scroll area there is nothing to arrange, and a resize
    // event may not go further.
    if (!scroll) return;
    scroll->setGeometry(rect());
    QWidget* page = scroll->widget();
    // The scroll area fills the form without a frame or a bar across.
    page->resize(Px(kFormWidth - kBorder), std::max(height(), Px(kMinFormHeight - kCaption)));
    // Back to twips and to the outer height that the measures refer to. For 7728 the preview
    // starts at 7728 - 3012 - 560 = 4156, and the picker, 3956 high from 120, ends at 4076, just
    // above it.
    const int formHeight = page->height() * kTwipsPerPixel + kCaption;
    place(fraViewStoff_, kAreaLeft, formHeight - kFrameHeight - 560, kAreaWidth, kFrameHeight);
    int area = pctFileOpen_->height() * kTwipsPerPixel;
    const int h = formHeight - kFrameHeight - 760;
    if (h > 0) area = h;
    place(pctFileOpen_, kAreaLeft, kAreaTop, kAreaWidth, area);
    place(lblOpenFile_, 0, area - 520 + 45, 1050, 270);
    place(txtOpenFile_, 1080, area - 520, kAreaWidth - 1080, 330);
    // Leaves room for the file name below the lists. With an area of 3956 the file list is 2656
    // high, from 480 to 3136; the folder list starts 300 lower and is 300 shorter, so both end on
    // the same line.
    const int h2 = area - 1300;
    if (h2 > 0) {
        place(filOpenList_, 2730, 480, 2520, h2);
        place(dirOpenList_, 0, 780, 2640, h2 - 300);
    }
}

void frmCmnDlg::Prepare(const std::string& FileName, const std::string& Dir,
                        const std::string& Pattern, const std::string& Title) {
    setProperty("Tag", QStringLiteral("OPEN"));
    Label2_->setText(QStringLiteral("Dateikommentar (editierbar):"));
    Text1_->setVisible(true);
    Text2_->setVisible(true);
    // Project mode depends on the pattern alone: it must be exactly *.OSC, in either case. Other
    // patterns, lists that contain *.OSC included, give the data file mode.
    const bool project =
        QString::fromStdString(Pattern).compare(QStringLiteral("*.OSC"), Qt::CaseInsensitive) == 0;
    if (project) {
        Label6_->setText(QStringLiteral("OSC"));
        fraViewStoff_->setTitle(QStringLiteral("Projektinformation"));
        Label3_->setText(QStringLiteral("Stoffe dieses Projekts:"));
    } else {
        Label6_->setText(QStringLiteral("EX5"));
        fraViewStoff_->setTitle(QStringLiteral("Datei-Information"));
        Label3_->setText(QStringLiteral("Stoffe dieses Datensatzes:"));
    }
    Label4_->setVisible(project);
    Label5_->setVisible(project);

    setWindowTitle(QString::fromStdString(Title));
    SetPattern(Pattern.empty() ? QStringLiteral("*.*") : QString::fromStdString(Pattern));
    // Makes sure that there is a valid folder to show even if the folders given below cannot be
    // entered.
    if (folder_.isEmpty()) SetFolder(QDir::currentPath(), false);
    // A name with its folder (the project just saved) opens that folder.
    QString name = Q(FileName);
    if (name.contains(QLatin1Char('/'))) {
        const QFileInfo given(name);
        name = given.fileName();
        // The folder in the name goes before Dir, which serves as a fallback. Neither failure is
        // reported; the dialog then stays in the folder it had.
        if (!SetFolder(given.absolutePath(), false) && !Dir.empty()) SetFolder(Q(Dir), false);
    } else if (!Dir.empty()) {
        SetFolder(Q(Dir), false);
    }
    lblOpenPath_->setText(Q(ShortenPath(Utf8(folder_), 50)));
    // The name keeps the user's spelling: Linux file names differ by case.
    txtOpenFile_->setText(name.isEmpty() ? pattern_ : name);
    pctFileOpen_->setVisible(true);
    // A name given beforehand (the last project) is previewed as if clicked.
    Text1_->clear();
    Text2_->clear();
    // Forgets the project previewed before, so that its comment cannot be taken over with another
    // file. This must precede the selection below, which fills the preview again.
    previewed_.clear();
    if (!name.isEmpty()) {
        const QList<QListWidgetItem*> given =
            filOpenList_->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // Making the item current sends the row change that runs filOpenList_Click. That works for
        // the first row too, because FillFileList leaves no row current. A name the pattern
        // filters out is not previewed.
        if (given.size() == 1) filOpenList_->setCurrentItem(given[0]);
    }
}

// On cancel it returns false and leaves FileName and Dir as they were. On success the name comes
// without its folder, which goes into Dir, and accepted_ is reset, so a second call returns false.
bool frmCmnDlg::Evaluate(std::string& FileName, std::string& Dir) {
    if (!accepted_) return false;
    FileName = Utf8(txtOpenFile_->text());
    Dir = Utf8(folder_);
    // The comment of the preview (and the user's edit of it) becomes the
    // project comment only with the project it belongs to.
    // A comment shown shortened is taken whole unless the user edited it.
    if (ProjectMode() && !previewed_.isEmpty() &&
        QDir::cleanPath(QDir(folder_).filePath(txtOpenFile_->text())) == previewed_) {
        const QString shown = Text2_->toPlainText();
        // If the box still holds exactly what the preview put there, the whole stored comment is
        // taken, including the part cut off for display. After an edit the text in the box counts.
        WS().ProjectComment =
            wbcore::OneLine(shown == previewShown_ ? previewComment_ : Utf8(shown));
    }
    accepted_ = false;
    return true;
}

// Returns false without changing anything if the folder cannot be listed or entered, so the lists
// go on showing the last good folder. With report set, the reason is shown in a box.
bool frmCmnDlg::SetFolder(const QString& folder, bool report) {
    const QFileInfo fi(folder);
    const QString path = QDir::cleanPath(fi.absoluteFilePath());
    if (!fi.exists() || !fi.isDir() || !fi.isReadable() || !fi.isExecutable()) {
        if (report) {
            ErrorBox(folderError(fi) + QStringLiteral(":\n") + path);
            txtOpenFile_->setFocus();
        }
        return false;
    }
    // The lists below are built from folder_, so it must be set before they are filled.
    folder_ = path;
    FillFolderList();
    FillDriveList();
    FillFileList();
    lblOpenPath_->setText(Q(ShortenPath(Utf8(folder_), 50)));
    // The old name belongs to the folder just left. Callers that want a name to stay in the field
    // must set it after this call.
    txtOpenFile_->setText(pattern_);
    return true;
}

void frmCmnDlg::SetPattern(const QString& pattern) {
    pattern_ = pattern.toUpper();
    // Without a folder there is nothing to list yet; SetFolder fills the list later with the
    // pattern stored here.
    if (!folder_.isEmpty()) FillFileList();
}

// Shows the path from the root down to folder_, then its subfolders. For /data/proj the entries
// are /, /data and /data/proj, indented by 0, 2 and 4 blanks, and the subfolders follow with 6.
void frmCmnDlg::FillFolderList() {
    const QSignalBlocker block(dirOpenList_);
    dirOpenList_->clear();
    QStringList chain;
    for (QString p = folder_;; p = parentFolder(p)) {
        chain.prepend(p);
        // Stops at the root, or where going up leads nowhere new; otherwise the loop would not
        // end.
        if (QDir(p).isRoot() || parentFolder(p) == p) break;
    }
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int depth = 0;
    QListWidgetItem* current = nullptr;
    for (const QString& p : chain) {
        const QString name = QDir(p).isRoot() ? p : QFileInfo(p).fileName();
        auto* item = new QListWidgetItem(open, QString(2 * depth, QLatin1Char(' ')) + name);
        item->setData(kPathRole, p);
        dirOpenList_->addItem(item);
        current = item;
        ++depth;
    }
    const QFileInfoList subs = QDir(folder_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                           QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : subs) {
        auto* item =
            new QListWidgetItem(closed, QString(2 * depth, QLatin1Char(' ')) + sub.fileName());
        item->setData(kPathRole, QDir::cleanPath(sub.absoluteFilePath()));
        dirOpenList_->addItem(item);
    }
    // The shown folder itself is made current. cmdOpenOK_Click compares the current item with
    // folder_ to see whether the user has highlighted another one.
    dirOpenList_->setCurrentItem(current);
}

// Linux has no drives: the list offers the file-system root, the home folder
// and mounted media.
void frmCmnDlg::FillDriveList() {
    const QSignalBlocker block(drvOpenList_);
    drvOpenList_->clear();
    QStringList roots{QStringLiteral("/"), QDir::cleanPath(QDir::homePath())};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString r = QDir::cleanPath(v.rootPath());
        // Limits the list to the usual places for removable and extra media, leaving out system
        // mounts, and skips a root that is already listed.
        if ((r.startsWith(QStringLiteral("/media/")) || r.startsWith(QStringLiteral("/mnt/")) ||
             r.startsWith(QStringLiteral("/run/media/"))) &&
            !roots.contains(r))
            roots << r;
    }
    // The longest root that contains the folder wins. For /media/usb/data both / (length 1) and
    // /media/usb (length 10) match, and the second is selected.
    int best = 0, bestLength = -1;
    for (int i = 0; i < roots.size(); ++i) {
        drvOpenList_->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), roots[i], roots[i]);
        const QString& r = roots[i];
        // The slash added to the root keeps /media/usb2 from counting as part of /media/usb. The
        // root folder needs its own test, since a cleaned path does not begin with two slashes.
        const bool inside =
            r == QStringLiteral("/") || folder_ == r || folder_.startsWith(r + QLatin1Char('/'));
        if (inside && r.size() > bestLength) {
            best = i;
            bestLength = static_cast<int>(r.size());
        }
    }
    drvOpenList_->setCurrentIndex(best);
}

void frmCmnDlg::FillFileList() {
    // Without the block, clearing and filling could change the current row and start a preview in
    // the middle of the refill.
    const QSignalBlocker block(filOpenList_);
    filOpenList_->clear();
    // Without QDir::CaseSensitive the patterns match regardless of case.
    const QStringList patterns = pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList files = QDir(folder_).entryList(patterns, QDir::Files | QDir::NoDotAndDotDot,
                                                      QDir::Name | QDir::IgnoreCase);
    filOpenList_->addItems(files);
    // With no row current, the next selection is a real change and brings up the preview, even on
    // the first row.
    filOpenList_->setCurrentRow(-1);
}

void frmCmnDlg::ErrorBox(const QString& text) {
    UI().ShowMessage(wbcore::MsgIcon::Critical, Utf8(windowTitle()), Utf8(text));
}

void frmCmnDlg::AcceptFile() {
    txtOpenFile_->setFocus();
    // Evaluate goes by this flag; the return value of exec is not used.
    accepted_ = true;
    QDialog::accept();
}

// Escape and the window's close button arrive here as well as Abbrechen, and accepted_ stays
// false.
void frmCmnDlg::reject() {
    txtOpenFile_->setFocus();
    QDialog::reject();
}

void frmCmnDlg::cmdOpenCancel_Click() { reject(); }

// The first click of the double click has already put the file's name into the name field, from
// which Evaluate reads it.
void frmCmnDlg::filOpenList_DblClick() { AcceptFile(); }

void frmCmnDlg::dirOpenList_DblClick(QListWidgetItem* item) {
    if (item) SetFolder(item->data(kPathRole).toString());
}

void frmCmnDlg::drvOpenList_Change(int index) {
    const QString root = drvOpenList_->itemData(index).toString();
    // If the chosen place cannot be entered, refilling the list moves the selection back to the
    // entry for the folder still shown.
    if (!SetFolder(root)) FillDriveList();
}

void frmCmnDlg::cmdReturn_Click() { SetFolder(parentFolder(folder_), false); }

void frmCmnDlg::cmdHelp_Click() { ShowHelpContext(this, ProjectMode() ? 9876 : 9977); }

// Tries the possible meanings in order: a highlighted folder, the selected file, a typed folder,
// then a typed pattern or file name. Each one that applies either closes the dialog or moves it on
// and leaves it open.
void frmCmnDlg::cmdOpenOK_Click() {
    cmdOpenOK_->setFocus();
    if (QListWidgetItem* dir = dirOpenList_->currentItem()) {
        const QString highlighted = dir->data(kPathRole).toString();
        // After a successful change the name field holds the pattern, which is why it is read
        // below and not before. The rest then merely applies that same pattern again, so OK on a
        // highlighted folder just enters it.
        if (highlighted != folder_ && !SetFolder(highlighted)) return;
    }
    const QString typed = txtOpenFile_->text();
    // The text must still equal the selected item; once the user has edited it, the typed text
    // counts and not the selection.
    if (QListWidgetItem* file = filOpenList_->currentItem();
        file && file->isSelected() && file->text() == typed) {
        AcceptFile();
        return;
    }
    // A typed folder (absolute, relative to the one shown, or under "~") is
    // entered, as the file list's folder.
    if (!typed.isEmpty() && !hasWildcard(typed)) {
        QString dir = typed;
        if (dir == QStringLiteral("~") || dir.startsWith(QStringLiteral("~/")))
            dir = QDir::homePath() + dir.mid(1);
        // With /data shown, typing proj gives /data/proj, which is entered if it is a folder. For
        // a leading tilde, cutting one character keeps the slash, so ~/x becomes the home folder
        // followed by /x.
        if (QDir::isRelativePath(dir)) dir = QDir(folder_).filePath(dir);
        if (QFileInfo(dir).isDir()) {
            SetFolder(dir);
            txtOpenFile_->setFocus();
            return;
        }
    }
    const QString pattern = pattern_;
    // False means that the folder part could not be entered, which SetFolder has already reported.
    // With accepted_ set, the file was found and the dialog is closing.
    if (!HandToFileList(typed) || accepted_) return;
    if (hasWildcard(typed)) {
        txtOpenFile_->setText(pattern_);
    } else if (!typed.endsWith(QLatin1Char('/'))) {
        QString full = typed;
        if (QDir::isRelativePath(full)) full = QDir(folder_).filePath(full);
        ErrorBox(QString::fromUtf8(wbcore::kFileNotFoundText) + QStringLiteral(":\n") +
                 QDir::cleanPath(full));
        SetPattern(pattern);
    }
    txtOpenFile_->setFocus();
}

// Splits the text at its last slash, enters the folder part and applies the rest as a pattern or
// file name. It returns false just when the folder cannot be entered; a name that is not in the
// list also gives true, and the caller learns from accepted_ whether a file was taken.
bool frmCmnDlg::HandToFileList(const QString& typed) {
    QString name = typed;
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        QString dir = name.left(slash);
        // For /x.osc nothing stands before the slash, which means the root folder and not the one
        // shown.
        if (dir.isEmpty()) dir = QStringLiteral("/");
        if (QDir::isRelativePath(dir)) dir = QDir(folder_).filePath(dir);
        if (!SetFolder(dir)) return false;
        name = name.mid(slash + 1);
        if (name.isEmpty()) return true;
    }
    if (hasWildcard(name)) {
        SetPattern(name);
        return true;
    }
    QListWidgetItem* found = nullptr;
    // The exact spelling goes first, since two names here may differ only by case. With A.osc and
    // a.osc listed, a.osc finds itself, while A.OSC falls to the second pass and takes whichever
    // is listed first.
    for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (int i = 0; i < filOpenList_->count() && !found; ++i)
            if (filOpenList_->item(i)->text().compare(name, cs) == 0) found = filOpenList_->item(i);
        if (found) break;
    }
    if (found && !name.isEmpty()) {
        filOpenList_->setCurrentItem(found);
        AcceptFile();
    }
    return true;
}

void frmCmnDlg::filOpenList_Click() {
    QListWidgetItem* item = filOpenList_->currentItem();
    if (!item) return;
    Text1_->clear();
    Text2_->clear();
    const QString name = item->text();
    txtOpenFile_->setText(name);
    // The root folder already ends in a slash, so none is added there.
    const QString full =
        folder_.endsWith(QLatin1Char('/')) ? folder_ + name : folder_ + QLatin1Char('/') + name;
    // The last three characters of the name pick the preview; other file types leave both boxes
    // empty.
    const QString ext = name.right(3).toUpper();
    if (ext == QStringLiteral("EX5")) {
        QString nam1, nam2, comment1, comment2;
        int count = 0;
        bool ok = false;
        ViewExpFile(full, nam1, nam2, comment1, comment2, count, ok);
        if (ok) {
            Text1_->setPlainText(nam1 + QLatin1Char('\n') + nam2 + QLatin1Char('\n') +
                                 QStringLiteral("(") + QString::number(count) +
                                 QStringLiteral(" experimentelle Datensätze)\n"));
            Text2_->setPlainText(
                comment1 + QLatin1Char('\n') +
                (comment2.isEmpty() ? QStringLiteral("(kein Kommentartext)") : comment2));
        } else {
            Text1_->setPlainText(nam1);
        }
    } else if (ext == QStringLiteral("OSC")) {
        QString t, ft, bank;
        bool ok = false;
        ViewProjectFile(full, t, ft, bank, ok);
        Text2_->setPlainText(ft);
        Text1_->setPlainText(t);
        Label5_->setText(bank.isEmpty() ? QStringLiteral(" keine") : bank);
        // Ties the comment in the box to this file, so that Evaluate does not store it with a
        // different project.
        previewed_ = QDir::cleanPath(full);
    }
}

// Reads no further than the head of the file: four text lines that are returned, one line that is
// skipped, and the number of data sets. On failure ok stays false, nam1 carries the error text and
// the other results are empty or 0.
void frmCmnDlg::ViewExpFile(const QString& File, QString& nam1, QString& nam2, QString& comment1,
                            QString& comment2, int& NoOfSets, bool& ok) {
    ok = false;
    NoOfSets = 0;
    std::string error;
    std::vector<std::string> lines;
    const fs::path file(Utf8(File));
    std::error_code ec;
    std::string l[4];
    if (!fs::is_regular_file(file, ec)) {
        error = wbcore::kFileNotFoundText;
    } else if (!wbcore::ReadAnsiLines(file, lines)) {
        error = wbcore::kFileAccessText;
    } else if (const std::string overlong = wbcore::OverlongProjectLine(lines); !overlong.empty()) {
        error = "ungültiges Projektfile: " + overlong;
    } else {
        common::FreeFormatReader r(std::move(lines));
        std::string columns;
        common::FreeStatus st = common::FreeStatus::Ok;
        // After the first failure the remaining reads are skipped, so st still holds the status
        // that explains it.
        for (std::string* s : {&l[0], &l[1], &l[2], &l[3], &columns})
            if (st == common::FreeStatus::Ok) st = r.ReadLine(*s);
        if (st == common::FreeStatus::Ok) st = r.ReadInt16(NoOfSets);
        if (st != common::FreeStatus::Ok) error = wbcore::ReadFailureText(st, r);
    }
    if (!error.empty()) {
        // Said in the preview; the loader's box follows when the user still
        // chooses the file.
        nam1 = QStringLiteral("FEHLER: ") + QString::fromStdString(error);
        nam2.clear();
        comment1.clear();
        comment2.clear();
        NoOfSets = 0;
        return;
    }
    nam1 = Q(l[0]);
    nam2 = Q(l[1]);
    comment1 = Q(l[2]);
    comment2 = Q(l[3]);
    ok = true;
}

// Fills the preview and decides whether OK is available. The button is disabled when the project
// lists no substances or names one the databank lacks. A read error is shown in the text but
// leaves the button enabled.
void frmCmnDlg::ViewProjectFile(const QString& File, QString& t, QString& ft, QString& Z05FileTemp,
                                bool& IsOK) {
    IsOK = true;
    t.clear();
    ft.clear();
    previewComment_.clear();
    previewShown_.clear();
    Z05FileTemp.clear();
    Label2_->setText(QStringLiteral("Dateikommentar (editierbar):"));
    Label2_->setToolTip({});
    // The project previewed before may have disabled the button.
    cmdOpenOK_->setEnabled(true);

    const wbcore::WorkbenchState& ws = WS();
    std::string error;
    std::vector<std::string> lines;
    const fs::path file(Utf8(File));
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = wbcore::kFileNotFoundText;
    } else if (!wbcore::ReadAnsiLines(file, lines)) {
        error = wbcore::kFileAccessText;
    } else if (const std::string overlong = wbcore::OverlongProjectLine(lines); !overlong.empty()) {
        error = "ungültiges Projektfile: " + overlong;
    } else {
        common::FreeFormatReader r(lines);
        // Keeps the first error and returns false from then on, so a chain of reads joined with &&
        // stops at the first one that fails.
        auto check = [&](common::FreeStatus st) {
            if (st != common::FreeStatus::Ok && error.empty())
                error = wbcore::ReadFailureText(st, r);
            return error.empty();
        };
        std::string skip, comment, bankLine;
        if (check(r.ReadLine(skip)) && check(r.ReadLine(comment)) && check(r.ReadLine(bankLine))) {
            // A comment longer than a project keeps is shown (and taken) shortened.
            const std::string kept = wbcore::ProjectCommentOf(comment);
            ft = Q(kept);
            // The comment is kept twice: whole, and as shown. Evaluate compares the box with the
            // shown form to tell whether the user has edited it.
            previewComment_ = comment;
            previewShown_ = ft;
            if (kept.size() < comment.size()) {
                Label2_->setText(QStringLiteral("Dateikommentar (editierbar, gekürzt):"));
                Label2_->setToolTip(
                    QStringLiteral(" Der Kommentar hat %1 Zeichen; gezeigt werden die ersten %2. "
                                   "Übernommen wird der ganze Kommentar, solange Sie ihn hier "
                                   "nicht ändern. ")
                        .arg(wbcore::CharCount(comment))
                        .arg(wbcore::kMaxProjectLine));
            }
            // The project's databank is looked for as the loader does and read
            // into an index of its own; when it cannot be read, the names come
            // from the databank in use.
            std::string bankName, bankPath, faultPath;
            wbcore::PeekProjectBank(lines, bankName, bankPath);
            Z05FileTemp = Q(bankName);
            // The project's databank is read into this local index, so a preview leaves the
            // databank in use as it is.
            wbcore::BankIndex bank;
            const bool own = wbcore::FindProjectBank(ws, Utf8(File), bankName, bankPath, bank,
                                                     faultPath) == wbcore::BankFault::None;
            if (own) Z05FileTemp = Q(bank.Path);
            // List, names and count must come from the same databank, because the index found in
            // one is used in the other.
            const auto& casList = own ? bank.BankCasNo : ws.BankCasNo;
            const auto& names = own ? bank.BankName : ws.BankName;
            const int count = own ? bank.BankCount : ws.BankCount;

            std::string conceptItem;
            int n = 0;
            if (check(r.ReadItem(conceptItem)) && check(r.ReadInt16(n))) {
                if (n <= 0) {
                    IsOK = false;
                    cmdOpenOK_->setEnabled(false);
                    return;
                }
                std::string list;
                for (int i = 1; i <= n && error.empty(); ++i) {
                    std::string cas;
                    if (!check(r.ReadLine(cas))) break;
                    cas = wbcore::TrimBlanks(cas);
                    const int b = wbcore::FindByCas(casList, count, cas);
                    // Indexes count from 1, and 0 means that the CAS number was not found. The
                    // upper limit guards the access to the names.
                    if (b > 0 && b < static_cast<int>(names.size())) {
                        list += names[b].str();
                    } else {
                        // The loop goes on after a missing substance, so the preview names them
                        // all. With three substances and the second unknown, the list shows a
                        // name, the line for Stoff 2 and another name, and OK is disabled.
                        list += "Stoff " + std::to_string(i) +
                                " nicht in aktueller Datenbank enthalten";
                        cmdOpenOK_->setEnabled(false);
                        IsOK = false;
                    }
                    list += "\n";
                }
                // A list that broke off through a read error is dropped, and the error text takes
                // its place.
                if (error.empty()) t = Q(list);
            }
        }
    }
    if (!error.empty()) {
        // Said in the preview: the loader's box names the file when the user
        // still chooses it.
        t = QStringLiteral("FEHLER: ") + QString::fromStdString(error);
        // Part of the file may have been read before the error, so the results gathered so far are
        // taken back.
        ft.clear();
        previewComment_.clear();
        previewShown_.clear();
        Z05FileTemp.clear();
        IsOK = false;
    }
}

bool frmCmnDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == filOpenList_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteSelectedFile();
        // Reports the key as handled, so the list does not get it too.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Asks first, then checks whether the file's place may be written to, and only then removes it.
// Answering no leaves the file and the list alone.
void frmCmnDlg::DeleteSelectedFile() {
    QListWidgetItem* item = filOpenList_->currentItem();
    if (!item) return;
    const QString name = item->text();
    if (!UI().AskYesNo("Löschen von Dateien bestätigen",
                       "File " + Utf8(name) + " wirklich löschen?"))
        return;
    QFile file(QDir(folder_).filePath(name));
    // The program folder is only read.
    std::error_code ec;
    if (!common::MayWrite(std::filesystem::path(QFile::encodeName(file.fileName()).toStdString()),
                          ec)) {
        ErrorBox(QString::fromStdString(
            common::WriteFailureReason(QFile::encodeName(file.fileName()).toStdString(), ec)));
        return;
    }
    // A file that still exists after the failed removal was protected; one that is gone had
    // disappeared in the meantime.
    if (!file.remove())
        ErrorBox(file.exists() ? QStringLiteral("Zugriff verweigert")
                               : QString::fromUtf8(wbcore::kFileNotFoundText));
    // Runs after a failed removal too, so the list matches the folder in both cases.
    FillFileList();
}

// FileName and Dir carry the suggestion in and the choice out; after a cancel they are unchanged.
// Evaluate must run while the dialog object still exists, because it reads the name and the
// comment from its controls.
bool RunOpenDialogWindow(QWidget* parent, std::string& FileName, std::string& Dir,
                         const std::string& Pattern, const std::string& Title) {
    frmCmnDlg dialog(parent);
    dialog.Prepare(FileName, Dir, Pattern, Title);
    dialog.exec();
    return dialog.Evaluate(FileName, Dir);
}

}  // namespace wb
