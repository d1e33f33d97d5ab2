#pragma once
// The workbench's dialogs in Qt: German message boxes and input box, and
// Qt's file, colour, font and printer dialogs with the filters and default
// extensions the callers give. Texts cross here between UTF-8 std::string
// and QString.
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/codepage/qtext.h"
#include "wbcore/dialogs.h"

class QMessageBox;

namespace platform {

class QtDialogs : public wbcore::Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParentWidget(QWidget* parent) { parent_ = parent; }
    QWidget* ParentWidget() const { return parent_; }

    void ShowMessage(wbcore::MsgIcon icon, const std::string& title,
                     const std::string& text) override;
    void ShowColumns(const std::string& title, const std::string& text) override;
    bool AskYesNo(const std::string& title, const std::string& text) override;
    bool AskYesNoDefaultNo(const std::string& title, const std::string& text) override;
    wbcore::Answer AskYesNoCancel(const std::string& title, const std::string& text) override;
    bool InputText(const std::string& title, const std::string& prompt, std::string& text) override;
    // Without the workbench's own open dialog: the system open dialog on Dir.
    bool RunOpenDialog(std::string& FileName, std::string& Dir, const std::string& Pattern,
                       const std::string& Title) override;
    bool SaveFileDialog(const wbcore::SaveDialogRequest& request, std::string& path) override;
    bool OpenFileDialog(const wbcore::FileDialogRequest& request, std::string& path) override;
    bool ChooseColor(std::uint32_t& rgb) override;
    bool ChooseFont(wbcore::FontChoice& font) override;
    bool ChoosePrinter(wbcore::PrintChoice& choice) override;

private:
    QPointer<QWidget> parent_;
};

// Qt's own texts (file dialog columns, standard buttons) in German, from
// Qt's translations; false when they are not installed.
bool InstallGermanQtTexts();

inline std::string S(const QString& s) { return s.toStdString(); }

}  // namespace platform
