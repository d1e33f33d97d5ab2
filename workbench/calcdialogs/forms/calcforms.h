#pragma once
// What the calculation windows share: closing themselves, component names,
// box colours, indexed names and groups of option buttons.
#include <QString>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

#include "platform/codepage/qtext.h"
#include "workbench/widgets/widgetkit.h"

class QBoxLayout;
class QRadioButton;
class QWidget;

namespace wb {

namespace calc {

// Unloads the window after the current event has been handled (a window may
// ask for its own unloading); without a main window it just closes.
void UnloadLater(QWidget* self);

using platform::Q;
// Display name of component i.
QString ComponentName(int i);

// Background (and text) colour of a box or label.
void SetColours(QWidget* w, int r, int g, int b, bool whiteText = false);
void ClearColours(QWidget* w);

// Option buttons of one group, laid out one after another in box: button k
// (k = first, first + 1, ...; its id in the group) is named base(k), shows
// the next caption, is stored in buttons[k] and reports a click to
// clicked(k). The group and the connections belong to owner.
void AddOptionButtons(QWidget* owner, QBoxLayout* box, const char* base, int first,
                      std::initializer_list<const char*> captions, std::span<QRadioButton*> buttons,
                      const std::function<void(int)>& clicked);

}  // namespace calc
}  // namespace wb
