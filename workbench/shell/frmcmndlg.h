#pragma once
// frmCmnDlg: the workbench's own modal open dialog for projects (*.OSC) and
// experimental-data files (*.EX5), with a preview of the selected file.
#include <QDialog>
#include <QString>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace wb {

class frmCmnDlg : public QDialog {
    Q_OBJECT
    friend struct TestProbe;

public:
    explicit frmCmnDlg(QWidget* parent = nullptr);

    // Sets the dialog up: mode from Pattern ("*.OSC" project, else
    // experimental data), caption, start folder (a folder that cannot be
    // opened is skipped) and the name box (FileName, or the pattern).
    void Prepare(const std::string& FileName, const std::string& Dir, const std::string& Pattern,
                 const std::string& Title);
    // After the dialog: false when cancelled; else FileName := the name box,
    // Dir := the folder shown. An accepted project takes over the comment of
    // its preview as the project comment.
    bool Evaluate(std::string& FileName, std::string& Dir);

    // Project preview: substance list t, comment ft and the project's
    // databank. The databank is read aside; the session is not touched.
    void ViewProjectFile(const QString& File, QString& t, QString& ft, QString& Z05FileTemp,
                         bool& IsOK);
    // Experimental-data preview: the two component lines, the two comments
    // and the number of points.
    void ViewExpFile(const QString& File, QString& nam1, QString& nam2, QString& comment1,
                     QString& comment2, int& NoOfSets, bool& ok);

    bool ProjectMode() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Escape, the window's close button and "Abbrechen": a cancel.
    void reject() override;

private slots:
    void cmdOpenOK_Click();
    void cmdOpenCancel_Click();
    void cmdReturn_Click();
    void cmdHelp_Click();
    void filOpenList_Click();
    void filOpenList_DblClick();
    void dirOpenList_DblClick(QListWidgetItem* item);
    void drvOpenList_Change(int index);

private:
    void BuildFilePicker();
    void BuildPreview();
    void ConnectControls();
    // The lists go to folder; false (with a box when report is set) when it
    // cannot be read.
    bool SetFolder(const QString& folder, bool report = true);
    void SetPattern(const QString& pattern);
    // Form_Resize: the preview frame stays at the bottom, the lists take the height.
    void LayOut();
    void FillFolderList();
    void FillDriveList();
    void FillFileList();
    void AcceptFile();
    void DeleteSelectedFile();
    void ErrorBox(const QString& text);
    // Hands a typed name to the file list: a folder moves the lists, a
    // wildcard becomes the pattern, a file of the list is selected and
    // accepted. False when a folder could not be opened (already reported).
    bool HandToFileList(const QString& typed);

    QString folder_;
    QString pattern_ = QStringLiteral("*.*");
    QString previewed_;      // full name of the project shown in the preview
    std::string previewComment_;  // its whole comment (UTF-8)
    QString previewShown_;        // the part of it the preview shows
    bool accepted_ = false;  // "FALSE" in the cancel button's tag

    QWidget* pctFileOpen_ = nullptr;
    QLabel* lblPath_ = nullptr;
    QLabel* lblOpenPath_ = nullptr;
    QToolButton* cmdReturn_ = nullptr;
    QComboBox* drvOpenList_ = nullptr;
    QListWidget* dirOpenList_ = nullptr;
    QListWidget* filOpenList_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdOpenCancel_ = nullptr;
    QPushButton* cmdOpenOK_ = nullptr;
    QLabel* lblOpenFile_ = nullptr;
    QLineEdit* txtOpenFile_ = nullptr;
    QLabel* Label6_ = nullptr;
    QGroupBox* fraViewStoff_ = nullptr;
    QLabel* Label3_ = nullptr;
    QPlainTextEdit* Text1_ = nullptr;
    QLabel* Label2_ = nullptr;
    QPlainTextEdit* Text2_ = nullptr;
    QLabel* Label4_ = nullptr;
    QLabel* Label5_ = nullptr;
};

}  // namespace wb
