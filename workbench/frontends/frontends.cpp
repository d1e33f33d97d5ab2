#include "workbench/frontends/frontends.h"

#include <QMdiArea>

#include "platform/mdi/formregistry.h"
#include "workbench/frontends/frmBatchDist.h"
#include "workbench/frontends/frmDistProtokoll.h"
#include "workbench/frontends/frmFitting.h"
#include "workbench/shell/mdiostrel.h"
#include "workbench/shell/shellwindows.h"

namespace wb {

FrontendHooks& Hooks() {
    static FrontendHooks h;
    return h;
}

void RegisterFrontendForms(platform::FormRegistry& forms, mdiOstrel& main) {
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
    mdiOstrel* m = &main;
    frmDistProtokoll::FormLookup() = [reg](const QString& name) -> QWidget* {
        return reg->IsLoaded(name) ? reg->Form(name) : nullptr;
    };
    FrontendHooks& h = Hooks();
    auto showIfAvailable = [reg](const char* name) {
        return [reg, name] {
            if (reg->Available(QString::fromUtf8(name))) reg->Show(QString::fromUtf8(name));
        };
    };
    auto unload = [reg](const char* name) {
        return [reg, name] { reg->Unload(QString::fromUtf8(name)); };
    };
    h.UnloadGraph2D = unload("frmGraph2D");
    h.ShowModelWindow = showIfAvailable("frmVModell");
    h.ShowCalcInput = showIfAvailable("frmCalcInput");
    h.UnloadCalcInput = unload("frmCalcInput");
    h.ShowDistProtokoll = showIfAvailable("frmDistProtokoll");
    h.UnloadDistProtokoll = unload("frmDistProtokoll");
    h.ShowFracText = [reg, m](const QString& text) {
        if (QWidget* w = ShowFracText(m->Area(), text)) reg->Adopt("frmFracText", w);
    };
    h.UnloadFracText = unload("frmFracText");
}

}  // namespace wb
