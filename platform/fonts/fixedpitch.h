#pragma once
// A font whose glyphs all have the same advance width, for lists and grids
// whose columns are lined up with blanks.
#include <QFont>
#include <QString>

namespace platform {

// True when the face f resolves to has every glyph of a probe text
// ("iW0.ßM") at one advance width. Decided by measuring, not by the face's
// spacing property, which some fixed-pitch faces lack.
bool HasFixedPitch(const QFont& f);

// family at pointSize when that resolves to a fixed-pitch face (looked up
// without style hints, so a Courier look-alike is kept where one exists),
// else the system's fixed font, else the first installed family that is
// fixed-pitch; always at pointSize (the default size when pointSize <= 0).
QFont FixedPitchFont(const QString& family, int pointSize);

}  // namespace platform
