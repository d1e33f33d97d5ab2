#include "calcregistration.h"

#include "frmCalcInput.h"
#include "frmCalcOut.h"
#include "frmGraphCalc.h"
#include "frmThieleMcCabe.h"
#include "platform/mdi/formregistry.h"

namespace wb {

void RegisterCalcForms(platform::FormRegistry& forms, mdiOstrel&) {
    using Kind = platform::FormRegistry::Kind;
    forms.Register(QStringLiteral("frmCalcInput"), Kind::MdiChild,
                   [](QWidget* parent) { return new frmCalcInput(parent); });
    forms.Register(QStringLiteral("frmCalcOut"), Kind::MdiChild,
                   [](QWidget* parent) { return new frmCalcOut(parent); });
    forms.Register(QStringLiteral("frmGraphCalc"), Kind::MdiChild,
                   [](QWidget* parent) { return new frmGraphCalc(parent); });
    forms.Register(QStringLiteral("frmThieleMcCabe"), Kind::Modeless,
                   [](QWidget* parent) { return new frmThieleMcCabe(parent); });
}

}  // namespace wb
