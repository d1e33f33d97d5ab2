#include "workbench/frontends/frontends.h"

#include "platform/mdi/formregistry.h"
#include "workbench/frontends/frmBatchDist.h"
#include "workbench/frontends/frmDistProtokoll.h"
#include "workbench/frontends/frmFitting.h"
#include "workbench/shell/mdiostrel.h"

namespace wb {

void RegisterFrontendForms(platform::FormRegistry& forms, mdiOstrel&) {
    using Kind = platform::FormRegistry::Kind;
    forms.Register("frmFitting", Kind::Modal, [](QWidget* parent) {
        auto* f = new frmFitting(parent);
        f->setAttribute(Qt::WA_DeleteOnClose);
        return f;
    });
    forms.Register("frmBatchDist", Kind::MdiChild,
                   [](QWidget* parent) { return new frmBatchDist(parent); });
    forms.Register("frmDistProtokoll", Kind::MdiChild,
                   [](QWidget* parent) { return new frmDistProtokoll(parent); });

    platform::FormRegistry* reg = &forms;
    frmDistProtokoll::FormLookup() = [reg](const QString& name) -> QWidget* {
        return reg->IsLoaded(name) ? reg->Form(name) : nullptr;
    };
}

}  // namespace wb
