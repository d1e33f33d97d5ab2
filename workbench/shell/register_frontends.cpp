#include "platform/mdi/formregistry.h"
#include "workbench/frontends/frmBatchDist.h"
#include "workbench/frontends/frmDistProtokoll.h"
#include "workbench/frontends/frmFitting.h"
#include "workbench/links/links.h"
#include "workbench/shell/mdiostrel.h"
#include "workbench/shell/registration.h"

namespace wb {

namespace {

// What the front-ends offer the other windows. The fitting dialog is built
// for the test it is asked for, the protocol window for the owner that asks
// for it.
class FrontendOffer : public FrontendLink {
public:
    platform::FormRegistry* forms = nullptr;

    bool FittingAvailable() const override { return forms->Available(kFitting); }
    void ShowFitting(bool consistencyTest) override {
        if (!forms->Available(kFitting)) return;
        forms->Show(kFitting, [consistencyTest](QWidget* parent) {
            return NewFitting(parent, consistencyTest);
        });
    }
    bool ShowDistProtokoll(ProtocolOwner& owner) override {
        return forms->Show(kProtocol, [&owner](QWidget* parent) {
            return new frmDistProtokoll(&owner, parent);
        }) != nullptr;
    }
    static QWidget* NewFitting(QWidget* parent, bool consistencyTest) {
        auto* f = new frmFitting(parent, consistencyTest);
        f->setAttribute(Qt::WA_DeleteOnClose);
        return f;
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
    forms.Register("frmFitting", Kind::Modal,
                   [](QWidget* parent) { return FrontendOffer::NewFitting(parent, false); });
    forms.Register("frmBatchDist", Kind::ToolChild,
                   [](QWidget* parent) { return new frmBatchDist(parent); });
    forms.Register("frmDistProtokoll", Kind::ToolChild,
                   [](QWidget* parent) { return new frmDistProtokoll(nullptr, parent); });
}

}  // namespace wb
