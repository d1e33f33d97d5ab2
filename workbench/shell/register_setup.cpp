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

// What the set-up windows offer the others; the substance the next editor
// is built for goes from the call to the registry's factory, the tab it
// opens on from the editor before it.
class SetupOffer : public SetupLink {
public:
    platform::FormRegistry* forms = nullptr;
    int nextSubstance = 0;
    SubstanceEditorMemory editorMemory;

    void ShowModelWindow() override { show(QStringLiteral("frmVModell")); }
    void ShowSubstanceEditor(int index) override {
        forms->Unload(QStringLiteral("frmAEdit"));
        nextSubstance = index;
        show(QStringLiteral("frmAEdit"));
        nextSubstance = 0;
    }

private:
    void show(const QString& form) {
        if (forms->Available(form)) forms->Show(form);
    }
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
    forms.Register(QStringLiteral("frmAEdit"), Kind::MdiChild, [&offer](QWidget* parent) {
        return new frmAEdit(offer.nextSubstance, offer.editorMemory, parent);
    });
    forms.Register(QStringLiteral("frmOptions"), Kind::Modal,
                   [](QWidget* parent) { return new frmOptions(parent); });
    forms.Register(QStringLiteral("frmKijInput"), Kind::Modal,
                   [](QWidget* parent) { return new frmKijInput(parent); });
}

}  // namespace wb
