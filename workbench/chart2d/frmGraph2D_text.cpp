// The 2D diagram window: the text menu and the font dialog of its frames.
#include <QFont>
#include <QMenu>

#include "workbench/chart2d/frmGraph2D.h"
#include "workbench/chart2d/frmGraph2D_internal.h"
#include "workbench/shell/appstate.h"

namespace wb {

// Passes the font through the font dialog and back. When the dialog returns false, font keeps all
// its old settings, because it is written only afterwards.
bool graph2d::ChooseFont(QFont& font, double defaultSize) {
    wbcore::FontChoice fc;
    fc.Name = font.family().toStdString();
    // Qt reports a point size of -1 for a font sized in pixels; defaultSize then stands in.
    fc.Size = font.pointSizeF() > 0 ? font.pointSizeF() : defaultSize;
    fc.Bold = font.bold();
    fc.Italic = font.italic();
    fc.Underline = font.underline();
    fc.Strikethru = font.strikeOut();
    if (!UI().ChooseFont(fc)) return false;
    font.setFamily(QString::fromStdString(fc.Name));
    if (fc.Size > 0) font.setPointSizeF(fc.Size);
    font.setBold(fc.Bold);
    font.setItalic(fc.Italic);
    font.setUnderline(fc.Underline);
    font.setStrikeOut(fc.Strikethru);
    return true;
}

// The entry numbers 1 to 5 are the index mnuTextDesign_Click expects, so the order of the texts
// matters.
void frmGraph2D::BuildTextMenu() {
    QMenu* sub = mnuDesign_->addMenu(QStringLiteral("Beschriftungen"));
    sub->setObjectName("mnuBeschriftungen");
    const char* items[] = {"Kopftext", "Fußtext", "x-Achsenbeschriftung", "y-Achsenbeschriftung",
                           "Kurvenetikett/Legende"};
    for (int i = 1; i <= 5; ++i) {
        QAction* a = sub->addAction(QString::fromUtf8(items[i - 1]));
        a->setObjectName(NumberedName("mnuTextDesign", i));
        connect(a, &QAction::triggered, this, [this, i] { mnuTextDesign_Click(i); });
    }
}

void frmGraph2D::mnuTextDesign_Click(int index) {
    // Curve tags and legend belong to the curve frame, so entry 5 only sets the font frame's
    // target and goes there; entries 1 to 4 open the font frame itself.
    if (index == 5) {
        fraSchrift_->SetTarget(5);
        mnuKurvenDesign_Click();
        return;
    }
    HideDesignFrames();
    fraSchrift_->Open(index);
    ShowFrame(fraSchrift_, fraSchrift_->CancelButton());
    fraSchrift_->FocusText();
}

}  // namespace wb
