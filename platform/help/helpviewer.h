#pragma once
// Help by context number: a window with a text browser over the HTML pages of
// the help folder, one page "<context>.htm" per context number.
#include <QString>

class QWidget;

namespace helpviewer {

// The page of a context number in folder.
QString TopicPath(const QString& folder, int context);

// Shows the page of context in the help viewer (one viewer, reused and raised);
// a missing page is named in the viewer itself. owner keeps the viewer above
// its window; it may be null.
void ShowTopic(QWidget* owner, const QString& folder, int context);

// Closes every help viewer.
void CloseAll();

// The text of the page shown (empty when no viewer is open).
QString ShownText();

}  // namespace helpviewer
