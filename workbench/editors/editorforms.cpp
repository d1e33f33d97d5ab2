// The windows of the point editors for the main window's form registry.
#include "workbench/editors/frmManuInput.h"
#include "workbench/editors/frmTpxEdit.h"
#include "workbench/shell/mdiostrel.h"

namespace wb {

void RegisterEditorForms(platform::FormRegistry& forms, mdiOstrel&) {
    using Kind = platform::FormRegistry::Kind;
    forms.Register(QStringLiteral("frmTpxEdit"), Kind::MdiChild,
                   [](QWidget* parent) { return new frmTpxEdit(parent); });
    forms.Register(QStringLiteral("frmManuInput"), Kind::MdiChild,
                   [](QWidget* parent) { return new frmManuInput(parent); });
}

}  // namespace wb
