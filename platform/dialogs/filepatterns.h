#pragma once
// File patterns of the dialogs ("*.Z05", "Datenbank (*.Z05)|*.Z05"): matched
// without regard to case, since Linux file names are case-sensitive and the
// files come from systems where they are not.
#include <QString>
#include <QStringList>

namespace platform {

// True when name matches the wildcard pattern (* and ?), case-blind.
// Several patterns may be given separated by ';' or blanks.
bool MatchesPatternNoCase(const QString& name, const QString& pattern);

// Qt name filters of a dialog filter "Text (*.A)|*.A|Text2 (*.B)|*.B": one
// entry per pair with its patterns as written ("*.*" means every file); the
// dialog matches them without regard to case.
QStringList QtNameFilters(const QString& filter);

// Suffix for QFileDialog::setDefaultSuffix from ".OSC" or "*.Z05".
QString DefaultSuffix(const QString& defaultExt);

}  // namespace platform
