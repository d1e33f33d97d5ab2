#include "workbench/shell/registration.h"

#include "platform/mdi/formregistry.h"
#include "workbench/setup/forms/frmaedit.h"
#include "workbench/setup/forms/frmgeinput.h"
#include "workbench/setup/forms/frmoptions.h"
#include "workbench/setup/forms/frmstoffwahl.h"
#include "workbench/setup/forms/frmvmodell.h"
#include "workbench/links/links.h"
#include "workbench/shell/mdiostrel.h"

namespace wb {

namespace {

// What the set-up windows offer the others; the substance-data editor is
// built for the substance it is asked for, and opens on the tab the editor
// before it left.
class SetupOffer : public SetupLink {
public:
    platform::FormRegistry* forms = nullptr;
    SubstanceEditorMemory editorMemory;

    void ShowModelWindow() override {
        if (forms->Available(kModels)) forms->Show(kModels);
    }
    void ShowSubstanceEditor(int index) override {
        forms->Unload(kEditor);
        if (forms->Available(kEditor))
            forms->Show(kEditor,
                        [this, index](QWidget* parent) { return NewEditor(index, parent); });
    }
    QWidget* NewEditor(int index, QWidget* parent) {
        return new frmAEdit(index, editorMemory, parent);
    }

    const QString kModels = QStringLiteral("frmVModell");
    const QString kEditor = QStringLiteral("frmAEdit");
};

}  // namespace

void RegisterSetupForms(platform::FormRegistry& forms, mdiOstrel& main) {
    SetupOffer& offer = main.Keep(std::make_unique<SetupOffer>());
    offer.forms = &forms;
    Links().setup = &offer;
    using Kind = platform::FormRegistry::Kind;
    forms.Register(QStringLiteral("frmStoffwahl"), Kind::MdiChild,
                   [](QWidget* parent) { return new frmStoffwahl(parent); });
    forms.Register(QStringLiteral("frmVModell"), Kind::MdiChild,
                   [](QWidget* parent) { return new frmVModell(parent); });
    forms.Register(QStringLiteral("frmGEInput"), Kind::Modal,
                   [](QWidget* parent) { return new frmGEInput(parent); });
    forms.Register(offer.kEditor, Kind::MdiChild,
                   [&offer](QWidget* parent) { return offer.NewEditor(0, parent); });
    forms.Register(QStringLiteral("frmOptions"), Kind::Modal,
                   [](QWidget* parent) { return new frmOptions(parent); });
    forms.Register(QStringLiteral("frmKijInput"), Kind::Modal,
                   [](QWidget* parent) { return new frmKijInput(parent); });
}

}  // namespace wb
