#pragma once
// The 2D window as its floating frames see it.
#include <QString>
#include <string>
#include <vector>

#include "wbcore/dialogs.h"
#include "wbcore/workbench_state.h"

namespace wb {

class Graph2DFrameHost {
public:
    // The frame closed itself; Esc no longer presses its cancel button.
    virtual void FrameClosed() = 0;
    // A message box, as the dialogs show it.
    virtual void Message(wbcore::MsgIcon icon, const char* title, const std::string& text) = 0;
    // The coordinate frame took its boxes: accepted (the shared limits are
    // new) or refused (the boxes show the old ones).
    virtual void CoordinatesTaken(bool accepted) = 0;
    // Measured point set n (1..12; 0 all) deleted from the diagram.
    virtual void DeletePointSet(int n) = 0;
    // Curve slot n (1..24; 0 all) deleted; single points of a curve deleted.
    virtual void DeleteCurve(int n) = 0;
    virtual void DeleteCurvePoints() = 0;
    // A curve tab's legend box switched the legend; a tag was shown.
    virtual void LegendSwitched(bool on) = 0;
    virtual void TagShown() = 0;
    // The design frame showed or hid the legend: by a click (the curve tabs'
    // legend boxes follow as clicks do) or as the chart's state (they only
    // show it). "alle unsichtbar" switched; the hint on deleting a legend line.
    virtual void LegendShown(bool on, bool byClick) = 0;
    virtual void TagsHidden(bool hide) = 0;
    virtual void ExplainLegendLines() = 0;
    // A mark was drawn ("Alles" of the delete menu has something to delete);
    // a text for the status bar's result panel.
    virtual void MarkDrawn() = 0;
    virtual void StatusText(const QString& text) = 0;
    // The footer names the diagram's two components again; the user's
    // footer had blanks between them, which the next footers keep.
    virtual void UpdateComponentFooter() = 0;
    virtual void FooterPaddingEdited(int blanks) = 0;
    // The curve slots 1..24: a free one taken for points (its tag placed,
    // no third values, made the current curve or not; 0 when all are taken,
    // after the warning), points drawn into a taken one, whether a slot is free.
    virtual int NewCurveSlot(const std::vector<wbcore::CurvePointRec>& points, bool current) = 0;
    virtual void DrawIntoSlot(int slot, const std::vector<wbcore::CurvePointRec>& points) = 0;
    virtual bool CurveSlotFree(int slot) const = 0;

protected:
    ~Graph2DFrameHost() = default;
};

}  // namespace wb
