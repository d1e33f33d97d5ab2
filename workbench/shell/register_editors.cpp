// The windows of the point editors for the main window's form registry.
#include "workbench/editors/frmManuInput.h"
#include "workbench/editors/frmTpxEdit.h"
#include "workbench/links/links.h"
#include "workbench/shell/mdiostrel.h"
#include "workbench/shell/registration.h"

namespace wb {

namespace {

// The pop-up commands on the editor the registry holds.
class XyEditorCommands : public XyEditorLink {
public:
    platform::FormRegistry* forms = nullptr;
    void CopyToClipboard() override { press(&frmManuInput::cmdClipboard_Click); }
    void PasteFromClipboard() override { press(&frmManuInput::cmdClipEinfuegen_Click); }
    void EraseSelected() override { press(&frmManuInput::cmdEraseSelected_Click); }
    void EraseLine() override { press(&frmManuInput::cmdErase_Click); }

private:
    void press(void (frmManuInput::*command)()) {
        if (auto* e = qobject_cast<frmManuInput*>(forms->Form(QStringLiteral("frmManuInput"))))
            (e->*command)();
    }
};

const QString kTpxEdit = QStringLiteral("frmTpxEdit");

}  // namespace

QWidget* ShowTpxEditor(platform::FormRegistry& forms, bool newInput) {
    return forms.Show(kTpxEdit,
                      [newInput](QWidget* parent) { return new frmTpxEdit(newInput, parent); });
}

void RegisterEditorForms(platform::FormRegistry& forms, mdiOstrel& main) {
    XyEditorCommands& commands = main.Keep(std::make_unique<XyEditorCommands>());
    commands.forms = &forms;
    Links().xyEditor = &commands;
    using Kind = platform::FormRegistry::Kind;
    forms.Register(kTpxEdit, Kind::MdiChild,
                   [](QWidget* parent) { return new frmTpxEdit(false, parent); });
    forms.Register(QStringLiteral("frmManuInput"), Kind::MdiChild,
                   [](QWidget* parent) { return new frmManuInput(parent); });
}

}  // namespace wb
