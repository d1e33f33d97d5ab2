#include "platform/mdi/formregistry.h"
#include "workbench/frontends/frmBatchDist.h"
#include "workbench/frontends/frmDistProtokoll.h"
#include "workbench/frontends/frmFitting.h"
#include "workbench/links/links.h"
#include "workbench/shell/mdiostrel.h"
#include "workbench/shell/registration.h"

namespace wb {

namespace {

// What the front-ends offer the other windows. The protocol window is built
// for the owner that asks for it.
class FrontendOffer : public FrontendLink {
public:
    platform::FormRegistry* forms = nullptr;
    ProtocolOwner* nextOwner = nullptr;
    bool nextConsistencyTest = false;

    bool FittingAvailable() const override { return forms->Available(kFitting); }
    void ShowFitting(bool consistencyTest) override {
        if (!forms->Available(kFitting)) return;
        nextConsistencyTest = consistencyTest;
        forms->Show(kFitting);
        nextConsistencyTest = false;
    }
    bool ShowDistProtokoll(ProtocolOwner& owner) override {
        nextOwner = &owner;
        QWidget* w = forms->Show(kProtocol);
        nextOwner = nullptr;
        return w != nullptr;
    }
    void UnloadDistProtokoll() override { forms->Unload(kProtocol); }

    const QString kFitting = QStringLiteral("frmFitting");
    const QString kProtocol = QStringLiteral("frmDistProtokoll");
};

}  // namespace

void RegisterFrontendForms(platform::FormRegistry& forms, mdiOstrel& main) {
    FrontendOffer& offer = main.Keep(std::make_unique<FrontendOffer>());
    offer.forms = &forms;
    Links().frontends = &offer;
    using Kind = platform::FormRegistry::Kind;
    forms.Register("frmFitting", Kind::Modal, [&offer](QWidget* parent) {
        auto* f = new frmFitting(parent, offer.nextConsistencyTest);
        f->setAttribute(Qt::WA_DeleteOnClose);
        return f;
    });
    forms.Register("frmBatchDist", Kind::ToolChild,
                   [](QWidget* parent) { return new frmBatchDist(parent); });
    forms.Register("frmDistProtokoll", Kind::ToolChild, [&offer](QWidget* parent) {
        return new frmDistProtokoll(offer.nextOwner, parent);
    });
}

}  // namespace wb
