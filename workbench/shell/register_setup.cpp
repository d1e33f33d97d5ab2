#include "workbench/shell/registration.h"

#include "platform/mdi/formregistry.h"
#include "workbench/setup/forms/frmaedit.h"
#include "workbench/setup/forms/frmgeinput.h"
#include "workbench/setup/forms/frmoptions.h"
#include "workbench/setup/forms/frmstoffwahl.h"
#include "workbench/setup/forms/frmvmodell.h"

namespace wb {

void RegisterSetupForms(platform::FormRegistry& forms, mdiOstrel&) {
    using Kind = platform::FormRegistry::Kind;
    forms.Register(QStringLiteral("frmStoffwahl"), Kind::MdiChild,
                   [](QWidget* parent) { return new frmStoffwahl(parent); });
    forms.Register(QStringLiteral("frmVModell"), Kind::MdiChild,
                   [](QWidget* parent) { return new frmVModell(parent); });
    forms.Register(QStringLiteral("frmGEInput"), Kind::Modal,
                   [](QWidget* parent) { return new frmGEInput(parent); });
    forms.Register(QStringLiteral("frmAEdit"), Kind::MdiChild,
                   [](QWidget* parent) { return new frmAEdit(parent); });
    forms.Register(QStringLiteral("frmOptions"), Kind::Modal,
                   [](QWidget* parent) { return new frmOptions(parent); });
    forms.Register(QStringLiteral("frmKijInput"), Kind::Modal,
                   [](QWidget* parent) { return new frmKijInput(parent); });
}

}  // namespace wb
