#pragma once

// What the tests read of the windows' inner state. TestProbe is a friend of
// each window it reads; the windows themselves offer these values to no one.

#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "workbench/calcdialogs/forms/frmCalcOut.h"
#include "workbench/chart2d/frmGraph2D.h"
#include "workbench/chart3d/frmgraph3d.h"
#include "workbench/chart3d/graph3dpictureframe.h"
#include "workbench/editors/frmManuInput.h"
#include "workbench/frontends/frmBatchDist.h"
#include "workbench/frontends/frmFitting.h"
#include "workbench/setup/forms/frmaedit.h"
#include "workbench/shell/frmcmndlg.h"
#include "workbench/shell/frmtip.h"
#include "workbench/shell/mdiostrel.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

struct TestProbe {
    // --- 2D diagram window ---
    static chart2d::ChartView& Chart(const frmGraph2D& w) { return *w.chart_; }
    static bool CurveSlotFree(const frmGraph2D& w, int i) { return w.CurveSlotFree(i); }
    // Curve slots and point sets in use.
    static int CurveCount(const frmGraph2D& w) { return w.CurveCount(); }
    static int PointSetCount(const frmGraph2D& w) { return w.PointSetCount(); }
    // Series n (1-based) of group g (0 curves, 1 point sets); label n.
    static const chart2d::Series& SeriesOf(const frmGraph2D& w, int g, int n) {
        return w.SeriesOf(g, n);
    }
    static const chart2d::Label& LabelOf(const frmGraph2D& w, int n) { return w.LabelOf(n); }
    // Clipboard text and X-Y file lines of curve slot s.
    static QString CurveClipboardText(const frmGraph2D& w, int s) {
        return w.CurveClipboardText(s);
    }
    static std::vector<std::string> CurveXyLines(const frmGraph2D& w, int s) {
        return w.CurveXyLines(s);
    }
    // The picture frame's format and print scaling as chosen, and its picture file.
    static wb::PictureFormat FormatChosen(const frmGraph2D& w) { return w.fraPrintIt_->format_; }
    static wb::PrintScaling ScalingChosen(const frmGraph2D& w) { return w.fraPrintIt_->scaling_; }
    static bool SavePicture(const frmGraph2D& w, const QString& path, wb::PictureFormat format,
                            QString& error) {
        return w.fraPrintIt_->SavePicture(path, format, error);
    }
    static int CurrentCurveSlot(const frmGraph2D& w) { return w.currentCurveSlot_; }
    static int BinodalSlot(const frmGraph2D& w) { return w.binodalSlot_; }
    static int CurvesPerDraw(const frmGraph2D& w) { return w.curvesPerDraw_; }
    static bool PointSetFree(const frmGraph2D& w, int i) { return w.points_->Free(i); }
    // Third values of curve slot s: element 0 the kind, element j point j.
    static const std::vector<float>& ThirdValues(const frmGraph2D& w, int s) {
        return w.thirdValues_[static_cast<size_t>(s)];
    }
    static bool TangentShown(const frmGraph2D& w) { return w.marks_->tangentShown_; }

    // --- 3D diagram window ---
    static const wbdiag::SurfaceGrid& SurfaceValues(const frmGraph3D& w) { return w.values_; }
    static int PictureFormatCode(const frmGraph3D& w) {
        return w.fraPrintIt_->PictureFormatCode();
    }

    // --- point editor ---
    // The point list 0..XyPointCount (element 0 unused).
    static const std::vector<wbcore::CurvePointRec>& XyPoints(const frmManuInput& w) {
        return w.XyPoints_;
    }
    static bool XyUnsaved(const frmManuInput& w) { return w.XyUnsaved_; }

    // --- batch distillation window ---
    static const wbcore::BatchResults& Results(const frmBatchDist& w) { return w.results_; }
    static const wbcore::BatchWindowVars& Vars(const frmBatchDist& w) { return w.vars_; }
    // Height in twips (4500 collapsed).
    static int HeightTwips(const frmBatchDist& w) { return w.heightTw_; }
    static bool ResultAreaShown(const frmBatchDist& w) { return w.heightTw_ > 4500; }
    // The protocol row of the last run.
    static const std::vector<float>& Row(const frmBatchDist& w) { return w.row_; }

    // --- calculation result window ---
    // The protocol row of the last run.
    static const std::vector<float>& Row(const frmCalcOut& w) { return w.row_; }

    // --- fitting dialog ---
    // The model code the rows are laid out for (1, 2, 4, 9).
    static int LayoutModel(const frmFitting& w) { return w.model_; }
    static QString ResultLine(const frmFitting& w) { return w.lblResult_->text(); }
    static bool ResultShown(const frmFitting& w) { return !w.lblResult_->isHidden(); }
    static bool WeiterEnabled(const frmFitting& w) { return w.cmdWeiter_->isEnabled(); }

    // --- substance editor ---
    static bool EditorChanged(const frmAEdit& w) { return w.editorChanged_; }

    // --- file dialog ---
    static QString Folder(const frmCmnDlg& w) { return w.folder_; }
    static QString FilePattern(const frmCmnDlg& w) { return w.pattern_; }

    // --- tip window ---
    static int CurrentTip(const frmTip& w) { return w.current_; }
    static QString TipText(const frmTip& w) { return w.lblTipText_->text(); }

    // --- main window ---
    // Every named item in menu order (toolbar buttons last).
    static const QStringList& MenuNames(const mdiOstrel& w) { return w.menuOrder_; }
    static QWidget* FirstUserPanel(const mdiOstrel& w) { return w.picture1_; }
    static QPushButton* FirstUserButton(const mdiOstrel& w) { return w.cmdErstnutzer_; }
    static QMdiSubWindow* Phantom(const mdiOstrel& w) { return w.phantom_; }
    // The enabled state the session gives an item.
    static bool MenuEnabledByState(const mdiOstrel& w, const QString& name) {
        return w.stateEnabled_.value(name, false);
    }
    // The exit sequence ran (the window then closes).
    static bool ExitDone(const mdiOstrel& w) { return w.exitDone_; }

    // --- widgets ---
    // The text of the last refused paste's or typed key's message; empty when none.
    static QString LastRefusal(const NumberBox& b) { return b.lastRefusal_; }
    static QLabel* Caption(const LabelledBar& b) { return b.caption_; }
};

}  // namespace wb
