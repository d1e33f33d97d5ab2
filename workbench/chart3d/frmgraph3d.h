#pragma once
// frmGraph3D, the MDI child window "3D-Diagramm": one surface z(x2, y) of
// the binary mixture, computed by Calc_3DArray within the limits of the
// window's own frame and drawn by the surface chart. The frame (title,
// captions, limits) comes with the opening; the axis-range frame changes its
// limits. The window holds the chart, the view navigation
// (Graph3DNavigation) and the menus; its floating frames (design tabs, axis
// ranges, text design, pictures) act on the chart through Graph3DHost. The
// grid is recomputed only by "neu zeichnen".
#include <QList>
#include <QWidget>

#include "platform/chart3d/surfacechart.h"
#include "platform/mdi/menuswitch.h"
#include "workbench/chart3d/graph3dframe.h"
#include "workbench/diagrams/diagrams.h"
#include "workbench/diagrams/surface3d.h"
#include "workbench/services/appstate.h"

class QMenu;

namespace wb {

class Graph3DCoordFrame;
class Graph3DDesignTabs;
class Graph3DNavigation;
class Graph3DPictureFrame;
class Graph3DTextFrame;

class frmGraph3D : public QWidget,
                   public platform::MdiMenuOwner,
                   public SessionBound,
                   private Graph3DHost {
    Q_OBJECT
    friend struct TestProbe;

public:
    bool ClosesOn(SessionChange change) override;
    explicit frmGraph3D(const wbdiag::Diagram3DFrame& frame, QWidget* parent = nullptr);
    QList<QMenu*> MdiMenus() const override { return menus_; }

    platform::chart3d::SurfaceChart* Chart() const override { return chart_; }
    int XLineCount() const;
    int YLineCount() const;
    int PrintScaleMethod() const;
    int MouseActionCode() const;
    int TextDesignMode() const;

    // Axes, grid planes and axis titles from the frame's limits and captions.
    void InitGraph3D();
    // Recomputes the grid and hands it to the chart.
    void RecalcSurface() override;

protected:
    void resizeEvent(QResizeEvent*) override;
    // The top bar laid out again for another font or style.
    void changeEvent(QEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    // Graph3DHost.
    const wbdiag::SurfaceLimits& Limits() const override { return frame_.Limits; }
    void SetLimits(const wbdiag::SurfaceLimits& limits) override;
    QRect FrameRoom() const override;
    void GrowFor(QSize need) override;
    QColor LastColour() const override { return lastColour_; }
    void SetLastColour(const QColor& c) override { lastColour_ = c; }

    void cmd3DHelp_Click();
    void mnuHaupt_Click();
    // Menus Einfügen / Löschen / Gestalten / Koordinaten.
    void mnuAddIsobars_Click();
    void mnuAddProjection_Click();
    void mnuAddFooter_Click();
    void mnuDelIsobars_Click();
    void mnuDelProjection_Click();
    void mnuDiagramLook_Click();
    void mnuIXIY_Click();
    void cmdCoord3_Click();
    void mnuTextDesign_Click(int Index);
    // Pictures, printing, templates.
    void mnuBild_Click(int Index);
    void mnuSaveOC3_Click();
    void mnuLoadOC3_Click();

    void buildMenus();
    void formLoad();
    void formResize();

    wbdiag::Diagram3DFrame frame_;
    platform::chart3d::SurfaceChart* chart_ = nullptr;
    QList<QMenu*> menus_;
    wbdiag::SurfaceGrid values_;
    QColor lastColour_{Qt::black};

    Graph3DNavigation* nav_ = nullptr;
    Graph3DDesignTabs* fraTabs3_ = nullptr;
    Graph3DCoordFrame* fraCoord_ = nullptr;
    Graph3DTextFrame* fraSchrift_ = nullptr;
    Graph3DPictureFrame* fraPrintIt_ = nullptr;
};

}  // namespace wb
