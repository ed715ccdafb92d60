// Room for every control of a dialog whatever the font: the forms place their controls at fixed
// positions and sizes made for one font, so a larger font or a longer translation would clip texts.
#pragma once

#include <QEvent>
#include <QSize>

class QDialog;
class QWidget;

// The room a button's, one-line label's or group box's title text takes in its current font
// (indicator, frame and margins included); an empty size for other widgets.
QSize Dialog_TextRoom(const QWidget* control);

// Grows the dialog when a text does not fit its control: controls in layouts get at least their
// text's room, hand-placed controls and their boxes grow together by one factor, and the dialog
// (fixed size or not) by the same. Does nothing when everything fits, so default sizes stay. Run
// again (after a language change) it grows what the new texts need from the sizes reached.
void Dialog_FitControls(QDialog* dialog);

// The event Dialog_FitControls sends the dialog after its controls grew: a dialog placing controls
// of its own (beside or under the form's) places them anew.
QEvent::Type Dialog_FittedEvent();

// The factor the hand-placed controls of the dialog have grown by in all (1 when never): a dialog
// that places or sizes them itself afterwards scales its form's numbers by it.
qreal Dialog_FitScale(const QWidget* dialog);
