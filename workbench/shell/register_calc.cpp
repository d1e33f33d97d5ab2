#include "workbench/shell/registration.h"

#include "platform/mdi/formregistry.h"
#include "workbench/calcdialogs/forms/frmCalcInput.h"
#include "workbench/calcdialogs/forms/frmCalcOut.h"
#include "workbench/calcdialogs/forms/frmGraphCalc.h"
#include "workbench/calcdialogs/forms/frmThieleMcCabe.h"

namespace wb {

void RegisterCalcForms(platform::FormRegistry& forms, mdiOstrel&) {
    using Kind = platform::FormRegistry::Kind;
    // The calculation link builds these two with their kind (and mode).
    forms.Register(QStringLiteral("frmCalcInput"), Kind::ToolChild, [](QWidget* parent) {
        return new frmCalcInput(wbcore::kFlashCalc, false, parent);
    });
    forms.Register(QStringLiteral("frmCalcOut"), Kind::ToolChild,
                   [](QWidget* parent) { return new frmCalcOut(wbcore::kFlashCalc, parent); });
    forms.Register(QStringLiteral("frmGraphCalc"), Kind::ToolChild,
                   [](QWidget* parent) { return new frmGraphCalc(parent); });
    forms.Register(QStringLiteral("frmThieleMcCabe"), Kind::Modeless,
                   [](QWidget* parent) { return new frmThieleMcCabe(parent); });
}

}  // namespace wb
